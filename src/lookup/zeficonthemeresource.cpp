// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "lookup/zeficonthemeresource_p.h"

#include "lookup/zeficonthemeregistry_p.h"

#include <QDebug>
#include <QFileInfo>
#include <QIcon>
#include <QResource>
#include <QStandardPaths>

// Finds one resource file in the application data locations, mounts it and, if it holds a theme
// index, switches Qt and the registry to it.
void zefMountResourceTheme()
{
    const QString file = QStandardPaths::locate(QStandardPaths::AppDataLocation,
        QStringLiteral("icontheme.rcc"), QStandardPaths::LocateFile);
    if (file.isEmpty())
        return;
    const QString themeName = QStringLiteral("zef5_rcc_theme");
    const QString mountPoint = QLatin1String("/icons/") + themeName;
    // The files appear under ":/icons/zef5_rcc_theme", inside the ":/icons" root that theme lookup
    // searches.
    if (!QResource::registerResource(file, mountPoint)) {
        // A plain warning: this start-up message has always gone to Qt's default category.
        qWarning() << "Invalid rcc file" << file;
        return;
    }
    if (QFileInfo::exists(QLatin1Char(':') + mountPoint + QLatin1String("/index.theme"))) {
        QIcon::setThemeName(themeName);
        zefSetThemeOverride(themeName);
        return;
    }
    // A plain warning: this start-up message has always gone to Qt's default category.
    qWarning() << "No index.theme found in" << file;
    // Must name the same file and root as the registration, or the mount stays.
    QResource::unregisterResource(file, mountPoint);
}
