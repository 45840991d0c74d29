// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeftestenvironment.h"

#include "core/zeficonfile_p.h"
#include <zeficonloader.h>

#include <QMetaEnum>

// Checks how the loader's enums print, convert from their names and are registered with Qt's
// meta-object system, and which file names count as icons or as GTK's bitmaps of symbolic
// drawings. Qt Test runs a slot that has a _data twin once per row of that table, fetching the
// columns by name, while the other slots run once. The inputs are literal strings and enum values,
// and the slots share no state, so their order does not matter.
class ZefIconVocabularyTest : public QObject
{
    Q_OBJECT

private:
    // The temporary QDebug writes into the string and is gone at the end of its statement, so the
    // text is complete when returned. Without nospace(), QDebug's separating spaces could end up
    // in the compared text.
    template <typename Enum> static QString debugText(Enum value)
    {
        QString text;
        QDebug(&text).nospace() << value;
        return text;
    }

private Q_SLOTS:
    void debugOutput()
    {
        QCOMPARE(debugText(ZefIconLoader::Desktop), QStringLiteral("ZefIconLoader::Desktop"));
        // An alias prints as the name it shares a value with: both are 0, and only the value
        // reaches the stream.
        QCOMPARE(debugText(ZefIconLoader::FirstGroup), QStringLiteral("ZefIconLoader::Desktop"));
        // A value without an enumerator keeps its number in the output.
        QCOMPARE(debugText(ZefIconLoader::Group(99)), QStringLiteral("ZefIconLoader::Group(99)"));
        QCOMPARE(debugText(ZefIconLoader::MatchBest), QStringLiteral("ZefIconLoader::MatchBest"));
        QCOMPARE(debugText(ZefIconLoader::StatusIcon), QStringLiteral("ZefIconLoader::StatusIcon"));
    }

    // A name is taken apart where a lookup puts it together: the icon name and the extension
    // tried, which a theme may name as it likes.
    void gtkSymbolicPng_data()
    {
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("bitmap");
        QTest::newRow("GTK's bitmap") << "x-symbolic.symbolic"
                                      << ".png" << true;
        QTest::newRow("whole file name") << "x-symbolic.symbolic.png" << QString() << true;
        // Neither part holds the whole suffix here; only joined do they give x.symbolic.png.
        QTest::newRow("split inside the suffix") << "x.symbolic.p"
                                                 << "ng" << true;
        QTest::newRow("all in a long extension") << "x"
                                                 << ".a.symbolic.png" << true;
        QTest::newRow("the drawing") << "x-symbolic"
                                     << ".svg" << false;
        QTest::newRow("a symbolic name's bitmap") << "x-symbolic"
                                                  << ".png" << false;
        QTest::newRow("another picture of it") << "x-symbolic.symbolic"
                                               << ".svg" << false;
        // Case counts here, unlike for the icon suffixes in iconFileNames_data(), where a.SVG
        // passes.
        QTest::newRow("other case") << "x.SYMBOLIC"
                                    << ".PNG" << false;
        // Joined, this is symbolic.png, one dot short of the suffix .symbolic.png.
        QTest::newRow("the bare suffix's tail") << "symbolic"
                                                << ".png" << false;
        QTest::newRow("empty") << QString() << QString() << false;
    }
    void gtkSymbolicPng()
    {
        QFETCH(QString, stem);
        QFETCH(QString, extension);
        QFETCH(bool, bitmap);
        QCOMPARE(zefIsGtkSymbolicPng(stem, extension), bitmap);
    }

    // What a folder lists as icons, spelled by QDir or by the folder itself.
    void iconFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("icon");
        QTest::newRow("png") << "a.png" << true;
        QTest::newRow("svgz") << "a.svgz" << true;
        QTest::newRow("suffix in any case") << "a.SVG" << true;
        QTest::newRow("xpm") << "a.xpm" << true;
        QTest::newRow("hidden") << ".a.png" << false;
        QTest::newRow("no icon suffix") << "a.txt" << false;
        QTest::newRow("suffix alone") << ".png" << false;
        QTest::newRow("GTK's bitmap") << "x-symbolic.symbolic.png" << false;
        QTest::newRow("a symbolic drawing") << "x-symbolic.svg" << true;
        QTest::newRow("non-ASCII") << QString::fromUtf8("\xc3\xa9t\xc3\xa9.png") << true;
        QTest::newRow("empty") << QString() << false;
    }
    void iconFileNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, icon);
        QCOMPARE(zefIsIconFileName(name), icon);
        // The second check takes UTF-8 and a length in bytes, which differs from the length of the
        // name: the non-ASCII row has 7 characters but 9 bytes. Both checks must agree on every
        // row.
        const QByteArray entry = name.toUtf8();
        QCOMPARE(zefIsIconFileEntry(entry.constData(), int(entry.size())), icon);
    }

    void keyToValue_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<int>("value");
        QTest::newRow("FirstGroup") << QByteArray("FirstGroup") << 0;
        QTest::newRow("Desktop") << QByteArray("Desktop") << 0;
        // User lies above LastGroup, which is 6, so a loop from FirstGroup to LastGroup does not
        // reach it.
        QTest::newRow("User") << QByteArray("User") << 7;
        QTest::newRow("NoGroup") << QByteArray("NoGroup") << -1;
        QTest::newRow("LastGroup") << QByteArray("LastGroup") << 6;
    }

    void keyToValue()
    {
        QFETCH(QByteArray, key);
        QFETCH(int, value);
        // keyToValue() also returns -1 for an unknown key, so only this flag tells NoGroup's real
        // -1 from a failed lookup.
        bool ok = false;
        QCOMPARE(
            QMetaEnum::fromType<ZefIconLoader::Group>().keyToValue(key.constData(), &ok), value);
        QVERIFY(ok);
    }

    void registeredEnums()
    {
        // indexOfEnumerator() gives -1 for an enum that is not registered, and the message then
        // names the one missing.
        for (const char *name : {"Context", "Type", "MatchType", "Group", "StdSizes", "States"})
            QVERIFY2(ZefIconLoader::staticMetaObject.indexOfEnumerator(name) >= 0, name);
        QCOMPARE(QMetaEnum::fromType<ZefIconLoader::StdSizes>().valueToKey(22), "SizeSmallMedium");
        // Adding or removing a Context enumerator, aliases included, changes this count.
        QCOMPARE(QMetaEnum::fromType<ZefIconLoader::Context>().keyCount(), 13);
    }
};

ZEF_TEST_GUILESS_MAIN(ZefIconVocabularyTest)

#include "zeficonvocabularytest.moc"
