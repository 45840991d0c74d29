// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zefshareddatacache.h"
#include "zefplatform_debug.h"
#include "zefshareddatacache_p.h"
#include "zefshareddatastore_p.h"

#include <QHash>
#include <QMutex>
#include <QStandardPaths>

#include <algorithm>

#include <unistd.h>

namespace {

constexpr size_t MinimumCacheSize = 256 * 1024;

// Gives all handles on one path in this process the same store. The table holds only weak
// pointers, so a store ends with its last handle. The map size counts only when a store is made: a
// later caller asking for another size gets the living store unchanged.
std::shared_ptr<ZefSharedDataStore> acquireStore(const QString &path, size_t mapSize)
{
    // Never destroyed, so that handles living until process exit still find it.
    static QBasicMutex sMutex;
    static auto *sStores = new QHash<QString, std::weak_ptr<ZefSharedDataStore>>;
    QMutexLocker locker(&sMutex);
    for (auto it = sStores->begin(); it != sStores->end();)
        it = it->expired() ? sStores->erase(it) : std::next(it);
    // A path never seen and a store already gone both give null here.
    std::shared_ptr<ZefSharedDataStore> store = sStores->value(path).lock();
    if (!store) {
        // Made with the mutex still held, so two threads cannot each make a store for the same
        // path.
        store = std::make_shared<ZefSharedDataStore>(path, mapSize);
        sStores->insert(path, store);
    }
    return store;
}

} // namespace

ZefSharedDataCache::ZefSharedDataCache(
    const QString &cacheName, unsigned defaultCacheSize, unsigned expectedItemSize)
    : d(new ZefSharedDataCachePrivate(this))
{
    Q_UNUSED(expectedItemSize)
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    // The path stays empty, so store() returns null: insert() and find() then return false and
    // clear() does nothing.
    if (folder.isEmpty()) {
        qCWarning(ZEFPLATFORM) << "The shared data cache" << cacheName
                               << "cannot be used (there is no cache folder); it stays empty";
        return;
    }
    QString fileName = cacheName;
    // Keeps the cache a single file directly in the folder. Names differing only in "/" and "_"
    // share that file.
    fileName.replace(QLatin1Char('/'), QLatin1Char('_'));
    const size_t pageSize = size_t(sysconf(_SC_PAGESIZE) > 0 ? sysconf(_SC_PAGESIZE) : 4096);
    const size_t mapSize = std::max<size_t>(defaultCacheSize, MinimumCacheSize);
    // Rounds up to whole pages: with 4096-byte pages, 300000 becomes 74 pages, 303104 bytes, while
    // 262144 stays as it is.
    d->mMapSize = (mapSize + pageSize - 1) / pageSize * pageSize;
    d->mPath = folder + QLatin1Char('/') + fileName + QLatin1String(".lmdb");
}

ZefSharedDataCache::~ZefSharedDataCache() = default;

// Threads arriving together wait for the first to finish. The outcome is kept for the life of the
// handle, a null one included, so callers must check for null.
ZefSharedDataStore *ZefSharedDataCachePrivate::store()
{
    // Opened on first use: many handles are made by processes that never draw an icon.
    std::call_once(mOpened, [this] {
        if (!mPath.isEmpty())
            mStore = acquireStore(mPath, mMapSize);
    });
    return mStore.get();
}

bool ZefSharedDataCache::insert(const QString &key, const QByteArray &data)
{
    ZefSharedDataStore *store = d->store();
    return store && store->insert(key, data);
}

bool ZefSharedDataCache::find(const QString &key, QByteArray *destination) const
{
    ZefSharedDataStore *store = d->store();
    return store && store->find(key, destination);
}

void ZefSharedDataCache::clear()
{
    if (ZefSharedDataStore *store = d->store())
        store->clear();
}

void zefSetSharedDataCacheInsertHookForTests(void (*hook)(const QString &key))
{
    ZefSharedDataStore::setInsertHook(hook);
}
