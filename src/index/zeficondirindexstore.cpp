// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// What a process hands on to the next ones: the listings it read, and those of the folders it
// answered from GTK caches, read off every lookup: while the application's event loop is idle
// after start-up, else when the process ends.
#include "index/zeficondirindex_p.h"

#include "core/zeficonthemes_debug.h"
#include "index/zefcachefolder_p.h"
#include "index/zefdirlisting_p.h"
#include "index/zeffolderclock_p.h"
#include "index/zeffolderstorewriter_p.h"
#include "index/zeficondirindexdata_p.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

/// A store being gathered: what it adds to, what it took so far and how far the folders that
/// were only asked have been read.
struct ZefPendingStore
{
    std::shared_ptr<const ZefFolderStore> old;
    ZefFolderStoreWriter writer;
    size_t nextRecord = 0;
    int foldersRead = 0;
    qint64 namesRead = 0;
};

namespace {

// What one process may read of the folders it only asked, and what the store may grow to: a
// few large themes' worth.
constexpr int kMaxFoldersRead = 2048;
constexpr qint64 kMaxNamesRead = 1000000;
constexpr qint64 kMaxStoredNames = 4000000;
// Where an event loop runs, the store is gathered once start-up is likely over, a few folders
// at a time between the application's own events, rather than when the process ends.
constexpr std::chrono::milliseconds kIdleDelay(3000);
constexpr int kFoldersPerSlice = 4;

// Reads the folder of @p record, as the record knows it, into @p writer; false when it changed,
// cannot be read or was taken already.
bool readFolder(
    const ZefFolderRecord &record, const ZefFolderClock &clock, ZefFolderStoreWriter *writer)
{
    const int fd = open(record.path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat before;
    const bool same = fstat(fd, &before) == 0 && ZefFolderStamp::of(before) == record.stamp
        && clock.isSettled(record.path, record.stamp.dev, record.stamp.mtimeNs);
    if (!same || !writer->beginFolder(record.stamp)) {
        close(fd);
        return false;
    }
    alignas(ZefLinuxDirent) char buffer[32 * 1024];
    const bool ok = zefReadDirListing(
        fd, buffer, sizeof buffer, [writer](const char *name, size_t length, unsigned char type) {
            if (!zefIsDotEntry(name, length))
                writer->addEntry(name, int(length), quint8(zefKindFromType(type)));
        });
    close(fd);
    writer->endFolder(ok);
    return ok;
}

void persistAtExit() { ZefIconDirIndexData::self()->persistUnlessBusy(); }

// On the application's thread, which runs the event loop if any does.
void scheduleSlice(std::chrono::milliseconds delay, bool first)
{
    if (QCoreApplication *application = QCoreApplication::instance())
        QTimer::singleShot(delay, application, [first] {
            if (ZefIconDirIndexData::self()->persistSlice(first))
                scheduleSlice(std::chrono::milliseconds(0), false);
        });
}

} // namespace

QByteArray zefFolderStorePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return folder.isEmpty() ? QByteArray()
                            : QFile::encodeName(folder + QLatin1String("/icon-folders.index"));
}

void zefPersistAtExit()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        std::atexit(persistAtExit);
        scheduleSlice(kIdleDelay, true);
    });
}

bool ZefIconDirIndex::persistForTests() { return ZefIconDirIndexData::self()->persist(); }

void ZefIconDirIndex::setPersistentForTests(bool persistent)
{
    ZefIconDirIndexData::self()->setPersistentForTests(persistent);
}

void ZefIconDirIndexData::setPersistentForTests(bool persistent)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mStore.setPersistent(persistent);
    mPending.reset();
    mWroteWhenIdle = false;
    mRecords.invalidateAll();
}

bool ZefIconDirIndexData::persist()
{
    std::lock_guard<std::mutex> lock(mMutex);
    return persistLocked();
}

void ZefIconDirIndexData::persistUnlessBusy()
{
    // A thread still inside a lookup: its process is ending anyway.
    std::unique_lock<std::mutex> lock(mMutex, std::try_to_lock);
    if (lock.owns_lock())
        persistLocked();
}

bool ZefIconDirIndexData::persistSlice(bool first)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // A store finished or dropped in between is not begun again.
    if (!mPending && (!first || !startPending()))
        return false;
    if (readAskedFolders(kFoldersPerSlice))
        return true;
    mWroteWhenIdle = finishPending();
    return false;
}

bool ZefIconDirIndexData::persistLocked()
{
    if (!mPending && !startPending())
        return false;
    while (readAskedFolders(std::numeric_limits<int>::max())) { }
    return finishPending();
}

// Begins a store unless the cache folder cannot take the file or another user may write in
// it; then nothing is gathered.
bool ZefIconDirIndexData::startPending()
{
    const QByteArray &storePath = mStore.path();
    if (storePath.isEmpty())
        return false;
    const QByteArray cacheFolder = storePath.left(storePath.lastIndexOf('/'));
    if (!ZefCacheFolder(cacheFolder, true).isTrusted()
        || access(cacheFolder.constData(), W_OK) != 0)
        return false;
    releaseCachePages();
    mPending = std::make_shared<ZefPendingStore>();
    // After a store of its own, only what came since is added: to the file as it is now.
    const std::shared_ptr<const ZefFolderStore> kept = mStore.get(0);
    if (mWroteWhenIdle)
        mPending->old = ZefFolderStore::open(storePath);
    else if (kept && !kept->isLost())
        mPending->old = kept;
    addListings(mPending.get());
    return true;
}

// What was read itself first, then what the store had, as far as the store may grow.
bool ZefIconDirIndexData::finishPending()
{
    const std::shared_ptr<ZefPendingStore> pending = std::move(mPending);
    addListings(pending.get());
    ZefFolderStoreWriter &writer = pending->writer;
    if (writer.folderCount() == 0)
        return true; // nothing the store does not have
    const ZefFolderStore *old = pending->old.get();
    for (int i = 0; old && i < old->folderCount() && writer.entryCount() < kMaxStoredNames; ++i)
        writer.add(old->listing(i));
    const bool written = writer.write(mStore.path());
    if (!written)
        qCDebug(ZEFICONTHEMES) << "The icon folder index could not be stored in" << mStore.path();
    return written;
}

// The listings read so far that the store lacks; those resting on other folders are left out.
void ZefIconDirIndexData::addListings(ZefPendingStore *pending)
{
    const ZefFolderStore *old = pending->old.get();
    ZefFolderStoreWriter &writer = pending->writer;
    const ZefIconNameTable &names = mPool.names();
    for (int id = 0; id < mPool.size(); ++id) {
        const ZefFolderListing &listing = mPool[id];
        if (listing.users <= 0 || !listing.settled || !listing.deps.empty()
            || (old && old->find(listing.stamp) >= 0) || !writer.beginFolder(listing.stamp))
            continue;
        for (quint32 nameId : listing.names) {
            const ZefIndexedName &name = names[nameId];
            writer.addEntry(
                names.spelling(name), int(name.length), quint8(mPool.postingKind(int(nameId), id)));
        }
        writer.endFolder(true);
    }
}

// The pages of GTK caches that start-up's lookups read go before the store is gathered, so that
// the two do not add up; later lookups read the few they need again.
void ZefIconDirIndexData::releaseCachePages()
{
    std::vector<const ZefGtkIconCache *> released;
    for (int id = 0; id < mRecords.size(); ++id) {
        const ZefGtkIconCache *cache = mRecords.record(id).cache.get();
        if (cache && std::find(released.begin(), released.end(), cache) == released.end()) {
            cache->releasePages();
            released.push_back(cache);
        }
    }
}

// Folders answered from GTK caches or name by name are read, at most @p count of them, so
// that the next process needs to ask none; false once every one was.
bool ZefIconDirIndexData::readAskedFolders(int count)
{
    ZefPendingStore &pending = *mPending;
    const size_t records = size_t(mRecords.size());
    for (; pending.nextRecord < records && count > 0; ++pending.nextRecord) {
        if (pending.foldersRead >= kMaxFoldersRead || pending.namesRead >= kMaxNamesRead)
            return false;
        const ZefFolderRecord &record = mRecords.record(int(pending.nextRecord));
        const bool asked
            = record.state == ZefFolderRecord::Seeded || record.state == ZefFolderRecord::Probed;
        if (!asked || (pending.old && pending.old->find(record.stamp) >= 0))
            continue;
        const qint64 before = pending.writer.entryCount();
        if (!readFolder(record, mRecords.clock(), &pending.writer))
            continue;
        ++pending.foldersRead;
        pending.namesRead += pending.writer.entryCount() - before;
        --count;
    }
    return pending.nextRecord < records;
}
