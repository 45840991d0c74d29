// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONBUTTON_H
#define ZEFICONBUTTON_H

/// @file
/// ZefIconButton, a push button for choosing an icon.

#include "zeficonloader.h"
#include "zeficonthemes_export.h"

#include <QPushButton>

#include <memory>

class ZefIconButtonPrivate;

/// A push button that shows a chosen icon and lets the user pick another one.
///
/// A click opens a ZefIconDialog, without waiting for it; when the user confirms a choice the
/// button shows the new icon, remembers its name and emits iconChanged(). The dialog is created
/// on first need, owned by the button and reused, so it keeps its search text and folders.
class ZEFICONTHEMES_EXPORT ZefIconButton : public QPushButton
{
    Q_OBJECT
    /// The chosen icon, a theme icon name or a file path: icon(), setIcon(), resetIcon().
    Q_PROPERTY(QString icon READ icon WRITE setIcon RESET resetIcon NOTIFY iconChanged USER true)
    /// The icon size asked of the dialog: iconSize(), setIconSize().
    Q_PROPERTY(int iconSize READ iconSize WRITE setIconSize)
    /// Whether the dialog lists only icons of exactly that size: strictIconSize().
    Q_PROPERTY(bool strictIconSize READ strictIconSize WRITE setStrictIconSize)

public:
    /// A button on the process-wide loader.
    explicit ZefIconButton(QWidget *parent = nullptr);
    /// A button on @p loader, which is not owned and must outlive the button. A null loader
    /// falls back to the process-wide loader.
    explicit ZefIconButton(ZefIconLoader *loader, QWidget *parent = nullptr);
    ~ZefIconButton() override;

    /// What the dialog offers at the next click: icons of @p group's size in @p context, or
    /// the user's picture files first when @p user is true.
    void setIconType(ZefIconLoader::Group group, ZefIconLoader::Context context, bool user = false);

    /// Whether the dialog lists only icons of exactly the wanted size. Off by default.
    void setStrictIconSize(bool b);
    /// Whether the dialog lists only icons of exactly the wanted size.
    bool strictIconSize() const;

    /// The icon size asked of the dialog, 0 for the group's configured size. Until
    /// setButtonIconSize() is called this is also the size of the icon shown on the button.
    void setIconSize(int size);
    /// The icon size asked of the dialog, 0 for the group's configured size.
    int iconSize() const;

    /// The size of the icon shown on the button, 48 by default, independent of setIconSize().
    void setButtonIconSize(int size);
    /// The height of the icon shown on the button.
    int buttonIconSize() const;

    /// Shows @p icon, a theme icon name or a file path, and remembers it as the choice.
    /// Emits nothing.
    void setIcon(const QString &icon);
    /// Shows @p icon without changing the remembered choice.
    void setIcon(const QIcon &icon);
    /// Forgets the choice and shows no icon. Emits nothing.
    void resetIcon();
    /// The chosen icon: a theme icon name or a file path; empty when none is chosen.
    const QString &icon() const;

Q_SIGNALS:
    /// The user confirmed the non-empty choice @p icon in the dialog.
    void iconChanged(const QString &icon);

private:
    Q_DISABLE_COPY(ZefIconButton)
    const std::unique_ptr<ZefIconButtonPrivate> d;
};

#endif
