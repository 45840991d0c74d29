// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONTHEMEDIR_P_H
#define ZEFICONTHEMEDIR_P_H

#include "zeficonloader.h"
#include "zeficonthemes_export.h"

#include <QString>
#include <QStringList>

class ZefConfigGroup;
class ZefLookupScope;

// Internal to ZefIconThemes, never installed.

/// One directory section of a theme index file at one base folder of the theme.
class ZEFICONTHEMES_TESTS_EXPORT ZefIconThemeDir
{
public:
    /// Reads the section @p config for the folder @p themedir below @p basedir (which ends
    /// in "/"). A section that is not understood leaves the directory invalid.
    ZefIconThemeDir(const QString &basedir, const QString &themedir, const ZefConfigGroup &config);

    bool isValid() const { return mValid; }
    ZefIconLoader::Type type() const { return mType; }
    ZefIconLoader::Context context() const { return mContext; }
    int size() const { return mSize; }
    int scale() const { return mScale; }
    int minSize() const { return mMinSize; }
    int maxSize() const { return mMaxSize; }
    int threshold() const { return mThreshold; }

    /// The localised full path of the icon file @p name in this directory, or empty; asked on
    /// disk for the lookup of @p scope.
    QString iconPathInScope(ZefLookupScope &scope, const QString &name) const;
    /// iconPathInScope() for a file @p name known to exist; asks the file system for the
    /// localised variant only where the folder index cannot rule it out.
    QString existingIconPathInScope(ZefLookupScope &scope, const QString &name) const;
    QString baseDir() const { return mBaseDir; }
    QString themeDir() const { return mThemeDir; }
    /// Full paths of the icon files in this directory, in file-system order.
    QStringList iconList() const;
    /// The full path of @p file in this directory; the directory itself for an empty text.
    QString constructFileName(const QString &file) const;

private:
    bool readContext(const ZefConfigGroup &config);
    bool readType(const ZefConfigGroup &config);
    bool hasFileInScope(ZefLookupScope &scope, const QString &fileName) const;

    bool mValid = false;
    ZefIconLoader::Type mType = ZefIconLoader::Fixed;
    ZefIconLoader::Context mContext = ZefIconLoader::Any;
    int mSize = 0;
    int mScale = 1;
    int mMinSize = 1;
    int mMaxSize = 50;
    int mThreshold = 2;
    const QString mBaseDir;
    const QString mThemeDir;
};

#endif
