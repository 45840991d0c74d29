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

/// The colours of one ZefIconColors, shared between its copies until one is changed.
class ZefIconColorsPrivate : public QSharedData
{
public:
    QColor mText;
    QColor mBackground;
    QColor mHighlight;
    QColor mHighlightedText;
    QColor mPositiveText;
    QColor mNeutralText;
    QColor mNegativeText;
    QColor mActiveText;

    /// The opaque semantic colours of the window colour scheme, read for sLastPalette.
    struct SchemeColors
    {
        QColor positiveText;
        QColor neutralText;
        QColor negativeText;
        QColor activeText;
    };
    static std::optional<QPalette> sLastPalette;
    static std::optional<SchemeColors> sLastSchemeColors;
};

/// How many times a palette construction has built the colour scheme in this process.
ZEFICONTHEMES_TESTS_EXPORT int zefIconColorsSchemeBuildsForTests();

#endif
