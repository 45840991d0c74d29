// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeflmdblockfile_p.h"

#include "zefcachetrust_p.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// LMDB needs about 33 KiB for the 512 reader slots of the cache. A larger file only gives
// more slots, and every process sizes its reader table by the file, so a file once made
// keeps its size.
constexpr off_t kNewLockFileBytes = 128 * 1024;

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

bool reserve(int fd, off_t size, QString *why)
{
    const int rc = ::posix_fallocate(fd, 0, size);
    if (rc != 0)
        *why = errorText(rc);
    return rc == 0;
}

// Made at full size beside its place and linked in, so that no process sees it short. The
// descriptor of the linked file, or -1.
int createReserved(const QByteArray &lockFile, QString *why, bool *raced)
{
    QByteArray aside = lockFile + ".XXXXXX";
    int fd = ::mkostemp(aside.data(), O_CLOEXEC);
    if (fd < 0) {
        *why = errorText(errno);
        return -1;
    }
    bool ok = ::fchmod(fd, 0600) == 0 || (*why = errorText(errno), false);
    ok = ok && reserve(fd, kNewLockFileBytes, why);
    if (ok && ::link(aside.constData(), lockFile.constData()) != 0) {
        *raced = errno == EEXIST;
        *why = errorText(errno);
        ok = false;
    }
    ::unlink(aside.constData());
    if (!ok) {
        ::close(fd);
        fd = -1;
    }
    return fd;
}

} // namespace

int lmdbfile::reserveLockFile(const QByteArray &lockFile, QString *why, bool *untrusted)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        struct stat info;
        const int fd = zefOpenTrustedFile(AT_FDCWD, lockFile.constData(), O_RDWR, &info, why);
        if (fd >= 0) {
            // Empty: made by a process that died before sizing it, so nobody maps it yet.
            if (reserve(fd, info.st_size > 0 ? info.st_size : kNewLockFileBytes, why))
                return fd;
            ::close(fd);
            return -1;
        }
        if (!why->isEmpty()) {
            *untrusted = true;
            return -1;
        }
        if (errno != ENOENT) {
            *why = errorText(errno);
            return -1;
        }
        bool raced = false;
        const int created = createReserved(lockFile, why, &raced);
        if (created >= 0 || !raced)
            return created;
    }
    return -1;
}
