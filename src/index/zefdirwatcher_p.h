// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFDIRWATCHER_P_H
#define ZEFDIRWATCHER_P_H

#include <QByteArray>

#include <vector>

// Internal to ZefIconThemes, never installed.

/// The folders of the directory index watched through one non-blocking inotify instance.
/// Not thread-safe: the index calls it under its own lock.
class ZefDirWatcher
{
public:
    ZefDirWatcher();
    ~ZefDirWatcher();

    /// Watches the folder @p path and returns the watch number, -1 when it cannot be watched
    /// (no inotify, watch limit reached, or no such folder: @p error then holds errno).
    int addWatch(const QByteArray &path, int *error);

    /// Reads what happened since the last call, without blocking; a single read() when nothing
    /// did. Fills @p changed with the watch numbers whose folder changed; returns false when
    /// the kernel dropped events, so that every folder must be taken as changed.
    bool drain(std::vector<int> *changed);

private:
    Q_DISABLE_COPY(ZefDirWatcher)
    int mFd = -1;
};

#endif
