// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFCACHETRUST_P_H
#define ZEFCACHETRUST_P_H

// Internal to ZefPlatform, never installed, free to change.

#include "zefplatform_export.h"

#include <QString>

#include <sys/stat.h>

// Who may have written a cache file. Another user's file, or one that another user may write,
// can hold anything, and its owner can cut it short under a process that maps it. A folder that
// another user may write lets that user put such a file in place of the process's own, or keep
// the process from replacing it. Root may write anything anyway, so root's folders count as the
// user's own. Group write counts as write by others, except for the user's own private group
// (named as the user, without members), which is what Debian's pam_umask gives each user.

/// Why the cache files in the folder described by @p info must not be used; empty when no other
/// user can write the folder, or when it is the user's own and has the sticky bit.
ZEFPLATFORM_EXPORT QString zefFolderDistrust(const struct stat &info);

/// Why the open cache file described by @p info must not be used; empty when it is a regular
/// file of the process's user that no other user can write.
ZEFPLATFORM_EXPORT QString zefFileDistrust(const struct stat &info);

/// @p name, relative to the folder open as @p folder (AT_FDCWD: the working folder), opened with
/// @p flags (mode 0600 where they create it) without following a link or blocking, and checked
/// on the descriptor, into @p info. -1 when it cannot be opened or examined (errno tells why,
/// and @p distrust is empty), or when zefFileDistrust() finds against it (@p distrust tells why,
/// and @p info describes it).
ZEFPLATFORM_EXPORT int zefOpenTrustedFile(
    int folder, const char *name, int flags, struct stat *info, QString *distrust);

#endif
