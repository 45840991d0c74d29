// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONCOLORS_P_H
#define ZEFICONCOLORS_P_H

#include "zeficonthemes_export.h"

#include <zefcolorscheme.h>

#include <QColor>
#include <QPalette>
#include <QSharedData>

#include <optional>

// Internal to ZefIconThemes, never installed.

class ZefIconColorsPrivate : public QSharedData
{
public:
    QColor text;
    QColor background;
    QColor highlight;
    QColor highlightedText;
    QColor positiveText;
    QColor neutralText;
    QColor negativeText;
    QColor activeText;

    /// The opaque semantic colours of the window colour scheme, read for lastPalette.
    struct SchemeColors
    {
        QColor positiveText;
        QColor neutralText;
        QColor negativeText;
        QColor activeText;
    };
    static std::optional<QPalette> lastPalette;
    static std::optional<SchemeColors> lastSchemeColors;
};

/// How many times a palette construction has built the colour scheme in this process.
ZEFICONTHEMES_TESTS_EXPORT int zefIconColorsSchemeBuildsForTests();

#endif
