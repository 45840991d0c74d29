// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONNAMETABLE_P_H
#define ZEFICONNAMETABLE_P_H

#include "index/zeflinearprobe_p.h"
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
    /// The slot a name of @p nameHash is first looked for in.
    size_t home(quint32 nameHash) const { return nameHash & (mSlots.size() - 1); }
    int find(const char *name, int length, quint32 nameHash) const;
    /// The empty slot where a name of @p nameHash goes.
    size_t vacancy(quint32 nameHash) const;
    void grow();

    std::vector<ZefIndexedName> mNames;
    QByteArray mPool;
    std::vector<qint32> mSlots; // open addressing over mNames, -1 empty
    const ZefHashKey mKey = ZefHashKey::random();
};

inline int ZefIconNameTable::find(const char *name, int length, quint32 nameHash) const
{
    const size_t count = mSlots.size();
    const size_t at = zefProbe(mSlots.data(), count, home(nameHash), -1, [&](qint32 id) {
        const ZefIndexedName &candidate = mNames[size_t(id)];
        return candidate.hash == nameHash && int(candidate.length) == length
            && std::memcmp(mPool.constData() + candidate.offset, name, size_t(length)) == 0;
    });
    return at < count ? mSlots[at] : -1;
}

#endif
