// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONTHEME_P_H
#define ZEFICONTHEME_P_H

#include "zeficonloader.h"
#include "zeficontheme.h"

#include <zefconfig.h>

#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class ZefIconThemeDir;
class ZefAskedFileName;
class ZefIconThemeIndex;
class ZefLookupScope;
class ZefDirPresence;

// Internal to ZefIconThemes, never installed.

/// Per icon group: the default size and the available sizes of a theme.
struct ZefIconGroupInfo
{
    ZefIconLoader::Group mType;
    const char *mName;
    int mDefaultSize;
    QList<int> mAvailableSizes;
};

/// The directories of a theme, which owns them.
using ZefIconThemeDirs = std::vector<std::unique_ptr<ZefIconThemeDir>>;

class ZefIconThemePrivate
{
public:
    ZefIconThemePrivate();
    ~ZefIconThemePrivate();

    static const ZefIconThemePrivate *get(const ZefIconTheme *theme) { return theme->d.get(); }

    /// ZefIconTheme::iconPathByName() with @p extensions tried in their order, for the lookup
    /// of @p scope.
    QString pathByNameInScope(ZefLookupScope &scope, const QString &iconName,
        const QStringList &extensions, int size, ZefIconLoader::MatchType match, qreal scale) const;
    /// Both lookup stages for the file @p name, which the directories of @p present may hold.
    QString lookupInScope(ZefLookupScope &scope, const QString &name, int size,
        ZefIconLoader::MatchType match, qreal scale, const ZefDirPresence &present) const;
    /// The best file for @p name among @p dirs; the matching step of both lookup stages.
    /// Only the directories that @p present says may hold it are looked at.
    QString iconPathInScope(ZefLookupScope &scope, const ZefIconThemeDirs &dirs,
        const QString &name, int size, qreal scale, ZefIconLoader::MatchType match,
        const ZefDirPresence &present) const;
    /// The file @p name in @p dir, the directory numbered @p index for @p present.
    QString fileOfDirInScope(ZefLookupScope &scope, const ZefIconThemeDir &dir, int index,
        const ZefDirPresence &present, ZefAskedFileName &name) const;
    void buildIndex();

    void readMainGroup(const QString &mainGroup);
    void buildDirectories(const QString &mainGroup, const QStringList &baseFolders);
    void readGroups(const QString &mainGroup);

    QString mExample;
    QString mScreenshot;
    bool mHidden = false;
    ZefSharedConfigPtr mSharedConfig;

    std::array<ZefIconGroupInfo, ZefIconLoader::LastGroup> mIconGroups;

    int mDepth = 32;
    QString mDir;
    QString mName;
    QString mInternalName;
    QString mDesc;
    QStringList mInherits;
    QStringList mExtensions;
    /// The extensions that GTK reads too (.png, .svg, .xpm), in the order of mExtensions.
    QStringList mGtkExtensions;
    ZefIconThemeDirs mDirs;
    ZefIconThemeDirs mScaledDirs;
    /// Which directories hold a file, from memory; over mDirs followed by mScaledDirs.
    std::unique_ptr<ZefIconThemeIndex> mIndex;
    bool mFollowsColorScheme : 1;
};

/// The roots below which themes live, in search order: ":/icons", then every existing
/// "icons" and then every "pixmaps" folder of the generic data locations.
QStringList zefIconRoots();

/// Whether @p folder carries "index.desktop" or "index.theme", the files that mark an
/// installed theme folder.
bool zefHasThemeIndex(const QString &folder);

#endif
