// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFCONFIGFILE_P_H
#define ZEFCONFIGFILE_P_H

#include "zefplatform_export.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <vector>

// Internal to ZefPlatform, never installed.

/// One line of a group: its key and its value.
struct ZefConfigEntry
{
    QString key;
    QString value;
};

/// The lines of one group sorted by key, each key once: a theme index holds a hundred thousand
/// groups of three or four lines, for which a vector costs a third of a hash.
class ZEFPLATFORM_EXPORT ZefConfigGroupEntries
{
public:
    /// The value of @p key, or null when the group has no such line.
    const QString *find(const QString &key) const;
    QStringList keys() const;
    bool isEmpty() const { return mEntries.isEmpty(); }
    /// Whether some key carries a locale, "key[locale]": reads of other groups skip the variants.
    bool isLocalized() const { return mLocalized; }

    /// Adds @p lines in file order: of one key, the last line read wins.
    void add(const std::vector<ZefConfigEntry> &lines);
    /// Takes the lines of @p other over those of the same keys.
    void unite(const ZefConfigGroupEntries &other);

private:
    void finish();

    QVector<ZefConfigEntry> mEntries;
    bool mLocalized = false;
};

/// The groups of one settings file as read from disk. Copies share their data, so every
/// handle reading the same unchanged file holds one parsed copy.
struct ZefConfigFileContents
{
    using Group = ZefConfigGroupEntries;

    QHash<QString, Group> groups;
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
