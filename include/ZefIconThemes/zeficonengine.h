// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONENGINE_H
#define ZEFICONENGINE_H

/// @file
/// ZefIconEngine and the Zef::icon() functions: QIcons drawn by a loader.

#include "zeficonthemes_export.h"

#include <QIcon>
#include <QIconEngine>
#include <QStringList>

#include <memory>

/// @cond
// Qt 6 dropped the const of QIconEngine::availableSizes() and iconName(); the overrides follow
// the Qt they are built for.
#if QT_VERSION_MAJOR >= 6
#define ZEF_ICON_ENGINE_CONST
#else
#define ZEF_ICON_ENGINE_CONST const
#endif
/// @endcond

class ZefIconColors;
class ZefIconEnginePrivate;
class ZefIconLoader;

/// A QIconEngine that draws a theme icon by name through a ZefIconLoader.
///
/// The engine keeps only the name, its emblem overlays and optionally a colour set, and asks
/// the loader for a pixmap whenever Qt needs one, so an icon follows theme, size and palette
/// changes. The loader is not owned: once it is destroyed the icon is null and draws nothing.
class ZEFICONTHEMES_EXPORT ZefIconEngine : public QIconEngine
{
public:
    /// An engine for @p iconName (a theme name, a file name or an absolute path) with the
    /// emblems @p overlays drawn over it, loaded through @p iconLoader.
    ZefIconEngine(const QString &iconName, ZefIconLoader *iconLoader, const QStringList &overlays);
    /// The same without overlays.
    ZefIconEngine(const QString &iconName, ZefIconLoader *iconLoader);
    /// An engine whose stylable SVGs take @p colors; the engine shares them with the caller,
    /// so later changes to @p colors show in the icon.
    ZefIconEngine(const QString &iconName, const ZefIconColors &colors, ZefIconLoader *iconLoader);
    ~ZefIconEngine() override;

    /// Paints nothing once the loader is gone.
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    /// The requested size: pixmaps always fill it, the icon centred on a transparent canvas.
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    /// The icon on a canvas of exactly @p size; a missing icon gives the loader's "unknown"
    /// icon, a gone loader a transparent canvas. A side of 0 or less gives a null pixmap, and
    /// so does a canvas of more pixels than 4096 by 4096, with a warning.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    /// Always "ZefIconEngine", the key under which the plugin restores streamed icons.
    QString key() const override;
    /// A new engine with the same name, loader and overlays, but without custom colours.
    QIconEngine *clone() const override;
    /// Reads the name and the overlays; a damaged overlay list reads as empty. Returns true.
    bool read(QDataStream &in) override;
    /// Writes the name and the overlays. Returns true.
    bool write(QDataStream &out) const override;
    /// The standard sizes 16 to 256 for an icon that exists, else an empty list.
    QList<QSize> availableSizes(QIcon::Mode mode = QIcon::Normal,
        QIcon::State state = QIcon::Off) ZEF_ICON_ENGINE_CONST override;
    /// The base name of the file the icon was found under, which differs from the name asked
    /// for when a shorter or generic name answered; empty for a missing icon.
    QString iconName() ZEF_ICON_ENGINE_CONST override;
#if QT_VERSION_MAJOR >= 6
    /// True when the loader is gone or does not find the icon.
    bool isNull() override;
    /// Draws Qt's pixmaps for a device-pixel ratio @p scale, as pixmap() does at ratio 1.
    QPixmap scaledPixmap(
        const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
#endif
    /// Draws Qt's pixmaps for a device-pixel ratio, as pixmap() does at ratio 1, and answers
    /// that the icon is null when the loader is gone or does not find it: Qt 5 asks for both
    /// through this hook, Qt 6 through isNull() and scaledPixmap().
    void virtual_hook(int id, void *data) override;

private:
    QPixmap createPixmap(const QSize &size, qreal scale, QIcon::Mode mode, QIcon::State state);

    QString mIconName;
    QStringList mOverlays;
    const std::unique_ptr<ZefIconEnginePrivate> d;
};

/// Convenience functions of ZefIconThemes.
namespace Zef {

/// An icon that draws @p iconName through @p iconLoader, or through ZefIconLoader::global()
/// when it is null.
ZEFICONTHEMES_EXPORT QIcon icon(const QString &iconName, ZefIconLoader *iconLoader = nullptr);
/// The same with the emblems @p overlays.
ZEFICONTHEMES_EXPORT QIcon icon(
    const QString &iconName, const QStringList &overlays, ZefIconLoader *iconLoader = nullptr);
/// The same with stylable SVGs drawn in @p colors, shared with the caller.
ZEFICONTHEMES_EXPORT QIcon icon(
    const QString &iconName, const ZefIconColors &colors, ZefIconLoader *iconLoader = nullptr);

} // namespace Zef

#endif
