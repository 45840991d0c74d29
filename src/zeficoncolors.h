#ifndef ZEFICONCOLORS_H
#define ZEFICONCOLORS_H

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

    QColor text() const;
    QColor highlight() const;
    QColor highlightedText() const;
    QColor background() const;
    QColor neutralText() const;
    QColor positiveText() const;
    QColor negativeText() const;
    QColor activeText() const;

    /// Each setter changes the colour for every handle sharing these colours.
    void setText(const QColor &color);
    void setHighlight(const QColor &color);
    void setHighlightedText(const QColor &color);
    void setBackground(const QColor &color);
    void setNeutralText(const QColor &color);
    void setPositiveText(const QColor &color);
    void setNegativeText(const QColor &color);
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
    QExplicitlySharedDataPointer<ZefIconColorsPrivate> d_ptr;
};

#endif
