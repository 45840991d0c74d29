// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "lookup/zefqticontheme_p.h"

#include <QIcon>
#include <private/qiconloader_p.h>

#include <atomic>

namespace {

std::atomic<ZefDesktopIconThemeSource> sDesktopSource {nullptr};

} // namespace

void zefSetDesktopIconThemeSource(ZefDesktopIconThemeSource source) { sDesktopSource = source; }

QString zefProgramQtIconThemeName()
{
    return QIconLoader::instance()->hasUserTheme() ? QIcon::themeName() : QString();
}

QString zefDesktopQtIconThemeName()
{
    if (QIconLoader::instance()->hasUserTheme())
        return QString();
    // Read once into a local, so that the test and the call use the same pointer even if another
    // thread stores null through zefSetDesktopIconThemeSource() between the two.
    const ZefDesktopIconThemeSource source = sDesktopSource;
    return source ? source() : QIcon::themeName();
}
