// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFBLANKPNG_H
#define ZEFBLANKPNG_H

#include <QByteArray>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>

/// A PNG of @p width by @p height transparent RGBA pixels, laid out as Qt's writer lays out
/// one: a header chunk, one data chunk and the end. Its rows are deflated as they are made, by
/// zlib's run-length strategy, so that a picture of gigabytes never exists uncompressed and
/// takes about a thousandth of its size. Empty on a zlib failure.
inline QByteArray zefBlankPng(quint32 width, quint32 height)
{
    const auto chunk = [](const char *type, const QByteArray &payload) -> QByteArray {
        QByteArray bytes(4, Qt::Uninitialized);
        qToBigEndian(quint32(payload.size()), bytes.data());
        const QByteArray typed = QByteArray(type, 4).append(payload);
        QByteArray crc(4, Qt::Uninitialized);
        qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()),
                         uInt(typed.size()))),
            crc.data());
        return bytes + typed + crc;
    };
    QByteArray header(13, '\0');
    qToBigEndian(width, header.data());
    qToBigEndian(height, header.data() + 4);
    header[8] = 8; // bits per channel
    header[9] = 6; // RGBA

    z_stream stream = {};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15, 9, Z_RLE) != Z_OK)
        return QByteArray();
    const QByteArray zeros(1 << 20, '\0');
    QByteArray data;
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    // Each row is a filter byte and its pixels, all zero.
    qint64 left = qint64(height) * (1 + qint64(width) * 4);
    int flush = Z_NO_FLUSH;
    while (flush != Z_FINISH) {
        const qint64 take = std::min<qint64>(left, zeros.size());
        left -= take;
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
        stream.avail_in = uInt(take);
        do {
            stream.next_out = reinterpret_cast<Bytef *>(buffer.data());
            stream.avail_out = uInt(buffer.size());
            deflate(&stream, flush);
            data.append(buffer.constData(), buffer.size() - int(stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    return png.append(chunk("IHDR", header)).append(chunk("IDAT", data)).append(chunk("IEND", {}));
}

#endif
