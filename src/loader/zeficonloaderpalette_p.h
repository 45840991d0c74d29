// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONLOADERPALETTE_P_H
#define ZEFICONLOADERPALETTE_P_H

#include "zeficoncolors.h"

#include <QPalette>

// Internal to ZefIconThemes, never installed.

/// The palette an application set for one loader's icons, in place of its own palette.
struct ZefCustomPalette
{
    QPalette mPalette;
    /// The colours of mPalette, worked out once.
    ZefIconColors mColors;
    /// Whether the loader uses mColors; unset, it follows the application palette.
    bool mActive = false;
};

#endif
