// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zefcachetrust_p.h"

#include <QByteArray>

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// Judges from stat data whether another user could have written a folder or a file, and opens
// files under that judgement. zefOpenTrustedFile() opens first and hands the descriptor's own data
// to zefFileDistrust(), so the file judged is the file opened. Both checks share othersMayWrite(),
// and give their verdict as a text that is empty when nothing speaks against use.
constexpr size_t kLargestEntryBuffer = 1 << 20;

/// One of the reentrant user database look-ups, into @p buffer grown until the entry fits.
template <typename Entry, typename LookUp>
bool lookUp(LookUp lookUpInto, Entry *entry, std::vector<char> *buffer)
{
    Entry *found = nullptr;
    int rc = 0;
    // ERANGE means that the buffer was too small. Doubling from 16 KiB reaches the limit of 1 MiB
    // after six steps; one more ERANGE there ends the loop as a failure.
    while ((rc = lookUpInto(entry, buffer->data(), buffer->size(), &found)) == ERANGE
        && buffer->size() < kLargestEntryBuffer)
        buffer->resize(buffer->size() * 2);
    return rc == 0 && found;
}

// The user's primary group when it is a private one, else an impossible id. Asked once: the
// answer takes two look-ups in the user database, and only group-writable files need it.
gid_t privateGroup()
{
    static const gid_t group = [] {
        std::vector<char> userBuffer(16 * 1024);
        std::vector<char> groupBuffer(16 * 1024);
        passwd user;
        ::group primary;
        const auto userOf = [](passwd *entry, char *buffer, size_t size, passwd **found) {
            return getpwuid_r(geteuid(), entry, buffer, size, found);
        };
        const auto groupOf = [&user](::group *entry, char *buffer, size_t size, ::group **found) {
            return getgrgid_r(user.pw_gid, entry, buffer, size, found);
        };
        // The order matters: groupOf reads user.pw_gid, which only a successful first look-up
        // fills in.
        const bool own = lookUp(userOf, &user, &userBuffer)
            && lookUp(groupOf, &primary, &groupBuffer)
            && qstrcmp(user.pw_name, primary.gr_name) == 0
            && (!primary.gr_mem || !primary.gr_mem[0]);
        return own ? user.pw_gid : gid_t(-1);
    }();
    return group;
}

bool othersMayWrite(const struct stat &info)
{
    if (info.st_mode & S_IWOTH)
        return true;
    return (info.st_mode & S_IWGRP) && info.st_gid != privateGroup();
}

} // namespace

QString zefFolderDistrust(const struct stat &info)
{
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("it is not a folder");
    const bool own = info.st_uid == geteuid();
    if (!own && info.st_uid != 0)
        return QStringLiteral("it belongs to another user");
    // With mode 1777, a folder of the user's own passes, while one that belongs to root is
    // refused.
    if (othersMayWrite(info) && !(own && (info.st_mode & S_ISVTX)))
        return QStringLiteral("other users may write it");
    return QString();
}

QString zefFileDistrust(const struct stat &info)
{
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("it is not a regular file");
    if (info.st_uid != geteuid())
        return QStringLiteral("it belongs to another user");
    if (othersMayWrite(info))
        return QStringLiteral("other users may write it");
    return QString();
}

int zefOpenTrustedFile(
    int folder, const char *name, int flags, struct stat *info, QString *distrust)
{
    distrust->clear();
    // Without O_NONBLOCK, opening a FIFO could wait for its other end before the check got to
    // refuse it.
    const int fd = ::openat(folder, name, flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    if (::fstat(fd, info) == 0) {
        *distrust = zefFileDistrust(*info);
        if (distrust->isEmpty())
            return fd;
    }
    // close() may change errno, so the error of a failed fstat() is carried across it for the
    // caller.
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
}
