// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFDIRWATCHER_P_H
#define ZEFDIRWATCHER_P_H

#include <QByteArray>

#include <vector>

// Internal to ZefIconThemes, never installed.

/// What one inotify event says: the entries or the mode of the folder of watch @c wd changed,
/// or, with a @c child name, the attributes of that entry did; @c gone when the watch itself ended
/// (its folder was removed or moved away).
struct ZefDirEvent
{
    int wd;
    QByteArray child;
    bool gone;
};

/// The folders of the directory index watched through one non-blocking inotify instance.
/// Not thread-safe: the index calls it under its own lock.
class ZefDirWatcher
{
public:
    ZefDirWatcher();
    ~ZefDirWatcher();

    /// Watches the entries of the folder @p path and returns the watch number, -1 when it
    /// cannot be watched (no inotify, watch limit reached, or no such folder: @p error then
    /// holds errno).
    int addWatch(const QByteArray &path, int *error);
    /// Also watches the attributes of @p path and of its entries, for the modes of its
    /// subfolders or its own; the same watch number as addWatch() for the same folder.
    int addAttributeWatch(const QByteArray &path);

    /// Reads what happened since the last call, without blocking; a single read() when nothing
    /// did. Fills @p events; returns false when the kernel dropped events, so that every
    /// folder must be taken as changed.
    bool drain(std::vector<ZefDirEvent> *events);

private:
    Q_DISABLE_COPY(ZefDirWatcher)
    int mFd = -1;
};

#endif
