// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zefplatformtheme_p.h"

#include "lookup/zefqticontheme_p.h"
#include "zeficonengine.h"
#include "zeficonloader.h"
#include "zeficontheme.h"

#include <zefconfig.h>

#include <QGuiApplication>
#include <QIcon>
#include <QLoggingCategory>
#include <QPalette>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformintegration.h>
#include <qpa/qplatformthemefactory_p.h>

namespace {

// The library's category, under its name: the library does not export its own to plugins.
Q_LOGGING_CATEGORY(ZEFPLATFORMTHEME, "zef.iconthemes", QtWarningMsg)

const ZefPlatformTheme *sInstance = nullptr;

// Qt's factory picks the plugin by the part of the key before ":", the rest being options for
// it, so "zef:anything" would make this theme again, and again.
bool isThisTheme(const QString &key)
{
    // The part before the first colon is compared as a whole and in any letter case: "ZEF:dark"
    // gives "ZEF" and matches, while "zefir" does not.
    return key.section(QLatin1Char(':'), 0, 0).compare(QLatin1String("zef"), Qt::CaseInsensitive)
        == 0;
}

// A base the user named, unless it names this theme.
void appendChosenBase(QStringList &names, const QString &key, const char *where)
{
    if (key.isEmpty())
        return;
    if (!isThisTheme(key)) {
        names << key;
        return;
    }
    // Nothing is appended for this key, so the search goes on with the names that baseNames() adds
    // after it.
    qCWarning(ZEFPLATFORMTHEME).nospace()
        << "The platform theme base \"" << key << "\" of " << where
        << " names the theme \"zef\" itself; using the theme Qt would pick";
}

// The order of appending is the priority, since createBase() takes the first name that yields a
// theme. A name that cannot be created costs nothing but the attempt.
QStringList baseNames(const QPlatformIntegration *integration)
{
    QStringList names;
    appendChosenBase(
        names, qEnvironmentVariable("ZEF_PLATFORMTHEME_BASE"), "ZEF_PLATFORMTHEME_BASE");
    const ZefConfigGroup group(ZefSharedConfig::openConfig(), QStringLiteral("PlatformTheme"));
    appendChosenBase(names, group.readEntry(QStringLiteral("Base"), QString()),
        "the key Base of [PlatformTheme] in the settings");
    // These names do not pass through appendChosenBase(), which is why createBase() tests each
    // name against this theme once more.
    if (integration)
        names << integration->themeNames();
    return names;
}

} // namespace

ZefPlatformTheme::ZefPlatformTheme(std::unique_ptr<QPlatformTheme> base)
    : mBase(std::move(base))
{
    // baseIconThemeName() is static and reaches mBase through this pointer, so the pointer is set
    // before the function is registered as a source.
    sInstance = this;
    zefSetDesktopIconThemeSource(&ZefPlatformTheme::baseIconThemeName);
}

ZefPlatformTheme::~ZefPlatformTheme()
{
    // The source is withdrawn while mBase still exists; members are destroyed only after this body
    // has run.
    zefSetDesktopIconThemeSource(nullptr);
    sInstance = nullptr;
}

std::unique_ptr<QPlatformTheme> ZefPlatformTheme::createBase()
{
    // The same order as Qt's own choice: a theme plugin of that name first, then a theme the
    // platform integration builds in ("gnome", "kde", "generic", ...).
    QPlatformIntegration *integration = QGuiApplicationPrivate::platformIntegration();
    for (const QString &name : baseNames(integration)) {
        if (isThisTheme(name))
            continue;
        std::unique_ptr<QPlatformTheme> theme(QPlatformThemeFactory::create(name));
        if (!theme && integration)
            theme.reset(integration->createPlatformTheme(name));
        if (theme)
            return theme;
    }
    // Reached when no candidate could be created. The plain theme keeps mBase non-null, which the
    // forwarding methods rely on, as they call it without a check.
    return std::make_unique<QPlatformTheme>();
}

QString ZefPlatformTheme::baseIconThemeName()
{
    if (!sInstance)
        return QString();
    // The base is asked directly because this class's own themeHint() answers the same hint with
    // the library's current theme, not with the desktop's.
    return sInstance->mBase->themeHint(SystemIconThemeName).toString();
}

QIconEngine *ZefPlatformTheme::createIconEngine(const QString &iconName) const
{
    ZefIconLoader *loader = ZefIconLoader::global();
    // Without a global loader the base theme still supplies an engine, so icons are then drawn the
    // way the desktop's own theme would draw them.
    if (!loader)
        return mBase->createIconEngine(iconName);
    return new ZefIconEngine(iconName, loader);
}

QVariant ZefPlatformTheme::themeHint(ThemeHint hint) const
{
    // The one hint not left to the base. The name is read on each call, so Qt gets the theme that
    // is current at that moment.
    if (hint == SystemIconThemeName)
        return ZefIconTheme::current();
    return mBase->themeHint(hint);
}

// From here on each method hands its call to the base unchanged. The overrides are needed one by
// one: an inherited QPlatformTheme version would give Qt's plain defaults and hide the desktop's
// menus, dialogs and fonts.
QPlatformMenuItem *ZefPlatformTheme::createPlatformMenuItem() const
{
    return mBase->createPlatformMenuItem();
}

QPlatformMenu *ZefPlatformTheme::createPlatformMenu() const { return mBase->createPlatformMenu(); }

QPlatformMenuBar *ZefPlatformTheme::createPlatformMenuBar() const
{
    return mBase->createPlatformMenuBar();
}

void ZefPlatformTheme::showPlatformMenuBar() { mBase->showPlatformMenuBar(); }

bool ZefPlatformTheme::usePlatformNativeDialog(DialogType type) const
{
    return mBase->usePlatformNativeDialog(type);
}

QPlatformDialogHelper *ZefPlatformTheme::createPlatformDialogHelper(DialogType type) const
{
    return mBase->createPlatformDialogHelper(type);
}

QPlatformSystemTrayIcon *ZefPlatformTheme::createPlatformSystemTrayIcon() const
{
    return mBase->createPlatformSystemTrayIcon();
}

// The pointer is passed on from the base, which keeps ownership, so callers must not delete it or
// use it after this theme is gone. The same holds for font().
const QPalette *ZefPlatformTheme::palette(Palette type) const { return mBase->palette(type); }

const QFont *ZefPlatformTheme::font(Font type) const { return mBase->font(type); }

QPixmap ZefPlatformTheme::standardPixmap(StandardPixmap sp, const QSizeF &size) const
{
    return mBase->standardPixmap(sp, size);
}

QIcon ZefPlatformTheme::fileIcon(const QFileInfo &fileInfo, IconOptions options) const
{
    return mBase->fileIcon(fileInfo, options);
}

QList<QKeySequence> ZefPlatformTheme::keyBindings(QKeySequence::StandardKey key) const
{
    return mBase->keyBindings(key);
}

QString ZefPlatformTheme::standardButtonText(int button) const
{
    return mBase->standardButtonText(button);
}

QKeySequence ZefPlatformTheme::standardButtonShortcut(int button) const
{
    return mBase->standardButtonShortcut(button);
}
