// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zefplatformtheme_p.h"

#include <qpa/qplatformthemeplugin.h>

/// Creates the platform theme "zef" for QT_QPA_PLATFORMTHEME=zef.
class ZefPlatformThemePlugin : public QPlatformThemePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QPlatformThemeFactoryInterface_iid FILE "zefplatformtheme.json")

public:
    // Matches the key in any letter case, so "ZEF" works too, and returns null for other keys. The
    // caller owns the new theme, which in turn owns the base that createBase() found.
    QPlatformTheme *create(const QString &key, const QStringList &) override
    {
        if (key.compare(QLatin1String("zef"), Qt::CaseInsensitive) != 0)
            return nullptr;
        return new ZefPlatformTheme(ZefPlatformTheme::createBase());
    }
};

#include "zefplatformthemeplugin.moc"
