// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFPIXELS_H
#define ZEFPIXELS_H

// Test helper: the pixels fixtures are drawn in, and reading back the pixels of what was drawn.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPixmap>

/// A PNG of @p side by @p side pixels of one @p color, so that a pixel tells which file was
/// drawn.
inline QByteArray zefSolidPng(int side, const QColor &color)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

/// The pixels of @p pixmap in one format, so that images compare by content.
inline QImage zefArgb(const QPixmap &pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

/// The colour, with its alpha, of the middle device pixel of @p pixmap, in 8 bits a channel as
/// the fixtures' colours are made: a premultiplied or deeper picture gives the same colour, and
/// a transparent middle does not pass for an opaque one.
inline QColor zefCentre(const QPixmap &pixmap)
{
    const QImage image = zefArgb(pixmap);
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

#endif
