// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFSTOREHANDLE_P_H
#define ZEFSTOREHANDLE_P_H

#include "index/zeffolderstore_p.h"

#include <QByteArray>

#include <memory>

// Internal to ZefIconThemes, never installed.

/// The stored listings of earlier processes as the folder index uses them: opened on first use,
/// kept readable for each lookup, let go when everything is forgotten. Not thread-safe: the
/// index uses it under its own lock.
class ZefStoreHandle
{
public:
    /// The store, null when there is none or it is off. Opened on first use, which also has
    /// it written again when the process ends; kept readable for the lookup numbered
    /// @p scope, at each call when @p scope is 0 (outside any lookup).
    const std::shared_ptr<const ZefFolderStore> &get(quint64 scope);
    /// Whether the store in use was taken away: everything answered from it is forgotten.
    bool isLost() const { return mStore && mStore->isLost(); }
    /// Lets the store go: its next use opens it again, with what other processes stored since.
    void reset();
    /// Off: the store is neither read nor written.
    void setPersistent(bool persistent) { mPersistent = persistent; }
    /// Where the store is, once get() opened it: empty when it is off or there is no cache
    /// folder.
    const QByteArray &path() const { return mPath; }

private:
    std::shared_ptr<const ZefFolderStore> mStore;
    bool mOpened = false;
    bool mPersistent = true;
    quint64 mCheckedScope = 0;
    QByteArray mPath;
};

#endif
