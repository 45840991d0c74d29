// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeftestenvironment.h"

#include <zeflocalizedstring.h>

#include <clocale>
#include <libintl.h>

// Bumped to make gettext forget the answers it remembers, the way the gettext manual gives for
// a program that changes LANGUAGE while it runs.
extern "C" int _nl_msg_cat_cntr;

namespace {

constexpr char kDomain[] = ZEF_GETTEXT_DOMAIN;

// The locale is C.UTF-8, not C, because under C gettext ignores LANGUAGE; glibc has C.UTF-8
// built in, so no generated locale is needed.
bool useLanguage(const QByteArray &language)
{
    qputenv("LANGUAGE", language);
    ++_nl_msg_cat_cntr;
    return std::setlocale(LC_ALL, "C.UTF-8") != nullptr;
}

} // namespace

class ZefTranslationsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The library binds the domain to the install prefix on its first lookup; rebinding it
        // afterwards points it at the catalogues of this build instead.
        QVERIFY(useLanguage(QByteArray()));
        QCOMPARE(zefi18nd(kDomain, "Select Icon").toString(), QStringLiteral("Select Icon"));
        QVERIFY(bindtextdomain(kDomain, ZEF_LOCALE_BUILD_DIR) != nullptr);
    }

    void cleanup() { QVERIFY(useLanguage(QByteArray())); }

    void translated_data()
    {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("contexted");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("de") << QByteArray("de") << QString::fromUtf8("Symbol auswählen")
                            << QString::fromUtf8("Sonstige")
                            << QString::fromUtf8("Symbol auswählen …");
        QTest::newRow("fr") << QByteArray("fr") << QString::fromUtf8("Sélectionner une icône")
                            << QString::fromUtf8("Autres")
                            << QString::fromUtf8("Sélectionner une icône…");
        // A country variant falls back to the language's catalogue.
        QTest::newRow("de_AT") << QByteArray("de_AT") << QString::fromUtf8("Symbol auswählen")
                               << QString::fromUtf8("Sonstige")
                               << QString::fromUtf8("Symbol auswählen …");
    }

    void translated()
    {
        QFETCH(QByteArray, language);
        QFETCH(QString, plain);
        QFETCH(QString, contexted);
        QFETCH(QString, tooltip);
        QVERIFY(useLanguage(language));
        QCOMPARE(zefi18nd(kDomain, "Select Icon").toString(), plain);
        QCOMPARE(zefi18ndc(kDomain, "Other icons", "Other").toString(), contexted);
        QCOMPARE(ZefLocalizedString(kDomain, "@info:tooltip", "Select Icon…").toString(), tooltip);
        // A text is translated only under the context it was extracted with.
        QCOMPARE(zefi18nd(kDomain, "Other").toString(), QStringLiteral("Other"));
        QCOMPARE(zefi18ndc(kDomain, "@title:window", "Select Icon").toString(),
            QStringLiteral("Select Icon"));
    }

    void untranslated_data()
    {
        QTest::addColumn<QByteArray>("language");
        QTest::newRow("unknown language") << QByteArray("xx");
        QTest::newRow("no language") << QByteArray();
    }

    void untranslated()
    {
        QFETCH(QByteArray, language);
        QVERIFY(useLanguage(language));
        QCOMPARE(zefi18nd(kDomain, "Select Icon").toString(), QStringLiteral("Select Icon"));
        QCOMPARE(zefi18ndc(kDomain, "Other icons", "Other").toString(), QStringLiteral("Other"));
        QCOMPARE(ZefLocalizedString(kDomain, "@info:tooltip", "Select Icon…").toString(),
            QString::fromUtf8("Select Icon…"));
    }
};

ZEF_TEST_GUILESS_MAIN(ZefTranslationsTest)

#include "zeftranslationstest.moc"
