// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFQTICONTHEME_P_H
#define ZEFQTICONTHEME_P_H

#include "zeficonthemes_export.h"

#include <QString>

// Internal to ZefIconThemes, never installed.

/// Gives the icon theme the desktop names. Under the platform theme "zef", Qt's own theme name
/// is the library's choice, so the registry must not ask Qt for it.
using ZefDesktopIconThemeSource = QString (*)();

/// Makes the registry take the desktop's icon theme from @p source instead of from Qt; null
/// asks Qt again. For the platform theme plugin.
ZEFICONTHEMES_EXPORT void zefSetDesktopIconThemeSource(ZefDesktopIconThemeSource source);

/// The name the program gave QIcon::setThemeName(); empty when it gave none.
QString zefProgramQtIconThemeName();

/// The desktop's icon theme as Qt knows it, from the platform theme; empty when the program set
/// a name of its own through QIcon::setThemeName().
QString zefDesktopQtIconThemeName();

#endif
