// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "render/zefpixmapthread_p.h"

#include "core/zeficonthemes_debug.h"

#include <QGuiApplication>
#include <QThread>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformintegration.h>

#include <atomic>

// Lets the thread that owns the application object through at once and otherwise asks the platform
// plugin whether it can draw pixmaps in other threads. The first refusal is logged, later ones are
// silent.
bool zefMayMakePixmaps(const QString &name)
{
    const QCoreApplication *app = QCoreApplication::instance();
    if (app && app->thread() == QThread::currentThread())
        return true;
    // Before the QGuiApplication and after it there is no platform to ask.
    const QPlatformIntegration *platform = qobject_cast<const QGuiApplication *>(app)
        ? QGuiApplicationPrivate::platformIntegration()
        : nullptr;
    if (platform && platform->hasCapability(QPlatformIntegration::ThreadedPixmaps))
        return true;
    // test_and_set returns the old value and sets the flag in one atomic step, so of several
    // threads refused at once exactly one logs.
    static std::atomic_flag sWarned = ATOMIC_FLAG_INIT;
    if (!sWarned.test_and_set())
        qCWarning(ZEFICONTHEMES)
            << "Icons are drawn only in the GUI thread on this platform: a null pixmap for" << name;
    return false;
}
