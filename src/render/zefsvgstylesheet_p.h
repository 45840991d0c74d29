// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFSVGSTYLESHEET_P_H
#define ZEFSVGSTYLESHEET_P_H

#include <QHash>
#include <QSet>
#include <QString>
#include <QVector>
#include <QXmlStreamAttributes>

#include <vector>

// Internal to ZefIconThemes, never installed.

/// One element of an SVG document as a selector sees it.
struct ZefSvgElement
{
    QString mName;
    QString mId;
    QSet<QString> mClasses;
    QXmlStreamAttributes mAttributes;
};

/// One declaration of a CSS block: the property in lower case, its value without the
/// "!important" mark, and the declaration as it was written.
struct ZefCssDeclaration
{
    QString mProperty;
    QString mValue;
    bool mImportant = false;
    QString mText;
};

/// The declarations of the CSS block @p block (an inline style, or a rule's body), in order.
QVector<ZefCssDeclaration> zefCssDeclarations(const QString &block);

/// The style elements of one SVG document, for a few properties: the declarations that apply to
/// an element, and the style text with those properties taken out.
///
/// Selectors are types, "*", ids, classes, [attribute] and [attribute=value] in compounds joined
/// by descendant and child combinators, in comma-separated lists. A selector with anything else
/// (pseudo-classes, sibling combinators, namespaces, escapes) matches nothing, and so do rules
/// inside at-rules. Matching gives up once a document has spent its budget of steps, so that a
/// hostile stylesheet cannot hold the rendering.
class ZefSvgStyleSheet
{
public:
    /// A sheet that looks at the properties @p properties (in lower case) only.
    explicit ZefSvgStyleSheet(const QSet<QString> &properties);
    ~ZefSvgStyleSheet();

    /// Adds the rules of @p css, the text of one style element, after those added before.
    void addRules(const QString &css);
    bool isEmpty() const;
    /// For the last element of @p path (the root first): the winning declaration of each of the
    /// properties that a rule declares for it, by importance, specificity and order.
    QHash<QString, ZefCssDeclaration> declarationsFor(const QVector<ZefSvgElement> &path) const;
    /// @p css without comments and without any declaration of the properties.
    QString withoutProperties(const QString &css) const;

    struct Rule;

private:
    Q_DISABLE_COPY(ZefSvgStyleSheet)
    QSet<QString> mProperties;
    std::vector<Rule> mRules;
    mutable qint64 mBudget;
};

#endif
