// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The zlib streams of the shared cache's PNGs. A general compressor spends as long on an icon
// as drawing it; icons are mostly transparent runs, flat colours and rows like the one above,
// which the fixed codes of deflate cover in one pass without a match finder.
#include "cache/zeficonpngdeflate_p.h"

#include <QtEndian>

#include <cstring>

#include <libdeflate.h>

namespace {

// Turns PNG rows into complete zlib streams, header and Adler-32 checksum included, in one of two
// ways. Stored blocks copy the bytes unchanged, with a total size known in advance, so a caller
// can allocate for them. The run writer passes over the rows once, compares the bytes at hand with
// those one pixel and one row back, and sends literals or matches through BitWriter. It gives up
// near the end of its buffer, which can then be overwritten with stored blocks.
constexpr qint64 kMaxStoredBlock = 65535;
constexpr int kPixelBytes = 4;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr int kEndOfBlock = 256;
// Room checked for before each step: the step, the end-of-block code and the last bits.
constexpr qint64 kStepReserve = 16;

const char kZlibHeader[] = "\x78\x01";

void putAdler32(const uchar *data, qint64 size, uchar *out)
{
    qToBigEndian(quint32(libdeflate_adler32(1, data, size_t(size))), out);
}

/// One code of the fixed literal/length alphabet, bit-reversed, as deflate sends it.
struct FixedCode
{
    quint16 bits;
    quint8 length;
};

// Deflate sends Huffman codes from their highest bit while BitWriter fills bytes from the lowest,
// so codes are kept mirrored: 0x30 in eight bits becomes 0x0c.
constexpr quint16 reversed(quint16 value, int length)
{
    quint16 result = 0;
    for (int i = 0; i < length; ++i) {
        result = quint16((result << 1) | (value & 1));
        value >>= 1;
    }
    return result;
}

constexpr FixedCode fixedCode(int symbol)
{
    if (symbol < 144)
        return {reversed(quint16(0x30 + symbol), 8), 8};
    if (symbol < 256)
        return {reversed(quint16(0x190 + symbol - 144), 9), 9};
    if (symbol < 280)
        return {reversed(quint16(symbol - 256), 7), 7};
    return {reversed(quint16(0xc0 + symbol - 280), 8), 8};
}

struct FixedCodes
{
    constexpr FixedCodes()
    {
        for (int symbol = 0; symbol < 288; ++symbol)
            codes[symbol] = fixedCode(symbol);
    }
    FixedCode codes[288] = {};
};

constexpr FixedCodes kFixed;

constexpr quint16 kLengthBase[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43,
    51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr quint8 kLengthExtra[]
    = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr quint16 kDistanceBase[] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257,
    385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr quint8 kDistanceExtra[] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9,
    9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr int kMaxDistance = 32768;

/// A distance's code and extra bits, worked out once for each of the two the writer uses.
struct DistanceCode
{
    // The distance must lie between 1 and kMaxDistance. Distance 89, the stride of a row 22 pixels
    // wide, takes code 12 with base 65 and sends the remaining 24 in five extra bits.
    explicit DistanceCode(int distance)
    {
        int code = 29;
        while (kDistanceBase[code] > distance)
            --code;
        bits = quint32(reversed(quint16(code), 5)) | (quint32(distance - kDistanceBase[code]) << 5);
        length = 5 + kDistanceExtra[code];
    }
    quint32 bits;
    int length;
};

/// Deflate's bit order: the first bit into the lowest bit of each byte.
class BitWriter
{
public:
    explicit BitWriter(uchar *out)
        : mOut(out)
    { }

    // Bits above count must be zero, or they would spoil later codes. Fewer than 32 bits stay
    // pending between calls, so up to 32 more fit into mBits.
    void put(quint32 bits, int count)
    {
        mBits |= quint64(bits) << mCount;
        mCount += count;
        if (mCount >= 32) {
            qToLittleEndian(quint32(mBits), mOut);
            mOut += 4;
            mBits >>= 32;
            mCount -= 32;
        }
    }
    void literal(uchar byte) { put(kFixed.codes[byte].bits, kFixed.codes[byte].length); }
    void match(int length, const DistanceCode &distance)
    {
        // Searching from the top gives length 258 its own code instead of 227 plus 31. Length 20
        // finds base 19, symbol 269, and sends the remainder 1 in two extra bits.
        int code = 28;
        while (kLengthBase[code] > length)
            --code;
        const FixedCode &symbol = kFixed.codes[257 + code];
        put(symbol.bits | (quint32(length - kLengthBase[code]) << symbol.length),
            symbol.length + kLengthExtra[code]);
        put(distance.bits, distance.length);
    }
    uchar *finish()
    {
        // Up to four bytes may be pending; the unused high bits of the last one are zero.
        for (; mCount > 0; mCount -= 8) {
            *mOut++ = uchar(mBits);
            mBits >>= 8;
        }
        return mOut;
    }
    const uchar *position() const { return mOut; }

private:
    uchar *mOut;
    quint64 mBits = 0;
    int mCount = 0;
};

// The two ranges may overlap: a match longer than its distance is valid, since a decoder copies
// bytes it has just written.
int matchLength(const uchar *at, const uchar *earlier, int limit)
{
    int length = 0;
    for (; length + 8 <= limit; length += 8) {
        quint64 a;
        quint64 b;
        std::memcpy(&a, at + length, 8);
        std::memcpy(&b, earlier + length, 8);
        if (a != b)
            return length + qCountTrailingZeroBits(a ^ b) / 8;
    }
    while (length < limit && at[length] == earlier[length])
        ++length;
    return length;
}

} // namespace

qint64 zefDeflateStoredSize(qint64 size)
{
    // Empty input still needs one block, 11 bytes in total; 65536 bytes need two, 65552 in total.
    const qint64 blocks = qMax<qint64>(1, (size + kMaxStoredBlock - 1) / kMaxStoredBlock);
    return 2 + blocks * 5 + size + 4;
}

void zefDeflateStored(const uchar *data, qint64 size, uchar *out)
{
    std::memcpy(out, kZlibHeader, 2);
    uchar *at = out + 2;
    qint64 left = size;
    do {
        const quint16 length = quint16(qMin(kMaxStoredBlock, left));
        left -= length;
        *at++ = uchar(left == 0 ? 1 : 0);
        qToLittleEndian(length, at);
        qToLittleEndian(quint16(~length), at + 2);
        std::memcpy(at + 4, data + (size - left - length), length);
        at += 4 + length;
    } while (left > 0);
    putAdler32(data, size, at);
}

qint64 zefDeflateRuns(const uchar *rows, qint64 size, qint64 stride, uchar *out, qint64 capacity)
{
    if (capacity < 2 + kStepReserve + 4)
        return -1;
    std::memcpy(out, kZlibHeader, 2);
    // Up to 31 pending bits, a match of at most 31 and the 7-bit end code fill nine bytes at most,
    // within the reserve; the other 4 bytes are for the checksum.
    const uchar *const limit = out + capacity - kStepReserve - 4;
    BitWriter bits(out + 2);
    bits.put(0x3, 3); // the last block, fixed codes
    const DistanceCode previousPixel(kPixelBytes);
    // Deflate cannot reach back more than 32768 bytes; for longer rows only the previous pixel is
    // tried.
    const bool above = stride <= kMaxDistance;
    const DistanceCode pixelAbove(int(above ? stride : kPixelBytes));
    qint64 at = 0;
    // A fully transparent icon of 16 x 16 pixels, 1040 zero bytes, becomes four literals, four
    // matches of 258 and one of 4: 20 bytes with header and checksum.
    while (at < size) {
        if (bits.position() > limit)
            return -1;
        const int most = int(qMin<qint64>(kMaxMatch, size - at));
        const int left
            = at >= kPixelBytes ? matchLength(rows + at, rows + at - kPixelBytes, most) : 0;
        const int up = above && at >= stride && left < most
            ? matchLength(rows + at, rows + at - stride, most)
            : 0;
        const int length = qMax(left, up);
        if (length < kMinMatch) {
            bits.literal(rows[at++]);
            continue;
        }
        // On a tie the previous pixel wins, as its distance needs no extra bits.
        bits.match(length, up > left ? pixelAbove : previousPixel);
        at += length;
    }
    bits.put(kFixed.codes[kEndOfBlock].bits, kFixed.codes[kEndOfBlock].length);
    uchar *end = bits.finish();
    putAdler32(rows, size, end);
    return end + 4 - out;
}
