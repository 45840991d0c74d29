// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFCOLORSCHEME_H
#define ZEFCOLORSCHEME_H

#include "zefconfig.h"
#include "zefplatform_export.h"

#include <QBrush>
#include <QPalette>
#include <QSharedDataPointer>

class ZefColorSchemePrivate;

/// The user's colours for one kind of surface, read from the user's settings with built-in
/// defaults of a light scheme.
///
/// Each colour set reads the settings group "Colors:<Set>" ("Colors:View", "Colors:Window",
/// "Colors:Button", "Colors:Selection", "Colors:Tooltip", "Colors:Complementary"). The keys are
/// read as colours ("r,g,b" or "#rrggbb"); a missing or unreadable key gives the default:
/// - foreground: "ForegroundNormal", "ForegroundInactive", "ForegroundActive", "ForegroundLink",
///   "ForegroundVisited", "ForegroundNegative", "ForegroundNeutral", "ForegroundPositive";
/// - background: "BackgroundNormal", "BackgroundAlternate", "BackgroundActive",
///   "BackgroundLink", "BackgroundVisited", "BackgroundNegative", "BackgroundNeutral",
///   "BackgroundPositive". The last six default to a quarter of the matching foreground colour
///   mixed into the normal background, so they follow a changed "BackgroundNormal".
///
/// Colour groups are accepted but do not change the colours: the Inactive and Disabled groups
/// answer the same colours as the Active group.
class ZEFPLATFORM_EXPORT ZefColorScheme
{
public:
    // The enums have int as their fixed type, so that any int cast to one, such as
    // ForegroundRole(42), is a value that the functions taking it can see and refuse.
    enum ColorSet : int {
        View,
        Window,
        Button,
        Selection,
        Tooltip,
        Complementary,
    };

    enum ForegroundRole : int {
        NormalText,
        InactiveText,
        ActiveText,
        LinkText,
        VisitedText,
        NegativeText,
        NeutralText,
        PositiveText,
    };

    enum BackgroundRole : int {
        NormalBackground,
        AlternateBackground,
        ActiveBackground,
        LinkBackground,
        VisitedBackground,
        NegativeBackground,
        NeutralBackground,
        PositiveBackground,
    };

    /// Reads the colours of @p set from @p config, or from the user's settings
    /// (ZefSharedConfig::openConfig()) when @p config is empty. An unknown @p set reads as View.
    explicit ZefColorScheme(QPalette::ColorGroup group = QPalette::Normal, ColorSet set = View,
        ZefSharedConfigPtr config = ZefSharedConfigPtr());
    ZefColorScheme(const ZefColorScheme &other);
    ZefColorScheme &operator=(const ZefColorScheme &other);
    ~ZefColorScheme();

    /// A solid brush of the text colour of @p role; an unknown role gives NormalText.
    QBrush foreground(ForegroundRole role = NormalText) const;
    /// A solid brush of the background colour of @p role; an unknown role gives
    /// NormalBackground.
    QBrush background(BackgroundRole role = NormalBackground) const;

private:
    QSharedDataPointer<ZefColorSchemePrivate> d;
};

#endif
