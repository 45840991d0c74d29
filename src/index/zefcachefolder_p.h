// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFCACHEFOLDER_P_H
#define ZEFCACHEFOLDER_P_H

#include "zeficonthemes_export.h"

#include <QByteArray>

#include <functional>

#include <sys/stat.h>

// Internal to ZefIconThemes, never installed.

/// A folder of the user's cache that the library keeps files in, held open while it is used.
/// What the library reads there decides what every later process answers, so it reads only
/// what no other user could have written:
/// - the folder belongs to this user (or to root) and no other user may write in it, or it
///   belongs to this user and has the sticky bit, so that no one else may replace its files;
/// - a file is this user's, no other user may write it, and it is a regular file, checked on
///   the open descriptor, which was opened without blocking and without following a link, so
///   that a FIFO or a link to a device in its place costs nothing.
/// Files are written through an unnamed temporary file (O_TMPFILE) that is linked and
/// renamed into place once complete, and a named temporary where the file system has none.
/// A process killed in between leaves a named temporary behind, which a later write removes
/// once it is a few minutes old.
class ZEFICONTHEMES_TESTS_EXPORT ZefCacheFolder
{
public:
    /// Opens @p path; with @p create, makes it first (only the owner may enter it) when it is
    /// missing. An untrusted folder is named in one warning a process.
    explicit ZefCacheFolder(const QByteArray &path, bool create = false);
    ~ZefCacheFolder();

    /// Whether the folder could be opened and is trusted; every other call fails otherwise.
    bool isTrusted() const { return mFd >= 0; }
    /// @p name opened read-only, or -1 when it is missing or not a trusted regular file (named
    /// in one warning a process when it is another user's); @p info gets its status.
    int openFile(const char *name, struct stat *info) const;
    /// Replaces @p name with what @p write writes to the empty file it is given, open for
    /// writing at its start, so that a reader opens the old file or the new one, never a part;
    /// false when that could not be done or @p write returned false, and then nothing is left
    /// behind. @p write is called once.
    bool replaceFile(const char *name, const std::function<bool(int fd)> &write) const;

private:
    Q_DISABLE_COPY(ZefCacheFolder)

    bool writeTemporary(
        const char *name, const std::function<bool(int)> &write, QByteArray *temporary) const;
    bool writeNamed(
        const char *name, const std::function<bool(int)> &write, QByteArray *temporary) const;
    bool linkUnnamed(int fd, const char *name, QByteArray *temporary) const;
    void removeLeftovers(const char *name) const;

    QByteArray mPath;
    int mFd = -1;
};

/// Writes all @p size bytes at @p data to @p fd; false on a failed or empty write.
bool zefWriteAll(int fd, const char *data, size_t size);

#endif
