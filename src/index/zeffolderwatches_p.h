// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFFOLDERWATCHES_P_H
#define ZEFFOLDERWATCHES_P_H

#include "index/zefdirwatcher_p.h"

#include <QByteArray>
#include <QHash>
#include <QVarLengthArray>

#include <memory>

// Internal to ZefIconThemes, never installed.

/// A folder whose entries take at most this much, about 400 names on ext4: small enough that
/// watching its entries' attributes or reading it costs little.
constexpr qint64 kZefSmallFolderBytes = 16 * 1024;

/// The folder that holds @p path, an absolute path: "/" for a folder of the root.
inline QByteArray zefParentFolder(const QByteArray &path)
{
    const int slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

/// The records one watch tells of: a folder and the paths that lead to it.
using ZefWatchedRecords = QVarLengthArray<int, 2>;

/// The inotify watches of the folder index and the records each one tells of: a folder's own
/// watch, on its entries, and its parent's attribute watch, on its mode. Not thread-safe: the
/// index uses it under its own lock.
class ZefFolderWatches
{
public:
    /// Off: no folder is watched, every one is dated by its modification time.
    void setWatching(bool watching) { mWatching = watching; }
    bool isWatching() const { return mWatching; }

    /// Watches the entries of @p folder; -1 when it cannot be watched or watching is off,
    /// with errno in @p error when the kernel refused.
    int watch(const QByteArray &folder, int *error);

    /// How the mode of a folder is followed once its own watch is filed.
    struct Attached
    {
        int parentWd; // the parent's attribute watch, -1 when the parent is not watched
        bool modeWatched; // by the parent's watch or, failing that, the folder's own
    };
    /// Files @p record of @p folder under its watch @p wd (-1 for none) and under the watch of
    /// its parent that tells its mode.
    Attached attach(int record, const QByteArray &folder, int wd);
    /// Takes @p record out of the watches @p wd and @p parentWd.
    void detach(int record, int wd, int parentWd);

    /// What the watches saw since the last call; false when the kernel dropped events, so that
    /// every folder must be taken as changed.
    bool takeEvents(std::vector<ZefDirEvent> *events);
    /// The records of the folders watch @p wd is on.
    ZefWatchedRecords recordsOf(int wd) const { return mWatchRecords.value(wd); }
    /// The records whose mode the parent watch @p wd tells.
    ZefWatchedRecords childrenOf(int wd) const { return mChildRecords.value(wd); }
    /// The parent watch @p wd ended with its folder: a new folder of that name gets a watch of
    /// its own. Returns the records it told of.
    ZefWatchedRecords forgetParent(int wd);
    /// Every parent is looked at again when next needed.
    void forgetParents() { mParentWatches.clear(); }

private:
    int parentWatch(const QByteArray &parent);
    static void forget(QHash<int, ZefWatchedRecords> *watches, int wd, int record);

    bool mWatching = true;
    std::unique_ptr<ZefDirWatcher> mWatcher;
    QHash<int, ZefWatchedRecords> mWatchRecords;
    QHash<int, ZefWatchedRecords> mChildRecords; // by the watch of their parent
    QHash<QByteArray, int> mParentWatches; // -1: too large to be watched
};

#endif
