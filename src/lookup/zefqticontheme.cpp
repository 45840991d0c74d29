// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "lookup/zefqticontheme_p.h"

#include <QIcon>
#include <private/qiconloader_p.h>

#include <atomic>

namespace {

// Chooses between Qt's icon theme name and the desktop's, through a source that can be swapped at
// run time.
std::atomic<ZefDesktopIconThemeSource> sDesktopSource {nullptr};

} // namespace

void zefSetDesktopIconThemeSource(ZefDesktopIconThemeSource source) { sDesktopSource = source; }

QString zefQtIconThemeName()
{
    // Read once, so the pointer tested is the one called.
    const ZefDesktopIconThemeSource source = sDesktopSource;
    if (source && !QIconLoader::instance()->hasUserTheme())
        return source();
    return QIcon::themeName();
}
