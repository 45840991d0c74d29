// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFSHAREDDATACACHE_H
#define ZEFSHAREDDATACACHE_H

#include "zefplatform_export.h"

#include <QByteArray>
#include <QString>

#include <memory>

struct ZefSharedDataCachePrivate;

/// A key/value cache of byte arrays shared by every process of the user, kept in a
/// memory-mapped LMDB file "<cacheName>.lmdb" in the generic cache location (with its lock file
/// "<cacheName>.lmdb-lock" beside it). Readers never see a half-written value, writers take
/// turns, and a process that dies in the middle of an insert loses at most that insert.
///
/// The cache evicts its oldest entries by itself when it is full. A damaged, truncated, foreign
/// or incompatible file is rebuilt; when the cache folder cannot be used at all the object
/// works as an always-missing cache (find() false, insert() false). No call throws, and no lock
/// is held between calls. Handles of the same name in one process share one open file.
class ZEFPLATFORM_EXPORT ZefSharedDataCache
{
public:
    /// A handle of the cache @p cacheName, for example "icon-cache". The file is opened (and
    /// created when needed) by the first insert(), find() or clear().
    /// @p defaultCacheSize is the total size in bytes (raised to at least 256 KiB and to whole
    /// pages). @p expectedItemSize is a hint kept for callers of allocator-based caches: LMDB
    /// sizes its own pages, so any value (0 for the default) is accepted and not needed.
    ZefSharedDataCache(
        const QString &cacheName, unsigned defaultCacheSize, unsigned expectedItemSize = 0);
    /// Closes this process's handle; the entries stay for the other processes and later runs.
    ~ZefSharedDataCache();

    /// Stores @p data under @p key, replacing any earlier value, evicting the entries inserted
    /// longest ago when the cache is full. Returns false when the value is refused (larger than a
    /// quarter of the cache) or the cache cannot be written; the cache is unchanged then.
    bool insert(const QString &key, const QByteArray &data);
    /// Returns true and copies the value into @p destination (when not null) if @p key is present
    /// and its stored checksum matches; otherwise returns false and leaves @p destination alone.
    bool find(const QString &key, QByteArray *destination) const;
    /// Removes every entry, for every process that uses this cache.
    void clear();

private:
    Q_DISABLE_COPY(ZefSharedDataCache)
    const std::unique_ptr<ZefSharedDataCachePrivate> d;
};

#endif
