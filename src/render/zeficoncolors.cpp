// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeficoncolors.h"
#include "render/zeficoncolors_p.h"

std::optional<QPalette> ZefIconColorsPrivate::lastPalette;
std::optional<ZefIconColorsPrivate::SchemeColors> ZefIconColorsPrivate::lastSchemeColors;

namespace {

int sSchemeBuilds = 0;

// Through the colour name, so that whatever alpha the scheme has is dropped.
QColor opaque(const QBrush &brush) { return QColor(brush.color().name()); }

// Reading the colour settings is costly, and the loader builds a colour set for every icon.
const ZefIconColorsPrivate::SchemeColors &schemeColorsFor(const QPalette &palette)
{
    auto &lastPalette = ZefIconColorsPrivate::lastPalette;
    auto &lastColors = ZefIconColorsPrivate::lastSchemeColors;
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
    return (0.299 * color.red() + 0.587 * color.green() + 0.114 * color.blue()) / 255.0;
}

} // namespace

int zefIconColorsSchemeBuildsForTests() { return sSchemeBuilds; }

ZefIconColors::ZefIconColors()
    : ZefIconColors(QPalette())
{ }

ZefIconColors::ZefIconColors(const QColor &colors)
    : d_ptr(new ZefIconColorsPrivate)
{
    d_ptr->text = colors;
    d_ptr->background = colors;
    d_ptr->highlight = colors;
    d_ptr->highlightedText = colors;
    d_ptr->positiveText = colors;
    d_ptr->neutralText = colors;
    d_ptr->negativeText = colors;
}

ZefIconColors::ZefIconColors(const QPalette &palette)
    : d_ptr(new ZefIconColorsPrivate)
{
    d_ptr->text = palette.color(QPalette::WindowText);
    d_ptr->background = palette.color(QPalette::Window);
    d_ptr->highlight = palette.color(QPalette::Highlight);
    d_ptr->highlightedText = palette.color(QPalette::HighlightedText);

    const ZefIconColorsPrivate::SchemeColors &scheme = schemeColorsFor(palette);
    d_ptr->positiveText = scheme.positiveText;
    d_ptr->neutralText = scheme.neutralText;
    d_ptr->negativeText = scheme.negativeText;
    d_ptr->activeText = scheme.activeText;
}

ZefIconColors::ZefIconColors(const ZefIconColors &other) = default;

ZefIconColors::~ZefIconColors() = default;

ZefIconColors ZefIconColors::operator=(const ZefIconColors &other)
{
    d_ptr = other.d_ptr;
    return *this;
}

QColor ZefIconColors::text() const { return d_ptr->text; }

QColor ZefIconColors::highlight() const { return d_ptr->highlight; }

QColor ZefIconColors::highlightedText() const { return d_ptr->highlightedText; }

QColor ZefIconColors::background() const { return d_ptr->background; }

QColor ZefIconColors::neutralText() const { return d_ptr->neutralText; }

QColor ZefIconColors::positiveText() const { return d_ptr->positiveText; }

QColor ZefIconColors::negativeText() const { return d_ptr->negativeText; }

QColor ZefIconColors::activeText() const { return d_ptr->activeText; }

void ZefIconColors::setText(const QColor &color) { d_ptr->text = color; }

void ZefIconColors::setHighlight(const QColor &color) { d_ptr->highlight = color; }

void ZefIconColors::setHighlightedText(const QColor &color) { d_ptr->highlightedText = color; }

void ZefIconColors::setBackground(const QColor &color) { d_ptr->background = color; }

void ZefIconColors::setNeutralText(const QColor &color) { d_ptr->neutralText = color; }

void ZefIconColors::setPositiveText(const QColor &color) { d_ptr->positiveText = color; }

void ZefIconColors::setNegativeText(const QColor &color) { d_ptr->negativeText = color; }

void ZefIconColors::setActiveText(const QColor &color) { d_ptr->activeText = color; }

QString ZefIconColors::stylesheet(ZefIconLoader::States state) const
{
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
    const ZefIconColorsPrivate &c = *d_ptr;
    const bool selected = state == ZefIconLoader::SelectedState;
    const bool lightBackground = luma(c.background) > 0.5;
    const QColor complement = lightBackground ? QColor(Qt::white) : QColor(Qt::black);
    const QColor contrast = lightBackground ? QColor(Qt::black) : QColor(Qt::white);
    return css.arg(selected ? c.highlightedText.name() : c.text.name())
        .arg(selected ? c.highlight.name() : c.background.name())
        .arg(selected ? c.highlightedText.name() : c.highlight.name())
        .arg(selected ? c.highlight.name() : c.highlightedText.name())
        .arg(selected ? c.highlightedText.name() : c.positiveText.name())
        .arg(selected ? c.highlightedText.name() : c.neutralText.name())
        .arg(selected ? c.highlightedText.name() : c.negativeText.name())
        .arg(selected ? c.highlightedText.name() : c.activeText.name())
        .arg(complement.name())
        .arg(contrast.name());
}
