// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONDIRINDEXDATA_P_H
#define ZEFICONDIRINDEXDATA_P_H

#include "index/zeffolderrecords_p.h"
#include "index/zeffolderwatches_p.h"
#include "index/zeflistingpool_p.h"
#include "index/zeflookupscope_p.h"
#include "index/zefstorehandle_p.h"
#include "zeficonthemes_export.h"

#include <QByteArray>

#include <memory>
#include <mutex>
#include <vector>

// Internal to ZefIconThemes, never installed: the state behind ZefIconDirIndex, shared with
// the per-theme view ZefIconThemeIndex.

struct ZefPendingStore;

/// The folder index itself, one for the process: the records of the folders asked for and how
/// fresh each is (ZefFolderRecords), the listings of the names they were found to hold
/// (ZefListingPool), the watches that tell when that changes (ZefFolderWatches) and the store
/// of earlier processes' listings (ZefStoreHandle). It holds the one lock they are used under:
/// ZefIconDirIndex and the per-theme view ZefIconThemeIndex reach them only through a Lock.
class ZEFICONTHEMES_TESTS_EXPORT ZefIconDirIndexData
{
public:
    /// The index held for the answers of one lookup. While it is held, the index dates each
    /// folder and keeps the store readable once for that lookup's scope.
    class Lock
    {
    public:
        ~Lock() { unlock(); }
        /// Lets the index go before the end of the block.
        void unlock();
        /// The records, and through them the listings, the watches and the store.
        ZefFolderRecords &records() { return mData->mRecords; }

    private:
        Q_DISABLE_COPY(Lock)
        friend class ZefIconDirIndexData;
        Lock(ZefIconDirIndexData *data, ZefLookupScope &scope);

        ZefIconDirIndexData *const mData;
        std::unique_lock<std::mutex> mLock;
    };

    static ZefIconDirIndexData *self();

    /// Where every answer of the index starts: takes the lock and, when @p scope first asks,
    /// the folder changes that happened so far.
    Lock lockInScope(ZefLookupScope &scope);
    /// Moves whenever a record does; may be read without the lock.
    quint64 stamp() const { return mRecords.stamp(); }

    // Each takes the lock itself.
    /// Stores what this process read for the next ones; false when it could not be stored.
    bool persist();
    /// persist() unless another thread holds the lock, as when the process ends.
    void persistUnlessBusy();
    /// One step of persist() while the application is idle: a few folders read, or the file
    /// written; true while steps remain. Only the @p first step begins a store.
    bool persistSlice(bool first);
    void setWatchingForTests(bool watching);
    void setPersistentForTests(bool persistent);
    qint64 memoryUsageForTests();
    /// How many records are in @p state, and the state of the record of @p folder.
    int countInForTests(ZefFolderRecord::State state);
    ZefFolderRecord::State stateOfForTests(const QByteArray &folder);

private:
    /// Reads the watches' events when @p scope first asks the index, which numbers it then.
    void takeInChangesLocked(ZefLookupScope &scope);
    bool persistLocked();
    bool startPending();
    bool finishPending();
    void addListings(ZefPendingStore *pending);
    bool readAskedFolders(int count);
    void releaseCachePages();

    // A standard mutex, as the loaders' are: ThreadSanitizer follows its locking.
    std::mutex mMutex;
    quint64 mScopes = 0; // scopes numbered so far
    ZefFolderWatches mWatches;
    ZefListingPool mPool;
    ZefStoreHandle mStore;
    ZefFolderRecords mRecords {mWatches, mPool, mStore};
    // The store being gathered, and whether one was written while the application was idle.
    std::shared_ptr<ZefPendingStore> mPending;
    bool mWroteWhenIdle = false;
};

/// Where the store of folder listings lives: the user's cache folder, empty when there is none.
QByteArray zefFolderStorePath();
/// Writes the store when the process ends normally; registered once.
void zefPersistAtExit();

#endif
