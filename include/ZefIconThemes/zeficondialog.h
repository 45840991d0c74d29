// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONDIALOG_H
#define ZEFICONDIALOG_H

/// @file
/// ZefIconDialog, a dialog for choosing an icon.

#include "zeficonloader.h"
#include "zeficonthemes_export.h"

#include <QDialog>
#include <QString>

#include <memory>

class ZefIconDialogPrivate;

/// Modal dialog in which the user picks an icon: a theme icon of one context, found by name, or
/// an "other" picture from the application picture folders, a custom folder or a file dialog.
///
/// The answer is the icon's name for a theme icon and the full file path otherwise. Settings
/// changed through the setters take effect the next time the dialog is shown.
class ZEFICONTHEMES_EXPORT ZefIconDialog : public QDialog
{
    Q_OBJECT

public:
    /// A dialog on the process-wide loader.
    explicit ZefIconDialog(QWidget *parent = nullptr);
    /// A dialog on @p loader, which stays owned by the caller and must outlive the dialog.
    /// A null loader falls back to the process-wide loader.
    explicit ZefIconDialog(ZefIconLoader *loader, QWidget *parent = nullptr);
    ~ZefIconDialog() override;

    /// Configures the dialog for its next showing.
    ///
    /// A non-zero @p iconSize wins over @p group; ZefIconLoader::NoGroup stands for the Small
    /// group. With @p user the "Other" entry is preselected instead of @p context. @p lockUser
    /// keeps the user away from "Other", @p lockCustomDir hides the browse button.
    void setup(ZefIconLoader::Group group,
        ZefIconLoader::Context context = ZefIconLoader::Application, bool strictIconSize = false,
        int iconSize = 0, bool user = false, bool lockUser = false, bool lockCustomDir = false);

    /// With @p b only icons of exactly the wanted size are listed; otherwise every icon of the
    /// context, at the nearest size it has.
    void setStrictIconSize(bool b);
    /// Whether only icons of exactly the wanted size are listed.
    bool strictIconSize() const;

    /// Lists icons of @p size pixels instead of a group's size.
    void setIconSize(int size);
    /// The explicit size in pixels, or 0 while a group's size is used.
    int iconSize() const;

    /// Folder whose image files are listed under "Other" instead of the application folders.
    void setCustomLocation(const QString &location);

    /// Icon (a name, or a path under "Other") made current the next time the list is filled.
    void setSelectedIcon(const QString &iconName);

    /// The icon the user confirmed the last time the dialog ran, as openDialog() returned it
    /// or newIconName() announced it; empty before that, and when the last run was cancelled.
    QString selectedIcon() const;

    /// Runs the dialog modally; returns the chosen icon, or an empty text when cancelled.
    QString openDialog();

    /// Shows the dialog without blocking; the choice arrives through newIconName().
    void showDialog();

    /// Runs a one-shot dialog on the process-wide loader and returns the chosen icon, or an
    /// empty text when cancelled. An empty @p title keeps the default window title.
    static QString getIcon(ZefIconLoader::Group group = ZefIconLoader::Desktop,
        ZefIconLoader::Context context = ZefIconLoader::Application, bool strictIconSize = false,
        int iconSize = 0, bool user = false, QWidget *parent = nullptr,
        const QString &title = QString());

Q_SIGNALS:
    /// The user confirmed @p iconName, which is empty when nothing was chosen.
    void newIconName(const QString &iconName);

protected Q_SLOTS:
    /// Confirms the current choice: emits newIconName() and accepts the dialog.
    void slotOk();

private:
    friend class ZefIconDialogPrivate;
    Q_DISABLE_COPY(ZefIconDialog)
    const std::unique_ptr<ZefIconDialogPrivate> d;
};

#endif
