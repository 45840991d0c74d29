// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeftestenvironment.h"

#include <zeficonloader.h>

#include <QMetaEnum>

// Checks that the loader's enums can be used by name at run time: printed through QDebug, looked
// up by key, and found in the static meta-object. The tests share no state; keyToValue() runs once
// for each row of keyToValue_data(). A core application is enough, as nothing is drawn.
class ZefIconVocabularyTest : public QObject
{
    Q_OBJECT

private:
    template <typename Enum> static QString debugText(Enum value)
    {
        QString text;
        // The temporary QDebug ends with this statement, so its stream has reached the string
        // before the return; nospace() keeps a separating blank out of it.
        QDebug(&text).nospace() << value;
        return text;
    }

private Q_SLOTS:
    void debugOutput()
    {
        QCOMPARE(debugText(ZefIconLoader::Desktop), QStringLiteral("ZefIconLoader::Desktop"));
        // FirstGroup and Desktop both have the value 0, so printing can give only one name, and
        // Desktop has to win.
        QCOMPARE(debugText(ZefIconLoader::FirstGroup), QStringLiteral("ZefIconLoader::Desktop"));
        QCOMPARE(debugText(ZefIconLoader::Group(99)), QStringLiteral("ZefIconLoader::Group(99)"));
        QCOMPARE(debugText(ZefIconLoader::MatchBest), QStringLiteral("ZefIconLoader::MatchBest"));
        QCOMPARE(debugText(ZefIconLoader::StatusIcon), QStringLiteral("ZefIconLoader::StatusIcon"));
    }

    void keyToValue_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<int>("value");
        QTest::newRow("FirstGroup") << QByteArray("FirstGroup") << 0;
        QTest::newRow("Desktop") << QByteArray("Desktop") << 0;
        QTest::newRow("User") << QByteArray("User") << 7;
        QTest::newRow("NoGroup") << QByteArray("NoGroup") << -1;
        QTest::newRow("LastGroup") << QByteArray("LastGroup") << 6;
    }

    void keyToValue()
    {
        QFETCH(QByteArray, key);
        QFETCH(int, value);
        bool ok = false;
        QCOMPARE(
            QMetaEnum::fromType<ZefIconLoader::Group>().keyToValue(key.constData(), &ok), value);
        // keyToValue() also returns -1 for an unknown key, so the NoGroup row would pass on its
        // value alone.
        QVERIFY(ok);
    }

    void registeredEnums()
    {
        for (const char *name : {"Context", "Type", "MatchType", "Group", "StdSizes", "States"})
            QVERIFY2(ZefIconLoader::staticMetaObject.indexOfEnumerator(name) >= 0, name);
        QCOMPARE(QMetaEnum::fromType<ZefIconLoader::StdSizes>().valueToKey(22), "SizeSmallMedium");
        QCOMPARE(QMetaEnum::fromType<ZefIconLoader::Context>().keyCount(), 13);
    }
};

ZEF_TEST_GUILESS_MAIN(ZefIconVocabularyTest)

#include "zeficonvocabularytest.moc"
