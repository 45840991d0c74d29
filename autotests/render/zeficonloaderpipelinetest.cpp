// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeffixturethemes.h"
#include "zefforcedtheme.h"
#include "zeftestenvironment.h"
#include "zeftesticons.h"

#include <zeficoncolors.h>
#include <zeficonloader.h>

#include <QGuiApplication>
#include <QPainter>
#include <QPixmapCache>

#include <sys/stat.h>

namespace {

// Pure colours, so that blending, scaling from a wrong file or a disabled effect would shift a
// pixel away from the value compared.
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 255, 0);
const QColor kYellow(255, 255, 0);

// Tests both write files and state expected paths through this helper, so paths can be compared as
// exact strings.
QString themeFile(const QString &relative)
{
    return zefDataFile(QLatin1String("icons/pipe/") + relative);
}

// "pipe" follows the colour scheme; each icon is one solid colour, so a pixel tells which
// file was drawn. hicolor holds the grey "unknown" icon.
void writeFixtureThemes()
{
    // The builder is kept in a variable because the loop below adds files to it before write() is
    // called once at the end.
    ZefThemeBuilder pipe = zefSolidIconTheme(QStringLiteral("pipe"), QStringLiteral("Pipe"));
    // 24 differs from the Toolbar size of 22, which lets legacyFunctions() tell the main toolbar
    // functions from the plain toolbar ones.
    pipe.defaultSizes({{"MainToolbar", 24}});
    // "%1" occurs twice and one arg() fills both, giving "16x16", "22x22" and "32x32". Three real
    // sizes let a path show which file was chosen.
    for (const int side : {16, 22, 32})
        pipe.png(QStringLiteral("%1x%1/actions/red.png").arg(side), side, kRed);
    // only22 has a single size, which forces scaling for other requests. The emblem comes at 8 and
    // 16 pixels, the two sizes overlays() expects. broken.png opens with the PNG signature but
    // holds no image data, so it is found by name and then fails to decode.
    pipe.png(QStringLiteral("22x22/actions/only22.png"), 22, kGreen)
        .png(QStringLiteral("8x8/emblems/emblem-blue.png"), 8, kBlue)
        .png(QStringLiteral("16x16/emblems/emblem-blue.png"), 16, kBlue)
        .png(QStringLiteral("32x32/mimetypes/text-plain.png"), 32, kBlue)
        .png(QStringLiteral("32x32/mimetypes/application-octet-stream.png"), 32, kYellow)
        .png(QStringLiteral("32x32/mimetypes/text-html.png"), 32, kGreen)
        .file(QStringLiteral("22x22/actions/broken.png"), "\x89PNG\r\n\x1a\n not really")
        .file(QStringLiteral("scalable/actions/styled.svg"), kZefStylableSvg);
    QVERIFY(pipe.write());
    // Supplies the picture that tests compare with kZefUnknownIconColor when a name is not found.
    QVERIFY(zefUnknownIconTheme().write());
}

} // namespace

// The tests that make their own loader force the theme first and create the loader second, so
// locals are destroyed in the reverse order and the theme outlives the loader. Icons that a test
// adds to the theme are not removed by it, so they need names that no other test relies on.
class ZefIconLoaderPipelineTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        writeFixtureThemes();
        // A QVERIFY that fails in writeFixtureThemes() leaves that helper alone; this stops the
        // setup as well.
        if (QTest::currentTestFailed())
            return;
        // The process-wide loader, used by unknown() and the free functions, sees "pipe".
        ForcedTheme forced(QStringLiteral("pipe"));
        // This first use of the shared loader has to happen while the theme is forced, because the
        // guard ends with this function and tests such as legacyFunctions() set up no theme of
        // their own.
        QVERIFY(ZefIconLoader::global()->theme());
    }

    void missingIconGivesUnknownAtRequestedSize()
    {
        ForcedTheme forced(QStringLiteral("pipe"));
        ZefIconLoader loader;
        const QString name = QStringLiteral("this-icon-does-not-exist");
        // A marker that differs from the empty string, so the later comparison proves that the
        // loader cleared the path and did not merely leave it alone.
        QString path = QStringLiteral("before");
        // Captures path by reference, so every call reports into the same variable; only the
        // permission to return null varies.
        const auto load = [&](bool canReturnNull) {
            return loader.loadIcon(name, ZefIconLoader::Desktop, 16, ZefIconLoader::DefaultState,
                QStringList(), &path, canReturnNull);
        };

        QPixmap pixmap = load(false);
        QCOMPARE(pixmap.size(), QSize(16, 16));
        QCOMPARE(zefCentre(pixmap), kZefUnknownIconColor);
        QCOMPARE(path, QString());
        // The same miss a second time has to give the same 16-pixel picture as the first.
        QCOMPARE(load(false).size(), QSize(16, 16));
        // The marker is set again because the first call has emptied it.
        path = QStringLiteral("before");
        // Asks for null after the replacement picture was handed out twice, then the next load
        // goes back to the picture. The answer to one kind of request must not be remembered for
        // the other.
        QVERIFY(load(true).isNull());
        QCOMPARE(path, QString());
        QCOMPARE(load(false).size(), QSize(16, 16));
    }

    void oddNameAtHugeSize()
    {
        ForcedTheme forced(QStringLiteral("pipe"));
        ZefIconLoader loader;
        // NoGroup is accepted because a size is given. The "unknown" picture has to be scaled up
        // to the full 1600 pixels, and the "#" in the name must not upset the lookup.
        const QPixmap pixmap
            = loader.loadIcon(QStringLiteral("#crazyname"), ZefIconLoader::NoGroup, 1600);
        QCOMPARE(pixmap.size(), QSize(1600, 1600));
        QCOMPARE(zefCentre(pixmap), kZefUnknownIconColor);
    }

    void sizesAndPaths_data()
    {
        QTest::addColumn<QString>("name");
        // Stored as an int and cast back to the group in the test, which spares this file a
        // metatype declaration for the enum.
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("size");
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<QString>("file");
        QTest::newRow("group size used") << "red" << int(ZefIconLoader::Desktop) << 0
                                         << QSize(32, 32) << "32x32/actions/red.png";
        QTest::newRow("toolbar size") << "red" << int(ZefIconLoader::Toolbar) << 0 << QSize(22, 22)
                                      << "22x22/actions/red.png";
        // 22 is the one size on disk, so the pixmap is scaled to 24 while the path still names the
        // 22-pixel file.
        QTest::newRow("nearest file scaled") << "only22" << int(ZefIconLoader::Desktop) << 24
                                             << QSize(24, 24) << "22x22/actions/only22.png";
        // The name is looked up as "red"; with the extension kept, the search would be for
        // "red.png.png".
        QTest::newRow("extension removed") << "red.png" << int(ZefIconLoader::Small) << 0
                                           << QSize(16, 16) << "16x16/actions/red.png";
        // An absolute path skips the theme search, but the size still applies: the 22-pixel file
        // is scaled to 40.
        QTest::newRow("absolute path")
            << themeFile("22x22/actions/only22.png") << int(ZefIconLoader::Desktop) << 40
            << QSize(40, 40) << "22x22/actions/only22.png";
    }

    void sizesAndPaths()
    {
        QFETCH(QString, name);
        QFETCH(int, group);
        QFETCH(int, size);
        QFETCH(QSize, pixels);
        QFETCH(QString, file);
        ForcedTheme forced(QStringLiteral("pipe"));
        ZefIconLoader loader;
        QString path;
        const QPixmap pixmap = loader.loadIcon(
            name, ZefIconLoader::Group(group), size, 0, QStringList(), &path, false);
        QCOMPARE(pixmap.size(), pixels);
        // The reported path is that of the file on disk, whatever size the pixmap was scaled to.
        QCOMPARE(path, themeFile(file));
    }

    void scaleOfCachedPixmaps()
    {
        ForcedTheme forced(QStringLiteral("pipe"));
        ZefIconLoader loader;
        // 22 logical pixels at a scale of 2.0 give 44 device pixels. The two identical requests
        // differ in one point: the pixmap just rendered reports a ratio of 1.0, the one from the
        // cache 2.0. Code that lays out by logical size sees 44 in the first case and 22 in the
        // second.
        const QPixmap rendered
            = loader.loadScaledIcon(QStringLiteral("red"), ZefIconLoader::Toolbar, 2.0, 22);
        QCOMPARE(rendered.size(), QSize(44, 44));
        QCOMPARE(rendered.devicePixelRatio(), 1.0);
        const QPixmap cached
            = loader.loadScaledIcon(QStringLiteral("red"), ZefIconLoader::Toolbar, 2.0, 22);
        QCOMPARE(cached.size(), QSize(44, 44));
        QCOMPARE(cached.devicePixelRatio(), 2.0);
    }

    void rejectedRequests_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("negative width") << "red" << QSize(-1, 22);
        QTest::newRow("negative height") << "red" << QSize(22, -5);
        QTest::newRow("empty name") << "" << QSize(22, 22);
        // Removing the extension leaves nothing, so this is the empty name by another route.
        QTest::newRow("only an extension") << ".png" << QSize(22, 22);
    }

    void rejectedRequests()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        ForcedTheme forced(QStringLiteral("pipe"));
        ZefIconLoader loader;
        // The marker has to survive. A rejected request returns before the path is written,
        // whereas a valid request for a missing icon empties it.
        QString path = QStringLiteral("untouched");
        // Null is expected although canReturnNull is false: that flag concerns icons that are not
        // found, not arguments that are refused.
        QVERIFY(loader
                    .loadScaledIcon(
                        name, ZefIconLoader::Desktop, 1.0, size, 0, QStringList(), &path, false)
                    .isNull());
        QCOMPARE(path, QStringLiteral("untouched"));
    }

    void invalidArgumentsCorrected()
    {
        ForcedTheme forced(QStringLiteral("pipe"));
        ZefIconLoader loader;
        QString path;
        // Has to be registered before the call that warns, and fails the test if the warning does
        // not come.
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression("^Invalid icon state: 7 , should be one of ZefIconLoader::States"));
        const QPixmap badState
            = loader.loadIcon(QStringLiteral("red"), ZefIconLoader::Toolbar, 22, 7);
        // State 7 has to fall back to the default state, so the image must equal the one loaded
        // without any state.
        QCOMPARE(zefArgb(badState),
            zefArgb(loader.loadIcon(QStringLiteral("red"), ZefIconLoader::Toolbar, 22)));

        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression("^Invalid icon group: ZefIconLoader::LastGroup , should be one of "
                               "ZefIconLoader::Group"));
        // With size 0 the group decides. LastGroup is replaced by Desktop, hence 32 pixels and the
        // 32-pixel file.
        QCOMPARE(loader
                     .loadIcon(QStringLiteral("red"), ZefIconLoader::LastGroup, 0, 0, QStringList(),
                         &path)
                     .size(),
            QSize(32, 32));
        QCOMPARE(path, themeFile("32x32/actions/red.png"));

        // A plain string is compared with the whole message, unlike the patterns above. NoGroup
        // together with size 0 again ends at the Desktop size of 32.
        QTest::ignoreMessage(QtWarningMsg, "Neither size nor group specified!");
        QCOMPARE(loader.loadIcon(QStringLiteral("red"), ZefIconLoader::NoGroup, 0).size(),
            QSize(32, 32));
    }

    void undecodableFileCachedUnderItsPath()
    {
        ForcedTheme forced(QStringLiteral("pipe"));
        ZefIconLoader loader;
        // The first round tries to decode the file, the second can be answered from the cache.
        // Both must give a null pixmap and still report the path, so a broken file is told apart
        // from a missing one, whose path is empty.
        for (int round = 0; round < 2; ++round) {
            QString path;
            QVERIFY(loader
                        .loadIcon(QStringLiteral("broken"), ZefIconLoader::Toolbar, 22, 0,
                            QStringList(), &path)
                        .isNull());
            QCOMPARE(path, themeFile("22x22/actions/broken.png"));
        }
    }

    void specialFilesAreNotRead_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        // No icon at all: the "unknown" icon is drawn instead.
        QTest::newRow("pipe named like an icon") << "blocker" << QString();
        // The device yields bytes without end, so reading it to its end would never finish.
        QTest::newRow("device given as a path") << "/dev/zero"
                                                << "/dev/zero";
        QTest::newRow("folder given as a path") << themeFile("22x22") << themeFile("22x22");
    }

    void specialFilesAreNotRead()
    {
        QFETCH(QString, name);
        QFETCH(QString, path);
        const QString fifo = themeFile("22x22/actions/blocker.png");
        // The row about the pipe is the first to get here; later rows find the file already there,
        // and a second mkfifo() would fail. Opening a pipe for reading blocks until something
        // writes to it, so a loader that tried would hang the test.
        if (!QFileInfo::exists(fifo))
            QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        ForcedTheme forced(QStringLiteral("pipe"));
        ZefIconLoader loader;
        QString found;
        const QPixmap pixmap
            = loader.loadIcon(name, ZefIconLoader::Toolbar, 22, 0, QStringList(), &found);
        QCOMPARE(found, path);
        // An empty path stands for "not found" and goes with the "unknown" picture. A path that
        // was given but cannot be used is still reported, and the pixmap is null.
        if (path.isEmpty())
            QCOMPARE(zefCentre(pixmap), kZefUnknownIconColor);
        else
            QVERIFY(pixmap.isNull());
    }

    void newIconFoundOnFirstRecheck()
    {
        ForcedTheme forced(QStringLiteral("pipe"));
        // A minute is far longer than the test runs, so the icon below cannot turn up just because
        // the interval has passed.
        ZefCheckInterval interval(60000);
        ZefIconLoader loader;
        const QString name = QStringLiteral("appears-later");
        QString path;
        const QPixmap before
            = loader.loadIcon(name, ZefIconLoader::Toolbar, 22, 0, QStringList(), &path);
        QCOMPARE(zefCentre(before), kZefUnknownIconColor);
        QCOMPARE(path, QString());

        // Written after the first miss, so the loader has already noted the name as missing when
        // the file appears.
        zefWriteSolidPng(themeFile("22x22/actions/appears-later.png"), 22, kGreen);
        // The re-check timer has not run yet, so this request searches again.
        const QPixmap after
            = loader.loadIcon(name, ZefIconLoader::Toolbar, 22, 0, QStringList(), &path);
        QCOMPARE(zefCentre(after), kGreen);
        // A different key shows that a new pixmap was made and the remembered "unknown" one was
        // not returned.
        QVERIFY(after.cacheKey() != before.cacheKey());
        QCOMPARE(path, themeFile("22x22/actions/appears-later.png"));
        // The path lookup has to agree with the pixmap lookup once the icon has been found.
        QCOMPARE(loader.iconPath(name, ZefIconLoader::Toolbar), path);
    }

    void recheckThrottled()
    {
        ForcedTheme forced(QStringLiteral("pipe"));
        ZefCheckInterval interval(60000);
        ZefIconLoader loader;
        const QString name = QStringLiteral("appears-throttled");
        // The path is a parameter here, so the same request can be repeated word for word; a
        // different size or group would be another request.
        const auto load = [&](QString *path) {
            return loader.loadIcon(name, ZefIconLoader::Toolbar, 22, 0, QStringList(), path);
        };
        QString path;
        // The first miss, which records the name as missing without starting the timer.
        load(&path);
        load(&path); // the first re-check, which starts the timer
        zefWriteSolidPng(themeFile("22x22/actions/appears-throttled.png"), 22, kGreen);

        // The file exists by now, but less than 60000 ms have passed since the re-check, so the
        // loader still answers from what it remembers.
        QCOMPARE(zefCentre(load(&path)), kZefUnknownIconColor);
        QCOMPARE(path, QString());
        // A remembered miss must also honour canReturnNull: this caller gets null where the one
        // above got the picture.
        QVERIFY(loader.loadIcon(name, ZefIconLoader::Toolbar, 22, 0, QStringList(), &path, true)
                    .isNull());

        // With no waiting time left between checks, the next request searches again and finds the
        // file.
        zeficonloader_ms_between_checks = 0;
        QCOMPARE(zefCentre(load(&path)), kGreen);
        QCOMPARE(path, themeFile("22x22/actions/appears-throttled.png"));
    }

    void overlays_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QStringList>("overlays");
        QTest::addColumn<QVector<QRect>>("emblems");
        const QString e = QStringLiteral("emblem-blue");
        // Corners fill from the bottom right, then the bottom left. The margin is int(0.05 * 22) =
        // 1, so an 8-pixel emblem starts at 22 - 8 - 1 = 13, and the second one at x = 1.
        QTest::newRow("two at 22 px, margin 1")
            << 22 << QStringList {e, e} << QVector<QRect> {{13, 13, 8, 8}, {1, 13, 8, 8}};
        // An empty name uses up the bottom-right corner without drawing, so the emblem after it
        // lands at the bottom left.
        QTest::newRow("empty name keeps its corner")
            << 22 << QStringList {QString(), e} << QVector<QRect> {{1, 13, 8, 8}};
        // Unlike an empty name, one that is not found gives its corner to the next emblem.
        QTest::newRow("missing emblem takes no corner")
            << 22 << QStringList {QStringLiteral("no-such-emblem"), e}
            << QVector<QRect> {{13, 13, 8, 8}};
        // Five names but four rectangles: after four emblems have been drawn the fifth is left
        // out, so pixel 0,0 has to stay red.
        QTest::newRow("all four corners")
            << 22 << QStringList {e, e, e, e, e}
            << QVector<QRect> {{13, 13, 8, 8}, {1, 13, 8, 8}, {1, 1, 8, 8}, {13, 1, 8, 8}};
        // The four empty names have used up the corners but drew nothing, so the limit of four
        // drawn emblems is not reached and the fifth slot is drawn without an offset.
        QTest::newRow("slot beyond the fourth at the origin")
            << 22 << QStringList {QString(), QString(), QString(), QString(), e}
            << QVector<QRect> {{0, 0, 8, 8}};
        // The margin is int(0.05 * 48) = 2, so the emblem starts at 48 - 16 - 2 = 30.
        QTest::newRow("16 px emblem at 48 px, margin 2")
            << 48 << QStringList {e} << QVector<QRect> {{30, 30, 16, 16}};
    }

    void overlays()
    {
        QFETCH(int, size);
        QFETCH(QStringList, overlays);
        QFETCH(QVector<QRect>, emblems);
        ForcedTheme forced(QStringLiteral("pipe"));
        ZefIconLoader loader;
        const QImage image
            = loader.loadIcon(QStringLiteral("red"), ZefIconLoader::Toolbar, size, 0, overlays)
                  .toImage();
        QCOMPARE(image.size(), QSize(size, size));
        // Checks the whole image, not samples, so an emblem that is shifted by one pixel, scaled
        // or drawn in excess is caught.
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const bool inEmblem = std::any_of(emblems.cbegin(), emblems.cend(),
                    [&](const QRect &rect) { return rect.contains(x, y); });
                // An exact colour match also rules out blending at the edges of the emblems.
                const QColor expected = inEmblem ? kBlue : kRed;
                QVERIFY2(image.pixelColor(x, y) == expected,
                    qPrintable(QStringLiteral("pixel %1,%2 is %3")
                                   .arg(x)
                                   .arg(y)
                                   .arg(image.pixelColor(x, y).name())));
            }
        }
    }

    void overlaysAtRatio2()
    {
        ForcedTheme forced(QStringLiteral("pipe"));
        ZefIconLoader loader;
        QImage canvas(44, 44, QImage::Format_ARGB32);
        canvas.fill(kRed);
        QPixmap pixmap = QPixmap::fromImage(canvas);
        // Only the ratio changes: the pixmap keeps its 44 by 44 pixels but now counts as 22 by 22
        // logical ones.
        pixmap.setDevicePixelRatio(2.0);
        // Draws into the pixmap passed in, so the checks read that same object afterwards.
        loader.drawOverlays({QStringLiteral("emblem-blue")}, pixmap, ZefIconLoader::Toolbar);
        // 44 device pixels: emblem 16, margin int(2 * 0.05 * 44) = 4, so at 24,24.
        const QImage image = pixmap.toImage();
        // The emblem covers 24 to 39 in both directions. The first two pixels are its outer
        // corners, the other two lie just outside them.
        QCOMPARE(image.pixelColor(24, 24), kBlue);
        QCOMPARE(image.pixelColor(39, 39), kBlue);
        QCOMPARE(image.pixelColor(23, 23), kRed);
        QCOMPARE(image.pixelColor(40, 40), kRed);
    }

    void webSiteIcons_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QColor>("corner");
        QTest::addColumn<QColor>("middle");
        // This file lies in the cache folder, outside the theme, so the path reported tells the
        // web-site icon from a theme icon.
        const QString favicon = ZefTestEnvironment::instance()->cacheHome()
            + QLatin1String("/favicons/zef.example.png");
        QTest::newRow("small: the web-site icon itself")
            << int(ZefIconLoader::Small) << 16 << favicon << kYellow << kYellow;
        // At 32 pixels the page icon is the base and the path names it, although the yellow
        // web-site icon is drawn on top.
        QTest::newRow("large: text-html with the icon in its corner")
            << int(ZefIconLoader::Desktop) << 32 << themeFile("32x32/mimetypes/text-html.png")
            << kYellow << kGreen;
        // User does not search the themes, so text-html is not available as a base and the
        // web-site icon takes its place. All pixels checked are then yellow.
        QTest::newRow("large, User: the icon over itself")
            << int(ZefIconLoader::User) << 32 << favicon << kYellow << kYellow;
    }

    void webSiteIcons()
    {
        QFETCH(int, group);
        QFETCH(int, size);
        QFETCH(QString, file);
        QFETCH(QColor, corner);
        QFETCH(QColor, middle);
        // Written afresh for each row, ahead of the loader, so no row depends on another having
        // run.
        zefWriteSolidPng(ZefTestEnvironment::instance()->cacheHome()
                + QLatin1String("/favicons/zef.example.png"),
            16, kYellow);
        ForcedTheme forced(QStringLiteral("pipe"));
        ZefIconLoader loader;
        QString path;
        const QImage image = loader
                                 .loadIcon(QStringLiteral("favicons/zef.example"),
                                     ZefIconLoader::Group(group), size, 0, QStringList(), &path)
                                 .toImage();
        QCOMPARE(path, file);
        QCOMPARE(image.size(), QSize(size, size));
        // Drawn unscaled, one pixel in from the bottom-right corner.
        QCOMPARE(image.pixelColor(size - 2, size - 2), corner);
        // At size 32 the 16-pixel icon covers 15 to 30, so the pixels 30 and 16 are both inside it
        // and 14, checked next, is just outside. At size 16 the three pixels are 14, 0 and 6.
        QCOMPARE(image.pixelColor(size - 16, size - 16), corner);
        QCOMPARE(image.pixelColor(size / 2 - 2, size / 2 - 2), middle);
    }

    void mimeTypeIcons_data()
    {
        QTest::addColumn<QString>("mimeType");
        QTest::addColumn<QString>("file");
        QTest::newRow("type with an icon") << "text/plain"
                                           << "32x32/mimetypes/text-plain.png";
        // A name that already has the dash goes through unchanged, so callers may pass either
        // form.
        QTest::newRow("icon name given") << "text-plain"
                                         << "32x32/mimetypes/text-plain.png";
        // Neither the type nor a picture for it exists in the theme, so the general binary icon is
        // used and not the "unknown" one.
        QTest::newRow("type without an icon") << "chemical/x-zef-nothing"
                                              << "32x32/mimetypes/application-octet-stream.png";
    }

    void mimeTypeIcons()
    {
        QFETCH(QString, mimeType);
        QFETCH(QString, file);
        ForcedTheme forced(QStringLiteral("pipe"));
        ZefIconLoader loader;
        QString path;
        // The path reported is that of the replacement when one is used, which is how the last row
        // recognises it.
        const QPixmap pixmap = loader.loadMimeTypeIcon(
            mimeType, ZefIconLoader::Desktop, 32, 0, QStringList(), &path);
        QVERIFY(!pixmap.isNull());
        QCOMPARE(path, themeFile(file));
    }

    void customPalette()
    {
        ForcedTheme forced(QStringLiteral("pipe"));
        ZefIconLoader loader;
        QPalette palette;
        palette.setColor(QPalette::WindowText, kRed);
        // Repeats exactly the same request each time. A cache that left the palette out of its key
        // would return the old colour, and the checks below would fail.
        const auto styled = [&] {
            return zefCentre(loader.loadIcon(QStringLiteral("styled"), ZefIconLoader::Toolbar, 16));
        };
        const QColor applicationText = QGuiApplication::palette().color(QPalette::WindowText);
        // Guards the test itself: if the application's text were red as well, the custom palette
        // would make no visible difference.
        QVERIFY(applicationText != kRed);
        QCOMPARE(styled(), applicationText);

        loader.setCustomPalette(palette);
        QVERIFY(loader.hasCustomPalette());
        QCOMPARE(loader.customPalette(), palette);
        QCOMPARE(styled(), kRed);

        // The colour has to go back at once, even though a red version of the icon was loaded a
        // moment ago.
        loader.resetPalette();
        QVERIFY(!loader.hasCustomPalette());
        QCOMPARE(loader.customPalette(), QPalette());
        QCOMPARE(styled(), applicationText);

        // Colours passed with the call win over the application's palette, and they hold for that
        // call alone.
        ZefIconColors given {QColor(Qt::blue)};
        QCOMPARE(zefCentre(loader.loadScaledIcon(QStringLiteral("styled"), ZefIconLoader::Toolbar,
                     1.0, QSize(16, 16), 0, QStringList(), nullptr, false, given)),
            kBlue);
    }

    void stylableSpellings_data()
    {
        QTest::addColumn<QByteArray>("svg");
        QTest::addColumn<QColor>("expected");
        // The rectangle fills the whole icon with currentColor, so its centre shows whichever text
        // colour was in force.
        const QByteArray body = "<rect class=\"ColorScheme-Text\" x=\"0\" y=\"0\" width=\"16\" "
                                "height=\"16\" style=\"fill:currentColor\"/></svg>";
        const QByteArray open = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" "
                                "height=\"16\">";
        // Green is the colour written in the file. Seeing it means that the style was left as it
        // is; red means that it was rewritten with the palette.
        const QByteArray style = ".ColorScheme-Text { color:#00ff00; }</style>";
        QTest::newRow("plain id") << QByteArray(kZefStylableSvg) << kRed;
        // "&#45;" is the XML reference for a hyphen, so a parser reads the usual id while a plain
        // search through the bytes would miss it.
        QTest::newRow("id with a character reference")
            << open + "<style id=\"current&#45;color-scheme\">" + style + body << kRed;
        const QString utf16 = QString::fromLatin1("<?xml version=\"1.0\" encoding=\"UTF-16\"?>"
            + open + "<style id=\"current-color-scheme\">" + style + body);
        // The two bytes in front are the little-endian byte order mark. The text is copied in the
        // byte order of the machine, so the mark fits on little-endian ones. Each unit takes two
        // bytes, hence size() * 2.
        QTest::newRow("UTF-16 file") << QByteArray("\xff\xfe", 2)
                + QByteArray(reinterpret_cast<const char *>(utf16.utf16()), utf16.size() * 2)
                                     << kRed;
        // The style lacks the id, so the palette must not be applied and the icon keeps its green.
        QTest::newRow("not stylable") << open + "<style>" + style + body << kGreen;
    }

    // The rewrite is spared files without the style; every spelling of it is still found.
    void stylableSpellings()
    {
        QFETCH(QByteArray, svg);
        QFETCH(QColor, expected);
        // The row's tag becomes part of the file name, for example "spelled-plain-id", so each row
        // has its own icon and cannot be served the cached picture of another.
        const QString name = QLatin1String("spelled-")
            + QString::fromLatin1(QTest::currentDataTag())
                  .replace(QLatin1Char(' '), QLatin1Char('-'));
        QVERIFY(zefWriteFile(
            themeFile(QLatin1String("scalable/actions/") + name + QLatin1String(".svg")), svg));
        ForcedTheme forced(QStringLiteral("pipe"));
        ZefIconLoader loader;
        QPalette palette;
        palette.setColor(QPalette::WindowText, kRed);
        // Set before the load, since red is the colour expected in the rows where the style is
        // rewritten.
        loader.setCustomPalette(palette);
        QCOMPARE(zefCentre(loader.loadIcon(name, ZefIconLoader::Toolbar, 16)), expected);
    }

    void iconSet()
    {
        ForcedTheme forced(QStringLiteral("pipe"));
        ZefIconLoader loader;
        const QIcon icon = loader.loadIconSet(QStringLiteral("red"), ZefIconLoader::Toolbar, 22);
        // The disabled picture has to be the loader's own disabled state, not one that Qt derives
        // from the normal picture.
        const QImage disabled = zefArgb(icon.pixmap(22, QIcon::Disabled, QIcon::On));
        QCOMPARE(disabled,
            zefArgb(loader.loadIcon(
                QStringLiteral("red"), ZefIconLoader::Toolbar, 22, ZefIconLoader::DisabledState)));
        // Makes sure that the comparison above means something: it would also pass if the disabled
        // effect did nothing.
        QVERIFY(disabled != zefArgb(icon.pixmap(22, QIcon::Normal, QIcon::On)));
        QCOMPARE(zefArgb(icon.pixmap(22, QIcon::Normal, QIcon::On)),
            zefArgb(loader.loadIcon(QStringLiteral("red"), ZefIconLoader::Toolbar, 22)));
    }

    void unknownPixmap()
    {
        // Empties the cache so that the first call has to produce the picture itself.
        QPixmapCache::clear();
        const QPixmap first = ZefIconLoader::unknown();
        QCOMPARE(zefCentre(first), kZefUnknownIconColor);
        // An equal key means that the second call returned the same pixmap data and drew nothing
        // new.
        QCOMPARE(ZefIconLoader::unknown().cacheKey(), first.cacheKey());
    }

    void legacyFunctions_data()
    {
        // 0 to 3 pick from the pixmap functions and 4 to 7 from the icon set functions, in the
        // order of the two arrays in legacyFunctions().
        QTest::addColumn<int>("function");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("size");
        QTest::newRow("DesktopIcon") << 0 << int(ZefIconLoader::Desktop) << 32;
        QTest::newRow("BarIcon") << 1 << int(ZefIconLoader::Toolbar) << 22;
        QTest::newRow("SmallIcon") << 2 << int(ZefIconLoader::Small) << 16;
        QTest::newRow("MainBarIcon") << 3 << int(ZefIconLoader::MainToolbar) << 24;
        QTest::newRow("DesktopIconSet") << 4 << int(ZefIconLoader::Desktop) << 32;
        QTest::newRow("BarIconSet") << 5 << int(ZefIconLoader::Toolbar) << 22;
        QTest::newRow("SmallIconSet") << 6 << int(ZefIconLoader::Small) << 16;
        QTest::newRow("MainBarIconSet") << 7 << int(ZefIconLoader::MainToolbar) << 24;
    }

    // Each function uses its group's size, so the pixel size shows the group it chose.
    void legacyFunctions()
    {
        QFETCH(int, function);
        QFETCH(int, group);
        QFETCH(int, size);
        using PixmapFunction = QPixmap (*)(const QString &, int, int, const QStringList &);
        using SetFunction = QIcon (*)(const QString &, int);
        // The order must match the numbers in the data rows; moving an entry would pair a function
        // with another group's size.
        const PixmapFunction pixmaps[] = {&DesktopIcon, &BarIcon, &SmallIcon, &MainBarIcon};
        const SetFunction sets[] = {&DesktopIconSet, &BarIconSet, &SmallIconSet, &MainBarIconSet};
        const QString name = QStringLiteral("red");
        const QStringList emblems {QStringLiteral("emblem-blue")};
        // Uses the shared loader, as the free functions do. Size 0 leaves the choice to the group,
        // and the state and emblem show whether a function passes its arguments on.
        const QImage expected = zefArgb(ZefIconLoader::global()->loadIcon(
            name, ZefIconLoader::Group(group), 0, ZefIconLoader::DisabledState, emblems));
        QCOMPARE(expected.size(), QSize(size, size));
        if (function < 4) {
            QCOMPARE(zefArgb(pixmaps[function](name, 0, ZefIconLoader::DisabledState, emblems)),
                expected);
        } else {
            // Set functions take neither state nor emblems, so the size of the disabled picture is
            // compared instead of the image.
            const QIcon icon = sets[function - 4](name, 0);
            QCOMPARE(
                icon.availableSizes(QIcon::Disabled, QIcon::On), QList<QSize> {expected.size()});
        }
        // A missing name is never null.
        QVERIFY(!pixmaps[function % 4](QStringLiteral("zef-missing"), 0, 0, {}).isNull());
    }

    void userPictures()
    {
        const QString picture = zefDataFile(QStringLiteral("pixmaps/zef-picture.png"));
        // 12 pixels matches none of the theme's group sizes, so a picture scaled to one of them
        // would be noticed.
        zefWriteSolidPng(picture, 12, kBlue);
        ZefIconLoader *global = ZefIconLoader::global();
        QString path;
        // With User and size 0 there is no group size to apply, so the picture keeps its own 12 by
        // 12 pixels.
        const QPixmap pixmap = global->loadIcon(
            QStringLiteral("zef-picture"), ZefIconLoader::User, 0, 0, QStringList(), &path);
        QCOMPARE(path, picture);
        QCOMPARE(pixmap.size(), QSize(12, 12));
        // The short form has to reach the same file through the same loader, without a size or
        // group being given.
        QCOMPARE(zefArgb(UserIcon(QStringLiteral("zef-picture"))), zefArgb(pixmap));
        QVERIFY(!UserIconSet(QStringLiteral("zef-picture")).isNull());
    }
};

// Supplies main() for a GUI test; the pixmaps used throughout need a running QGuiApplication.
ZEF_TEST_GUI_MAIN(ZefIconLoaderPipelineTest)

#include "zeficonloaderpipelinetest.moc"
