// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFPIXELTEXT_H
#define ZEFPIXELTEXT_H

#include <QColor>
#include <QString>

/// "(r, g, b, a)" of @p rgb, so that a failed pixel comparison shows every channel.
inline QString zefRgbaText(QRgb rgb)
{
    return QStringLiteral("(%1, %2, %3, %4)")
        .arg(qRed(rgb))
        .arg(qGreen(rgb))
        .arg(qBlue(rgb))
        .arg(qAlpha(rgb));
}

#endif
