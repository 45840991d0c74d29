// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFFOLDERCHECKS_P_H
#define ZEFFOLDERCHECKS_P_H

#include "zeficonthemes_export.h"

#include <QString>
#include <QVector>

class ZefLookupScope;

// Internal to ZefIconThemes, never installed.

/// QFileInfo(@p path).isDir(), with one stat() for a native path.
ZEFICONTHEMES_TESTS_EXPORT bool zefIsFolder(const QString &path);

// The checks below ask the file system for the lookup of @p scope, and each counts itself there
// as uncertain: an answer worked out with one of them is never remembered.

/// QFileInfo::exists(@p path), with one access() for a native path.
bool zefExistsInScope(ZefLookupScope &scope, const QString &path);
/// QFileInfo(@p path).isFile(): a regular file, after following links. With one stat() for a
/// native path.
bool zefIsFileInScope(ZefLookupScope &scope, const QString &path);
/// ZefLocalizedString::localizedFilePath(@p path): the variant of the user's languages.
QString zefLocalizedFilePathInScope(ZefLookupScope &scope, const QString &path);

/// zefIsFolder() of each of @p paths, in their order. Where many paths share a parent folder,
/// as the sections of a theme index do ("16x16/apps", "16x16/places", ...), that parent is
/// read once instead of each path being asked for; the answers are the same.
ZEFICONTHEMES_TESTS_EXPORT QVector<bool> zefAreFolders(const QVector<QString> &paths);

#endif
