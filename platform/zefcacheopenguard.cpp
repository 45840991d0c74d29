// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zefcacheopenguard_p.h"

#include "zefcachetrust_p.h"

#include <QDeadlineTimer>
#include <QThread>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Holds a flock() lock on a file that zefOpenTrustedFile() has accepted: shared from construction,
// made exclusive by lockExclusive(), and released when the descriptor closes. A negative
// descriptor marks a guard that was not had.
ZefCacheOpenGuard::ZefCacheOpenGuard(const QByteArray &file)
{
    struct stat info;
    mFd = zefOpenTrustedFile(AT_FDCWD, file.constData(), O_RDWR | O_CREAT, &info, &mDistrust);
    if (mFd >= 0 && !lock(LOCK_SH)) {
        ::close(mFd);
        mFd = -1;
    }
}

ZefCacheOpenGuard::~ZefCacheOpenGuard()
{
    if (mFd >= 0)
        ::close(mFd);
}

bool ZefCacheOpenGuard::lockExclusive() { return mFd >= 0 && lock(LOCK_EX); }

bool ZefCacheOpenGuard::lock(int operation)
{
    // Holders keep it for milliseconds; a stopped holder must not hang the application.
    QDeadlineTimer deadline(5000);
    // LOCK_NB makes flock() return at once, so that the loop can watch the deadline; only a lock
    // held elsewhere or an interrupting signal is worth another try.
    while (::flock(mFd, operation | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || deadline.hasExpired())
            return false;
        QThread::usleep(500);
    }
    return true;
}
