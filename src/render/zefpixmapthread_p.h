// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFPIXMAPTHREAD_P_H
#define ZEFPIXMAPTHREAD_P_H

#include <QString>

// Internal to ZefIconThemes, never installed.

/// Whether the calling thread may make pixmaps: the application's thread always, another one
/// only while a QGuiApplication exists whose platform draws pixmaps in any thread. When not,
/// warns once per process, naming the icon @p name that stays undrawn.
bool zefMayMakePixmaps(const QString &name);

#endif
