// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFQUICKICONPROVIDER_H
#define ZEFQUICKICONPROVIDER_H

/// @file
/// ZefQuickIconProvider, theme icons for QML; header-only, link Qt5::Quick or Qt6::Quick.

#include "zeficoneffect.h"
#include "zeficonengine.h"
#include "zeficonloader.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QUrl>

#include <utility>
#include <vector>

/// Shows theme icons in QML scenes.
///
/// Register one with QQmlEngine::addImageProvider() under an identifier of your choice, such
/// as "icon", and use sources such as "image://icon/document-open"; importing the QML module
/// ZefIconThemes registers one under "icon" by itself. A second part names the
/// state whose effect is applied: "image://icon/document-open/disabled" ("active", "disabled"
/// and "selected"; any other word gives the default state); with three parts or more only the
/// first counts and no effect is applied. The icon is drawn by the process-wide loader, as
/// Zef::icon() draws it, so it shows the library's theme in every application and keeps to the
/// loader's limits; the loader also gives the default size and the effects. When the
/// process-wide loader is rebuilt, after a change of the icon settings, every image of the
/// visible scenes that comes from such a provider is asked for again.
/// Everything is inline, so the class needs no library of its own, but its users link
/// Qt5::Quick or Qt6::Quick.
class ZefQuickIconProvider : public QQuickImageProvider
{
public:
    ZefQuickIconProvider()
        : QQuickImageProvider(QQmlImageProviderBase::Pixmap)
    {
        QObject::connect(ZefIconLoader::global(), &ZefIconLoader::iconLoaderSettingsChanged,
            &mContext, [this] { reloadImages(); });
    }

    /// The pixmap of the icon named by @p id at @p requestedSize when it is valid (0 by 0
    /// included), else at *@p size when that is valid, else at the Desktop group's size. A
    /// null pixmap for a name the loader does not find, and for a size past 4096 by 4096
    /// pixels. Unless the pixmap is null, @p size, when given, receives its size.
    QPixmap requestPixmap(const QString &id, QSize *size, const QSize &requestedSize) override
    {
        const QStringList parts = id.split(QLatin1Char('/'));
        const QIcon icon = Zef::icon(parts.first());
        if (icon.isNull())
            return QPixmap();
        const ZefIconLoader::States state
            = parts.size() == 2 ? stateOf(parts.at(1)) : ZefIconLoader::DefaultState;
        // Selection recolours stylable SVGs; the other states change only the effect.
        QPixmap pixmap = icon.pixmap(pixmapSize(size, requestedSize),
            state == ZefIconLoader::SelectedState ? QIcon::Selected : QIcon::Normal);
        if (parts.size() == 2)
            pixmap = ZefIconLoader::global()->iconEffect()->apply(
                pixmap, ZefIconLoader::Desktop, state);
        if (!pixmap.isNull() && size)
            *size = pixmap.size();
        return pixmap;
    }

private:
    // Qt Quick keeps a picture by its URL, so the images are emptied, the scene's unused
    // pictures dropped, and the same URLs set again. A write from C++ keeps QML's bindings.
    // Each provider reloads the images it serves, so that none is asked for twice.
    void reloadImages()
    {
        const QWindowList windows = QGuiApplication::topLevelWindows();
        for (QWindow *window : windows) {
            auto *scene = qobject_cast<QQuickWindow *>(window);
            if (!scene)
                continue;
            std::vector<std::pair<QQuickItem *, QUrl>> images;
            collectImages(scene->contentItem(), &images);
            if (images.empty())
                continue;
            for (const auto &image : images)
                image.first->setProperty("source", QUrl());
            scene->releaseResources();
            for (const auto &image : images)
                image.first->setProperty("source", image.second);
        }
    }

    void collectImages(QQuickItem *item, std::vector<std::pair<QQuickItem *, QUrl>> *images)
    {
        const QVariant source = item->property("source");
        if (source.userType() == QMetaType::QUrl) {
            const QUrl url = source.toUrl();
            QQmlEngine *engine = qmlEngine(item);
            if (url.scheme() == QLatin1String("image") && engine
                && engine->imageProvider(url.host()) == this)
                images->emplace_back(item, url);
        }
        const QList<QQuickItem *> children = item->childItems();
        for (QQuickItem *child : children)
            collectImages(child, images);
    }

    static QSize pixmapSize(const QSize *size, const QSize &requestedSize)
    {
        if (requestedSize.isValid())
            return requestedSize;
        if (size && size->isValid())
            return *size;
        const int side = ZefIconLoader::global()->currentSize(ZefIconLoader::Desktop);
        return QSize(side, side);
    }

    static ZefIconLoader::States stateOf(const QString &word)
    {
        if (word == QLatin1String("active"))
            return ZefIconLoader::ActiveState;
        if (word == QLatin1String("disabled"))
            return ZefIconLoader::DisabledState;
        if (word == QLatin1String("selected"))
            return ZefIconLoader::SelectedState;
        return ZefIconLoader::DefaultState;
    }

    /// Ends the connection to the loader with the provider.
    QObject mContext;
};

#endif
