// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeflocalizedstring.h"

#include <QFileInfo>
#include <QLocale>

#include <QMutex>
#include <QSet>

#include <libintl.h>

namespace {

// gettext's separator between a context and its text (msgctxt "\004" msgid).
constexpr char kContextSeparator = '\004';

// Binds a domain to its catalogue folder on first use. gettext's bindings belong to the whole
// process, so the set is shared by every caller, and the mutex makes a second thread wait until
// the binding is complete.
void bindDomain(const QByteArray &domain)
{
    static QMutex sMutex;
    static QSet<QByteArray> sBound;
    QMutexLocker lock(&sMutex);
    if (sBound.contains(domain))
        return;
    sBound.insert(domain);
    bindtextdomain(domain.constData(), ZEF_LOCALE_DIR);
    // toString() decodes with fromUtf8(); without this, gettext would convert to the locale's own
    // character set.
    bind_textdomain_codeset(domain.constData(), "UTF-8");
}

// Keeps the order of preference and drops repeats: "pt-BR", "pt", "en-US" become pt_BR, pt, en_US,
// en. The short form is cut at the first underscore, so "zh-Hans-CN" adds zh_Hans_CN and zh, but
// not zh_CN.
QStringList computeLanguageCandidates()
{
    QStringList candidates;
    const QStringList languages = QLocale().uiLanguages();
    for (QString language : languages) {
        language.replace(QLatin1Char('-'), QLatin1Char('_'));
        if (!candidates.contains(language))
            candidates << language;
        const int underscore = language.indexOf(QLatin1Char('_'));
        if (underscore > 0 && !candidates.contains(language.left(underscore)))
            candidates << language.left(underscore);
    }
    return candidates;
}

// Asked for every icon file found, so the user's languages are worked out once.
const QStringList &languageCandidates()
{
    // A default locale changed after the first call is not noticed.
    static const QStringList sCandidates = computeLanguageCandidates();
    return sCandidates;
}

} // namespace

ZefLocalizedString::ZefLocalizedString(
    const char *domain, const char *context, const char *text, bool plural, bool markup)
    : mDomain(domain)
    , mContext(context)
    , mText(text)
    , mHasContext(context != nullptr)
{
    Q_UNUSED(plural)
    Q_UNUSED(markup)
}

QString ZefLocalizedString::toString() const
{
    // gettext answers an empty text with the catalogue's header, which must not reach the user.
    if (mText.isEmpty())
        return QString();
    bindDomain(mDomain);
    // Without a translation dgettext() returns the text it was given, so this path needs no
    // fallback of its own.
    if (!mHasContext)
        return QString::fromUtf8(dgettext(mDomain.constData(), mText.constData()));

    // Context "menu" and text "Open" are looked up as "menu\004Open". An untranslated key must
    // therefore not be shown as it is.
    const QByteArray key = mContext + kContextSeparator + mText;
    const char *translated = dgettext(mDomain.constData(), key.constData());
    // gettext hands the key back when it has no translation.
    if (translated == key.constData() || key == translated)
        return QString::fromUtf8(mText);
    return QString::fromUtf8(translated);
}

QString ZefLocalizedString::localizedFilePath(const QString &path)
{
    const QFileInfo info(path);
    const QString base = info.path() + QLatin1String("/l10n/");
    const QStringList languages = languageCandidates();
    for (const QString &language : languages) {
        const QString candidate = base + language + QLatin1Char('/') + info.fileName();
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return path;
}

ZefLocalizedString zefi18nd(const char *domain, const char *text)
{
    return ZefLocalizedString(domain, nullptr, text);
}

ZefLocalizedString zefi18ndc(const char *domain, const char *context, const char *text)
{
    return ZefLocalizedString(domain, context, text);
}
