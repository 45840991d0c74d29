// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeffixturethemes.h"
#include "zefforcedtheme.h"
#include "zefhighdpipixmaps.h"
#include "zeftestenvironment.h"
#include "zeftesticons.h"

#include <zeficoncolors.h>
#include <zeficonengine.h>
#include <zeficonloader.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QWindow>

namespace {

// Matches the #ff0000 fill of kWideSvg, so the PNG and the rendered svg can be checked against the
// same colour.
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 255, 0);

// Takes the same relative path that the fixture builder takes, so a test can ask for a fixture by
// its full file name or drop a new PNG into the theme while it runs.
QString themeFile(const QString &relative)
{
    return zefDataFile(QLatin1String("icons/engine/") + relative);
}

// Twice as wide as it is high, so a square canvas must leave bands above and below it.
const char kWideSvg[] = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\">"
                        "<rect width=\"20\" height=\"10\" fill=\"#ff0000\"/></svg>\n";

// "engine" holds solid icons, so a pixel tells what was drawn; hicolor the grey "unknown".
void writeFixtureThemes()
{
    // QVERIFY returns from this helper only, not from the test that called it. That is why
    // initTestCase() looks at currentTestFailed() afterwards.
    QVERIFY(ZefThemeBuilder::user(QStringLiteral("engine"), QStringLiteral("Engine"))
                .followsColorScheme()
                .defaultSizes({{"Desktop", 32}})
                .fixed(QStringLiteral("8x8/emblems"), 8, QStringLiteral("Emblems"))
                .fixed(QStringLiteral("22x22/actions"), 22, QStringLiteral("Actions"))
                .scalable(QStringLiteral("scalable/actions"), 16, 8, 512, QStringLiteral("Actions"))
                .png(QStringLiteral("22x22/actions/red.png"), 22, kRed)
                .png(QStringLiteral("8x8/emblems/emblem-blue.png"), 8, kBlue)
                .file(QStringLiteral("scalable/actions/wide.svg"), kWideSvg)
                .file(QStringLiteral("scalable/actions/styled.svg"), kZefStylableSvg)
                .write());
    QVERIFY(zefUnknownIconTheme().write());
}

/// Checks that @p image is opaque @p color inside @p area and fully transparent outside it.
void verifyPlacement(const QImage &image, const QRect &area, const QColor &color)
{
    // Stops at the first wrong pixel. An empty area contains no point, so the whole image must
    // then be transparent and the colour argument plays no part.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const QColor expected = area.contains(x, y) ? color : QColor(0, 0, 0, 0);
            // For a pixel that should be transparent only the alpha counts, because its red, green
            // and blue values have no visible meaning.
            QVERIFY2(pixel.alpha() == expected.alpha()
                    && (expected.alpha() == 0 || pixel.rgb() == expected.rgb()),
                qPrintable(
                    QStringLiteral("pixel (%1, %2) of %3x%4 is %5, expected %6 in %7,%8 %9x%10")
                        .arg(x)
                        .arg(y)
                        .arg(image.width())
                        .arg(image.height())
                        .arg(pixel.name(QColor::HexArgb), expected.name(QColor::HexArgb))
                        .arg(area.x())
                        .arg(area.y())
                        .arg(area.width())
                        .arg(area.height())));
        }
    }
}

// Goes through QIcon's own stream operator, which puts the engine's key in front of what the
// engine writes. written() below gives the engine's part alone.
QByteArray streamed(const QIcon &icon)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << icon;
    return bytes;
}

QByteArray written(const QIconEngine &engine)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // An engine that refuses to write gives an empty array, whatever bytes it had already put in
    // the stream.
    if (!engine.write(out))
        return QByteArray();
    return bytes;
}

// QIcon reads the key first and asks the icon-engine plugins for a matching engine. Without one
// the icon stays null, which roundTripThroughPlugin() reports as a missing plugin.
QIcon unstreamed(const QByteArray &bytes)
{
    QDataStream in(bytes);
    QIcon icon;
    in >> icon;
    return icon;
}

// Gives each caller a loader of its own, which a test can destroy or fill with failed lookups
// without disturbing the shared mLoader.
std::unique_ptr<ZefIconLoader> newLoader()
{
    // Needs to live only while the loader is made: initTestCase() checks after the return that the
    // loader's theme is still "engine".
    ForcedTheme forced(QStringLiteral("engine"));
    return std::make_unique<ZefIconLoader>();
}

// Expected for every icon that is found, whatever files it has: "red" exists only as a 22 pixel
// PNG and "wide" only as an svg, yet both must report this list, in this order.
const QList<QSize> kStandardSizes {QSize(16, 16), QSize(22, 22), QSize(32, 32), QSize(48, 48),
    QSize(64, 64), QSize(128, 128), QSize(256, 256)};

} // namespace

class ZefIconEngineTest : public QObject
{
    Q_OBJECT

private:
    // Shared by most tests and kept for the whole run. Tests that need a fresh or short-lived
    // loader call newLoader() instead.
    std::unique_ptr<ZefIconLoader> mLoader;

private Q_SLOTS:
    void initTestCase()
    {
        // The themes must be on disk before the first loader is made, since the checks below
        // expect the loaders to find "engine".
        writeFixtureThemes();
        if (QTest::currentTestFailed())
            return;
        // Streamed icons come back on the process-wide loader, so that one sees "engine" too.
        ForcedTheme forced(QStringLiteral("engine"));
        // Has to run while the forced theme is in scope. roundTripThroughPlugin() later makes
        // icons without naming a loader and forces no theme itself.
        QVERIFY(ZefIconLoader::global()->theme());
        mLoader = newLoader();
        QCOMPARE(mLoader->theme()->internalName(), QStringLiteral("engine"));
        zefUseHighDpiPixmaps();
    }

    // The icon takes the largest size that fits and the spare pixels are split evenly. A 22x26
    // canvas has 4 spare rows, so the icon starts at y = 2; the same canvas at scale 2 is 44x52,
    // with 8 spare rows and a start at y = 4.
    void centredOnCanvas_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QColor>("color");
        QTest::newRow("exact size") << "red" << QSize(22, 22) << 1.0 << QRect(0, 0, 22, 22) << kRed;
        QTest::newRow("taller canvas")
            << "red" << QSize(22, 26) << 1.0 << QRect(0, 2, 22, 22) << kRed;
        QTest::newRow("wider canvas")
            << "red" << QSize(26, 22) << 1.0 << QRect(2, 0, 22, 22) << kRed;
        // The 2:1 picture fills the width of 40 and so is 20 high, which leaves 20 rows, 10 of
        // them above it.
        QTest::newRow("2:1 svg by path") << themeFile("scalable/actions/wide.svg") << QSize(40, 40)
                                         << 1.0 << QRect(0, 10, 40, 20) << kRed;
        QTest::newRow("taller canvas at 2")
            << "red" << QSize(44, 52) << 2.0 << QRect(0, 4, 44, 44) << kRed;
        QTest::newRow("wider canvas at 2")
            << "red" << QSize(52, 44) << 2.0 << QRect(4, 0, 44, 44) << kRed;
        // The height of 48 limits the square icon, so 16 columns are spare and it starts at x = 8.
        // The name has no file, so the colour is that of the "unknown" icon.
        QTest::newRow("unknown icon at 2")
            << "zef-missing" << QSize(64, 48) << 2.0 << QRect(8, 0, 48, 48) << kZefUnknownIconColor;
    }

    // Sizes are device pixels; at 2 the request goes through the hook Qt uses for windows.
    void centredOnCanvas()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(qreal, scale);
        QFETCH(QRect, area);
        QFETCH(QColor, color);
        ZefIconEngine engine(name, mLoader.get());
        const QPixmap pixmap = scale == 1.0
            ? engine.pixmap(size, QIcon::Normal, QIcon::Off)
            : engine.scaledPixmap(size, QIcon::Normal, QIcon::Off, scale);
        // Both calls take the size in device pixels, so the result must have the requested size
        // itself and not that size times the scale.
        QCOMPARE(pixmap.size(), size);
        verifyPlacement(zefArgb(pixmap), area, color);
    }

    void paintAtRatio_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("ratio 1") << 1.0;
        QTest::newRow("ratio 2") << 2.0;
    }

    void paintAtRatio()
    {
        QFETCH(qreal, ratio);
        // The canvas is 30x30 in painter coordinates at either ratio, which makes it 60x60 real
        // pixels at ratio 2.
        QImage canvas(QSize(30, 30) * ratio, QImage::Format_ARGB32);
        canvas.setDevicePixelRatio(ratio);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        Zef::icon(QStringLiteral("red"), mLoader.get()).paint(&painter, QRect(4, 2, 22, 26));
        painter.end();
        // The target is 22 wide and 26 high at (4, 2), so 2 of the 4 spare rows go above the icon
        // and it starts at (4, 4). At ratio 2 that is a 44x44 square at (8, 8) in real pixels.
        verifyPlacement(canvas, QRect(QPoint(4, 4) * ratio, QSize(22, 22) * ratio), kRed);
    }

    // Also run with QT_SCALE_FACTOR=2, where the window's ratio is 2.
    void windowPixmap()
    {
        QWindow window;
        const qreal ratio = window.devicePixelRatio();
        // Without the variable any ratio is accepted, and the expectations below are scaled by
        // whatever the window reports.
        if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
            QCOMPARE(ratio, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
        const QPixmap pixmap
            = Zef::icon(QStringLiteral("red"), mLoader.get()).pixmap(&window, QSize(22, 26));
        // The size passed to QIcon is in logical pixels here, unlike in centredOnCanvas(). At
        // ratio 2 the pixmap is 44x52 and the icon starts 4 rows down.
        QCOMPARE(pixmap.size(), QSize(22, 26) * ratio);
        QCOMPARE(pixmap.devicePixelRatio(), ratio);
        verifyPlacement(zefArgb(pixmap), QRect(QPoint(0, 2) * ratio, QSize(22, 22) * ratio), kRed);
    }

    // Empty and negative sizes are ordinary requests for nothing and must not warn. Sizes beyond
    // what an icon can have give a null pixmap too, but with a warning.
    void refusedSizes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("warned");
        QTest::newRow("zero") << QSize(0, 0) << false;
        QTest::newRow("no height") << QSize(16, 0) << false;
        QTest::newRow("negative width") << QSize(-4, 16) << false;
        QTest::newRow("larger than any icon") << QSize(40000, 40000) << true;
        QTest::newRow("largest int") << QSize(INT_MAX, INT_MAX) << true;
    }

    void refusedSizes()
    {
        QFETCH(QSize, size);
        QFETCH(bool, warned);
        if (warned) {
            // One expected message for pixmap() and one for scaledPixmap(). Qt Test fails the test
            // if an announced message does not arrive, so both calls must warn.
            for (int call = 0; call < 2; ++call)
                QTest::ignoreMessage(QtWarningMsg,
                    QRegularExpression(QStringLiteral("^Not drawing icon \"red\" at QSize")));
        }
        ZefIconEngine engine(QStringLiteral("red"), mLoader.get());
        QVERIFY(engine.pixmap(size, QIcon::Normal, QIcon::Off).isNull());
        QVERIFY(engine.scaledPixmap(size, QIcon::Normal, QIcon::Off, 2.0).isNull());
    }

    // Ratios from a broken screen or a hostile caller: nothing of the group size at them.
    void hostileRatios_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("expected");
        // 32 / 1000 is 0.032 and 100 / 400 is 0.25. Both round to a logical size of 0, so there is
        // nothing to draw.
        QTest::newRow("32 at 1000: rounds to nothing") << QSize(32, 32) << 1000.0 << QSize(0, 0);
        QTest::newRow("100 at 400: rounds to nothing") << QSize(100, 100) << 400.0 << QSize(0, 0);
        // A ratio that is not a positive finite number is replaced by 1, so this row and the next
        // three expect the complete 22 pixel icon.
        QTest::newRow("NaN counts as 1") << QSize(22, 22) << qQNaN() << QSize(22, 22);
        QTest::newRow("infinity counts as 1") << QSize(22, 22) << qInf() << QSize(22, 22);
        QTest::newRow("negative counts as 1") << QSize(22, 22) << -2.0 << QSize(22, 22);
        QTest::newRow("zero counts as 1") << QSize(22, 22) << 0.0 << QSize(22, 22);
    }

    void hostileRatios()
    {
        QFETCH(QSize, size);
        QFETCH(qreal, ratio);
        QFETCH(QSize, expected);
        ZefIconEngine engine(QStringLiteral("red"), mLoader.get());
        const QPixmap pixmap = engine.scaledPixmap(size, QIcon::Normal, QIcon::Off, ratio);
        QCOMPARE(pixmap.size(), expected);
        // A null QPixmap has size 0x0, so the size check above and this one agree on the rows that
        // expect nothing.
        QCOMPARE(pixmap.isNull(), expected.isEmpty());
        if (!pixmap.isNull())
            verifyPlacement(zefArgb(pixmap), QRect(QPoint(0, 0), expected), kRed);
    }

    // Pairs each QIcon mode with the loader state that must give the same pixels.
    void modes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("state");
        QTest::newRow("normal") << int(QIcon::Normal) << int(ZefIconLoader::DefaultState);
        QTest::newRow("disabled") << int(QIcon::Disabled) << int(ZefIconLoader::DisabledState);
        QTest::newRow("active") << int(QIcon::Active) << int(ZefIconLoader::ActiveState);
        QTest::newRow("selected") << int(QIcon::Selected) << int(ZefIconLoader::SelectedState);
    }

    void modes()
    {
        QFETCH(int, mode);
        QFETCH(int, state);
        const QPixmap pixmap = Zef::icon(QStringLiteral("red"), mLoader.get())
                                   .pixmap(QSize(22, 22), QIcon::Mode(mode), QIcon::Off);
        // The expected image comes from the same loader at the same size, so this tests how the
        // mode is translated into a state, not how the state looks.
        QCOMPARE(zefArgb(pixmap),
            zefArgb(mLoader->loadIcon(QStringLiteral("red"), ZefIconLoader::Desktop, 22, state)));
    }

    void nameAndNullState_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("found");
        QTest::newRow("theme icon") << "red"
                                    << "red";
        // No file has this name, so the lookup drops parts at the dashes until "red" matches, and
        // the icon reports the name that was found.
        QTest::newRow("shorter name answers") << "red-zef-special"
                                              << "red";
        // For a path the name is that of the file, without its directory and suffix.
        QTest::newRow("file path") << themeFile("scalable/actions/wide.svg") << "wide";
        QTest::newRow("missing") << "zef-no-such-icon"
                                 << "";
    }

    void nameAndNullState()
    {
        QFETCH(QString, name);
        QFETCH(QString, found);
        const QIcon icon = Zef::icon(name, mLoader.get());
        QCOMPARE(icon.name(), found);
        // The name, the null state and the list of sizes must agree: an icon with no found name is
        // null and offers no sizes.
        QCOMPARE(icon.isNull(), found.isEmpty());
        QCOMPARE(icon.availableSizes(), found.isEmpty() ? QList<QSize>() : kStandardSizes);
        // A missing icon still draws, as the "unknown" icon.
        QVERIFY(!icon.pixmap(16, 16).isNull());
    }

    // The icon is made while only "red" can answer for it, then a file with the full name appears.
    // Drawing has to pick up the new file, and the name has to change with it.
    void nameFollowsLoadedFile()
    {
        const QIcon icon = Zef::icon(QStringLiteral("red-zef-later"), mLoader.get());
        QCOMPARE(icon.name(), QStringLiteral("red"));
        zefWriteSolidPng(themeFile("22x22/actions/red-zef-later.png"), 22, kGreen);
        // Green can only come from the file just written. The pixmap is asked for before the name,
        // as it is this load that the name has to follow.
        QCOMPARE(zefCentre(icon.pixmap(22, 22)), kGreen);
        QCOMPARE(icon.name(), QStringLiteral("red-zef-later"));
    }

    // Walks through the memory of failed lookups: a miss is remembered, hides a new file while the
    // interval lasts, and is dropped once a new check finds the file. A loader of its own keeps
    // earlier lookups out of it.
    void missingIconAppears()
    {
        const QString name = QStringLiteral("zef-appears");
        ZefCheckInterval interval(500000);
        const std::unique_ptr<ZefIconLoader> loader = newLoader();
        QVERIFY(Zef::icon(name, loader.get()).isNull());
        // The second request meets the miss left by the first and must give the same answer.
        QVERIFY(Zef::icon(name, loader.get()).isNull());
        zefWriteSolidPng(themeFile("22x22/actions/zef-appears.png"), 22, kGreen);
        // The file exists by now, but the interval has not passed, so the remembered miss still
        // answers.
        QVERIFY(Zef::icon(name, loader.get()).isNull());

        // With no time between checks the next request looks at the disk again and finds the file.
        zeficonloader_ms_between_checks = 0;
        QIcon icon = Zef::icon(name, loader.get());
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.name(), name);
        // With the long interval back, a miss that had outlived the successful lookup would answer
        // again and make the icon null.
        zeficonloader_ms_between_checks = 500000;
        icon = Zef::icon(name, loader.get());
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.name(), name);
    }

    void overlays()
    {
        const QPixmap pixmap = Zef::icon(
            QStringLiteral("red"), QStringList {QStringLiteral("emblem-blue")}, mLoader.get())
                                   .pixmap(22, 22);
        const QImage image = zefArgb(pixmap);
        // One point towards the bottom right, where the emblem must show, and one towards the top
        // left, where the icon must stay uncovered. The reader program prints the same two points.
        QCOMPARE(image.pixelColor(17, 17), kBlue);
        QCOMPARE(image.pixelColor(5, 5), kRed);
    }

    void customColors()
    {
        ZefIconColors colors(kBlue);
        const QIcon icon = Zef::icon(QStringLiteral("styled"), colors, mLoader.get());
        QCOMPARE(zefCentre(icon.pixmap(16, 16)), kBlue);
        // The icon shares the caller's colours.
        colors.setText(kRed);
        // Asks for the same size as before, so a pixmap kept from the blue drawing would fail
        // here.
        QCOMPARE(zefCentre(icon.pixmap(16, 16)), kRed);
    }

    void cloneKeepsNameAndOverlays()
    {
        ZefIconEngine engine(QStringLiteral("red"), mLoader.get(), {QStringLiteral("emblem-blue")});
        const std::unique_ptr<QIconEngine> copy(engine.clone());
        QCOMPARE(copy->key(), QStringLiteral("ZefIconEngine"));
        // The written form holds the name and the overlays, so equal bytes show that both were
        // copied. The pixel comparison then shows that the copy also draws them.
        QCOMPARE(written(*copy), written(engine));
        QCOMPARE(zefArgb(copy->pixmap(QSize(22, 22), QIcon::Normal, QIcon::Off)),
            zefArgb(engine.pixmap(QSize(22, 22), QIcon::Normal, QIcon::Off)));
    }

    void cloneDropsCustomColors()
    {
        ZefIconEngine engine(QStringLiteral("styled"), ZefIconColors(kBlue), mLoader.get());
        const std::unique_ptr<QIconEngine> copy(engine.clone());
        QCOMPARE(zefCentre(engine.pixmap(QSize(16, 16), QIcon::Normal, QIcon::Off)), kBlue);
        // Only checks that the blue is gone, since the colour used in its place is not set by this
        // test.
        QVERIFY(zefCentre(copy->pixmap(QSize(16, 16), QIcon::Normal, QIcon::Off)) != kBlue);
    }

    // Engines may outlive their loader. They must then answer as null and draw nothing, but keep
    // the requested size and whatever name they had already looked up.
    void loaderDestroyed()
    {
        std::unique_ptr<ZefIconLoader> loader = newLoader();
        ZefIconEngine asked(QStringLiteral("red"), loader.get());
        ZefIconEngine unasked(QStringLiteral("red"), loader.get());
        // This call looks the name up while the loader still exists, which is why this engine can
        // give it later and the one never asked cannot.
        QCOMPARE(asked.iconName(), QStringLiteral("red"));
        const QIcon icon(asked.clone());
        QVERIFY(!icon.isNull());
        loader.reset();

        QVERIFY(icon.isNull());
        QVERIFY(icon.availableSizes().isEmpty());
        QCOMPARE(asked.iconName(), QStringLiteral("red"));
        QCOMPARE(unasked.iconName(), QString());
        const QPixmap pixmap = asked.scaledPixmap(QSize(32, 32), QIcon::Normal, QIcon::Off, 2.0);
        // The transparent pixmap keeps the requested device size and the ratio of 2, so a caller's
        // layout does not change when the loader goes away.
        QCOMPARE(pixmap.size(), QSize(32, 32));
        QCOMPARE(pixmap.devicePixelRatio(), 2.0);
        // The empty area makes this a check that every pixel is transparent.
        verifyPlacement(zefArgb(pixmap), QRect(), QColor());
        QImage canvas(22, 22, QImage::Format_ARGB32);
        canvas.fill(kGreen);
        QPainter painter(&canvas);
        icon.paint(&painter, canvas.rect());
        painter.end();
        // The canvas was filled with green before painting, so an unchanged centre shows that
        // nothing was painted over it.
        QCOMPARE(canvas.pixelColor(11, 11), kGreen);
        // Cloning must also work once the loader is gone, even for an engine that never looked
        // anything up.
        const std::unique_ptr<QIconEngine> copy(unasked.clone());
        QVERIFY(copy->availableSizes().isEmpty());
    }

    // Fixes the order in the stream: the key written by QIcon, then the name and the overlay list
    // from the engine. Changing it would make icons that are already stored unreadable.
    void serialisedForm()
    {
        // The second overlay is empty and must keep its place in the list instead of being
        // dropped.
        const QStringList emblems {QStringLiteral("emblem-blue"), QString()};
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << Zef::icon(QStringLiteral("red"), emblems, mLoader.get());
        QDataStream in(bytes);
        QString key;
        QString name;
        QStringList overlays;
        in >> key >> name >> overlays;
        QCOMPARE(key, QStringLiteral("ZefIconEngine"));
        QCOMPARE(name, QStringLiteral("red"));
        QCOMPARE(overlays, emblems);
        // Nothing may follow the overlays, or data streamed after the icon would be read from the
        // wrong position.
        QVERIFY(in.atEnd());
    }

    void damagedStreams_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QByteArray nameOnly;
        QDataStream nameStream(&nameOnly, QIODevice::WriteOnly);
        nameStream << QStringLiteral("red");
        QTest::newRow("no overlay list") << nameOnly << "red";
        QByteArray hugeCount;
        QDataStream countStream(&hugeCount, QIODevice::WriteOnly);
        // The list claims 0xfffffff0 entries, over four thousand million, but holds one. Reading
        // has to end at the end of the data and give no overlays at all, not the single one that
        // could be read.
        countStream << QStringLiteral("red") << quint32(0xfffffff0) << QStringLiteral("x");
        QTest::newRow("overlay count past the end") << hugeCount << "red";
        QTest::newRow("empty") << QByteArray() << "";
        QTest::newRow("garbage") << QByteArray("\xff\xff\xff\x7f garbage", 12) << "";
    }

    void damagedStreams()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        // Starts with a name and an overlay that no row expects, so anything left over from before
        // read() would show.
        ZefIconEngine engine(QStringLiteral("before"), mLoader.get(), {QStringLiteral("emblem")});
        QDataStream in(bytes);
        // read() reports success even for damaged data. What could not be read ends up empty,
        // while a name that came through whole is kept.
        QVERIFY(engine.read(in));
        // Writing the engine out again shows the state that read() left it in.
        QDataStream check(written(engine));
        QString readName;
        QStringList readOverlays;
        check >> readName >> readOverlays;
        QCOMPARE(readName, name);
        QCOMPARE(readOverlays, QStringList());
    }

    // Names no loader, because a streamed icon cannot say which loader it had. Both icons
    // therefore use the process-wide loader that initTestCase() prepared.
    void roundTripThroughPlugin()
    {
        const QStringList emblems {QStringLiteral("emblem-blue")};
        const QIcon icon = Zef::icon(QStringLiteral("red"), emblems);
        const QIcon back = unstreamed(streamed(icon));
        QVERIFY2(!back.isNull(), "the icon-engine plugin was not found in QT_PLUGIN_PATH");
        QCOMPARE(back.name(), QStringLiteral("red"));
        QCOMPARE(streamed(back), streamed(icon));
        QCOMPARE(zefArgb(back.pixmap(22, 22)), zefArgb(icon.pixmap(22, 22)));

        const QIcon coloured = Zef::icon(QStringLiteral("styled"), ZefIconColors(kBlue));
        QCOMPARE(zefCentre(coloured.pixmap(16, 16)), kBlue);
        // Custom colours are not part of the stream, so the icon that comes back must not be blue.
        QVERIFY(zefCentre(unstreamed(streamed(coloured)).pixmap(16, 16)) != kBlue);
    }

    // The reader links Qt alone, so only the plugin can give it the engine and the library.
    void roundTripInQtOnlyProcess()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("icon.bin")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(streamed(
            Zef::icon(QStringLiteral("red"), QStringList {QStringLiteral("emblem-blue")})));
        // Closing flushes the buffered bytes, which the reader could otherwise miss.
        file.close();
        QProcess reader;
        reader.start(
            QStringLiteral(ZEF_ENGINE_READER), {file.fileName(), QStringLiteral("engine")});
        QVERIFY(reader.waitForFinished(20000));
        // The reader exits with 2 for wrong arguments or an unreadable file and with 1 when no
        // icon came out of the stream. Its error text becomes the failure message.
        QVERIFY2(reader.exitCode() == 0, reader.readAllStandardError().constData());
        // The colours are printed with alpha first, so #ffff0000 is opaque red and #ff0000ff
        // opaque blue. trimmed() removes the newline at the end.
        QCOMPARE(reader.readAllStandardOutput().trimmed(),
            QByteArray("name red, size 22x22, at 5,5 #ffff0000, at 17,17 #ff0000ff"));
    }
};

ZEF_TEST_GUI_MAIN(ZefIconEngineTest)

#include "zeficonenginetest.moc"
