// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Draws icons through the process-wide loader, as an application of the desktop would, and
// writes each as a PNG: zeficonrenderer OUTDIR NAME...  (OUTDIR/NAME.png, at 22 px)
#include <zeficonloader.h>

#include <QGuiApplication>
#include <QPixmap>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    for (const QString &name : args.mid(2)) {
        const QPixmap pixmap = ZefIconLoader::global()->loadIcon(name, ZefIconLoader::NoGroup, 22);
        if (!pixmap.save(args.at(1) + QLatin1Char('/') + name + QLatin1String(".png")))
            return 1;
    }
    return 0;
}
