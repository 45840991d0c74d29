// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFFOLDERSTOREWRITER_P_H
#define ZEFFOLDERSTOREWRITER_P_H

#include "index/zeffolderstore_p.h"
#include "index/zefnamehash_p.h"
#include "zeficonthemes_export.h"

#include <QByteArray>

#include <set>
#include <string>
#include <vector>

// Internal to ZefIconThemes, never installed.

/// The next file of ZefFolderStore, taken in one folder at a time. Each name is kept once,
/// whatever number of folders hold it, and each entry as one number, so that what the writer
/// holds stays near the size of the file it writes, and a folder's listing can be let go as
/// soon as it was added: a folder can be read straight into it.
class ZEFICONTHEMES_TESTS_EXPORT ZefFolderStoreWriter
{
public:
    ZefFolderStoreWriter();

    /// Starts the listing of the folder @p stamp names; false, and nothing started, when a
    /// listing of that folder was taken already (the first one wins) or there are too many.
    bool beginFolder(const ZefFolderStamp &stamp);
    /// An entry of the folder begun last, of ZefEntryKind @p kind; a name no file system
    /// allows is left out.
    void addEntry(const char *name, int length, quint8 kind);
    /// Ends the folder begun last; without @p keep, it and its entries are left out.
    void endFolder(bool keep);
    /// beginFolder(), addEntry() for each of its entries, endFolder().
    void add(const ZefStoredListing &listing);

    int folderCount() const { return int(mFolders.size()); }
    /// Entries taken so far, over every folder.
    qint64 entryCount() const { return qint64(mEntries.size()); }
    /// Bytes held, for tests and benchmarks.
    qint64 memoryUsage() const;

    /// Replaces the store at @p path with what was taken; false when it could not be written
    /// (then the old file, if any, stays). Lets go of what was taken either way.
    bool write(const QByteArray &path);

private:
    Q_DISABLE_COPY(ZefFolderStoreWriter)

    int lengthOf(quint32 id) const;
    int intern(const char *name, int length);
    void growTable();
    void release();
    std::vector<quint32> folderRanks() const;
    std::vector<quint32> sortedPostings(std::vector<quint32> *firstPostings);
    bool layOut(const std::vector<quint32> &firstPostings, quint32 postingCount,
        ZefFolderStore::Header *header, std::vector<quint32> *slots) const;
    bool placeSlots(const std::vector<quint32> &kept, ZefFolderStore::Header *header,
        std::vector<quint32> *slots) const;
    bool stream(int fd, ZefFolderStore::Header *header, const std::vector<quint32> &firstPostings,
        std::vector<quint32> *postings, std::vector<quint32> *slots);

    ZefHashKey mKey;
    std::vector<ZefFolderStamp> mFolders; // in the order taken
    std::set<std::pair<quint64, quint64>> mTaken;
    std::string mPool;
    std::vector<quint32> mNameStarts; // each name's offset in mPool
    std::vector<quint32> mTable; // id + 1 of each name, by hash; a power of two long
    // One an entry: the name's id above its kind; mFolderStarts tells each folder's first.
    std::vector<quint32> mEntries;
    std::vector<quint32> mFolderStarts;
    bool mFull = false; // more names than a file can hold
};

#endif
