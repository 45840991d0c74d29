// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFCONFIGFILE_P_H
#define ZEFCONFIGFILE_P_H

#include "zefplatform_export.h"

#include <QHash>
#include <QSet>
#include <QString>

// Internal to ZefPlatform, never installed.

/// The groups of one settings file as read from disk. Copies share their data, so every
/// handle reading the same unchanged file holds one parsed copy.
struct ZefConfigFileContents
{
    using Group = QHash<QString, QString>;

    QHash<QString, Group> groups;
    // Most groups have no "key[locale]" lines; their reads skip building the variants.
    QSet<QString> localizedGroups;
};

/// The parsed contents of @p path: empty for a missing, unreadable or oversized file. A file
/// whose size, inode and modification time (in nanoseconds) are unchanged since an earlier
/// call is not read again, unless it was modified just before that call.
ZefConfigFileContents zefConfigFileContents(const QString &path);

/// The groups of @p contents, the text of a settings file; what zefConfigFileContents() reads
/// a file with, for callers that hold the text in memory.
ZEFPLATFORM_EXPORT ZefConfigFileContents zefParseConfigFileContents(const QByteArray &contents);

/// How many files zefConfigFileContents() has read and parsed in this process; for tests.
ZEFPLATFORM_EXPORT quint64 zefConfigFileParseCount();

#endif
