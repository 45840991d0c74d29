// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zefqml_debug.h"

Q_LOGGING_CATEGORY(ZEFICONTHEMESQML, "zef.iconthemes", QtWarningMsg)
