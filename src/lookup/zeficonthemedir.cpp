// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "lookup/zeficonthemedir_p.h"

#include "core/zeficonfile_p.h"
#include "core/zeficonthemes_debug.h"
#include "index/zeffolderchecks_p.h"
#include "index/zeficondirindex_p.h"

#include <zefconfig.h>

#include <QDir>
#include <QDirIterator>

namespace {

struct ContextName
{
    const char *mKeyword;
    ZefIconLoader::Context mContext;
};

constexpr ContextName sContextNames[] = {
    {"Devices", ZefIconLoader::Device},
    {"MimeTypes", ZefIconLoader::MimeType},
    {"FileSystems", ZefIconLoader::FileSystem},
    {"Applications", ZefIconLoader::Application},
    {"Actions", ZefIconLoader::Action},
    {"Animations", ZefIconLoader::Animation},
    {"Categories", ZefIconLoader::Category},
    {"Emblems", ZefIconLoader::Emblem},
    {"Emotes", ZefIconLoader::Emote},
    {"International", ZefIconLoader::International},
    {"Places", ZefIconLoader::Place},
    {"Status", ZefIconLoader::StatusIcon},
};

} // namespace

ZefIconThemeDir::ZefIconThemeDir(
    const QString &basedir, const QString &themedir, const ZefConfigGroup &config)
    : mBaseDir(basedir)
    , mThemeDir(themedir)
{
    mSize = config.readEntry(QStringLiteral("Size"), 0);
    mScale = config.readEntry(QStringLiteral("Scale"), 1);
    if (mSize == 0)
        return;
    mValid = readContext(config) && readType(config);
}

bool ZefIconThemeDir::readContext(const ZefConfigGroup &config)
{
    const QString context = config.readEntry(QStringLiteral("Context"), QString());
    if (context.isEmpty())
        return true;
    for (const ContextName &entry : sContextNames) {
        if (context == QLatin1String(entry.mKeyword)) {
            mContext = entry.mContext;
            return true;
        }
    }
    // A context only describes a folder's icons: one of another desktop ("Stock", "UI"),
    // GNOME's "Legacy" (where Adwaita keeps document-save and edit-copy) or an unknown one
    // still serves lookups, as context Any, and stays out of the named contexts' listings.
    if (context != QLatin1String("Stock") && context != QLatin1String("Legacy")
        && context != QLatin1String("UI"))
        qCDebug(ZEFICONTHEMES) << "Invalid Context=" << context
                               << "line for icon theme: " << constructFileName(QString());
    return true;
}

bool ZefIconThemeDir::readType(const ZefConfigGroup &config)
{
    const QString type = config.readEntry(QStringLiteral("Type"), QStringLiteral("Threshold"));
    if (type == QLatin1String("Fixed")) {
        mType = ZefIconLoader::Fixed;
    } else if (type == QLatin1String("Scalable")) {
        mType = ZefIconLoader::Scalable;
        mMinSize = config.readEntry(QStringLiteral("MinSize"), mSize);
        mMaxSize = config.readEntry(QStringLiteral("MaxSize"), mSize);
    } else if (type == QLatin1String("Threshold")) {
        mType = ZefIconLoader::Threshold;
        mThreshold = config.readEntry(QStringLiteral("Threshold"), 2);
    } else {
        qCDebug(ZEFICONTHEMES) << "Invalid Type=" << type
                               << "line for icon theme: " << constructFileName(QString());
        return false;
    }
    return true;
}

// Every existence check of an icon file goes through here, so that a directory index can
// replace the file-system calls without touching the matching. Only a regular file is an
// icon: a pipe or a device named like one would block its reader or never end.
bool ZefIconThemeDir::hasFileInScope(ZefLookupScope &scope, const QString &fileName) const
{
    return zefIsFileInScope(scope, constructFileName(fileName));
}

QString ZefIconThemeDir::iconPathInScope(ZefLookupScope &scope, const QString &name) const
{
    if (!mValid || !hasFileInScope(scope, name))
        return QString();
    return zefLocalizedFilePathInScope(scope, constructFileName(name));
}

QString ZefIconThemeDir::existingIconPathInScope(ZefLookupScope &scope, const QString &name) const
{
    // Translated variants live below "l10n"; most folders have none.
    if (ZefIconDirIndex::knownAbsentInScope(scope, constructFileName(QStringLiteral("l10n"))))
        return constructFileName(name);
    // The variant depends on the user's languages and on files the index does not follow.
    return zefLocalizedFilePathInScope(scope, constructFileName(name));
}

QStringList ZefIconThemeDir::iconList() const
{
    QStringList paths;
    QDirIterator it(constructFileName(QString()), QDir::Files);
    while (it.hasNext()) {
        it.next();
        // QDir::Files keeps a link to a device or a pipe too.
        if (zefIsIconFileName(it.fileName()) && it.fileInfo().isFile())
            paths << constructFileName(it.fileName());
    }
    return paths;
}

QString ZefIconThemeDir::constructFileName(const QString &file) const
{
    return mBaseDir + mThemeDir + QLatin1Char('/') + file;
}
