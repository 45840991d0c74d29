// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeficontheme.h"

#include "lookup/zeficontheme_p.h"
#include "lookup/zefqticontheme_p.h"

#include <zefconfig.h>

#include <QAction>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QResource>
#include <QStandardPaths>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformtheme.h>

Q_GLOBAL_STATIC(QString, _themeOverride)
Q_GLOBAL_STATIC(QString, _theme)
Q_GLOBAL_STATIC(QStringList, _theme_list)

namespace {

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

// A theme shipped beside the application as "icontheme.rcc" is mounted and made current.
void initRCCIconTheme()
{
    const QString file = QStandardPaths::locate(QStandardPaths::AppDataLocation,
        QStringLiteral("icontheme.rcc"), QStandardPaths::LocateFile);
    if (file.isEmpty())
        return;
    const QString themeName = QStringLiteral("zef5_rcc_theme");
    const QString mountPoint = QLatin1String("/icons/") + themeName;
    if (!QResource::registerResource(file, mountPoint)) {
        qWarning() << "Invalid rcc file" << file;
        return;
    }
    if (QFileInfo::exists(QLatin1Char(':') + mountPoint + QLatin1String("/index.theme"))) {
        QIcon::setThemeName(themeName);
        *_themeOverride = themeName;
        return;
    }
    qWarning() << "No index.theme found in" << file;
    QResource::unregisterResource(file, mountPoint);
}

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
        qAddPreRoutine(initRCCIconTheme);
        qAddPreRoutine(setSylvoFallback);
    }
};
const ZefIconThemeStartup sStartup;

struct MenuIcon
{
    int action;
    const char *icon;
};

void assignIcons(const QList<QAction *> &actions, std::initializer_list<MenuIcon> icons)
{
    for (const MenuIcon &entry : icons) {
        if (QAction *action = actions[entry.action])
            action->setIcon(QIcon::fromTheme(QLatin1String(entry.icon)));
    }
}

} // namespace

QStringList ZefIconTheme::list()
{
    if (!_theme_list->isEmpty())
        return *_theme_list;
    const QStringList roots = zefIconRoots();
    for (const QString &root : roots) {
        const QStringList names
            = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
        for (const QString &name : names) {
            if (name.startsWith(QLatin1String("default."))
                || !zefHasThemeIndex(root + QLatin1Char('/') + name))
                continue;
            if (_theme_list->contains(name) || !ZefIconTheme(name).isValid())
                continue;
            _theme_list->append(name);
        }
    }
    return *_theme_list;
}

QString ZefIconTheme::current()
{
    if (!_themeOverride->isEmpty())
        *_theme = *_themeOverride;
    if (!_theme->isEmpty())
        return *_theme;
    QString theme = configuredTheme(ZefConfig::SimpleConfig, QString());
    if (isNoChoice(theme))
        theme = zefQtIconThemeName();
    if (isNoChoice(theme))
        theme = configuredTheme(ZefConfig::FullConfig, QStringLiteral("sylvo"));
    if (isNoChoice(theme))
        theme = defaultThemeName();
    *_theme = theme;
    return theme;
}

QString ZefIconTheme::defaultThemeName() { return QStringLiteral("hicolor"); }

void ZefIconTheme::reconfigure()
{
    _theme->clear();
    _theme_list->clear();
}

void ZefIconTheme::forceThemeForTests(const QString &themeName)
{
    *_themeOverride = themeName;
    _theme->clear();
}

void ZefIconTheme::assignIconsToContextMenu(ContextMenus type, QList<QAction *> actions)
{
    switch (type) {
    case TextEditor:
        if (actions.size() < 10)
            return;
        // Actions 2 and 8 are separators.
        assignIcons(actions,
            {{0, "edit-undo"}, {1, "edit-redo"}, {3, "edit-cut"}, {4, "edit-copy"},
                {5, "edit-paste"}, {7, "edit-clear"}, {6, "edit-delete"}, {9, "edit-select-all"}});
        return;
    case ReadOnlyText:
        if (actions.isEmpty())
            return;
        assignIcons(actions, {{0, "edit-copy"}});
        return;
    }
}
