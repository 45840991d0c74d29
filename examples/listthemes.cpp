// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Lists the installed icon themes and the current one, through the installed package.
#include <ZefIconThemes/zeficontheme.h>

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    out << "current: " << ZefIconTheme::current() << '\n';
    const QStringList themes = ZefIconTheme::list();
    for (const QString &name : themes)
        out << "installed: " << name << '\n';
    return 0;
}
