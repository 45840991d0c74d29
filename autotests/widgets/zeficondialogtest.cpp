// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zefbadimages.h"
#include "zefforcedtheme.h"
#include "zefsymbolictheme.h"
#include "zeftestenvironment.h"
#include "zeftesticons.h"
#include "zefthemebuilder.h"

#include <zeficondialog.h>
#include <zeficonloader.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>

#include <memory>

namespace {

// Returns nothing; a test that must stop when the file could not be written asks
// QTest::currentTestFailed() afterwards.
void writePng(const QString &path, int side) { zefWriteSolidPng(path, side, Qt::darkCyan); }

// Each folder of @p directories is named "<size>x<size>/<context>", "apps" for Applications;
// each of @p files is a PNG of the folder's size.
void writeTheme(const QString &name, const QByteArray &directories, const QStringList &files)
{
    ZefThemeBuilder theme = ZefThemeBuilder::user(name, name);
    // The expected sizes in the tests below come from these: a dialog for the Desktop group lists
    // 32, Toolbar 22 and Small 16, unless it is given a size of its own.
    theme.defaultSizes({{"Desktop", 32}, {"Toolbar", 22}, {"Small", 16}});
    for (const QByteArray &dir : directories.split(',')) {
        // Splits the folder name at the slash for the context, and below at the first "x" for the
        // size: "22x22/Actions" gives "Actions" and 22.
        const QString context = QString::fromUtf8(dir.mid(dir.indexOf('/') + 1));
        theme.fixed(QString::fromUtf8(dir), dir.left(dir.indexOf('x')).toInt(),
            context == QLatin1String("apps") ? QStringLiteral("Applications") : context);
    }
    // A file path starts with its folder's name, so the digits before the first "x" are the
    // picture's side: "16x16/apps/small-app.png" is drawn 16 pixels wide.
    for (const QString &file : files)
        theme.png(file, file.left(file.indexOf(QLatin1Char('x'))).toInt(), Qt::darkCyan);
    // A failing QVERIFY leaves just this function. Callers therefore ask
    // QTest::currentTestFailed() before they go on.
    QVERIFY(theme.write());
}

// "dlg" has actions, applications and places; "actplace" only actions and places. hicolor, the
// end of every chain, adds one place.
void writeFixtureThemes()
{
    // The uneven sizes are what the listing tests rest on: "edit-cut" exists at 32 only and
    // "small-app" at 16 only, while the two other actions exist at 22 and 32. Adding an icon or a
    // size here changes the expected lists of several tests.
    writeTheme(QStringLiteral("dlg"),
        "22x22/Actions,32x32/Actions,16x16/apps,32x32/apps,32x32/Places",
        {QStringLiteral("22x22/Actions/document-open.png"),
            QStringLiteral("22x22/Actions/edit-copy.png"),
            QStringLiteral("32x32/Actions/document-open.png"),
            QStringLiteral("32x32/Actions/edit-copy.png"),
            QStringLiteral("32x32/Actions/edit-cut.png"),
            QStringLiteral("16x16/apps/small-app.png"),
            QStringLiteral("32x32/apps/Firefox-Browser.png"),
            QStringLiteral("32x32/apps/org.app.Name.png"),
            QStringLiteral("32x32/Places/folder.png")});
    if (QTest::currentTestFailed())
        return;
    writeTheme(QStringLiteral("actplace"), "16x16/Actions,16x16/Places",
        {QStringLiteral("16x16/Actions/go-up.png"), QStringLiteral("16x16/Places/folder.png")});
    if (QTest::currentTestFailed())
        return;
    // "user-home" exists in no other fixture theme, so seeing it in a list shows that the
    // inherited theme was searched too.
    writeTheme(
        QStringLiteral("hicolor"), "32x32/Places", {QStringLiteral("32x32/Places/user-home.png")});
}

QString customFolder() { return zefDataFile(QStringLiteral("custom")); }

// Finds a widget by its object name, so the names "canvas", "contextCombo", "searchLine" and
// "buttonBox" in the dialog are part of what these tests rely on. When there is no such child, the
// warning names it and the result is null.
template <typename T> T *child(const QWidget &dialog, const char *name)
{
    T *widget = dialog.findChild<T *>(QLatin1String(name));
    if (!widget)
        qWarning() << "No" << name << "in the dialog";
    return widget;
}

QListView *canvas(const QWidget &dialog) { return child<QListView>(dialog, "canvas"); }
QComboBox *combo(const QWidget &dialog) { return child<QComboBox>(dialog, "contextCombo"); }
QLineEdit *searchLine(const QWidget &dialog) { return child<QLineEdit>(dialog, "searchLine"); }

// Reads the model that the view itself uses, so the names come in the order shown and without the
// rows that the search hides.
QStringList shownNames(const QWidget &dialog)
{
    QStringList names;
    const QAbstractItemModel *model = canvas(dialog)->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 0).data().toString();
    return names;
}

// The label has no name to search for; it is found as a label below the canvas.
QLabel *placeholder(const QWidget &dialog) { return canvas(dialog)->findChild<QLabel *>(); }

QPushButton *button(const QWidget &dialog, QDialogButtonBox::StandardButton which)
{
    return child<QDialogButtonBox>(dialog, "buttonBox")->button(which);
}

// The button is no standard button, so it is found by its text, with the single ellipsis
// character. The cast relies on the button box holding it as a QPushButton. Null when no button
// has that text.
QPushButton *browseButton(const QWidget &dialog)
{
    const QList<QAbstractButton *> buttons
        = child<QDialogButtonBox>(dialog, "buttonBox")->buttons();
    for (QAbstractButton *candidate : buttons)
        if (candidate->text() == QStringLiteral("Browse…"))
            return static_cast<QPushButton *>(candidate);
    return nullptr;
}

// Looks the name up in the filtered model, so an icon hidden by the search counts as missing and
// gives false. The match is exact, and the first hit is enough.
bool makeCurrent(const QWidget &dialog, const QString &name)
{
    QListView *view = canvas(dialog);
    const QModelIndexList found = view->model()->match(
        view->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    view->setCurrentIndex(found.first());
    return true;
}

// The user's choice of a combo entry, which setCurrentIndex() alone is not.
void chooseEntry(QComboBox *box, const QString &text)
{
    const int entry = box->findText(text);
    // Prints the missing text on failure. It leaves only this helper, with the box unchanged.
    QVERIFY2(entry >= 0, qPrintable(text));
    box->setCurrentIndex(entry);
    // QComboBox emits this for user action only, and also when the entry picked is the current
    // one. searchAndPlaceholders() uses that to have the same category listed again.
    Q_EMIT box->activated(entry);
}

/// Runs @p step once the modal dialog runs and has become the active window, as a user acts.
template <typename Step> void whenShown(Step step)
{
    // Must be called before the dialog is run: openDialog() blocks, and the queued step fires
    // inside its event loop. The step is copied into the timer's closure, but what it captured by
    // reference must live until the run is over.
    QTimer::singleShot(0, [step] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        // Activation moves the focus, which can change the view's current item.
        QTRY_VERIFY(modal->isActiveWindow());
        step();
    });
}

} // namespace

// Tests the icon dialog from outside, through its public calls, its named child widgets and the
// newIconName signal. The first slot writes the fixture themes and pictures, forces the theme
// "dlg" and builds one loader that most tests share; each test makes its own dialog. Tests that
// need another theme force it locally and build a loader of their own, in that order.
class ZefIconDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Makes QFileDialog an ordinary widget that browse() can find as a child and drive; a
        // platform dialog would be out of reach.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        writeFixtureThemes();
        if (QTest::currentTestFailed())
            return;
        // The capital in "Beta" checks the sorting: it belongs between "app" and "zed" only if
        // case is ignored. Tests use these files by name and path, not for what they look like.
        for (const char *name : {"app.png", "Beta.png", "zed.svg"})
            writePng(customFolder() + QLatin1Char('/') + QLatin1String(name), 16);
        // Must never turn up in a list of the folder, which holds three pictures beside it.
        QVERIFY(zefWriteFile(customFolder() + QLatin1String("/notes.txt"), "not a picture"));
        // The theme is forced before the loader is made, the same order as in the tests that build
        // their own pair.
        mForced = std::make_unique<ForcedTheme>(QStringLiteral("dlg"));
        mLoader = std::make_unique<ZefIconLoader>();
    }

    void cleanupTestCase()
    {
        // Undone in reverse: the loader goes while its theme is still forced.
        mLoader.reset();
        mForced.reset();
    }

    void contextCombo_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QStringList>("entries");
        // An empty string stands for a separator. "Applications" is missing because neither
        // "actplace" nor hicolor has a folder of that context.
        QTest::newRow("actions and places only")
            << QStringLiteral("actplace")
            << QStringList {QStringLiteral("All"), QString(), QStringLiteral("Actions"),
                   QStringLiteral("Places"), QString(), QStringLiteral("Other")};
        QTest::newRow("with applications")
            << QStringLiteral("dlg")
            << QStringList {QStringLiteral("All"), QString(), QStringLiteral("Actions"),
                   QStringLiteral("Applications"), QStringLiteral("Places"), QString(),
                   QStringLiteral("Other")};
    }

    void contextCombo()
    {
        QFETCH(QString, theme);
        QFETCH(QStringList, entries);
        // Declared before the loader and the dialog, so it is destroyed after both.
        ForcedTheme forced(theme);
        ZefIconLoader loader;
        ZefIconDialog dialog(&loader);
        QComboBox *box = combo(dialog);
        QStringList shown;
        for (int entry = 0; entry < box->count(); ++entry) {
            // QComboBox has no query for separators; it marks them itself with this text in the
            // accessible description role.
            const bool separator
                = box->itemData(entry, Qt::AccessibleDescriptionRole) == QLatin1String("separator");
            shown << (separator ? QString() : box->itemText(entry));
        }
        QCOMPARE(shown, entries);
        QCOMPARE(box->currentText(), QStringLiteral("All"));
        // The data of an entry is the number of its context, so the code need not depend on the
        // text or the position.
        QCOMPARE(box->itemData(0), QVariant(int(ZefIconLoader::Any)));
        QCOMPARE(box->itemData(box->findText(QStringLiteral("Places"))),
            QVariant(int(ZefIconLoader::Place)));
        // The last entry, "Other", is no theme context and so carries no data.
        QVERIFY(!box->itemData(box->count() - 1).isValid());
        // The list opens at full length, without scrolling.
        QCOMPARE(box->maxVisibleItems(), box->count());
        QCOMPARE(box->accessibleName(), QStringLiteral("Icon category"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Select Icon"));
        QCOMPARE(searchLine(dialog)->placeholderText(), QStringLiteral("Search Icons..."));
    }

    void listing_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("context");
        QTest::addColumn<bool>("strict");
        QTest::addColumn<int>("iconSize");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("shownSize");
        // A size of 0 leaves the choice to the group. Toolbar is 22 in the fixture, where
        // "edit-cut" has no picture, so two of the three actions remain.
        QTest::newRow("toolbar actions")
            << int(ZefIconLoader::Toolbar) << int(ZefIconLoader::Action) << true << 0
            << QStringList {QStringLiteral("document-open"), QStringLiteral("edit-copy")} << 22;
        // NoGroup falls back to the Small size of 16, and "small-app" is the only application of
        // that size.
        QTest::newRow("no group means small")
            << int(ZefIconLoader::NoGroup) << int(ZefIconLoader::Application) << true << 0
            << QStringList {QStringLiteral("small-app")} << 16;
        // The group alone would mean 32 and list "edit-cut" as well; the 22 given here overrides
        // it.
        QTest::newRow("explicit size wins")
            << int(ZefIconLoader::Desktop) << int(ZefIconLoader::Action) << true << 22
            << QStringList {QStringLiteral("document-open"), QStringLiteral("edit-copy")} << 22;
        // Not strict: applications of 16 and 32 are listed although the group's size is 22. The
        // cells still show them at 22.
        QTest::newRow("any size") << int(ZefIconLoader::Toolbar) << int(ZefIconLoader::Application)
                                  << false << 0
                                  << QStringList {QStringLiteral("Firefox-Browser"),
                                         QStringLiteral("org.app.Name"),
                                         QStringLiteral("small-app")}
                                  << 22;
        // "folder" comes from "dlg" and "user-home" from hicolor, merged into one sorted list.
        QTest::newRow("places of two themes")
            << int(ZefIconLoader::Desktop) << int(ZefIconLoader::Place) << true << 0
            << QStringList {QStringLiteral("folder"), QStringLiteral("user-home")} << 32;
    }

    void listing()
    {
        // The enums travel through the table as plain integers and are cast back for setup().
        QFETCH(int, group);
        QFETCH(int, context);
        QFETCH(bool, strict);
        QFETCH(int, iconSize);
        QFETCH(QStringList, names);
        QFETCH(int, shownSize);
        ZefIconDialog dialog(mLoader.get());
        dialog.setup(
            ZefIconLoader::Group(group), ZefIconLoader::Context(context), strict, iconSize);
        // Reports the size that was asked for, so 0 stays 0. The size worked out from the group
        // shows only in the canvas below.
        QCOMPARE(dialog.iconSize(), iconSize);
        QCOMPARE(dialog.strictIconSize(), strict);
        dialog.show();
        QCOMPARE(shownNames(dialog), names);
        QCOMPARE(canvas(dialog)->iconSize(), QSize(shownSize, shownSize));
    }

    // Without setup: every context at the Desktop group's size, exact sizes only.
    void defaults()
    {
        ZefIconDialog dialog(mLoader.get());
        QVERIFY(dialog.isModal());
        QVERIFY(dialog.strictIconSize());
        QCOMPARE(dialog.iconSize(), 0);
        dialog.show();
        // The seven names that have a 32 pixel picture: three actions, two applications and the
        // places of both themes. "small-app" is left out because it exists at 16 only.
        QCOMPARE(shownNames(dialog),
            QStringList({QStringLiteral("document-open"), QStringLiteral("edit-copy"),
                QStringLiteral("edit-cut"), QStringLiteral("Firefox-Browser"),
                QStringLiteral("folder"), QStringLiteral("org.app.Name"),
                QStringLiteral("user-home")}));
        QCOMPARE(canvas(dialog)->gridSize().width(), 100);
        // A cell must have room for the 32 pixel icon and more than three lines of its name.
        QVERIFY(
            canvas(dialog)->gridSize().height() > 32 + 3 * canvas(dialog)->fontMetrics().height());
        // Wide enough for six columns of 100, with something to spare for what surrounds them.
        QVERIFY(canvas(dialog)->minimumWidth() > 6 * 100);
        dialog.setIconSize(22);
        QCOMPARE(dialog.iconSize(), 22);
        // setup() replaces a size set earlier, also when it passes 0.
        dialog.setup(ZefIconLoader::Desktop, ZefIconLoader::Action, true, 0);
        QCOMPARE(dialog.iconSize(), 0);
    }

    // Setters wait for the next showing.
    void settersApplyAtNextShow()
    {
        ZefIconDialog dialog(mLoader.get());
        dialog.setup(ZefIconLoader::Desktop, ZefIconLoader::Action, true);
        dialog.show();
        // Three actions exist at 32 and two at 22, so the count alone tells which size the list
        // was made for.
        QCOMPARE(shownNames(dialog).size(), 3);
        dialog.setIconSize(22);
        QCOMPARE(shownNames(dialog).size(), 3);
        dialog.hide();
        dialog.show();
        QCOMPARE(shownNames(dialog).size(), 2);
    }

    void searchAndPlaceholders()
    {
        ZefIconDialog dialog(mLoader.get());
        dialog.setup(ZefIconLoader::Desktop, ZefIconLoader::Application, true);
        dialog.show();
        // The label belongs to the canvas for good and is only shown or hidden, so one pointer
        // serves the whole test.
        QLabel *label = placeholder(dialog);
        QVERIFY(label);
        QVERIFY(!label->isVisible());
        // Typed key by key as a user would. The match ignores case and may start inside the name:
        // "BROW" finds "Firefox-Browser".
        QTest::keyClicks(searchLine(dialog), QStringLiteral("BROW"));
        QCOMPARE(shownNames(dialog), QStringList {QStringLiteral("Firefox-Browser")});
        QVERIFY(!label->isVisible());

        // The dot is matched as part of the name: "app.n" finds "org.app.Name".
        searchLine(dialog)->setText(QStringLiteral("app.n"));
        QCOMPARE(shownNames(dialog), QStringList {QStringLiteral("org.app.Name")});

        searchLine(dialog)->setText(QStringLiteral("nothing like it"));
        QVERIFY(shownNames(dialog).isEmpty());
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), QStringLiteral("No icons matching the search"));

        // The search stays over a new list.
        searchLine(dialog)->setText(QStringLiteral("fold"));
        // "fold" was typed while applications were listed. It must go on filtering the places,
        // where it keeps "folder" and hides "user-home".
        chooseEntry(combo(dialog), QStringLiteral("Places"));
        QCOMPARE(shownNames(dialog), QStringList {QStringLiteral("folder")});

        searchLine(dialog)->clear();
        // A visible dialog does not list again because of a setter, so the category is chosen once
        // more below. No place has a 22 pixel picture, and with the search cleared the label must
        // blame the category and not the search.
        dialog.setIconSize(22);
        chooseEntry(combo(dialog), QStringLiteral("Places"));
        QVERIFY(shownNames(dialog).isEmpty());
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), QStringLiteral("No icons in this category"));
    }

    // GTK's bitmaps of symbolic drawings are no icons to choose: neither a theme's nor those
    // of a folder.
    void gtkSymbolicBitmapsNotOffered_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("theme") << false;
        QTest::newRow("folder") << true;
    }
    void gtkSymbolicBitmapsNotOffered()
    {
        QFETCH(bool, folder);
        // The last part of the path is the theme's name, which ForcedTheme is given below.
        const QString root = zefDataFile(QStringLiteral("icons/dlg-symbolic"));
        zefWriteSymbolicTheme(root);
        if (QTest::currentTestFailed())
            return;
        ForcedTheme forced(QStringLiteral("dlg-symbolic"));
        ZefIconLoader loader;
        ZefIconDialog dialog(&loader);
        if (folder)
            dialog.setCustomLocation(root + QLatin1String("/16x16/places"));
        // Any size and any context, so nothing is missing from the list merely for its size or
        // category.
        dialog.setup(ZefIconLoader::Small, ZefIconLoader::Any, false, 0, folder);
        dialog.show();
        // "x-symbolic" is an icon whose own name happens to end that way and must stay. It is the
        // ".symbolic" before the suffix that marks the bitmaps to leave out.
        const QStringList all = folder
            ? QStringList {QStringLiteral("folder-documents")}
            : QStringList {QStringLiteral("folder-documents"), QStringLiteral("user-home"),
                QStringLiteral("x-symbolic")};
        QCOMPARE(shownNames(dialog), all);
        searchLine(dialog)->setText(QStringLiteral("documents"));
        QCOMPARE(shownNames(dialog), QStringList {QStringLiteral("folder-documents")});
        // Finds nothing if the bitmaps were left out of the list, whereas a bitmap that slipped in
        // would show up under this search.
        searchLine(dialog)->setText(QStringLiteral(".symbolic"));
        QVERIFY(shownNames(dialog).isEmpty());
    }

    void resultName_data()
    {
        QTest::addColumn<bool>("user");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("result");
        QTest::newRow("theme icon by name")
            << false << QStringLiteral("document-open") << QStringLiteral("document-open");
        QTest::newRow("dotted name keeps its dots")
            << false << QStringLiteral("org.app.Name") << QStringLiteral("org.app.Name");
        // A picture under "Other" belongs to no theme, so its name would not be enough to find it
        // again; the answer is the full path with the suffix.
        QTest::newRow("other by path")
            << true << QStringLiteral("Beta") << customFolder() + QStringLiteral("/Beta.png");
    }

    void resultName()
    {
        QFETCH(bool, user);
        QFETCH(QString, row);
        QFETCH(QString, result);
        ZefIconDialog dialog(mLoader.get());
        dialog.setCustomLocation(customFolder());
        dialog.setup(ZefIconLoader::Desktop, ZefIconLoader::Any, true, 0, user);
        // Watches the signal beside the return value: both must give the same answer, and the
        // signal must come once.
        QSignalSpy chosen(&dialog, &ZefIconDialog::newIconName);
        // Queued first, because openDialog() returns only after the step has clicked OK.
        whenShown([&] {
            QVERIFY(makeCurrent(dialog, row));
            button(dialog, QDialogButtonBox::Ok)->click();
        });
        QCOMPARE(dialog.openDialog(), result);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).toString(), result);
    }

    void otherListsFolderPictures()
    {
        ZefIconDialog dialog(mLoader.get());
        dialog.setCustomLocation(customFolder());
        // The last argument selects "Other", which wins over the Action context given in the same
        // call.
        dialog.setup(ZefIconLoader::Desktop, ZefIconLoader::Action, true, 0, true);
        dialog.show();
        QCOMPARE(combo(dialog)->currentText(), QStringLiteral("Other"));
        QCOMPARE(shownNames(dialog),
            QStringList({QStringLiteral("app"), QStringLiteral("Beta"), QStringLiteral("zed")}));
    }

    // Without a custom folder, "Other" shows the PNGs of the application picture folders.
    void otherListsApplicationPictures()
    {
        // Two pictures must be listed and two files must not: the SVG, since only PNGs count here,
        // and the bitmap of a symbolic drawing.
        writePng(zefDataFile(QStringLiteral("pixmaps/shared-picture.png")), 16);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(zefWriteFile(zefDataFile(QStringLiteral("pixmaps/vector.svg")), "<svg/>"));
        writePng(zefDataFile(QStringLiteral("pixmaps/shared-symbolic.symbolic.png")), 16);
        if (QTest::currentTestFailed())
            return;
        // The second kind of folder is named after the application, so the path is built from its
        // name at run time.
        writePng(
            zefDataFile(QCoreApplication::applicationName() + QLatin1String("/pics/own.png")), 16);
        if (QTest::currentTestFailed())
            return;
        ZefIconDialog dialog(mLoader.get());
        dialog.setup(ZefIconLoader::Desktop, ZefIconLoader::Action, true, 0, true);
        dialog.show();
        // The pictures of both folders are sorted together by name.
        QCOMPARE(shownNames(dialog),
            QStringList({QStringLiteral("own"), QStringLiteral("shared-picture")}));
    }

    void activationTakesTheItem()
    {
        ZefIconDialog dialog(mLoader.get());
        dialog.setup(ZefIconLoader::Desktop, ZefIconLoader::Action, true);
        QSignalSpy chosen(&dialog, &ZefIconDialog::newIconName);
        dialog.show();
        QVERIFY(makeCurrent(dialog, QStringLiteral("edit-cut")));
        // The key goes to the view and not to the OK button: activating an item is enough to
        // choose it and close the dialog as accepted.
        QTest::keyClick(canvas(dialog), Qt::Key_Return);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).toString(), QStringLiteral("edit-cut"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void selectedIconAfterTheRun()
    {
        ZefIconDialog dialog(mLoader.get());
        dialog.setup(ZefIconLoader::Desktop, ZefIconLoader::Action, true);
        QVERIFY(dialog.selectedIcon().isEmpty());
        whenShown([&] {
            QVERIFY(makeCurrent(dialog, QStringLiteral("edit-copy")));
            button(dialog, QDialogButtonBox::Ok)->click();
        });
        QCOMPARE(dialog.openDialog(), QStringLiteral("edit-copy"));
        QCOMPARE(dialog.selectedIcon(), QStringLiteral("edit-copy"));
        // Returns at once, unlike openDialog(), so the button can be clicked from here without a
        // queued step.
        dialog.showDialog();
        button(dialog, QDialogButtonBox::Cancel)->click();
        // Cancelling must clear the choice of the previous run, not leave "edit-copy" standing.
        QVERIFY(dialog.selectedIcon().isEmpty());
    }

    // A search keeps the scroll position of the longer list, where the current item of the
    // shorter one may not be.
    void searchKeepsTheCurrentItemInView()
    {
        const QString folder = zefDataFile(QStringLiteral("many"));
        // The numbers are padded to three digits, so 7 becomes "item-007" and the sorted order is
        // the numeric one.
        for (int i = 0; i < 300; ++i)
            writePng(folder + QStringLiteral("/item-%1.png").arg(i, 3, 10, QLatin1Char('0')), 16);
        ZefIconDialog dialog(mLoader.get());
        dialog.setCustomLocation(folder);
        dialog.setup(ZefIconLoader::Desktop, ZefIconLoader::Action, true, 0, true);
        // Small enough that 300 items do not fit and the view has to scroll.
        dialog.resize(400, 300);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QListView *view = canvas(dialog);
        QVERIFY(makeCurrent(dialog, QStringLiteral("item-000")));
        // Moves the view away from the current item, which is the first one, before the search
        // shortens the list.
        view->scrollToBottom();
        searchLine(dialog)->setText(QStringLiteral("item-0"));
        // "item-0" fits item-000 to item-099, which is 100 names; from item-100 on the digit after
        // the dash differs.
        QCOMPARE(view->model()->rowCount(), 100);
        QCOMPARE(view->currentIndex().data().toString(), QStringLiteral("item-000"));
        // Part of the item in the viewport is enough. The window had to be exposed first, since
        // the check needs a real layout.
        QVERIFY(view->viewport()->rect().intersects(view->visualRect(view->currentIndex())));
    }

    void okWithoutChoice()
    {
        ZefIconDialog dialog(mLoader.get());
        QSignalSpy chosen(&dialog, &ZefIconDialog::newIconName);
        whenShown([&] { button(dialog, QDialogButtonBox::Ok)->click(); });
        QCOMPARE(dialog.openDialog(), QString());
        // OK without a current item still counts as accepting: the signal comes, with an empty
        // name. In cancel() no signal comes at all.
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).toString(), QString());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void cancel()
    {
        ZefIconDialog dialog(mLoader.get());
        QSignalSpy chosen(&dialog, &ZefIconDialog::newIconName);
        whenShown([&] {
            // An item is made current first, so the empty answer comes from cancelling and not
            // from a lack of choice.
            QVERIFY(makeCurrent(dialog, QStringLiteral("edit-copy")));
            button(dialog, QDialogButtonBox::Cancel)->click();
        });
        QCOMPARE(dialog.openDialog(), QString());
        QCOMPARE(chosen.count(), 0);
    }

    void getIconTitle()
    {
        QString title;
        whenShown([&] {
            // getIcon() keeps its dialog to itself, so the active modal widget is the way to reach
            // it. The title is copied before the dialog is closed.
            QWidget *modal = QApplication::activeModalWidget();
            QVERIFY(modal);
            title = modal->windowTitle();
            static_cast<QDialog *>(modal)->reject();
        });
        QCOMPARE(ZefIconDialog::getIcon(ZefIconLoader::Desktop, ZefIconLoader::Action, true, 0,
                     false, nullptr, QStringLiteral("Pick a toolbar icon")),
            QString());
        QCOMPARE(title, QStringLiteral("Pick a toolbar icon"));
    }

    // A file chosen while a theme context is current is answered by path, and from then on
    // "Other" lists its folder.
    void browse()
    {
        ZefIconDialog dialog(mLoader.get());
        dialog.setup(ZefIconLoader::Desktop, ZefIconLoader::Application, true);
        QSignalSpy chosen(&dialog, &ZefIconDialog::newIconName);
        dialog.show();
        // A theme icon is current, so the path answered further down shows that the chosen file
        // takes precedence over it.
        QVERIFY(makeCurrent(dialog, QStringLiteral("Firefox-Browser")));
        QPushButton *browse = browseButton(dialog);
        QVERIFY(browse);
        // With this role the button box neither accepts nor rejects when the button is clicked, so
        // the icon dialog stays open behind the file dialog.
        QCOMPARE(child<QDialogButtonBox>(dialog, "buttonBox")->buttonRole(browse),
            QDialogButtonBox::HelpRole);
        browse->click();
        QFileDialog *files = dialog.findChild<QFileDialog *>();
        QVERIFY(files);
        QVERIFY(files->isVisible());
        QCOMPARE(files->windowModality(), Qt::WindowModal);
        QCOMPARE(files->fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(files->windowTitle(), QStringLiteral("Select Icon"));
        QCOMPARE(files->nameFilters(),
            QStringList {QStringLiteral(
                "*.ico *.png *.xpm *.svg *.svgz|Icon Files (*.ico *.png *.xpm *.svg *.svgz)")});

        const QString picked = customFolder() + QLatin1String("/zed.svg");
        files->selectFile(picked);
        // accept() is protected in QFileDialog, so it is called by name through the meta-object,
        // as a click on its button would do.
        QMetaObject::invokeMethod(files, "accept");
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).toString(), picked);
        QVERIFY(!dialog.isVisible());

        // OK keeps answering the file; the file dialog is reused.
        dialog.show();
        // "Firefox-Browser" is not chosen anew here, and OK repeats the path of the file.
        button(dialog, QDialogButtonBox::Ok)->click();
        QCOMPARE(chosen.at(1).at(0).toString(), picked);
        dialog.show();
        browse->click();
        // Browsing a second time must not create a second file dialog.
        QCOMPARE(dialog.findChildren<QFileDialog *>().size(), 1);
        files->reject();

        chooseEntry(combo(dialog), QStringLiteral("Other"));
        // The folder of "zed.svg" became the one that "Other" lists, although no custom location
        // was set.
        QCOMPARE(shownNames(dialog),
            QStringList({QStringLiteral("app"), QStringLiteral("Beta"), QStringLiteral("zed")}));
        // Taking an item of the view forgets the file.
        QVERIFY(makeCurrent(dialog, QStringLiteral("app")));
        QTest::keyClick(canvas(dialog), Qt::Key_Return);
        QCOMPARE(chosen.last().at(0).toString(), customFolder() + QLatin1String("/app.png"));
    }

    // Under "Other" a chosen file does not replace the folder that "Other" lists.
    void browseUnderOtherKeepsFolder()
    {
        ZefIconDialog dialog(mLoader.get());
        dialog.setup(ZefIconLoader::Desktop, ZefIconLoader::Action, true, 0, true);
        dialog.show();
        browseButton(dialog)->click();
        QFileDialog *files = dialog.findChild<QFileDialog *>();
        QVERIFY(files);
        files->selectFile(customFolder() + QLatin1String("/app.png"));
        QMetaObject::invokeMethod(files, "accept");
        dialog.show();
        // "Beta" lies beside the chosen "app.png", so it would be listed if that folder had been
        // taken over.
        QVERIFY(!shownNames(dialog).contains(QStringLiteral("Beta")));
    }

    void locks_data()
    {
        QTest::addColumn<bool>("user");
        QTest::addColumn<bool>("lockUser");
        QTest::addColumn<bool>("lockCustomDir");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("comboEnabled");
        QTest::addColumn<bool>("otherEnabled");
        QTest::addColumn<bool>("browseVisible");
        QTest::newRow("free") << false << false << false << QStringLiteral("Actions") << true
                              << true << true;
        QTest::newRow("user") << true << false << false << QStringLiteral("Other") << true << true
                              << true;
        // Locked into "Other", there is no category to change to and no file to browse for, so the
        // combo is disabled and the button hidden.
        QTest::newRow("user locked in")
            << true << true << false << QStringLiteral("Other") << false << false << false;
        // Locked out of "Other", the user may still change between the theme categories; only that
        // one entry is disabled.
        QTest::newRow("user locked out")
            << false << true << false << QStringLiteral("Actions") << true << false << true;
        QTest::newRow("custom folder locked")
            << false << false << true << QStringLiteral("Actions") << true << true << false;
    }

    void locks()
    {
        QFETCH(bool, user);
        QFETCH(bool, lockUser);
        QFETCH(bool, lockCustomDir);
        QFETCH(QString, current);
        QFETCH(bool, comboEnabled);
        QFETCH(bool, otherEnabled);
        QFETCH(bool, browseVisible);
        ZefIconDialog dialog(mLoader.get());
        // A locked dialog set up again without locks is free again.
        dialog.setup(ZefIconLoader::Desktop, ZefIconLoader::Action, true, 0, true, true, true);
        dialog.setup(
            ZefIconLoader::Desktop, ZefIconLoader::Action, true, 0, user, lockUser, lockCustomDir);
        QComboBox *box = combo(dialog);
        QCOMPARE(box->currentText(), current);
        QCOMPARE(box->isEnabled(), comboEnabled);
        // A single entry can be disabled only through the item model. The cast relies on the combo
        // keeping the QStandardItemModel that QComboBox makes by default.
        const auto *entries = static_cast<QStandardItemModel *>(box->model());
        QCOMPARE(entries->item(box->count() - 1)->isEnabled(), otherEnabled);
        // The dialog is never shown here, so isVisible() would always be false. isVisibleTo()
        // tells whether the button would appear along with it.
        QCOMPARE(browseButton(dialog)->isVisibleTo(&dialog), browseVisible);
    }

    void preselection_data()
    {
        QTest::addColumn<bool>("user");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("current");
        QTest::newRow("theme icon by name")
            << false << QString() << QStringLiteral("edit-cut") << QStringLiteral("edit-cut");
        QTest::newRow("other by path")
            << true << QString() << customFolder() + QLatin1String("/Beta.png")
            << QStringLiteral("Beta");
        // Under "Other" pictures are known by path, so the bare name selects nothing even though a
        // row shows it.
        QTest::newRow("other not by name")
            << true << QString() << QStringLiteral("Beta") << QString();
        // "edit-cut" is in the list but filtered out by "copy", so there is no row to select.
        QTest::newRow("hidden by the search")
            << false << QStringLiteral("copy") << QStringLiteral("edit-cut") << QString();
        QTest::newRow("missing") << false << QString() << QStringLiteral("nowhere") << QString();
    }

    void preselection()
    {
        QFETCH(bool, user);
        QFETCH(QString, search);
        QFETCH(QString, selected);
        QFETCH(QString, current);
        ZefIconDialog dialog(mLoader.get());
        dialog.setCustomLocation(customFolder());
        dialog.setup(ZefIconLoader::Desktop, ZefIconLoader::Action, true, 0, user);
        searchLine(dialog)->setText(search);
        dialog.setSelectedIcon(selected);
        dialog.show();
        // An invalid index has no data, so an empty text means that no item is current.
        QCOMPARE(canvas(dialog)->currentIndex().data().toString(), current);
        // Consumed by that showing.
        dialog.hide();
        dialog.show();
        // The second showing starts without a current item: the preselection holds for one showing
        // and has to be set again for the next.
        QVERIFY(!canvas(dialog)->currentIndex().isValid());
    }

    void findShortcutFocusesSearch()
    {
        ZefIconDialog dialog(mLoader.get());
        dialog.show();
        // Keyboard focus is given only to a widget in the active window, so the checks below have
        // to wait for it.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(QApplication::focusWidget(), searchLine(dialog));
        canvas(dialog)->setFocus();
        QCOMPARE(QApplication::focusWidget(), canvas(dialog));
        // The keys for Find depend on the platform, so the test takes the first one bound instead
        // of assuming Ctrl+F.
        const QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Find);
        QVERIFY(!keys.isEmpty());
        QTest::keySequence(&dialog, keys.first());
        QCOMPARE(QApplication::focusWidget(), searchLine(dialog));
    }

    // Pictures of a custom folder are outside input: bad ones show as empty cells.
    void badPicturesInCustomFolder()
    {
        const QString folder = zefDataFile(QStringLiteral("badcustom"));
        QVERIFY(zefWriteFile(folder + QLatin1String("/garbage.png"), "\x89PNG\r\n\x1a\n junk"));
        QVERIFY(zefWriteFile(folder + QLatin1String("/empty.svg"), QByteArray()));
        // 60000 by 60000 is 3.6 thousand million pixels, declared by a small file. A reader that
        // believed the header would try to allocate them all.
        QVERIFY(zefWriteFile(folder + QLatin1String("/huge.png"), zefPngClaiming(60000, 60000)));
        QVERIFY(zefWriteFile(folder + QLatin1String("/huge.xpm"), zefXpmClaiming(40000)));
        writePng(folder + QLatin1String("/good.png"), 64);
        if (QTest::currentTestFailed())
            return;
        ZefIconDialog dialog(mLoader.get());
        dialog.setCustomLocation(folder);
        dialog.setup(ZefIconLoader::Desktop, ZefIconLoader::Any, true, 0, true);
        dialog.show();
        // Rendering the dialog makes the view ask for the pictures, so the bad files are really
        // opened during this step.
        QVERIFY(!dialog.grab().isNull());
        const QAbstractItemModel *model = canvas(dialog)->model();
        QStringList drawn;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            if (!index.data(Qt::DecorationRole).value<QPixmap>().isNull())
                drawn << index.data().toString();
        }
        // "huge" appears twice because the PNG and the XPM differ only in the suffix, which the
        // shown name leaves out.
        QCOMPARE(shownNames(dialog),
            QStringList({QStringLiteral("empty"), QStringLiteral("garbage"), QStringLiteral("good"),
                QStringLiteral("huge"), QStringLiteral("huge")}));
        // The bad files keep their rows above, yet only this one has a pixmap.
        QCOMPARE(drawn, QStringList {QStringLiteral("good")});
    }

    void themeInCompiledResources()
    {
        ForcedTheme forced(QStringLiteral("theme-compiled"));
        ZefIconLoader loader;
        ZefIconDialog dialog(&loader);
        dialog.setIconSize(22);
        dialog.show();
        // Asks for the one name only, so other icons of the theme may be listed beside it.
        QVERIFY(shownNames(dialog).contains(QStringLiteral("resource-icon")));
        QVERIFY(!dialog.grab().isNull());
    }

private:
    // Declared before the loader, so that even without cleanupTestCase() the loader would be
    // destroyed first.
    std::unique_ptr<ForcedTheme> mForced;
    std::unique_ptr<ZefIconLoader> mLoader;
};

ZEF_TEST_WIDGETS_MAIN(ZefIconDialogTest)

#include "zeficondialogtest.moc"
