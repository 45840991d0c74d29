// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "lookup/zeficonchangelistener_p.h"

#include "core/zeficonthemes_debug.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QWidget>
#include <QWindow>

#include <atomic>
#include <utility>

namespace {

QString changePath() { return QStringLiteral("/ZefIconLoader"); }
QString changeInterface() { return QStringLiteral("org.zeficonthemes.ZefIconLoader"); }
QString changeMember() { return QStringLiteral("iconChanged"); }

// Any process of the user may send a notice: a flood of them must not hold the event loop
// by rebuilding every loader for each.
constexpr int kCooldownMs = 100;

// A notice passes its group on to the application's slots, which may index tables with it.
bool isAnnouncedGroup(int group)
{
    return (group >= ZefIconLoader::NoGroup && group < ZefIconLoader::LastGroup)
        || group == ZefIconLoader::User;
}

// Icons drawn on demand, Zef::icon() and the platform theme's, ask the rebuilt loaders at
// their next paint; nothing else tells the windows to paint.
void repaintWindows()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        const QWidgetList widgets = QApplication::allWidgets();
        for (QWidget *widget : widgets)
            widget->update();
    }
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        const QWindowList windows = QGuiApplication::topLevelWindows();
        for (QWindow *window : windows) {
            // A widget's window paints what its widgets were told above.
            if (window->isVisible() && !window->inherits("QWidgetWindow"))
                window->requestUpdate();
        }
    }
}

} // namespace

Q_GLOBAL_STATIC(ZefIconChangeListener, sChangeListener)

ZefIconChangeListener::ZefIconChangeListener()
{
    // Any sender: whoever changed the settings announces it. The bus lets only processes of
    // this user in, and the worst a message can do is make the loaders rebuild. Qt delivers
    // only messages of exactly one 32-bit integer, so a wrong type or count never arrives.
    mCooldown.setSingleShot(true);
    mCooldown.setInterval(kCooldownMs);
    connect(&mCooldown, &QTimer::timeout, this, &ZefIconChangeListener::deliver);
    QDBusConnection::sessionBus().connect(QString(), changePath(), changeInterface(),
        changeMember(), QStringLiteral("i"), this, SLOT(takeNotice(int)));
    // Direction variants of icons make the direction part of every lookup.
    if (const auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::layoutDirectionChanged, this,
            &ZefIconChangeListener::takeLocalChange);
}

void ZefIconChangeListener::takeNotice(int group)
{
    if (!isAnnouncedGroup(group)) {
        qCDebug(ZEFICONTHEMES) << "Ignoring an icon change notice for group" << group
                               << ", which is none of ZefIconLoader::Group";
        return;
    }
    note(group);
    if (!mCooldown.isActive())
        deliver();
}

void ZefIconChangeListener::takeLocalChange()
{
    for (int group = 0; group < ZefIconLoader::LastGroup; ++group)
        note(group);
    // Waiting out the cooldown costs a theme change nothing to see, and rebuilds with the last
    // value of a burst instead of its first.
    if (!mCooldown.isActive())
        mCooldown.start();
}

void ZefIconChangeListener::note(int group)
{
    if (!mPending.contains(group))
        mPending.append(group);
}

void ZefIconChangeListener::deliver()
{
    if (mPending.isEmpty())
        return;
    const QVector<int> groups = std::exchange(mPending, {});
    mCooldown.start();
    Q_EMIT iconChanged(groups.first());
    for (int i = 1; i < groups.size(); ++i)
        Q_EMIT alsoChanged(groups.at(i));
    repaintWindows();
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
