// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFGZIP_H
#define ZEFGZIP_H

#include <QByteArray>

#include <zlib.h>

#include <algorithm>

/// One gzip member of @p head, then @p length bytes made of @p pattern repeated, then @p tail.
/// The middle is fed in chunks, so a large member never exists uncompressed in memory.
/// Empty on a zlib failure.
inline QByteArray zefGzip(const QByteArray &head, const QByteArray &pattern, qint64 length,
    const QByteArray &tail = QByteArray())
{
    z_stream stream = {};
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return QByteArray();
    QByteArray chunk;
    while (chunk.size() < 1024 * 1024 && !pattern.isEmpty())
        chunk += pattern;
    QByteArray out;
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    const auto feed = [&](const QByteArray &input, qint64 size, int flush) {
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.constData()));
        stream.avail_in = uInt(size);
        do {
            stream.next_out = reinterpret_cast<Bytef *>(buffer.data());
            stream.avail_out = uInt(buffer.size());
            deflate(&stream, flush);
            out.append(buffer.constData(), buffer.size() - int(stream.avail_out));
        } while (stream.avail_out == 0);
    };
    feed(head, head.size(), Z_NO_FLUSH);
    for (qint64 left = chunk.isEmpty() ? 0 : length; left > 0;) {
        const qint64 take = std::min<qint64>(left, chunk.size());
        feed(chunk, take, Z_NO_FLUSH);
        left -= take;
    }
    feed(tail, tail.size(), Z_FINISH);
    deflateEnd(&stream);
    return out;
}

/// @p plain as one gzip member.
inline QByteArray zefGzip(const QByteArray &plain) { return zefGzip(plain, QByteArray(), 0); }

#endif
