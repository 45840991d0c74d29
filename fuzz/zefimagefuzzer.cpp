// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Image creation from arbitrary bytes in every format the loader reads, then every effect on
// the result, converted to each pixel format the effects treat apart.
#include "zeffuzzenvironment.h"
#include "zeffuzzfiles.h"

#include "loader/zeficonloader_p.h"
#include <zeficoncolors.h>
#include <zeficoneffect.h>
#include <zeficonloader.h>
#include <zeficontheme.h>

#include <QBuffer>
#include <QImageReader>

namespace {

const char *const kExtensions[] = {".png", ".svg", ".svgz", ".xpm", ".ico", ""};

// Besides the decoded image's own format: every format Qt's decoders yield, and the 16- and
// 24-bit ones the effects treat apart.
const QImage::Format kFormats[] = {
    QImage::Format_ARGB32,
    QImage::Format_RGB32,
    QImage::Format_ARGB32_Premultiplied,
    QImage::Format_RGB16,
    QImage::Format_RGB888,
    QImage::Format_RGBA64,
    QImage::Format_RGBX64,
    QImage::Format_RGBA64_Premultiplied,
    QImage::Format_ARGB8565_Premultiplied,
    QImage::Format_Indexed8,
    QImage::Format_Grayscale8,
    QImage::Format_Grayscale16,
    QImage::Format_Mono,
    QImage::Format_MonoLSB,
};

// Raster decoders allocate the whole image before it is scaled; large ones only slow the fuzzer.
constexpr qint64 kMaxOwnPixels = 256 * 256;
// The effects treat every pixel alike, so a small image reaches all their branches.
constexpr int kEffectSide = 32;

struct Loaders
{
    // Made while the theme that follows the colour scheme is current, then while none is.
    std::unique_ptr<ZefIconLoader> recolouring;
    std::unique_ptr<ZefIconLoader> plain;
};

Loaders &loaders()
{
    static Loaders sLoaders;
    return sLoaders;
}

void makeLoaders()
{
    static ZefFuzzFiles sTheme;
    sTheme.addFile(QStringLiteral("icons/zeffuzzcolors/index.theme"),
        QByteArrayLiteral("[Icon Theme]\nName=Colours\nFollowsColorScheme=true\n"
                          "Directories=scalable\n[scalable]\nSize=16\nType=Scalable\n"));
    sTheme.addFolder(QStringLiteral("icons/zeffuzzcolors/scalable"));
    sTheme.mount();
    ZefIconTheme::forceThemeForTests(QStringLiteral("zeffuzzcolors"));
    loaders().recolouring = std::make_unique<ZefIconLoader>(QStringLiteral("zeffuzz"));
    ZefIconTheme::forceThemeForTests(QStringLiteral("hicolor"));
    loaders().plain = std::make_unique<ZefIconLoader>(QStringLiteral("zeffuzz"));
}

bool smallEnough(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    const QImageReader reader(&buffer);
    const QSize own = reader.size();
    return !own.isValid() || qint64(own.width()) * own.height() <= kMaxOwnPixels;
}

struct EffectParameters
{
    float value;
    QColor color;
    QColor other;
};

void applyEffectsAt(const QImage &image, QImage::Format format, const EffectParameters &parameters)
{
    const ZefIconEffect effect;
    const float value = parameters.value;
    const QColor &color = parameters.color;
    const QColor &other = parameters.other;
    const QImage converted = image.convertToFormat(format);
    for (int which = ZefIconEffect::NoEffect; which <= ZefIconEffect::LastEffect; ++which)
        effect.apply(converted, which, value, color, other, which % 2 == 0);
    effect.doublePixels(converted);
    QImage edited = converted;
    ZefIconEffect::toGray(edited, value);
    ZefIconEffect::colorize(edited, color, value);
    ZefIconEffect::toMonochrome(edited, color, other, value);
    ZefIconEffect::deSaturate(edited, value);
    ZefIconEffect::toGamma(edited, value);
    ZefIconEffect::semiTransparent(edited);
    QImage target = converted;
    QImage overlay = image.convertToFormat(format);
    ZefIconEffect::overlay(target, overlay);
}

void applyEffects(const QImage &image, const EffectParameters &parameters)
{
    applyEffectsAt(image, image.format(), parameters);
    for (const QImage::Format format : kFormats)
        applyEffectsAt(image, format, parameters);
    // The pixmap forms, once: they convert to an image and back.
    const ZefIconEffect effect;
    QPixmap pixmap = QPixmap::fromImage(image);
    effect.apply(pixmap, ZefIconEffect::ToGray, parameters.value, parameters.color, true);
    effect.apply(pixmap, ZefIconLoader::Desktop, ZefIconLoader::DisabledState);
    ZefIconEffect::semiTransparent(pixmap);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    zefFuzzSetUp();
    makeLoaders();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ZefFuzzInput input(data, size);
    const quint8 choice = input.byte();
    const QString path = QLatin1String(":/zeffuzz/icon")
        + QLatin1String(kExtensions[choice % (sizeof kExtensions / sizeof *kExtensions)]);
    ZefIconLoader *loader = choice & 0x80 ? loaders().recolouring.get() : loaders().plain.get();
    const QSize wanted(input.byte() % 65, input.byte() % 65);
    const qreal scale = 1 + input.byte() % 3 / 2.0;
    const auto state = ZefIconLoader::States(input.byte() % ZefIconLoader::LastState);
    EffectParameters parameters;
    parameters.value = input.real();
    parameters.color = QColor::fromRgba(input.dword());
    parameters.other = QColor::fromRgba(input.dword());
    const QByteArray file = input.rest();
    if (!smallEnough(file))
        return 0;
    ZefFuzzFiles files;
    files.addFile(path.mid(2), file);
    files.mount();

    const QImage image = ZefIconLoaderPrivate::get(loader)->createIconImage(
        path, wanted, scale, state, ZefIconColors());
    if (image.isNull())
        return 0;
    if (image.width() > kEffectSide || image.height() > kEffectSide)
        applyEffects(image.scaled(kEffectSide, kEffectSide, Qt::KeepAspectRatio), parameters);
    else
        applyEffects(image, parameters);
    return 0;
}
