// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONPNGSTREAM_P_H
#define ZEFICONPNGSTREAM_P_H

#include "zeficonthemes_export.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

// Internal to ZefIconThemes, never installed.

/// The largest image, in pixels, that the shared cache's PNGs are written and read for by
/// zefStoredPng() and zefReadStoredPng(); larger ones are left to Qt's PNG writer and reader.
constexpr int kZefStoredPngMaxPixels = 128 * 128;

/// The largest image, in pixels, whose rows zefStoredPng() keeps uncompressed: a few kilobytes,
/// where compressing would cost more time than copying the bytes it saves.
constexpr int kZefPngAlwaysStoredPixels = 32 * 32;

/// @p image as a PNG of unfiltered 8-bit RGBA rows, in stored deflate blocks up to
/// kZefPngAlwaysStoredPixels pixels, above that in fixed-code blocks of repeated pixels unless
/// those come out larger. Any PNG reader reads it, and it is written several times faster than
/// by Qt. A null image gives an empty array.
ZEFICONTHEMES_TESTS_EXPORT QByteArray zefStoredPng(const QImage &image);

/// The width and height that the header of the PNG at @p offset of @p data gives, read without
/// decoding anything; an invalid size when no PNG signature and header chunk are there.
ZEFICONTHEMES_TESTS_EXPORT QSize zefPngSize(const QByteArray &data, qint64 offset);

/// Reads a PNG laid out as zefStoredPng() writes it, now or in earlier versions (stored blocks
/// only), from @p data at @p offset to the end; its deflate stream may be any valid one. False
/// for anything else (other layouts or filters, damaged or truncated bytes, more than
/// kZefStoredPngMaxPixels pixels), which is left to Qt's PNG reader.
ZEFICONTHEMES_TESTS_EXPORT bool zefReadStoredPng(
    const QByteArray &data, qint64 offset, QImage *image);

#endif
