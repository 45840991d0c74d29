// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Prints the file of the icon "document-open" of the current theme at toolbar size.
#include <ZefIconThemes/zeficonloader.h>

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const ZefIconLoader *loader = ZefIconLoader::global();
    QTextStream(stdout) << loader->iconPath("document-open", ZefIconLoader::Toolbar) << '\n';
}
