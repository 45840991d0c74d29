// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFSYMBOLICTHEME_H
#define ZEFSYMBOLICTHEME_H

// Test helper: a theme with GTK's bitmaps of symbolic drawings, as Debian's Adwaita has them.

#include "zeftestenvironment.h"
#include "zeftesticons.h"

/// The folders of the theme that zefWriteSymbolicTheme() writes.
inline QStringList zefSymbolicThemeDirs()
{
    return {QStringLiteral("16x16/actions"), QStringLiteral("24x24/actions"),
        QStringLiteral("32x32/actions"), QStringLiteral("16x16/places"),
        QStringLiteral("scalable/actions")};
}

/// Writes below @p root a theme laid out as Adwaita lays out its symbolic icons: the drawing
/// x-symbolic.svg in scalable/actions and GTK's bitmaps of it, x-symbolic.symbolic.png, in
/// 16x16, 24x24 and 32x32/actions; in 16x16/places the icon folder-documents.png beside
/// folder-documents-symbolic.symbolic.png, a bitmap whose drawing the theme lacks.
inline void zefWriteSymbolicTheme(const QString &root)
{
    QByteArray index = "[Icon Theme]\nName=Symbolic\nDirectories="
        + zefSymbolicThemeDirs().join(QLatin1Char(',')).toUtf8() + '\n';
    for (const char *size : {"16", "24", "32"})
        index += QByteArray("[") + size + 'x' + size + "/actions]\nSize=" + size
            + "\nType=Fixed\nContext=Actions\n";
    index += "[16x16/places]\nSize=16\nType=Fixed\nContext=Places\n"
             "[scalable/actions]\nSize=16\nMinSize=8\nMaxSize=512\nType=Scalable\n"
             "Context=Actions\n";
    QVERIFY(zefWriteFile(root + QLatin1String("/index.theme"), index));
    QVERIFY(zefWriteFile(root + QLatin1String("/scalable/actions/x-symbolic.svg"),
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
        "<rect width=\"16\" height=\"16\" fill=\"#2e3436\"/></svg>"));
    for (int size : {16, 24, 32})
        zefWriteSolidPng(root + QStringLiteral("/%1x%1/actions/x-symbolic.symbolic.png").arg(size),
            size, Qt::darkGray);
    zefWriteSolidPng(root + QLatin1String("/16x16/places/folder-documents.png"), 16, Qt::blue);
    zefWriteSolidPng(root + QLatin1String("/16x16/places/folder-documents-symbolic.symbolic.png"),
        16, Qt::darkGray);
}

/// The entries of @p paths that are GTK's bitmaps of symbolic drawings.
inline QStringList zefGtkSymbolicBitmaps(const QStringList &paths)
{
    QStringList bitmaps;
    for (const QString &path : paths) {
        if (path.endsWith(QLatin1String(".symbolic.png")))
            bitmaps << path;
    }
    return bitmaps;
}

#endif
