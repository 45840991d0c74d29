// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeftestenvironment.h"
#include "zefthemebuilder.h"

#include <zefconfig.h>
#include <zefconfig_p.h>
#include <zefconfigfile_p.h>

#include <QRandomGenerator>

// Checks the configuration reader from raw text to typed values: a test writes text to a file or
// hands it over as bytes, opens it as a ZefSharedConfig and compares what a ZefConfigGroup gives
// back, usually against a fallback the text could not produce. Functions ending in _data fill
// rows, and Qt Test runs the function of the same name once for each. The tests share a temporary
// directory, the application name, the default locale and a parse counter, so they restore the
// locale and compare counter differences rather than totals.
Q_DECLARE_METATYPE(QList<int>)

class ZefConfigTest : public QObject
{
    Q_OBJECT

private:
    // Rows of one test reuse the same name, so the file is overwritten between them and
    // openConfig() has to notice that the text behind a known path has changed.
    QString writeConfig(const QString &name, const QByteArray &contents)
    {
        const QString path = mDir.path() + QLatin1Char('/') + name;
        zefWriteFile(path, contents);
        return path;
    }

    // Deleted with all its files when the test object goes.
    QTemporaryDir mDir;

private Q_SLOTS:
    // openConfig() without a file name is expected to find zefconfigtestrc, this name plus "rc",
    // which userSettingsMergeAndReparse() writes. The two must change together.
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("zefconfigtest")); }

    // The word "default" is the fallback that syntax() passes, so a row expecting it says that the
    // key must not be found. The string literals streamed after the contents arrive as QString,
    // matching the column types.
    void syntax_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        QTest::newRow("plain") << QByteArray("[G]\nk=v\n") << "G"
                               << "k"
                               << "v";
        QTest::newRow("spaces around equals") << QByteArray("[G]\n  k =  v  \n") << "G"
                                              << "k"
                                              << "v";
        // The carriage return belongs to the line end; left in place, the value would be "v" plus
        // that character.
        QTest::newRow("crlf line ends") << QByteArray("[G]\r\nk=v\r\n") << "G"
                                        << "k"
                                        << "v";
        QTest::newRow("comment skipped") << QByteArray("[G]\n#k=x\nk=v\n") << "G"
                                         << "k"
                                         << "v";
        QTest::newRow("later line wins") << QByteArray("[G]\nk=a\nk=b\n") << "G"
                                         << "k"
                                         << "b";
        // A second [G] continues the first one, and k must not land in H.
        QTest::newRow("group reopened") << QByteArray("[G]\na=1\n[H]\n[G]\nk=v\n") << "G"
                                        << "k"
                                        << "v";
        // The first equals sign splits the line, the later one stays in the value: key "k", value
        // "a=b".
        QTest::newRow("equals in value") << QByteArray("[G]\nk=a=b\n") << "G"
                                         << "k"
                                         << "a=b";
        // Without the C++ escaping the file holds a\sb\\c: \s stands for a space and the doubled
        // backslash for one.
        QTest::newRow("escapes") << QByteArray("[G]\nk=a\\sb\\\\c\n") << "G"
                                 << "k"
                                 << "a b\\c";
        // The slash is an ordinary character of the group name, as icon themes name their
        // directories.
        QTest::newRow("group with slash") << QByteArray("[22x22/apps]\nSize=22\n") << "22x22/apps"
                                          << "Size"
                                          << "22";
        QTest::newRow("line without equals") << QByteArray("[G]\nnonsense\nk=v\n") << "G"
                                             << "k"
                                             << "v";
        // The header lacks its closing bracket, so k=x belongs to no group. If it were counted to
        // G, it would replace v as the later line.
        QTest::newRow("keys under broken header dropped")
            << QByteArray("[G]\nk=v\n[broken\nk=x\n") << "G"
            << "k"
            << "v";
        QTest::newRow("utf8 value") << QByteArray("[G]\nk=gr\xc3\xbcn\n") << "G"
                                    << "k" << QString::fromUtf8("gr\xc3\xbcn");
        QTest::newRow("missing group") << QByteArray("[G]\nk=v\n") << "Nope"
                                       << "k"
                                       << "default";
        QTest::newRow("missing key") << QByteArray("[G]\nk=v\n") << "G"
                                     << "other"
                                     << "default";
        // A key that is present but empty gives the empty string, not the fallback.
        QTest::newRow("empty value") << QByteArray("[G]\nk=\n") << "G"
                                     << "k"
                                     << "";
    }

    void syntax()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, group);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const QString path = writeConfig(QStringLiteral("syntax.theme"), contents);
        // SimpleConfig keeps zefglobals out, so the result depends on this one file.
        ZefSharedConfigPtr config = ZefSharedConfig::openConfig(path, ZefConfig::SimpleConfig);
        QCOMPARE(ZefConfigGroup(config, group).readEntry(key, QStringLiteral("default")), expected);

        // The same text held in memory, as the fuzzers feed it, reads alike, also when reparsed.
        ZefSharedConfigPtr inMemory = ZefConfigPrivate::fromBytes(contents);
        // There is no file to go back to here, so a reparse must not lose the groups that came
        // from the bytes.
        inMemory->reparseConfiguration();
        // Compares the order of the groups as well as their names.
        QCOMPARE(inMemory->groupList(), config->groupList());
        QCOMPARE(
            ZefConfigGroup(inMemory, group).readEntry(key, QStringLiteral("default")), expected);
    }

    // Integers read as QString::toInt() reads them, the default standing for what it refuses.
    void integerEntries_data()
    {
        // Refused text is expected as -1, the fallback of integerEntries(), so no row uses -1 as a
        // value that is accepted.
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("plain") << QByteArray("42") << 42;
        QTest::newRow("plus sign") << QByteArray("+5") << 5;
        QTest::newRow("minus sign") << QByteArray("-17") << -17;
        QTest::newRow("leading zeros") << QByteArray("007") << 7;
        QTest::newRow("spaces around") << QByteArray("  8 ") << 8;
        QTest::newRow("largest") << QByteArray("2147483647") << 2147483647;
        // 2147483648 does not fit an int before the minus is applied, hence the long long literal
        // and the cast.
        QTest::newRow("smallest") << QByteArray("-2147483648") << int(-2147483648LL);
        // One more than the largest int: refused, neither wrapped around nor clipped to
        // 2147483647.
        QTest::newRow("too large") << QByteArray("2147483648") << -1;
        // As many digits as 2147483647 has, yet only 12 in value: the digit count alone must not
        // decide what is too large.
        QTest::newRow("ten digits of zeros") << QByteArray("0000000012") << 12;
        QTest::newRow("sign alone") << QByteArray("-") << -1;
        QTest::newRow("two signs") << QByteArray("+-3") << -1;
        QTest::newRow("letter after") << QByteArray("4x") << -1;
        QTest::newRow("space inside") << QByteArray("1 2") << -1;
        QTest::newRow("empty") << QByteArray("") << -1;
        // Bytes outside ASCII are no digits here, whatever the character they form means
        // elsewhere.
        QTest::newRow("other digits") << QByteArray("\xd9\xa3") << -1;
    }

    void integerEntries()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, expected);
        const ZefSharedConfigPtr config = ZefConfigPrivate::fromBytes("[T]\nk=" + value + '\n');
        QCOMPARE(ZefConfigGroup(config, QStringLiteral("T")).readEntry("k", -1), expected);
    }

    void typedEntries()
    {
        // In the list entry the file has a backslash before the second comma, which makes that
        // comma part of the element.
        const QString path = writeConfig(QStringLiteral("typed"),
            "[T]\nint=42\nbadint=4x\nbool=true\nboolno=Off\nbadbool=maybe\ndouble=0.7\n"
            "rgb=144,128,248\nrgba=1,2,3,4\nhex=#ff0000\nbadcolor=300,0,0\n"
            "ints=16, 22,32\nbadints=16,x\nlist=a,b\\,c,d,\npath=~/pics\n");
        ZefConfigGroup group(
            ZefSharedConfig::openConfig(path, ZefConfig::SimpleConfig), QStringLiteral("T"));

        // Good entries are read with a fallback unlike their value, bad ones with a fallback that
        // must come back. A result can therefore be told apart from the opposite outcome.
        QCOMPARE(group.readEntry("int", 0), 42);
        QCOMPARE(group.readEntry("badint", 7), 7);
        QCOMPARE(group.readEntry("bool", false), true);
        // "Off" counts as false whatever its case; the fallback is true, so false can only come
        // from the text.
        QCOMPARE(group.readEntry("boolno", true), false);
        QCOMPARE(group.readEntry("badbool", true), true);
        QCOMPARE(group.readEntry("double", 0.0), 0.7);
        QCOMPARE(group.readEntry("rgb", QColor()), QColor(144, 128, 248));
        // A fourth number is the alpha value.
        QCOMPARE(group.readEntry("rgba", QColor()), QColor(1, 2, 3, 4));
        QCOMPARE(group.readEntry("hex", QColor()), QColor(255, 0, 0));
        // 300 is beyond the 255 a colour channel can hold, and it spoils the whole colour instead
        // of being clipped.
        QCOMPARE(group.readEntry("badcolor", QColor(Qt::blue)), QColor(Qt::blue));
        QCOMPARE(group.readEntry("ints", QList<int>()), (QList<int> {16, 22, 32}));
        // One bad element rejects the whole list: "16,x" gives the fallback {1}, not {16}.
        QCOMPARE(group.readEntry("badints", QList<int> {1}), QList<int> {1});
        // The escaped comma stays inside "b,c", and the comma at the end adds no empty fourth
        // element.
        QCOMPARE(group.readEntry("list", QStringList()), (QStringList {"a", "b,c", "d"}));
        QCOMPARE(group.readEntry("missing", QStringList {"x"}), QStringList {"x"});
        QCOMPARE(group.readEntry("missing", "text"), QStringLiteral("text"));
        // readPathEntry() replaces the leading ~ with the home directory.
        QCOMPARE(group.readPathEntry("path", QString()), QDir::homePath() + QLatin1String("/pics"));
        QCOMPARE(group.readPathEntry("missing", QStringList {"p"}), QStringList {"p"});
    }

    // The rows go from the closest match to none: de_AT has a key of its own, de_DE falls back to
    // Name[de], and fr_FR has neither and gets the bare Name.
    void localizedKeys_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("language and country") << "de_AT"
                                              << "Österreich";
        QTest::newRow("language only") << "de_DE"
                                       << "Deutsch";
        QTest::newRow("bare key") << "fr_FR"
                                  << "English";
    }

    void localizedKeys()
    {
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        const QString path = writeConfig(QStringLiteral("localized"),
            ZefThemeBuilder(QString(), QStringLiteral("English"))
                .key("Name[de]", QStringLiteral("Deutsch"))
                .key("Name[de_AT]", QStringLiteral("\u00d6sterreich"))
                .index());
        // A default constructed QLocale is a copy of the current default, kept so that it can be
        // put back.
        const QLocale saved;
        QLocale::setDefault(QLocale(locale));
        // Opening and reading both happen under the row's locale, so the test holds whichever of
        // the two picks the translation.
        const QString name
            = ZefConfigGroup(ZefSharedConfig::openConfig(path, ZefConfig::SimpleConfig),
                QStringLiteral("Icon Theme"))
                  .readEntry("Name", QString());
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave the locale set for the tests that follow.
        QLocale::setDefault(saved);
        QCOMPARE(name, expected);
    }

    // Settings merge key by key: the application's file overrides Theme, while Size, which it
    // lacks, still comes from zefglobals.
    void userSettingsMergeAndReparse()
    {
        const QString configHome = ZefTestEnvironment::instance()->configHome();
        zefWriteFile(
            configHome + QLatin1String("/zefglobals"), "[Icons]\nTheme=fromglobals\nSize=1\n");
        zefWriteFile(configHome + QLatin1String("/zefconfigtestrc"), "[Icons]\nTheme=fromapp\n");

        ZefSharedConfigPtr full = ZefSharedConfig::openConfig();
        // openConfig() hands out a shared object that may have been parsed before these files were
        // written, so it is brought up to date first.
        full->reparseConfiguration();
        // Compares addresses: both calls must give the same object, which the last check of this
        // test relies on.
        QCOMPARE(full.data(), ZefSharedConfig::openConfig().data());
        QCOMPARE(ZefConfigGroup(full, QStringLiteral("Icons")).readEntry("Theme", QString()),
            QStringLiteral("fromapp"));
        QCOMPARE(ZefConfigGroup(full, QStringLiteral("Icons")).readEntry("Size", 0), 1);

        ZefSharedConfigPtr simple = ZefSharedConfig::openConfig(QString(), ZefConfig::SimpleConfig);
        simple->reparseConfiguration();
        // Without zefglobals there is no Size, so the fallback 0 comes back where the full
        // configuration gives 1.
        QCOMPARE(ZefConfigGroup(simple, QStringLiteral("Icons")).readEntry("Size", 0), 0);

        zefWriteFile(configHome + QLatin1String("/zefconfigtestrc"), "[Icons]\nTheme=changed\n");
        // An object already open keeps its values when the file changes, until it is told to
        // reparse.
        QCOMPARE(ZefConfigGroup(full, QStringLiteral("Icons")).readEntry("Theme", QString()),
            QStringLiteral("fromapp"));
        full->reparseConfiguration();
        // The reparse went through full, the read goes through a new openConfig(): both see the
        // change because they share one object.
        QCOMPARE(ZefConfigGroup(ZefSharedConfig::openConfig(), QStringLiteral("Icons"))
                     .readEntry("Theme", QString()),
            QStringLiteral("changed"));
    }

    // Listing the themes, building one and the loader each open the same index file.
    void unchangedFileParsedOnce()
    {
        const QString path = writeConfig(QStringLiteral("once.theme"), "[G]\nk=v\n");
        {
            // Sets the file's time back an hour so that its parse may be kept; a file just written
            // is read again at each opening, as the end of this test shows. setFileTime() needs an
            // open file, and the block closes it before the first read.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(
                QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        }
        // Each call opens the path anew and lets go of its pointer on return, so the calls share
        // nothing through this test.
        const auto read = [&path]() {
            return ZefConfigGroup(
                ZefSharedConfig::openConfig(path, ZefConfig::SimpleConfig), QStringLiteral("G"))
                .readEntry("k", QString());
        };
        // The counter also includes parses done by earlier tests, so only differences from here
        // mean anything.
        const quint64 before = zefConfigFileParseCount();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(read(), QStringLiteral("v"));
        QCOMPARE(zefConfigFileParseCount() - before, quint64(1));

        // Same size, but a new time: read again, and so again while it is this fresh.
        QVERIFY(zefWriteFile(path, "[G]\nk=w\n"));
        QCOMPARE(read(), QStringLiteral("w"));
        QCOMPARE(read(), QStringLiteral("w"));
        // One parse for the three reads of the old file, then one for each of the two reads of the
        // fresh one: 1 + 2 = 3.
        QCOMPARE(zefConfigFileParseCount() - before, quint64(3));
    }

    void unreadableFiles_data()
    {
        QTest::addColumn<QByteArray>("contents");
        // The literal contains zero bytes, and a QByteArray made from a plain character pointer
        // would end at the first of them.
        QTest::newRow("binary") << zefBytes("\x00\xff\xfe[\x00=\x01\n\x80\x81=\x82");
        QTest::newRow("only brackets") << QByteArray("[[[[]]]]\n[\n]\n=\n==\n");
        // The whole file is a single line of 200000 characters, without an equals sign or a line
        // end.
        QTest::newRow("no newline at all") << QByteArray(200000, 'x');
        QTest::newRow("empty") << QByteArray();
    }

    void unreadableFiles()
    {
        QFETCH(QByteArray, contents);
        const QString path = writeConfig(QStringLiteral("garbage"), contents);
        ZefConfigGroup group(
            ZefSharedConfig::openConfig(path, ZefConfig::SimpleConfig), QStringLiteral("G"));
        // Getting the fallback shows both that the parser came through and that it made up no such
        // entry.
        QCOMPARE(group.readEntry("k", 5), 5);
    }

    void missingAndOversizedFiles()
    {
        ZefSharedConfigPtr missing = ZefSharedConfig::openConfig(
            mDir.path() + QLatin1String("/nope"), ZefConfig::SimpleConfig);
        QVERIFY(missing->groupList().isEmpty());

        QByteArray huge("[G]\nk=v\n");
        // The added bytes form one long comment after a valid group. An empty group list therefore
        // means that the file was refused for its size, not cut short or found to be malformed.
        huge.append(QByteArray(17 * 1024 * 1024, '#'));
        const QString path = writeConfig(QStringLiteral("huge"), huge);
        ZefSharedConfigPtr config = ZefSharedConfig::openConfig(path, ZefConfig::SimpleConfig);
        QVERIFY(config->groupList().isEmpty());
    }

    // Damaged copies of a real index file must always parse to something, never crash or hang.
    void mutatedIndexFiles()
    {
        const QByteArray seed
            = ZefThemeBuilder(QString(), QStringLiteral("Test"))
                  .key("Name[de]", QStringLiteral("Test"))
                  .inherits(QStringLiteral("default,foo"))
                  .key("ToolbarSizes", QStringLiteral("16,22"))
                  .fixed(QStringLiteral("16x16/apps"), 16, QStringLiteral("Applications"))
                  .threshold(QStringLiteral("22x22/apps"), 22, 2)
                  .index();
        // A fixed seed gives the same damage in each run, so a failing round can be repeated.
        QRandomGenerator random(20261222);
        const QString path = mDir.path() + QLatin1String("/mutated.theme");
        for (int round = 0; round < 3000; ++round) {
            QByteArray damaged = seed;
            const int edits = 1 + random.bounded(8);
            for (int e = 0; e < edits; ++e) {
                // The position may equal the size, which lets an insertion append. The added one
                // also keeps the bound above zero once a truncation has emptied the text.
                const int at = random.bounded(damaged.size() + 1);
                switch (random.bounded(4)) {
                case 0:
                    damaged.insert(at, char(random.bounded(256)));
                    break;
                case 1:
                    damaged.remove(at, 1 + random.bounded(4));
                    // Removes one to four bytes; QByteArray stops at the end by itself.
                    break;
                case 2:
                    // There is no byte to replace at the end position. The replacement is one of
                    // eight characters that mean something to the parser or may upset it, the last
                    // being the zero byte.
                    if (at < damaged.size())
                        damaged[at] = "[]=,\\\n#\x00"[random.bounded(8)];
                    break;
                default:
                    // Later edits of the same round go on with the shortened text, which may be
                    // empty.
                    damaged.truncate(at);
                }
            }
            QVERIFY(zefWriteFile(path, damaged));
            ZefSharedConfigPtr config = ZefSharedConfig::openConfig(path, ZefConfig::SimpleConfig);
            const QStringList groups = config->groupList();
            // Names and keys come from the parse itself, so damaged ones are looked up too. The
            // values are dropped, since only getting through every conversion counts.
            for (const QString &name : groups) {
                ZefConfigGroup group(config, name);
                const QStringList keys = group.keyList();
                for (const QString &key : keys) {
                    group.readEntry(key, QStringList());
                    group.readEntry(key, 0);
                    group.readEntry(key, QColor());
                    group.readEntry(key, QList<int>());
                }
            }
        }
    }
};

// QColor needs no running GUI application, so the colour entries can be tested without one.
ZEF_TEST_GUILESS_MAIN(ZefConfigTest)

#include "zefconfigtest.moc"
