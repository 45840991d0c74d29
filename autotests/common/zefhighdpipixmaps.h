// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFHIGHDPIPIXMAPS_H
#define ZEFHIGHDPIPIXMAPS_H

#include <QGuiApplication>

/// Lets QIcon hand out pixmaps at the window's device-pixel ratio, as a high-DPI application
/// does. Qt 6 always does so and deprecates the attribute that Qt 5 needs for it.
inline void zefUseHighDpiPixmaps()
{
#if QT_VERSION_MAJOR < 6
    QGuiApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
#endif
}

#endif
