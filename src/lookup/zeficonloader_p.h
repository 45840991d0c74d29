// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONLOADER_P_H
#define ZEFICONLOADER_P_H

#include "index/zeficonpathmemo_p.h"
#include "lookup/zeficonthemechain_p.h"
#include "zeficoncolors.h"
#include "zeficoneffect.h"
#include "zeficonloader.h"

#include <QCache>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QPalette>
#include <QPixmap>

#include <memory>
#include <vector>

class ZefSharedDataCache;

/// Writes @p colorData as eight lower-case hexadecimal digits, most significant first, into
/// @p buffer, which must hold eight characters.
ZEFICONTHEMES_TESTS_EXPORT void uintToHex(quint32 colorData, QChar *buffer);

/// Reads a value of the shared icon cache, written by any process of the desktop. False, with
/// @p path and @p pixmap untouched, for bytes that are not such a value.
ZEFICONTHEMES_TESTS_EXPORT bool zefReadCacheValue(
    const QByteArray &value, QString *path, QPixmap *pixmap);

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
    /// Applies a change notification for @p group: re-reads the settings, rebuilds the loader,
    /// forgets the availability answers and emits iconChanged(@p group).
    void _k_refreshIcons(int group);

    /// The SVG at @p path with every "current-color-scheme" style replaced by the stylesheet
    /// of @p colors for @p state; empty when the file cannot be opened. A malformed document
    /// is cut at its first error.
    QByteArray processSvg(
        const QString &path, ZefIconLoader::States state, const ZefIconColors &colors) const;
    /// The image at @p path decoded to fit @p size times @p scale device pixels with its
    /// aspect ratio kept (a null size: the file's own size), recoloured when the current
    /// theme follows the colour scheme; null when it cannot be decoded.
    QImage createIconImage(const QString &path, const QSize &size, qreal scale,
        ZefIconLoader::States state, const ZefIconColors &colors);

    /// The key of both pixmap caches for one request.
    QString makeCacheKey(const QString &name, ZefIconLoader::Group group,
        const QStringList &overlays, const QSize &size, qreal scale, int state,
        const ZefIconColors &colors) const;
    /// Stores @p pixmap and @p path under @p key in the shared and the in-process cache.
    void insertCachedPixmapWithPath(
        const QString &key, const QPixmap &pixmap, const QString &path = QString());
    /// Fills @p pixmap and @p path from the in-process cache, else from the shared cache
    /// (promoting the entry); false, with both untouched, when neither holds @p key.
    bool findCachedPixmapWithPath(const QString &key, QPixmap &pixmap, QString &path);
    /// Stores @p pixmap and @p path under @p key in the in-process cache only.
    void keepInProcess(const QString &key, const QPixmap &pixmap, const QString &path);

    /// Corrects an invalid state, size or group of a pipeline request in place.
    void normalizeIconMetadata(ZefIconLoader::Group &group, QSize &size, int &state) const;

    ZefIconLoader *const q;

    std::unique_ptr<ZefIconGroup[]> mpGroups;
    ZefIconTheme *mpThemeRoot = nullptr;
    QStringList searchPaths;
    ZefIconEffect mpEffect;
    ZefIconThemeChain links;
    std::unique_ptr<ZefSharedDataCache> mIconCache;
    QCache<QString, PixmapWithPath> mPixmapCache;
    bool extraDesktopIconsLoaded : 1;
    bool mIconThemeInited : 1;
    QString m_appname;
    QHash<QString, QString> mIconAvailability;
    /// Whole chain walks and picture searches, remembered while nothing they rest on changes.
    mutable ZefIconPathMemo mPathMemo;
    QElapsedTimer mLastUnknownIconCheck;
    ZefIconColors mColors;
    QPalette mPalette;
    bool mCustomColors = false;

    /// Appends @p theme under @p key after the whole chain.
    void appendTheme(std::unique_ptr<ZefIconTheme> theme, const QString &key);
    QStringList queryFromChain(int group_or_size,
        QStringList (ZefIconTheme::*query)(int, ZefIconLoader::Context) const,
        ZefIconLoader::Context context) const;
};

#endif
