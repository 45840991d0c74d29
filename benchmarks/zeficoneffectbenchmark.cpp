// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeftestenvironment.h"

#include <zeficoneffect.h>

#include <functional>

namespace {

using Algorithm = std::function<void(QImage &)>;

// A gradient with varied alpha, so that no algorithm meets only one kind of pixel.
QImage sampleImage(int side)
{
    // At side 48 the last pixel (47, 47) gets red and green 249, blue 94 and alpha 2209 % 256 =
    // 161; the first row and column are fully transparent.
    QImage img(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            img.setPixel(x, y, qRgba(x * 255 / side, y * 255 / side, (x + y) % 256, (x * y) % 256));
    }
    return img;
}

} // namespace

// Lets a QVariant carry the std::function, which addColumn() and QFETCH need. It has to stand at
// global scope, ahead of their use.
Q_DECLARE_METATYPE(Algorithm)

class ZefIconEffectBenchmark : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void algorithm_data()
    {
        QTest::addColumn<Algorithm>("algorithm");
        QTest::addColumn<int>("side");

        const QColor col(144, 128, 248);
        const QList<QPair<const char *, Algorithm>> algorithms {
            {"toGray", [](QImage &img) { ZefIconEffect::toGray(img, 0.5f); }},
            {"colorize", [col](QImage &img) { ZefIconEffect::colorize(img, col, 0.5f); }},
            {"toMonochrome",
                [col](QImage &img) { ZefIconEffect::toMonochrome(img, col, Qt::black, 0.5f); }},
            {"deSaturate", [](QImage &img) { ZefIconEffect::deSaturate(img, 0.5f); }},
            {"toGamma", [](QImage &img) { ZefIconEffect::toGamma(img, 0.7f); }},
            {"semiTransparent", [](QImage &img) { ZefIconEffect::semiTransparent(img); }},
            {"overlay",
                [](QImage &img) {
                    // Kept between rounds and rebuilt only when the side changes, so that making
                    // the sample is not timed in each round.
                    static QImage over;
                    if (over.size() != img.size())
                        over = sampleImage(img.width());
                    ZefIconEffect::overlay(img, over);
                }},
            {"doublePixels",
                [](QImage &img) {
                    // Returns a new image and leaves img as it was, unlike the in-place effects
                    // above.
                    static const ZefIconEffect effect;
                    const QImage doubled = effect.doublePixels(img);
                    Q_UNUSED(doubled)
                }},
        };
        // All 48 px rows come before the 256 px ones, so the overlay image above is built once for
        // each side.
        for (int side : {48, 256}) {
            for (const auto &algorithm : algorithms)
                QTest::addRow("%s %dx%d", algorithm.first, side, side) << algorithm.second << side;
        }
    }

    // Each algorithm works in place on one image; the first round detaches it from the sample.
    void algorithm()
    {
        QFETCH(Algorithm, algorithm);
        QFETCH(int, side);
        // Made outside QBENCHMARK to keep it out of the figures. For the in-place effects, each
        // later round then starts from the result of the one before, not from a fresh sample.
        QImage img = sampleImage(side);
        QBENCHMARK { algorithm(img); }
    }
};

ZEF_TEST_GUI_MAIN(ZefIconEffectBenchmark)

#include "zeficoneffectbenchmark.moc"
