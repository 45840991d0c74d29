// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONNAMETABLE_P_H
#define ZEFICONNAMETABLE_P_H

#include "index/zefnamehash_p.h"
#include "zeficonthemes_export.h"

#include <QByteArray>
#include <QVarLengthArray>

#include <cstring>
#include <vector>

// Internal to ZefIconThemes, never installed.

/// One place a name is found: a listing of the folder index (or a folder of the stored
/// listings) and the ZefEntryKind of the entry there, packed into four bytes because the
/// largest themes hold millions of them.
class ZefPosting
{
public:
    ZefPosting() = default;
    ZefPosting(int listing, quint32 kind)
        : mBits(quint32(listing) << 4 | (kind & 0xf))
    { }
    /// As the stored listings keep it on disk.
    static ZefPosting fromBits(quint32 bits)
    {
        ZefPosting posting;
        posting.mBits = bits;
        return posting;
    }

    int listing() const { return int(mBits >> 4); }
    quint32 kind() const { return mBits & 0xf; }
    quint32 bits() const { return mBits; }

private:
    quint32 mBits = 0;
};

/// One interned entry name and where it is, kept by the folder index.
struct ZefIndexedName
{
    quint32 offset;
    quint32 length;
    quint32 hash;
    QVarLengthArray<ZefPosting, 2> postings;
};

/// The entry names of every folder the index has read, each spelled once in one pool and
/// found by its bytes through a hash table with open addressing, under a key of its own.
/// Ids are stable: a name stays once interned. Not thread-safe: the index uses it under its
/// own lock.
class ZEFICONTHEMES_TESTS_EXPORT ZefIconNameTable
{
public:
    /// The id of @p name, @p length bytes, -1 when no folder holds it. Inline: every check of
    /// a lookup asks it.
    int find(const char *name, int length) const { return find(name, length, hash(name, length)); }
    /// The id of @p name, added when new.
    int intern(const char *name, int length);

    ZefIndexedName &operator[](size_t id) { return mNames[id]; }
    const ZefIndexedName &operator[](size_t id) const { return mNames[id]; }
    /// The bytes of @p name, not NUL-terminated.
    const char *spelling(const ZefIndexedName &name) const
    {
        return mPool.constData() + name.offset;
    }

    qint64 memoryUsage() const;

private:
    quint32 hash(const char *name, int length) const { return zefNameHash(mKey, name, length); }
    int find(const char *name, int length, quint32 nameHash) const;
    void grow();

    std::vector<ZefIndexedName> mNames;
    QByteArray mPool;
    std::vector<qint32> mSlots; // open addressing over mNames, -1 empty
    const ZefHashKey mKey = ZefHashKey::random();
};

inline int ZefIconNameTable::find(const char *name, int length, quint32 nameHash) const
{
    if (mSlots.empty())
        return -1;
    const size_t mask = mSlots.size() - 1;
    for (size_t slot = nameHash & mask;; slot = (slot + 1) & mask) {
        const qint32 id = mSlots[slot];
        if (id < 0)
            return -1;
        const ZefIndexedName &candidate = mNames[size_t(id)];
        if (candidate.hash == nameHash && int(candidate.length) == length
            && std::memcmp(mPool.constData() + candidate.offset, name, size_t(length)) == 0)
            return id;
    }
}

#endif
