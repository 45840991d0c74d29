// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeficonloader.h"
#include "lookup/zeficonloader_p.h"

// No cache is emptied here: the colours are part of every cache key.

void ZefIconLoader::setCustomPalette(const QPalette &palette)
{
    d->mPalette = palette;
    d->mColors = ZefIconColors(palette);
    d->mCustomColors = true;
}

QPalette ZefIconLoader::customPalette() const
{
    return d->mCustomColors ? d->mPalette : QPalette();
}

void ZefIconLoader::resetPalette() { d->mCustomColors = false; }

bool ZefIconLoader::hasCustomPalette() const { return d->mCustomColors; }
