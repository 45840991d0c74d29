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
    // Signature (8), length (4), then "IHDR" at 12 and width, height at 16 and 20.
    qToBigEndian(width, png.data() + 16);
    qToBigEndian(height, png.data() + 20);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(png.constData() + 12), 17);
    qToBigEndian(quint32(crc), png.data() + 29);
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
