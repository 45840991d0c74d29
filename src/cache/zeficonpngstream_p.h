// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONPNGSTREAM_P_H
#define ZEFICONPNGSTREAM_P_H

#include "zeficonthemes_export.h"

#include <QByteArray>
#include <QImage>

// Internal to ZefIconThemes, never installed.

/// The largest image, in pixels, that the shared cache keeps as an uncompressed PNG; larger
/// ones are compressed, so they do not crowd out the icons.
constexpr int kZefStoredPngMaxPixels = 128 * 128;

/// @p image as a PNG of uncompressed 8-bit RGBA rows. Any PNG reader reads it, and it is
/// written many times faster than a compressed PNG. A null image gives an empty array.
ZEFICONTHEMES_TESTS_EXPORT QByteArray zefStoredPng(const QImage &image);

/// Reads a PNG laid out as zefStoredPng() writes it from @p data at @p offset to the end.
/// False for anything else (other layouts, damaged or truncated bytes, more than
/// kZefStoredPngMaxPixels pixels), which is left to Qt's PNG reader.
ZEFICONTHEMES_TESTS_EXPORT bool zefReadStoredPng(
    const QByteArray &data, qint64 offset, QImage *image);

#endif
