// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONTHEMEREGISTRY_P_H
#define ZEFICONTHEMEREGISTRY_P_H

#include <QString>

// Internal to ZefIconThemes, never installed.

/// Makes @p themeName the current theme whatever the settings say, from the next
/// ZefIconTheme::current() on; an empty name lets the settings decide again.
void zefSetThemeOverride(const QString &themeName);

#endif
