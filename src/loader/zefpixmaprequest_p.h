// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Internal to ZefIconThemes, never installed.
#ifndef ZEFPIXMAPREQUEST_P_H
#define ZEFPIXMAPREQUEST_P_H

#include "zeficoncolors.h"
#include "zeficonloader.h"

#include <QSize>
#include <QString>
#include <QStringList>

/// One pixmap asked of the pipeline, once normalised: what every later step reads.
struct ZefPixmapRequest
{
    /// The icon's name without extension, or the absolute file it names.
    QString name;
    ZefIconLoader::Group group = ZefIconLoader::Desktop;
    QSize size;
    qreal scale = 1.0;
    int state = ZefIconLoader::DefaultState;
    QStringList overlays;
    /// A web site's icon, a file in the user's cache folder.
    bool favicon = false;
    bool absolutePath = false;
    ZefIconColors colors;
    /// The in-process cache key of all of the above.
    QString key;

    int side() const { return qMin(size.width(), size.height()); }
};

#endif
