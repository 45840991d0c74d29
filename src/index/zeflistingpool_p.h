// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFLISTINGPOOL_P_H
#define ZEFLISTINGPOOL_P_H

#include "index/zeffolderstamp_p.h"
#include "index/zeficonnametable_p.h"

#include <QHash>
#include <QPair>

#include <deque>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

// Internal to ZefIconThemes, never installed.

/// What one folder entry is, after following links: all that the checks of ZefIconDirIndex
/// ask. An unresolved entry (a link, or a file system that does not tell the type) is looked
/// at on first use.
enum ZefEntryKind : quint32 {
    ZefEntryExists = 1,
    ZefEntryFile = 2,
    ZefEntryResolved = 8,
};

/// The kind of an entry of getdents() type @p type (a DT_ value); 0 for a link or an unknown
/// type, which is looked at on first use.
inline quint32 zefKindFromType(unsigned char type)
{
    switch (type) {
    case DT_REG:
        return ZefEntryResolved | ZefEntryExists | ZefEntryFile;
    case DT_DIR:
    case DT_FIFO:
    case DT_SOCK:
    case DT_CHR:
    case DT_BLK:
        return ZefEntryResolved | ZefEntryExists;
    default:
        return 0;
    }
}

/// The kind of an entry whose stat() gave @p mode.
inline quint32 zefKindOfMode(mode_t mode)
{
    return ZefEntryResolved | ZefEntryExists | (S_ISREG(mode) ? quint32(ZefEntryFile) : 0);
}

/// The names of one physical folder, shared by every path that leads to it.
struct ZefFolderListing
{
    ZefFolderStamp stamp;
    int users = 0;
    int anyRecord = -1;
    bool settled = false; // read late enough after its last change to be stored
    std::vector<quint32> names;
    /// Folders that links of this one point into, with their versions.
    std::vector<std::pair<int, quint64>> deps;
};

/// The listings the folder index has read and the postings of their names: each name spelled
/// once in the name table, with the listings that hold it and the kind of the entry in each.
/// A listing lives while a record uses it, and another path to the same folder at the same
/// time shares it. Not thread-safe: the index uses it under its own lock.
class ZefListingPool
{
public:
    /// Reads the folder open at @p fd into a new listing that @p key (its stamp, whether it is
    /// settled, and one record of it) describes; -1 when it cannot be read.
    int read(int fd, const ZefFolderListing &key);
    /// The listing of the folder of @p stamp read at the same modification time, -1 when
    /// there is none.
    int sharedWith(const ZefFolderStamp &stamp) const;
    /// One more record uses @p id.
    void retain(int id) { ++mListings[size_t(id)].users; }
    /// One record fewer uses @p id; the last one lets its names go.
    void release(int id);

    ZefFolderListing &operator[](int id) { return mListings[size_t(id)]; }
    const ZefFolderListing &operator[](int id) const { return mListings[size_t(id)]; }
    /// How many listings there are, in use or free: the ids run below it.
    int size() const { return int(mListings.size()); }
    ZefIconNameTable &names() { return mNames; }
    const ZefIconNameTable &names() const { return mNames; }

    /// Where @p listing is among the postings of @p nameId, -1 when it has no such entry.
    int postingAt(int nameId, int listing) const;
    /// The kind of @p nameId in @p listing as far as it is known, without resolving a link.
    quint32 postingKind(int nameId, int listing) const;
    /// Records what the entry @p nameId of @p listing turned out to be.
    void setPostingKind(int nameId, int listing, quint32 kind);

    qint64 memoryUsage() const;

private:
    int allocate();

    // A deque: a theme of 100,000 sections adds as many listings at once, and a vector that
    // outgrows its room holds the old and the doubled copy together.
    std::deque<ZefFolderListing> mListings;
    std::vector<int> mFreeListings;
    QHash<QPair<quint64, quint64>, int> mListingByInode;
    ZefIconNameTable mNames;
};

#endif
