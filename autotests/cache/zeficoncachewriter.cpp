// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Writes one pixmap into the shared icon cache through a loader of its own, as another
// application of the desktop would: zeficoncachewriter <key> <path>.
#include "loader/zeficonloader_p.h"
#include <zeficonloader.h>

#include <QGuiApplication>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    QPixmap pixmap(9, 5);
    pixmap.fill(Qt::magenta);
    ZefIconLoader loader;
    ZefIconLoaderPrivate::get(&loader)->mCaches.insertCachedPixmapWithPath(
        args.at(1), pixmap, args.at(2));
    return 0;
}
