// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zefpixeltext.h"
#include "zeftestenvironment.h"

#include <zeficoneffect.h>

#include <QPixmap>

#include <cmath>
#include <limits>

namespace {

// The order matters: algorithmName uses these values as indexes into its table of names.
enum Algorithm { Gray, Colorize, Monochrome, DeSaturate, Gamma };

// Pixel i lands in column i % w of row i / w: with six pixels and a width of 3, pixel 4 goes to
// column 1 of row 1. Without a width the pixels form one row. The list must not be empty, since w
// would be 0, and its size must be a multiple of the width, or the last pixels fall outside the
// image.
QImage argbImage(const QVector<QRgb> &pixels, int width = -1)
{
    const int w = width < 0 ? pixels.size() : width;
    QImage img(w, pixels.size() / w, QImage::Format_ARGB32);
    for (int i = 0; i < pixels.size(); ++i)
        img.setPixel(i % w, i / w, pixels[i]);
    return img;
}

// Reads row by row, the order in which argbImage writes, so both lists share their indexes.
// QImage::pixel returns straight, not premultiplied, values for whatever format the image has.
QVector<QRgb> argbPixels(const QImage &img)
{
    QVector<QRgb> pixels;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x)
            pixels << img.pixel(x, y);
    }
    return pixels;
}

// A failing check returns from this helper alone and the calling slot carries on, which is why
// callers use it as their last step.
void comparePixels(const QVector<QRgb> &actual, const QVector<QRgb> &expected)
{
    // The sizes have to match first, because the loop indexes the expected list by the actual
    // size.
    QCOMPARE(actual.size(), expected.size());
    for (int i = 0; i < actual.size(); ++i) {
        QVERIFY2(actual[i] == expected[i],
            qPrintable(QStringLiteral("pixel %1 is %2, expected %3")
                           .arg(i)
                           .arg(zefRgbaText(actual[i]), zefRgbaText(expected[i]))));
    }
}

// Gives the five effects one signature so that a table row can choose among them. The colours are
// ignored by gray, desaturate and gamma; colorize uses the first, and monochrome takes the first
// for dark and the second for light pixels.
void run(Algorithm algorithm, QImage &img, float value, const QColor &col = QColor(),
    const QColor &col2 = QColor())
{
    switch (algorithm) {
    case Gray:
        ZefIconEffect::toGray(img, value);
        break;
    case Colorize:
        ZefIconEffect::colorize(img, col, value);
        break;
    case Monochrome:
        ZefIconEffect::toMonochrome(img, col, col2, value);
        break;
    case DeSaturate:
        ZefIconEffect::deSaturate(img, value);
        break;
    case Gamma:
        ZefIconEffect::toGamma(img, value);
        break;
    }
}

const char *algorithmName(Algorithm algorithm)
{
    static const char *const names[] = {"gray", "colorize", "monochrome", "desaturate", "gamma"};
    return names[algorithm];
}

// For an indexed image setPixel takes a table index, not a colour. Indexes run along (x + y)
// modulo the table size: a 3 by 2 image with two colours has rows 0 1 0 and 1 0 1. The table must
// not be empty.
QImage indexedImage(const QVector<QRgb> &table, int width, int height)
{
    QImage img(width, height, QImage::Format_Indexed8);
    img.setColorTable(table);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            img.setPixel(x, y, uint((x + y) % table.size()));
    }
    return img;
}

// At one bit per pixel the fill value sets each pixel to index 0 or 1. The four pixels of a row
// take up half a byte, and the rest of the scan line is padding.
QImage monoImage(QImage::Format format, const QVector<QRgb> &table, uint fill)
{
    QImage img(4, 2, format);
    img.setColorTable(table);
    img.fill(fill);
    return img;
}

} // namespace

// Registering the type lets Qt Test store it in a table column. The macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Algorithm)
Q_DECLARE_METATYPE(QImage::Format)

class ZefIconEffectAlgorithmsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Expected values are worked out by hand, integer cuts included. At strength 1 gray writes the
    // gray value itself: red gives 11 * 255 >> 5 = 87, where the blend would have given 87 * 255
    // >> 8 = 86.
    void colours_data()
    {
        QTest::addColumn<Algorithm>("algorithm");
        QTest::addColumn<float>("value");
        QTest::addColumn<QColor>("col");
        QTest::addColumn<QRgb>("input");
        QTest::addColumn<QRgb>("expected");

        const QColor none;
        // gray = (11 R + 16 G + 5 B) >> 5; blend (T val + X inv) >> 8 with val = 255 value.
        QTest::newRow("gray 1 red") << Gray << 1.0f << none << qRgb(255, 0, 0) << qRgb(87, 87, 87);
        QTest::newRow("gray 1 green")
            << Gray << 1.0f << none << qRgb(0, 255, 0) << qRgb(127, 127, 127);
        QTest::newRow("gray 1 blue") << Gray << 1.0f << none << qRgb(0, 0, 255) << qRgb(39, 39, 39);
        // Here val is 127 and inv 128. Red becomes (87 * 127 + 255 * 128) >> 8 = 170, and the two
        // zero channels become 87 * 127 >> 8 = 43.
        QTest::newRow("gray 0.5 red")
            << Gray << 0.5f << none << qRgb(255, 0, 0) << qRgb(170, 43, 43);
        QTest::newRow("gray 0.5 keeps alpha")
            << Gray << 0.5f << none << qRgba(255, 0, 0, 128) << qRgba(170, 43, 43, 128);
        // With val 254 and inv 1 the weights add up to 255 but the shift divides by 256, so white
        // drops to 255 * 255 >> 8 = 254.
        QTest::newRow("gray 0.999 falls below gray")
            << Gray << 0.999f << none << qRgb(255, 255, 255) << qRgb(254, 254, 254);
        // 255 * 2.5 is cut to 637, and its low eight bits are 125. With inv 130, red becomes (87 *
        // 125 + 255 * 130) >> 8 = 171.
        QTest::newRow("gray 2.5 wraps val to 125")
            << Gray << 2.5f << none << qRgb(255, 0, 0) << qRgb(171, 42, 42);

        const QColor red(255, 0, 0);
        // A gray of exactly 128 maps to the colour itself, and the blend with val 255 then takes
        // 255 down to 254.
        QTest::newRow("colorize mid grey to red")
            << Colorize << 1.0f << red << qRgb(128, 128, 128) << qRgb(254, 0, 0);
        QTest::newRow("colorize black stays")
            << Colorize << 1.0f << red << qRgb(0, 0, 0) << qRgb(0, 0, 0);
        QTest::newRow("colorize white")
            << Colorize << 1.0f << red << qRgb(255, 255, 255) << qRgb(253, 252, 252);
        // Below mid grey the colour is scaled by gray / 128: 200 * 60 / 128 is 93.75, cut to 93,
        // and 93 * 255 >> 8 is 92.
        QTest::newRow("colorize dark half scale")
            << Colorize << 1.0f << QColor(200, 100, 50) << qRgb(60, 60, 60) << qRgb(92, 45, 22);
        // The gray is (1100 + 2400 + 1000) >> 5 = 140, just above the middle. The green target is
        // 12 * (2 - 128 / 128) + 127 = 139, and (139 * 127 + 150 * 128) >> 8 gives 143. Alpha 77
        // passes through.
        QTest::newRow("colorize light at 0.5")
            << Colorize << 0.5f << QColor(144, 128, 248) << qRgba(100, 150, 200, 77)
            << qRgba(125, 143, 222, 77);

        // s' = int(s (1 - value) + 0.5); pure red has h 0, s 255, v 255.
        QTest::newRow("desaturate 1 red")
            << DeSaturate << 1.0f << none << qRgb(255, 0, 0) << QColor::fromHsv(0, 0, 255).rgb();
        // 255 * 0.5 + 0.5 is exactly 128. QColor::rgb returns an opaque value, so its alpha is
        // masked out and the input's alpha of 10 put back.
        QTest::newRow("desaturate 0.5 red rounds up")
            << DeSaturate << 0.5f << none << qRgba(255, 0, 0, 10)
            << (QColor::fromHsv(0, 128, 255).rgb() & 0x00ffffff) + (10u << 24);
        // 255 * 0.75 + 0.5 is 191.75, which is cut to 191.
        QTest::newRow("desaturate 0.25 red")
            << DeSaturate << 0.25f << none << qRgb(255, 0, 0) << QColor::fromHsv(0, 191, 255).rgb();
        QTest::newRow("desaturate grey stays")
            << DeSaturate << 0.5f << none << qRgb(90, 90, 90) << qRgb(90, 90, 90);

        // X' = int(powf(X / 255, 1 / (2 value + 0.5)) * 255).
        QTest::newRow("gamma 0.7 of 128")
            << Gamma << 0.7f << none << qRgba(128, 0, 255, 128) << qRgba(177, 0, 255, 128);
        QTest::newRow("gamma 1 of 128")
            << Gamma << 1.0f << none << qRgb(128, 128, 128) << qRgb(193, 193, 193);
        // Strength 0 gives an exponent of 1 / 0.5 = 2, so 128 falls to 64. Gamma leaves an image
        // alone at 0.25, where the exponent is 1, not at 0. The values 0 and 255 stay put at these
        // strengths.
        QTest::newRow("gamma 0 darkens")
            << Gamma << 0.0f << none << qRgb(128, 255, 0) << qRgb(64, 255, 0);
    }

    void colours()
    {
        QFETCH(Algorithm, algorithm);
        QFETCH(float, value);
        QFETCH(QColor, col);
        QFETCH(QRgb, input);
        QFETCH(QRgb, expected);

        QImage img = argbImage({input});
        run(algorithm, img, value, col);
        QCOMPARE(img.format(), QImage::Format_ARGB32);
        comparePixels(argbPixels(img), {expected});
    }

    // The threshold is an average weighted by alpha, with the transparent share of a pixel counted
    // as white. Pixels above it move toward the white colour and the others toward the black one,
    // by the given strength; each pixel keeps its alpha.
    void monochrome_data()
    {
        QTest::addColumn<QVector<QRgb>>("input");
        QTest::addColumn<QColor>("black");
        QTest::addColumn<QColor>("white");
        QTest::addColumn<float>("value");
        QTest::addColumn<QVector<QRgb>>("expected");

        const QColor black(0, 0, 0);
        const QColor white(255, 255, 255);
        // Average 138.75: 0 and 100 are dark, 200 and 255 light; 255 * 255 >> 8 is 254.
        QTest::newRow("grey-only compares red") << QVector<QRgb> {qRgb(0, 0, 0),
            qRgb(100, 100, 100), qRgb(200, 200, 200), qRgb(255, 255, 255)}
                                                << black << white << 1.0f
                                                << QVector<QRgb> {qRgb(0, 0, 0), qRgb(0, 0, 0),
                                                       qRgb(254, 254, 254), qRgb(254, 254, 254)};
        // (100 * 255 + 255 * 255) / 510 = 177.5, so 100 is dark; ignoring the transparent pixel
        // would have made it light.
        QTest::newRow("transparent counts as white")
            << QVector<QRgb> {qRgb(100, 100, 100), qRgba(0, 0, 0, 0)} << black << white << 1.0f
            << QVector<QRgb> {qRgb(0, 0, 0), qRgba(0, 0, 0, 0)};
        // Red has gray 87 below the average 88.5; its red channel would have been above it.
        QTest::newRow("coloured image compares gray")
            << QVector<QRgb> {qRgb(255, 0, 0), qRgb(90, 90, 90)} << black << white << 1.0f
            << QVector<QRgb> {qRgb(0, 0, 0), qRgb(254, 254, 254)};
        // The average is exactly 100, and a pixel has to exceed it to count as light, so an image
        // of one flat colour turns dark throughout.
        QTest::newRow("equal to average is dark")
            << QVector<QRgb> {qRgb(100, 100, 100), qRgb(100, 100, 100)} << black << white << 1.0f
            << QVector<QRgb> {qRgb(0, 0, 0), qRgb(0, 0, 0)};
        // The average is 127.5. The dark pixel gets 200 * 127 >> 8 = 99 and 100 * 127 >> 8 = 49.
        // The light one keeps 255 * 128 >> 8 = 127 of its red and green, and its blue is (255 *
        // 127 + 255 * 255 - 255 * 127) >> 8 = 254.
        QTest::newRow("half toward own colours")
            << QVector<QRgb> {qRgb(0, 0, 0), qRgba(255, 255, 255, 200)} << QColor(200, 100, 0)
            << QColor(0, 0, 255) << 0.5f
            << QVector<QRgb> {qRgb(99, 49, 0), qRgba(127, 127, 254, 200)};
    }

    void monochrome()
    {
        QFETCH(QVector<QRgb>, input);
        QFETCH(QColor, black);
        QFETCH(QColor, white);
        QFETCH(float, value);
        QFETCH(QVector<QRgb>, expected);

        QImage img = argbImage(input);
        ZefIconEffect::toMonochrome(img, black, white, value);
        comparePixels(argbPixels(img), expected);
    }

    // Gamma is left out because strength 0 still darkens it.
    void zeroValue_data()
    {
        QTest::addColumn<Algorithm>("algorithm");
        QTest::newRow("gray") << Gray;
        QTest::newRow("colorize") << Colorize;
        QTest::newRow("monochrome") << Monochrome;
        QTest::newRow("desaturate") << DeSaturate;
    }

    // A zero strength has to return before the image is converted. The premultiplied format
    // reveals this, since an effect that runs turns it into ARGB32.
    void zeroValue()
    {
        QFETCH(Algorithm, algorithm);
        QImage img(2, 2, QImage::Format_ARGB32_Premultiplied);
        // The fill writes the raw pixel value. Each channel is at most the alpha of 40, which a
        // valid premultiplied pixel requires.
        img.fill(qRgba(10, 20, 30, 40));
        const QImage before = img.copy();
        run(algorithm, img, 0.0f, Qt::red, Qt::blue);
        QCOMPARE(img.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(img, before);
    }

    // Premultiplied and 24-bit images come back as ARGB32, while RGB32 already has the 32-bit
    // layout and keeps its format.
    void formats_data()
    {
        QTest::addColumn<Algorithm>("algorithm");
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<QImage::Format>("expectedFormat");
        for (Algorithm algorithm : {Gray, Colorize, Monochrome, DeSaturate, Gamma}) {
            const char *name = algorithmName(algorithm);
            QTest::addRow("%s premultiplied", name)
                << algorithm << QImage::Format_ARGB32_Premultiplied << QImage::Format_ARGB32;
            QTest::addRow("%s rgb888", name)
                << algorithm << QImage::Format_RGB888 << QImage::Format_ARGB32;
            QTest::addRow("%s rgb32", name)
                << algorithm << QImage::Format_RGB32 << QImage::Format_RGB32;
        }
    }

    void formats()
    {
        QFETCH(Algorithm, algorithm);
        QFETCH(QImage::Format, format);
        QFETCH(QImage::Format, expectedFormat);
        QImage img = argbImage({qRgb(255, 0, 0), qRgb(0, 0, 255)}).convertToFormat(format);
        run(algorithm, img, 1.0f, Qt::red, Qt::white);
        QCOMPARE(img.format(), expectedFormat);
    }

    // With a colour table the effect changes the table entries. Colorize turns red, gray 87, into
    // 255 * 87 / 128, cut to 173, and then 173 * 255 >> 8 = 172. Gamma leaves red alone because it
    // maps 0 and 255 to themselves.
    void indexedKeepsIndexes_data()
    {
        QTest::addColumn<Algorithm>("algorithm");
        QTest::addColumn<QRgb>("redBecomes");
        QTest::newRow("gray") << Gray << qRgb(87, 87, 87);
        QTest::newRow("colorize") << Colorize << qRgb(172, 0, 0);
        QTest::newRow("desaturate") << DeSaturate << qRgb(255, 255, 255);
        QTest::newRow("gamma") << Gamma << qRgb(255, 0, 0);
        // Table average of red (87) and blue (39) is 63, so red is light.
        QTest::newRow("monochrome") << Monochrome << qRgb(254, 254, 254);
    }

    void indexedKeepsIndexes()
    {
        QFETCH(Algorithm, algorithm);
        QFETCH(QRgb, redBecomes);
        QImage img = indexedImage({qRgb(255, 0, 0), qRgb(0, 0, 255)}, 3, 2);
        const QImage before = img.copy();
        run(algorithm, img, 1.0f, Qt::red, Qt::white);
        QCOMPARE(img.format(), QImage::Format_Indexed8);
        QCOMPARE(img.colorCount(), 2);
        QCOMPARE(zefRgbaText(img.color(0)), zefRgbaText(redBecomes));
        // Scan lines are padded to four bytes, so just the three bytes that hold pixels are
        // compared.
        for (int y = 0; y < img.height(); ++y)
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(img.constScanLine(y)), 3),
                QByteArray(reinterpret_cast<const char *>(before.constScanLine(y)), 3));
    }

    // DeSaturate is missing here because deSaturateExtremes checks exact results for it.
    void oddInput_data()
    {
        QTest::addColumn<Algorithm>("algorithm");
        QTest::addColumn<float>("value");
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();
        for (Algorithm algorithm : {Gray, Colorize, Monochrome, Gamma}) {
            const char *name = algorithmName(algorithm);
            QTest::addRow("%s nan", name) << algorithm << nan;
            QTest::addRow("%s infinite", name) << algorithm << inf;
            QTest::addRow("%s huge", name) << algorithm << 1e30f;
            QTest::addRow("%s negative", name) << algorithm << -3.0f;
        }
        // 2 * -0.25 + 0.5 is 0, so the exponent becomes 1 / 0.
        QTest::newRow("gamma pole at -0.25") << Gamma << -0.25f;
    }

    // Strengths far outside 0 to 1 only reach the algorithms when called directly; they give
    // some image, never a crash, and null images stay null.
    void oddInput()
    {
        QFETCH(Algorithm, algorithm);
        QFETCH(float, value);
        QImage img = argbImage({qRgb(255, 0, 0), qRgba(0, 0, 0, 0)});
        run(algorithm, img, value, Qt::red, Qt::white);
        // The size is the one thing checked, as no particular pixels are promised for such
        // strengths.
        QCOMPARE(img.size(), QSize(2, 1));
        // A null image has no pixels, which leaves monochrome nothing to average.
        QImage null;
        run(algorithm, null, value, Qt::red, Qt::white);
        QVERIFY(null.isNull());
    }

    // Alpha is shifted right by one bit, so 255 gives 127 and 1 gives 0, while the colour channels
    // stay as they are. The premultiplied row comes back as straight ARGB32; otherwise its colours
    // would have to shrink along with the alpha.
    void semiTransparent32_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<QRgb>("input");
        QTest::addColumn<QRgb>("expected");
        QTest::newRow("255 to 127")
            << QImage::Format_ARGB32 << qRgba(10, 20, 30, 255) << qRgba(10, 20, 30, 127);
        QTest::newRow("1 to 0") << QImage::Format_ARGB32 << qRgba(10, 20, 30, 1)
                                << qRgba(10, 20, 30, 0);
        QTest::newRow("128 to 64")
            << QImage::Format_ARGB32 << qRgba(10, 20, 30, 128) << qRgba(10, 20, 30, 64);
        QTest::newRow("premultiplied becomes straight")
            << QImage::Format_ARGB32_Premultiplied << qRgba(10, 20, 30, 255)
            << qRgba(10, 20, 30, 127);
    }

    void semiTransparent32()
    {
        QFETCH(QImage::Format, format);
        QFETCH(QRgb, input);
        QFETCH(QRgb, expected);
        // Two equal pixels show that the work goes on past the first one.
        QImage img = argbImage({input, input}).convertToFormat(format);
        ZefIconEffect::semiTransparent(img);
        QCOMPARE(img.format(), QImage::Format_ARGB32);
        comparePixels(argbPixels(img), {expected, expected});
    }

    // The top byte of the raw pixel is halved to 0x7f, with 0a, 14 and 1e being 10, 20 and 30.
    // RGB32 ignores that byte, so pixel() still reports full opacity.
    void semiTransparentRgb32StaysOpaque()
    {
        QImage img(2, 1, QImage::Format_RGB32);
        img.fill(qRgb(10, 20, 30));
        ZefIconEffect::semiTransparent(img);
        QCOMPARE(reinterpret_cast<const QRgb *>(img.constBits())[1], QRgb(0x7f0a141e));
        QCOMPARE(img.pixel(1, 0), qRgb(10, 20, 30));
    }

    // Only the alpha of the table entries is halved. Both pixels checked below use index 1, and
    // they must keep it.
    void semiTransparentIndexed()
    {
        QImage img = indexedImage({qRgba(1, 2, 3, 255), qRgba(4, 5, 6, 1)}, 3, 2);
        const QImage before = img.copy();
        ZefIconEffect::semiTransparent(img);
        QCOMPARE(img.colorTable(), (QVector<QRgb> {qRgba(1, 2, 3, 127), qRgba(4, 5, 6, 0)}));
        QCOMPARE(img.pixelIndex(1, 0), before.pixelIndex(1, 0));
        QCOMPARE(img.pixelIndex(2, 1), before.pixelIndex(2, 1));
    }

    // A one-bit image cannot hold half alpha, so every second pixel is switched to a transparent
    // table entry in a checkerboard. An entry with alpha 126 counts as transparent and is set to
    // 0, while one with 127 counts as opaque; with no transparent entry nothing changes.
    void semiTransparentMono_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<QVector<QRgb>>("table");
        QTest::addColumn<uint>("fill");
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<QVector<QRgb>>("expectedTable");

        const QVector<QRgb> clearSecond {qRgb(0, 0, 0), qRgba(255, 255, 255, 126)};
        const QVector<QRgb> clearedSecond {qRgb(0, 0, 0), 0};
        // Row 0 gets pixels 0 and 2, row 1 pixels 1 and 3.
        QTest::newRow("lsb first") << QImage::Format_MonoLSB << clearSecond << 0u
                                   << QByteArray("\x05\x0a", 2) << clearedSecond;
        QTest::newRow("msb first") << QImage::Format_Mono << clearSecond << 0u
                                   << QByteArray("\xa0\x50", 2) << clearedSecond;
        // Here index 0 is the transparent one, so pixels are cleared instead of set. Row 0 loses
        // pixels 0 and 2, leaving the bits 0101, and row 1 is left with 1010.
        QTest::newRow("index 0 clears bits")
            << QImage::Format_Mono << QVector<QRgb> {qRgba(9, 9, 9, 0), qRgb(255, 255, 255)} << 1u
            << QByteArray("\x5f\xaf", 2) << QVector<QRgb> {0, qRgb(255, 255, 255)};
        // Both entries qualify and the lower index wins; the other keeps its colour. With the
        // lowest bit first, clearing pixels 0 and 2 turns 0xff into 0xfa.
        QTest::newRow("first of two transparent")
            << QImage::Format_MonoLSB << QVector<QRgb> {qRgba(1, 1, 1, 100), qRgba(2, 2, 2, 0)}
            << 1u << QByteArray("\xfa\xf5", 2) << QVector<QRgb> {0, qRgba(2, 2, 2, 0)};
        QTest::newRow("all opaque unchanged")
            << QImage::Format_Mono << QVector<QRgb> {qRgb(0, 0, 0), qRgba(255, 255, 255, 127)} << 0u
            << QByteArray("\x00\x00", 2)
            << QVector<QRgb> {qRgb(0, 0, 0), qRgba(255, 255, 255, 127)};
    }

    void semiTransparentMono()
    {
        QFETCH(QImage::Format, format);
        QFETCH(QVector<QRgb>, table);
        QFETCH(uint, fill);
        QFETCH(QByteArray, rows);
        QFETCH(QVector<QRgb>, expectedTable);

        QImage img = monoImage(format, table, fill);
        ZefIconEffect::semiTransparent(img);
        QCOMPARE(img.colorTable(), expectedTable);
        // Only the four pixels of each row count; the padding bits are not ours.
        const uchar mask = format == QImage::Format_MonoLSB ? 0x0f : 0xf0;
        for (int y = 0; y < 2; ++y)
            QCOMPARE(int(img.constScanLine(y)[0] & mask), int(uchar(rows[y]) & mask));
    }

    // RGB16 has neither an alpha channel nor a colour table to change, so the image stays as it
    // was.
    void semiTransparentWithoutTable()
    {
        QImage img(2, 2, QImage::Format_RGB16);
        img.fill(Qt::red);
        const QImage before = img.copy();
        ZefIconEffect::semiTransparent(img);
        QCOMPARE(img, before);
    }

    void semiTransparentPixmap_data()
    {
        QTest::addColumn<QRgb>("pixel");
        // Qt keeps a pixmap without transparent pixels in an opaque format.
        QTest::newRow("opaque") << qRgba(255, 0, 0, 255);
        // 254 >> 1 is 127, the same as for 255, so the two rows expect equal alpha and differ in
        // how the pixmap is stored.
        QTest::newRow("with alpha") << qRgba(255, 0, 0, 254);
    }

    void semiTransparentPixmap()
    {
        QFETCH(QRgb, pixel);
        QPixmap pix = QPixmap::fromImage(argbImage({pixel}));
        ZefIconEffect::semiTransparent(pix);
        QCOMPARE(qAlpha(pix.toImage().pixel(0, 0)), qAlpha(pixel) >> 1);
    }

    // Each source pixel becomes a 2 by 2 block. The pixel at column 5 of row 2 comes from source
    // index (2 / 2) * 3 + 5 / 2 = 5, the last one, with its alpha of 60.
    void doublePixels32()
    {
        const QVector<QRgb> source {qRgb(1, 0, 0), qRgb(2, 0, 0), qRgba(3, 0, 0, 30), qRgb(4, 0, 0),
            qRgb(5, 0, 0), qRgba(6, 0, 0, 60)};
        const QImage doubled = ZefIconEffect().doublePixels(argbImage(source, 3));
        QCOMPARE(doubled.size(), QSize(6, 4));
        QCOMPARE(doubled.format(), QImage::Format_ARGB32);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 6; ++x)
                QCOMPARE(
                    zefRgbaText(doubled.pixel(x, y)), zefRgbaText(source[(y / 2) * 3 + x / 2]));
        }
    }

    void doublePixelsIndexed()
    {
        // Three colours give the rows 0 1 2 and 1 2 0, so neighbours differ in both directions and
        // a shifted copy would be noticed.
        const QImage src = indexedImage({qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)}, 3, 2);
        const QImage doubled = ZefIconEffect().doublePixels(src);
        QCOMPARE(doubled.size(), QSize(6, 4));
        QCOMPARE(doubled.format(), QImage::Format_Indexed8);
        QCOMPARE(doubled.colorTable(), src.colorTable());
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 6; ++x)
                QCOMPARE(doubled.pixelIndex(x, y), src.pixelIndex(x / 2, y / 2));
        }
    }

    // 16-bit PNGs decode to RGBA64; the other formats are what other decoders and callers hand in.
    void doublePixelsDepths_data()
    {
        // These formats take 1, 2, 3 and 8 bytes per pixel, so the copy has to follow the real
        // pixel size. Grayscale8 has one byte per pixel like Indexed8, but no colour table.
        QTest::addColumn<QImage::Format>("format");
        QTest::newRow("RGB16") << QImage::Format_RGB16;
        QTest::newRow("RGB888") << QImage::Format_RGB888;
        QTest::newRow("RGBA64") << QImage::Format_RGBA64;
        QTest::newRow("ARGB8565 premultiplied") << QImage::Format_ARGB8565_Premultiplied;
        QTest::newRow("grayscale 8") << QImage::Format_Grayscale8;
    }

    // The result is compared with the converted source rather than the original colours, because
    // 16-bit and grayscale formats cannot hold them exactly.
    void doublePixelsDepths()
    {
        QFETCH(QImage::Format, format);
        const QVector<QRgb> source {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
            qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(255, 0, 255)};
        const QImage src = argbImage(source, 3).convertToFormat(format);
        const QImage doubled = ZefIconEffect().doublePixels(src);
        QCOMPARE(doubled.size(), QSize(6, 4));
        QCOMPARE(doubled.format(), format);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 6; ++x)
                QCOMPARE(zefRgbaText(doubled.pixel(x, y)), zefRgbaText(src.pixel(x / 2, y / 2)));
        }
    }

    // These formats are kept, unlike 32-bit premultiplied, which comes back as ARGB32. Where there
    // is no alpha channel, the pixel goes on reading as 255.
    void semiTransparentFormats_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<int>("alpha");
        QTest::newRow("RGBA64 halves") << QImage::Format_RGBA64 << 127;
        QTest::newRow("ARGB8565 premultiplied halves")
            << QImage::Format_ARGB8565_Premultiplied << 127;
        QTest::newRow("RGBA8888 halves") << QImage::Format_RGBA8888 << 127;
        QTest::newRow("RGB16 has no alpha") << QImage::Format_RGB16 << 255;
        QTest::newRow("RGB888 has no alpha") << QImage::Format_RGB888 << 255;
    }

    void semiTransparentFormats()
    {
        QFETCH(QImage::Format, format);
        QFETCH(int, alpha);
        QImage img = argbImage({qRgb(255, 255, 255), qRgb(0, 0, 0)}).convertToFormat(format);
        ZefIconEffect::semiTransparent(img);
        QCOMPARE(img.format(), format);
        QCOMPARE(qAlpha(img.pixel(0, 0)), alpha);
        QCOMPARE(qAlpha(img.pixel(1, 0)), alpha);
    }

    // Every effect reads pixels through ARGB32, so each keeps to whole pixels in these formats.
    void effectsOnOtherFormats_data()
    {
        QTest::addColumn<Algorithm>("algorithm");
        QTest::addColumn<QImage::Format>("format");
        for (Algorithm algorithm : {Gray, Colorize, Monochrome, DeSaturate, Gamma}) {
            for (QImage::Format format : {QImage::Format_RGB16, QImage::Format_RGB888,
                     QImage::Format_RGBA64, QImage::Format_ARGB8565_Premultiplied}) {
                // The format goes into the row name as its number, which keeps the twenty rows
                // distinct.
                QTest::addRow("%s on format %d", algorithmName(algorithm), int(format))
                    << algorithm << format;
            }
        }
    }

    // Exact colours are not checked, since they depend on how each format rounds. Two equal pixels
    // must stay equal, which would fail if the effect stepped through the data with the wrong
    // pixel size.
    void effectsOnOtherFormats()
    {
        QFETCH(Algorithm, algorithm);
        QFETCH(QImage::Format, format);
        QImage img = argbImage({qRgb(200, 40, 40), qRgb(200, 40, 40)}).convertToFormat(format);
        run(algorithm, img, 1.0f, Qt::blue, Qt::white);
        QCOMPARE(img.size(), QSize(2, 1));
        QCOMPARE(img.pixel(0, 0), img.pixel(1, 0));
    }

    // For red, 255 * (1 - 1e10) is far below 0 and 255 * (1 + 1e10) far above 255, beyond what an
    // int can hold. The rows expect the saturation to stop at 0, giving white, or at 255, leaving
    // red.
    void deSaturateExtremes_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QRgb>("expected");
        const QRgb red = qRgb(255, 0, 0);
        const QRgb white = qRgb(255, 255, 255);
        QTest::newRow("1e10 removes all saturation") << 1e10f << white;
        QTest::newRow("-1e10 keeps full saturation") << -1e10f << red;
        QTest::newRow("infinity removes all saturation")
            << std::numeric_limits<float>::infinity() << white;
        QTest::newRow("minus infinity keeps full saturation")
            << -std::numeric_limits<float>::infinity() << red;
        QTest::newRow("NaN changes nothing") << std::numeric_limits<float>::quiet_NaN() << red;
    }

    void deSaturateExtremes()
    {
        QFETCH(float, value);
        QFETCH(QRgb, expected);
        QImage img = argbImage({qRgb(255, 0, 0)});
        ZefIconEffect::deSaturate(img, value);
        comparePixels(argbPixels(img), {expected});
    }

    void doublePixelsOdd()
    {
        const ZefIconEffect effect;
        // The expected message has to be announced before the call that prints it, and Qt Test
        // fails the slot if it never appears. The null image below announces none.
        QTest::ignoreMessage(QtWarningMsg, "image depth 1 not supported");
        QVERIFY(effect.doublePixels(QImage(4, 4, QImage::Format_Mono)).isNull());
        QVERIFY(effect.doublePixels(QImage()).isNull());

        // Twice this height does not fit an int. The pixels are never read, so a small buffer
        // can stand behind the declared size.
        static uchar tiny[16];
        // The height is 2^30 + 8, so its double, 2^31 + 16, exceeds the largest int by 17. QImage
        // neither copies nor owns this buffer, so the buffer must outlive the image.
        const QImage tall(tiny, 1, (1 << 30) + 8, 4, QImage::Format_ARGB32);
        // Makes sure QImage accepted the size, so that the null result below comes from
        // doublePixels itself.
        QVERIFY(!tall.isNull());
        QVERIFY(effect.doublePixels(tall).isNull());
    }

    // The overlay is refused at a different check in each row, so an image has to pass the checks
    // before the one it is meant for.
    void overlayFails_data()
    {
        QTest::addColumn<QImage>("src");
        QTest::addColumn<QImage>("over");
        QTest::addColumn<QString>("warning");

        QImage argb(2, 2, QImage::Format_ARGB32);
        argb.fill(qRgb(1, 2, 3));
        QImage rgb32(2, 2, QImage::Format_RGB32);
        rgb32.fill(qRgb(4, 5, 6));
        QImage mono(2, 2, QImage::Format_Mono);
        mono.fill(0);
        QImage monoOver(2, 2, QImage::Format_Mono);
        // The transparent entry gives this overlay an alpha channel; without one it would be
        // turned down for that before the one-bit check.
        monoOver.setColorTable({qRgba(0, 0, 0, 0), qRgb(255, 255, 255)});
        monoOver.fill(1);

        QTest::newRow("depth differs")
            << argb << indexedImage({0}, 2, 2) << "Image depth src (32) != overlay (8)!";
        QTest::newRow("size differs")
            << argb << QImage(3, 2, QImage::Format_ARGB32) << "Image size src != overlay";
        QTest::newRow("overlay without alpha")
            << argb << rgb32 << "Overlay doesn't have alpha buffer!";
        QTest::newRow("one bit") << mono << monoOver << "1bpp not supported!";
        // 100 + 156 is 256 colours, one more than the 255 that overlayIndexed shows to be
        // accepted.
        QVector<QRgb> hundred(100, qRgb(1, 1, 1));
        QVector<QRgb> tooMany(156, qRgb(2, 2, 2));
        // A transparent entry lets this table pass the alpha check and reach the count.
        tooMany[0] = 0;
        QTest::newRow("too many colours")
            << indexedImage(hundred, 2, 2) << indexedImage(tooMany, 2, 2)
            << "Too many colors in src + overlay!";
        // An alpha of 1 passes as an alpha channel, but the search wants an entry with alpha 0, so
        // it finds nothing.
        QTest::newRow("no transparent colour")
            << indexedImage(hundred, 2, 2) << indexedImage({qRgba(1, 1, 1, 1)}, 2, 2)
            << "transparent pixel not found!";
    }

    void overlayFails()
    {
        QFETCH(QImage, src);
        QFETCH(QImage, over);
        QFETCH(QString, warning);
        // A refused overlay must leave the source as it was, so a separate copy is kept for the
        // comparison.
        const QImage before = src.copy();
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        ZefIconEffect::overlay(src, over);
        QCOMPARE(src, before);
    }

    // The overlay's colours are appended to the source's table, and each overlay pixel is written
    // as its index plus 100. Pixels with the transparent index keep the source's own index.
    void overlayIndexed()
    {
        QImage src = indexedImage(QVector<QRgb>(100, qRgb(1, 1, 1)), 4, 1);
        // 155 colours bring the merged table to exactly 255, the largest size allowed.
        QVector<QRgb> table(155, qRgb(2, 2, 2));
        table[3] = qRgba(9, 9, 9, 0);
        QImage over(4, 1, QImage::Format_Indexed8);
        over.setColorTable(table);
        // Index 3 is transparent, so pixels 0 and 2 keep the source indexes 0 and 2. Index 7
        // becomes 107, and 154 becomes 254, the last entry of the merged table.
        const uchar overIndexes[4] = {3, 7, 3, 154};
        for (int x = 0; x < 4; ++x)
            over.setPixel(x, 0, overIndexes[x]);

        // This warning is printed on the successful path too, so it has to be expected here.
        QTest::ignoreMessage(QtWarningMsg, "transparent pixel found at 3");
        ZefIconEffect::overlay(src, over);
        QCOMPARE(src.colorCount(), 255);
        QCOMPARE(src.color(100 + 3), table[3]);
        QCOMPARE(src.pixelIndex(0, 0), 0);
        QCOMPARE(src.pixelIndex(1, 0), 107);
        QCOMPARE(src.pixelIndex(2, 0), 2);
        QCOMPARE(src.pixelIndex(3, 0), 254);
    }

    // The weights add up to 255 while the shift divides by 256, so even a fully transparent
    // overlay darkens the source a little: 200 * 255 >> 8 is 199.
    void overlayBlended_data()
    {
        QTest::addColumn<QImage::Format>("srcFormat");
        QTest::addColumn<QRgb>("source");
        QTest::addColumn<QRgb>("over");
        QTest::addColumn<QRgb>("expected");
        // (a1 O + (255 - a1) S) >> 8 per channel, alpha the larger one.
        QTest::newRow("transparent overlay scales by 255/256")
            << QImage::Format_ARGB32 << qRgba(200, 100, 50, 255) << qRgba(90, 90, 90, 0)
            << qRgba(199, 99, 49, 255);
        QTest::newRow("opaque overlay") << QImage::Format_ARGB32 << qRgba(200, 100, 50, 128)
                                        << qRgba(10, 20, 30, 255) << qRgba(9, 19, 29, 255);
        // Red is 128 * 100 >> 8 = 50 and blue 127 * 200 >> 8 = 99. The alpha is the larger of 64
        // and 128, not a blend of the two.
        QTest::newRow("half overlay") << QImage::Format_ARGB32 << qRgba(0, 0, 200, 64)
                                      << qRgba(100, 0, 0, 128) << qRgba(50, 0, 99, 128);
        QTest::newRow("premultiplied source")
            << QImage::Format_ARGB32_Premultiplied << qRgba(200, 100, 50, 255) << qRgba(0, 0, 0, 0)
            << qRgba(199, 99, 49, 255);
    }

    void overlayBlended()
    {
        QFETCH(QImage::Format, srcFormat);
        QFETCH(QRgb, source);
        QFETCH(QRgb, over);
        QFETCH(QRgb, expected);
        QImage src = argbImage({source}).convertToFormat(srcFormat);
        QImage overlay = argbImage({over});
        ZefIconEffect::overlay(src, overlay);
        // The premultiplied source has been converted as well, so its expected pixel is the same
        // as in the straight ARGB32 row.
        QCOMPARE(src.format(), QImage::Format_ARGB32);
        comparePixels(argbPixels(src), {expected});
    }
};

ZEF_TEST_GUI_MAIN(ZefIconEffectAlgorithmsTest)

#include "zeficoneffectalgorithmstest.moc"
