// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONBUTTON_P_H
#define ZEFICONBUTTON_P_H

#include "zeficonloader.h"

#include <QString>

#include <memory>

// Internal to ZefIconThemes, never installed, free to change.

class ZefIconButton;
class ZefIconDialog;

/// The state of one ZefIconButton: what it asks the dialog for, and the dialog once opened.
class ZefIconButtonPrivate
{
public:
    ZefIconButtonPrivate(ZefIconButton *qq, ZefIconLoader *loader);
    ~ZefIconButtonPrivate();

    /// The button's dialog, created with its connection on the first call.
    ZefIconDialog *dialog();
    /// Sets the dialog up for the current settings and shows it without waiting.
    void openDialog();
    /// Takes a choice confirmed in the dialog; an empty one changes nothing.
    void takeNewName(const QString &name);
    /// Lets "Other" list the folder of the chosen icon's file.
    void followIconFolder();

    ZefIconButton *const q;
    int mIconSize = 0;
    int mButtonIconSize = -1;
    bool mStrictIconSize = false;
    bool mUser = false;
    ZefIconLoader::Group mGroup = ZefIconLoader::Desktop;
    ZefIconLoader::Context mContext = ZefIconLoader::Application;
    QString mIcon;
    // Also a child of the button, but this record deletes it first; see the destructor.
    std::unique_ptr<ZefIconDialog> mDialog;
    ZefIconLoader *const mLoader; // not owned
};

#endif
