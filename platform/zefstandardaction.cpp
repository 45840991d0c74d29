// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zefstandardaction.h"

#include "zeflocalizedstring.h"
#include "zefplatform_debug.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>

namespace ZefStandardAction {

// Builds a ready-made QAction in the case for its identifier; a value without a case falls out of
// the switch to the warning and null.
QAction *create(StandardAction id, QObject *parent)
{
    switch (id) {
    case Find: {
        auto *action = new QAction(QIcon::fromTheme(QStringLiteral("edit-find")),
            zefi18nd(ZEF_GETTEXT_DOMAIN, "&Find…").toString(), parent);
        action->setObjectName(QStringLiteral("edit_find"));
        // keyBindings() may list several key sequences for the platform, and all become shortcuts.
        action->setShortcuts(QKeySequence::keyBindings(QKeySequence::Find));
        return action;
    }
    }
    qCWarning(ZEFPLATFORM) << "Unknown standard action:" << int(id);
    return nullptr;
}

}
