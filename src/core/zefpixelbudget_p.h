// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFPIXELBUDGET_P_H
#define ZEFPIXELBUDGET_P_H

#include <QSize>
#include <QtGlobal>

#include <cmath>

// Internal to ZefIconThemes, never installed.

/// The most device pixels any image of the library may have: no icon comes near it, and a
/// size from a buggy or hostile caller could otherwise take gigabytes and minutes.
constexpr qint64 kZefMaxImagePixels = qint64(4096) * 4096;

/// @p ratio as a device-pixel ratio: one that is not finite or not positive counts as 1.
inline qreal zefSaneRatio(qreal ratio) { return std::isfinite(ratio) && ratio > 0 ? ratio : 1.0; }

/// Whether an image of @p width by @p height device pixels stays within the budget; counted
/// in floating point, so that no product can overflow.
inline bool zefWithinPixelBudget(qreal width, qreal height)
{
    return width >= 0 && height >= 0 && width * height <= qreal(kZefMaxImagePixels);
}

/// The same for @p size logical pixels at @p ratio device pixels each.
inline bool zefWithinPixelBudget(const QSize &size, qreal ratio)
{
    return zefWithinPixelBudget(size.width() * ratio, size.height() * ratio);
}

/// The device pixels that @p size logical pixels take at @p ratio, to which a picture is drawn.
inline QSize zefDeviceSize(const QSize &size, qreal ratio)
{
    return QSize(qRound(size.width() * ratio), qRound(size.height() * ratio));
}

#endif
