// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zefpalettewatcher.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

ZefPaletteWatcher::ZefPaletteWatcher(QObject *application)
    : QObject(application)
{
    application->installEventFilter(this);
}

ZefPaletteWatcher *ZefPaletteWatcher::instance()
{
    // Items live in the application's thread, so the first use there makes the watcher.
    static QPointer<ZefPaletteWatcher> sWatcher;
    if (!sWatcher && QCoreApplication::instance())
        sWatcher = new ZefPaletteWatcher(QCoreApplication::instance());
    return sWatcher;
}

bool ZefPaletteWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == QCoreApplication::instance()
        && event->type() == QEvent::ApplicationPaletteChange)
        Q_EMIT paletteChanged();
    return false;
}
