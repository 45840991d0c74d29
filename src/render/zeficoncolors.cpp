// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeficoncolors.h"
#include "render/zeficoncolors_p.h"

// Keeps the set of colours an icon is drawn with and writes it out as a style sheet. Construction
// from a palette takes the text, background and highlight colours from the palette itself, and the
// semantic ones from schemeColorsFor(), which reads the colour scheme. These two statics cache the
// last palette and the scheme colours read for it. The whole process shares them without a lock,
// so palette constructions must not run at the same time. stylesheet() then maps the colours to
// class rules according to the icon's state.
std::optional<QPalette> ZefIconColorsPrivate::sLastPalette;
std::optional<ZefIconColorsPrivate::SchemeColors> ZefIconColorsPrivate::sLastSchemeColors;

namespace {

// Rises on each cache miss, so tests can see that a repeated palette costs no second build.
int sSchemeBuilds = 0;

// Through the colour name, so that whatever alpha the scheme has is dropped.
QColor opaque(const QBrush &brush) { return QColor(brush.color().name()); }

// Reading the colour settings is costly, and the loader builds a colour set for every icon.
const ZefIconColorsPrivate::SchemeColors &schemeColorsFor(const QPalette &palette)
{
    auto &lastPalette = ZefIconColorsPrivate::sLastPalette;
    auto &lastColors = ZefIconColorsPrivate::sLastSchemeColors;
    // The cache holds one entry: building for palettes A, B and A again reads the scheme three
    // times, for A, A and B twice.
    if (!lastColors || !lastPalette || !(*lastPalette == palette)) {
        lastPalette = palette;
        const ZefColorScheme scheme(QPalette::Active, ZefColorScheme::Window, ZefSharedConfigPtr());
        lastColors = ZefIconColorsPrivate::SchemeColors {
            opaque(scheme.foreground(ZefColorScheme::PositiveText)),
            opaque(scheme.foreground(ZefColorScheme::NeutralText)),
            opaque(scheme.foreground(ZefColorScheme::NegativeText)),
            opaque(scheme.foreground(ZefColorScheme::ActiveText)),
        };
        ++sSchemeBuilds;
    }
    return *lastColors;
}

double luma(const QColor &color)
{
    // The weights add up to 1, so the result lies between 0 for black and 1 for white; pure green
    // gives 0.587 and pure red 0.299.
    return (0.299 * color.red() + 0.587 * color.green() + 0.114 * color.blue()) / 255.0;
}

} // namespace

int zefIconColorsSchemeBuildsForTests() { return sSchemeBuilds; }

// A default-constructed QPalette stands for the application's palette.
ZefIconColors::ZefIconColors()
    : ZefIconColors(QPalette())
{ }

ZefIconColors::ZefIconColors(const QColor &colors)
    : d(new ZefIconColorsPrivate)
{
    d->mText = colors;
    d->mBackground = colors;
    d->mHighlight = colors;
    d->mHighlightedText = colors;
    d->mPositiveText = colors;
    d->mNeutralText = colors;
    d->mNegativeText = colors;
}

ZefIconColors::ZefIconColors(const QPalette &palette)
    : d(new ZefIconColorsPrivate)
{
    // color() with just a role reads the palette's current colour group, whereas the scheme
    // colours come from the Active group.
    d->mText = palette.color(QPalette::WindowText);
    d->mBackground = palette.color(QPalette::Window);
    d->mHighlight = palette.color(QPalette::Highlight);
    d->mHighlightedText = palette.color(QPalette::HighlightedText);

    // The reference points into the cache and its values change with the next miss, so they are
    // copied at once.
    const ZefIconColorsPrivate::SchemeColors &scheme = schemeColorsFor(palette);
    d->mPositiveText = scheme.positiveText;
    d->mNeutralText = scheme.neutralText;
    d->mNegativeText = scheme.negativeText;
    d->mActiveText = scheme.activeText;
}

ZefIconColors::ZefIconColors(const ZefIconColors &other) = default;

ZefIconColors::~ZefIconColors() = default;

ZefIconColors ZefIconColors::operator=(const ZefIconColors &other)
{
    d = other.d;
    return *this;
}

QColor ZefIconColors::text() const { return d->mText; }

QColor ZefIconColors::highlight() const { return d->mHighlight; }

QColor ZefIconColors::highlightedText() const { return d->mHighlightedText; }

QColor ZefIconColors::background() const { return d->mBackground; }

QColor ZefIconColors::neutralText() const { return d->mNeutralText; }

QColor ZefIconColors::positiveText() const { return d->mPositiveText; }

QColor ZefIconColors::negativeText() const { return d->mNegativeText; }

QColor ZefIconColors::activeText() const { return d->mActiveText; }

// Copies share their data until one changes, so this setter and those below leave other copies as
// they were.
void ZefIconColors::setText(const QColor &color) { d->mText = color; }

void ZefIconColors::setHighlight(const QColor &color) { d->mHighlight = color; }

void ZefIconColors::setHighlightedText(const QColor &color) { d->mHighlightedText = color; }

void ZefIconColors::setBackground(const QColor &color) { d->mBackground = color; }

void ZefIconColors::setNeutralText(const QColor &color) { d->mNeutralText = color; }

void ZefIconColors::setPositiveText(const QColor &color) { d->mPositiveText = color; }

void ZefIconColors::setNegativeText(const QColor &color) { d->mNegativeText = color; }

void ZefIconColors::setActiveText(const QColor &color) { d->mActiveText = color; }

QString ZefIconColors::stylesheet(ZefIconLoader::States state) const
{
    // Each arg() call fills the lowest-numbered placeholder left, so the calls below must keep the
    // order of %1 to %10. Colour names contain no percent sign that a later call could mistake for
    // a placeholder.
    const QString css = QStringLiteral(".ColorScheme-Text { color:%1; }"
                                       ".ColorScheme-Background{ color:%2; }"
                                       ".ColorScheme-Highlight{ color:%3; }"
                                       ".ColorScheme-HighlightedText{ color:%4; }"
                                       ".ColorScheme-PositiveText{ color:%5; }"
                                       ".ColorScheme-NeutralText{ color:%6; }"
                                       ".ColorScheme-NegativeText{ color:%7; }"
                                       ".ColorScheme-ActiveText{ color:%8; }"
                                       ".ColorScheme-Complement{ color:%9; }"
                                       ".ColorScheme-Contrast{ color:%10; }");
    const ZefIconColorsPrivate &c = *d;
    const bool selected = state == ZefIconLoader::SelectedState;
    // For greys the switch falls between 127, at about 0.498, and 128, at about 0.502.
    const bool lightBackground = luma(c.mBackground) > 0.5;
    // Complement sides with the background and contrast stands against it: a white window gives
    // white and black. The icon's state has no part in either.
    const QColor complement = lightBackground ? QColor(Qt::white) : QColor(Qt::black);
    const QColor contrast = lightBackground ? QColor(Qt::black) : QColor(Qt::white);
    // When selected, text and semantic colours all become the highlighted text colour, and the
    // background becomes the highlight. Highlight and highlighted text trade places, so parts
    // drawn in the highlight colour do not vanish against it. name() writes "#rrggbb", without
    // alpha.
    return css.arg(selected ? c.mHighlightedText.name() : c.mText.name())
        .arg(selected ? c.mHighlight.name() : c.mBackground.name())
        .arg(selected ? c.mHighlightedText.name() : c.mHighlight.name())
        .arg(selected ? c.mHighlight.name() : c.mHighlightedText.name())
        .arg(selected ? c.mHighlightedText.name() : c.mPositiveText.name())
        .arg(selected ? c.mHighlightedText.name() : c.mNeutralText.name())
        .arg(selected ? c.mHighlightedText.name() : c.mNegativeText.name())
        .arg(selected ? c.mHighlightedText.name() : c.mActiveText.name())
        .arg(complement.name())
        .arg(contrast.name());
}
