// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// A current theme that is not installed is said once, with what would help: where the name
// came from, the themes there are and where a theme is chosen. Only the themes this test
// writes are installed.
#include "zeffixturethemes.h"
#include "zefmessagelog.h"
#include "zeftestenvironment.h"

#include "lookup/zefmissingtheme_p.h"

#include <zefconfig.h>
#include <zeficonloader.h>
#include <zeficontheme.h>

#include <QGuiApplication>

namespace {

// Writes a theme with a single 16x16 icon. A failed QVERIFY returns from this helper alone, so
// initTestCase() would still go on to the next name, with the test already marked as failed.
void writeTheme(const QString &name)
{
    QVERIFY(zefOneFolderTheme(name).file(QStringLiteral("16x16/actions/a.png"), "png").write());
}

// Joins the two sentences that vary to the fixed tail. arg() binds to the tail literal only, so
// both %1 become the config home while first and source are left untouched.
QString expectedMessage(const QString &first, const QString &source)
{
    const QString config = ZefTestEnvironment::instance()->configHome();
    return first + QLatin1Char(' ') + source
        + QStringLiteral(" Installed themes: Alpha, beta, hicolor. The theme is chosen by, first "
                         "to last: Theme= in group [Icons] of %1/zefmissingthemetestrc, the "
                         "desktop (its portal, else Qt's theme name), Theme= in group [Icons] of "
                         "%1/zefglobals, else \"sylvo\".")
              .arg(config);
}

} // namespace

// The first test goes through the real loader and so depends on process-wide state; the later ones
// call zefMissingThemeMessage() directly and can check each wording however often a warning was
// given. Qt Test runs the slots in the order declared here, which keeps the loader test ahead.
class ZefMissingThemeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // expectedMessage() spells out zefmissingthemetestrc, so the application name has to match
        // it.
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("zefmissingthemetest"));
        // Written out of order on purpose for the check: the message must list Alpha, beta,
        // hicolor.
        for (const char *name : {"beta", "hicolor", "Alpha"})
            writeTheme(QLatin1String(name));
    }

    // First: the process has not warned yet.
    void defaultThemeMissingSaidOnce()
    {
        // Has to be set before the loader is first used; the test also fails if this exact warning
        // never comes.
        QTest::ignoreMessage(QtWarningMsg,
            qPrintable(expectedMessage(
                QStringLiteral("Icon theme \"sylvo\" is not installed: icons come from "
                               "\"hicolor\" alone."),
                QStringLiteral("It is the default, as nothing names a theme."))));
        ZefIconLoader *global = ZefIconLoader::global();
        QCOMPARE(global->theme()->internalName(), QStringLiteral("hicolor"));

        // Declared outside the block so that the warnings outlive the log that collected them.
        QStringList later;
        {
            const ZefMessageLog messages;
            ZefIconLoader another;
            // Names a second missing theme, one letter away from the installed Alpha, to show that
            // a changed name brings no second warning.
            QVERIFY(zefWriteFile(
                ZefTestEnvironment::instance()->configHome() + QLatin1String("/zefglobals"),
                "[Icons]\nTheme=Alphaa\n"));
            // The shared config is already in memory, so it must reread the file before the loader
            // is renewed.
            ZefSharedConfig::openConfig()->reparseConfiguration();
            global->newIconLoader();
            later = messages.libraryWarnings();
        }
        // Proves that the new name was taken up; without this, an empty warning list could just
        // mean that nothing had changed.
        QCOMPARE(ZefIconTheme::current(), QStringLiteral("Alphaa"));
        QCOMPARE(later, QStringList());
    }

    void messageSaysWhereTheNameCameFrom_data()
    {
        // The enum travels as int and is cast back in the test; QFETCH must use the same types as
        // these columns.
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("forced") << int(ZefThemeSource::Forced) << "It was forced for this process.";
        QTest::newRow("the program's settings")
            << int(ZefThemeSource::ProgramSettings) << "It is named in the program's settings.";
        QTest::newRow("the program, through Qt") << int(
            ZefThemeSource::ProgramQt) << "The program named it through QIcon::setThemeName().";
        QTest::newRow("the desktop portal") << int(ZefThemeSource::DesktopPortal)
                                            << "It is the desktop's, from the desktop portal.";
        QTest::newRow("Qt") << int(ZefThemeSource::Qt)
                            << "It is Qt's icon theme name, from the desktop's platform theme.";
        QTest::newRow("zefglobals")
            << int(ZefThemeSource::SharedSettings) << "It is named in the shared settings.";
        QTest::newRow("the default")
            << int(ZefThemeSource::Default) << "It is the default, as nothing names a theme.";
    }

    void messageSaysWhereTheNameCameFrom()
    {
        QFETCH(int, source);
        QFETCH(QString, sentence);
        const QString first
            = QStringLiteral("Icon theme \"Papirus-Darkk\" is not installed: icons come from "
                             "\"hicolor\" alone.");
        QCOMPARE(
            zefMissingThemeMessage({QStringLiteral("Papirus-Darkk"), ZefThemeSource(source)}, true),
            expectedMessage(first, sentence));
    }

    // The false argument alone selects this wording. The hicolor theme is still on disk, so the
    // expected list of installed themes keeps naming it.
    void messageWithoutHicolor()
    {
        QCOMPARE(zefMissingThemeMessage({QStringLiteral("Tango"), ZefThemeSource::Qt}, false),
            expectedMessage(QStringLiteral("Icon theme \"Tango\" is not installed, nor is "
                                           "\"hicolor\": no theme draws icons."),
                QStringLiteral("It is Qt's icon theme name, from the desktop's platform theme.")));
    }
};

// No system themes: the installed ones are those the test writes.
ZEF_TEST_MAIN_WITH_DATA(ZefMissingThemeTest, QGuiApplication, QByteArray("/nonexistent/zef-data"))

#include "zefmissingthemetest.moc"
