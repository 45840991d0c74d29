// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONNAMEFORMS_P_H
#define ZEFICONNAMEFORMS_P_H

#include "zeficonthemes_export.h"

#include <QString>

// Internal to ZefIconThemes, never installed.

/// The names each theme of the chain is asked for one icon name, in the order of GTK's themed
/// icons, one theme at a time:
///   1. the name and its forms shortened at the dashes ("a-b-c", "a-b", "a"; a cut that leaves
///      "-x" at the end drops it too); a name that ends in "-symbolic" keeps that suffix while
///      it is shortened ("a-b-c-symbolic", "a-b-symbolic", "a-symbolic");
///   2. the same forms of the other kind: with "-symbolic" added, or, for a symbolic name,
///      without it;
///   3. where the shortening ends at a MIME media type, that type's generic icon
///      ("image-x-generic"). Each theme after the one asked for it is asked only for the name
///      as passed in and its other kind.
/// Each name is preceded by its variants for the layout direction @p direction: "name-rtl"
/// (or "-ltr"), and for "base-symbolic" both spellings themes use, "base-symbolic-rtl" and
/// "base-rtl-symbolic".
class ZEFICONTHEMES_TESTS_EXPORT ZefIconNameForms
{
public:
    ZefIconNameForms(const QString &name, Qt::LayoutDirection direction);

    /// Starts the names for the next theme of the chain (the first one included).
    void nextTheme();
    /// Sets @p name to the next name to ask the current theme; false when there is none left.
    bool next(QString *name);
    /// Whether the name next() gave last is a variant for the layout direction.
    bool isDirectional() const { return mVariant < variantCount() - 1; }
    /// Whether the name next() gave last is one that GTK's themed icons add to the name and
    /// its shortened and generic forms: a form of the other kind or a variant for the direction.
    bool isAddedForm() const { return mStep == Step::OtherKind || isDirectional(); }

private:
    // Where the names of one theme are: before the first, at the name's own kind of forms, at
    // the other kind, at the generic icon, past the last.
    enum class Step : quint8 { Start, OwnKind, OtherKind, Generic, Done };

    bool advance();
    int shortened(int length) const;
    bool isSymbolicForm() const { return mStep == Step::OwnKind ? mSymbolic : !mSymbolic; }
    int variantCount() const;
    void spell(QString *name) const;

    QString mBase;
    QLatin1String mDirection;
    bool mSymbolic;
    /// The length of the media type the shortening ends at, -1 when it ends elsewhere.
    int mMediaTypeLength = -1;
    bool mGenericAsked;
    bool mShortening = true;
    Step mStep = Step::Done;
    int mLength = 0;
    /// The variant of the current form last given: the direction's first, the form itself last.
    int mVariant = 0;
};

#endif
