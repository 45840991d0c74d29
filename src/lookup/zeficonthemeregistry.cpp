// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The registry: the installed themes and the current one, remembered for the process.
#include "zeficontheme.h"

#include "lookup/zefdesktopportal_p.h"
#include "lookup/zeficontheme_p.h"
#include "lookup/zeficonthemeregistry_p.h"
#include "lookup/zefqticontheme_p.h"

#include <zefconfig.h>

#include <QCoreApplication>
#include <QDir>
#include <QIcon>

#include <mutex>
#include <utility>

Q_GLOBAL_STATIC(QString, sThemeOverride)
Q_GLOBAL_STATIC(ZefCurrentTheme, sTheme)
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

QString configuredTheme(ZefConfig::OpenFlags mode)
{
    const ZefConfigGroup group(
        ZefSharedConfig::openConfig(QString(), mode), QStringLiteral("Icons"));
    return group.readEntry("Theme", QString());
}

// The shared settings are read merged with the program's own, which named no theme: a key
// found there is the shared one, unless the program's file says "hicolor".
ZefCurrentTheme sharedOrDefaultTheme()
{
    const ZefConfigGroup group(ZefSharedConfig::openConfig(), QStringLiteral("Icons"));
    if (group.hasKey(QStringLiteral("Theme")))
        return {group.readEntry("Theme", QString()), ZefThemeSource::SharedSettings};
    return {QStringLiteral("sylvo"), ZefThemeSource::Default};
}

// Qt's bus connection wants the application object; without one the desktop speaks through Qt.
QString portalIconThemeName()
{
    return QCoreApplication::instance() ? ZefDesktopPortal::self()->iconTheme() : QString();
}

// The program's own choice, then the desktop's, then the user's shared settings. The portal
// is the desktop's live answer and stands before Qt's name, which a platform theme reads once
// or from the desktop's files; a program that names its theme itself keeps it.
ZefCurrentTheme chooseTheme()
{
    const std::pair<ZefThemeSource, QString (*)()> sources[] = {
        {ZefThemeSource::ProgramSettings, [] { return configuredTheme(ZefConfig::SimpleConfig); }},
        {ZefThemeSource::ProgramQt, &zefProgramQtIconThemeName},
        {ZefThemeSource::DesktopPortal, &portalIconThemeName},
        {ZefThemeSource::Qt, &zefDesktopQtIconThemeName},
    };
    for (const auto &source : sources) {
        const QString theme = source.second();
        if (!isNoChoice(theme))
            return {theme, source.first};
    }
    const ZefCurrentTheme shared = sharedOrDefaultTheme();
    if (!isNoChoice(shared.name))
        return shared;
    return {ZefIconTheme::defaultThemeName(), ZefThemeSource::Default};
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

ZefCurrentTheme zefCurrentTheme()
{
    const RegistryLock lock(registryMutex());
    if (!sThemeOverride->isEmpty())
        *sTheme = {*sThemeOverride, ZefThemeSource::Forced};
    if (sTheme->name.isEmpty())
        *sTheme = chooseTheme();
    return *sTheme;
}

QString ZefIconTheme::current() { return zefCurrentTheme().name; }

QString ZefIconTheme::defaultThemeName() { return QStringLiteral("hicolor"); }

void ZefIconTheme::reconfigure()
{
    const RegistryLock lock(registryMutex());
    sTheme->name.clear();
    sThemeList->clear();
}

void ZefIconTheme::forceThemeForTests(const QString &themeName)
{
    const RegistryLock lock(registryMutex());
    zefSetThemeOverride(themeName);
    sTheme->name.clear();
}
