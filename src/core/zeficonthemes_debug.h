// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONTHEMES_DEBUG_H
#define ZEFICONTHEMES_DEBUG_H

#include <QLoggingCategory>

// The library's one logging category, "zef.iconthemes": warnings on, debug off by default.
Q_DECLARE_LOGGING_CATEGORY(ZEFICONTHEMES)

#endif
