// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFFOLDERRECORDS_P_H
#define ZEFFOLDERRECORDS_P_H

#include "index/zeffolderclock_p.h"
#include "index/zeffolderwatches_p.h"
#include "index/zefgtkiconcache_p.h"
#include "index/zeflistingpool_p.h"
#include "index/zefstorehandle_p.h"

#include <QByteArray>
#include <QHash>
#include <QVarLengthArray>

#include <atomic>
#include <deque>
#include <memory>
#include <sys/stat.h>
#include <vector>

// Internal to ZefIconThemes, never installed.

/*
 * How fresh a folder record is
 *
 * The index keeps one ZefFolderRecord for each folder path it is asked about. A record is in
 * one of seven states; Listed, Stored and Missing answer from memory alone, Seeded and Probed
 * from the names asked so far.
 *
 *   Unknown     Nothing is known: never looked at, or changed since. Every record starts here.
 *   Listed      Its names are in a listing of the pool, which every path to the same folder
 *               at the same time shares.
 *   Stored      An earlier process stored its names under its identity and times; they are
 *               answered from the store in place, and an entry whose type it left open (a
 *               link) is asked on disk once while the folder is watched.
 *   Seeded      A fresh GTK icon-theme.cache of its theme tells its .png, .svg and .xpm files;
 *               the names it names, and all others, are asked on disk, each once while the
 *               folder is watched.
 *   Probed      Larger than kZefSmallFolderBytes, and watched: each name is asked on disk
 *               once.
 *   Missing     There is no such folder, and its parent, which would tell when one comes, has
 *               not changed since.
 *   Unreadable  Every check goes to the file system: the folder cannot be read or searched,
 *               its path is a dangling link (which may come to life while its parent stays
 *               the same), or no parent can tell when it comes.
 *
 * The changes of state, each by one function:
 *
 *   Unknown -> any other   refresh(), through load(), when the record is next needed. load()
 *                          watches the folder first, then takes it from the store (Stored),
 *                          marks it Missing or Unreadable, leaves a large one to be asked
 *                          name by name (Probed, unless readInstead() was called), or reads it
 *                          (Listed).
 *   Unknown -> Seeded      seed(), when a theme's GTK cache is younger than the folder and the
 *              or Stored   folder was never loaded; Stored when the store has it anyway.
 *   Seeded, Probed         noteAsked(), after askLimit names asked on disk: readInstead(),
 *     -> Unknown           and the next load() reads the folder whole.
 *   any -> Unknown         invalidate(): its watch or its parent's saw a change (drain()), it
 *                          is dated and its time moved or a folder it rests on changed
 *                          (refresh()), a GTK cache it was seeded from proved damaged, or
 *                          everything is forgotten (invalidateAll()). A Seeded record is never
 *                          seeded again.
 *
 * Each change moves the index's stamp(), and leaving a state moves the record's version, which
 * the records that rest on it (a missing folder on its parent, a listing on the folders its
 * links point into) compare in refresh().
 *
 * Besides its state a record carries four flags:
 *
 *   byTime      No watch tells of it (none could be had, watching is off, or it was read in
 *               bulk): refresh() compares its modification time once a lookup, and answers
 *               that rest on it count as uncertain.
 *   watchLater  Read in bulk without a watch: refresh() watches it at its next check.
 *   seedable    May still be seeded: never loaded, nor seeded and invalidated since.
 *   probeable   May be asked name by name: readInstead() was not called.
 *
 * Everything here runs under the index's lock, which ZefIconDirIndexData::Lock holds; what
 * happens once a lookup (dating a folder, keeping the store readable) happens once for the
 * scope that lock was taken in.
 */

/// One folder path as asked for.
struct ZefFolderRecord
{
    enum State : quint8 { Unknown, Listed, Seeded, Stored, Probed, Missing, Unreadable };
    QByteArray path;
    State state = Unknown;
    bool byTime = false;
    bool watchLater = false;
    bool seedable = true;
    bool probeable = true;
    int listing = -1;
    int wd = -1;
    int parentWd = -1; // the watch of the parent folder that tells this one's mode
    int cacheDir = -1;
    int stored = -1; // its folder in the store
    int asked = 0;
    int askLimit = 0; // the asks on disk after which it is read instead
    ZefFolderStamp stamp; // its mtimeNs -1 while too young to be dated by it
    quint64 version = 0;
    quint64 checkedScope = 0;
    std::shared_ptr<const ZefGtkIconCache> cache;
    /// What the names asked on disk of a seeded, probed or stored folder turned out to be.
    QHash<QByteArray, quint32> askedKinds;
    /// Records whose change changes this one (a missing folder's parent, the folders the links
    /// asked for lead into), with their versions.
    std::vector<std::pair<int, quint64>> deps;
};

/// The records of the folder index and how fresh each is, over the watches, the listings and
/// the store that it owns alongside. Not thread-safe: see above.
class ZefFolderRecords
{
public:
    ZefFolderRecords(ZefFolderWatches &watches, ZefListingPool &pool, ZefStoreHandle &store);

    /// The number of the lookup the index's lock is now held for, 0 for none.
    void setScope(quint64 number) { mScope = number; }

    /// Moves whenever a record does; may be read without the lock.
    quint64 stamp() const { return mStamp; }
    const ZefFolderRecord &record(int id) const { return mRecords[size_t(id)]; }
    int size() const { return int(mRecords.size()); }
    const ZefFolderClock &clock() const { return mClock; }
    /// The record of @p folder, created when new.
    int recordFor(const QByteArray &folder);

    /// Makes @p record current: checks it (by time where needed) and loads it when unknown.
    /// With @p watchLater, a folder read now is dated rather than watched until its next check.
    void refresh(int record, bool watchLater = false);
    /// Whether the answers of @p record rest on a folder that is dated, not watched: its own,
    /// a missing folder's parent or the folder a link points into.
    bool isDated(int record) const;
    void invalidate(int record);
    /// invalidate(), and the folder is read at its next use rather than asked name by name.
    void readInstead(int record);
    void invalidateAll();
    /// Seeds @p record from @p cache when its folder is older than the cache.
    void seed(int record, const std::shared_ptr<const ZefGtkIconCache> &cache, int cacheDir);
    /// A seeded or probed record had to ask the file system; enough of that and it is read.
    void noteAsked(int record);
    /// Reads the watches' events and forgets the folders that changed.
    void drain();

    /// The kind of the entry @p nameId in @p listing (resolving a link on first use), 0 when
    /// the listing has no such entry.
    quint32 kindOf(int nameId, int listing);
    /// The kind of @p name (@p length bytes) in the folder of @p record, from its listing or
    /// the store; with @p known false when the record cannot tell without asking the disk.
    quint32 kindIn(int record, const char *name, int length, bool *known);
    /// The listings that hold @p name (@p length bytes) and that @p wanted(listing) takes,
    /// each with the kind of the entry there, links resolved.
    template <typename Wanted>
    QVarLengthArray<ZefPosting, 16> placesOf(const char *name, int length, Wanted wanted);
    /// The entries of @p listing whose spelling @p wanted(bytes, length) takes, with their
    /// kinds, links resolved.
    template <typename Wanted>
    std::vector<std::pair<QByteArray, quint32>> entriesOf(int listing, Wanted wanted);
    /// The store of earlier processes' listings, null when there is none or it is off; kept
    /// readable for the current lookup.
    const ZefFolderStore *store() { return mStore.get(mScope).get(); }

    /// How many records are in @p state.
    int countInForTests(ZefFolderRecord::State state) const;
    /// The state of the record of @p folder, Unknown when there is none.
    ZefFolderRecord::State stateOfForTests(const QByteArray &folder) const;
    qint64 memoryUsage() const;

private:
    bool isFresh(int record, int depth);
    bool isDepFresh(const std::pair<int, quint64> &dep, int depth);
    // load() and its steps.
    void load(int record, bool watchLater);
    bool loadStored(int record, int wd, bool watchLater);
    void loadOpen(int record, int fd, int wd, bool watchLater);
    void date(int record, const struct stat &info, int wd, bool watchLater);
    void takeIdentity(int record, const struct stat &info, int wd);
    int listingOf(int record, int fd, const ZefFolderStamp &stamp);
    int readListing(int record, int fd);
    void markMissing(int record);
    void markUnreadable(int record);
    bool watchNow(int record);
    void attachWatch(int record, int wd);
    bool adoptStored(int record, const struct stat &info, int wd);
    void invalidateEach(const ZefWatchedRecords &records);
    /// Resolves the entry @p nameId of @p listing and returns its kind.
    quint32 resolve(int nameId, int listing);
    /// The kind of @p name in the seeded, probed or stored folder of @p record (where the
    /// store left its type open), asked on disk the first time; with @p known false when the
    /// disk could not tell or may change unseen.
    quint32 askedKind(int record, const QByteArray &name, bool *known);
    quint32 kindOnDisk(int record, const QByteArray &name, bool *known);
    /// The kind of what the link @p path leads to, with in @p dep the folder of its target and
    /// that folder's version (-1 when the target is in the link's own folder).
    quint32 followedKind(const QByteArray &path, std::pair<int, quint64> *dep);
    std::pair<int, quint64> linkDependency(const QByteArray &linkPath, const QByteArray &target);
    static void addDependency(
        std::vector<std::pair<int, quint64>> *deps, const std::pair<int, quint64> &dep);

    ZefFolderWatches &mWatches;
    ZefListingPool &mPool;
    ZefStoreHandle &mStore;
    quint64 mScope = 0;
    std::atomic<quint64> mStamp {1};
    // A deque: a theme of 100,000 sections adds as many records at once, and a vector that
    // outgrows its room holds the old and the doubled copy together.
    std::deque<ZefFolderRecord> mRecords;
    QHash<QByteArray, int> mRecordIds;
    ZefFolderClock mClock;
    // Per record, the last walk of isDated() that reached it.
    mutable std::vector<quint64> mDatedMarks;
    mutable quint64 mDatedWalk = 0;
};

template <typename Wanted>
QVarLengthArray<ZefPosting, 16> ZefFolderRecords::placesOf(
    const char *name, int length, Wanted wanted)
{
    QVarLengthArray<ZefPosting, 16> places;
    const int id = mPool.names().find(name, length);
    if (id < 0)
        return places;
    // Listings first, links resolved after: resolving may read other folders.
    for (const ZefPosting &posting : mPool.names()[size_t(id)].postings) {
        if (wanted(posting.listing()))
            places.append(posting);
    }
    for (ZefPosting &place : places)
        place = ZefPosting(place.listing(), kindOf(id, place.listing()));
    return places;
}

template <typename Wanted>
std::vector<std::pair<QByteArray, quint32>> ZefFolderRecords::entriesOf(int listing, Wanted wanted)
{
    const ZefIconNameTable &names = mPool.names();
    QVarLengthArray<int, 64> candidates;
    for (quint32 nameId : mPool[listing].names) {
        const ZefIndexedName &name = names[nameId];
        if (wanted(names.spelling(name), int(name.length)))
            candidates.append(int(nameId));
    }
    std::vector<std::pair<QByteArray, quint32>> entries;
    // Resolving a link may read other folders and move the tables: nothing is held across.
    for (int nameId : candidates) {
        const quint32 kind = kindOf(nameId, listing);
        const ZefIndexedName &name = mPool.names()[size_t(nameId)];
        entries.emplace_back(QByteArray(mPool.names().spelling(name), int(name.length)), kind);
    }
    return entries;
}

#endif
