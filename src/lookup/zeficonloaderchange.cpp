// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeficonloader.h"
#include "lookup/zeficonloader_p.h"

#include "lookup/zeficonloaderglobaldata_p.h"
#include "zeficontheme.h"
#include "core/zeficonthemes_debug.h"

#include <zefconfig.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <private/qguiapplication_p.h>
#include <private/qiconloader_p.h>
#include <qpa/qplatformtheme.h>

#include <atomic>

namespace {

QString changePath() { return QStringLiteral("/ZefIconLoader"); }
QString changeInterface() { return QStringLiteral("org.zeficonthemes.ZefIconLoader"); }
QString changeMember() { return QStringLiteral("iconChanged"); }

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

void ZefIconLoaderGlobalData::subscribeToChanges()
{
    // Any sender: whoever changed the settings announces it. The bus lets only processes of
    // this user in, and the worst a message can do is make the loaders rebuild. Qt delivers
    // only messages of exactly one 32-bit integer, so a wrong type or count never arrives.
    QDBusConnection::sessionBus().connect(QString(), changePath(), changeInterface(),
        changeMember(), QStringLiteral("i"), this, SIGNAL(iconChanged(int)));
}

void ZefIconLoaderGlobalData::emitChange(ZefIconLoader::Group group)
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        static std::atomic_flag sWarned = ATOMIC_FLAG_INIT;
        if (!sWarned.test_and_set())
            qCWarning(ZEFICONTHEMES)
                << "No D-Bus session bus: icon changes reach no process, this one included";
        return;
    }
    QDBusMessage message
        = QDBusMessage::createSignal(changePath(), changeInterface(), changeMember());
    message << int(group);
    bus.send(message);
}

void ZefIconLoader::emitChange(ZefIconLoader::Group group)
{
    // This process's loaders refresh when the bus hands the broadcast back, like everyone's.
    ZefIconLoaderGlobalData::self()->emitChange(group);
}

void ZefIconLoader::newIconLoader()
{
    // Other loaders keep the registry's answers, so only one reset happens per change.
    if (this == global())
        ZefIconTheme::reconfigure();
    reconfigure(objectName());
    Q_EMIT iconLoaderSettingsChanged();
}

void ZefIconLoaderPrivate::_k_refreshIcons(int group)
{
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
