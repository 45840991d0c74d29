// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONBUTTON_P_H
#define ZEFICONBUTTON_P_H

#include "zeficonloader.h"

#include <QString>

// Internal to ZefIconThemes, never installed, free to change.

class ZefIconButton;
class ZefIconDialog;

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
    int iconSize = 0;
    int buttonIconSize = -1;
    bool m_bStrictIconSize = false;
    bool mbUser = false;
    ZefIconLoader::Group mGroup = ZefIconLoader::Desktop;
    ZefIconLoader::Context mContext = ZefIconLoader::Application;
    QString mIcon;
    ZefIconDialog *mpDialog = nullptr; // owned
    ZefIconLoader *const mpLoader; // not owned
};

#endif
