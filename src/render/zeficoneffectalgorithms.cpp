// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "render/zeficoneffect_p.h"
#include "render/zeficonimageedit_p.h"
#include "zeficoneffect.h"

#include <QDebug>

#include <climits>
#include <cmath>
#include <cstring>

// Rewrites image colours and alpha in place for the icon effects, doubles image size and lays one
// image over another. The colour effects wrap the caller's image in a ZefIEImgEdit, walk mPixels
// values from mData and keep each value's alpha. The wrapper holds a reference, so converting to
// ARGB32 replaces the caller's image, which must outlive the wrapper. An indexed image changes
// only when the wrapper is destroyed and hands its table back. Transparency and overlay code
// chooses its path by format or depth instead.
ZefIEImgEdit::ZefIEImgEdit(QImage &image)
    : mImg(image)
{
    if (mImg.depth() > 8) {
        // Both accepted formats hold one QRgb per pixel with colours not multiplied by alpha;
        // premultiplied images are converted too.
        if (mImg.format() != QImage::Format_ARGB32 && mImg.format() != QImage::Format_RGB32)
            mImg = mImg.convertToFormat(QImage::Format_ARGB32);
        // Rows of 32-bit pixels have no padding, so the whole image can be walked as one run of
        // width times height values.
        mData = reinterpret_cast<QRgb *>(mImg.bits());
        mPixels = unsigned(mImg.width()) * unsigned(mImg.height());
    } else {
        // A null image, or an 8-bit one without a colour table, gives zero entries here, so the
        // loops over mPixels do nothing.
        mColors = mImg.colorTable();
        mData = mColors.data();
        mPixels = unsigned(mColors.size());
    }
}

ZefIEImgEdit::~ZefIEImgEdit()
{
    // Pixels of deeper images were edited in place; only the copied table has to go back.
    if (mImg.depth() <= 8)
        mImg.setColorTable(mColors);
}

namespace {

// The weights add up to 32, so the shift by 5 divides exactly: white stays 255, and equal channels
// keep their value.
int grayOf(QRgb rgb) { return (11 * qRed(rgb) + 16 * qGreen(rgb) + 5 * qBlue(rgb)) >> 5; }

// The low eight bits of the truncated value. Done in floating point so that a huge, infinite or
// NaN product (from a strength far outside 0 to 1) cannot hit an undefined integer conversion.
int lowByte(double x)
{
    // In range, 300.7 becomes 44 and -1.5 becomes 255. NaN fails both comparisons and falls
    // through to the zero below.
    if (x > -2147483648.0 && x < 2147483648.0)
        return int(x) & 0xff;
    if (!std::isfinite(x))
        return 0;
    // Gives the same byte as the integer path: -2147483649 leaves -1, which is raised to 255.
    double low = std::fmod(std::trunc(x), 256.0);
    if (low < 0)
        low += 256.0;
    return int(low);
}

// Mixes a colour toward a target by a strength from 0 to 1, in 8-bit steps.
struct Blend
{
    // The two weights always add up to 255. At 0.5 they are 127 and 128.
    explicit Blend(float value)
        : mVal(lowByte(255.0 * double(value)))
        , mInv(255 - mVal)
    { }

    // Dividing by 256 rather than 255 rounds down: even at full strength a target of 255 gives
    // 254, and at strength 0 an x of 255 gives 254. Callers therefore return early when the
    // strength is 0.
    int channel(int target, int x) const { return (target * mVal + x * mInv) >> 8; }

    QRgb toward(QRgb target, QRgb rgb) const
    {
        return qRgba(channel(qRed(target), qRed(rgb)), channel(qGreen(target), qGreen(rgb)),
            channel(qBlue(target), qBlue(rgb)), qAlpha(rgb));
    }

    // Must stay declared before mInv, which is computed from it; members are initialised in
    // declaration order.
    const int mVal;
    const int mInv;
};

// Maps gray onto a ramp from black through the tint channel at 128 up to near white. With tc 200,
// gray 64 gives 100, 128 gives 200 and 192 gives 227.
int tinted(float tc, int gray)
{
    if (gray < 128) {
        const float c = tc * (1.0f / 128.0f) * float(gray);
        return lowByte(c);
    }
    if (gray == 128)
        return lowByte(tc);
    const float c = (2.0f - tc * (1.0f / 128.0f)) * float(gray - 128) + tc - 1.0f;
    return lowByte(c);
}

// Shifting the whole value halves the alpha, and the mask drops the bit that falls from alpha into
// red: 0x80123456 becomes 0x40123456. Colours are kept, so premultiplied pixels must be converted
// first.
void halveAlpha(QRgb *rgb, qsizetype count)
{
    for (QRgb *end = rgb + count; rgb != end; ++rgb)
        *rgb = ((*rgb >> 1) & 0x7f000000) | (*rgb & 0x00ffffff);
}

// Bounded before the conversion: a strength far outside 0 to 1 would not fit an int.
int saturation(int s, float value)
{
    // Adding 0.5 rounds to nearest: s 200 at strength 0.25 gives 150. Negative strengths raise the
    // saturation, up to 255.
    return int(qBound(0.0, s * (1.0 - double(value)) + 0.5, 255.0));
}

void halveAlphaRows(QImage &img)
{
    for (int y = 0; y < img.height(); ++y)
        halveAlpha(reinterpret_cast<QRgb *>(img.scanLine(y)), img.width());
}

void setMonoPixel(QImage &img, int x, int y, bool on)
{
    // Eight pixels share a byte. For x = 10 it is byte 1, with bit 0x04 in MonoLSB and 0x20 in
    // Mono.
    uchar *byte = img.scanLine(y) + (x >> 3);
    const uchar bit
        = img.format() == QImage::Format_MonoLSB ? uchar(1u << (x & 7)) : uchar(0x80u >> (x & 7));
    *byte = on ? uchar(*byte | bit) : uchar(*byte & ~bit);
}

// 1-bit images have no alpha steps, so a checkerboard of the transparent colour stands in.
void checkerMono(QImage &img)
{
    const QVector<QRgb> table = img.colorTable();
    int transColor = -1;
    for (int i = 0; i < table.size(); ++i) {
        if (qAlpha(table[i]) < 127) {
            transColor = i;
            break;
        }
    }
    // Without a transparent entry there is nothing to draw the checkerboard with, so the image
    // stays unchanged.
    if (transColor < 0)
        return;
    img.setColor(transColor, 0);
    for (int y = 0; y < img.height(); ++y) {
        // The start column alternates between 0 and 1 by row. The pixel bit is the colour index
        // itself, so it is set only when the transparent colour is entry 1.
        for (int x = y % 2; x < img.width(); x += 2)
            setMonoPixel(img, x, y, transColor != 0);
    }
}

void overlayIndexed(QImage &src, const QImage &overlay)
{
    // Overlay indices are shifted past the source's colours and must still fit in one byte.
    if (src.colorCount() + overlay.colorCount() > 255) {
        // A plain warning: the image algorithms have always reported on Qt's default category.
        qWarning() << "Too many colors in src + overlay!";
        return;
    }
    int trans = -1;
    for (int i = 0; i < overlay.colorCount(); ++i) {
        if (qAlpha(overlay.color(i)) == 0) {
            trans = i;
            break;
        }
    }
    if (trans < 0) {
        // A plain warning: the image algorithms have always reported on Qt's default category.
        qWarning() << "transparent pixel not found!";
        return;
    }
    qWarning("transparent pixel found at %d", trans);

    // Taken before the table grows, because it is the offset of the appended colours: with 16
    // source colours, overlay index 3 becomes 19.
    const int nc = src.colorCount();
    src.setColorCount(nc + overlay.colorCount());
    for (int i = 0; i < overlay.colorCount(); ++i)
        src.setColor(nc + i, overlay.color(i));
    for (int y = 0; y < src.height(); ++y) {
        uchar *line = src.scanLine(y);
        const uchar *over = overlay.constScanLine(y);
        for (int x = 0; x < src.width(); ++x) {
            // Compares indices, not alpha: only the first fully transparent entry lets the source
            // show through.
            if (over[x] != trans)
                line[x] = uchar(over[x] + nc);
        }
    }
}

// Expects unpremultiplied 32-bit images of equal size, which overlay() arranges. An overlay alpha
// of 128 mixes 200 over 100 to 149.
void overlayBlended(QImage &src, const QImage &overlay)
{
    for (int y = 0; y < src.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(src.scanLine(y));
        const QRgb *over = reinterpret_cast<const QRgb *>(overlay.constScanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const int a1 = qAlpha(over[x]);
            const auto mix = [a1](int o, int s) { return (a1 * o + (255 - a1) * s) >> 8; };
            // The result is as opaque as the more opaque of the two pixels.
            line[x]
                = qRgba(mix(qRed(over[x]), qRed(line[x])), mix(qGreen(over[x]), qGreen(line[x])),
                    mix(qBlue(over[x]), qBlue(line[x])), qMax(a1, qAlpha(line[x])));
        }
    }
}

} // namespace

void ZefIconEffect::toGray(QImage &img, float value)
{
    if (value == 0.0f)
        return;
    ZefIEImgEdit ii(img);
    QRgb *const end = ii.mData + ii.mPixels;
    // Full strength is written directly, because Blend would darken white to 254.
    if (value == 1.0f) {
        for (QRgb *rgb = ii.mData; rgb != end; ++rgb) {
            const int gray = grayOf(*rgb);
            *rgb = qRgba(gray, gray, gray, qAlpha(*rgb));
        }
        return;
    }
    const Blend blend(value);
    for (QRgb *rgb = ii.mData; rgb != end; ++rgb) {
        const int gray = grayOf(*rgb);
        *rgb = blend.toward(qRgb(gray, gray, gray), *rgb);
    }
}

void ZefIconEffect::colorize(QImage &img, const QColor &col, float value)
{
    if (value == 0.0f)
        return;
    ZefIEImgEdit ii(img);
    const float rc = float(col.red());
    const float gc = float(col.green());
    const float bc = float(col.blue());
    const Blend blend(value);
    for (QRgb *rgb = ii.mData, *end = ii.mData + ii.mPixels; rgb != end; ++rgb) {
        const int gray = grayOf(*rgb);
        // Each channel is tinted from the pixel's gray alone; the original colour returns only
        // through the blend below.
        const QRgb tint = qRgb(tinted(rc, gray), tinted(gc, gray), tinted(bc, gray));
        *rgb = blend.toward(tint, *rgb);
    }
}

void ZefIconEffect::toMonochrome(QImage &img, const QColor &black, const QColor &white, float value)
{
    if (value == 0.0f)
        return;
    ZefIEImgEdit ii(img);
    // Avoids dividing zero by zero when the threshold is computed.
    if (ii.mPixels == 0)
        return;
    QRgb *const end = ii.mData + ii.mPixels;

    // The threshold is the mean gray as seen over white, so transparent pixels count as 255: one
    // opaque black and one clear pixel give 127.5. For indexed images each table entry counts
    // once, however many pixels use it.
    double sum = 0;
    bool grayOnly = true;
    for (const QRgb *rgb = ii.mData; rgb != end; ++rgb) {
        const int alpha = qAlpha(*rgb);
        sum += grayOf(*rgb) * alpha + 255 * (255 - alpha);
        grayOnly = grayOnly && qRed(*rgb) == qGreen(*rgb) && qGreen(*rgb) == qBlue(*rgb);
    }
    const double medium = sum / (255.0 * double(ii.mPixels));

    const QRgb dark = black.rgb();
    const QRgb light = white.rgb();
    const Blend blend(value);
    for (QRgb *rgb = ii.mData; rgb != end; ++rgb) {
        // A value equal to the mean goes dark, so a uniform opaque image becomes entirely dark.
        const int key = grayOnly ? qRed(*rgb) : grayOf(*rgb);
        *rgb = blend.toward(key <= medium ? dark : light, *rgb);
    }
}

void ZefIconEffect::deSaturate(QImage &img, float value)
{
    // Comparisons with NaN are false, so the bounds in saturation() could not hold it.
    if (value == 0.0f || std::isnan(value))
        return;
    ZefIEImgEdit ii(img);
    QColor color;
    int h, s, v;
    for (QRgb *rgb = ii.mData, *end = ii.mData + ii.mPixels; rgb != end; ++rgb) {
        color.setRgb(qRed(*rgb), qGreen(*rgb), qBlue(*rgb));
        color.getHsv(&h, &s, &v);
        color.setHsv(h, saturation(s, value), v);
        *rgb = qRgba(color.red(), color.green(), color.blue(), qAlpha(*rgb));
    }
}

// Strength 0 is not neutral here, so there is no early return: it gives exponent 2 and turns 128
// into 64. Strength 0.25 gives exponent 1, and higher values brighten.
void ZefIconEffect::toGamma(QImage &img, float value)
{
    ZefIEImgEdit ii(img);
    const float gamma = float(1.0 / (double(2.0f * value) + 0.5));
    const auto corrected = [gamma](int x) { return lowByte(powf(x / 255.0f, gamma) * 255.0f); };
    for (QRgb *rgb = ii.mData, *end = ii.mData + ii.mPixels; rgb != end; ++rgb) {
        *rgb = qRgba(
            corrected(qRed(*rgb)), corrected(qGreen(*rgb)), corrected(qBlue(*rgb)), qAlpha(*rgb));
    }
}

void ZefIconEffect::semiTransparent(QImage &img)
{
    switch (img.format()) {
    case QImage::Format_ARGB32_Premultiplied:
        // The image is left in ARGB32 for the caller.
        img = img.convertToFormat(QImage::Format_ARGB32);
        halveAlphaRows(img);
        return;
    case QImage::Format_ARGB32:
    case QImage::Format_RGB32:
        halveAlphaRows(img);
        return;
    case QImage::Format_Indexed8: {
        QVector<QRgb> table = img.colorTable();
        // Only the table changes; the pixels keep their indices.
        halveAlpha(table.data(), table.size());
        img.setColorTable(table);
        return;
    }
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        checkerMono(img);
        return;
    default:
        break;
    }
    // Any other layout with alpha (16-bit PNGs decode to RGBA64) goes through ARGB32 and back.
    if (!img.hasAlphaChannel())
        return;
    // Remembered before the conversion so that the caller gets the same format back.
    const QImage::Format format = img.format();
    QImage argb = img.convertToFormat(QImage::Format_ARGB32);
    halveAlphaRows(argb);
    img = argb.convertToFormat(format);
}

void ZefIconEffect::semiTransparent(QPixmap &pix)
{
    QImage img = zefImageWithAlpha(pix);
    semiTransparent(img);
    pix.convertFromImage(img);
}

QImage zefImageWithAlpha(const QPixmap &pix)
{
    // Qt stores a pixmap without transparent pixels in an opaque format, where halving the
    // alpha would not show; the caller of a pixmap cannot choose that format.
    const QImage img = pix.toImage();
    // Images of up to 8 bits keep their alpha in the colour table and need no conversion.
    if (img.depth() > 8 && !img.hasAlphaChannel())
        return img.convertToFormat(QImage::Format_ARGB32);
    return img;
}

QImage ZefIconEffect::doublePixels(const QImage &src) const
{
    const int w = src.width();
    const int h = src.height();
    // Pixels smaller than a byte cannot be copied by the whole-byte loop below.
    if (src.depth() == 1) {
        // A plain warning: the image algorithms have always reported on Qt's default category.
        qWarning() << "image depth 1 not supported";
        return QImage();
    }
    // Twice a huge side does not fit an int, and a failed allocation has no memory behind it.
    if (src.isNull() || 2 * qint64(w) > INT_MAX || 2 * qint64(h) > INT_MAX)
        return QImage();
    QImage dst(w * 2, h * 2, src.format());
    if (dst.isNull())
        return QImage();

    // Whole pixels of every depth from 8 to 64 bits; a byte at a time would double bytes.
    const size_t bytes = size_t(src.depth() / 8);
    // The copied pixels are only indices in an indexed image, so they need the same table.
    dst.setColorTable(src.colorTable());
    for (int y = 0; y < h; ++y) {
        const uchar *in = src.constScanLine(y);
        uchar *out = dst.scanLine(2 * y);
        for (int x = 0; x < w; ++x) {
            // Pixels A B become A A B B; at 4 bytes each, B fills bytes 8 to 15.
            std::memcpy(out + 2 * size_t(x) * bytes, in + size_t(x) * bytes, bytes);
            std::memcpy(out + (2 * size_t(x) + 1) * bytes, in + size_t(x) * bytes, bytes);
        }
        // The finished row is duplicated below itself, completing each two-by-two block.
        std::memcpy(dst.scanLine(2 * y + 1), out, size_t(dst.bytesPerLine()));
    }
    return dst;
}

// Mismatched or unsupported images are reported and not blended. Both arguments may come back
// converted to ARGB32.
void ZefIconEffect::overlay(QImage &src, QImage &overlay)
{
    if (src.depth() != overlay.depth()) {
        // A plain warning: the image algorithms have always reported on Qt's default category.
        qWarning().nospace() << "Image depth src (" << src.depth() << ") != overlay "
                             << "(" << overlay.depth() << ")!";
        return;
    }
    // The helpers use the source's bounds to index the overlay's rows too.
    if (src.size() != overlay.size()) {
        // A plain warning: the image algorithms have always reported on Qt's default category.
        qWarning() << "Image size src != overlay";
        return;
    }
    // The mixing formula weights colours by alpha itself, so they must not already be multiplied
    // by it.
    if (src.format() == QImage::Format_ARGB32_Premultiplied)
        src = src.convertToFormat(QImage::Format_ARGB32);

    if (overlay.format() == QImage::Format_RGB32) {
        // A plain warning: the image algorithms have always reported on Qt's default category.
        qWarning() << "Overlay doesn't have alpha buffer!";
        return;
    }
    if (overlay.format() == QImage::Format_ARGB32_Premultiplied)
        overlay = overlay.convertToFormat(QImage::Format_ARGB32);

    if (src.depth() == 1) {
        // A plain warning: the image algorithms have always reported on Qt's default category.
        qWarning() << "1bpp not supported!";
        return;
    }
    if (src.depth() == 8)
        overlayIndexed(src, overlay);
    else if (src.depth() == 32)
        overlayBlended(src, overlay);
    // Other depths have neither a colour table nor 32-bit pixels to blend; they stay as they are.
}
