// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Symbolic icons drawn as GTK draws them: every shape in the text colour, the classes "success",
// "warning" and "error" in theirs, and every opacity kept.
//
// The colours are decided here, not left to a stylesheet that QtSvg would apply. Measured on
// Qt 5.15 and 6.4, QtSvg lets a presentation attribute beat a <style> rule (CSS has it the
// other way round); Qt 5 lets it beat an inline style too, Qt 6 does not; it ignores
// !important in rules and cannot read an inline declaration marked so; it resolves currentColor
// in a rule against the parent's colour; a fill attribute drops a rule's fill-opacity; and it
// reads no colour with alpha (rgba(), #rgba), drawing it black. No stylesheet added to the file
// gives one answer on both. So the cascade of the colour and opacity properties is resolved
// here as CSS defines it, and its result is written on the elements as presentation attributes
// only, in explicit colours with the colour's alpha folded into the opacity; style elements and
// inline styles keep everything else.
#include "render/zefsymbolicsvg_p.h"

#include "render/zefsvgstylesheet_p.h"

#include <QBuffer>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>
#include <optional>

namespace {

// Deeper than any icon nests; a hostile file could otherwise keep millions of elements open.
constexpr int kMostDepth = 256;

enum class Role { Text, Success, Warning, Error };

// A paint or colour value as it is in effect on an element.
struct Paint
{
    enum Kind { Colour, None, Other };
    Kind mKind = Colour;
    // As written; inside a mask, where nothing is recoloured, it is written back.
    QString mText = QStringLiteral("black");
    qreal mAlpha = 1;
};

// Fill or stroke on one element, as in the file and as written for QtSvg to inherit.
struct InheritedPaint
{
    Paint mPaint;
    qreal mOpacity = 1;
    QString mWrittenPaint;
    QString mWrittenOpacity;
};

struct Frame
{
    Role mRole = Role::Text;
    bool mInMask = false;
    // The "color" property, which currentColor stands for.
    Paint mColor;
    InheritedPaint mFill;
    InheritedPaint mStroke;
};

// A paint property and its opacity.
struct PaintProperties
{
    QLatin1String mPaint;
    QLatin1String mOpacity;
};

const PaintProperties kFill {QLatin1String("fill"), QLatin1String("fill-opacity")};
const PaintProperties kStroke {QLatin1String("stroke"), QLatin1String("stroke-opacity")};

Paint noPaint() { return Paint {Paint::None, QStringLiteral("none"), 1}; }

// Paints that do not inherit, and the elements each is drawn by.
struct OwnPaint
{
    PaintProperties mProperties;
    QLatin1String mElements[2];
};

const OwnPaint kOwnPaints[] = {
    {{QLatin1String("stop-color"), QLatin1String("stop-opacity")},
        {QLatin1String("stop"), QLatin1String("stop")}},
    {{QLatin1String("flood-color"), QLatin1String("flood-opacity")},
        {QLatin1String("feFlood"), QLatin1String("feDropShadow")}},
    {{QLatin1String("solid-color"), QLatin1String("solid-opacity")},
        {QLatin1String("solidColor"), QLatin1String("solidColor")}},
};

const QLatin1String kColor("color");

const QSet<QString> &decidedProperties()
{
    static const QSet<QString> properties {QStringLiteral("color"), QStringLiteral("fill"),
        QStringLiteral("fill-opacity"), QStringLiteral("stroke"), QStringLiteral("stroke-opacity"),
        QStringLiteral("stop-color"), QStringLiteral("stop-opacity"), QStringLiteral("flood-color"),
        QStringLiteral("flood-opacity"), QStringLiteral("solid-color"),
        QStringLiteral("solid-opacity")};
    return properties;
}

using Specified = QHash<QString, QString>;

bool isSvgElement(const QXmlStreamReader &reader)
{
    return reader.namespaceUri().isEmpty()
        || reader.namespaceUri() == QLatin1String("http://www.w3.org/2000/svg");
}

bool isStyleElement(const QXmlStreamReader &reader)
{
    return reader.isStartElement() && isSvgElement(reader)
        && reader.name() == QLatin1String("style");
}

std::optional<qreal> numberOf(const QString &text)
{
    QString number = text.trimmed();
    const bool percent = number.endsWith(QLatin1Char('%'));
    if (percent)
        number.chop(1);
    bool ok = false;
    const qreal value = number.toDouble(&ok) / (percent ? 100 : 1);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return qBound(qreal(0), value, qreal(1));
}

qreal hexAlpha(const QString &digits)
{
    bool ok = false;
    const int value = digits.toInt(&ok, 16);
    return ok ? value / qreal(digits.size() == 1 ? 15 : 255) : 1;
}

bool isColourFunction(const QString &name)
{
    const QString function = name.trimmed();
    return function == QLatin1String("rgb") || function == QLatin1String("rgba")
        || function == QLatin1String("hsl") || function == QLatin1String("hsla");
}

// The alpha of a colour written in lower case; 1 for any form without one, and for those that
// cannot be read, which are drawn as colours too.
qreal alphaOf(const QString &colour)
{
    if (colour == QLatin1String("transparent"))
        return 0;
    if (colour.startsWith(QLatin1Char('#')))
        return colour.size() == 5 ? hexAlpha(colour.mid(4))
            : colour.size() == 9  ? hexAlpha(colour.mid(7))
                                  : 1;
    const int open = colour.indexOf(QLatin1Char('('));
    if (open < 0 || !colour.endsWith(QLatin1Char(')')) || !isColourFunction(colour.left(open)))
        return 1;
    QString arguments = colour.mid(open + 1, colour.size() - open - 2);
    arguments.replace(QLatin1Char(','), QLatin1Char(' '))
        .replace(QLatin1Char('/'), QLatin1Char(' '));
    const QStringList parts = arguments.simplified().split(QLatin1Char(' '));
    return parts.size() == 4 ? numberOf(parts.at(3)).value_or(1) : 1;
}

// The paint @p specified stands for: an absent value, "inherit" and "unset" take
// @p inherited, "initial" takes @p initial.
Paint paintOf(const std::optional<QString> &specified, const Paint &inherited, const Paint &initial,
    const Paint &currentColor)
{
    if (!specified)
        return inherited;
    const QString value = specified->trimmed();
    const QString lower = value.toLower();
    if (lower == QLatin1String("inherit") || lower == QLatin1String("unset"))
        return inherited;
    if (lower == QLatin1String("initial"))
        return initial;
    if (lower == QLatin1String("currentcolor"))
        return currentColor;
    if (lower == QLatin1String("none"))
        return noPaint();
    if (lower.startsWith(QLatin1String("url(")) || lower.startsWith(QLatin1String("context-")))
        return Paint {Paint::Other, value, 1};
    return Paint {Paint::Colour, value, alphaOf(lower)};
}

qreal opacityOf(const std::optional<QString> &specified, qreal inherited)
{
    if (!specified)
        return inherited;
    const QString lower = specified->trimmed().toLower();
    if (lower == QLatin1String("initial"))
        return 1;
    return numberOf(lower).value_or(inherited);
}

std::optional<QString> specifiedValue(const Specified &specified, QLatin1String property)
{
    const auto found = specified.constFind(property);
    return found == specified.constEnd() ? std::nullopt : std::optional<QString>(*found);
}

QString numberText(qreal value) { return QString::number(value, 'g', 6); }

// The paint and opacity to write: the role's colour with the alpha of both folded into the
// opacity, or, inside a mask, the paint as the file has it.
std::pair<QString, QString> written(
    const Paint &paint, qreal opacity, const std::optional<QColor> &colour)
{
    if (paint.mKind != Paint::Colour || !colour)
        return {paint.mText, numberText(opacity)};
    return {colour->name(), numberText(opacity * paint.mAlpha * colour->alphaF())};
}

Role roleOf(const QSet<QString> &classes, Role inherited)
{
    // GTK's rules for these classes come in this order, so a later one wins.
    if (classes.contains(QStringLiteral("success")))
        return Role::Success;
    if (classes.contains(QStringLiteral("error")))
        return Role::Error;
    if (classes.contains(QStringLiteral("warning")))
        return Role::Warning;
    return inherited;
}

QSet<QString> classesOf(const QString &attribute)
{
    const QStringList names = attribute.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return QSet<QString>(names.begin(), names.end());
}

// Which declaration decides each property: the presentation attribute, then a rule, then the
// inline style, then an !important rule, then an !important inline declaration.
Specified specifiedValues(const QXmlStreamAttributes &attributes,
    const QVector<ZefCssDeclaration> &inlineStyle,
    const QHash<QString, ZefCssDeclaration> &fromRules)
{
    Specified values;
    for (const QXmlStreamAttribute &attribute : attributes) {
        const QString name = attribute.name().toString();
        if (attribute.namespaceUri().isEmpty() && decidedProperties().contains(name))
            values.insert(name, attribute.value().toString());
    }
    QHash<QString, int> ranks;
    const auto consider = [&](const ZefCssDeclaration &declaration, int rank) {
        if (!decidedProperties().contains(declaration.mProperty)
            || ranks.value(declaration.mProperty) > rank)
            return;
        values.insert(declaration.mProperty, declaration.mValue);
        ranks.insert(declaration.mProperty, rank);
    };
    for (const ZefCssDeclaration &declaration : fromRules)
        consider(declaration, declaration.mImportant ? 3 : 1);
    for (const ZefCssDeclaration &declaration : inlineStyle)
        consider(declaration, declaration.mImportant ? 4 : 2);
    return values;
}

// The attributes of an element without the properties decided here, in their order.
QXmlStreamAttributes keptAttributes(
    const QXmlStreamAttributes &attributes, const QVector<ZefCssDeclaration> &inlineStyle)
{
    QXmlStreamAttributes kept;
    for (const QXmlStreamAttribute &attribute : attributes) {
        const QString name = attribute.name().toString();
        if (!attribute.namespaceUri().isEmpty()) {
            kept.append(attribute);
        } else if (name == QLatin1String("style")) {
            QStringList declarations;
            for (const ZefCssDeclaration &declaration : inlineStyle) {
                if (!decidedProperties().contains(declaration.mProperty))
                    declarations.append(declaration.mText);
            }
            if (!declarations.isEmpty())
                kept.append(name, declarations.join(QLatin1Char(';')));
        } else if (!decidedProperties().contains(name)) {
            kept.append(attribute);
        }
    }
    return kept;
}

class SymbolicRewrite
{
public:
    SymbolicRewrite(const QByteArray &svg, const ZefSymbolicColors &colors)
        : mSvg(svg)
        , mColors(colors)
        , mSheet(decidedProperties())
    { }

    QByteArray run()
    {
        collectStyleSheets();
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        QXmlStreamWriter writer(&buffer);
        QXmlStreamReader reader(mSvg);
        mFrames = {rootParent()};
        while (!reader.atEnd()) {
            const QXmlStreamReader::TokenType token = reader.readNext();
            if (token == QXmlStreamReader::Invalid)
                continue;
            if (token == QXmlStreamReader::StartElement && mPath.size() >= kMostDepth)
                break;
            if (isStyleElement(reader)) {
                writeStyleElement(reader, writer);
            } else if (token == QXmlStreamReader::StartElement) {
                writeStartElement(reader, writer);
            } else {
                writer.writeCurrentToken(reader);
                if (token == QXmlStreamReader::EndElement) {
                    mFrames.removeLast();
                    mPath.removeLast();
                }
            }
        }
        buffer.close();
        return out;
    }

private:
    // Every style element counts wherever it stands, as in CSS, though QtSvg only applies those
    // before an element. Most icons have none, and only UTF-16 could spell one otherwise.
    void collectStyleSheets()
    {
        if (!mSvg.contains("style") && !mSvg.contains('\0'))
            return;
        QXmlStreamReader reader(mSvg);
        int depth = 0;
        while (!reader.atEnd() && depth < kMostDepth) {
            reader.readNext();
            if (isStyleElement(reader))
                mSheet.addRules(reader.readElementText(QXmlStreamReader::IncludeChildElements));
            else if (reader.isStartElement())
                ++depth;
            else if (reader.isEndElement())
                --depth;
        }
    }

    // What an element inherits where the document has said nothing: black fill, no stroke;
    // no fill has been written yet, so the root always writes its own.
    static Frame rootParent()
    {
        Frame frame;
        frame.mStroke.mPaint = noPaint();
        frame.mStroke.mWrittenPaint = QStringLiteral("none");
        frame.mStroke.mWrittenOpacity = numberText(1);
        return frame;
    }

    std::optional<QColor> colourOf(const Frame &frame) const
    {
        if (frame.mInMask)
            return std::nullopt;
        switch (frame.mRole) {
        case Role::Success:
            return mColors.mSuccess;
        case Role::Warning:
            return mColors.mWarning;
        case Role::Error:
            return mColors.mError;
        case Role::Text:
            break;
        }
        return mColors.mText;
    }

    static void startElement(QXmlStreamReader &reader, QXmlStreamWriter &writer)
    {
        writer.writeStartElement(reader.namespaceUri().toString(), reader.name().toString());
        for (const QXmlStreamNamespaceDeclaration &declaration : reader.namespaceDeclarations())
            writer.writeNamespace(
                declaration.namespaceUri().toString(), declaration.prefix().toString());
    }

    void writeStyleElement(QXmlStreamReader &reader, QXmlStreamWriter &writer)
    {
        startElement(reader, writer);
        writer.writeAttributes(reader.attributes());
        const QString css = reader.readElementText(QXmlStreamReader::IncludeChildElements);
        writer.writeCharacters(mSheet.withoutProperties(css));
        if (!reader.hasError())
            writer.writeEndElement();
    }

    // Writes fill or stroke where the element sets it, or where what it would inherit is not
    // what it should draw with (another class, the root).
    void inherit(const InheritedPaint &parent, InheritedPaint &paint,
        const PaintProperties &properties, const Paint &initial, const Specified &specified,
        const Frame &frame, QXmlStreamAttributes &attributes) const
    {
        const std::optional<QString> value = specifiedValue(specified, properties.mPaint);
        const std::optional<QString> opacity = specifiedValue(specified, properties.mOpacity);
        paint.mPaint = paintOf(value, parent.mPaint, initial, frame.mColor);
        paint.mOpacity = opacityOf(opacity, parent.mOpacity);
        const auto [text, opacityText] = written(paint.mPaint, paint.mOpacity, colourOf(frame));
        paint.mWrittenPaint = text;
        paint.mWrittenOpacity = opacityText;
        if (!value && !opacity && text == parent.mWrittenPaint
            && opacityText == parent.mWrittenOpacity)
            return;
        attributes.append(properties.mPaint, text);
        attributes.append(properties.mOpacity, opacityText);
    }

    void writeOwnPaints(const QString &element, const Specified &specified, const Frame &frame,
        QXmlStreamAttributes &attributes) const
    {
        for (const OwnPaint &own : kOwnPaints) {
            const std::optional<QString> value = specifiedValue(specified, own.mProperties.mPaint);
            const std::optional<QString> opacity
                = specifiedValue(specified, own.mProperties.mOpacity);
            if (!value && !opacity && element != own.mElements[0] && element != own.mElements[1])
                continue;
            const Paint paint = paintOf(value, Paint(), Paint(), frame.mColor);
            const auto [text, opacityText] = written(paint, opacityOf(opacity, 1), colourOf(frame));
            attributes.append(own.mProperties.mPaint, text);
            attributes.append(own.mProperties.mOpacity, opacityText);
        }
    }

    void writeStartElement(QXmlStreamReader &reader, QXmlStreamWriter &writer)
    {
        const QXmlStreamAttributes attributes = reader.attributes();
        const QString name = isSvgElement(reader) ? reader.name().toString() : QString();
        mPath.append(ZefSvgElement {name, attributes.value(QLatin1String("id")).toString(),
            classesOf(attributes.value(QLatin1String("class")).toString()), attributes});
        const QVector<ZefCssDeclaration> inlineStyle
            = zefCssDeclarations(attributes.value(QLatin1String("style")).toString());
        const Specified specified = specifiedValues(attributes, inlineStyle,
            mSheet.isEmpty() ? QHash<QString, ZefCssDeclaration>() : mSheet.declarationsFor(mPath));

        const Frame &parent = mFrames.constLast();
        Frame frame;
        frame.mRole = roleOf(mPath.constLast().mClasses, parent.mRole);
        frame.mInMask = parent.mInMask || name == QLatin1String("mask");
        frame.mColor
            = paintOf(specifiedValue(specified, kColor), parent.mColor, Paint(), parent.mColor);
        if (frame.mColor.mKind != Paint::Colour)
            frame.mColor = parent.mColor;

        QXmlStreamAttributes out = keptAttributes(attributes, inlineStyle);
        inherit(parent.mFill, frame.mFill, kFill, Paint(), specified, frame, out);
        inherit(parent.mStroke, frame.mStroke, kStroke, noPaint(), specified, frame, out);
        writeOwnPaints(name, specified, frame, out);
        startElement(reader, writer);
        writer.writeAttributes(out);
        mFrames.append(frame);
    }

    const QByteArray &mSvg;
    const ZefSymbolicColors &mColors;
    ZefSvgStyleSheet mSheet;
    // The open elements, the root first, and what each has in effect.
    QVector<ZefSvgElement> mPath;
    QVector<Frame> mFrames;
};

} // namespace

ZefSymbolicColors zefSymbolicColors(const ZefIconColors &colors, ZefIconLoader::States state)
{
    // As GTK draws a selected symbolic icon: the text turns, a warning keeps its colour.
    const QColor text
        = state == ZefIconLoader::SelectedState ? colors.highlightedText() : colors.text();
    return {text, colors.positiveText(), colors.neutralText(), colors.negativeText()};
}

bool zefIsSymbolicSvg(const QString &path)
{
    QStringView base(path);
    if (base.endsWith(QLatin1String(".svgz")))
        base.chop(5);
    else if (base.endsWith(QLatin1String(".svg")))
        base.chop(4);
    else
        return false;
    if (base.endsWith(QLatin1String("-ltr")) || base.endsWith(QLatin1String("-rtl")))
        base.chop(4);
    return base.endsWith(QLatin1String("-symbolic"));
}

QByteArray zefSymbolicSvg(const QByteArray &svg, const ZefSymbolicColors &colors)
{
    return SymbolicRewrite(svg, colors).run();
}
