#ifndef ZEFICONLOADERGLOBALDATA_P_H
#define ZEFICONLOADERGLOBALDATA_P_H

#include "zeficonthemes_export.h"

#include <QHash>
#include <QObject>

// Internal to ZefIconThemes, never installed.

/// What all loaders of the process share: the generic icons of the MIME database.
class ZEFICONTHEMES_TESTS_EXPORT ZefIconLoaderGlobalData : public QObject
{
    Q_OBJECT

public:
    ZefIconLoaderGlobalData();

    /// The process-wide object, created on first use.
    static ZefIconLoaderGlobalData *self();

    /// Adds the lines of one "mime/generic-icons" file; later files replace earlier keys.
    void parseGenericIconsFiles(const QString &fileName);

    /// The generic icon for the MIME-derived icon name @p icon, or empty.
    QString genericIconFor(const QString &icon) const;

private:
    QHash<QString, QString> m_genericIcons;
};

#endif
