// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The few parts of CSS that icon files use, read closely enough to decide which rule gives an
// element its colours.
#include "render/zefsvgstylesheet_p.h"

#include <cstring>
#include <optional>
#include <utility>

namespace {

// Compound tests a whole document may spend matching; real icons need a few thousand.
constexpr qint64 kMatchBudget = 1000000;

// At-rules nested deeper than this are dropped, so that "@a{@a{..." cannot exhaust the stack.
constexpr int kMostNesting = 8;

// Index of the character after the string that starts at @p from.
int afterString(const QString &css, int from)
{
    // The character at from must be a quote; the string ends only at the same kind of quote, so an
    // apostrophe inside double quotes is ordinary text.
    const QChar quote = css.at(from);
    int i = from + 1;
    while (i < css.size() && css.at(i) != quote)
        i += css.at(i) == QLatin1Char('\\') ? 2 : 1;
    // Skipping an escape can step past the end, and an unterminated string has no closing quote,
    // so the result is held to the size of the text.
    return qMin(i + 1, int(css.size()));
}

QString withoutComments(const QString &css)
{
    QString out;
    out.reserve(css.size());
    int i = 0;
    while (i < css.size()) {
        const QChar c = css.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = afterString(css, i);
            out += css.mid(i, end - i);
            i = end;
        } else if (c == QLatin1Char('/') && css.mid(i, 2) == QLatin1String("/*")) {
            const int end = css.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? int(css.size()) : end + 2;
            out += QLatin1Char(' ');
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// Index of the first of @p stops at or after @p from that stands outside strings, parentheses
// and brackets; the size of @p css when there is none.
int findOutside(const QString &css, int from, const char *stops)
{
    // Counts open parentheses and brackets alike. In "url(data:a;b);x" with the stop ";" the
    // semicolon at index 10 is passed over at depth 1, and the one at index 13 is returned.
    int depth = 0;
    int i = from;
    while (i < css.size()) {
        const QChar c = css.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            i = afterString(css, i);
            continue;
        }
        // strchr() also finds the terminating zero of stops, and toLatin1() gives zero for
        // characters outside Latin-1. Without the two range checks such characters would count as
        // stops.
        if (depth == 0 && c.unicode() != 0 && c.unicode() < 0x80
            && std::strchr(stops, c.toLatin1()))
            return i;
        if (c == QLatin1Char('(') || c == QLatin1Char('['))
            ++depth;
        else if ((c == QLatin1Char(')') || c == QLatin1Char(']')) && depth > 0)
            --depth;
        ++i;
    }
    return int(css.size());
}

// Index of the brace that closes the one at @p open; the size of @p css when it is never closed.
int closingBrace(const QString &css, int open)
{
    // The brace at open brings the depth to 1, so it must be a "{". In "a{b{c}d}" with open at 1
    // the depth runs 1, 2, 1, 0 and the result is 7.
    int depth = 0;
    for (int i = open; i < css.size();) {
        i = findOutside(css, i, "{}");
        if (i >= css.size())
            break;
        depth += css.at(i) == QLatin1Char('{') ? 1 : -1;
        if (depth == 0)
            return i;
        ++i;
    }
    return int(css.size());
}

// A backslash is no name character, so a name with an escape ends early and its selector is then
// rejected. Halves of surrogate pairs are above 0x7f and therefore stay in the name.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_')
        || c.unicode() > 0x7f;
}

// The tests of a selector that all apply to one element, such as "rect.warning[fill]". An empty
// mType means that no type was written, while "*" is stored as it stands.
struct Compound
{
    QString mType;
    QStringList mIds;
    QStringList mClasses;
    // A value of nullopt asks only that the attribute exists; an empty string asks that it is
    // empty.
    QVector<std::pair<QString, std::optional<QString>>> mAttributes;

    bool isEmpty() const
    {
        return mType.isEmpty() && mIds.isEmpty() && mClasses.isEmpty() && mAttributes.isEmpty();
    }
    // What one test of this compound takes from the match budget: 1 plus one for each id, class
    // and attribute, so "rect.a[fill]" costs 3.
    qint64 cost() const { return 1 + mIds.size() + mClasses.size() + mAttributes.size(); }
};

// Compounds are stored left to right, the last one standing for the element itself. mCompounds and
// mChild have the same length, and mChild[0] is false because no combinator comes before the first
// compound.
struct Selector
{
    QVector<Compound> mCompounds;
    // mChild[k]: compound k must be a child of compound k - 1, not just a descendant.
    QVector<bool> mChild;
    // Ids, classes and types packed into one number for plain comparison; see read().
    int mSpecificity = 0;
};

// Reads one selector; nullopt for anything outside the subset.
class SelectorReader
{
public:
    explicit SelectorReader(const QString &text)
        : mText(text.trimmed())
    { }

    // Alternates between a compound and the combinator behind it. Each round either consumes
    // characters or fails, so the loop ends. The flag child carries a ">" over to the compound
    // that follows it.
    std::optional<Selector> read()
    {
        Selector selector;
        bool child = false;
        int ids = 0;
        int classes = 0;
        int types = 0;
        while (mAt < mText.size()) {
            std::optional<Compound> compound = readCompound();
            if (!compound)
                return std::nullopt;
            ids += compound->mIds.size();
            classes += compound->mClasses.size() + compound->mAttributes.size();
            // "*" adds nothing to the specificity.
            types += compound->mType.isEmpty() || compound->mType == QLatin1String("*") ? 0 : 1;
            selector.mCompounds.append(*compound);
            selector.mChild.append(child);
            if (!readCombinator(&child))
                return std::nullopt;
        }
        // Empty text, as between two commas, has no compounds; a child flag still set means that
        // nothing followed the last ">".
        if (selector.mCompounds.isEmpty() || child)
            return std::nullopt;
        // Attributes count as classes. "#a .b rect" gives 10101 and "g > .b[fill]" gives 201. The
        // cap of 99 keeps one group from spilling into the next: a hundred classes must not weigh
        // as much as an id.
        selector.mSpecificity = qMin(ids, 99) * 10000 + qMin(classes, 99) * 100 + qMin(types, 99);
        return selector;
    }

private:
    QString readName()
    {
        const int start = mAt;
        while (mAt < mText.size() && isNameChar(mText.at(mAt)))
            ++mAt;
        return mText.mid(start, mAt - start);
    }

    // Returns the value without its quotes; an escape inside it is left as written. An
    // unterminated string moves mAt to the end of the text, where readAttribute() misses the "]"
    // and rejects the selector.
    QString readAttributeValue()
    {
        if (mAt < mText.size()
            && (mText.at(mAt) == QLatin1Char('"') || mText.at(mAt) == QLatin1Char('\''))) {
            const int end = afterString(mText, mAt);
            const QString value = mText.mid(mAt + 1, end - mAt - 2);
            mAt = end;
            return value;
        }
        return readName();
    }

    // Expects mAt on the "[". No blanks are accepted inside the brackets, and operators such as
    // "~=" fail, because after the name only "=" or "]" may follow.
    bool readAttribute(Compound &compound)
    {
        ++mAt;
        const QString name = readName();
        if (name.isEmpty() || mAt >= mText.size())
            return false;
        std::optional<QString> value;
        if (mText.at(mAt) == QLatin1Char('=')) {
            ++mAt;
            value = readAttributeValue();
        }
        if (mAt >= mText.size() || mText.at(mAt) != QLatin1Char(']'))
            return false;
        ++mAt;
        compound.mAttributes.append({name, value});
        return true;
    }

    // Expects mAt inside the text. A type can only come first; ids, classes and attributes follow
    // in any order until another character ends the compound. If nothing was read the result is
    // nullopt, which also keeps read() from looping on the spot.
    std::optional<Compound> readCompound()
    {
        Compound compound;
        if (mText.at(mAt) == QLatin1Char('*')) {
            compound.mType = QStringLiteral("*");
            ++mAt;
        } else {
            compound.mType = readName();
        }
        while (mAt < mText.size()) {
            const QChar c = mText.at(mAt);
            if (c == QLatin1Char('#') || c == QLatin1Char('.')) {
                ++mAt;
                const QString name = readName();
                if (name.isEmpty())
                    return std::nullopt;
                (c == QLatin1Char('#') ? compound.mIds : compound.mClasses).append(name);
            } else if (c == QLatin1Char('[')) {
                if (!readAttribute(compound))
                    return std::nullopt;
            } else {
                break;
            }
        }
        if (compound.isEmpty())
            return std::nullopt;
        return compound;
    }

    // Reads the blanks and the '>' after a compound; false for any other character.
    bool readCombinator(bool *child)
    {
        *child = false;
        // A second ">" ends the loop and is then refused below, as it cannot start a compound.
        while (mAt < mText.size()) {
            const QChar c = mText.at(mAt);
            if (c == QLatin1Char('>') && !*child)
                *child = true;
            else if (!c.isSpace())
                break;
            ++mAt;
        }
        // Only the end of the text or the start of another compound may follow. This is where
        // ":hover", "+", "~" and "|" make the whole selector unreadable.
        return mAt == mText.size() || isNameChar(mText.at(mAt)) || mText.at(mAt) == QLatin1Char('*')
            || mText.at(mAt) == QLatin1Char('#') || mText.at(mAt) == QLatin1Char('.')
            || mText.at(mAt) == QLatin1Char('[');
    }

    const QString mText;
    int mAt = 0;
};

// Each selector of the list stands alone: one that cannot be read is left out and the others still
// count. Commas inside strings or brackets do not split the list.
QVector<Selector> selectorsOf(const QString &prelude)
{
    QVector<Selector> selectors;
    for (int from = 0; from <= prelude.size();) {
        const int comma = findOutside(prelude, from, ",");
        if (std::optional<Selector> selector
            = SelectorReader(prelude.mid(from, comma - from)).read())
            selectors.append(*selector);
        from = comma + 1;
    }
    return selectors;
}

// All parts must hold, and comparisons are case-sensitive. An element with an empty mName can be
// matched by "*" or by a compound without a type, but not by a named type.
bool compoundMatches(const Compound &compound, const ZefSvgElement &element)
{
    if (!compound.mType.isEmpty() && compound.mType != QLatin1String("*")
        && compound.mType != element.mName)
        return false;
    for (const QString &id : compound.mIds) {
        if (id != element.mId)
            return false;
    }
    for (const QString &name : compound.mClasses) {
        if (!element.mClasses.contains(name))
            return false;
    }
    for (const auto &attribute : compound.mAttributes) {
        if (!element.mAttributes.hasAttribute(attribute.first))
            return false;
        if (attribute.second
            && element.mAttributes.value(attribute.first).toString() != *attribute.second)
            return false;
    }
    return true;
}

// Matches right to left: compound k against the element at index at, then the compounds before it
// against the ancestors. For "g .a rect" and the path svg, g, g.a, rect the indexes tried are 3,
// 2, 1.
bool matchesAt(
    const Selector &selector, int k, const QVector<ZefSvgElement> &path, int at, qint64 &budget)
{
    const Compound &compound = selector.mCompounds.at(k);
    // The budget is shared by the whole recursion. Descendant combinators try every ancestor again
    // for each compound, so the work can grow steeply; once the budget is negative, every further
    // call fails at once.
    budget -= compound.cost();
    if (budget < 0 || !compoundMatches(compound, path.at(at)))
        return false;
    if (k == 0)
        return true;
    // A child combinator leaves one candidate, the direct parent, and the root has none.
    if (selector.mChild.at(k))
        return at > 0 && matchesAt(selector, k - 1, path, at - 1, budget);
    for (int ancestor = at - 1; ancestor >= 0 && budget >= 0; --ancestor) {
        if (matchesAt(selector, k - 1, path, ancestor, budget))
            return true;
    }
    return false;
}

bool outranks(const ZefCssDeclaration &declaration, int specificity, const ZefCssDeclaration *other,
    int otherSpecificity)
{
    if (!other)
        return true;
    // Importance is compared before specificity, so an important declaration holds against any
    // later normal one.
    if (declaration.mImportant != other->mImportant)
        return declaration.mImportant;
    // Rules come in document order, so a later one of the same specificity wins.
    return specificity >= otherSpecificity;
}

} // namespace

// A rule kept for matching. scanRules() stores it only with at least one readable selector and one
// declaration of the wanted properties.
struct ZefSvgStyleSheet::Rule
{
    QVector<Selector> mSelectors;
    QVector<ZefCssDeclaration> mDeclarations;
};

namespace {

using Rules = std::vector<ZefSvgStyleSheet::Rule>;

ZefCssDeclaration declarationOf(const QString &text)
{
    ZefCssDeclaration declaration;
    declaration.mText = text;
    const int colon = findOutside(text, 0, ":");
    // Text without a colon keeps an empty property name, so scanRules() passes it on as written.
    if (colon >= text.size())
        return declaration;
    declaration.mProperty = text.left(colon).trimmed().toLower();
    QString value = text.mid(colon + 1).trimmed();
    // "red ! IMPORTANT" becomes the value "red" with the flag set; any other word after the "!"
    // leaves the value whole.
    const int bang = findOutside(value, 0, "!");
    if (bang < value.size()
        && value.mid(bang + 1).trimmed().compare(QLatin1String("important"), Qt::CaseInsensitive)
            == 0) {
        declaration.mImportant = true;
        value = value.left(bang).trimmed();
    }
    declaration.mValue = value;
    return declaration;
}

// The rule list @p css with the declarations of @p properties taken out; its rules, when
// @p rules is given, are appended there with only those declarations. Rules inside at-rules
// are cleaned but never collected.
QString scanRules(const QString &css, const QSet<QString> &properties, Rules *rules, int nesting)
{
    QString out;
    int i = 0;
    while (i < css.size()) {
        const int open = findOutside(css, i, "{;");
        if (open >= css.size())
            break;
        const QString prelude = css.mid(i, open - i);
        const bool atRule = prelude.trimmed().startsWith(QLatin1Char('@'));
        // A semicolon before any brace ends a statement without a block. One such as "@import" is
        // copied; anything else is dropped.
        if (css.at(open) == QLatin1Char(';')) {
            if (atRule)
                out += css.mid(i, open + 1 - i);
            i = open + 1;
            continue;
        }
        // An unclosed block reaches to the end of the text. The brace written below closes it, so
        // the output stays balanced.
        const int close = closingBrace(css, open);
        const QString block = css.mid(open + 1, close - open - 1);
        out += prelude + QLatin1Char('{');
        if (atRule) {
            // The top level is 0, so an at-rule on the ninth level is written with an empty body.
            if (nesting < kMostNesting)
                out += scanRules(block, properties, nullptr, nesting + 1);
        } else {
            ZefSvgStyleSheet::Rule rule;
            QStringList kept;
            for (const ZefCssDeclaration &declaration : zefCssDeclarations(block)) {
                if (properties.contains(declaration.mProperty))
                    rule.mDeclarations.append(declaration);
                else
                    kept.append(declaration.mText);
            }
            out += kept.join(QLatin1Char(';'));
            // Rules that declare none of the properties are not stored, so they cost no matching
            // and isEmpty() can stay true.
            if (rules && !rule.mDeclarations.isEmpty()) {
                rule.mSelectors = selectorsOf(prelude);
                if (!rule.mSelectors.isEmpty())
                    rules->push_back(std::move(rule));
            }
        }
        out += QLatin1Char('}');
        i = close + 1;
    }
    return out;
}

} // namespace

QVector<ZefCssDeclaration> zefCssDeclarations(const QString &block)
{
    QVector<ZefCssDeclaration> declarations;
    for (int from = 0; from < block.size();) {
        // Semicolons in strings or parentheses, as in "url(data:a;b)", belong to the value.
        const int semicolon = findOutside(block, from, ";");
        const QString text = block.mid(from, semicolon - from);
        if (!text.trimmed().isEmpty())
            declarations.append(declarationOf(text));
        from = semicolon + 1;
    }
    return declarations;
}

ZefSvgStyleSheet::ZefSvgStyleSheet(const QSet<QString> &properties)
    : mProperties(properties)
    , mBudget(kMatchBudget)
{ }

// Defined here because destroying the vector needs the complete Rule, which the header only
// declares.
ZefSvgStyleSheet::~ZefSvgStyleSheet() = default;

void ZefSvgStyleSheet::addRules(const QString &css)
{
    // Comments must go first: the scanning functions do not know them, and a quote or brace inside
    // one would mislead them.
    scanRules(withoutComments(css), mProperties, &mRules, 0);
}

bool ZefSvgStyleSheet::isEmpty() const { return mRules.empty(); }

// The path must hold at least the element itself. The budget covers the sheet's whole life, not
// one call: once it is spent, the running call returns the winners found so far and later calls
// return nothing.
QHash<QString, ZefCssDeclaration> ZefSvgStyleSheet::declarationsFor(
    const QVector<ZefSvgElement> &path) const
{
    QHash<QString, ZefCssDeclaration> winners;
    QHash<QString, int> winnerSpecificity;
    for (const Rule &rule : mRules) {
        if (mBudget < 0)
            break;
        // Starts below 0 because "*" matches with specificity 0. The rule counts with its most
        // specific matching selector, so selectors that could not raise the value are skipped
        // without spending budget.
        int specificity = -1;
        for (const Selector &selector : rule.mSelectors) {
            if (selector.mSpecificity > specificity
                && matchesAt(
                    selector, selector.mCompounds.size() - 1, path, path.size() - 1, mBudget))
                specificity = selector.mSpecificity;
        }
        if (specificity < 0)
            continue;
        for (const ZefCssDeclaration &declaration : rule.mDeclarations) {
            const auto found = winners.constFind(declaration.mProperty);
            // Points into winners, so it must not be used after the insert below.
            const ZefCssDeclaration *other = found == winners.constEnd() ? nullptr : &*found;
            if (outranks(declaration, specificity, other,
                    winnerSpecificity.value(declaration.mProperty))) {
                winners.insert(declaration.mProperty, declaration);
                winnerSpecificity.insert(declaration.mProperty, specificity);
            }
        }
    }
    return winners;
}

QString ZefSvgStyleSheet::withoutProperties(const QString &css) const
{
    // The same scan as in addRules(), but without a place to collect rules, so the sheet itself
    // does not change.
    return scanRules(withoutComments(css), mProperties, nullptr, 0);
}
