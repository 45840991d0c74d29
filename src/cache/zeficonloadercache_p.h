// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONLOADERCACHE_P_H
#define ZEFICONLOADERCACHE_P_H

#include "zeficonloader.h"
#include "zeficonthemes_export.h"

#include <QCache>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <memory>

class QSize;
class ZefIconColors;
class ZefIconEffect;
class ZefIconTheme;
class ZefSharedDataCache;

// Internal to ZefIconThemes, never installed.

/// Writes @p colorData as eight lower-case hexadecimal digits, most significant first, into
/// @p buffer, which must hold eight characters.
ZEFICONTHEMES_TESTS_EXPORT void uintToHex(quint32 colorData, QChar *buffer);

/// Reads a value of the shared icon cache, written by any process of the desktop, for a request
/// of @p size logical pixels (null or invalid: the picture's own size) at the device-pixel ratio @p
/// scale. False, with @p path and @p pixmap untouched, for bytes that are not such a value, and for
/// a picture that the renderer would not draw for that request or that is larger than any icon;
/// such a picture is never decoded.
ZEFICONTHEMES_TESTS_EXPORT bool zefReadCacheValue(
    const QByteArray &value, const QSize &size, qreal scale, QString *path, QPixmap *pixmap);

/// For tests only: @p hook runs whenever a picture of the shared cache is about to be decoded,
/// with the size its header gives. Null removes it.
ZEFICONTHEMES_TESTS_EXPORT void zefSetCacheValueDecodeHookForTests(
    void (*hook)(const QSize &stored));

/// One finished pixmap of the in-process cache and the file it came from (empty for the
/// "unknown" fallback icon).
struct PixmapWithPath
{
    QPixmap pixmap;
    QString path;
};

/// A loader's two pixmap caches: its own, in the process, and its handle of the one that all
/// processes of the desktop share.
class ZEFICONTHEMES_TESTS_EXPORT ZefIconLoaderCaches
{
public:
    ZefIconLoaderCaches();
    ~ZefIconLoaderCaches();

    /// The key of both caches for one request; @p effect and the layout direction
    /// @p direction, which decides the file a name resolves to, are part of it.
    static QString makeCacheKey(const QString &name, ZefIconLoader::Group group,
        const QStringList &overlays, const QSize &size, qreal scale, int state,
        const ZefIconColors &colors, const ZefIconEffect &effect, Qt::LayoutDirection direction);
    /// The key in the shared cache of what @p key draws from the file @p path (empty: nothing
    /// was found) while @p theme is current: other processes, other themes and later
    /// versions of the file share the cache, so the key names the theme and the file's
    /// identity, size and modification time, and the major version of Qt that drew it. Empty, for
    /// "keep it in this process only", when the file cannot be named so (a resource, or a file that
    /// is gone).
    static QString sharedKey(const QString &key, const QString &path, const ZefIconTheme *theme);

    /// Stores @p pixmap and @p path under @p key in the in-process cache and, unless
    /// @p sharedKey is empty, under @p sharedKey in the shared cache.
    void insert(
        const QString &key, const QString &sharedKey, const QPixmap &pixmap, const QString &path);
    /// Fills @p pixmap and @p path from the in-process cache; false, with both untouched,
    /// when it does not hold @p key.
    bool findInProcess(const QString &key, QPixmap &pixmap, QString &path);
    /// Fills @p pixmap and @p path from the shared cache's entry under @p sharedKey, drawn for
    /// @p size at @p scale as zefReadCacheValue() checks; false, with both untouched, when
    /// there is none, it does not fit, or @p sharedKey is empty.
    bool findShared(
        const QString &sharedKey, const QSize &size, qreal scale, QPixmap &pixmap, QString &path);

    /// Stores @p pixmap and @p path under @p key in the in-process cache only.
    void keepInProcess(const QString &key, const QPixmap &pixmap, const QString &path);

    /// The shared cache; null while the loader is not set up.
    std::unique_ptr<ZefSharedDataCache> mIconCache;
    QCache<QString, PixmapWithPath> mPixmapCache;

private:
    Q_DISABLE_COPY(ZefIconLoaderCaches)
};

#endif
