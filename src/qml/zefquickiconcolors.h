// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFQUICKICONCOLORS_H
#define ZEFQUICKICONCOLORS_H

#include <QColor>
#include <QObject>
#include <QtQml/qqml.h>

#include <array>

class ZefIconColors;

/// The colours an Icon puts in place of its colour set's, for stylable and symbolic icons: the
/// grouped property "colors" ("colors.text: \"red\""). A colour left unset, or reset with
/// undefined, stays the palette's.
class ZefQuickIconColors : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QColor text READ text WRITE setText RESET resetText NOTIFY changed)
    Q_PROPERTY(
        QColor background READ background WRITE setBackground RESET resetBackground NOTIFY changed)
    Q_PROPERTY(
        QColor highlight READ highlight WRITE setHighlight RESET resetHighlight NOTIFY changed)
    Q_PROPERTY(QColor highlightedText READ highlightedText WRITE setHighlightedText RESET
            resetHighlightedText NOTIFY changed)
    Q_PROPERTY(QColor positiveText READ positiveText WRITE setPositiveText RESET resetPositiveText
            NOTIFY changed)
    Q_PROPERTY(QColor neutralText READ neutralText WRITE setNeutralText RESET resetNeutralText
            NOTIFY changed)
    Q_PROPERTY(QColor negativeText READ negativeText WRITE setNegativeText RESET resetNegativeText
            NOTIFY changed)
    Q_PROPERTY(
        QColor activeText READ activeText WRITE setActiveText RESET resetActiveText NOTIFY changed)

public:
    /// The roles of the colour set.
    enum Role {
        Text,
        Background,
        Highlight,
        HighlightedText,
        PositiveText,
        NeutralText,
        NegativeText,
        ActiveText,
        RoleCount
    };

    explicit ZefQuickIconColors(QObject *parent = nullptr);

    /// The colour put in place of @p role's; invalid when the palette's stays.
    QColor color(Role role) const { return mColors[role]; }
    /// Puts @p color in place of @p role's colour; an invalid one gives the palette's back.
    void setColor(Role role, const QColor &color);
    /// Whether any colour is put in place of the palette's.
    bool overridesAny() const;
    /// Writes the colours put in place into @p colors, a set of its own.
    void applyTo(ZefIconColors &colors) const;

    QColor text() const { return color(Text); }
    void setText(const QColor &c) { setColor(Text, c); }
    void resetText() { setColor(Text, QColor()); }
    QColor background() const { return color(Background); }
    void setBackground(const QColor &c) { setColor(Background, c); }
    void resetBackground() { setColor(Background, QColor()); }
    QColor highlight() const { return color(Highlight); }
    void setHighlight(const QColor &c) { setColor(Highlight, c); }
    void resetHighlight() { setColor(Highlight, QColor()); }
    QColor highlightedText() const { return color(HighlightedText); }
    void setHighlightedText(const QColor &c) { setColor(HighlightedText, c); }
    void resetHighlightedText() { setColor(HighlightedText, QColor()); }
    QColor positiveText() const { return color(PositiveText); }
    void setPositiveText(const QColor &c) { setColor(PositiveText, c); }
    void resetPositiveText() { setColor(PositiveText, QColor()); }
    QColor neutralText() const { return color(NeutralText); }
    void setNeutralText(const QColor &c) { setColor(NeutralText, c); }
    void resetNeutralText() { setColor(NeutralText, QColor()); }
    QColor negativeText() const { return color(NegativeText); }
    void setNegativeText(const QColor &c) { setColor(NegativeText, c); }
    void resetNegativeText() { setColor(NegativeText, QColor()); }
    QColor activeText() const { return color(ActiveText); }
    void setActiveText(const QColor &c) { setColor(ActiveText, c); }
    void resetActiveText() { setColor(ActiveText, QColor()); }

Q_SIGNALS:
    /// Emitted when any of the colours changed.
    void changed();

private:
    std::array<QColor, RoleCount> mColors;
};

#endif
