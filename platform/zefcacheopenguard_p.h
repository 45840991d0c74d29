// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFCACHEOPENGUARD_P_H
#define ZEFCACHEOPENGUARD_P_H

// Internal to ZefPlatform, never installed, free to change.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

/// A lock on a small file beside the cache that is never removed. Opening takes it shared,
/// rebuilding exclusive: without it, a process could pair the old lock file with the new data
/// file of another process that is rebuilding, and two writers would run unserialised.
class ZefCacheOpenGuard
{
public:
    /// Opens (creating when needed) @p file and takes the lock shared; without it the guard is
    /// not had, and lockExclusive() fails. A file that zefFileDistrust() finds against is not
    /// used: distrust() tells why.
    explicit ZefCacheOpenGuard(const QByteArray &file);
    /// Releases the lock.
    ~ZefCacheOpenGuard();
    /// False when the guard cannot be had; the cache must not be rebuilt then.
    bool lockExclusive();
    /// Why the guard file must not be trusted, nor the cache beside it; empty when it may be.
    QString distrust() const { return mDistrust; }

private:
    Q_DISABLE_COPY(ZefCacheOpenGuard)

    bool lock(int operation);

    int mFd;
    QString mDistrust;
};

#endif
