// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ui_zeficonbuttonform.h"
#include "zefforcedtheme.h"
#include "zeftestenvironment.h"
#include "zeftesticons.h"
#include "zefthemebuilder.h"

#include <zeficonbutton.h>
#include <zeficondialog.h>
#include <zeficonengine.h>
#include <zeficonloader.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QListView>
#include <QMetaProperty>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// Drives a ZefIconButton through clicks, setters and Qt properties, and checks the name it holds,
// the picture it shows, its signals and the dialog it opens. writeFixtures builds a small theme
// and two loose pictures; initTestCase then selects that theme and creates the one loader that
// most tests pass to their button. The helpers reach the dialog through the button's child
// objects, so there is nothing to find until the button has created one.
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

QString pictureFile(const QString &name)
{
    return ZefTestEnvironment::instance()->root() + QLatin1String("/pictures/") + name;
}

// Two application icons of different colours, so that a pixel tells which one the button shows;
// "zef-app-one" also has a smaller size, which a Desktop size of 48 must not list.
void writeFixtures()
{
    // A failing QVERIFY returns only from this helper, so initTestCase has to ask
    // currentTestFailed afterwards.
    QVERIFY(ZefThemeBuilder::user(QStringLiteral("buttontest"), QStringLiteral("Buttontest"))
                .defaultSizes({{"Desktop", 48}})
                .fixed(QStringLiteral("48x48/apps"), 48, QStringLiteral("Applications"))
                .fixed(QStringLiteral("32x32/apps"), 32, QStringLiteral("Applications"))
                .fixed(QStringLiteral("48x48/actions"), 48, QStringLiteral("Actions"))
                .png(QStringLiteral("48x48/apps/zef-app-one.png"), 48, kRed)
                .png(QStringLiteral("32x32/apps/zef-app-one.png"), 32, kRed)
                .png(QStringLiteral("48x48/apps/zef-app-two.png"), 48, kBlue)
                .png(QStringLiteral("48x48/actions/zef-action.png"), 48, kBlue)
                .write());
    zefWriteSolidPng(pictureFile("zef-picture-a.png"), 16, kRed);
    zefWriteSolidPng(pictureFile("zef-picture-b.png"), 16, kBlue);
}

// Goes through QPushButton::icon because ZefIconButton::icon hides it and returns a name. From a
// 48 pixel image the sample is the pixel at 24, 24; a null image gives an invalid colour, which
// matches neither constant.
QColor shownColour(const ZefIconButton &button)
{
    const QImage image = zefArgb(button.QPushButton::icon().pixmap(48));
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// Null until the button has created its dialog, which the defaults test relies on. The dialog is a
// child object of the button, so the pointer must not be used after the button is gone.
ZefIconDialog *dialogOf(const ZefIconButton &button) { return button.findChild<ZefIconDialog *>(); }

QListView *canvasOf(ZefIconDialog *dialog)
{
    return dialog->findChild<QListView *>(QStringLiteral("canvas"));
}

/// The names the dialog lists, in order.
QStringList listedNames(ZefIconDialog *dialog)
{
    const QAbstractItemModel *model = canvasOf(dialog)->model();
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names.append(model->index(row, 0).data().toString());
    return names;
}

QString currentName(ZefIconDialog *dialog)
{
    return canvasOf(dialog)->currentIndex().data().toString();
}

/// Makes the row named @p name current and presses OK, as the user does.
void choose(ZefIconDialog *dialog, const QString &name)
{
    // indexOf gives -1 for a missing name, and the check then leaves choose but not the calling
    // test, so callers look at currentTestFailed. With zef-app-one and zef-app-two listed,
    // zef-app-two is row 1.
    const int row = listedNames(dialog).indexOf(name);
    QVERIFY2(row >= 0, qPrintable(name + QLatin1String(" is not listed")));
    QListView *canvas = canvasOf(dialog);
    canvas->setCurrentIndex(canvas->model()->index(row, 0));
    auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    buttons->button(QDialogButtonBox::Ok)->click();
}

} // namespace

class ZefIconButtonTest : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests as a raw pointer and null until initTestCase has created it. The buttons
    // are local to each test, so they are gone before the loader is.
    std::unique_ptr<ZefIconLoader> mLoader;

private Q_SLOTS:
    void initTestCase()
    {
        writeFixtures();
        if (QTest::currentTestFailed())
            return;
        // The button shows its icons through QIcon::fromTheme.
        QIcon::setThemeSearchPaths({zefDataFile(QStringLiteral("icons"))});
        QIcon::setThemeName(QStringLiteral("buttontest"));
        // Has to be constructed before the loader and stays alive to the end of the function, so
        // the loader is created while the forced theme is in place.
        ForcedTheme forced(QStringLiteral("buttontest"));
        mLoader = std::make_unique<ZefIconLoader>();
        QCOMPARE(mLoader->currentSize(ZefIconLoader::Desktop), 48);
    }

    // A program whose Qt theme is another one still shows the library's icons on the button.
    void showsTheLibrarysTheme()
    {
        QIcon::setThemeName(QStringLiteral("hicolor"));
        ZefIconButton button(mLoader.get());
        button.setIcon(QStringLiteral("zef-app-one"));
        const QImage shown = button.QPushButton::icon().pixmap(32).toImage();
        // Restored before the first check, because a failing QVERIFY or QCOMPARE returns at once
        // and would leave hicolor set for the tests that follow.
        QIcon::setThemeName(QStringLiteral("buttontest"));
        // Two null images compare equal, so the comparison below would prove nothing without this.
        QVERIFY(!shown.isNull());
        QCOMPARE(
            shown, Zef::icon(QStringLiteral("zef-app-one"), mLoader.get()).pixmap(32).toImage());
    }

    void defaults()
    {
        const ZefIconButton button(mLoader.get());
        QVERIFY(button.icon().isEmpty());
        QVERIFY(button.QPushButton::icon().isNull());
        QCOMPARE(button.QPushButton::iconSize(), QSize(48, 48));
        QCOMPARE(button.buttonIconSize(), 48);
        // 0 says that no dialog size was set; the button itself still takes 48 from the loader's
        // Desktop size.
        QCOMPARE(button.iconSize(), 0);
        QVERIFY(!button.strictIconSize());
        QCOMPARE(button.toolTip(), QStringLiteral("Select Icon…"));
        QVERIFY(!dialogOf(button));
    }

    // Designer and item views reach the button through these properties.
    void properties()
    {
        ZefIconButton button(mLoader.get());
        const QMetaObject *meta = button.metaObject();
        QCOMPARE(meta->userProperty().name(), "icon");
        for (const char *name : {"icon", "iconSize", "strictIconSize"}) {
            const QMetaProperty property = meta->property(meta->indexOfProperty(name));
            // QAbstractButton also has properties named icon and iconSize, so a lookup by name
            // alone could find the inherited ones. The enclosing meta-object must be the button's
            // own class.
            QCOMPARE(property.enclosingMetaObject(), &ZefIconButton::staticMetaObject);
            QVERIFY(property.isDesignable() && property.isScriptable() && property.isStored());
        }
        QVERIFY(button.setProperty("icon", QStringLiteral("zef-app-one")));
        QVERIFY(button.setProperty("iconSize", 32));
        QVERIFY(button.setProperty("strictIconSize", true));
        QCOMPARE(button.icon(), QStringLiteral("zef-app-one"));
        QCOMPARE(button.iconSize(), 32);
        QVERIFY(button.strictIconSize());
        QVERIFY(meta->userProperty().reset(&button));
        QVERIFY(button.icon().isEmpty());
    }

    // A form made in Designer sets the properties through the button's own setters.
    void designerForm()
    {
        QWidget form;
        Ui::ZefIconButtonForm ui;
        ui.setupUi(&form);
        QCOMPARE(ui.iconButton->icon(), QStringLiteral("zef-app-one"));
        QCOMPARE(ui.iconButton->iconSize(), 32);
        QCOMPARE(ui.iconButton->buttonIconSize(), 32);
        QVERIFY(ui.iconButton->strictIconSize());
        QCOMPARE(shownColour(*ui.iconButton), kRed);
    }

    void iconSizes_data()
    {
        QTest::addColumn<int>("buttonSize");
        QTest::addColumn<int>("dialogSize");
        QTest::addColumn<int>("shownSize");
        QTest::newRow("dialog size also sizes the button") << -1 << 32 << 32;
        QTest::newRow("button size set before wins") << 22 << 64 << 22;
    }

    void iconSizes()
    {
        QFETCH(int, buttonSize);
        QFETCH(int, dialogSize);
        QFETCH(int, shownSize);
        ZefIconButton button(mLoader.get());
        // -1 marks the row that leaves the button size unset. In the other row 22 is set first,
        // then 64 for the dialog: iconSize gives 64 and the button stays at 22.
        if (buttonSize != -1)
            button.setButtonIconSize(buttonSize);
        button.setIconSize(dialogSize);
        QCOMPARE(button.iconSize(), dialogSize);
        QCOMPARE(button.buttonIconSize(), shownSize);
        QCOMPARE(button.QPushButton::iconSize(), QSize(shownSize, shownSize));
    }

    // The setters change name and picture in silence; iconChanged is for choices made in the
    // dialog. Outside user mode setIcon also creates no dialog, unlike in
    // userFileSetsCustomFolder.
    void setIconShowsWithoutSignal()
    {
        ZefIconButton button(mLoader.get());
        QSignalSpy changed(&button, &ZefIconButton::iconChanged);
        button.setIcon(QStringLiteral("zef-app-two"));
        QCOMPARE(button.icon(), QStringLiteral("zef-app-two"));
        QCOMPARE(shownColour(button), kBlue);
        button.resetIcon();
        QVERIFY(button.icon().isEmpty());
        QVERIFY(button.QPushButton::icon().isNull());
        QCOMPARE(changed.count(), 0);
        QVERIFY(!dialogOf(button));
    }

    void setQIconKeepsChoice()
    {
        ZefIconButton button(mLoader.get());
        button.setIcon(QStringLiteral("zef-app-one"));
        // The QIcon overload replaces just the picture, so name and picture differ afterwards: the
        // name is still zef-app-one, the picture is the blue zef-app-two.
        button.setIcon(QIcon::fromTheme(QStringLiteral("zef-app-two")));
        QCOMPARE(button.icon(), QStringLiteral("zef-app-one"));
        QCOMPARE(shownColour(button), kBlue);
    }

    void clickOpensApplicationsWithoutWaiting()
    {
        ZefIconButton button(mLoader.get());
        button.click();
        ZefIconDialog *dialog = dialogOf(button);
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->isModal());
        const auto *combo = dialog->findChild<QComboBox *>(QStringLiteral("contextCombo"));
        QCOMPARE(combo->currentText(), QStringLiteral("Applications"));
        QCOMPARE(canvasOf(dialog)->iconSize(), QSize(48, 48));
        // zef-app-one has files at 48 and 32 pixels but is listed once, and zef-action is left out
        // because its folder has the Actions context.
        QCOMPARE(listedNames(dialog), QStringList({"zef-app-one", "zef-app-two"}));
    }

    void settingsReachTheNextClick()
    {
        ZefIconButton button(mLoader.get());
        button.click();
        dialogOf(button)->reject();
        // The dialog already exists when these settings change, so this covers a click that has to
        // update it, not only one that fills a new dialog.
        button.setIconType(ZefIconLoader::Desktop, ZefIconLoader::Action);
        button.setIconSize(32);
        button.setStrictIconSize(true);
        button.click();
        ZefIconDialog *dialog = dialogOf(button);
        QCOMPARE(dialog->iconSize(), 32);
        QVERIFY(dialog->strictIconSize());
        QCOMPARE(canvasOf(dialog)->iconSize(), QSize(32, 32));
        // Strict at 32 pixels: the actions exist only at 48.
        QVERIFY(listedNames(dialog).isEmpty());
    }

    void choiceChangesIconAndSignals()
    {
        ZefIconButton button(mLoader.get());
        QSignalSpy changed(&button, &ZefIconButton::iconChanged);
        button.click();
        choose(dialogOf(button), QStringLiteral("zef-app-two"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("zef-app-two"));
        QCOMPARE(button.icon(), QStringLiteral("zef-app-two"));
        QCOMPARE(shownColour(button), kBlue);
        QVERIFY(!dialogOf(button)->isVisible());
    }

    void choosingTheSameNameSignals()
    {
        ZefIconButton button(mLoader.get());
        button.setIcon(QStringLiteral("zef-app-one"));
        QSignalSpy changed(&button, &ZefIconButton::iconChanged);
        button.click();
        // Pressing OK counts as a choice even when the name stays the same, so code listening to
        // iconChanged must expect repeats.
        choose(dialogOf(button), QStringLiteral("zef-app-one"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("zef-app-one"));
    }

    void secondClickReusesDialogAndPreselects()
    {
        ZefIconButton button(mLoader.get());
        button.click();
        ZefIconDialog *first = dialogOf(button);
        choose(first, QStringLiteral("zef-app-two"));
        if (QTest::currentTestFailed())
            return;
        button.click();
        // The closed dialog is hidden, not deleted, so first is still valid and the button keeps a
        // single one. After the second click its current row is the button's icon, zef-app-two.
        QCOMPARE(button.findChildren<ZefIconDialog *>().size(), 1);
        QCOMPARE(dialogOf(button), first);
        QCOMPARE(currentName(first), QStringLiteral("zef-app-two"));
    }

    void cancelChangesNothing()
    {
        ZefIconButton button(mLoader.get());
        button.setIcon(QStringLiteral("zef-app-one"));
        QSignalSpy changed(&button, &ZefIconButton::iconChanged);
        button.click();
        dialogOf(button)->reject();
        QCOMPARE(changed.count(), 0);
        QCOMPARE(button.icon(), QStringLiteral("zef-app-one"));
        QCOMPARE(shownColour(button), kRed);
    }

    void emptyChoiceIgnored()
    {
        ZefIconButton button(mLoader.get());
        button.setIcon(QStringLiteral("zef-app-one"));
        QSignalSpy changed(&button, &ZefIconButton::iconChanged);
        button.click();
        ZefIconDialog *dialog = dialogOf(button);
        // OK pressed with no current row gives the button no name to take, so it keeps the one it
        // has and sends no signal.
        canvasOf(dialog)->selectionModel()->clearCurrentIndex();
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(changed.count(), 0);
        QCOMPARE(button.icon(), QStringLiteral("zef-app-one"));
    }

    // In user mode "Other" lists the folder of the chosen file, so its neighbours can be picked.
    void userFileSetsCustomFolder()
    {
        ZefIconButton button(mLoader.get());
        button.setIconType(ZefIconLoader::Desktop, ZefIconLoader::Application, true);
        button.setIcon(pictureFile(QStringLiteral("zef-picture-a.png")));
        // In user mode setIcon with a file creates the dialog early, but leaves it hidden until
        // the click.
        ZefIconDialog *dialog = dialogOf(button);
        QVERIFY(dialog);
        QVERIFY(!dialog->isVisible());
        button.click();
        QCOMPARE(listedNames(dialog), QStringList({"zef-picture-a", "zef-picture-b"}));
        // The display text is the file name without its suffix, while Qt::UserRole holds the full
        // path. That path is what the button takes on a choice, as the check for zef-picture-b.png
        // further down shows.
        QCOMPARE(canvasOf(dialog)->currentIndex().data(Qt::UserRole).toString(),
            pictureFile(QStringLiteral("zef-picture-a.png")));

        QSignalSpy changed(&button, &ZefIconButton::iconChanged);
        choose(dialog, QStringLiteral("zef-picture-b"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(changed.count(), 1);
        QCOMPARE(button.icon(), pictureFile(QStringLiteral("zef-picture-b.png")));
        QCOMPARE(shownColour(button), kBlue);
    }

    void userIconWithoutFileClearsCustomFolder()
    {
        ZefIconButton button(mLoader.get());
        button.setIconType(ZefIconLoader::Desktop, ZefIconLoader::Application, true);
        button.setIcon(pictureFile(QStringLiteral("zef-picture-a.png")));
        // The folder set by the first call has to go when the next name does not resolve to a
        // file, or the dialog would still list the old pictures.
        button.setIcon(QStringLiteral("zef-no-such-icon"));
        button.click();
        QVERIFY(!listedNames(dialogOf(button)).contains(QStringLiteral("zef-picture-a")));
    }

    // Without a loader of its own the button follows the process-wide one, as the dialog does.
    void nullLoaderMeansProcessWide()
    {
        // The cast makes nullptr a loader pointer for overload resolution, so it cannot be taken
        // for another pointer type such as a parent widget.
        ZefIconButton button(static_cast<ZefIconLoader *>(nullptr));
        button.setIconType(ZefIconLoader::Desktop, ZefIconLoader::Application, true);
        button.setIcon(pictureFile(QStringLiteral("zef-picture-a.png")));
        button.click();
        QCOMPARE(listedNames(dialogOf(button)), QStringList({"zef-picture-a", "zef-picture-b"}));
    }

    void destroyedWithOpenDialog()
    {
        auto button = std::make_unique<ZefIconButton>(mLoader.get());
        button->click();
        // QPointer becomes null when its object is destroyed, so the check after reset can see
        // that the open dialog went with the button; a plain pointer would dangle.
        const QPointer<ZefIconDialog> dialog = dialogOf(*button);
        QVERIFY(dialog);
        button.reset();
        QVERIFY(!dialog);
    }
};

ZEF_TEST_WIDGETS_MAIN(ZefIconButtonTest)

#include "zeficonbuttontest.moc"
