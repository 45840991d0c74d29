// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeficonengine.h"
#include "core/zeficonthemes_debug.h"
#include "core/zefpixelbudget_p.h"
#include "loader/zeficonloader_p.h"
#include "qt/zeficonengine_p.h"

#include <QDataStream>
#include <QFileInfo>
#include <QPainter>

namespace {

// Draws named icons for QIcon through a ZefIconLoader. The painting and pixmap methods all end in
// createPixmap(), which takes a size in device pixels, asks the loader for the logical size and
// centres a result of another size on a canvas. The loader may be deleted while an engine lives,
// so it is tested before use. iconName() looks up the file's base name on first demand, and later
// drawing keeps it up to date. read() and write() must stream the same fields in the same order.
ZefIconLoader::States loaderState(QIcon::Mode mode)
{
    switch (mode) {
    case QIcon::Disabled:
        return ZefIconLoader::DisabledState;
    case QIcon::Active:
        return ZefIconLoader::ActiveState;
    case QIcon::Selected:
        return ZefIconLoader::SelectedState;
    case QIcon::Normal:
        break;
    }
    return ZefIconLoader::DefaultState;
}

// The loaded icon, scaled to fit with its aspect ratio kept, in the middle of a transparent
// canvas of the requested size.
QPixmap centredOnCanvas(
    const QPixmap &icon, const QSize &size, const QSize &logicalSize, qreal scale)
{
    QPixmap canvas(size);
    canvas.setDevicePixelRatio(scale);
    // A new QPixmap has undefined content, so it must be cleared before the icon is painted over
    // part of it.
    canvas.fill(QColor(0, 0, 0, 0));
    // Painting happens in logical units because the canvas has a device-pixel ratio. A 64x32 icon
    // on a 64x64 canvas at scale 2, logical size 32x32, gets the target 32x16 and the top left
    // corner (0, 8).
    const QSize target = icon.size().scaled(logicalSize, Qt::KeepAspectRatio);
    const QPointF topLeft(canvas.width() / 2.0 / scale - target.width() / 2.0,
        canvas.height() / 2.0 / scale - target.height() / 2.0);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRectF(topLeft, QSizeF(target)), icon, QRectF(icon.rect()));
    return canvas;
}

// Qt's own list reading reserves room for the stated count first, so that a damaged count
// aborts the process. Here the strings are read one by one; a read error empties the list.
QStringList readStringList(QDataStream &in)
{
    quint32 count = 0;
    in >> count;
    QStringList list;
    // With a stated count of a million but data for two strings, the third read fails and the loop
    // ends after three appended items.
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString item;
        in >> item;
        list.append(item);
    }
    if (in.status() != QDataStream::Ok)
        list.clear();
    return list;
}

ZefIconLoader *loaderOrGlobal(ZefIconLoader *iconLoader)
{
    // Resolved once, when the icon is made: an icon whose loader is deleted later does not move to
    // the global one.
    return iconLoader ? iconLoader : ZefIconLoader::global();
}

} // namespace

bool ZefIconEnginePrivate::iconExists(const QString &iconName) const
{
    return mIconLoader && mIconLoader->hasIcon(iconName);
}

void ZefIconEnginePrivate::setActualIconPath(const QString &path)
{
    if (path == mActualIconPath)
        return;
    mActualIconPath = path;
    // Only the last suffix is cut, so dots within an icon name survive: "org.app.view.svg" gives
    // "org.app.view".
    mActualIconName = QFileInfo(path).completeBaseName();
}

ZefIconEngine::ZefIconEngine(
    const QString &iconName, ZefIconLoader *iconLoader, const QStringList &overlays)
    : mIconName(iconName)
    , mOverlays(overlays)
    , d(new ZefIconEnginePrivate(iconLoader, std::nullopt))
{ }

ZefIconEngine::ZefIconEngine(const QString &iconName, ZefIconLoader *iconLoader)
    : ZefIconEngine(iconName, iconLoader, QStringList())
{ }

ZefIconEngine::ZefIconEngine(
    const QString &iconName, const ZefIconColors &colors, ZefIconLoader *iconLoader)
    : mIconName(iconName)
    , d(new ZefIconEnginePrivate(iconLoader, colors))
{ }

ZefIconEngine::~ZefIconEngine() = default;

void ZefIconEngine::paint(
    QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    if (!d->mIconLoader || !painter->device())
        return;
    const qreal ratio = painter->device()->devicePixelRatioF();
    // The request is in device pixels: a 24x24 rectangle at ratio 1.5 asks for 36x36, and the draw
    // call below maps the whole pixmap back onto the logical rectangle.
    const QPixmap pixmap = createPixmap(rect.size() * ratio, ratio, mode, state);
    painter->drawPixmap(QRectF(rect), pixmap, QRectF(pixmap.rect()));
}

QSize ZefIconEngine::actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return QIconEngine::actualSize(size, mode, state);
}

QPixmap ZefIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return createPixmap(size, 1.0, mode, state);
}

// This key is stored in streamed icons and selects the plugin that reads them, so changing it
// would make icons already stored unreadable.
QString ZefIconEngine::key() const { return QStringLiteral("ZefIconEngine"); }

QIconEngine *ZefIconEngine::clone() const
{
    return new ZefIconEngine(mIconName, d->mIconLoader.data(), mOverlays);
}

bool ZefIconEngine::read(QDataStream &in)
{
    in >> mIconName;
    mOverlays = readStringList(in);
    // The file found for the old name says nothing about the new one.
    d->mActualIconName.clear();
    d->mActualIconPath.clear();
    return true;
}

bool ZefIconEngine::write(QDataStream &out) const
{
    // QDataStream writes the list as a 32-bit count followed by the strings, the layout that
    // readStringList() takes apart.
    out << mIconName << mOverlays;
    return true;
}

QList<QSize> ZefIconEngine::availableSizes(QIcon::Mode, QIcon::State) ZEF_ICON_ENGINE_CONST
{
    // Nominal sizes, the same for each icon the loader finds; they do not tell which sizes the
    // theme has files for.
    static const QList<QSize> sSizes {QSize(16, 16), QSize(22, 22), QSize(32, 32), QSize(48, 48),
        QSize(64, 64), QSize(128, 128), QSize(256, 256)};
    return d->iconExists(mIconName) ? sSizes : QList<QSize>();
}

QString ZefIconEngine::iconName() ZEF_ICON_ENGINE_CONST
{
    // A name already found is returned without another lookup. A lookup that finds nothing stores
    // nothing, so the next call tries again.
    if (!d->mActualIconName.isEmpty() || !d->mIconLoader)
        return d->mActualIconName;
    const QString path = ZefIconLoaderPrivate::get(d->mIconLoader)->preferredIconPath(mIconName);
    if (!path.isEmpty())
        d->setActualIconPath(path);
    return d->mActualIconName;
}

#if QT_VERSION_MAJOR >= 6
bool ZefIconEngine::isNull() { return !d->iconExists(mIconName); }

QPixmap ZefIconEngine::scaledPixmap(
    const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    return createPixmap(size, scale, mode, state);
}
#endif

void ZefIconEngine::virtual_hook(int id, void *data)
{
    switch (id) {
    case QIconEngine::IsNullHook:
        *static_cast<bool *>(data) = !d->iconExists(mIconName);
        break;
    case QIconEngine::ScaledPixmapHook: {
        auto *argument = static_cast<QIconEngine::ScaledPixmapArgument *>(data);
        argument->pixmap
            = createPixmap(argument->size, argument->scale, argument->mode, argument->state);
        // Returning here matters: the base class answers this hook too, through plain pixmap(),
        // and would overwrite the scaled result.
        return;
    }
    }
    QIconEngine::virtual_hook(id, data);
}

QPixmap ZefIconEngine::createPixmap(const QSize &size, qreal scale, QIcon::Mode mode, QIcon::State)
{
    // Ratios below 1 are raised to 1, so the logical size worked out below is never larger than
    // the size in pixels.
    scale = qMax<qreal>(zefSaneRatio(scale), 1.0);
    if (size.width() <= 0 || size.height() <= 0)
        return QPixmap();
    // Tested before anything is allocated, so an absurd size costs a warning and not the memory
    // for a canvas.
    if (!zefWithinPixelBudget(size.width(), size.height())) {
        qCWarning(ZEFICONTHEMES) << "Not drawing icon" << mIconName << "at" << size
                                 << "pixels: larger than any icon";
        return QPixmap();
    }
    // When the loader is gone the caller still gets a pixmap of the size it asked for, only fully
    // transparent.
    if (!d->mIconLoader) {
        QPixmap blank(size);
        blank.setDevicePixelRatio(scale);
        blank.fill(Qt::transparent);
        return blank;
    }

    // QSize division rounds to whole units: 48x48 at 1.5 gives 32x32, but 1x1 at 4 gives 0x0.
    const QSize logicalSize = size / scale;
    // Left to the loader, an empty size would mean the group's size, at this huge ratio.
    if (logicalSize.isEmpty())
        return QPixmap();
    QString path;
    QPixmap pixmap = d->mIconLoader->loadScaledIcon(mIconName, ZefIconLoader::Desktop, scale,
        logicalSize, loaderState(mode), mOverlays, &path, false, d->mColors);
    // Drawing leaves the name empty until iconName() has filled it once. After that, a repaint
    // that finds another file, as after a theme change, refreshes it.
    if (!path.isEmpty() && !d->mActualIconName.isEmpty())
        d->setActualIconPath(path);
    if (pixmap.size() == size)
        return pixmap;
    // Reached for a smaller or non-square picture, and for a null one, which leaves the canvas
    // transparent.
    return centredOnCanvas(pixmap, size, logicalSize, scale);
}

QIcon Zef::icon(const QString &iconName, ZefIconLoader *iconLoader)
{
    return QIcon(new ZefIconEngine(iconName, loaderOrGlobal(iconLoader)));
}

QIcon Zef::icon(const QString &iconName, const QStringList &overlays, ZefIconLoader *iconLoader)
{
    return QIcon(new ZefIconEngine(iconName, loaderOrGlobal(iconLoader), overlays));
}

QIcon Zef::icon(const QString &iconName, const ZefIconColors &colors, ZefIconLoader *iconLoader)
{
    return QIcon(new ZefIconEngine(iconName, colors, loaderOrGlobal(iconLoader)));
}
