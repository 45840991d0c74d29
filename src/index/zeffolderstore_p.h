// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFFOLDERSTORE_P_H
#define ZEFFOLDERSTORE_P_H

#include "index/zeficonnametable_p.h"
#include "zeficonthemes_export.h"

#include <QByteArray>

#include <memory>
#include <vector>

// Internal to ZefIconThemes, never installed.

/// One folder as the store keeps it: the identity and modification time it was read at, and
/// its entries with their ZefEntryKind (0 where the type was left to be looked at).
struct ZefStoredListing
{
    quint64 dev = 0;
    quint64 ino = 0;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;
    /// Entry names, pointing into memory that outlives the write.
    std::vector<std::pair<const char *, int>> names;
    std::vector<quint8> kinds;
};

/// The key of a folder as @p source knows it: anything with its device, inode and times.
template <typename Source> ZefStoredListing zefStoredKey(const Source &source)
{
    ZefStoredListing key;
    key.dev = source.dev;
    key.ino = source.ino;
    key.mtimeNs = source.mtimeNs;
    key.ctimeNs = source.ctimeNs;
    return key;
}

/// The folder listings earlier processes read, kept for the next ones in one file of the
/// user's cache folder. A listing is keyed by its folder's device, inode, and modification and
/// status-change times in nanoseconds, so a folder changed since, even while no process ran
/// and even with its modification time put back, never matches.
///
/// One flat file, written aside and renamed into place, rather than an LMDB environment: a
/// reader maps it read-only and answers in place with no lock and no write of its own, a
/// writer never disturbs a reader, and a process killed while writing leaves only its
/// temporary file. Names are filed once for all folders, as in the in-memory index, so that
/// one probe tells every stored folder that holds a name. The whole file is checked when it
/// is opened; a file that fails is not used and is replaced by the next write.
class ZEFICONTHEMES_TESTS_EXPORT ZefFolderStore
{
public:
    /// The store at @p path, or null when there is none or it fails its checks.
    static std::shared_ptr<const ZefFolderStore> open(const QByteArray &path);
    /// Replaces the store at @p path with @p listings; false when it could not be written
    /// (then the old file, if any, stays).
    static bool write(const QByteArray &path, std::vector<ZefStoredListing> listings);

    ~ZefFolderStore();

    int folderCount() const;
    /// The stored folder of that identity and time, -1 when none.
    int find(const ZefStoredListing &key) const;
    /// Calls @p posting(folder, kind) for each stored folder that holds @p name.
    template <typename F> void forEachHolder(const char *name, int length, F posting) const
    {
        forEachHolder(name, length, ZefIconNameTable::hash(name, length), posting);
    }
    /// forEachHolder() of a name whose ZefIconNameTable::hash() is @p hash.
    template <typename F>
    void forEachHolder(const char *name, int length, quint32 hash, F posting) const;
    /// The kind of @p name in @p folder, 0 with @p found false when the folder lacks it.
    quint8 kindIn(int folder, const char *name, int length, bool *found) const;
    /// The listing of @p folder, its names pointing into the mapping.
    ZefStoredListing listing(int folder) const;

private:
    struct Header;
    struct Folder;
    struct Name;

    const Name *findName(const char *name, int length, quint32 hash) const;
    bool check() const;
    bool checkFolders() const;
    bool checkNames() const;

    const char *mData = nullptr;
    qint64 mSize = 0;
    const Header *mHeader = nullptr;
    const Folder *mFolders = nullptr;
    const Name *mNames = nullptr;
    const qint32 *mSlots = nullptr;
    const quint32 *mPostings = nullptr;
    const quint32 *mFolderNames = nullptr;
    const char *mPool = nullptr;
};

struct ZefFolderStore::Name
{
    quint32 offset;
    quint32 length;
    quint32 hash;
    quint32 firstPosting;
    quint32 postingCount;
};

template <typename F>
void ZefFolderStore::forEachHolder(const char *name, int length, quint32 hash, F posting) const
{
    const Name *found = findName(name, length, hash);
    for (quint32 i = 0; found && i < found->postingCount; ++i) {
        const ZefPosting value = ZefPosting::fromBits(mPostings[found->firstPosting + i]);
        posting(value.listing(), quint8(value.kind()));
    }
}

#endif
