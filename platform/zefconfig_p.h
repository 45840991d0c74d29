// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFCONFIG_P_H
#define ZEFCONFIG_P_H

#include "zefconfig.h"
#include "zefconfigfile_p.h"

#include <QHash>

// Internal to ZefPlatform, never installed.

/// What one ZefConfig handle names and has read: its files' groups merged, or bytes in memory.
class ZefConfigPrivate
{
public:
    using Group = ZefConfigFileContents::Group;

    ZefConfigPrivate(const QString &file, ZefConfig::OpenFlags mode)
        : mFile(file)
        , mMode(mode)
    { }

    /// A handle that reads @p bytes as the text of a settings file, and no file at all; for
    /// feeding the reader from memory, as the fuzzers do. Reparsing it reads the same bytes.
    ZEFPLATFORM_EXPORT static ZefSharedConfigPtr fromBytes(const QByteArray &bytes);

    QStringList filesInMergeOrder() const;
    void parse();
    void merge(const ZefConfigFileContents &contents);

    const QString mFile;
    const ZefConfig::OpenFlags mMode;
    // Read instead of the files when mInMemory is set.
    QByteArray mBytes;
    bool mInMemory = false;
    QHash<QString, Group> mGroups;
    /// Moves with every read of the files: what a group found in mGroups stands until then.
    quint64 mParse = 0;
};

#endif
