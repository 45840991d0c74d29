// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "core/zeficonthemes_debug.h"

Q_LOGGING_CATEGORY(ZEFICONTHEMES, "zef.iconthemes", QtWarningMsg)
