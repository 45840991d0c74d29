// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "loader/zeficonloader_p.h"
#include "zeficonloader.h"

#include "lookup/zeficonchangelistener_p.h"
#include "zeficontheme.h"

#include <zefconfig.h>

#include <private/qguiapplication_p.h>
#include <private/qiconloader_p.h>
#include <qpa/qplatformtheme.h>

namespace {

// A platform that names no icon theme makes Qt put its fallback theme ("sylvo") in place of the
// empty name on every update; the registry would then take that for the user's choice and
// stop following the settings.
void updateQtSystemTheme()
{
    const QPlatformTheme *platform = QGuiApplicationPrivate::platformTheme();
    if (platform && !platform->themeHint(QPlatformTheme::SystemIconThemeName).toString().isEmpty())
        QIconLoader::instance()->updateSystemTheme();
}

} // namespace

void ZefIconLoader::emitChange(ZefIconLoader::Group group)
{
    // This process's loaders refresh when the bus hands the broadcast back, like everyone's.
    ZefIconChangeListener::self()->emitChange(group);
}

void ZefIconLoader::newIconLoader()
{
    const ZefIconLoaderPrivate::Lock lock(d.get());
    // Other loaders keep the registry's answers, so only one reset happens per change.
    if (this == global())
        ZefIconTheme::reconfigure();
    reconfigure(objectName());
    Q_EMIT iconLoaderSettingsChanged();
}

void ZefIconLoaderPrivate::_k_refreshIcons(int group)
{
    const Lock lock(this);
    const ZefSharedConfigPtr config = ZefSharedConfig::openConfig();
    config->reparseConfiguration();
    // The registry reads the application's own file through a handle of its own.
    ZefSharedConfig::openConfig(QString(), ZefConfig::SimpleConfig)->reparseConfiguration();

    const ZefConfigGroup icons(config, QStringLiteral("Icons"));
    if (!icons.readEntry(QStringLiteral("Theme"), "sylvo").isEmpty())
        updateQtSystemTheme();

    q->newIconLoader();
    mIconAvailability.clear();
    Q_EMIT q->iconChanged(group);
}

// The private slot's dispatch needs the complete private record.
#include "moc_zeficonloader.cpp"
