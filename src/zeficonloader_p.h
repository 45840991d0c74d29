#ifndef ZEFICONLOADER_P_H
#define ZEFICONLOADER_P_H

#include "zeficoncolors.h"
#include "zeficoneffect.h"
#include "zeficonloader.h"
#include "zeficonthemenode_p.h"

#include <QCache>
#include <QElapsedTimer>
#include <QHash>
#include <QPalette>
#include <QPixmap>

#include <memory>
#include <vector>

class ZefSharedDataCache;

// Internal to ZefIconThemes, never installed, free to change.

/// The current size of one theme group; 0 when none is set.
struct ZefIconGroup
{
    int size = 0;
};

/// One finished pixmap of the in-process cache and the file it came from (empty for the
/// "unknown" fallback icon).
struct PixmapWithPath
{
    QPixmap pixmap;
    QString path;
};

class ZEFICONTHEMES_TESTS_EXPORT ZefIconLoaderPrivate
{
public:
    explicit ZefIconLoaderPrivate(ZefIconLoader *qq);
    ~ZefIconLoaderPrivate();

    static ZefIconLoaderPrivate *get(ZefIconLoader *loader);

    void init(const QString &appname, const QStringList &extraSearchPaths = QStringList());
    void initIconThemes();
    void addBaseThemes(ZefIconThemeNode *node, const QString &appname);
    void addInheritedThemes(ZefIconThemeNode *node, const QString &appname);
    void addThemeByName(const QString &themename, const QString &appname);
    void addAppThemes(const QString &appname, const QString &themeBaseDir = QString());
    /// Appends the themes the system marks as desktop defaults ("default.*" links), once per init.
    void addExtraDesktopThemes();
    void clear();

    QString removeIconExtension(const QString &name) const;
    QString locate(const QString &fileName) const;
    QString findMatchingIcon(const QString &name, int size, qreal scale) const;
    QString findMatchingIconWithGenericFallbacks(const QString &name, int size, qreal scale) const;
    QString unknownIconPath(int size, qreal scale) const;
    QString preferredIconPath(const QString &name);
    /// Sets @p size to the pixels a group-or-size argument stands for; false, with the
    /// message, for an invalid group or User.
    bool sizeForGroupOrSize(int group_or_size, int *size) const;
    /// The first application picture of @p name in the search paths, by extension order.
    QString locateUserIcon(const QString &name) const;
    /// Whether @p group is a theme group; reports it on the library's category otherwise.
    static bool checkThemeGroup(ZefIconLoader::Group group);
    bool shouldCheckForUnknownIcons();

    ZefIconLoader *const q;

    QStringList mThemesInTree;
    std::unique_ptr<ZefIconGroup[]> mpGroups;
    ZefIconThemeNode *mpThemeRoot = nullptr;
    QStringList searchPaths;
    ZefIconEffect mpEffect;
    std::vector<std::unique_ptr<ZefIconThemeNode>> links;
    std::unique_ptr<ZefSharedDataCache> mIconCache;
    QCache<QString, PixmapWithPath> mPixmapCache;
    bool extraDesktopIconsLoaded : 1;
    bool mIconThemeInited : 1;
    QString m_appname;
    QHash<QString, QString> mIconAvailability;
    QElapsedTimer mLastUnknownIconCheck;
    ZefIconColors mColors;
    QPalette mPalette;
    bool mCustomColors = false;

    void appendNode(std::unique_ptr<ZefIconThemeNode> node, const QString &key);
    QStringList queryFromChain(int group_or_size,
        void (ZefIconThemeNode::*query)(QStringList *, int, ZefIconLoader::Context) const,
        ZefIconLoader::Context context) const;
};

#endif
