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

/// The state of one ZefIconDialog: its models, its widgets and what it was set up to list.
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
    void keepCurrentInView();
    bool isSystemIconsContext() const;
    QString iconNameOf(const QString &path) const;
    QString resultName() const;
    void setContext(ZefIconLoader::Context context);
    void browse();
    void customFileSelected(const QString &file);

    ZefIconDialog *const q;
    ZefIconDialogModel *const mModel;
    QSortFilterProxyModel *const mProxyModel;
    int mGroupOrSize = ZefIconLoader::Desktop;
    int mContext = ZefIconLoader::Any;
    QLabel *mPlaceholderLabel = nullptr;
    QPushButton *mBrowseButton = nullptr;
    ZefIconLoader *mLoader = nullptr;
    bool mStrictIconSize = true;
    bool mLockUser = false;
    bool mLockCustomDir = false;
    QString mCustom;
    QString mCustomLocation;
    QString mPendingSelectedIcon;
    /// What the user confirmed in the current or last run; empty after a cancel.
    QString mSelectedIcon;
    QPointer<QFileDialog> mBrowseDialog;
    const std::unique_ptr<Ui::IconDialog> mUi;
};

#endif
