// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeftestenvironment.h"

#include <zefcolorscheme.h>
#include <zefconfig.h>

// Compares the colours that ZefColorScheme gives for a palette group, a colour set and a role with
// fixed RGB values. A test hands its config text to configWith, which writes it to a file in a
// temporary directory and opens that file as a simple config; the scheme is then built from the
// handle and asked for a brush. The data functions cover built-in defaults, overrides from a
// [Colors:...] group and tinted backgrounds. One slot instead goes through the user's settings
// file, which it has to write and reparse before it builds the scheme.
Q_DECLARE_METATYPE(ZefColorScheme::ColorSet)
Q_DECLARE_METATYPE(ZefColorScheme::ForegroundRole)
Q_DECLARE_METATYPE(ZefColorScheme::BackgroundRole)

class ZefColorSchemeTest : public QObject
{
    Q_OBJECT

private:
    // Uses the same path on each call, so a second call replaces the text that an earlier handle
    // was opened on. Keep this in mind when a test needs two configs at once.
    ZefSharedConfigPtr configWith(const QByteArray &contents)
    {
        const QString path = mDir.path() + QLatin1String("/colors");
        zefWriteFile(path, contents);
        return ZefSharedConfig::openConfig(path, ZefConfig::SimpleConfig);
    }

    QTemporaryDir mDir;

private Q_SLOTS:
    void defaults_data()
    {
        QTest::addColumn<ZefColorScheme::ColorSet>("set");
        QTest::addColumn<ZefColorScheme::ForegroundRole>("role");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("view text")
            << ZefColorScheme::View << ZefColorScheme::NormalText << QColor(0x23, 0x26, 0x29);
        QTest::newRow("positive") << ZefColorScheme::Window << ZefColorScheme::PositiveText
                                  << QColor(0x27, 0xae, 0x60);
        QTest::newRow("neutral") << ZefColorScheme::Window << ZefColorScheme::NeutralText
                                 << QColor(0xf6, 0x74, 0x00);
        QTest::newRow("negative") << ZefColorScheme::Button << ZefColorScheme::NegativeText
                                  << QColor(0xda, 0x44, 0x53);
        QTest::newRow("active") << ZefColorScheme::Tooltip << ZefColorScheme::ActiveText
                                << QColor(0x3d, 0xae, 0xe9);
        QTest::newRow("selection text")
            << ZefColorScheme::Selection << ZefColorScheme::NormalText << QColor(0xfc, 0xfc, 0xfc);
        QTest::newRow("complementary text")
            << ZefColorScheme::Complementary << ZefColorScheme::NormalText
            << QColor(0xef, 0xf0, 0xf1);
        // 42 is no value of the enum, and the expected colour is the one from the "view text" row,
        // so an unknown role has to fall back to the normal text colour.
        QTest::newRow("unknown role") << ZefColorScheme::View << ZefColorScheme::ForegroundRole(42)
                                      << QColor(0x23, 0x26, 0x29);
        // A set outside the enum must likewise give an ordinary text colour and not index past a
        // table.
        QTest::newRow("unknown set") << ZefColorScheme::ColorSet(-3) << ZefColorScheme::NormalText
                                     << QColor(0x23, 0x26, 0x29);
    }

    void defaults()
    {
        QFETCH(ZefColorScheme::ColorSet, set);
        QFETCH(ZefColorScheme::ForegroundRole, role);
        QFETCH(QColor, expected);
        // Empty contents leave no [Colors:...] group to read, so what comes back can only be a
        // built-in default.
        const ZefColorScheme scheme(QPalette::Active, set, configWith(QByteArray()));
        QCOMPARE(scheme.foreground(role).color(), expected);
        // A default-constructed QBrush has the style NoBrush and would paint nothing, so the
        // colour alone does not prove a usable brush.
        QCOMPARE(scheme.foreground(role).style(), Qt::SolidPattern);
    }

    // The tinted rows work out per channel. Over white, 0xda is 218 and gives 255 - 37 / 4 =
    // 245.75, so 246; 68 gives 208.25, so 208; 83 gives 212. Over black, 39 / 4 = 9.75 becomes 10,
    // 174 / 4 = 43.5 becomes 44 and 96 / 4 is 24.
    void backgrounds_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<ZefColorScheme::BackgroundRole>("role");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("normal default")
            << QByteArray() << ZefColorScheme::NormalBackground << QColor(0xfc, 0xfc, 0xfc);
        QTest::newRow("normal set") << QByteArray("[Colors:View]\nBackgroundNormal=10,20,30\n")
                                    << ZefColorScheme::NormalBackground << QColor(10, 20, 30);
        // The hexadecimal notation has to be read as well as the decimal triple in the row before.
        QTest::newRow("alternate set") << QByteArray("[Colors:View]\nBackgroundAlternate=#010203\n")
                                       << ZefColorScheme::AlternateBackground << QColor(1, 2, 3);
        // A quarter of (0xda, 0x44, 0x53) mixed into white: 255 + (c - 255) / 4, rounded.
        QTest::newRow("negative tinted")
            << QByteArray("[Colors:View]\nBackgroundNormal=255,255,255\n")
            << ZefColorScheme::NegativeBackground << QColor(246, 208, 212);
        // A quarter of (0x27, 0xae, 0x60) into black.
        QTest::newRow("positive follows normal")
            << QByteArray("[Colors:View]\nBackgroundNormal=0,0,0\n")
            << ZefColorScheme::PositiveBackground << QColor(10, 44, 24);
        // An explicit entry is taken as it is: no tint is mixed into it and the normal background
        // plays no part.
        QTest::newRow("neutral set") << QByteArray("[Colors:View]\nBackgroundNeutral=1,1,1\n")
                                     << ZefColorScheme::NeutralBackground << QColor(1, 1, 1);
        // Text that is no colour counts as if the key were not there, so the default returns
        // instead of an invalid or black colour.
        QTest::newRow("garbage colour")
            << QByteArray("[Colors:View]\nBackgroundNormal=blue-ish\n")
            << ZefColorScheme::NormalBackground << QColor(0xfc, 0xfc, 0xfc);
        QTest::newRow("other set ignored")
            << QByteArray("[Colors:Window]\nBackgroundNormal=1,2,3\n")
            << ZefColorScheme::NormalBackground << QColor(0xfc, 0xfc, 0xfc);
    }

    void backgrounds()
    {
        QFETCH(QByteArray, contents);
        QFETCH(ZefColorScheme::BackgroundRole, role);
        QFETCH(QColor, expected);
        // The set is fixed to View, which is why the row that fills only [Colors:Window] still
        // expects the View default.
        const ZefColorScheme scheme(QPalette::Active, ZefColorScheme::View, configWith(contents));
        QCOMPARE(scheme.background(role).color(), expected);
    }

    void colourGroupsAnswerAlike()
    {
        const ZefSharedConfigPtr config = configWith("[Colors:Button]\nForegroundNormal=1,2,3\n");
        for (QPalette::ColorGroup group :
            {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            const ZefColorScheme scheme(group, ZefColorScheme::Button, config);
            QCOMPARE(scheme.foreground().color(), QColor(1, 2, 3));
        }
    }

    // A scheme built without a config handle has to take its colours from zefglobals in the config
    // home.
    void emptyHandleReadsUserSettings()
    {
        QVERIFY(zefWriteFile(ZefTestEnvironment::instance()->configHome() + "/zefglobals",
            "[Colors:Window]\nForegroundNeutral=7,8,9\n"));
        // The shared config may already have been read before the file was written, and it shows
        // new contents only after a reparse.
        ZefSharedConfig::openConfig()->reparseConfiguration();
        const ZefColorScheme scheme(QPalette::Active, ZefColorScheme::Window);
        QCOMPARE(scheme.foreground(ZefColorScheme::NeutralText).color(), QColor(7, 8, 9));
    }

    void copiesKeepColours()
    {
        ZefColorScheme scheme(QPalette::Active, ZefColorScheme::View,
            configWith("[Colors:View]\nForegroundLink=4,5,6\n"));
        const ZefColorScheme copy(scheme);
        // configWith overwrites the file behind the first scheme with nothing, and the first
        // scheme itself is replaced. The copy must still answer 4,5,6, so it may depend neither on
        // the file nor on the object it was copied from.
        scheme
            = ZefColorScheme(QPalette::Active, ZefColorScheme::Selection, configWith(QByteArray()));
        QCOMPARE(copy.foreground(ZefColorScheme::LinkText).color(), QColor(4, 5, 6));
        QCOMPARE(scheme.background().color(), QColor(0x3d, 0xae, 0xe9));
    }
};

ZEF_TEST_GUILESS_MAIN(ZefColorSchemeTest)

#include "zefcolorschemetest.moc"
