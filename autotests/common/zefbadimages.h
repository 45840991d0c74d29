// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFBADIMAGES_H
#define ZEFBADIMAGES_H

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QtEndian>

#include <zlib.h>

/// A valid 1 by 1 PNG whose header claims @p width by @p height pixels, with the header's
/// checksum fixed, so that only the declared size is wrong.
inline QByteArray zefPngClaiming(quint32 width, quint32 height)
{
    QImage pixel(1, 1, QImage::Format_ARGB32);
    pixel.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    pixel.save(&buffer, "PNG");
    // Signature (8), length (4), then "IHDR" at 12 and width, height at 16 and 20; the
    // checksum of type and data follows at 29.
    if (png.size() < 33)
        return QByteArray();
    char size[8];
    qToBigEndian(width, size);
    qToBigEndian(height, size + 4);
    png.replace(16, 8, size, 8);
    char crc[4];
    qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef *>(png.constData() + 12), 17)), crc);
    png.replace(29, 4, crc, 4);
    return png;
}

/// An XPM whose first line declares @p side by @p side pixels and holds a single row.
inline QByteArray zefXpmClaiming(int side)
{
    return "/* XPM */\nstatic const char *x[] = {\n\"" + QByteArray::number(side) + ' '
        + QByteArray::number(side) + " 1 1\",\n\"a c #ff0000\",\n\"a\"\n};\n";
}

/// An SVG whose text expands, entity by entity, to ten to the power @p levels copies of "ha".
inline QByteArray zefEntityBomb(int levels)
{
    QByteArray doc = "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [\n<!ENTITY e0 \"ha\">\n";
    for (int level = 1; level <= levels; ++level) {
        const QByteArray reference = "&e" + QByteArray::number(level - 1) + ';';
        doc += "<!ENTITY e" + QByteArray::number(level) + " \"" + reference.repeated(10) + "\">\n";
    }
    return doc + "]>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"><text>&e"
        + QByteArray::number(levels) + ";</text></svg>\n";
}

#endif
