// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONTHEMERESOURCE_P_H
#define ZEFICONTHEMERESOURCE_P_H

// Internal to ZefIconThemes, never installed.

/// Mounts the theme an application ships beside it as "icontheme.rcc" and makes it current.
/// Warns, and changes nothing, for a file that is no resource or holds no theme index.
void zefMountResourceTheme();

#endif
