// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONEFFECT_P_H
#define ZEFICONEFFECT_P_H

#include "zeficonloader.h"

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QString>

// Internal to ZefIconThemes, never installed.

/// The effect settings of every group and state, indexed [group][state].
struct ZefIconEffectPrivate
{
    ZefIconEffectPrivate();

    /// Writes the built-in settings of the Default, Active and Disabled states of @p group.
    void setPresets(int group);

    int mEffect[ZefIconLoader::LastGroup][ZefIconLoader::LastState];
    float mValue[ZefIconLoader::LastGroup][ZefIconLoader::LastState];
    QColor mColor[ZefIconLoader::LastGroup][ZefIconLoader::LastState];
    bool mTrans[ZefIconLoader::LastGroup][ZefIconLoader::LastState];
    QString mKey[ZefIconLoader::LastGroup][ZefIconLoader::LastState];
    QColor mColor2[ZefIconLoader::LastGroup][ZefIconLoader::LastState];
};

/// The image of @p pix, in ARGB32 when Qt keeps the pixmap in a format without alpha, so that
/// semi-transparency shows.
QImage zefImageWithAlpha(const QPixmap &pix);

#endif
