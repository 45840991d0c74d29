// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONLOADERGLOBALDATA_P_H
#define ZEFICONLOADERGLOBALDATA_P_H

#include "zeficonloader.h"
#include "zeficonthemes_export.h"

#include <QHash>
#include <QObject>

// Internal to ZefIconThemes, never installed.

/// What all loaders of the process share: the generic icons of the MIME database and the
/// subscription to change notifications on the session bus.
class ZEFICONTHEMES_TESTS_EXPORT ZefIconLoaderGlobalData : public QObject
{
    Q_OBJECT

public:
    ZefIconLoaderGlobalData();

    /// The process-wide object, created on first use.
    static ZefIconLoaderGlobalData *self();

    /// Adds the lines of one "mime/generic-icons" file; later files replace earlier keys. Only
    /// the first 4 MiB of a file are read, and lines longer than 1 KiB are skipped.
    void parseGenericIconsFiles(const QString &fileName);

    /// The generic icon for the MIME-derived icon name @p icon, or empty.
    QString genericIconFor(const QString &icon) const;

    /// Broadcasts the change signal of @p group on the session bus, without waiting. Without a
    /// bus it does nothing, and warns the first time.
    void emitChange(ZefIconLoader::Group group);

Q_SIGNALS:
    /// A change signal arrived from the session bus, sent by any process, this one included.
    void iconChanged(int group);

private:
    /// One line of a generic-icons file, from @p begin up to @p end, its line end included.
    void addGenericIconsLine(const char *begin, const char *end);
    void subscribeToChanges();

    QHash<QString, QString> m_genericIcons;
};

#endif
