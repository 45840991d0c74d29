// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFFRAMESTRIP_H
#define ZEFFRAMESTRIP_H

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

/// The solid colour of frame @p index in images made by zefWriteFrameStrip(), so that a pixel
/// tells which frame was cut.
inline QColor zefFrameColor(int index)
{
    return QColor(QColor::fromHsv(index * 37 % 360, 255, 255).rgb());
}

/// Writes a PNG of @p columns by @p rows square frames of @p side pixels, numbered row by row,
/// each filled with zefFrameColor() of its number. Returns false on failure.
inline bool zefWriteFrameStrip(const QString &path, int side, int columns, int rows)
{
    QImage image(side * columns, side * rows, QImage::Format_ARGB32);
    QPainter painter(&image);
    for (int index = 0; index < columns * rows; ++index)
        painter.fillRect(
            index % columns * side, index / columns * side, side, side, zefFrameColor(index));
    painter.end();
    QDir().mkpath(QFileInfo(path).absolutePath());
    return image.save(path, "PNG");
}

#endif
