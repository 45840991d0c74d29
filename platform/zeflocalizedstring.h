// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFLOCALIZEDSTRING_H
#define ZEFLOCALIZEDSTRING_H

#include "zefplatform_export.h"

#include <QByteArray>
#include <QString>

/// A text to be translated through gettext, looked up when toString() is called.
/// Without an installed catalogue every text reads exactly as its English source.
class ZEFPLATFORM_EXPORT ZefLocalizedString
{
public:
    /// @p context may be null for a text without a translation context. The plural and
    /// markup flags exist for callers that pass them; only false is supported.
    ZefLocalizedString(const char *domain, const char *context, const char *text,
        bool plural = false, bool markup = false);

    /// The translated text, or the English text when no translation exists.
    QString toString() const;

    /// The variant of an existing file for the user's language, or @p path itself. A variant
    /// of "<dir>/<file>" lives at "<dir>/l10n/<lang>/<file>", where <lang> is tried for each
    /// of the user's interface languages, first as "lang_COUNTRY", then as "lang".
    static QString localizedFilePath(const QString &path);

private:
    QByteArray mDomain;
    QByteArray mContext;
    QByteArray mText;
    bool mHasContext;
};

/// The text @p text of @p domain, untranslated until toString().
ZEFPLATFORM_EXPORT ZefLocalizedString zefi18nd(const char *domain, const char *text);

/// Marks @p text for the catalogue where it is kept in a table and translated later, through
/// a variable; it stands for @p text itself.
#define ZEF_I18N_NOOP(text) text
/// The same, looked up under the translation context @p context.
ZEFPLATFORM_EXPORT ZefLocalizedString zefi18ndc(
    const char *domain, const char *context, const char *text);

#endif
