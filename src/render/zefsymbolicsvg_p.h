// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFSYMBOLICSVG_P_H
#define ZEFSYMBOLICSVG_P_H

#include "zeficoncolors.h"
#include "zeficonloader.h"
#include "zeficonthemes_export.h"

#include <QByteArray>
#include <QColor>
#include <QString>

// Internal to ZefIconThemes, never installed.

/// The colours a symbolic icon is drawn in: one for its shapes, and one for each of the classes
/// "success", "warning" and "error".
struct ZefSymbolicColors
{
    QColor mText;
    QColor mSuccess;
    QColor mWarning;
    QColor mError;
};

/// The colours of @p colors for @p state: window text and the positive, neutral and negative
/// text colours, or the highlighted text colour for all four in SelectedState.
ZEFICONTHEMES_TESTS_EXPORT ZefSymbolicColors zefSymbolicColors(
    const ZefIconColors &colors, ZefIconLoader::States state);

/// Whether @p path names a symbolic SVG: "-symbolic" before ".svg" or ".svgz", with or without
/// "-ltr" or "-rtl" after it.
ZEFICONTHEMES_TESTS_EXPORT bool zefIsSymbolicSvg(const QString &path);

/// The SVG document @p svg with every colour of its shapes replaced by the colour of the
/// shape's class in @p colors, and every opacity kept. A malformed document is cut at its
/// first error, as is one nested deeper than any icon.
ZEFICONTHEMES_TESTS_EXPORT QByteArray zefSymbolicSvg(
    const QByteArray &svg, const ZefSymbolicColors &colors);

#endif
