// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFFOLDERSTORE_P_H
#define ZEFFOLDERSTORE_P_H

#include "index/zeffolderstamp_p.h"
#include "index/zeficonnametable_p.h"
#include "index/zefmappedfile_p.h"
#include "zeficonthemes_export.h"

#include <QByteArray>

#include <memory>
#include <mutex>
#include <vector>

// Internal to ZefIconThemes, never installed.

/// One folder as the store keeps it: its stamp when it was read, and its entries with their
/// ZefEntryKind (0 where the type was left to be looked at).
struct ZefStoredListing
{
    ZefFolderStamp stamp;
    /// Entry names, pointing into memory that outlives the write.
    std::vector<std::pair<const char *, int>> names;
    std::vector<quint8> kinds;
};

/// The folder listings earlier processes read, kept for the next ones in one file of the
/// user's cache folder. A listing is keyed by its folder's device, inode, and modification and
/// status-change times in nanoseconds, so a folder changed since, even while no process ran
/// and even with its modification time put back, never matches.
///
/// One flat file, written aside and renamed into place, rather than an LMDB environment: a
/// reader answers in place with no lock and no write of its own, a writer never disturbs a
/// reader, and a process killed while writing leaves nothing that lasts. Names are filed once
/// for all folders, as in the in-memory index, so that one probe tells every stored folder
/// that holds a name; they are hashed under a key drawn for each file and kept in it, so that
/// no file name can be chosen to collide. The file is read only when ZefCacheFolder trusts it,
/// and checked whole when it is opened: its checksum, every offset, and the bounds that an
/// honest file keeps (every probe run short, no name twice in a folder). A file that fails is
/// not used and is replaced by the next write.
///
/// Why a mapping cannot fault: a reader maps the file only under a read lease (F_SETLEASE),
/// and everything else that opens the file to write it or cuts it short waits until the
/// lease is let go, or the kernel's lease-break time (45 s by default) has passed. Before each
/// use, keepReadable() asks whether anyone waits; if so, the store copies the bytes into
/// memory of its own at the same addresses and lets the file go, at the next lookup (a child
/// forked without exec shares the lease, and asks alike when it looks up). A process that
/// makes no lookup for the whole lease-break time finds the file changed, and the store then
/// answers nothing until the index lets it go; only a first lookup at the very moment the
/// kernel stops waiting could still meet the file as it shrinks. Where no lease can be had (a file
/// open for writing, a network file system, a short lease-break time) the file is read into memory
/// instead. Not always: opening the store of 50 lookups on Papirus (1 MB) takes 0.58 ms when it is
/// read and 0.25 ms when it is mapped, both checked whole, since each page of private memory is a
/// fault of its own.
class ZEFICONTHEMES_TESTS_EXPORT ZefFolderStore
{
public:
    /// The store at @p path, or null when there is none or it fails its checks.
    static std::shared_ptr<const ZefFolderStore> open(const QByteArray &path);
    /// Replaces the store at @p path with @p listings; false when it could not be written
    /// (then the old file, if any, stays).
    static bool write(const QByteArray &path, std::vector<ZefStoredListing> listings);

    ~ZefFolderStore();

    /// Called before each use: when another process waits to write or shorten the file, the
    /// store moves into memory of its own. Not thread-safe: the index calls it under its lock.
    void keepReadable() const;
    /// Whether the file was taken away before a copy could be made (no memory for it, or no
    /// lookup for the lease-break time): then the store answers nothing, and the index lets it
    /// go at the start of the next lookup.
    bool isLost() const { return mLost; }

    int folderCount() const;
    /// The stored folder of that stamp, -1 when none.
    int find(const ZefFolderStamp &stamp) const;
    /// Calls @p posting(folder, kind) for each stored folder that holds @p name.
    template <typename F> void forEachHolder(const char *name, int length, F posting) const;
    /// The kind of @p name in @p folder, 0 with @p found false when the folder lacks it.
    quint8 kindIn(int folder, const char *name, int length, bool *found) const;
    /// The listing of @p folder, its names pointing into the store.
    ZefStoredListing listing(int folder) const;

private:
    friend class ZefFolderStoreWriter; // lays out the file these describe

    struct Header;
    struct Name;

    ZefFolderStore();
    static quint32 checksum(const char *data, quint64 size);
    bool load(int fd);
    bool check();
    bool checkFolders() const;
    bool checkNames() const;
    int findName(const char *name, int length) const;
    void buildListings() const;

    mutable ZefMappedFile mFile;
    mutable int mFd = -1; // the leased file; -1 once the bytes are the store's own
    mutable bool mLost = false;
    qint64 mMtimeNs = 0; // of the leased file as it was checked
    qint64 mCtimeNs = 0;
    const std::unique_ptr<Header> mHeader;
    const ZefFolderStamp *mFolders = nullptr;
    const Name *mNames = nullptr;
    const quint32 *mSlots = nullptr;
    const quint32 *mPostings = nullptr;
    const char *mPool = nullptr;
    // Each folder's names with their kinds, made on the first listing() from the postings.
    mutable std::once_flag mListingsBuilt;
    mutable std::vector<quint32> mListingStarts;
    mutable std::vector<quint32> mListingEntries;
};

struct ZefFolderStore::Name
{
    quint32 offset; // of the spelling in the pool; the next name's tells where it ends
    quint32 firstPosting; // the next name's tells where its postings end
};

template <typename F>
void ZefFolderStore::forEachHolder(const char *name, int length, F posting) const
{
    const int id = findName(name, length);
    if (id < 0)
        return;
    const quint32 end = mNames[id + 1].firstPosting;
    for (quint32 i = mNames[id].firstPosting; i < end; ++i) {
        const ZefPosting value = ZefPosting::fromBits(mPostings[i]);
        posting(value.listing(), quint8(value.kind()));
    }
}

#endif
