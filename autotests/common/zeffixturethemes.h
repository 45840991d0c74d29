// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFFIXTURETHEMES_H
#define ZEFFIXTURETHEMES_H

// Test helper: the fixture themes that several tests write alike.

#include "zefthemebuilder.h"

/// The solid colour of the "unknown" icon of zefUnknownIconTheme().
const QColor kZefUnknownIconColor(128, 128, 128);

/// hicolor among the user's icons, the end of every chain, holding only a 32 px "unknown" icon
/// of kZefUnknownIconColor, so that a pixel tells when a request fell back to it.
inline ZefThemeBuilder zefUnknownIconTheme()
{
    return ZefThemeBuilder::user(QStringLiteral("hicolor"), QStringLiteral("Hicolor"))
        .fixed(QStringLiteral("32x32/status"), 32, QStringLiteral("Status"))
        .png(QStringLiteral("32x32/status/unknown.png"), 32, kZefUnknownIconColor);
}

/// The theme @p name among the user's icons, named @p name, with the one folder 16x16/actions
/// of Type=Fixed, for tests to whom a theme's name and its presence are what matters.
inline ZefThemeBuilder zefOneFolderTheme(const QString &name)
{
    return ZefThemeBuilder::user(name, name).fixed(QStringLiteral("16x16/actions"), 16);
}

/// The group sizes and folders of the solid-icon themes of the pipeline and thread tests, with
/// the colour scheme followed: emblems at 8 and 16 px, actions at 16, 22 and 32 px and scalable
/// from 8 to 512 px, MIME types at 32 px.
inline ZefThemeBuilder zefSolidIconTheme(const QString &internalName, const QString &name)
{
    ZefThemeBuilder theme = ZefThemeBuilder::user(internalName, name);
    theme.followsColorScheme()
        .defaultSizes({{"Desktop", 32}, {"Toolbar", 22}, {"Small", 16}})
        .fixed(QStringLiteral("8x8/emblems"), 8, QStringLiteral("Emblems"))
        .fixed(QStringLiteral("16x16/emblems"), 16, QStringLiteral("Emblems"))
        .fixed(QStringLiteral("16x16/actions"), 16, QStringLiteral("Actions"))
        .fixed(QStringLiteral("22x22/actions"), 22, QStringLiteral("Actions"))
        .fixed(QStringLiteral("32x32/actions"), 32, QStringLiteral("Actions"))
        .fixed(QStringLiteral("32x32/mimetypes"), 32, QStringLiteral("MimeTypes"))
        .scalable(QStringLiteral("scalable/actions"), 16, 8, 512, QStringLiteral("Actions"));
    return theme;
}

#endif
