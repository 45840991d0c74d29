// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFFOLDERSTAMP_P_H
#define ZEFFOLDERSTAMP_P_H

#include "index/zeffolderclock_p.h"

#include <QtGlobal>

#include <utility>

#include <sys/stat.h>

// Internal to ZefIconThemes, never installed.

/// One folder as it was when it was looked at: its device and inode, and its modification
/// and status-change times in nanoseconds. A folder changed since, even with its modification
/// time put back, has another stamp. The stored listings keep stamps as they are in memory.
struct ZefFolderStamp
{
    quint64 dev = 0;
    quint64 ino = 0;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;

    /// The stamp of what @p info tells.
    static ZefFolderStamp of(const struct stat &info)
    {
        return {quint64(info.st_dev), quint64(info.st_ino), zefNanoseconds(info.st_mtim),
            zefNanoseconds(info.st_ctim)};
    }

    /// Which folder, whatever its times.
    std::pair<quint64, quint64> identity() const { return {dev, ino}; }
    /// The same folder, last modified at the same time: all that dates a folder without a watch.
    bool hasSameModification(const ZefFolderStamp &other) const
    {
        return identity() == other.identity() && mtimeNs == other.mtimeNs;
    }
    bool operator==(const ZefFolderStamp &other) const
    {
        return hasSameModification(other) && ctimeNs == other.ctimeNs;
    }
    bool operator!=(const ZefFolderStamp &other) const { return !(*this == other); }
};

#endif
