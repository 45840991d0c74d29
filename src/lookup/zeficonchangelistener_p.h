// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONCHANGELISTENER_P_H
#define ZEFICONCHANGELISTENER_P_H

#include "zeficonloader.h"
#include "zeficonthemes_export.h"

#include <QObject>
#include <QTimer>
#include <QVector>

// Internal to ZefIconThemes, never installed.

/// The process's subscription to icon change notifications on the session bus, which all
/// loaders share, and to the changes this process sees for itself: the desktop portal's icon
/// theme and the application's layout direction.
class ZEFICONTHEMES_TESTS_EXPORT ZefIconChangeListener : public QObject
{
    Q_OBJECT

public:
    /// Subscribes at once, so that no change sent after it is missed; follows the layout
    /// direction of the application object that exists by then.
    ZefIconChangeListener();

    /// The process-wide object, created on first use.
    static ZefIconChangeListener *self();

    /// Broadcasts the change signal of @p group on the session bus, without waiting. Without a
    /// bus it does nothing, and warns the first time.
    void emitChange(ZefIconLoader::Group group);

public Q_SLOTS:
    /// A change this process saw for itself, which concerns every group. It is delivered when
    /// the cooldown ends, so a burst of them rebuilds once.
    void takeLocalChange();

Q_SIGNALS:
    /// Change signals arrived from the session bus, sent by any process, this one included:
    /// @p group is the first group they announced. Loaders rebuild on it.
    void iconChanged(int group);
    /// Another group announced by the same burst of signals, after iconChanged(): the
    /// loaders are rebuilt already.
    void alsoChanged(int group);

private Q_SLOTS:
    /// One change signal of the bus. A burst of them makes one rebuild at most every
    /// kCooldownMs, and the last of them is never lost.
    void takeNotice(int group);

private:
    void note(int group);
    void deliver();

    QTimer mCooldown;
    /// Groups announced since the last delivery, in the order they first came.
    QVector<int> mPending;
};

#endif
