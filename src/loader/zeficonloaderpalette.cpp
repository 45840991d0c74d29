// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "loader/zeficonloader_p.h"
#include "zeficonloader.h"

// No cache is emptied here: the colours are part of every cache key.

void ZefIconLoader::setCustomPalette(const QPalette &palette)
{
    const ZefIconLoaderPrivate::Lock lock(d.get());
    d->mCustomPalette.mPalette = palette;
    d->mCustomPalette.mColors = ZefIconColors(palette);
    d->mCustomPalette.mActive = true;
}

QPalette ZefIconLoader::customPalette() const
{
    const ZefIconLoaderPrivate::Lock lock(d.get());
    return d->mCustomPalette.mActive ? d->mCustomPalette.mPalette : QPalette();
}

void ZefIconLoader::resetPalette()
{
    const ZefIconLoaderPrivate::Lock lock(d.get());
    d->mCustomPalette.mActive = false;
}

bool ZefIconLoader::hasCustomPalette() const
{
    const ZefIconLoaderPrivate::Lock lock(d.get());
    return d->mCustomPalette.mActive;
}
