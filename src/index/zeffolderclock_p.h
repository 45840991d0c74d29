// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFFOLDERCLOCK_P_H
#define ZEFFOLDERCLOCK_P_H

#include <QtGlobal>

#include <time.h>

// Internal to ZefIconThemes, never installed.

// Folder times are stamped from a coarse clock: a change within this window of reading a
// folder could carry the very same time, so what was read then is not trusted by its time.
constexpr qint64 kZefSettleNs = 50 * 1000000LL;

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

/// Whether a folder last changed at @p mtimeNs is old enough to be told apart by its time.
inline bool zefIsSettled(qint64 mtimeNs) { return zefNowNs() - mtimeNs >= kZefSettleNs; }

#endif
