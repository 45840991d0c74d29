// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Symbolic icons and direction variants through every way in: the loader's paths, hasIcon()
// and pixmaps, Zef::icon(), the QML provider and QIcon::fromTheme() under the platform theme
// "zef". Two themes are built at run time: one laid out as today's Adwaita (symbolic drawings
// in scalable/, a few full-colour PNGs) and one as Papirus (symbolic/ beside 22x22/), which
// inherits the first. Every file draws a bar of its own, so the pixels tell which was drawn.
#include "zefforcedtheme.h"
#include "zeftestenvironment.h"
#include "zeftesticons.h"
#include "zefthemebuilder.h"

#include "index/zeficonpathmemo_p.h"
#include "loader/zeficonloader_p.h"
#include <zeficonengine.h>
#include <zeficonloader.h>
#include <zefquickiconprovider.h>

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <private/qicon_p.h>

namespace {

// The settings written by main() choose kPapirus, which inherits kAdwaita. Tests that force
// kAdwaita leave the first theme out of the chain.
const QString kAdwaita = QStringLiteral("sym-adwaita");
const QString kPapirus = QStringLiteral("sym-papirus");
// Plain int, because the direction travels through int columns of the test tables. LayoutDirection
// turns it back into the Qt type.
constexpr int kLtr = Qt::LeftToRight;
constexpr int kRtl = Qt::RightToLeft;

// Theme, folder and file of each icon of the fixtures.
const char *const kFiles[] = {
    "sym-adwaita/scalable/actions/document-open-symbolic.svg",
    "sym-adwaita/scalable/actions/edit-find-symbolic.svg",
    "sym-adwaita/scalable/actions/go-next-symbolic.svg",
    "sym-adwaita/scalable/actions/go-next-symbolic-rtl.svg",
    "sym-adwaita/scalable/actions/go-previous-symbolic.svg",
    "sym-adwaita/scalable/actions/go-previous-rtl-symbolic.svg",
    "sym-adwaita/scalable/actions/go-last-symbolic.svg",
    "sym-adwaita/scalable/actions/go-last-ltr-symbolic.svg",
    "sym-adwaita/scalable/actions/mail-reply-symbolic-rtl.svg",
    "sym-adwaita/scalable/actions/zipped-symbolic.svgz",
    "sym-adwaita/scalable/mimetypes/x-office-document-symbolic.svg",
    "sym-adwaita/scalable/mimetypes/audio-symbolic.svg",
    "sym-adwaita/scalable/mimetypes/image-bar-symbolic.svg",
    "sym-adwaita/scalable/places/folder-symbolic.svg",
    "sym-adwaita/48x48/actions/edit-paste.png",
    "sym-adwaita/48x48/actions/media-playback-start.png",
    "sym-adwaita/48x48/actions/media-playback-start-ltr.png",
    "sym-adwaita/48x48/actions/media-playback-start-rtl.png",
    "sym-adwaita/48x48/actions/format-justify-left.png",
    "sym-adwaita/48x48/mimetypes/x-office-document-template.png",
    "sym-adwaita/48x48/mimetypes/audio-x-generic.png",
    "sym-adwaita/48x48/mimetypes/text-x-generic.png",
    "sym-adwaita/48x48/mimetypes/image-x-generic.png",
    "sym-adwaita/48x48/places/folder.png",
    "sym-papirus/22x22/actions/document-save.svg",
    "sym-papirus/symbolic/actions/document-save-symbolic.svg",
    "sym-papirus/symbolic/actions/edit-paste-symbolic.svg",
    "sym-papirus/symbolic/actions/list-add-symbolic.svg",
};

QString iconsRoot() { return zefDataFile(QStringLiteral("icons")); }

// An empty name stays empty instead of becoming the icons folder, so a row can write "" for an
// icon that must not be found and compare it with the loader's empty path.
QString fixture(const QString &relative)
{
    return relative.isEmpty() ? QString() : QString(iconsRoot() + QLatin1Char('/') + relative);
}

// A bar one sixteenth as wide as the icon at column @p bar of 16, in the dark grey of
// Adwaita's symbolic drawings.
QByteArray barSvg(int bar)
{
    // The view box is 32 units wide, so a column takes 2 of them: bar 3 covers x from 6 to 8,
    // which is 3/16 to 4/16 of the width at whatever size it is drawn.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" "
           "viewBox=\"0 0 32 32\"><rect x=\""
        + QByteArray::number(bar * 2)
        + "\" y=\"0\" width=\"2\" height=\"32\" fill=\"#2e3436\"/></svg>";
}

// The bitmap form of barSvg(): 48 pixels make 16 columns of 3, so bar 14 covers x from 42 to 45.
// The colour differs from the drawings', which keeps a PNG apart from an SVG with the same column.
bool writeBarPng(const QString &path, int bar)
{
    // QImage::save() does not create missing folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(48, 48, QImage::Format_ARGB32);
    // A new QImage has undefined contents, so without this the pixels around the bar would be
    // random.
    image.fill(Qt::transparent);
    // The painter is a temporary and ends with this statement, so it has let go of the image
    // before the image is saved.
    QPainter(&image).fillRect(bar * 3, 0, 3, 48, QColor(200, 100, 50));
    return image.save(path, "PNG");
}

// Adwaita's layout: bitmaps at 48 px, drawings that scale from 8 px, by context.
bool writeIndexes()
{
    ZefThemeBuilder adwaita(fixture(kAdwaita), QStringLiteral("Symbolic Adwaita"));
    adwaita.inherits(QStringLiteral("hicolor"));
    // Folder name and the context written for it in the index. Both the fixed and the scalable
    // folders are made from this list, and each folder used in kFiles needs its entry here.
    const char *const contexts[][2]
        = {{"actions", "Actions"}, {"mimetypes", "MimeTypes"}, {"places", "Places"}};
    for (const auto &context : contexts)
        adwaita.fixed(
            QStringLiteral("48x48/") + QLatin1String(context[0]), 48, QLatin1String(context[1]));
    // The range 8 to 512 includes the 22 pixels that the tests ask for, while the 48 pixel folders
    // do not match that size. A full-colour PNG that still wins therefore does so by the order of
    // names, not by its size.
    for (const auto &context : contexts)
        adwaita.scalable(QStringLiteral("scalable/") + QLatin1String(context[0]), 16, 8, 512,
            QLatin1String(context[1]));
    // Both folders of the second theme fit 22 pixels, so size does not decide between
    // document-save and its symbolic drawing either. If the first index cannot be written, the
    // second is not tried.
    return adwaita.write()
        && ZefThemeBuilder(fixture(kPapirus), QStringLiteral("Symbolic Papirus"))
               .inherits(kAdwaita)
               .fixed(QStringLiteral("22x22/actions"), 22, QStringLiteral("Actions"))
               .scalable(QStringLiteral("symbolic/actions"), 16, 16, 512, QStringLiteral("Actions"))
               .write();
}

bool writeFixtures()
{
    // The &= below always evaluates its right side, so one failed file does not stop the others
    // from being written, yet the result stays false and main() gives up.
    bool written = writeIndexes();
    int bar = 0;
    for (const char *file : kFiles) {
        const QString path = fixture(QLatin1String(file));
        if (path.endsWith(QLatin1String(".png")))
            written &= writeBarPng(path, bar);
        else
            written &= zefWriteFile(path, path.endsWith(QLatin1String(".svgz")) ? "" : barSvg(bar));
        // The column wraps after 16 files, so the 17th starts at 0 again. Files a test has to tell
        // apart need different columns or different formats: go-next and its right-to-left form
        // get 2 and 3, document-save and its symbolic form get 8 and 9. Keep this in mind when
        // inserting into kFiles, as every later column shifts.
        bar = (bar + 1) % 16;
    }
    return written;
}

/// Sets the application's layout direction for one scope.
struct LayoutDirection
{
    // The old direction is read in the initialiser, before the body changes it, so nested scopes
    // unwind to the direction each one found.
    explicit LayoutDirection(int direction)
        : mOld(QGuiApplication::layoutDirection())
    {
        QGuiApplication::setLayoutDirection(Qt::LayoutDirection(direction));
    }
    ~LayoutDirection() { QGuiApplication::setLayoutDirection(mOld); }
    // A copy would restore the direction a second time, at the end of its own life.
    Q_DISABLE_COPY(LayoutDirection)
    const Qt::LayoutDirection mOld;
};

// Text for a failed QVERIFY2, which on its own would not tell which name and direction were asked.
QString describe(const QString &name, int direction)
{
    return QStringLiteral("'%1' %2").arg(
        name, direction == kRtl ? "right to left" : "left to right");
}

/// The pixels the loader draws for the file @p path, as the icon engine asks for them.
QImage drawnFile(const QString &path)
{
    // A full path takes the place of the icon name, so no theme lookup has a say in this reference
    // picture. Size and state have to match what the entry points ask for, 22 pixels in the
    // default state, or equal files would give unequal images.
    return zefArgb(ZefIconLoader::global()->loadScaledIcon(path, ZefIconLoader::Desktop, 1.0,
        QSize(22, 22), ZefIconLoader::DefaultState, QStringList(), nullptr, true));
}

// Rows for lookup(), all on the first theme alone. The fixtures hold both spellings of a direction
// variant, with the direction after "-symbolic" and before it, and the rows check that the variant
// of the other direction is passed over.
void addDirectionRows()
{
    QTest::newRow("left to right: the symbolic drawing")
        << kAdwaita << "go-next" << kLtr << "sym-adwaita/scalable/actions/go-next-symbolic.svg";
    QTest::newRow("right to left: base-symbolic-rtl")
        << kAdwaita << "go-next" << kRtl << "sym-adwaita/scalable/actions/go-next-symbolic-rtl.svg";
    // The suffix in the name asked is not doubled: go-next-symbolic leads to go-next-symbolic-rtl,
    // the same file as go-next does.
    QTest::newRow("right to left, asked as symbolic")
        << kAdwaita << "go-next-symbolic" << kRtl
        << "sym-adwaita/scalable/actions/go-next-symbolic-rtl.svg";
    QTest::newRow("right to left: base-rtl-symbolic")
        << kAdwaita << "go-previous" << kRtl
        << "sym-adwaita/scalable/actions/go-previous-rtl-symbolic.svg";
    QTest::newRow("left to right: no -rtl")
        << kAdwaita << "go-previous" << kLtr
        << "sym-adwaita/scalable/actions/go-previous-symbolic.svg";
    // A left-to-right variant goes before the plain drawing, which also exists. Left to right is
    // thus a direction with its own forms and not just the absence of "-rtl".
    QTest::newRow("left to right: base-ltr-symbolic")
        << kAdwaita << "go-last" << kLtr << "sym-adwaita/scalable/actions/go-last-ltr-symbolic.svg";
    QTest::newRow("right to left: no -ltr")
        << kAdwaita << "go-last" << kRtl << "sym-adwaita/scalable/actions/go-last-symbolic.svg";
    // Three bitmaps exist, plain, -ltr and -rtl. The plain one is chosen in neither direction.
    QTest::newRow("full colour, left to right")
        << kAdwaita << "media-playback-start" << kLtr
        << "sym-adwaita/48x48/actions/media-playback-start-ltr.png";
    QTest::newRow("full colour, right to left")
        << kAdwaita << "media-playback-start" << kRtl
        << "sym-adwaita/48x48/actions/media-playback-start-rtl.png";
    QTest::newRow("no variant: the name itself")
        << kAdwaita << "format-justify-left" << kRtl
        << "sym-adwaita/48x48/actions/format-justify-left.png";
    // mail-reply has neither a plain file nor a plain symbolic one, so whether the icon exists at
    // all depends on the direction. directionInHasIcon() builds on this.
    QTest::newRow("only the right-to-left variant, right to left")
        << kAdwaita << "mail-reply" << kRtl
        << "sym-adwaita/scalable/actions/mail-reply-symbolic-rtl.svg";
    QTest::newRow("only the right-to-left variant, left to right")
        << kAdwaita << "mail-reply" << kLtr << "";
}

} // namespace

// The fixtures and settings are in place before any slot runs, because main() writes them. Tests
// with a ForcedTheme build a loader of their own, so nothing remembered by an earlier test can
// answer for it, while entryPoints() goes through the process-wide loader and the theme from the
// settings.
class ZefIconLoaderSymbolicTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(QFileInfo::exists(fixture(QLatin1String(kFiles[0]))));
        // Confirms that the settings file was read. entryPoints() forces no theme and relies on
        // this one.
        QCOMPARE(ZefIconTheme::current(), kPapirus);
    }

    void lookup_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("expected");
        QTest::newRow("full-colour name found only as symbolic")
            << kAdwaita << "document-open" << kLtr
            << "sym-adwaita/scalable/actions/document-open-symbolic.svg";
        // edit-find-replace has no file in either form, so it is cut to edit-find, which exists
        // only as edit-find-symbolic.
        QTest::newRow("shortened symbolic form")
            << kAdwaita << "edit-find-replace" << kLtr
            << "sym-adwaita/scalable/actions/edit-find-symbolic.svg";
        // The suffix is set aside while the name is cut: "-template" goes, "-symbolic" stays. The
        // PNG named x-office-document-template is not taken for it.
        QTest::newRow("symbolic name keeps its suffix while shortened")
            << kAdwaita << "x-office-document-template-symbolic" << kLtr
            << "sym-adwaita/scalable/mimetypes/x-office-document-symbolic.svg";
        QTest::newRow("full-colour name keeps its file")
            << kAdwaita << "x-office-document-template" << kLtr
            << "sym-adwaita/48x48/mimetypes/x-office-document-template.png";
        // Asked at 22 pixels, the scalable folder-symbolic.svg would fit and the PNG is 48, yet
        // the PNG wins: the form of the name counts before the size.
        QTest::newRow("full colour before symbolic in one theme")
            << kAdwaita << "folder" << kLtr << "sym-adwaita/48x48/places/folder.png";
        QTest::newRow("symbolic name before its full-colour form")
            << kAdwaita << "folder-symbolic" << kLtr
            << "sym-adwaita/scalable/places/folder-symbolic.svg";
        // audio-x-foo is shortened down to audio, whose symbolic drawing exists, and this is taken
        // although the theme also has audio-x-generic.png.
        QTest::newRow("symbolic forms before the generic icon")
            << kAdwaita << "audio-x-foo" << kLtr
            << "sym-adwaita/scalable/mimetypes/audio-symbolic.svg";
        // Neither text-foo nor text has a symbolic drawing here, so the search gets as far as
        // text-x-generic.
        QTest::newRow("generic icon after the symbolic forms")
            << kAdwaita << "text-foo" << kLtr << "sym-adwaita/48x48/mimetypes/text-x-generic.png";
        QTest::newRow("generic icon of a later theme's media type")
            << kAdwaita << "image-baz" << kLtr << "sym-adwaita/48x48/mimetypes/image-x-generic.png";
        QTest::newRow("after a generic name: the name and its symbolic form")
            << kPapirus << "image-bar" << kLtr
            << "sym-adwaita/scalable/mimetypes/image-bar-symbolic.svg";
        // The same name finds image-x-generic.png when sym-adwaita is the theme itself, as in the
        // row above for image-baz. Reached by inheritance from sym-papirus, that file is not used.
        QTest::newRow("after a generic name: nothing else")
            << kPapirus << "image-baz" << kLtr << "";
        QTest::newRow("Papirus layout: full colour before symbolic")
            << kPapirus << "document-save" << kLtr << "sym-papirus/22x22/actions/document-save.svg";
        QTest::newRow("Papirus layout: the symbolic folder")
            << kPapirus << "list-add" << kLtr
            << "sym-papirus/symbolic/actions/list-add-symbolic.svg";
        // sym-adwaita has a full-colour edit-paste.png, but the whole first theme, symbolic forms
        // included, is searched before an inherited one.
        QTest::newRow("symbolic in the first theme beats full colour in a later one")
            << kPapirus << "edit-paste" << kLtr
            << "sym-papirus/symbolic/actions/edit-paste-symbolic.svg";
        QTest::newRow("symbolic of an inherited theme")
            << kPapirus << "document-open" << kLtr
            << "sym-adwaita/scalable/actions/document-open-symbolic.svg";
        // The only file is zipped-symbolic.svgz. A "-symbolic" that the loader adds itself is not
        // looked for as .svgz, while the next row, which asks for that name outright, finds it.
        QTest::newRow("added forms only in GTK's formats") << kAdwaita << "zipped" << kLtr << "";
        QTest::newRow("the name as asked in every format")
            << kAdwaita << "zipped-symbolic" << kLtr
            << "sym-adwaita/scalable/actions/zipped-symbolic.svgz";
        addDirectionRows();
    }

    // iconPath(), hasIcon() and the path a pixmap was drawn from agree, on a fresh loader.
    void lookup()
    {
        QFETCH(QString, theme);
        QFETCH(QString, name);
        QFETCH(int, direction);
        QFETCH(QString, expected);
        // The theme and the direction are set before the loader exists and last until it is gone,
        // since locals are destroyed in reverse order.
        ForcedTheme forced(theme);
        const LayoutDirection layout(direction);
        ZefIconLoader loader;
        const QString what = describe(name, direction);
        QCOMPARE(loader.iconPath(name, -22, true), fixture(expected));
        // An empty expected path stands for a miss, so hasIcon() has to be true exactly for the
        // rows with a path.
        QVERIFY2(loader.hasIcon(name) == !expected.isEmpty(), qPrintable(what));
        QString drawnFrom;
        // The pixmap itself is dropped, only the path it reports is wanted. For a miss that path
        // has to stay empty.
        loader.loadScaledIcon(name, ZefIconLoader::Desktop, 1.0, QSize(22, 22),
            ZefIconLoader::DefaultState, QStringList(), &drawnFrom, true);
        QCOMPARE(drawnFrom, fixture(expected));
    }

    // The loader remembers the walk of each direction on its own.
    void directionInTheMemo()
    {
        ForcedTheme forced(kAdwaita);
        ZefIconLoader loader;
        const QString name = QStringLiteral("go-next");
        const QString ltr
            = fixture(QStringLiteral("sym-adwaita/scalable/actions/go-next-symbolic.svg"));
        const QString rtl
            = fixture(QStringLiteral("sym-adwaita/scalable/actions/go-next-symbolic-rtl.svg"));
        for (int round = 0; round < 2; ++round) {
            // The counter is static and not tied to this loader, so only its growth within a round
            // is compared. In the first round it must not grow at all, which would mean that one
            // direction was answered from the other's walk.
            const quint64 before = ZefIconPathMemo::answersGivenForTests();
            {
                const LayoutDirection layout(kLtr);
                QCOMPARE(loader.iconPath(name, -22, true), ltr);
            }
            {
                const LayoutDirection layout(kRtl);
                QCOMPARE(loader.iconPath(name, -22, true), rtl);
            }
            // The second round is answered from memory, both ways.
            QCOMPARE(ZefIconPathMemo::answersGivenForTests() > before, round == 1);
        }
    }

    // hasIcon() remembers found paths: one direction's answer is not the other's.
    void directionInHasIcon()
    {
        ForcedTheme forced(kAdwaita);
        ZefIconLoader loader;
        const QString name = QStringLiteral("mail-reply");
        {
            const LayoutDirection layout(kRtl);
            // Right to left comes first on purpose: the found path is now remembered, and the
            // check that follows would be answered wrongly if it were kept without its direction.
            QVERIFY(loader.hasIcon(name));
        }
        {
            const LayoutDirection layout(kLtr);
            QVERIFY(!loader.hasIcon(name));
            QCOMPARE(ZefIconLoaderPrivate::get(&loader)->preferredIconPath(name), QString());
        }
        const LayoutDirection layout(kRtl);
        // The miss in the other direction must not have replaced or erased what was found in this
        // one.
        QCOMPARE(ZefIconLoaderPrivate::get(&loader)->preferredIconPath(name),
            fixture(QStringLiteral("sym-adwaita/scalable/actions/mail-reply-symbolic-rtl.svg")));
    }

    // The in-process cache keeps each direction's pixmap under its own key.
    void directionInThePixmapCache()
    {
        ForcedTheme forced(kAdwaita);
        ZefIconLoader loader;
        const QString name = QStringLiteral("go-next");
        // Index 0 holds the left-to-right picture and 1 the right-to-left one, from the comparison
        // used as index below.
        QImage drawn[2];
        for (int round = 0; round < 2; ++round) {
            for (const int direction : {kLtr, kRtl}) {
                const LayoutDirection layout(direction);
                QString path;
                const QImage image = zefArgb(loader.loadScaledIcon(name, ZefIconLoader::Desktop,
                    1.0, QSize(22, 22), ZefIconLoader::DefaultState, QStringList(), &path, true));
                QCOMPARE(path,
                    fixture(direction == kRtl
                            ? QStringLiteral(
                                "sym-adwaita/scalable/actions/go-next-symbolic-rtl.svg")
                            : QStringLiteral("sym-adwaita/scalable/actions/go-next-symbolic.svg")));
                QImage &first = drawn[direction == kRtl];
                // The first round stores the picture, which makes its comparison trivially true.
                // The second round then checks the repeated request against it.
                if (round == 0)
                    first = image;
                QCOMPARE(image, first);
            }
        }
        // Without this the comparisons above would also pass if both directions drew the same
        // picture. The two files have their bars in columns 2 and 3.
        QVERIFY(drawn[0] != drawn[1]);
    }

    // No theme column, because these entry points take the theme from the settings, sym-papirus.
    // Every row needs a file that can be drawn, as entryPoints() compares pixels.
    void entryPoints_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("expected");
        QTest::newRow("only symbolic, in an inherited theme")
            << "document-open" << kLtr << "sym-adwaita/scalable/actions/document-open-symbolic.svg";
        QTest::newRow("symbolic before a later theme's full colour")
            << "edit-paste" << kLtr << "sym-papirus/symbolic/actions/edit-paste-symbolic.svg";
        QTest::newRow("full colour before symbolic")
            << "document-save" << kLtr << "sym-papirus/22x22/actions/document-save.svg";
        QTest::newRow("symbolic name shortened")
            << "x-office-document-template-symbolic" << kLtr
            << "sym-adwaita/scalable/mimetypes/x-office-document-symbolic.svg";
        QTest::newRow("left to right")
            << "go-next" << kLtr << "sym-adwaita/scalable/actions/go-next-symbolic.svg";
        QTest::newRow("right to left")
            << "go-next" << kRtl << "sym-adwaita/scalable/actions/go-next-symbolic-rtl.svg";
        QTest::newRow("full colour, right to left")
            << "media-playback-start" << kRtl
            << "sym-adwaita/48x48/actions/media-playback-start-rtl.png";
    }

    // Zef::icon(), the QML provider and QIcon::fromTheme() under the platform theme draw the
    // file the loader finds, through the process-wide loader and the settings' theme.
    void entryPoints()
    {
        QFETCH(QString, name);
        QFETCH(int, direction);
        QFETCH(QString, expected);
        const LayoutDirection layout(direction);
        const QImage file = drawnFile(fixture(expected));
        // Guards the comparisons below: if the reference were null, an entry point that drew
        // nothing could equal it.
        QVERIFY(!file.isNull());
        // Ties the reference to the lookup, so a mismatch further down lies in the entry point and
        // not in which file was found.
        QCOMPARE(ZefIconLoader::global()->iconPath(name, -22, true), fixture(expected));
        QCOMPARE(zefArgb(Zef::icon(name).pixmap(22)), file);

        ZefQuickIconProvider provider;
        QSize size;
        QCOMPARE(zefArgb(provider.requestPixmap(name, &size, QSize(22, 22))), file);

        // QIcon::hasThemeIcon() asks whether QIcon::name(), the drawn file's, is the name asked.
        const QIcon fromTheme = QIcon::fromTheme(name);
        QVERIFY(!fromTheme.isNull());
        // Proves that the platform theme supplied the icon. Qt's own theme engine could find the
        // same file and pass the pixel check. The cast is needed because data_ptr() is not a const
        // method.
        QCOMPARE(const_cast<QIcon &>(fromTheme).data_ptr()->engine->key(),
            QStringLiteral("ZefIconEngine"));
        QCOMPARE(zefArgb(fromTheme.pixmap(22)), file);
    }
};

// Created on the first call, which main() makes before anything else, and shared by all later
// ones, so the paths used by the fixtures stay the same for the whole run.
ZefTestEnvironment *ZefTestEnvironment::instance()
{
    // No system themes: the fixtures are the whole chain.
    static ZefTestEnvironment env(QByteArray("/nonexistent/zef-no-system-data"));
    return &env;
}

// Written out by hand because the order matters: environment, theme files and settings, platform
// theme name, and only then the application. In initTestCase() the files would come too late, as
// the application already exists by then.
int main(int argc, char **argv)
{
    ZefTestEnvironment *env = ZefTestEnvironment::instance();
    // Both are read when the platform theme is made, inside the application's constructor.
    if (!writeFixtures()
        || !zefWriteFile(env->configHome() + QLatin1String("/zefglobals"),
            "[Icons]\nTheme=" + kPapirus.toLatin1() + "\n"))
        return 1;
    // Qt chooses its platform theme while the application object is constructed, so setting this
    // afterwards would leave QIcon::fromTheme() with another one.
    qputenv("QT_QPA_PLATFORMTHEME", "zef");
    QGuiApplication app(argc, argv);
    ZefIconLoaderSymbolicTest tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "zeficonloadersymbolictest.moc"
