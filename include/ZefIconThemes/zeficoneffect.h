// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONEFFECT_H
#define ZEFICONEFFECT_H

/// @file
/// ZefIconEffect, the effects of each icon group and state.

#include "zeficonthemes_export.h"

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <memory>

struct ZefIconEffectPrivate;

/// The visual effect of each icon group and state, read from the user's settings, and the
/// pixel algorithms behind the effects.
///
/// Groups are ZefIconLoader::Group values Desktop to Dialog, states ZefIconLoader::States
/// values DefaultState to SelectedState.
class ZEFICONTHEMES_EXPORT ZefIconEffect
{
public:
    /// The image effect applied for a group and state.
    enum Effects : int {
        NoEffect,
        ToGray,
        Colorize,
        ToGamma,
        DeSaturate,
        ToMonochrome,
        LastEffect,
    };

    /// Reads the user's effect settings (init()).
    ZefIconEffect();
    ~ZefIconEffect();

    /// Re-reads the effect settings of every group from the user's settings; states without a
    /// known effect name get the built-in presets. Fingerprints follow the new settings.
    void init();

    /// True when @p group and @p state have an effect other than NoEffect; false for a group or
    /// state out of range.
    bool hasEffect(int group, int state) const;

    /// A text identifying the effect settings of @p group and @p state, such as
    /// "3:0.7:notrans"; empty for a group or state out of range.
    QString fingerprint(int group, int state) const;

    /// A copy of @p image with the configured effect of @p group and @p state applied; an
    /// unchanged copy, with a warning, for a state or group out of range.
    QImage apply(const QImage &image, int group, int state) const;

    /// A copy of @p image with @p effect applied at strength @p value (clamped to 0 to 1) in the
    /// colours @p col and @p col2, then made semi-transparent when @p trans is set. An effect
    /// above ToMonochrome gives an unchanged copy and a warning; a negative one applies nothing.
    QImage apply(const QImage &image, int effect, float value, const QColor &col,
        const QColor &col2, bool trans) const;

    /// As the form with two colours, the second being the user's normal view background.
    QImage apply(const QImage &image, int effect, float value, const QColor &col, bool trans) const;

    /// The pixmap form of apply(image, group, state).
    QPixmap apply(const QPixmap &pixmap, int group, int state) const;

    /// The pixmap form of the explicit effect; an effect above ToMonochrome gives a null pixmap
    /// and a warning.
    QPixmap apply(const QPixmap &pixmap, int effect, float value, const QColor &col,
        const QColor &col2, bool trans) const;

    /// As the pixmap form with two colours, the second being the user's normal view background.
    QPixmap apply(
        const QPixmap &pixmap, int effect, float value, const QColor &col, bool trans) const;

    /// A new image of twice the width and height of @p src, each pixel a 2 x 2 block. A 1-bit
    /// image, or one whose double cannot be allocated, gives a null image.
    QImage doublePixels(const QImage &src) const;

    /// Blends every colour toward its grey by @p value (0 to 1); 0 leaves @p img untouched.
    /// Images of more than 8 bits that are not ARGB32 or RGB32 become ARGB32; indexed images
    /// change their colour table only. The same holds for the other colour algorithms.
    static void toGray(QImage &img, float value);

    /// Tints @p img with @p col by @p value (0 to 1), keeping the brightness of each colour.
    static void colorize(QImage &img, const QColor &col, float value);

    /// Blends colours darker than the average (transparent parts counting as white) toward
    /// @p black and the others toward @p white, by @p value (0 to 1).
    static void toMonochrome(QImage &img, const QColor &black, const QColor &white, float value);

    /// Scales the saturation of every colour by 1 - @p value; 1 removes all saturation. The
    /// result is bounded to no and full saturation; a NaN @p value leaves @p img as it is.
    static void deSaturate(QImage &img, float value);

    /// Gamma-corrects every channel with the exponent 1 / (2 @p value + 0.5); 0 darkens.
    static void toGamma(QImage &img, float value);

    /// Halves the alpha of @p img; an ARGB32 premultiplied image becomes ARGB32, other formats
    /// with alpha keep theirs, and formats without alpha but RGB32 stay as they are. A 1-bit
    /// image gets a checkerboard of its first transparent colour instead, or stays as it is when
    /// it has none.
    static void semiTransparent(QImage &img);

    /// The pixmap form of semiTransparent(QImage &).
    static void semiTransparent(QPixmap &pix);

    /// Draws @p overlay onto @p src in place. Both need the same depth and size; an 8-bit
    /// overlay needs a fully transparent colour and room in the colour table. On failure a
    /// warning is written and @p src stays unchanged. Premultiplied images become ARGB32.
    static void overlay(QImage &src, QImage &overlay);

private:
    Q_DISABLE_COPY(ZefIconEffect)
    const std::unique_ptr<ZefIconEffectPrivate> d;
};

#endif
