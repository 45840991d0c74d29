// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFTESTICONS_H
#define ZEFTESTICONS_H

#include "zefpixels.h"

#include <zeficonloader.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QtTest>

/// Writes a @p side by @p side PNG of one @p color at @p path, creating its folders, so that a
/// single pixel tells which file was drawn.
inline void zefWriteSolidPng(const QString &path, int side, const QColor &color)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(zefSolidPng(side, color)) > 0);
}

/// A stylable 16 by 16 SVG: one square in the colour of ".ColorScheme-Text", green unless the
/// loader recolours it.
constexpr char kZefStylableSvg[]
    = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">\n"
      "<style id=\"current-color-scheme\" type=\"text/css\">"
      ".ColorScheme-Text { color:#00ff00; }</style>\n"
      "<rect class=\"ColorScheme-Text\" width=\"16\" height=\"16\" style=\"fill:currentColor\"/>\n"
      "</svg>\n";

/// Sets zeficonloader_ms_between_checks for one scope.
struct ZefCheckInterval
{
    explicit ZefCheckInterval(int ms)
        : mOld(zeficonloader_ms_between_checks)
    {
        zeficonloader_ms_between_checks = ms;
    }
    ~ZefCheckInterval() { zeficonloader_ms_between_checks = mOld; }
    Q_DISABLE_COPY(ZefCheckInterval)
    const int mOld;
};

#endif
