// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeficonloader.h"
#include "lookup/zeficonloader_p.h"

// No cache is emptied here: the colours are part of every cache key.

void ZefIconLoader::setCustomPalette(const QPalette &palette)
{
    d->mCustomPalette.mPalette = palette;
    d->mCustomPalette.mColors = ZefIconColors(palette);
    d->mCustomPalette.mActive = true;
}

QPalette ZefIconLoader::customPalette() const
{
    return d->mCustomPalette.mActive ? d->mCustomPalette.mPalette : QPalette();
}

void ZefIconLoader::resetPalette() { d->mCustomPalette.mActive = false; }

bool ZefIconLoader::hasCustomPalette() const { return d->mCustomPalette.mActive; }
