// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "index/zefcachefolder_p.h"

#include "core/zeficonthemes_debug.h"
#include "index/zefdirlisting_p.h"
#include "index/zeffolderclock_p.h"

#include <zefcachetrust_p.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A writer killed between naming its file and renaming it leaves it behind; one this old is
// no other process's write in progress.
constexpr qint64 kLeftoverAgeNs = 5 * 60 * 1000000000LL;
constexpr int kSuffixLength = 6;
const char kSuffixLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

void warnOnce(const QByteArray &path, const QString &why)
{
    static std::mutex mutex;
    // Never destroyed: the last write runs at exit, after the statics made since.
    static auto *warned = new QSet<QByteArray>;
    const std::lock_guard<std::mutex> lock(mutex);
    if (warned->contains(path))
        return;
    warned->insert(path);
    qCWarning(ZEFICONTHEMES).nospace() << "Not using " << path << ": " << qUtf8Printable(why);
}

QByteArray temporaryName(const char *name)
{
    QByteArray temporary = QByteArray(name) + '.';
    for (int i = 0; i < kSuffixLength; ++i)
        temporary
            += kSuffixLetters[QRandomGenerator::global()->bounded(int(sizeof kSuffixLetters) - 1)];
    return temporary;
}

bool isTemporaryOf(const char *entry, size_t length, const QByteArray &name)
{
    if (length != size_t(name.size()) + 1 + kSuffixLength
        || std::memcmp(entry, name.constData(), size_t(name.size())) != 0
        || entry[name.size()] != '.')
        return false;
    for (size_t i = size_t(name.size()) + 1; i < length; ++i) {
        if (!std::memchr(kSuffixLetters, entry[i], sizeof kSuffixLetters - 1))
            return false;
    }
    return true;
}

// The bytes of @p from, read from its start, appended to @p to a piece at a time.
bool copyAll(int from, int to)
{
    char buffer[16 * 1024];
    for (off_t at = 0;;) {
        const ssize_t got = pread(from, buffer, sizeof buffer, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;
        if (!zefWriteAll(to, buffer, size_t(got)))
            return false;
        at += got;
    }
}

} // namespace

bool zefWriteAll(int fd, const char *data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t wrote = ::write(fd, data + done, size - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += size_t(wrote);
    }
    return true;
}

ZefCacheFolder::ZefCacheFolder(const QByteArray &path, bool create)
    : mPath(path)
{
    if (path.isEmpty())
        return;
    // Made as the XDG base directories ask, for the owner alone.
    if (create && mkdir(path.constData(), 0700) != 0 && errno == ENOENT) {
        QDir().mkpath(QFile::decodeName(path.left(path.lastIndexOf('/'))));
        mkdir(path.constData(), 0700);
    }
    const int fd = open(path.constData(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info;
    const QString distrust
        = fstat(fd, &info) != 0 ? QStringLiteral("it cannot be read") : zefFolderDistrust(info);
    if (!distrust.isEmpty()) {
        warnOnce(path, distrust);
        close(fd);
        return;
    }
    mFd = fd;
}

ZefCacheFolder::~ZefCacheFolder()
{
    if (mFd >= 0)
        close(mFd);
}

int ZefCacheFolder::openFile(const char *name, struct stat *info) const
{
    if (mFd < 0)
        return -1;
    QString distrust;
    const int fd = zefOpenTrustedFile(mFd, name, O_RDONLY, info, &distrust);
    // A file that others could have written is named; anything else in its place is no store.
    if (fd < 0 && !distrust.isEmpty() && S_ISREG(info->st_mode))
        warnOnce(mPath + '/' + name, distrust);
    return fd;
}

bool ZefCacheFolder::replaceFile(const char *name, const std::function<bool(int)> &write) const
{
    if (mFd < 0)
        return false;
    removeLeftovers(name);
    QByteArray temporary;
    if (!writeTemporary(name, write, &temporary))
        return false;
    if (renameat(mFd, temporary.constData(), mFd, name) == 0)
        return true;
    unlinkat(mFd, temporary.constData(), 0);
    return false;
}

// Leaves what @p write writes in a closed file of the folder named @p temporary, or nothing at
// all.
bool ZefCacheFolder::writeTemporary(
    const char *name, const std::function<bool(int)> &write, QByteArray *temporary) const
{
    // Named only once complete, and closed before it is renamed into place: a reader cannot
    // lease a file that a writer holds open.
    const int unnamed = openat(mFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (unnamed < 0)
        return writeNamed(name, write, temporary);
    const bool written = write(unnamed);
    const bool linked = written && linkUnnamed(unnamed, name, temporary);
    // A file that could not be linked (no /proc) is copied to one with a name.
    const bool copied = written && !linked
        && writeNamed(
            name, [unnamed](int fd) { return copyAll(unnamed, fd); }, temporary);
    const bool ok = close(unnamed) == 0 && (linked || copied);
    if ((linked || copied) && !ok)
        unlinkat(mFd, temporary->constData(), 0);
    return ok;
}

// writeTemporary() where the file system has no unnamed files.
bool ZefCacheFolder::writeNamed(
    const char *name, const std::function<bool(int)> &write, QByteArray *temporary) const
{
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        *temporary = temporaryName(name);
        fd = openat(mFd, temporary->constData(),
            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    const bool written = write(fd);
    if (close(fd) == 0 && written)
        return true;
    unlinkat(mFd, temporary->constData(), 0);
    return false;
}

bool ZefCacheFolder::linkUnnamed(int fd, const char *name, QByteArray *temporary) const
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    for (int attempt = 0; attempt < 16; ++attempt) {
        *temporary = temporaryName(name);
        if (linkat(AT_FDCWD, self.constData(), mFd, temporary->constData(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

void ZefCacheFolder::removeLeftovers(const char *name) const
{
    const int fd = openat(mFd, ".", O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    const QByteArray base(name);
    std::vector<QByteArray> stale;
    const qint64 now = zefNowNs();
    alignas(ZefLinuxDirent) char buffer[8 * 1024];
    zefReadDirListing(
        fd, buffer, sizeof buffer, [&](const char *entry, size_t length, unsigned char) {
            struct stat info;
            if (isTemporaryOf(entry, length, base)
                && fstatat(mFd, entry, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)
                && info.st_uid == geteuid() && now - zefNanoseconds(info.st_mtim) > kLeftoverAgeNs)
                stale.emplace_back(entry, int(length));
        });
    close(fd);
    for (const QByteArray &entry : stale)
        unlinkat(mFd, entry.constData(), 0);
}
