// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFGENERICICONS_P_H
#define ZEFGENERICICONS_P_H

#include "zeficonthemes_export.h"

#include <QHash>
#include <QString>

// Internal to ZefIconThemes, never installed.

/// The generic icons of the MIME database, which all loaders of the process share.
class ZEFICONTHEMES_TESTS_EXPORT ZefGenericIcons
{
public:
    /// Reads the "mime/generic-icons" files of the generic data locations.
    ZefGenericIcons();

    /// The process-wide table, read on first use.
    static const ZefGenericIcons *self();

    /// Adds the lines of one "mime/generic-icons" file; later files replace earlier keys. Only
    /// the first 4 MiB of a file are read, and lines longer than 1 KiB are skipped.
    void parseGenericIconsFiles(const QString &fileName);

    /// The generic icon for the MIME-derived icon name @p icon, or empty.
    QString genericIconFor(const QString &icon) const;

private:
    /// One line of a generic-icons file, from @p begin up to @p end, its line end included.
    void addGenericIconsLine(const char *begin, const char *end);

    QHash<QString, QString> mGenericIcons;
};

#endif
