// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONCOLORS_H
#define ZEFICONCOLORS_H

/// @file
/// ZefIconColors, the colours of stylable SVG icons.

#include "zeficonloader.h"
#include "zeficonthemes_export.h"

#include <QColor>
#include <QExplicitlySharedDataPointer>
#include <QPalette>
#include <QString>

class ZefIconColorsPrivate;

/// The eight colours with which stylable SVG icons are recoloured.
///
/// Sharing is explicit: copies and assigned handles point at the same colours, and a setter
/// called through one handle is seen through all of them. Build a new object for an
/// independent set.
class ZEFICONTHEMES_EXPORT ZefIconColors
{
public:
    /// The colours of the application's current palette (the palette constructor with
    /// QPalette()).
    ZefIconColors();
    /// @p colors for every colour but activeText(), which stays an invalid colour.
    explicit ZefIconColors(const QColor &colors);
    /// Text, background, highlight and highlighted text from the current colour group of
    /// @p palette; positive, neutral, negative and active text, always opaque, from the user's
    /// window colour scheme.
    explicit ZefIconColors(const QPalette &palette);
    /// Shares the colours of @p other.
    ZefIconColors(const ZefIconColors &other);
    ~ZefIconColors();
    /// Makes this handle share the colours of @p other; returns a further handle to them.
    ZefIconColors operator=(const ZefIconColors &other);

    /// The colour of the ".ColorScheme-Text" class: ordinary text and symbols.
    QColor text() const;
    /// The colour of ".ColorScheme-Highlight": the background of selected items.
    QColor highlight() const;
    /// The colour of ".ColorScheme-HighlightedText": text on the highlight colour.
    QColor highlightedText() const;
    /// The colour of ".ColorScheme-Background"; its brightness also picks the complement and
    /// contrast colours.
    QColor background() const;
    /// The colour of ".ColorScheme-NeutralText", as for warnings.
    QColor neutralText() const;
    /// The colour of ".ColorScheme-PositiveText", as for success.
    QColor positiveText() const;
    /// The colour of ".ColorScheme-NegativeText", as for errors.
    QColor negativeText() const;
    /// The colour of ".ColorScheme-ActiveText", as for links and focus.
    QColor activeText() const;

    /// Sets text() to @p color, for every handle sharing these colours.
    void setText(const QColor &color);
    /// Sets highlight() to @p color, for every handle sharing these colours.
    void setHighlight(const QColor &color);
    /// Sets highlightedText() to @p color, for every handle sharing these colours.
    void setHighlightedText(const QColor &color);
    /// Sets background() to @p color, for every handle sharing these colours.
    void setBackground(const QColor &color);
    /// Sets neutralText() to @p color, for every handle sharing these colours.
    void setNeutralText(const QColor &color);
    /// Sets positiveText() to @p color, for every handle sharing these colours.
    void setPositiveText(const QColor &color);
    /// Sets negativeText() to @p color, for every handle sharing these colours.
    void setNegativeText(const QColor &color);
    /// Sets activeText() to @p color, for every handle sharing these colours.
    void setActiveText(const QColor &color);

protected:
    /// The CSS that replaces the "current-color-scheme" style of a stylable SVG: one rule per
    /// ".ColorScheme-*" class with the colour names (no alpha). In SelectedState every text
    /// class takes the highlighted text colour and the background the highlight colour.
    /// Complement and contrast are white and black, or black and white, by the brightness of
    /// background().
    QString stylesheet(ZefIconLoader::States state) const;

private:
    friend class ZefIconLoaderPrivate;
    QExplicitlySharedDataPointer<ZefIconColorsPrivate> d;
};

#endif
