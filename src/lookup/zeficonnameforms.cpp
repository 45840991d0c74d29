// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "lookup/zeficonnameforms_p.h"

#include <algorithm>
#include <iterator>

namespace {

// Produces, for one icon name, the sequence of spellings that each theme is asked for. The
// constructor splits off "-symbolic" and finds once where the shortening ends. nextTheme() then
// rewinds the walk, and next() steps through the variants of the current form, lets advance() pick
// another form when they run out, and has spell() write the result. Until nextTheme() is called,
// next() returns false. Whether the generic icon was asked for outlives the rewind, which shortens
// the walk of later themes.
const QLatin1String kSymbolic("-symbolic");
const QLatin1String kGeneric("-x-generic");

const QLatin1String kMediaTypes[] = {
    QLatin1String("text"),
    QLatin1String("application"),
    QLatin1String("image"),
    QLatin1String("audio"),
    QLatin1String("inode"),
    QLatin1String("video"),
    QLatin1String("message"),
    QLatin1String("model"),
    QLatin1String("multipart"),
    QLatin1String("x-content"),
    QLatin1String("x-epoc"),
};

// Whether the first @p length characters of @p name are a media type, compared in place: every
// walk asks it once.
bool isMediaType(const QString &name, int length)
{
    return std::any_of(std::begin(kMediaTypes), std::end(kMediaTypes),
        [&](QLatin1String type) { return type.size() == length && name.startsWith(type); });
}

// "-symbolic" alone is a name like any other.
bool isSymbolicName(const QString &name)
{
    return name.size() > kSymbolic.size() && name.endsWith(kSymbolic);
}

} // namespace

// mBase must be declared before mGenericAsked, which reads it. A base that already ends in
// "-x-generic" counts as asked, so it is not shortened in any theme.
ZefIconNameForms::ZefIconNameForms(const QString &name, Qt::LayoutDirection direction)
    : mBase(isSymbolicName(name) ? name.left(name.size() - kSymbolic.size()) : name)
    , mDirection(direction == Qt::RightToLeft ? "-rtl" : "-ltr")
    , mSymbolic(isSymbolicName(name))
    , mGenericAsked(mBase.endsWith(kGeneric))
{
    if (mBase.isEmpty())
        return;
    // "image-x-foo-bar" goes from length 15 to 11 and then 5, which leaves "image", a media type.
    int length = mBase.size();
    for (int next = shortened(length); next > 0; next = shortened(length))
        length = next;
    if (shortened(length) < 0 && isMediaType(mBase, length))
        mMediaTypeLength = length;
}

void ZefIconNameForms::nextTheme()
{
    mStep = mBase.isEmpty() ? Step::Done : Step::Start;
    mShortening = !mGenericAsked;
}

bool ZefIconNameForms::next(QString *name)
{
    if (mStep == Step::Start || mVariant + 1 >= variantCount()) {
        if (!advance())
            return false;
        mVariant = 0;
    } else {
        ++mVariant;
    }
    spell(name);
    return true;
}

bool ZefIconNameForms::advance()
{
    switch (mStep) {
    case Step::Start:
        mStep = Step::OwnKind;
        mLength = mBase.size();
        return true;
    case Step::OwnKind:
    case Step::OtherKind: {
        // With shortening off, -1 stands in for "no shorter form", so each kind gives the full
        // name alone.
        const int next = mShortening ? shortened(mLength) : -1;
        if (next > 0) {
            mLength = next;
            return true;
        }
        if (mStep == Step::OwnKind) {
            mStep = Step::OtherKind;
            mLength = mBase.size();
            return true;
        }
        if (mShortening && mMediaTypeLength > 0) {
            mStep = Step::Generic;
            mGenericAsked = true;
            return true;
        }
        break;
    }
    case Step::Generic:
    case Step::Done:
        break;
    }
    // Done stays until nextTheme(), so further calls of next() keep returning false.
    mStep = Step::Done;
    return false;
}

// The next shorter form of the first @p length characters of the base name: 0 when the cut
// leaves nothing, -1 when there is no dash to cut at ("x-content" is not cut at its first).
int ZefIconNameForms::shortened(int length) const
{
    // The length must be above 0: a start of -1 would make lastIndexOf() search from the end of
    // the string.
    const int dash = mBase.lastIndexOf(QLatin1Char('-'), length - 1);
    if (dash <= 1)
        return -1;
    // "text-x-python" has its last dash at 6 and is cut at 4, giving "text" and not "text-x".
    if (mBase.at(dash - 2) == QLatin1Char('-') && mBase.at(dash - 1) == QLatin1Char('x'))
        return dash - 2;
    return dash;
}

int ZefIconNameForms::variantCount() const
{
    if (mStep == Step::Start || mStep == Step::Done)
        return 0;
    return mStep != Step::Generic && isSymbolicForm() ? 3 : 2;
}

void ZefIconNameForms::spell(QString *name) const
{
    // The text is built by appending, so the previous name has to go first.
    name->resize(0);
    if (mStep == Step::Generic) {
        name->append(mBase.constData(), mMediaTypeLength);
        name->append(kGeneric);
        if (mVariant == 0)
            name->append(mDirection);
        return;
    }
    name->append(mBase.constData(), mLength);
    if (!isSymbolicForm()) {
        if (mVariant == 0)
            name->append(mDirection);
        return;
    }
    // "base-symbolic-rtl", "base-rtl-symbolic", "base-symbolic".
    if (mVariant == 1)
        name->append(mDirection);
    name->append(kSymbolic);
    if (mVariant == 0)
        name->append(mDirection);
}
