// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFGIF_H
#define ZEFGIF_H

#include <QByteArray>
#include <QColor>
#include <QVector>
#include <QtEndian>

/// An animated GIF of @p frames.size() frames on a @p width by @p height canvas; frame i is a
/// @p side by @p side square at the top left in the colour frames[i] (at most two colours).
/// The canvas may be declared far larger than the frames, so a tiny file can ask a decoder
/// for a huge allocation.
inline QByteArray zefGif(quint16 width, quint16 height, quint16 side, const QVector<QColor> &frames)
{
    const auto u16 = [](quint16 value) {
        char bytes[2];
        qToLittleEndian(value, bytes);
        return QByteArray(bytes, 2);
    };
    QVector<QColor> palette;
    for (const QColor &color : frames) {
        if (!palette.contains(color))
            palette.append(color);
    }
    palette.resize(2);

    QByteArray gif = "GIF89a" + u16(width) + u16(height) + QByteArray("\x80\0\0", 3);
    for (const QColor &color : qAsConst(palette))
        gif += char(color.red()) + QByteArray(1, char(color.green())) + char(color.blue());
    gif += QByteArray("\x21\xff\x0bNETSCAPE2.0\x03\x01\0\0\0", 19);
    for (const QColor &color : frames) {
        gif += QByteArray("\x21\xf9\x04\x04\x0a\0\0\0", 8);
        gif += '\x2c' + u16(0) + u16(0) + u16(side) + u16(side) + QByteArray("\0\x02", 2);
        // Three-bit codes: a clear code before every pixel keeps the code size from growing.
        QByteArray codes;
        quint32 bits = 0;
        int count = 0;
        const auto put = [&](quint32 code) {
            bits |= code << count;
            count += 3;
            for (; count >= 8; count -= 8, bits >>= 8)
                codes += char(bits & 0xff);
        };
        const quint32 index = quint32(palette.indexOf(color));
        for (int pixel = 0; pixel < side * side; ++pixel) {
            put(4);
            put(index);
        }
        put(5);
        if (count > 0)
            codes += char(bits & 0xff);
        for (int at = 0; at < codes.size(); at += 255) {
            const QByteArray block = codes.mid(at, 255);
            gif += char(block.size()) + block;
        }
        gif += '\0';
    }
    return gif + ';';
}

#endif
