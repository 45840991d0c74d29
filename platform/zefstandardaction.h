// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFSTANDARDACTION_H
#define ZEFSTANDARDACTION_H

#include "zefplatform_export.h"

class QAction;
class QObject;

/// Actions every application offers in the same way, with the same text, icon and shortcut.
namespace ZefStandardAction {
/// Identifiers of the standard actions. The numbers are stable, so callers may store them.
enum StandardAction {
    Find = 19,
};

/// A new action for @p id, owned by @p parent, carrying the platform's shortcut for it. The
/// action is not yet added to any widget. Null, with a warning, for an unknown identifier.
ZEFPLATFORM_EXPORT QAction *create(StandardAction id, QObject *parent);
}

#endif
