// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONTHEMEREGISTRY_P_H
#define ZEFICONTHEMEREGISTRY_P_H

#include "zeficonthemes_export.h"

#include <QString>

// Internal to ZefIconThemes, never installed.

/// Where the current theme's name came from, first to last.
enum class ZefThemeSource {
    Forced, ///< forceThemeForTests(), or the theme the application ships as a resource file
    ProgramSettings, ///< the key "Theme" of group "Icons" in the program's own settings
    ProgramQt, ///< a name the program gave QIcon::setThemeName()
    DesktopPortal, ///< the desktop portal's "icon-theme"
    Qt, ///< Qt's icon theme name, from the desktop's platform theme
    SharedSettings, ///< the key "Theme" of group "Icons" in the shared settings, "zefglobals"
    Default, ///< nothing named one
};

/// ZefIconTheme::current() with where it came from.
struct ZefCurrentTheme
{
    QString name;
    ZefThemeSource source;
};

/// The current theme and its source, computed and remembered as ZefIconTheme::current() is.
ZEFICONTHEMES_TESTS_EXPORT ZefCurrentTheme zefCurrentTheme();

/// Makes @p themeName the current theme whatever the settings say, from the next
/// ZefIconTheme::current() on; an empty name lets the settings decide again.
void zefSetThemeOverride(const QString &themeName);

#endif
