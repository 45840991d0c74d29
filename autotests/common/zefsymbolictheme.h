// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFSYMBOLICTHEME_H
#define ZEFSYMBOLICTHEME_H

// Test helper: a theme with GTK's bitmaps of symbolic drawings, as Debian's Adwaita has them.

#include "zefthemebuilder.h"

#include <QtTest>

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
    ZefThemeBuilder theme(root, QStringLiteral("Symbolic"));
    for (int size : {16, 24, 32})
        theme.fixed(QStringLiteral("%1x%1/actions").arg(size), size, QStringLiteral("Actions"));
    theme.fixed(QStringLiteral("16x16/places"), 16, QStringLiteral("Places"))
        .scalable(QStringLiteral("scalable/actions"), 16, 8, 512, QStringLiteral("Actions"))
        .file(QStringLiteral("scalable/actions/x-symbolic.svg"),
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
            "<rect width=\"16\" height=\"16\" fill=\"#2e3436\"/></svg>");
    for (int size : {16, 24, 32})
        theme.png(
            QStringLiteral("%1x%1/actions/x-symbolic.symbolic.png").arg(size), size, Qt::darkGray);
    QVERIFY(theme.png(QStringLiteral("16x16/places/folder-documents.png"), 16, Qt::blue)
                .png(QStringLiteral("16x16/places/folder-documents-symbolic.symbolic.png"), 16,
                    Qt::darkGray)
                .write());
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
