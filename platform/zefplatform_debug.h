// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFPLATFORM_DEBUG_H
#define ZEFPLATFORM_DEBUG_H

#include <QLoggingCategory>

// The stand-ins are outside components, so they report on a category of their own.
Q_DECLARE_LOGGING_CATEGORY(ZEFPLATFORM)

#endif
