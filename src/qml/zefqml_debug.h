// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFQML_DEBUG_H
#define ZEFQML_DEBUG_H

#include <QLoggingCategory>

// The library's category "zef.iconthemes", defined once more in this module of its own, so
// that one logging rule covers both.
Q_DECLARE_LOGGING_CATEGORY(ZEFICONTHEMESQML)

#endif
