// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFMISSINGTHEME_P_H
#define ZEFMISSINGTHEME_P_H

#include "lookup/zeficonthemeregistry_p.h"
#include "zeficonthemes_export.h"

// Internal to ZefIconThemes, never installed.

/// That the current theme @p chosen is not installed: where its name came from, which themes
/// are installed and where a theme is chosen. @p fallbackInstalled tells whether "hicolor"
/// draws the icons instead.
ZEFICONTHEMES_TESTS_EXPORT QString zefMissingThemeMessage(
    const ZefCurrentTheme &chosen, bool fallbackInstalled);

/// zefMissingThemeMessage() as a warning on "zef.iconthemes", the first time in the process.
void zefWarnMissingTheme(const ZefCurrentTheme &chosen, bool fallbackInstalled);

#endif
