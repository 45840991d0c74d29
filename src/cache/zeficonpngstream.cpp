// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The shared cache stores finished pixmaps as PNG. Qt's writer filters and compresses, which
// costs more than rendering a small icon; these icons are written with their own quick deflate
// streams instead, and read back without a general PNG decoder.
#include "cache/zeficonpngstream_p.h"

#include "cache/zeficonpngdeflate_p.h"

#include <QtEndian>

#include <climits>
#include <cstring>
#include <memory>

#include <libdeflate.h>

namespace {

const char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr int kSignatureSize = 8;
// Bit depth 8, colour type 6 (RGBA), deflate, adaptive filtering, no interlace.
const uchar kRgbaLayout[] = {8, 6, 0, 0, 0};
// Signature, the header chunk, the image data chunk's framing and the end chunk.
constexpr int kPngFraming = kSignatureSize + 25 + 12 + 12;

void putU32(char *at, quint32 value) { qToBigEndian(value, reinterpret_cast<uchar *>(at)); }

// One chunk whose payload was written in place: its length, then its CRC after the payload.
char *closeChunk(char *chunkStart, char *payloadEnd)
{
    const qint64 length = payloadEnd - chunkStart - 8;
    putU32(chunkStart, quint32(length));
    const quint32 crc = libdeflate_crc32(0, chunkStart + 4, size_t(length + 4));
    putU32(payloadEnd, crc);
    return payloadEnd + 4;
}

QRgb straight(QRgb pixel)
{
    // Icons are mostly fully transparent or fully opaque, where nothing needs dividing.
    switch (qAlpha(pixel)) {
    case 0:
        return 0;
    case 255:
        return pixel;
    default:
        return qUnpremultiply(pixel);
    }
}

// Non-premultiplied RGBA bytes of one row, the layout of PNG colour type 6.
void rgbaRow(const QImage &image, int y, uchar *out)
{
    const QRgb *pixels = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    const int width = image.width();
    const bool premultiplied = image.format() == QImage::Format_ARGB32_Premultiplied;
    for (int x = 0; x < width; ++x) {
        const QRgb pixel = premultiplied ? straight(pixels[x]) : pixels[x];
        qToBigEndian(quint32((pixel << 8) | (pixel >> 24)), out + 4 * x);
    }
}

// The image data as PNG rows, each a filter byte (none) and the row's RGBA bytes.
QByteArray pngRows(const QImage &image, qint64 rowBytes)
{
    QByteArray rows(int((rowBytes + 1) * image.height()), Qt::Uninitialized);
    uchar *at = reinterpret_cast<uchar *>(rows.data());
    for (int y = 0; y < image.height(); ++y, at += rowBytes + 1) {
        at[0] = 0;
        rgbaRow(image, y, at + 1);
    }
    return rows;
}

// The zlib stream of @p rows at @p out, which has room for stored blocks; its length.
qint64 writeImageData(const QByteArray &rows, qint64 stride, qint64 pixels, uchar *out)
{
    const uchar *data = reinterpret_cast<const uchar *>(rows.constData());
    const qint64 storedSize = zefDeflateStoredSize(rows.size());
    if (pixels > kZefPngAlwaysStoredPixels) {
        const qint64 written = zefDeflateRuns(data, rows.size(), stride, out, storedSize);
        if (written >= 0)
            return written;
    }
    zefDeflateStored(data, rows.size(), out);
    return storedSize;
}

struct DecompressorDeleter
{
    void operator()(libdeflate_decompressor *decompressor) const
    {
        libdeflate_free_decompressor(decompressor);
    }
};

// One decompressor for each thread that reads values, made on its first read.
libdeflate_decompressor *threadDecompressor()
{
    thread_local const std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(
        libdeflate_alloc_decompressor());
    return decompressor.get();
}

/// A bounds-checked reader over the bytes of one value.
class Cursor
{
public:
    Cursor(const char *data, qint64 size)
        : mData(data)
        , mSize(size)
    { }

    bool has(qint64 count) const { return count >= 0 && mSize - mAt >= count; }
    const char *take(qint64 count)
    {
        if (!has(count))
            return nullptr;
        const char *at = mData + mAt;
        mAt += count;
        return at;
    }
    bool u32(quint32 *value)
    {
        const char *at = take(4);
        if (at)
            *value = qFromBigEndian<quint32>(at);
        return at;
    }
    bool expect(const char *bytes, int count)
    {
        const char *at = take(count);
        return at && std::memcmp(at, bytes, size_t(count)) == 0;
    }
    bool atEnd() const { return mAt == mSize; }

private:
    const char *const mData;
    const qint64 mSize;
    qint64 mAt = 0;
};

// One chunk of the given type; its payload, or null.
const char *chunk(Cursor &cursor, const char *type, quint32 *length)
{
    if (!cursor.u32(length) || !cursor.expect(type, 4))
        return nullptr;
    const char *payload = cursor.take(*length);
    return payload && cursor.take(4) ? payload : nullptr; // the CRC; the cache checks its values
}

// The zlib stream must give exactly @p expected bytes and end where the chunk ends.
bool inflate(const char *zlib, quint32 length, uchar *out, qint64 expected)
{
    libdeflate_decompressor *decompressor = threadDecompressor();
    size_t read = 0;
    size_t written = 0;
    return decompressor
        && libdeflate_zlib_decompress_ex(
               decompressor, zlib, length, out, size_t(expected), &read, &written)
        == LIBDEFLATE_SUCCESS
        && read == length && written == size_t(expected);
}

} // namespace

QByteArray zefStoredPng(const QImage &image)
{
    if (image.isNull())
        return QByteArray();
    const QImage source = image.format() == QImage::Format_ARGB32_Premultiplied
            || image.format() == QImage::Format_ARGB32
        ? image
        : image.convertToFormat(QImage::Format_ARGB32);
    const qint64 rowBytes = qint64(source.width()) * 4;
    const QByteArray rows = pngRows(source, rowBytes);
    QByteArray png(int(kPngFraming + zefDeflateStoredSize(rows.size())), Qt::Uninitialized);

    // Signature and header chunk; the header's CRC follows once it is complete.
    char head[kSignatureSize + 21];
    std::memcpy(head, kSignature, kSignatureSize);
    std::memcpy(head + kSignatureSize + 4, "IHDR", 4);
    putU32(head + kSignatureSize + 8, quint32(source.width()));
    putU32(head + kSignatureSize + 12, quint32(source.height()));
    std::memcpy(head + kSignatureSize + 16, kRgbaLayout, sizeof kRgbaLayout);
    std::memcpy(png.data(), head, sizeof head);
    char *chunkStart = closeChunk(png.data() + kSignatureSize, png.data() + sizeof head);

    std::memcpy(chunkStart + 4, "IDAT", 4);
    const qint64 zlibBytes = writeImageData(rows, rowBytes + 1,
        qint64(source.width()) * source.height(), reinterpret_cast<uchar *>(chunkStart + 8));
    chunkStart = closeChunk(chunkStart, chunkStart + 8 + zlibBytes);

    std::memcpy(chunkStart + 4, "IEND", 4);
    closeChunk(chunkStart, chunkStart + 8);
    png.resize(int(chunkStart + 12 - png.constData()));
    return png;
}

QSize zefPngSize(const QByteArray &data, qint64 offset)
{
    Cursor cursor(data.constData(), data.size());
    quint32 length = 0;
    // Every PNG begins with its header chunk, whatever wrote it.
    if (offset < 0 || !cursor.take(offset) || !cursor.expect(kSignature, kSignatureSize)
        || !cursor.u32(&length) || length != 13 || !cursor.expect("IHDR", 4))
        return QSize();
    quint32 width = 0;
    quint32 height = 0;
    if (!cursor.u32(&width) || !cursor.u32(&height) || width > quint32(INT_MAX)
        || height > quint32(INT_MAX))
        return QSize();
    return QSize(int(width), int(height));
}

bool zefReadStoredPng(const QByteArray &data, qint64 offset, QImage *image)
{
    Cursor cursor(data.constData(), data.size());
    quint32 length = 0;
    if (offset < 0 || !cursor.take(offset) || !cursor.expect(kSignature, kSignatureSize))
        return false;
    const char *header = chunk(cursor, "IHDR", &length);
    if (!header || length != 13 || std::memcmp(header + 8, kRgbaLayout, sizeof kRgbaLayout) != 0)
        return false;
    const quint32 width = qFromBigEndian<quint32>(header);
    const quint32 height = qFromBigEndian<quint32>(header + 4);
    if (width == 0 || height == 0 || quint64(width) * height > kZefStoredPngMaxPixels)
        return false;

    const char *zlib = chunk(cursor, "IDAT", &length);
    quint32 endLength = 0;
    if (!zlib || !chunk(cursor, "IEND", &endLength) || endLength != 0 || !cursor.atEnd())
        return false;

    const qint64 rowBytes = qint64(width) * 4;
    QByteArray raw((rowBytes + 1) * height, Qt::Uninitialized);
    if (!inflate(zlib, length, reinterpret_cast<uchar *>(raw.data()), raw.size()))
        return false;
    QImage decoded(int(width), int(height), QImage::Format_RGBA8888);
    for (quint32 y = 0; y < height; ++y) {
        const char *row = raw.constData() + y * (rowBytes + 1);
        if (row[0] != 0) // another filter: not a layout of ours
            return false;
        std::memcpy(decoded.scanLine(int(y)), row + 1, size_t(rowBytes));
    }
    *image = decoded;
    return true;
}
