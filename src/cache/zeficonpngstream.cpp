// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The shared cache stores finished pixmaps as PNG. Qt's writer filters and compresses, which
// costs more than rendering a small icon; these icons are written with stored deflate
// blocks instead, and read back without a general PNG decoder.
#include "cache/zeficonpngstream_p.h"

#include <QVarLengthArray>
#include <QtEndian>

#include <cstring>

#include <libdeflate.h>

namespace {

const char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr int kSignatureSize = 8;
constexpr int kMaxStoredBlock = 65535;
// Bit depth 8, colour type 6 (RGBA), deflate, adaptive filtering, no interlace.
const uchar kRgbaLayout[] = {8, 6, 0, 0, 0};

void putU32(char *at, quint32 value) { qToBigEndian(value, reinterpret_cast<uchar *>(at)); }

// Writes the deflate stream of stored blocks straight into its place in the PNG, starting a
// new block every 65535 bytes, and keeps the Adler-32 sum of what it was given.
class StoredBlocks
{
public:
    StoredBlocks(char *out, qint64 total)
        : mOut(out)
        , mLeft(total)
    { }

    void append(const char *bytes, qint64 count)
    {
        mAdler = libdeflate_adler32(mAdler, bytes, size_t(count));
        while (count > 0) {
            if (mBlockLeft == 0)
                startBlock();
            const qint64 part = qMin(count, mBlockLeft);
            std::memcpy(mOut, bytes, size_t(part));
            mOut += part;
            bytes += part;
            count -= part;
            mBlockLeft -= part;
        }
    }
    char *finish()
    {
        putU32(mOut, quint32(mAdler));
        return mOut + 4;
    }

private:
    void startBlock()
    {
        const quint16 length = quint16(qMin<qint64>(kMaxStoredBlock, mLeft));
        mLeft -= length;
        *mOut++ = char(mLeft == 0 ? 1 : 0);
        qToLittleEndian(length, reinterpret_cast<uchar *>(mOut));
        qToLittleEndian(quint16(~length), reinterpret_cast<uchar *>(mOut + 2));
        mOut += 4;
        mBlockLeft = length;
    }

    char *mOut;
    qint64 mLeft;
    qint64 mBlockLeft = 0;
    quint32 mAdler = 1;
};

// One chunk whose payload was written in place: its length, then its CRC after the payload.
char *closeChunk(char *chunkStart, char *payloadEnd)
{
    const qint64 length = payloadEnd - chunkStart - 8;
    putU32(chunkStart, quint32(length));
    const quint32 crc = libdeflate_crc32(0, chunkStart + 4, size_t(length + 4));
    putU32(payloadEnd, crc);
    return payloadEnd + 4;
}

// Non-premultiplied RGBA bytes of one row, the layout of PNG colour type 6.
void rgbaRow(const QImage &image, int y, char *out)
{
    const QRgb *pixels = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    const int width = image.width();
    const bool premultiplied = image.format() == QImage::Format_ARGB32_Premultiplied;
    for (int x = 0; x < width; ++x) {
        const QRgb pixel = premultiplied ? qUnpremultiply(pixels[x]) : pixels[x];
        qToBigEndian(quint32((pixel << 8) | (pixel >> 24)), reinterpret_cast<uchar *>(out + 4 * x));
    }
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

bool inflateStored(const char *zlib, quint32 length, uchar *out, qint64 expected)
{
    Cursor in(zlib, length);
    if (!in.expect("\x78\x01", 2))
        return false;
    qint64 written = 0;
    bool last = false;
    while (!last) {
        const char *header = in.take(5);
        if (!header || (uchar(header[0]) & ~1u) != 0)
            return false;
        last = header[0] & 1;
        const quint16 blockLength = qFromLittleEndian<quint16>(header + 1);
        if (quint16(~qFromLittleEndian<quint16>(header + 3)) != blockLength
            || expected - written < blockLength)
            return false;
        const char *block = in.take(blockLength);
        if (!block)
            return false;
        std::memcpy(out + written, block, blockLength);
        written += blockLength;
    }
    return written == expected && in.take(4) && in.atEnd();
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
    const qint64 raw = (rowBytes + 1) * source.height();
    const qint64 blocks = (raw + kMaxStoredBlock - 1) / kMaxStoredBlock;
    const qint64 zlibBytes = 2 + blocks * 5 + raw + 4;
    QByteArray png(int(kSignatureSize + 25 + 12 + zlibBytes + 12), Qt::Uninitialized);

    // Signature and header chunk; the header's CRC follows once it is complete.
    char head[kSignatureSize + 21];
    std::memcpy(head, kSignature, kSignatureSize);
    std::memcpy(head + kSignatureSize + 4, "IHDR", 4);
    putU32(head + kSignatureSize + 8, quint32(source.width()));
    putU32(head + kSignatureSize + 12, quint32(source.height()));
    std::memcpy(head + kSignatureSize + 16, kRgbaLayout, sizeof kRgbaLayout);
    std::memcpy(png.data(), head, sizeof head);
    char *chunkStart = closeChunk(png.data() + kSignatureSize, png.data() + sizeof head);

    std::memcpy(chunkStart + 4, "IDAT\x78\x01", 6);
    StoredBlocks deflate(chunkStart + 10, raw);
    QVarLengthArray<char, 1025> row(int(rowBytes + 1));
    row[0] = '\0'; // filter: none
    for (int y = 0; y < source.height(); ++y) {
        rgbaRow(source, y, row.data() + 1);
        deflate.append(row.constData(), row.size());
    }
    chunkStart = closeChunk(chunkStart, deflate.finish());

    std::memcpy(chunkStart + 4, "IEND", 4);
    closeChunk(chunkStart, chunkStart + 8);
    return png;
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
    if (!inflateStored(zlib, length, reinterpret_cast<uchar *>(raw.data()), raw.size()))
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
