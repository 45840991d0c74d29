// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The registry: the installed themes and the current one, remembered for the process.
#include "zeficontheme.h"

#include "lookup/zeficontheme_p.h"
#include "lookup/zeficonthemeregistry_p.h"
#include "lookup/zefqticontheme_p.h"

#include <zefconfig.h>

#include <QDir>
#include <QIcon>

#include <mutex>

Q_GLOBAL_STATIC(QString, sThemeOverride)
Q_GLOBAL_STATIC(QString, sTheme)
Q_GLOBAL_STATIC(QStringList, sThemeList)

namespace {

// Every loader asks the registry, from whichever thread uses it, and a rebuild resets it.
// Recursive: under the platform theme "zef", asking Qt for its theme name can ask current().
// Never destroyed, so that loaders still working at exit find it.
std::recursive_mutex &registryMutex()
{
    static auto *sMutex = new std::recursive_mutex;
    return *sMutex;
}

using RegistryLock = std::lock_guard<std::recursive_mutex>;

// "hicolor" is everybody's fallback, so naming it is no choice at all.
bool isNoChoice(const QString &theme)
{
    return theme.isEmpty() || theme == QLatin1String("hicolor");
}

QString configuredTheme(ZefConfig::OpenFlags mode, const QString &fallback)
{
    const ZefConfigGroup group(
        ZefSharedConfig::openConfig(QString(), mode), QStringLiteral("Icons"));
    return group.readEntry("Theme", fallback);
}

} // namespace

void zefSetThemeOverride(const QString &themeName)
{
    const RegistryLock lock(registryMutex());
    *sThemeOverride = themeName;
}

QStringList ZefIconTheme::list()
{
    const RegistryLock lock(registryMutex());
    if (!sThemeList->isEmpty())
        return *sThemeList;
    const QStringList roots = zefIconRoots();
    for (const QString &root : roots) {
        const QStringList names
            = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
        for (const QString &name : names) {
            if (name.startsWith(QLatin1String("default."))
                || !zefHasThemeIndex(root + QLatin1Char('/') + name))
                continue;
            if (sThemeList->contains(name) || !ZefIconTheme(name).isValid())
                continue;
            sThemeList->append(name);
        }
    }
    return *sThemeList;
}

QString ZefIconTheme::current()
{
    const RegistryLock lock(registryMutex());
    if (!sThemeOverride->isEmpty())
        *sTheme = *sThemeOverride;
    if (!sTheme->isEmpty())
        return *sTheme;
    QString theme = configuredTheme(ZefConfig::SimpleConfig, QString());
    if (isNoChoice(theme))
        theme = zefQtIconThemeName();
    if (isNoChoice(theme))
        theme = configuredTheme(ZefConfig::FullConfig, QStringLiteral("sylvo"));
    if (isNoChoice(theme))
        theme = defaultThemeName();
    *sTheme = theme;
    return theme;
}

QString ZefIconTheme::defaultThemeName() { return QStringLiteral("hicolor"); }

void ZefIconTheme::reconfigure()
{
    const RegistryLock lock(registryMutex());
    sTheme->clear();
    sThemeList->clear();
}

void ZefIconTheme::forceThemeForTests(const QString &themeName)
{
    const RegistryLock lock(registryMutex());
    zefSetThemeOverride(themeName);
    sTheme->clear();
}
