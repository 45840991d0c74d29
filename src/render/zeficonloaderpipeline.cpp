// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Turning a request into a finished pixmap: normalising it, the caches, resolving and
// rendering the file, the group's effect, web-site icons and emblems.
#include "lookup/zeficonloader_p.h"
#include "zeficonloader.h"

#include "core/zeficonname_p.h"
#include "core/zeficonthemes_debug.h"
#include "core/zeficonvocabulary_p.h"
#include "core/zefpixelbudget_p.h"
#include "index/zeficondirindex_p.h"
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

QPixmap ZefIconLoader::loadScaledIcon(const QString &_name, ZefIconLoader::Group group, qreal scale,
    const QSize &_size, int state, const QStringList &overlays, QString *path_store,
    bool canReturnNull, const std::optional<ZefIconColors> &colors) const
{
    if (_size.width() < 0 || _size.height() < 0 || _name.isEmpty() || !zefIsUsableIconName(_name))
        return QPixmap();
    if (!zefMayMakePixmaps(_name))
        return QPixmap();
    const ZefIconLoaderPrivate::Lock lock(d.get());
    scale = zefSaneRatio(scale);

    QString name = _name;
    QSize size = _size;
    const bool favicon = name.startsWith(QLatin1String("favicons/"));
    if (favicon)
        name = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
            + QLatin1Char('/') + name + QLatin1String(".png");
    const bool absolutePath = !isRelativeName(name);
    if (!absolutePath)
        name = d->removeIconExtension(name);
    if (name.isEmpty())
        return QPixmap();

    d->normalizeIconMetadata(group, size, state);
    if (!zefWithinPixelBudget(size, scale)) {
        qCWarning(ZEFICONTHEMES) << "Not loading icon" << name << "at" << size << "times" << scale
                                 << "pixels: larger than any icon";
        return QPixmap();
    }
    const ZefIconColors chosenColors = colors ? *colors
        : d->mCustomPalette.mActive           ? d->mCustomPalette.mColors
                                              : applicationColors();
    const QString key = ZefIconLoaderCaches::makeCacheKey(name, group, overlays, size, scale, state,
        chosenColors, d->mEffect, ZefIconLoaderPrivate::layoutDirection());

    QPixmap pixmap;
    QString path;
    if (d->mCaches.findInProcess(key, pixmap, path)) {
        if (pixmap.devicePixelRatio() != scale) {
            pixmap.setDevicePixelRatio(scale);
            // Setting the ratio copies the pixels; keep the copy, so later hits share it.
            d->mCaches.keepInProcess(key, pixmap, path);
        }
        if (path_store)
            *path_store = path;
        if (!path.isEmpty())
            return pixmap;
        // A cached fallback: the icon is looked for again once the re-check period is over.
        if (!d->shouldCheckForUnknownIcons())
            return canReturnNull ? QPixmap() : pixmap;
    }

    const int side = qMin(size.width(), size.height());
    const bool faviconOverlay = favicon && side > kLargestPlainFavicon;
    path.clear();
    if (group != ZefIconLoader::User) {
        if (absolutePath && !faviconOverlay)
            path = name;
        else
            path = d->findMatchingIconWithGenericFallbacks(
                faviconOverlay ? QStringLiteral("text-html") : name, side, scale);
    }
    if (path.isEmpty())
        path = absolutePath ? name : iconPath(name, ZefIconLoader::User, canReturnNull);
    bool unknownIcon = false;
    if (path.isEmpty() && !canReturnNull) {
        path = d->unknownIconPath(side, scale);
        unknownIcon = true;
    }
    // The cache records a fallback, never the path of the "unknown" icon.
    const QString storedPath = unknownIcon ? QString() : path;

    // Another process's pixmap stands for a render only when it was drawn from this very file
    // for this theme. Emblems and favicons add files of their own: kept in this process only.
    // Without a shared cache the file is not even looked at.
    const QString sharedKey = d->mCaches.mIconCache && overlays.isEmpty() && !faviconOverlay
        ? ZefIconLoaderCaches::sharedKey(key, path, theme())
        : QString();
    QString sharedPath;
    if (d->mCaches.findShared(sharedKey, size, scale, pixmap, sharedPath)
        && sharedPath == storedPath) {
        if (pixmap.devicePixelRatio() != scale)
            pixmap.setDevicePixelRatio(scale);
        d->mCaches.keepInProcess(key, pixmap, storedPath);
        if (path_store)
            *path_store = storedPath;
        return storedPath.isEmpty() && canReturnNull ? QPixmap() : pixmap;
    }

    QImage image;
    if (!path.isEmpty())
        image = d->createIconImage(path, size, scale, ZefIconLoader::States(state), chosenColors);
    if (group >= ZefIconLoader::FirstGroup && group < ZefIconLoader::LastGroup)
        image = d->mEffect.apply(image, group, state);
    if (faviconOverlay)
        paintFavicon(image, name);

    pixmap = QPixmap::fromImage(image);
    if (!overlays.isEmpty())
        drawOverlays(overlays, pixmap, group, state);
    d->mCaches.insert(key, sharedKey, pixmap, storedPath);
    if (path_store)
        *path_store = storedPath;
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
