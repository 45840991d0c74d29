// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFNAMEHASH_P_H
#define ZEFNAMEHASH_P_H

#include "zeficonthemes_export.h"

#include <QtGlobal>

#include <cstring>

// Internal to ZefIconThemes, never installed.

/// The secret of a hash table of file names. Anyone who may name a file in an icon folder
/// chooses the names the tables file, so the hash must not be known ahead: each table draws
/// its own key, and a stored table keeps its key in its file.
struct ZefHashKey
{
    quint64 k0 = 0;
    quint64 k1 = 0;

    /// A fresh key from the system's random source.
    ZEFICONTHEMES_TESTS_EXPORT static ZefHashKey random();
};

/// SipHash-1-3 of the @p length bytes at @p name under @p key, its words read in the machine's
/// byte order and the result cut to 32 bits: without the key no one can pick names that share
/// their slots. Faster than FNV-1a on icon names, since it takes eight bytes a round.
inline quint32 zefNameHash(const ZefHashKey &key, const char *name, int length)
{
    const auto rotate = [](quint64 x, int bits) { return (x << bits) | (x >> (64 - bits)); };
    quint64 v0 = 0x736f6d6570736575ULL ^ key.k0;
    quint64 v1 = 0x646f72616e646f6dULL ^ key.k1;
    quint64 v2 = 0x6c7967656e657261ULL ^ key.k0;
    quint64 v3 = 0x7465646279746573ULL ^ key.k1;
    const auto round = [&] {
        v0 += v1;
        v1 = rotate(v1, 13) ^ v0;
        v0 = rotate(v0, 32);
        v2 += v3;
        v3 = rotate(v3, 16) ^ v2;
        v0 += v3;
        v3 = rotate(v3, 21) ^ v0;
        v2 += v1;
        v1 = rotate(v1, 17) ^ v2;
        v2 = rotate(v2, 32);
    };
    const int whole = length & ~7;
    for (int at = 0; at < whole; at += 8) {
        quint64 word;
        std::memcpy(&word, name + at, 8);
        v3 ^= word;
        round();
        v0 ^= word;
    }
    quint64 last = quint64(quint8(length)) << 56;
    for (int i = length - 1; i >= whole; --i)
        last |= quint64(uchar(name[i])) << (8 * (i - whole));
    v3 ^= last;
    round();
    v0 ^= last;
    v2 ^= 0xff;
    round();
    round();
    round();
    return quint32(v0 ^ v1 ^ v2 ^ v3);
}

#endif
