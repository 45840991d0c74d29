// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "lookup/zeficonchangelistener_p.h"

#include "core/zeficonthemes_debug.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include <atomic>

namespace {

QString changePath() { return QStringLiteral("/ZefIconLoader"); }
QString changeInterface() { return QStringLiteral("org.zeficonthemes.ZefIconLoader"); }
QString changeMember() { return QStringLiteral("iconChanged"); }

} // namespace

Q_GLOBAL_STATIC(ZefIconChangeListener, sChangeListener)

ZefIconChangeListener::ZefIconChangeListener()
{
    // Any sender: whoever changed the settings announces it. The bus lets only processes of
    // this user in, and the worst a message can do is make the loaders rebuild. Qt delivers
    // only messages of exactly one 32-bit integer, so a wrong type or count never arrives.
    QDBusConnection::sessionBus().connect(QString(), changePath(), changeInterface(),
        changeMember(), QStringLiteral("i"), this, SIGNAL(iconChanged(int)));
}

ZefIconChangeListener *ZefIconChangeListener::self() { return sChangeListener(); }

void ZefIconChangeListener::emitChange(ZefIconLoader::Group group)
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
