// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFSHAREDDATACACHE_P_H
#define ZEFSHAREDDATACACHE_P_H

// Internal to ZefPlatform, never installed, free to change.

#include "zefplatform_export.h"

#include <QString>

#include <memory>
#include <mutex>

class ZefSharedDataCache;
class ZefSharedDataStore; // one open cache file, shared by all handles of this process

struct ZefSharedDataCachePrivate
{
    explicit ZefSharedDataCachePrivate(ZefSharedDataCache *qq)
        : q(qq)
    { }
    /// The open cache file, opened by the first call; null when the cache cannot be used.
    ZefSharedDataStore *store();

    ZefSharedDataCache *const q;
    QString mPath; // empty: there is no cache folder
    size_t mMapSize = 0;
    std::once_flag mOpened;
    std::shared_ptr<ZefSharedDataStore> mStore;
};

/// For tests only: @p hook runs inside every insert of this process after the entry is written
/// and before it is committed, while the cache's writer lock is held. Null removes it.
ZEFPLATFORM_EXPORT void zefSetSharedDataCacheInsertHookForTests(void (*hook)(const QString &key));

#endif
