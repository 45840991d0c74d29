// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONDIRINDEXDATA_P_H
#define ZEFICONDIRINDEXDATA_P_H

#include "index/zefdirwatcher_p.h"
#include "index/zeffolderclock_p.h"
#include "index/zeffolderstamp_p.h"
#include "index/zeffolderstore_p.h"
#include "index/zefgtkiconcache_p.h"
#include "index/zeficonnametable_p.h"
#include "zeficonthemes_export.h"

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QVarLengthArray>

#include <atomic>
#include <deque>
#include <dirent.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <vector>

// Internal to ZefIconThemes, never installed: the state behind ZefIconDirIndex, shared with
// the per-theme view ZefIconThemeIndex. Every member is used under mMutex.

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

/// One folder path as asked for.
struct ZefFolderRecord
{
    enum State : quint8 {
        Unknown, // not read, or changed since
        Listed, // its names are in a listing
        Seeded, // a fresh GTK cache tells its .png, .svg and .xpm files; the rest is asked
        Stored, // an earlier process stored its names
        Probed, // large and watched, but each name is asked until it has been asked enough
        Missing, // no such folder while its parent stays unchanged
        Unreadable, // every check goes to the file system
    };
    QByteArray path;
    State state = Unknown;
    bool byTime = false; // no watch: compared by modification time once per lookup
    bool watchLater = false; // read in bulk without a watch: watched from its next check on
    bool seedable = true; // a GTK cache may seed it: never read so far
    bool probeable = true; // may be asked name by name: not asked enough so far
    int listing = -1;
    int wd = -1;
    int parentWd = -1; // the watch of the parent folder that tells this one's mode
    int cacheDir = -1;
    int stored = -1; // its folder in the store
    int asked = 0;
    ZefFolderStamp stamp; // its mtimeNs -1 while too young to be dated by it
    quint64 version = 0;
    quint64 checkedScope = 0;
    std::shared_ptr<const ZefGtkIconCache> cache;
    /// Records whose change changes this one (a missing folder's parent), with their versions.
    std::vector<std::pair<int, quint64>> deps;
};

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

struct ZefPendingStore;

/// The folder index itself, one for the process: the folders asked for, the names they were
/// found to hold and the watches that tell when that changes. ZefIconDirIndex and the
/// per-theme view ZefIconThemeIndex answer from it through the functions below, each called
/// under the lock that lockForLookup() takes.
class ZEFICONTHEMES_TESTS_EXPORT ZefIconDirIndexData
{
public:
    static ZefIconDirIndexData *self();

    /// Where every answer of the index starts: takes the lock and, once for the current
    /// thread's lookup, the folder changes that happened so far.
    std::unique_lock<std::mutex> lockForLookup();
    /// Moves whenever a record does.
    quint64 stamp() const { return mStamp; }
    const ZefFolderRecord &record(int id) const { return mRecords[size_t(id)]; }
    /// The listings that hold @p name (@p length bytes) and that @p wanted(listing) takes,
    /// each with the kind of the entry there, links resolved.
    template <typename Wanted>
    QVarLengthArray<ZefPosting, 16> placesOf(const char *name, int length, Wanted wanted);
    /// The entries of @p listing whose spelling @p wanted(bytes, length) takes, with their
    /// kinds, links resolved.
    template <typename Wanted>
    std::vector<std::pair<QByteArray, quint32>> entriesOf(int listing, Wanted wanted);

    /// Reads the inotify queue and forgets the folders that changed.
    void drain();
    /// drain() once for the current thread's lookup: every entry point of the index calls it
    /// under mMutex before it answers.
    void takeInChanges();
    /// The record of @p folder, created when new.
    int recordFor(const QByteArray &folder);
    /// Makes @p record current: checks it (by time where needed) and reads it when unknown.
    /// With @p watchLater, a folder read now is dated rather than watched until its next check.
    void refresh(int record, bool watchLater = false);
    /// Whether the answers of @p record rest on a folder that is dated, not watched: its own,
    /// a missing folder's parent or the folder a link points into.
    bool isDated(int record) const;
    void invalidate(int record);
    /// invalidate(), and the folder is read at its next use rather than asked name by name.
    void readInstead(int record);
    void invalidateAll();
    /// Seeds @p record from @p cache when @p stat of its folder is older than the cache.
    void seed(int record, const std::shared_ptr<const ZefGtkIconCache> &cache, int cacheDir);
    /// A seeded or probed record had to ask the file system; enough of that and it is read.
    void noteAsked(int record);

    /// The kind of the entry @p nameId in @p listing (resolving a link on first use), 0 when
    /// the listing has no such entry.
    quint32 kindOf(int nameId, int listing);
    /// The kind of @p name (@p length bytes) in the folder of @p record, from its listing or
    /// the store; with @p known false when the record cannot tell without asking the disk.
    quint32 kindIn(int record, const char *name, int length, bool *known);
    /// The kind of @p nameId in @p listing as far as it is known, without resolving a link.
    quint32 postingKind(int nameId, int listing) const;
    /// Where @p listing is among the postings of @p nameId, -1 when it has no such entry.
    int postingAt(int nameId, int listing) const;
    /// The store of earlier processes' listings, null when there is none or it is off; kept
    /// readable for the current lookup.
    const ZefFolderStore *store();

    // Each takes the lock itself.
    /// Stores what this process read for the next ones; false when it could not be stored.
    bool persist();
    /// persist() unless another thread holds the lock, as when the process ends.
    void persistUnlessBusy();
    /// One step of persist() while the application is idle: a few folders read, or the file
    /// written; true while steps remain. Only the @p first step begins a store.
    bool persistSlice(bool first);
    void setWatching(bool watching);
    void setPersistent(bool persistent);
    qint64 memoryUsage();
    /// How many records are in @p state, and the state of the record of @p folder, for tests.
    int countIn(ZefFolderRecord::State state);
    ZefFolderRecord::State stateOf(const QByteArray &folder);

private:
    bool persistLocked();
    bool startPending();
    bool finishPending();
    void addListings(ZefPendingStore *pending);
    bool readAskedFolders(int count);

    // A standard mutex, as the loaders' are: ThreadSanitizer follows its locking.
    std::mutex mMutex;
    bool mWatching = true;
    std::atomic<quint64> mStamp {1}; // changes whenever a record does
    std::unique_ptr<ZefDirWatcher> mWatcher;
    // Deques: a theme of 100,000 sections adds as many records at once, and a vector that
    // outgrows its room holds the old and the doubled copy together.
    std::deque<ZefFolderRecord> mRecords;
    QHash<QByteArray, int> mRecordIds;
    QHash<int, QVarLengthArray<int, 2>> mWatchRecords;
    QHash<int, QVarLengthArray<int, 2>> mChildRecords; // by the watch of their parent
    QHash<QByteArray, int> mParentWatches; // -1: too large to be watched
    std::deque<ZefFolderListing> mListings;
    std::vector<int> mFreeListings;
    QHash<QPair<quint64, quint64>, int> mListingByInode;
    ZefIconNameTable mNames;
    ZefFolderClock mClock;
    // Opened on first use, and again after everything was forgotten.
    std::shared_ptr<const ZefFolderStore> mStore;
    bool mStoreOpened = false;
    quint64 mStoreCheckedScope = 0;
    bool mPersistent = true;
    QByteArray mStorePath;
    // The store being gathered, and whether one was written while the application was idle.
    std::shared_ptr<ZefPendingStore> mPending;
    bool mWroteWhenIdle = false;
    // Per record, the last walk of isDated() that reached it.
    mutable std::vector<quint64> mDatedMarks;
    mutable quint64 mDatedWalk = 0;

    bool isFresh(int record, int depth);
    bool isDepFresh(const std::pair<int, quint64> &dep, int depth);
    void load(int record, bool watchLater);
    bool watchNow(int record);
    void markMissing(int record);
    void markUnreadable(int record);
    int readListing(int fd, int record);
    void releaseListing(int listing);
    /// Resolves the posting @p at of @p nameId and returns its kind.
    quint32 resolvePosting(int nameId, int at);
    void addDependency(int listing, const QByteArray &linkPath, const QByteArray &target);
    int watch(int record, int *error);
    int parentWatch(const QByteArray &parent);
    bool adoptStored(int record, const struct stat &info, int wd);
    void forgetParentWatch(int wd);
    void attachWatch(int record, int wd);
    void invalidateEach(const QVarLengthArray<int, 2> &records);
    static void forget(QHash<int, QVarLengthArray<int, 2>> *watches, int wd, int record);
};

template <typename Wanted>
QVarLengthArray<ZefPosting, 16> ZefIconDirIndexData::placesOf(
    const char *name, int length, Wanted wanted)
{
    QVarLengthArray<ZefPosting, 16> places;
    const int id = mNames.find(name, length);
    if (id < 0)
        return places;
    // Listings first, links resolved after: resolving may read other folders.
    for (const ZefPosting &posting : mNames[size_t(id)].postings) {
        if (wanted(posting.listing()))
            places.append(posting);
    }
    for (ZefPosting &place : places)
        place = ZefPosting(place.listing(), kindOf(id, place.listing()));
    return places;
}

template <typename Wanted>
std::vector<std::pair<QByteArray, quint32>> ZefIconDirIndexData::entriesOf(
    int listing, Wanted wanted)
{
    QVarLengthArray<int, 64> candidates;
    for (quint32 nameId : mListings[size_t(listing)].names) {
        const ZefIndexedName &name = mNames[nameId];
        if (wanted(mNames.spelling(name), int(name.length)))
            candidates.append(int(nameId));
    }
    std::vector<std::pair<QByteArray, quint32>> entries;
    // Resolving a link may read other folders and move the tables: nothing is held across.
    for (int nameId : candidates) {
        const quint32 kind = kindOf(nameId, listing);
        const ZefIndexedName &name = mNames[size_t(nameId)];
        entries.emplace_back(QByteArray(mNames.spelling(name), int(name.length)), kind);
    }
    return entries;
}

/// The scope number of the current thread's outermost lookup; 0 outside any.
quint64 zefCurrentIndexScope();
/// Where the store of folder listings lives: the user's cache folder, empty when there is none.
QByteArray zefFolderStorePath();
/// Writes the store when the process ends normally; registered once.
void zefPersistAtExit();

#endif
