// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONDIALOG_P_H
#define ZEFICONDIALOG_P_H

#include "zeficondialog.h"

#include <QFileDialog>
#include <QPointer>

#include <memory>

// Internal to ZefIconThemes, never installed.

class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class ZefIconDialogModel;
namespace Ui {
class IconDialog;
}

class ZefIconDialogPrivate
{
public:
    explicit ZefIconDialogPrivate(ZefIconDialog *qq);
    ~ZefIconDialogPrivate();

    static ZefIconDialogPrivate *get(ZefIconDialog *dialog) { return dialog->d.get(); }

    void init();
    void fillContextCombo();
    void setUpPlaceholder();
    void setUpBrowseButton();
    void showIcons();
    QStringList iconPaths() const;
    QStringList applicationPictures() const;
    void sizeCanvas(int iconSize);
    void updatePlaceholderLabel();
    bool selectIcon(const QString &iconName);
    bool isSystemIconsContext() const;
    QString iconNameOf(const QString &path) const;
    QString resultName() const;
    void setContext(ZefIconLoader::Context context);
    void browse();
    void customFileSelected(const QString &file);

    ZefIconDialog *const q;
    ZefIconDialogModel *const model;
    QSortFilterProxyModel *const proxyModel;
    int mGroupOrSize = ZefIconLoader::Desktop;
    int mContext = ZefIconLoader::Any;
    QLabel *placeholderLabel = nullptr;
    QPushButton *browseButton = nullptr;
    ZefIconLoader *mpLoader = nullptr;
    bool m_bStrictIconSize = true;
    bool m_bLockUser = false;
    bool m_bLockCustomDir = false;
    QString custom;
    QString customLocation;
    QString pendingSelectedIcon;
    QPointer<QFileDialog> browseDialog;
    const std::unique_ptr<Ui::IconDialog> ui;
};

/// Refills the dialog's list each time the dialog is shown.
class ShowEventFilter : public QObject
{
public:
    explicit ShowEventFilter(ZefIconDialog *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

#endif
