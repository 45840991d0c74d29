// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFDESKTOPPORTAL_P_H
#define ZEFDESKTOPPORTAL_P_H

#include "zeficonthemes_export.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <mutex>

class QDBusMessage;
class QDBusVariant;

// Internal to ZefIconThemes, never installed.

/// The desktop's icon theme as the desktop portal tells it ("icon-theme" of
/// "org.gnome.desktop.interface", through org.freedesktop.portal.Settings on the session bus),
/// followed while the program runs.
///
/// Threads: iconTheme() may be called from any thread; the object lives in the application's
/// thread, where the portal's signals and late answers arrive.
class ZEFICONTHEMES_TESTS_EXPORT ZefDesktopPortal : public QObject
{
    Q_OBJECT

public:
    /// Listens to the portal's changes; asks it nothing yet. Without a session bus it never
    /// answers.
    ZefDesktopPortal();

    /// The process-wide object, whose changes reach every loader as a change notice.
    static ZefDesktopPortal *self();

    /// The portal's icon theme; empty without a portal, or when it names none. The first call
    /// asks the portal, which must not be started for it, and waits for its answer briefly; a
    /// later answer comes as iconThemeChanged().
    QString iconTheme();

Q_SIGNALS:
    /// The portal now names another icon theme than iconTheme() gave.
    void iconThemeChanged();

private Q_SLOTS:
    void settingChanged(const QString &group, const QString &key, const QDBusVariant &value,
        const QDBusMessage &message);
    void ownerChanged(const QString &service, const QString &oldOwner, const QString &newOwner);

private:
    void askFirst();
    /// Asks through @p method without waiting, and takes the answer when it comes.
    void askLater(const QString &method);
    void setOwner(const QString &owner);
    void take(const QString &theme);

    QDBusConnection mBus;
    std::once_flag mAsked;
    /// Guards what follows: the first question may come from any thread.
    std::mutex mMutex;
    QString mTheme;
    /// The portal's unique name on the bus: signals from anyone else are not the portal's.
    QString mOwner;
};

#endif
