// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFPLATFORMTHEME_P_H
#define ZEFPLATFORMTHEME_P_H

#include <qpa/qplatformtheme.h>

#include <memory>

/// The platform theme "zef": QIcon::fromTheme() draws through ZefIconLoader::global() and Qt's
/// icon theme name is the library's current theme. Everything else a platform theme answers
/// (palette, fonts, dialogs, menus, hints) comes from the base theme, the one the desktop
/// would have had without this plugin.
class ZefPlatformTheme : public QPlatformTheme
{
public:
    explicit ZefPlatformTheme(std::unique_ptr<QPlatformTheme> base);
    ~ZefPlatformTheme() override;

    /// The base theme's name, first of: the environment variable ZEF_PLATFORMTHEME_BASE, the
    /// "Base" key of group "PlatformTheme" in the shared settings, and the names the platform
    /// integration offers; Qt's plain defaults when none of them can be created.
    static std::unique_ptr<QPlatformTheme> createBase();

    QIconEngine *createIconEngine(const QString &iconName) const override;
    QVariant themeHint(ThemeHint hint) const override;

    QPlatformMenuItem *createPlatformMenuItem() const override;
    QPlatformMenu *createPlatformMenu() const override;
    QPlatformMenuBar *createPlatformMenuBar() const override;
    void showPlatformMenuBar() override;
    bool usePlatformNativeDialog(DialogType type) const override;
    QPlatformDialogHelper *createPlatformDialogHelper(DialogType type) const override;
    QPlatformSystemTrayIcon *createPlatformSystemTrayIcon() const override;
    const QPalette *palette(Palette type) const override;
    const QFont *font(Font type) const override;
    QPixmap standardPixmap(StandardPixmap sp, const QSizeF &size) const override;
    QIcon fileIcon(const QFileInfo &fileInfo, IconOptions options) const override;
    QList<QKeySequence> keyBindings(QKeySequence::StandardKey key) const override;
    QString standardButtonText(int button) const override;
    QKeySequence standardButtonShortcut(int button) const override;

private:
    Q_DISABLE_COPY(ZefPlatformTheme)
    /// The base theme's name for the desktop's icon theme, for the registry's "Qt's" step.
    static QString baseIconThemeName();

    const std::unique_ptr<QPlatformTheme> mBase;
};

#endif
