// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Turning a request into a finished pixmap: normalising it, the caches, resolving and
// rendering the file, the group's effect, web-site icons and emblems.
#include "loader/zeficonloader_p.h"
#include "zeficonloader.h"

#include "core/zeficonname_p.h"
#include "core/zeficonthemes_debug.h"
#include "core/zeficonvocabulary_p.h"
#include "core/zefpixelbudget_p.h"
#include "render/zefpixmapthread_p.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmapCache>
#include <QStandardPaths>

namespace {

// Emblems are drawn into four corners; names past these are never looked up.
constexpr int kMostOverlaysLookedAt = 16;

// Web-site icons are drawn into the corner of "text-html" only when there is room for it.
constexpr int kLargestPlainFavicon = 22;

int emblemSize(int iconSide)
{
    if (iconSide < 32)
        return 8;
    if (iconSide <= 48)
        return 16;
    if (iconSide <= 96)
        return 22;
    if (iconSide < 256)
        return 32;
    return 64;
}

QPoint emblemCorner(int slot, const QSize &canvas, int emblem, int margin)
{
    const int right = canvas.width() - emblem - margin;
    const int bottom = canvas.height() - emblem - margin;
    switch (slot) {
    case 0:
        return QPoint(right, bottom);
    case 1:
        return QPoint(margin, bottom);
    case 2:
        return QPoint(margin, margin);
    case 3:
        return QPoint(right, margin);
    default:
        return QPoint(0, 0);
    }
}

// The web-site icon, unscaled, one pixel in from the bottom-right corner.
void paintFavicon(QImage &image, const QString &faviconFile)
{
    const QImage favicon(faviconFile, "PNG");
    if (favicon.isNull() || image.isNull())
        return;
    // QPainter cannot draw onto indexed images.
    if (image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono
        || image.format() == QImage::Format_MonoLSB)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QRect target = favicon.rect();
    target.moveBottomRight(image.rect().bottomRight());
    target.translate(-1, -1);
    QPainter painter(&image);
    painter.drawImage(target, favicon);
}

// QDir::isRelativePath() builds a file-system entry; only a name with a colon can be a
// resource or a search-path prefix, so the others are settled by their first character.
bool isRelativeName(const QString &name)
{
    if (!name.contains(QLatin1Char(':')))
        return !name.startsWith(QLatin1Char('/'));
    return QDir::isRelativePath(name);
}

// A colour set of the application palette costs as much as a cache hit, so it is kept until
// the palette changes, which gives the palette a new cache key.
ZefIconColors applicationColors()
{
    thread_local qint64 paletteKey = 0;
    thread_local std::optional<ZefIconColors> colors;
    const QPalette palette = QGuiApplication::palette();
    if (!colors || palette.cacheKey() != paletteKey) {
        colors.emplace(palette);
        paletteKey = palette.cacheKey();
    }
    return *colors;
}

} // namespace

void ZefIconLoaderPrivate::normalizeIconMetadata(
    ZefIconLoader::Group &group, QSize &size, int &state) const
{
    if (!zefCheckState(state))
        state = ZefIconLoader::DefaultState;
    if (size.width() < 0 || size.height() < 0)
        size = QSize(-1, -1);
    if (group == ZefIconLoader::User)
        return;
    if (!zefCheckGroup(group, ZefGroupRange::OrNoGroup, QtWarningMsg, ZefGroupText::Named))
        group = ZefIconLoader::Desktop;
    if (!size.isNull())
        return;
    if (group == ZefIconLoader::NoGroup) {
        // A plain warning, unlike the checks above: callers know it on Qt's default category.
        qWarning() << "Neither size nor group specified!";
        group = ZefIconLoader::Desktop;
    }
    size = QSize(mGroups[group].mSize, mGroups[group].mSize);
}

std::optional<ZefPixmapRequest> ZefIconLoaderPrivate::pixmapRequest(const QString &name,
    ZefIconLoader::Group group, qreal scale, const QSize &size, int state,
    const QStringList &overlays, const std::optional<ZefIconColors> &colors) const
{
    ZefPixmapRequest request;
    request.name = name;
    request.favicon = name.startsWith(QLatin1String("favicons/"));
    if (request.favicon)
        request.name = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
            + QLatin1Char('/') + name + QLatin1String(".png");
    request.absolutePath = !isRelativeName(request.name);
    if (!request.absolutePath)
        request.name = removeIconExtension(request.name);
    if (request.name.isEmpty())
        return std::nullopt;

    request.group = group;
    request.size = size;
    request.state = state;
    request.scale = zefSaneRatio(scale);
    normalizeIconMetadata(request.group, request.size, request.state);
    if (!zefWithinPixelBudget(request.size, request.scale)) {
        qCWarning(ZEFICONTHEMES) << "Not loading icon" << request.name << "at" << request.size
                                 << "times" << request.scale << "pixels: larger than any icon";
        return std::nullopt;
    }
    request.overlays = overlays;
    request.colors = colors      ? *colors
        : mCustomPalette.mActive ? mCustomPalette.mColors
                                 : applicationColors();
    request.key = ZefIconLoaderCaches::makeCacheKey(request.name, request.group, overlays,
        request.size, request.scale, request.state, request.colors, mEffect, layoutDirection());
    return request;
}

std::optional<QPixmap> ZefIconLoaderPrivate::answerFromProcessCache(
    const ZefPixmapRequest &request, bool canReturnNull, QString *pathStore)
{
    QPixmap pixmap;
    QString path;
    if (!mCaches.findInProcess(request.key, pixmap, path))
        return std::nullopt;
    if (pixmap.devicePixelRatio() != request.scale) {
        pixmap.setDevicePixelRatio(request.scale);
        // Setting the ratio copies the pixels; keep the copy, so later hits share it.
        mCaches.keepInProcess(request.key, pixmap, path);
    }
    if (pathStore)
        *pathStore = path;
    if (!path.isEmpty())
        return pixmap;
    // A cached fallback: the icon is looked for again once the re-check period is over.
    if (shouldCheckForUnknownIcons())
        return std::nullopt;
    return canReturnNull ? QPixmap() : pixmap;
}

QString ZefIconLoaderPrivate::resolvePixmapPath(
    const ZefPixmapRequest &request, bool canReturnNull, bool *unknownIcon) const
{
    const bool faviconOverlay = isFaviconOverlay(request);
    QString path;
    if (request.group != ZefIconLoader::User) {
        if (request.absolutePath && !faviconOverlay)
            path = request.name;
        else
            path = findMatchingIconWithGenericFallbacks(
                faviconOverlay ? QStringLiteral("text-html") : request.name, request.side(),
                request.scale);
    }
    if (path.isEmpty())
        path = request.absolutePath ? request.name
                                    : q->iconPath(request.name, ZefIconLoader::User, canReturnNull);
    *unknownIcon = path.isEmpty() && !canReturnNull;
    if (*unknownIcon)
        path = unknownIconPath(request.side(), request.scale);
    return path;
}

QString ZefIconLoaderPrivate::sharedKeyOf(
    const ZefPixmapRequest &request, const QString &path) const
{
    // Another process's pixmap stands for a render only when it was drawn from this very file
    // for this theme. Emblems and favicons add files of their own: kept in this process only.
    // Without a shared cache the file is not even looked at.
    if (!mCaches.mIconCache || !request.overlays.isEmpty() || isFaviconOverlay(request))
        return QString();
    return ZefIconLoaderCaches::sharedKey(request.key, path, q->theme());
}

std::optional<QPixmap> ZefIconLoaderPrivate::answerFromSharedCache(
    const ZefPixmapRequest &request, const QString &sharedKey, const QString &storedPath)
{
    QPixmap pixmap;
    QString sharedPath;
    if (!mCaches.findShared(sharedKey, request.size, request.scale, pixmap, sharedPath)
        || sharedPath != storedPath)
        return std::nullopt;
    if (pixmap.devicePixelRatio() != request.scale)
        pixmap.setDevicePixelRatio(request.scale);
    mCaches.keepInProcess(request.key, pixmap, storedPath);
    return pixmap;
}

QPixmap ZefIconLoaderPrivate::renderPixmap(const ZefPixmapRequest &request, const QString &path)
{
    QImage image;
    if (!path.isEmpty())
        image = createIconImage(path, request.size, request.scale,
            ZefIconLoader::States(request.state), request.colors);
    if (request.group >= ZefIconLoader::FirstGroup && request.group < ZefIconLoader::LastGroup)
        image = mEffect.apply(image, request.group, request.state);
    if (isFaviconOverlay(request))
        paintFavicon(image, request.name);

    QPixmap pixmap = QPixmap::fromImage(image);
    if (!request.overlays.isEmpty())
        q->drawOverlays(request.overlays, pixmap, request.group, request.state);
    return pixmap;
}

bool ZefIconLoaderPrivate::isFaviconOverlay(const ZefPixmapRequest &request)
{
    return request.favicon && request.side() > kLargestPlainFavicon;
}

QPixmap ZefIconLoader::loadScaledIcon(const QString &name, ZefIconLoader::Group group, qreal scale,
    const QSize &size, int state, const QStringList &overlays, QString *path_store,
    bool canReturnNull, const std::optional<ZefIconColors> &colors) const
{
    if (size.width() < 0 || size.height() < 0 || name.isEmpty() || !zefIsUsableIconName(name))
        return QPixmap();
    if (!zefMayMakePixmaps(name))
        return QPixmap();
    const ZefIconLoaderPrivate::Lock lock(d.get());
    const std::optional<ZefPixmapRequest> request
        = d->pixmapRequest(name, group, scale, size, state, overlays, colors);
    if (!request)
        return QPixmap();
    if (std::optional<QPixmap> cached
        = d->answerFromProcessCache(*request, canReturnNull, path_store))
        return *cached;

    bool unknownIcon = false;
    const QString path = d->resolvePixmapPath(*request, canReturnNull, &unknownIcon);
    // The cache records a fallback, never the path of the "unknown" icon.
    const QString storedPath = unknownIcon ? QString() : path;
    if (path_store)
        *path_store = storedPath;
    const QString sharedKey = d->sharedKeyOf(*request, path);
    if (std::optional<QPixmap> shared = d->answerFromSharedCache(*request, sharedKey, storedPath))
        return storedPath.isEmpty() && canReturnNull ? QPixmap() : *shared;

    const QPixmap pixmap = d->renderPixmap(*request, path);
    d->mCaches.insert(request->key, sharedKey, pixmap, storedPath);
    return pixmap;
}

QPixmap ZefIconLoader::loadScaledIcon(const QString &name, ZefIconLoader::Group group, qreal scale,
    const QSize &size, int state, const QStringList &overlays, QString *path_store,
    bool canReturnNull) const
{
    return loadScaledIcon(
        name, group, scale, size, state, overlays, path_store, canReturnNull, std::nullopt);
}

QPixmap ZefIconLoader::loadScaledIcon(const QString &name, ZefIconLoader::Group group, qreal scale,
    int size, int state, const QStringList &overlays, QString *path_store, bool canReturnNull) const
{
    return loadScaledIcon(
        name, group, scale, QSize(size, size), state, overlays, path_store, canReturnNull);
}

QPixmap ZefIconLoader::loadIcon(const QString &name, ZefIconLoader::Group group, int size,
    int state, const QStringList &overlays, QString *path_store, bool canReturnNull) const
{
    return loadScaledIcon(name, group, 1.0, size, state, overlays, path_store, canReturnNull);
}

void ZefIconLoader::drawOverlays(
    const QStringList &overlays, QPixmap &pixmap, ZefIconLoader::Group group, int state) const
{
    if (overlays.isEmpty() || !zefMayMakePixmaps(overlays.first()))
        return;
    const int side = qMin(pixmap.width(), pixmap.height());
    const int emblem = emblemSize(side);
    const qreal ratio = pixmap.devicePixelRatio();
    // Emblems are still loaded for a null pixmap, which only cannot be painted on.
    QPainter painter;
    if (!pixmap.isNull())
        painter.begin(&pixmap);

    int slot = 0;
    // Four corners: a caller's list longer than a few names is a damaged or hostile one, and
    // each name not found would cost a whole lookup.
    for (const QString &overlay : overlays.mid(0, kMostOverlaysLookedAt)) {
        if (overlay.isEmpty()) {
            ++slot;
            continue;
        }
        QPixmap emblemPixmap
            = loadIcon(overlay, group, emblem, state, QStringList(), nullptr, true);
        if (emblemPixmap.isNull())
            continue;
        emblemPixmap.setDevicePixelRatio(ratio);
        const int margin = int(ratio * 0.05 * side);
        const QPoint corner = emblemCorner(slot, pixmap.size(), emblem, margin) / ratio;
        if (painter.isActive())
            painter.drawPixmap(corner, emblemPixmap);
        if (++slot > 3)
            break;
    }
}

QPixmap ZefIconLoader::loadMimeTypeIcon(const QString &_iconName, ZefIconLoader::Group group,
    int size, int state, const QStringList &overlays, QString *path_store) const
{
    const ZefIconLoaderPrivate::Lock lock(d.get());
    QString iconName = _iconName;
    const int slash = iconName.indexOf(QLatin1Char('/'));
    if (slash != -1)
        iconName[slash] = QLatin1Char('-');

    if (!d->mExtraDesktopIconsLoaded) {
        const QPixmap pixmap = loadIcon(iconName, group, size, state, overlays, path_store, true);
        if (!pixmap.isNull())
            return pixmap;
        d->addExtraDesktopThemes();
    }
    const QPixmap pixmap = loadIcon(iconName, group, size, state, overlays, path_store, true);
    if (!pixmap.isNull())
        return pixmap;
    return loadIcon(QStringLiteral("application-octet-stream"), group, size, state, overlays,
        path_store, false);
}

QIcon ZefIconLoader::loadIconSet(
    const QString &name, ZefIconLoader::Group group, int size, bool canReturnNull)
{
    static const struct
    {
        ZefIconLoader::States state;
        QIcon::Mode mode;
    } sets[] = {
        {ActiveState, QIcon::Active},
        {DisabledState, QIcon::Disabled},
        {DefaultState, QIcon::Normal},
    };
    // All three states from the same chain, however another thread rebuilds the loader.
    const ZefIconLoaderPrivate::Lock lock(d.get());
    QIcon icon;
    for (const auto &set : sets) {
        icon.addPixmap(
            loadIcon(name, group, size, set.state, QStringList(), nullptr, canReturnNull), set.mode,
            QIcon::On);
    }
    return icon;
}

QPixmap ZefIconLoader::unknown()
{
    const QString cacheKey = QStringLiteral("unknown");
    if (!zefMayMakePixmaps(cacheKey))
        return QPixmap();
    QPixmap pixmap;
    if (QPixmapCache::find(cacheKey, &pixmap))
        return pixmap;
    const ZefIconLoader *loader = global();
    const QString path
        = loader ? loader->iconPath(cacheKey, ZefIconLoader::Small, true) : QString();
    if (path.isEmpty()) {
        qCDebug(ZEFICONTHEMES) << "Warning: Cannot find \"unknown\" icon.";
        return QPixmap(32, 32);
    }
    pixmap.load(path);
    QPixmapCache::insert(cacheKey, pixmap);
    return pixmap;
}
