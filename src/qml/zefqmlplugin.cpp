// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zefquickicon.h"
#include "zefquickiconcolors.h"

#include <zefquickiconprovider.h>

#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQmlExtensionPlugin>

// Qt 6 registers the types that qt_add_qml_module found; Qt 5 has no such registration and
// loads a plugin that registers them itself.
#if QT_VERSION_MAJOR >= 6
extern void qml_register_types_ZefIconThemes();
using ZefQmlPluginBase = QQmlEngineExtensionPlugin;
#define ZEF_QML_PLUGIN_IID QQmlEngineExtensionInterface_iid
#else
using ZefQmlPluginBase = QQmlExtensionPlugin;
#define ZEF_QML_PLUGIN_IID QQmlExtensionInterface_iid
#endif

/// The module ZefIconThemes: the item Icon, and the image provider "icon" in every engine that
/// imports it.
class ZefQmlPlugin : public ZefQmlPluginBase
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZEF_QML_PLUGIN_IID)

public:
    explicit ZefQmlPlugin(QObject *parent = nullptr)
        : ZefQmlPluginBase(parent)
    {
#if QT_VERSION_MAJOR >= 6
        // Keeps the linker from dropping the registration, which nothing else names.
        volatile auto registration = &qml_register_types_ZefIconThemes;
        Q_UNUSED(registration)
#endif
    }

#if QT_VERSION_MAJOR < 6
    void registerTypes(const char *uri) override
    {
        qmlRegisterTypesAndRevisions<ZefQuickIcon, ZefQuickIconColors>(uri, 1);
    }
#endif

    /// Registers the provider unless the application has one of that identifier already.
    void initializeEngine(QQmlEngine *engine, const char *) override
    {
        if (!engine->imageProvider(QStringLiteral("icon")))
            engine->addImageProvider(QStringLiteral("icon"), new ZefQuickIconProvider);
    }
};

#include "zefqmlplugin.moc"
