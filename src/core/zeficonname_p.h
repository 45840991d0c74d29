// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONNAME_P_H
#define ZEFICONNAME_P_H

#include <QString>

// Internal to ZefIconThemes, never installed.

/// Whether @p name can name an icon or a file at all: it holds no NUL and no half of a
/// surrogate pair, which no file name can spell, and, unless it is a path, it is no longer
/// than any icon name (1 KiB), since shortening a name at its dashes costs its length
/// squared. Otherwise writes one debug message and returns false, for a neutral answer.
bool zefIsUsableIconName(const QString &name);

#endif
