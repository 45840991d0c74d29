// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONDIRINDEX_P_H
#define ZEFICONDIRINDEX_P_H

#include "zeficonthemes_export.h"

#include <QString>

class ZefLookupScope;

// Internal to ZefIconThemes, never installed.

/// The process-wide memory of icon folders: which names each folder holds, so that the
/// existence checks of a lookup need no system call. Answers are those of QFileInfo: a folder
/// or a link to an existing file counts as existing, a dangling link does not. Folders are
/// read on first use and watched with inotify (by modification time where inotify cannot be
/// had); what changed before a lookup (a ZefLookupScope) began is seen by it. Thread-safe.
class ZEFICONTHEMES_TESTS_EXPORT ZefIconDirIndex
{
public:
    /// QFileInfo::exists(@p path), from memory where the index knows the folder.
    static bool existsInScope(ZefLookupScope &scope, const QString &path);
    /// QFileInfo(@p path).isFile(), from memory where the index knows the folder.
    static bool isFileInScope(ZefLookupScope &scope, const QString &path);
    /// True only when the index knows that @p path names nothing; false when it exists or
    /// the index cannot tell without asking the file system.
    static bool knownAbsentInScope(ZefLookupScope &scope, const QString &path);
    /// True only when the index knows from memory, through watched folders alone, that @p path
    /// is a regular file: then every change that could make it not one moves
    /// generationInScope(). May read the file's folder, never asks for the file alone, and
    /// counts nothing in @p scope.
    static bool isKnownFileInScope(ZefLookupScope &scope, const QString &path);

    /// Moves whenever what the index knows may have changed: a folder read, changed or
    /// forgotten. It includes every change made before @p scope began.
    static quint64 generationInScope(ZefLookupScope &scope);

    /// Off: every check goes to the file system, as without the index.
    static void setEnabledForTests(bool enabled);
    static bool isEnabled();
    /// Off: folders read from now on are checked by modification time, as when inotify is
    /// missing or its watch limit is reached; everything known is forgotten.
    static void setWatchingForTests(bool watching);
    /// Hands what the process learned of its folders on to the next processes now, as it
    /// does when the process ends; false when the user's cache folder cannot take it.
    static bool persistForTests();
    /// Off: listings are neither taken from earlier processes nor handed on; everything known
    /// is forgotten either way, and the stored listings are read again.
    static void setPersistentForTests(bool persistent);
    /// Bytes held by the index, for benchmarks.
    static qint64 memoryUsageForTests();
};

#endif
