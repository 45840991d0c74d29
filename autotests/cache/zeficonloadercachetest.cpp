// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zefblankpng.h"
#include "zeffixturethemes.h"
#include "zefforcedtheme.h"
#include "zeftestenvironment.h"
#include "zeftesticons.h"

#include "cache/zeficonpngstream_p.h"
#include "loader/zeficonloader_p.h"
#include <zeficoncolors.h>
#include <zeficoneffect.h>
#include <zeficonloader.h>

#include <zefshareddatacache.h>
#include <zefshareddatacache_p.h>

#include <QBuffer>
#include <QDataStream>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QtEndian>

#include <sys/stat.h>

namespace {

// The theme of the requests below: "real" is a green 22 px PNG, "huge-red" a red SVG that
// draws at any size up to 4096 px.
const QString kTheme = QStringLiteral("cache-real");

ZefThemeBuilder realTheme()
{
    return ZefThemeBuilder::user(kTheme, QStringLiteral("Real"))
        .fixed(QStringLiteral("22x22/actions"), 22)
        .scalable(QStringLiteral("scalable/actions"), 16, 8, 4096)
        .png(QStringLiteral("22x22/actions/real.png"), 22, Qt::green)
        .file(QStringLiteral("scalable/actions/huge-red.svg"),
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
            "<rect width=\"16\" height=\"16\" fill=\"#ff0000\"/></svg>\n");
}

QString realPath() { return realTheme().path(QStringLiteral("22x22/actions/real.png")); }

QPixmap solidPixmap(int width, int height, const QColor &color)
{
    QPixmap pixmap(width, height);
    pixmap.fill(color);
    return pixmap;
}

QByteArray streamed(const QString &path, const QPixmap &pixmap)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_6);
    stream << path << pixmap;
    return bytes;
}

// A drawing like an icon's: transparent around antialiased shapes of flat colour.
QImage drawnIcon(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(30, 60, 90), 2));
    painter.setBrush(QColor(90, 160, 220));
    painter.drawRoundedRect(QRectF(width * 0.1, height * 0.2, width * 0.8, height * 0.7), 3, 3);
    painter.setBrush(QColor(250, 200, 40, 180));
    painter.drawEllipse(QRectF(width * 0.3, height * 0.1, width * 0.4, height * 0.4));
    return image;
}

QImage noise(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = random.generate();
    }
    return image;
}

// The picture of the committed value that an earlier version stored uncompressed.
QImage oldValuePicture()
{
    QImage image(40, 30, QImage::Format_ARGB32);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x)
            image.setPixel(
                x, y, qRgba(x * 6, y * 8, (x * y) & 255, x < 10 ? 0 : (x + y) * 3 & 255));
    }
    return image;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

ZefIconColors whiteWithText(const QColor &text)
{
    ZefIconColors colors {QColor(Qt::white)};
    colors.setText(text);
    return colors;
}

// A value as the library writes it: its own PNGs up to 128 x 128 pixels, Qt's above.
QByteArray storedValue(const QString &path, const QImage &image)
{
    if (image.isNull() || image.width() * image.height() > kZefStoredPngMaxPixels)
        return streamed(path, QPixmap::fromImage(image));
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_6);
    stream << path << qint32(1);
    const QByteArray png = zefStoredPng(image);
    stream.writeRawData(png.constData(), png.size());
    return bytes;
}

QImage solidImage(const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// The 995 KB value of a 16000 x 16000 picture, which took 3.3 s and 997 MB to decode.
QByteArray hugeValue(const QString &path)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_6);
    stream << path << qint32(1);
    const QByteArray png = zefBlankPng(16000, 16000);
    stream.writeRawData(png.constData(), png.size());
    return bytes;
}

// The pictures of the shared cache that the library set out to decode, by their sizes.
QList<QSize> sDecoded;
void noteDecoded(const QSize &stored) { sDecoded.append(stored); }

// The shared keys inserted under, as the library builds them.
QStringList sInsertedKeys;
void noteInserted(const QString &key) { sInsertedKeys.append(key); }

/// Notes the keys that anything inserts into the shared cache for one scope.
struct SharedInserts
{
    SharedInserts()
    {
        sInsertedKeys.clear();
        zefSetSharedDataCacheInsertHookForTests(noteInserted);
    }
    ~SharedInserts() { zefSetSharedDataCacheInsertHookForTests(nullptr); }
    Q_DISABLE_COPY(SharedInserts)
    QStringList keys() const { return sInsertedKeys; }
};

QPixmap loadReal(const ZefIconLoader &loader, QString *path = nullptr)
{
    return loader.loadIcon(QStringLiteral("real"), ZefIconLoader::NoGroup, 22, 0, {}, path);
}

ZefSharedDataCache &sharedCache(ZefIconLoader &loader)
{
    return *ZefIconLoaderPrivate::get(&loader)->mCaches.mIconCache;
}

QCache<QString, PixmapWithPath> &inProcessCache(ZefIconLoader &loader)
{
    return ZefIconLoaderPrivate::get(&loader)->mCaches.mPixmapCache;
}

/// Empties the shared cache that every loader of this test opens, as a session's first program
/// finds it.
void clearSharedCache()
{
    ZefIconLoader loader;
    sharedCache(loader).clear();
}

/// The key under which the pipeline shares a request for "real" and the file it drew, caught as
/// a first loader on an emptied shared cache stores the request.
struct SharedRequest
{
    QString mKey;
    QString mPath;
};

SharedRequest shareReal()
{
    clearSharedCache();
    ZefIconLoader filler;
    const SharedInserts inserts;
    SharedRequest request;
    loadReal(filler, &request.mPath);
    request.mKey = inserts.keys().value(0);
    return inserts.keys().size() == 1 ? request : SharedRequest();
}

/// Replaces the shared value under @p key, as another process of the desktop could.
bool plant(const QString &key, const QByteArray &value)
{
    ZefIconLoader loader;
    return sharedCache(loader).insert(key, value);
}

} // namespace

class ZefIconLoaderCacheTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Themes of their names only, one following the colour scheme, for the keys.
        QVERIFY(zefOneFolderTheme(QStringLiteral("cache-follows"))
                    .followsColorScheme()
                    .file(QStringLiteral("16x16/actions/a.png"), "png")
                    .write());
        QVERIFY(zefOneFolderTheme(QStringLiteral("cache-plain"))
                    .file(QStringLiteral("16x16/actions/a.png"), "png")
                    .write());
        QVERIFY(realTheme().write());
        zefSetCacheValueDecodeHookForTests(noteDecoded);
    }

    void cleanupTestCase() { zefSetCacheValueDecodeHookForTests(nullptr); }

    void uintToHex_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("hex");
        QTest::newRow("opaque") << QColor(100, 150, 200) << "ff6496c8";
        QTest::newRow("alpha 123") << QColor(100, 150, 200, 123) << "7b6496c8";
        QTest::newRow("zero padded") << QColor(0, 0, 1, 0) << "00000001";
    }

    void uintToHex()
    {
        QFETCH(QColor, color);
        QFETCH(QString, hex);
        QChar digits[8];
        ::uintToHex(color.rgba(), digits);
        QCOMPARE(QString(digits, 8), hex);
    }

    void exampleKey()
    {
        ForcedTheme forced(QStringLiteral("cache-plain"));
        ZefIconLoader loader;
        const QString fingerprint
            = loader.iconEffect()->fingerprint(ZefIconLoader::Toolbar, ZefIconLoader::DefaultState);
        QVERIFY(!fingerprint.isEmpty());
        const QString key = ZefIconLoaderCaches::makeCacheKey(QStringLiteral("edit-copy"),
            ZefIconLoader::Toolbar, QStringList(), QSize(22, 22), 1.0, ZefIconLoader::DefaultState,
            whiteWithText(QColor(0x23, 0x26, 0x29)), *loader.iconEffect(), Qt::LeftToRight);
        QCOMPARE(key,
            QLatin1String("$zefico_edit-copy_22@1.0_") + fingerprint + QLatin1String("_ff232629")
                + QString(48, QLatin1Char('f')));
    }

    void keyParts_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<int>("group");
        QTest::addColumn<QStringList>("overlays");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("expected");
        // Text, highlight, highlighted text, background, positive, neutral and negative text.
        const QString white(56, QLatin1Char('f'));
        const int ltr = Qt::LeftToRight;
        QTest::newRow("User prefix, no effect text")
            << "cache-plain" << int(ZefIconLoader::User) << QStringList() << QSize(22, 22) << 1.0
            << 0 << ltr << QLatin1String("$zeficou_n_22@1.0__") + white;
        QTest::newRow("NoGroup: noeffect")
            << "cache-plain" << int(ZefIconLoader::NoGroup) << QStringList() << QSize(22, 22) << 1.0
            << 0 << ltr << QLatin1String("$zefico_n_22@1.0_noeffect_") + white;
        QTest::newRow("width and height differ")
            << "cache-plain" << int(ZefIconLoader::NoGroup) << QStringList() << QSize(16, 22) << 1.0
            << 0 << ltr << QLatin1String("$zefico_n_16x22@1.0_noeffect_") + white;
        QTest::newRow("scale with one decimal")
            << "cache-plain" << int(ZefIconLoader::NoGroup) << QStringList() << QSize(22, 22) << 1.5
            << 0 << ltr << QLatin1String("$zefico_n_22@1.5_noeffect_") + white;
        QTest::newRow("overlays run into the effect")
            << "cache-plain" << int(ZefIconLoader::NoGroup) << QStringList {"a", "b"}
            << QSize(22, 22) << 2.0 << 0 << ltr
            << QLatin1String("$zefico_n_22@2.0_a_bnoeffect_") + white;
        QTest::newRow("selected in a following theme")
            << "cache-follows" << int(ZefIconLoader::NoGroup) << QStringList() << QSize(22, 22)
            << 1.0 << int(ZefIconLoader::SelectedState) << ltr
            << QLatin1String("$zefico_n_22@1.0_noeffect_") + white + QLatin1String("_selected");
        // A symbolic icon is drawn in the highlighted text colour in any theme.
        QTest::newRow("selected in a plain theme")
            << "cache-plain" << int(ZefIconLoader::NoGroup) << QStringList() << QSize(22, 22) << 1.0
            << int(ZefIconLoader::SelectedState) << ltr
            << QLatin1String("$zefico_n_22@1.0_noeffect_") + white + QLatin1String("_selected");
        QTest::newRow("active in a following theme")
            << "cache-follows" << int(ZefIconLoader::NoGroup) << QStringList() << QSize(22, 22)
            << 1.0 << int(ZefIconLoader::ActiveState) << ltr
            << QLatin1String("$zefico_n_22@1.0_noeffect_") + white;
        QTest::newRow("right to left")
            << "cache-plain" << int(ZefIconLoader::NoGroup) << QStringList() << QSize(22, 22) << 1.0
            << 0 << int(Qt::RightToLeft)
            << QLatin1String("$zefico_n_22@1.0_noeffect_") + white + QLatin1String("_rtl");
        QTest::newRow("selected, right to left")
            << "cache-plain" << int(ZefIconLoader::NoGroup) << QStringList() << QSize(22, 22) << 1.0
            << int(ZefIconLoader::SelectedState) << int(Qt::RightToLeft)
            << QLatin1String("$zefico_n_22@1.0_noeffect_") + white + QLatin1String("_selected_rtl");
    }

    void keyParts()
    {
        QFETCH(QString, theme);
        QFETCH(int, group);
        QFETCH(QStringList, overlays);
        QFETCH(QSize, size);
        QFETCH(qreal, scale);
        QFETCH(int, state);
        QFETCH(int, direction);
        QFETCH(QString, expected);
        ForcedTheme forced(theme);
        ZefIconLoader loader;
        QCOMPARE(ZefIconLoaderCaches::makeCacheKey(QStringLiteral("n"), ZefIconLoader::Group(group),
                     overlays, size, scale, state, ZefIconColors(QColor(Qt::white)),
                     *loader.iconEffect(), Qt::LayoutDirection(direction)),
            expected);
    }

    void keyColours_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("keyChanges");
        QTest::newRow("text") << 0 << true;
        QTest::newRow("highlight") << 1 << true;
        QTest::newRow("highlighted text") << 2 << true;
        QTest::newRow("background") << 3 << true;
        // Symbolic icons draw their success, warning and error shapes in these.
        QTest::newRow("negative text") << 4 << true;
        QTest::newRow("positive text") << 5 << true;
        QTest::newRow("neutral text") << 6 << true;
        QTest::newRow("active text") << 7 << false;
    }

    void keyColours()
    {
        QFETCH(int, role);
        QFETCH(bool, keyChanges);
        using Setter = void (ZefIconColors::*)(const QColor &);
        const Setter setters[] = {&ZefIconColors::setText, &ZefIconColors::setHighlight,
            &ZefIconColors::setHighlightedText, &ZefIconColors::setBackground,
            &ZefIconColors::setNegativeText, &ZefIconColors::setPositiveText,
            &ZefIconColors::setNeutralText, &ZefIconColors::setActiveText};
        ForcedTheme forced(QStringLiteral("cache-plain"));
        ZefIconLoader loader;
        const auto key = [&](const ZefIconColors &colors) {
            return ZefIconLoaderCaches::makeCacheKey(QStringLiteral("n"), ZefIconLoader::Desktop,
                QStringList(), QSize(22, 22), 1.0, 0, colors, *loader.iconEffect(),
                Qt::LeftToRight);
        };
        ZefIconColors changed {QColor(Qt::white)};
        (changed.*setters[role])(QColor(Qt::blue));
        QCOMPARE(key(ZefIconColors(QColor(Qt::white))) != key(changed), keyChanges);
    }

    void storedPngReadByQt_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<int>("maxBytes");
        QImage translucent(7, 3, QImage::Format_ARGB32_Premultiplied);
        translucent.fill(QColor(200, 40, 10, 128));
        translucent.setPixelColor(6, 2, QColor(0, 0, 0, 0));
        QTest::newRow("translucent") << translucent << 0;
        QImage indexed(5, 5, QImage::Format_Indexed8);
        indexed.setColorTable({qRgb(1, 2, 3), qRgba(250, 0, 0, 10)});
        indexed.fill(1);
        QTest::newRow("indexed") << indexed << 0;
        QImage tall(1, kZefStoredPngMaxPixels, QImage::Format_ARGB32);
        tall.fill(Qt::green);
        QTest::newRow("one column, the most pixels") << tall << 0;
        QImage single(1, 1, QImage::Format_ARGB32);
        single.fill(QColor(1, 2, 3, 4));
        QTest::newRow("1 x 1") << single << 0;
        QTest::newRow("16 x 16") << drawnIcon(16, 16) << 0;
        QTest::newRow("22 x 22") << drawnIcon(22, 22) << 0;
        QTest::newRow("33 x 32, just compressed") << drawnIcon(33, 32) << 0;
        // One page of the shared cache's file, so that a thousand fit.
        QTest::newRow("96 x 96") << drawnIcon(96, 96) << 4000;
        QTest::newRow("odd width 95 x 96") << drawnIcon(95, 96) << 4000;
        QTest::newRow("odd width 97 x 5") << drawnIcon(97, 5) << 0;
        QImage clear(96, 96, QImage::Format_ARGB32_Premultiplied);
        clear.fill(Qt::transparent);
        QTest::newRow("fully transparent") << clear << 400;
        // Not larger than stored rows: the pixels, a filter byte a row and the framing.
        QTest::newRow("noise") << noise(96, 96) << (96 * 4 + 1) * 96 + 80;
        QTest::newRow("noise in two stored blocks") << noise(128, 128) << (128 * 4 + 1) * 128 + 90;
        QImage straight(40, 40, QImage::Format_ARGB32);
        straight.fill(qRgba(10, 20, 30, 255));
        for (int x = 0; x < 40; ++x)
            straight.setPixel(x, x, qRgba(255, 0, 0, 0));
        QTest::newRow("straight alpha keeps colour under transparent pixels") << straight << 0;
        QImage premultiplied = drawnIcon(48, 48);
        premultiplied.setPixel(3, 3, qPremultiply(qRgba(200, 100, 50, 3)));
        QTest::newRow("premultiplied, nearly transparent") << premultiplied << 0;
    }

    // Other processes read the shared values with any PNG reader. A premultiplied image comes
    // back as the same premultiplied pixels, however the readers round the straight ones.
    void storedPngReadByQt()
    {
        QFETCH(QImage, image);
        QFETCH(int, maxBytes);
        const QByteArray png = zefStoredPng(image);
        if (maxBytes > 0)
            QVERIFY2(png.size() <= maxBytes, qPrintable(QString::number(png.size())));
        const QImage::Format compared = image.format() == QImage::Format_ARGB32_Premultiplied
            ? QImage::Format_ARGB32_Premultiplied
            : QImage::Format_ARGB32;
        QBuffer buffer;
        buffer.setData(png);
        const QImage byQt = QImageReader(&buffer, "png").read();
        const QImage expected = image.convertToFormat(compared);
        QCOMPARE(byQt.convertToFormat(compared), expected);
        QImage byUs;
        QVERIFY(zefReadStoredPng(png, 0, &byUs));
        QCOMPARE(byUs.convertToFormat(compared), expected);
    }

    // Users' caches hold values of earlier versions, which stored the rows uncompressed.
    void storedPngReadsOldValues()
    {
        const QByteArray value
            = fileBytes(QStringLiteral(ZEF_TEST_DATA_DIR "/cachevalues/stored-40x30.value"));
        const int pngAt = value.indexOf("\x89PNG");
        QVERIFY(pngAt > 0);
        QVERIFY(value.indexOf(QByteArray("IDAT\x78\x01\x01", 7)) > pngAt);
        QImage image;
        QVERIFY(zefReadStoredPng(value, pngAt, &image));
        QCOMPARE(image.convertToFormat(QImage::Format_ARGB32), oldValuePicture());

        QString path;
        QPixmap pixmap;
        QVERIFY(zefReadCacheValue(value, QSize(40, 30), 1.0, &path, &pixmap));
        QCOMPARE(path, QStringLiteral("/old/value.png"));
        QCOMPARE(pixmap.toImage(), QPixmap::fromImage(oldValuePicture()).toImage());
    }

    void storedPngRefusesOtherBytes_data()
    {
        QTest::addColumn<QImage>("image");
        QImage blue(6, 6, QImage::Format_ARGB32);
        blue.fill(Qt::blue);
        QTest::newRow("stored") << blue;
        QTest::newRow("compressed") << drawnIcon(40, 40);
    }

    void storedPngRefusesOtherBytes()
    {
        QFETCH(QImage, image);
        const QByteArray png = zefStoredPng(image);
        QImage decoded;
        for (int cut = 0; cut < png.size(); ++cut)
            QVERIFY2(
                !zefReadStoredPng(png.left(cut), 0, &decoded), qPrintable(QString::number(cut)));
        for (int at = 8; at < png.size(); ++at) {
            QByteArray flipped = png;
            flipped[at] = char(flipped.at(at) ^ 0x40);
            if (zefReadStoredPng(flipped, 0, &decoded))
                QCOMPARE(decoded.size(), image.size());
        }
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, "PNG"));
        QVERIFY(!zefReadStoredPng(buffer.data(), 0, &decoded));
        QVERIFY(!zefReadStoredPng(png, -1, &decoded));
        QVERIFY(!zefReadStoredPng(png, png.size() + 1, &decoded));
    }

    // A header that does not match the image data: more rows, fewer, wider, or too many pixels.
    void storedPngRefusesWrongSize_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<QSize>("claimed");
        for (const QImage &image : {drawnIcon(6, 6), drawnIcon(40, 40)}) {
            const QString kind = image.width() * image.height() > kZefPngAlwaysStoredPixels
                ? QStringLiteral("compressed")
                : QStringLiteral("stored");
            const QSize size = image.size();
            QTest::addRow("%s, one row fewer", qPrintable(kind)) << image << size - QSize(0, 1);
            QTest::addRow("%s, one row more", qPrintable(kind)) << image << size + QSize(0, 1);
            QTest::addRow("%s, one column more", qPrintable(kind)) << image << size + QSize(1, 0);
            QTest::addRow("%s, beyond the largest", qPrintable(kind)) << image << QSize(129, 128);
            QTest::addRow("%s, no rows", qPrintable(kind)) << image << QSize(size.width(), 0);
        }
    }

    void storedPngRefusesWrongSize()
    {
        QFETCH(QImage, image);
        QFETCH(QSize, claimed);
        QByteArray png = zefStoredPng(image);
        // The header chunk's payload starts after the signature, its length and its type.
        qToBigEndian(quint32(claimed.width()), png.data() + 16);
        qToBigEndian(quint32(claimed.height()), png.data() + 20);
        QImage decoded;
        QVERIFY(!zefReadStoredPng(png, 0, &decoded));
        QVERIFY(decoded.isNull());
    }

    void storedSizeFitsTheRequest_data()
    {
        QTest::addColumn<QSize>("stored"); // empty: a null pixmap
        QTest::addColumn<QSize>("request");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<bool>("hit");
        const QSize icon(22, 22);
        QTest::newRow("22 for 22") << icon << icon << 1.0 << true;
        QTest::newRow("44 for 22 at 2") << QSize(44, 44) << icon << 2.0 << true;
        QTest::newRow("33 for 22 at 1.5") << QSize(33, 33) << icon << 1.5 << true;
        QTest::newRow("22 for 22 at 2") << icon << icon << 2.0 << false;
        QTest::newRow("44 for 22") << QSize(44, 44) << icon << 1.0 << false;
        QTest::newRow("21 for 22") << QSize(21, 21) << icon << 1.0 << false;
        QTest::newRow("23 for 22") << QSize(23, 23) << icon << 1.0 << false;
        QTest::newRow("a wide picture fitted into 22") << QSize(22, 16) << icon << 1.0 << true;
        QTest::newRow("a tall picture fitted into 22") << QSize(16, 22) << icon << 1.0 << true;
        QTest::newRow("22x23 for 22") << QSize(22, 23) << icon << 1.0 << false;
        QTest::newRow("40x30 for 40x30") << QSize(40, 30) << QSize(40, 30) << 1.0 << true;
        QTest::newRow("22 for 40x30") << icon << QSize(40, 30) << 1.0 << false;
        QTest::newRow("any size for the picture's own") << QSize(64, 48) << QSize() << 1.0 << true;
        QTest::newRow("any size for a null size") << QSize(64, 48) << QSize(0, 0) << 1.0 << true;
        QTest::newRow("a null pixmap for 22") << QSize() << icon << 1.0 << true;
        QTest::newRow("200 written by Qt, for 200")
            << QSize(200, 200) << QSize(200, 200) << 1.0 << true;
        QTest::newRow("200 written by Qt, for 100")
            << QSize(200, 200) << QSize(100, 100) << 1.0 << false;
    }

    // The renderer fits a picture into the device pixels of the request: a stored one of
    // another size was drawn for another request, or made to hurt, and is never decoded.
    void storedSizeFitsTheRequest()
    {
        QFETCH(QSize, stored);
        QFETCH(QSize, request);
        QFETCH(qreal, scale);
        QFETCH(bool, hit);
        const QImage image = stored.isEmpty() ? QImage() : solidImage(stored, Qt::cyan);
        const QByteArray value = storedValue(QStringLiteral("/stored.png"), image);
        sDecoded.clear();
        QString path;
        QPixmap pixmap = solidPixmap(1, 1, Qt::red);
        QCOMPARE(zefReadCacheValue(value, request, scale, &path, &pixmap), hit);
        QCOMPARE(sDecoded, hit && !image.isNull() ? QList<QSize> {stored} : QList<QSize>());
        if (!hit) {
            QCOMPARE(pixmap.size(), QSize(1, 1));
            return;
        }
        QCOMPARE(path, QStringLiteral("/stored.png"));
        QCOMPARE(pixmap.isNull(), image.isNull());
        if (!image.isNull())
            QCOMPARE(zefArgb(pixmap), image);
    }

    void hugeStoredPictureIsAMissWithoutDecoding()
    {
        const QByteArray value = hugeValue(QStringLiteral("/huge.png"));
        QVERIFY2(value.size() > 990 * 1000 && value.size() < 1000 * 1000,
            qPrintable(QString::number(value.size())));
        sDecoded.clear();
        QString path;
        QPixmap pixmap;
        QVERIFY(!zefReadCacheValue(value, QSize(22, 22), 1.0, &path, &pixmap));
        // Asked for at its own size, it is still larger than any icon.
        QVERIFY(!zefReadCacheValue(value, QSize(16000, 16000), 1.0, &path, &pixmap));
        QVERIFY(!zefReadCacheValue(value, QSize(), 1.0, &path, &pixmap));
        QCOMPARE(sDecoded, QList<QSize>());
        QVERIFY(pixmap.isNull());
    }

    void plantedSharedValue_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::addColumn<QString>("storedPath"); // empty: the request's own file
        QTest::addColumn<bool>("othersMayWriteFolder");
        QTest::addColumn<QColor>("drawn");
        QTest::newRow("another colour at the right size, is drawn")
            << "magenta" << QString() << false << QColor(Qt::magenta);
        QTest::newRow("16000 x 16000 in 995 KB, a fresh render without decoding it")
            << "huge" << QString() << false << QColor(Qt::green);
        QTest::newRow("drawn from another file, a fresh render")
            << "magenta"
            << "/from/elsewhere.png" << false << QColor(Qt::green);
        QTest::newRow("in a folder that others may write, a fresh render")
            << "magenta" << QString() << true << QColor(Qt::green);
    }

    // Another process planted a value under the very key of a request: the loader takes it only
    // when it is a picture the renderer would have drawn from this file, from a cache no other
    // user can write. Either way the answer is kept in the process.
    void plantedSharedValue()
    {
        QFETCH(QString, planted);
        QFETCH(QString, storedPath);
        QFETCH(bool, othersMayWriteFolder);
        QFETCH(QColor, drawn);
        ForcedTheme forced(kTheme);
        const SharedRequest request = shareReal();
        QCOMPARE(request.mPath, realPath());
        const QString path = storedPath.isEmpty() ? request.mPath : storedPath;
        QVERIFY(plant(request.mKey,
            planted == QLatin1String("huge")
                ? hugeValue(path)
                : storedValue(path, solidImage(QSize(22, 22), Qt::magenta))));
        // With no handle left, the next loader opens the cache again.
        const QByteArray folder = QFile::encodeName(ZefTestEnvironment::instance()->cacheHome());
        struct stat before;
        QVERIFY(::stat(folder.constData(), &before) == 0);
        if (othersMayWriteFolder) {
            QVERIFY(::chmod(folder.constData(), 0777) == 0);
            QTest::ignoreMessage(QtWarningMsg,
                QRegularExpression(QStringLiteral("^The shared data caches in .* are not used")));
        }
        sDecoded.clear();
        ZefIconLoader loader;
        QString drawnFrom;
        const QPixmap pixmap = loadReal(loader, &drawnFrom);
        ::chmod(folder.constData(), before.st_mode & 07777);
        QCOMPARE(drawnFrom, request.mPath);
        QCOMPARE(pixmap.size(), QSize(22, 22));
        QCOMPARE(zefCentre(pixmap), drawn);
        QVERIFY(!sDecoded.contains(QSize(16000, 16000)));

        const int decoded = sDecoded.size();
        QCOMPARE(loadReal(loader).cacheKey(), pixmap.cacheKey());
        QCOMPARE(sDecoded.size(), decoded);
    }

    // A second request of one loader is answered in the process, whatever became of the shared
    // cache.
    void inProcessHitLeavesSharedCacheAlone()
    {
        ForcedTheme forced(kTheme);
        ZefIconLoader loader;
        QString path;
        const QPixmap first = loadReal(loader, &path);
        // Emptied behind the loader's back: a hit now can only come from the process.
        sharedCache(loader).clear();
        sDecoded.clear();
        const SharedInserts inserts;
        QString again;
        QCOMPARE(loadReal(loader, &again).cacheKey(), first.cacheKey());
        QCOMPARE(again, path);
        QCOMPARE(inserts.keys(), QStringList());
        QCOMPARE(sDecoded, QList<QSize>());
    }

    // Neither cache holds a first request: the file is drawn, not decoded, and stored in both,
    // in the shared one under the request's key extended by the theme and the file.
    void firstRequestIsDrawnAndStored()
    {
        ForcedTheme forced(kTheme);
        clearSharedCache();
        ZefIconLoader loader;
        sDecoded.clear();
        const SharedInserts inserts;
        QString path;
        const QPixmap pixmap = loadReal(loader, &path);
        QCOMPARE(path, realPath());
        QCOMPARE(zefCentre(pixmap), QColor(Qt::green));
        QCOMPARE(sDecoded, QList<QSize>());
        const QString key = ZefIconLoaderCaches::makeCacheKey(QStringLiteral("real"),
            ZefIconLoader::NoGroup, QStringList(), QSize(22, 22), 1.0, 0,
            ZefIconColors(QGuiApplication::palette()), *loader.iconEffect(), Qt::LeftToRight);
        const QString sharedKey = ZefIconLoaderCaches::sharedKey(key, path, loader.theme());
        QVERIFY(sharedKey.contains(QLatin1Char('|') + kTheme));
        QVERIFY(sharedKey.contains(path + QLatin1Char(':')));
        QCOMPARE(inserts.keys(), QStringList {sharedKey});
        QVERIFY(sharedCache(loader).find(sharedKey, nullptr));
        QVERIFY(inProcessCache(loader).contains(key));
    }

    // A name no theme has is stored as a null pixmap of no file, and another loader takes that
    // answer from the shared cache instead of looking for a file again.
    void missingIconSharedAsNothing()
    {
        ForcedTheme forced(kTheme);
        clearSharedCache();
        const QString name = QStringLiteral("zef-cache-missing");
        for (const bool first : {true, false}) {
            ZefIconLoader loader;
            const SharedInserts inserts;
            QString path = QStringLiteral("before");
            QVERIFY(loader.loadIcon(name, ZefIconLoader::NoGroup, 22, 0, {}, &path, true).isNull());
            QVERIFY(path.isEmpty());
            QCOMPARE(inserts.keys().size(), first ? 1 : 0);
            QCOMPARE(inProcessCache(loader).count(), 1);
        }
    }

    void corruptSharedValueIsAMiss_data()
    {
        QTest::addColumn<QByteArray>("value");
        const QByteArray good = storedValue(realPath(), solidImage(QSize(22, 22), Qt::magenta));
        const int pathBytes = 4 + 2 * realPath().size();
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray("\x01\x02garbage bytes");
        QTest::newRow("path length past the end") << QByteArray("\x7f\xff\xff\xf0"
                                                                "abc",
            7);
        QTest::newRow("path only") << good.left(pathBytes);
        QTest::newRow("pixmap truncated") << good.left(pathBytes + 4 + 20);
        QByteArray badImage = good.left(pathBytes + 4);
        badImage += QByteArray(64, 'x');
        QTest::newRow("pixmap is not a PNG") << badImage;
    }

    // Bytes under a request's key that are no value: the file is drawn again and its picture
    // stored in place of them.
    void corruptSharedValueIsAMiss()
    {
        QFETCH(QByteArray, value);
        ForcedTheme forced(kTheme);
        const SharedRequest request = shareReal();
        QVERIFY(!request.mKey.isEmpty());
        QVERIFY(plant(request.mKey, value));
        ZefIconLoader loader;
        const SharedInserts inserts;
        QString path;
        const QPixmap pixmap = loadReal(loader, &path);
        QCOMPARE(path, request.mPath);
        QCOMPARE(zefCentre(pixmap), QColor(Qt::green));
        QCOMPARE(inserts.keys(), QStringList {request.mKey});
    }

    // Another application of the desktop draws a request into the shared cache; this process
    // then decodes its picture and draws nothing.
    void valueWrittenByAnotherProcess()
    {
        ForcedTheme forced(kTheme);
        clearSharedCache();
        QProcess writer;
        writer.start(QStringLiteral(ZEF_CACHE_WRITER),
            {kTheme, QStringLiteral("real"), QStringLiteral("22")});
        QVERIFY(writer.waitForFinished(20000));
        QCOMPARE(writer.exitCode(), 0);
        QCOMPARE(QString::fromLocal8Bit(writer.readAllStandardOutput()).trimmed(), realPath());

        ZefIconLoader loader;
        sDecoded.clear();
        const SharedInserts inserts;
        QString path;
        const QPixmap pixmap = loadReal(loader, &path);
        QCOMPARE(path, realPath());
        QCOMPARE(sDecoded, QList<QSize> {QSize(22, 22)});
        QCOMPARE(inserts.keys(), QStringList());
        QCOMPARE(zefCentre(pixmap), QColor(Qt::green));
    }

    // 3300 x 3300 costs more than the 10 485 760 the in-process cache holds: such a render is
    // kept in the shared cache only, and served from there.
    void oversizedPixmapOnlyShared()
    {
        ForcedTheme forced(kTheme);
        clearSharedCache();
        ZefIconLoader loader;
        const auto load = [&loader]() {
            return loader.loadIcon(QStringLiteral("huge-red"), ZefIconLoader::NoGroup, 3300);
        };
        const SharedInserts inserts;
        QCOMPARE(load().size(), QSize(3300, 3300));
        QCOMPARE(inProcessCache(loader).count(), 0);
        QCOMPARE(inserts.keys().size(), 1);
        QVERIFY(sharedCache(loader).find(inserts.keys().first(), nullptr));
        sDecoded.clear();
        const QPixmap again = load();
        QCOMPARE(sDecoded, QList<QSize> {QSize(3300, 3300)});
        QCOMPARE(zefCentre(again), QColor(Qt::red));
        QCOMPARE(inserts.keys().size(), 1);
    }

    // A loader's clear() empties its own cache and leaves the shared one to the other
    // processes; reconfigure() empties both, so the next request is drawn again.
    void clearAndReconfigure()
    {
        ForcedTheme forced(kTheme);
        clearSharedCache();
        ZefIconLoader loader;
        ZefIconLoaderPrivate *d = ZefIconLoaderPrivate::get(&loader);
        const SharedInserts inserts;
        loadReal(loader);
        QCOMPARE(inserts.keys().size(), 1);
        const QString key = inserts.keys().first();
        d->clear();
        QCOMPARE(d->mCaches.mPixmapCache.count(), 0);
        d->init(QString());
        QVERIFY(d->mCaches.mIconCache->find(key, nullptr));

        loader.reconfigure(QString());
        QVERIFY(!d->mCaches.mIconCache->find(key, nullptr));
        sDecoded.clear();
        QCOMPARE(zefCentre(loadReal(loader)), QColor(Qt::green));
        QCOMPARE(sDecoded, QList<QSize>());
        QCOMPARE(inserts.keys(), QStringList({key, key}));
    }
};

ZEF_TEST_GUI_MAIN(ZefIconLoaderCacheTest)

#include "zeficonloadercachetest.moc"
