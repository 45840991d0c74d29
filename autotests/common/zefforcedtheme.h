// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFFORCEDTHEME_H
#define ZEFFORCEDTHEME_H

#include <zeficontheme.h>

/// Forces the current theme for one scope, so an early return cannot leak it into the next test.
struct ForcedTheme
{
    explicit ForcedTheme(const QString &name) { ZefIconTheme::forceThemeForTests(name); }
    ~ForcedTheme() { ZefIconTheme::forceThemeForTests(QString()); }
    Q_DISABLE_COPY(ForcedTheme)
};

#endif
