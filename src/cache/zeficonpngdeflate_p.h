// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONPNGDEFLATE_P_H
#define ZEFICONPNGDEFLATE_P_H

#include <QtGlobal>

// Internal to ZefIconThemes, never installed.

/// Bytes of the zlib stream zefDeflateStored() writes for @p size bytes.
qint64 zefDeflateStoredSize(qint64 size);

/// Writes @p size bytes of @p data to @p out as a zlib stream of stored deflate blocks, exactly
/// zefDeflateStoredSize(@p size) bytes.
void zefDeflateStored(const uchar *data, qint64 size, uchar *out);

/// Writes @p size bytes of PNG rows, @p stride bytes each, to @p out as a zlib stream of
/// fixed-code deflate blocks that repeat the previous pixel or the pixel above. Returns the
/// bytes written, or -1 when they would not fit into @p capacity bytes.
qint64 zefDeflateRuns(const uchar *rows, qint64 size, qint64 stride, uchar *out, qint64 capacity);

#endif
