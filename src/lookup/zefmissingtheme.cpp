// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// A theme that is not installed leaves every icon blank: the one place that says why.
#include "lookup/zefmissingtheme_p.h"

#include "core/zeficonthemes_debug.h"
#include "zeficontheme.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <algorithm>
#include <atomic>

namespace {

// The switch has no default label, so compilers that check enum switches can point out a source
// added later and forgotten here. Default leaves through the break to the last return, which also
// answers a value outside the enum.
QString sourceText(ZefThemeSource source)
{
    switch (source) {
    case ZefThemeSource::Forced:
        return QStringLiteral("It was forced for this process.");
    case ZefThemeSource::ProgramSettings:
        return QStringLiteral("It is named in the program's settings.");
    case ZefThemeSource::ProgramQt:
        return QStringLiteral("The program named it through QIcon::setThemeName().");
    case ZefThemeSource::DesktopPortal:
        return QStringLiteral("It is the desktop's, from the desktop portal.");
    case ZefThemeSource::Qt:
        return QStringLiteral("It is Qt's icon theme name, from the desktop's platform theme.");
    case ZefThemeSource::SharedSettings:
        return QStringLiteral("It is named in the shared settings.");
    case ZefThemeSource::Default:
        break;
    }
    return QStringLiteral("It is the default, as nothing names a theme.");
}

QString installedText()
{
    // list() returns its names in the order the icon roots gave them. Only this copy is sorted, so
    // the registry keeps its own order. Ignoring case puts "alpha" before "Zeta", where a plain
    // comparison would put the capital first.
    QStringList themes = ZefIconTheme::list();
    if (themes.isEmpty())
        return QStringLiteral("No icon theme is installed.");
    std::sort(themes.begin(), themes.end(),
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return QLatin1String("Installed themes: ") + themes.join(QLatin1String(", "))
        + QLatin1Char('.');
}

// The order of ZefIconTheme::current(), with the user's own files.
QString choiceText()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // A template filled twice below: with the folder "/cfg" and the application name "demo", the
    // first use ends in "/cfg/demorc". Each two-argument arg() replaces both places in one pass,
    // so a "%1" inside a folder name is not replaced again.
    const QString key = QStringLiteral("Theme= in group [Icons] of %1/%2");
    return QStringLiteral("The theme is chosen by, first to last: %1, the desktop (its portal, "
                          "else Qt's theme name), %2, else \"sylvo\".")
        .arg(key.arg(folder, QCoreApplication::applicationName() + QLatin1String("rc")),
            key.arg(folder, QStringLiteral("zefglobals")));
}

} // namespace

QString zefMissingThemeMessage(const ZefCurrentTheme &chosen, bool fallbackInstalled)
{
    const QString missing = fallbackInstalled
        ? QStringLiteral("Icon theme \"%1\" is not installed: icons come from \"%2\" alone.")
        : QStringLiteral(
            "Icon theme \"%1\" is not installed, nor is \"%2\": no theme draws icons.");
    return QStringList {missing.arg(chosen.name, ZefIconTheme::defaultThemeName()),
        sourceText(chosen.source), installedText(), choiceText()}
        .join(QLatin1Char(' '));
}

void zefWarnMissingTheme(const ZefCurrentTheme &chosen, bool fallbackInstalled)
{
    // test_and_set() returns the earlier value, so of several threads arriving together just one
    // builds and logs the message. The flag is spent even when the category is switched off.
    static std::atomic_flag sWarned = ATOMIC_FLAG_INIT;
    if (!sWarned.test_and_set())
        qCWarning(ZEFICONTHEMES).noquote() << zefMissingThemeMessage(chosen, fallbackInstalled);
}
