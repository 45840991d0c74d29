// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// What runs as the application object is created: the theme the application ships, then
// Qt's fallback theme for QIcon::fromTheme.
#include "lookup/zeficonthemeresource_p.h"

#include <QCoreApplication>
#include <QIcon>
#include <QVariant>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformtheme.h>

namespace {

// Qt's own fallback for QIcon::fromTheme: the platform's sylvo variant, else "sylvo".
void setSylvoFallback()
{
    if (const QPlatformTheme *theme = QGuiApplicationPrivate::platform_theme) {
        const QVariant hint = theme->themeHint(QPlatformTheme::SystemIconFallbackThemeName);
        if (hint.isValid()
            && hint.toString().contains(QLatin1String("sylvo"), Qt::CaseInsensitive)) {
            QIcon::setFallbackThemeName(hint.toString());
            return;
        }
    }
    QIcon::setFallbackThemeName(QStringLiteral("sylvo"));
}

// Registered in this order so that a mounted theme is in place before anything else runs.
struct ZefIconThemeStartup
{
    ZefIconThemeStartup()
    {
        qAddPreRoutine(zefMountResourceTheme);
        qAddPreRoutine(setSylvoFallback);
    }
};
const ZefIconThemeStartup sStartup;

} // namespace
