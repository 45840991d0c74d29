// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFFOLDERCLOCK_P_H
#define ZEFFOLDERCLOCK_P_H

#include "zeficonthemes_export.h"

#include <QByteArray>
#include <QHash>

#include <time.h>

// Internal to ZefIconThemes, never installed.

// Folder times are stamped from the kernel's coarse clock, up to a few milliseconds behind the
// real one: a change this soon after a tick could still carry that tick's time.
constexpr qint64 kZefSettleNs = 50 * 1000000LL;
constexpr qint64 kZefSecondNs = 1000000000LL;
// Where nothing tells how fine a file system's times are: FAT's two seconds, the coarsest in
// use (ISO 9660, HFS+ and ext4 with small inodes keep whole seconds).
constexpr qint64 kZefCoarseTickNs = 2 * kZefSecondNs;

inline qint64 zefNanoseconds(const timespec &time)
{
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

inline qint64 zefNowNs()
{
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return zefNanoseconds(now);
}

/// Whether file systems of statfs() type @p fsType keep times finer than the kernel's clock.
ZEFICONTHEMES_TESTS_EXPORT bool zefHasFineTimes(qint64 fsType);

/// How long a modification time @p mtimeNs, on a file system of statfs() type @p fsType, may
/// stay the same while its folder changes: what the time itself shows (whole seconds, or
/// even ones as FAT keeps them), else what the kind of file system keeps, an unknown kind
/// counting as coarse.
inline qint64 zefTimeTickNs(qint64 fsType, qint64 mtimeNs)
{
    if (mtimeNs % kZefSecondNs == 0)
        return (mtimeNs / kZefSecondNs) % 2 == 0 ? 2 * kZefSecondNs : kZefSecondNs;
    return zefHasFineTimes(fsType) ? 0 : kZefCoarseTickNs;
}

/// Whether a folder last changed at @p mtimeNs, its times stepping by @p tickNs, can no longer
/// change at @p nowNs without its time moving: only then may what was read of it be told
/// apart by its time.
inline bool zefIsSettled(qint64 mtimeNs, qint64 tickNs, qint64 nowNs)
{
    return nowNs - mtimeNs >= tickNs + kZefSettleNs;
}

/// The kind of file system of each device the folder index has met, asked once a device.
/// Not thread-safe: the index uses it under its own lock.
class ZEFICONTHEMES_TESTS_EXPORT ZefFolderClock
{
public:
    /// Whether the folder @p path of device @p dev, last changed at @p mtimeNs, has settled.
    bool isSettled(const QByteArray &path, quint64 dev, qint64 mtimeNs) const;

private:
    mutable QHash<quint64, qint64> mTypes;
};

#endif
