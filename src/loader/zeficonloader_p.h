// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONLOADER_P_H
#define ZEFICONLOADER_P_H

#include "cache/zeficonloadercache_p.h"
#include "index/zeficondirindex_p.h"
#include "index/zeficonpathmemo_p.h"
#include "index/zeflookupscope_p.h"
#include "loader/zeficonloaderpalette_p.h"
#include "loader/zefpixmaprequest_p.h"
#include "lookup/zeficonthemechain_p.h"
#include "zeficoncolors.h"
#include "zeficoneffect.h"
#include "zeficonloader.h"

#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QPair>

#include <array>
#include <mutex>

// Internal to ZefIconThemes, never installed.

/// The current size of one theme group; 0 when none is set.
struct ZefIconGroup
{
    int mSize = 0;
};

class ZEFICONTHEMES_TESTS_EXPORT ZefIconLoaderPrivate
{
public:
    explicit ZefIconLoaderPrivate(ZefIconLoader *qq);
    ~ZefIconLoaderPrivate();

    static ZefIconLoaderPrivate *get(ZefIconLoader *loader);

    /// Holds the loader's lock for one scope; every public function takes it first. The
    /// outermost one also holds the call's lookup scope: each call is one lookup for the
    /// folder index, however many steps below ask it.
    class Lock
    {
    public:
        explicit Lock(const ZefIconLoaderPrivate *d)
            : mGuard(d->mMutex)
            , mD(d)
            , mOutermost(!d->mScope)
        {
            if (mOutermost)
                d->mScope = &mScope;
        }
        ~Lock()
        {
            if (mOutermost)
                mD->mScope = nullptr;
        }

    private:
        Q_DISABLE_COPY(Lock)
        std::lock_guard<std::recursive_mutex> mGuard;
        const ZefIconLoaderPrivate *const mD;
        const bool mOutermost;
        ZefLookupScope mScope;
    };

    /// The lookup scope of the call that holds the outermost Lock.
    ZefLookupScope &lookupScopeLocked() const
    {
        Q_ASSERT(mScope);
        return *mScope;
    }

    void init(const QString &appname, const QStringList &extraSearchPaths = QStringList());
    void initIconThemes();
    /// Appends @p theme under @p key after the whole chain.
    void appendTheme(std::unique_ptr<ZefIconTheme> theme, const QString &key);
    void addAppThemes(const QString &appname, const QString &themeBaseDir = QString());
    /// Appends the themes the system marks as desktop defaults ("default.*" links), once per init.
    void addExtraDesktopThemes();
    void clear();

    QString removeIconExtension(const QString &name) const;
    QString locate(const QString &fileName) const;
    /// QGuiApplication::layoutDirection(), left to right without a QGuiApplication: the names
    /// a theme is asked for, and so the answers and the cache keys, depend on it.
    static Qt::LayoutDirection layoutDirection();
    QString findMatchingIcon(const QString &name, int size, qreal scale) const;
    QString findMatchingIconWithGenericFallbacks(const QString &name, int size, qreal scale) const;
    QString unknownIconPath(int size, qreal scale) const;
    /// hasIcon()'s path, remembered; takes the lock itself, for the icon engine calls it too.
    QString preferredIconPath(const QString &name);
    /// Sets @p size to the pixels a group-or-size argument stands for; false, with the
    /// message, for an invalid group or User.
    bool sizeForGroupOrSize(int group_or_size, int *size) const;
    /// The first application picture of @p name in the search paths, by extension order.
    QString locateUserIcon(const QString &name) const;
    bool shouldCheckForUnknownIcons();
    /// Applies a change notification for @p group: re-reads the settings, rebuilds the loader,
    /// forgets the availability answers and emits iconChanged(@p group). The name is that of
    /// the private slot the public header declares, which is part of the meta-object.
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

    /// Corrects an invalid state, size or group of a pipeline request in place.
    void normalizeIconMetadata(ZefIconLoader::Group &group, QSize &size, int &state) const;

    // The pipeline's steps, in the order loadScaledIcon() takes them.
    /// The request normalised, with its colours and cache key; none when nothing is drawn.
    std::optional<ZefPixmapRequest> pixmapRequest(const QString &name, ZefIconLoader::Group group,
        qreal scale, const QSize &size, int state, const QStringList &overlays,
        const std::optional<ZefIconColors> &colors) const;
    /// The in-process cache's answer, when it settles the request.
    std::optional<QPixmap> answerFromProcessCache(
        const ZefPixmapRequest &request, bool canReturnNull, QString *pathStore);
    /// The file to draw, with every fallback; @p unknownIcon tells the "unknown" icon apart.
    QString resolvePixmapPath(
        const ZefPixmapRequest &request, bool canReturnNull, bool *unknownIcon) const;
    /// The shared cache's key of @p request drawn from @p path; empty when it is not shared.
    QString sharedKeyOf(const ZefPixmapRequest &request, const QString &path) const;
    /// Another process's pixmap drawn from @p storedPath, kept in this process too.
    std::optional<QPixmap> answerFromSharedCache(
        const ZefPixmapRequest &request, const QString &sharedKey, const QString &storedPath);
    /// The file at @p path decoded, with the group's effect, a web site's icon and emblems.
    QPixmap renderPixmap(const ZefPixmapRequest &request, const QString &path);
    /// Whether a web site's icon is drawn into the corner of "text-html".
    static bool isFaviconOverlay(const ZefPixmapRequest &request);

    ZefIconLoader *const q;

    /// Makes each public call one step, as on a single thread: the caches, the availability
    /// table, the timer and the lazily built chain change inside lookups, and a rebuild swaps
    /// them all. Recursive, because public functions call each other and signals emitted
    /// under it reach slots that use the loader again. A standard mutex rather than Qt's,
    /// whose locking ThreadSanitizer cannot follow.
    mutable std::recursive_mutex mMutex;
    /// The outermost Lock's lookup scope while one is held.
    mutable ZefLookupScope *mScope = nullptr;

    // Finding files: the theme chain and what it is built from.
    ZefIconThemeChain mChain;
    ZefIconTheme *mThemeRoot = nullptr;
    QString mAppName;
    QStringList mSearchPaths;
    bool mExtraDesktopIconsLoaded : 1;
    bool mIconThemeInited : 1;
    /// Whole chain walks and picture searches, remembered while nothing they rest on changes.
    mutable ZefIconPathMemo mPathMemo;
    /// hasIcon()'s answers by name and layout direction; a missing icon is asked again once the
    /// re-check period is over.
    QHash<QPair<QString, int>, QString> mIconAvailability;
    QElapsedTimer mLastUnknownIconCheck;

    // Making pixmaps: the sizes of the groups, their effects, the colours and the caches.
    std::array<ZefIconGroup, ZefIconLoader::LastGroup> mGroups;
    ZefIconEffect mEffect;
    ZefCustomPalette mCustomPalette;
    ZefIconLoaderCaches mCaches;

    QStringList queryFromChain(int group_or_size,
        QStringList (ZefIconTheme::*query)(int, ZefIconLoader::Context) const,
        ZefIconLoader::Context context) const;
};

#endif
