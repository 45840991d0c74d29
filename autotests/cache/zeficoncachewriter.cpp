// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Draws one icon through a loader of its own, as another application of the desktop would, so
// that the pipeline stores it in the shared icon cache, and prints the file it was drawn from:
// zeficoncachewriter <theme> <name> <size>.
#include <zeficonloader.h>
#include <zeficontheme.h>

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    ZefIconTheme::forceThemeForTests(args.at(1));
    ZefIconLoader loader;
    QString path;
    if (loader.loadIcon(args.at(2), ZefIconLoader::NoGroup, args.at(3).toInt(), 0, {}, &path)
            .isNull())
        return 1;
    std::printf("%s\n", qPrintable(path));
    return 0;
}
