// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeftestenvironment.h"

#include <QProcess>

namespace {

// Starts the finder executable as a child process and compares its exit status, standard output
// and standard error with expected values. runFinder fills one Run per start, and the calling test
// reads it right after. A status of -1 means that the program did not start, crashed or took too
// long, so a comparison with the expected 0 or 1 fails. initTestCase has to come first, since it
// writes the configuration that names the icon theme for the lookups.
struct Run
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// The default environment is read anew at each call, so variables changed in this process before
// the call reach the child. A start that fails or runs over the limit gives back the untouched Run
// with empty output.
Run runFinder(const QStringList &arguments,
    const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ZEF_FINDER_EXE), arguments);
    Run run;
    // waitForFinished also returns false when the program could not start. The limit is in
    // milliseconds, so 30 seconds; a crash may end in time but is not a NormalExit.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

QByteArray fixture(const char *relative)
{
    return QByteArray(ZEF_TEST_DATA_DIR "/loader/icons/") + relative;
}

} // namespace

class ZefIconFinderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs this before the test slots. The file names loader-a while the lookups expect
    // hits in loader-b and loader-c, so those pass only if the search goes beyond the configured
    // theme.
    void initTestCase()
    {
        QVERIFY(zefWriteFile(
            ZefTestEnvironment::instance()->configHome() + QLatin1String("/zeficonfinderrc"),
            "[Icons]\nTheme=loader-a\n"));
    }

    void lookups_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");

        const QByteArray bOnly = fixture("loader-b/22x22/actions/b-only.png") + '\n';
        const QByteArray cOnly = fixture("loader-c/22x22/actions/c-only.png") + '\n';
        QTest::newRow("one name") << QStringList {"b-only"} << 0 << bOnly << QByteArray();
        QTest::newRow("lines in argument order")
            << QStringList {"c-only", "b-only"} << 0 << cOnly + bOnly << QByteArray();
        // One line for the name it stopped at; the names after it are never looked at.
        QTest::newRow("stops at the first unresolved name")
            << QStringList {"b-only", "no-such-icon", "also-missing"} << 1 << bOnly
            << QByteArray("zeficonfinder: no icon named \"no-such-icon\"\n");
        QTest::newRow("never the unknown icon")
            << QStringList {"no-such-icon"} << 1 << QByteArray()
            << QByteArray("zeficonfinder: no icon named \"no-such-icon\"\n");
        // An empty string still counts as an argument, so this takes the lookup path with status 1
        // and not the help path of an empty argument list.
        QTest::newRow("empty name") << QStringList {""} << 1 << QByteArray()
                                    << QByteArray("zeficonfinder: no icon named \"\"\n");
        // The expected bytes are UTF-8, so this row and the path row below hold only where the
        // child's local encoding is UTF-8.
        QTest::newRow("non-ASCII name in the local encoding")
            << QStringList {QString::fromUtf8("gr\xc3\xbcn-\xe2\x98\x85")} << 1 << QByteArray()
            << QByteArray("zeficonfinder: no icon named \"gr\xc3\xbcn-\xe2\x98\x85\"\n");
        QTest::newRow("absolute path, missing file")
            << QStringList {"/no/such/folder/icon.png"} << 0
            << QByteArray("/no/such/folder/icon.png\n") << QByteArray();
        QTest::newRow("non-ASCII path in the local encoding")
            << QStringList {QString::fromUtf8("/tmp/gr\xc3\xbcn/\xe2\x98\x85.png")} << 0
            << QByteArray("/tmp/gr\xc3\xbcn/\xe2\x98\x85.png\n") << QByteArray();
    }

    void lookups()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        const Run run = runFinder(arguments);
        QCOMPARE(run.status, status);
        QCOMPARE(run.out, out);
        QCOMPARE(run.err, err);
    }

    void version_data()
    {
        QTest::addColumn<QString>("option");
        QTest::newRow("long") << QStringLiteral("--version");
        QTest::newRow("short") << QStringLiteral("-v");
    }

    // The version is the project's, the names after the option are not looked up.
    void version()
    {
        QFETCH(QString, option);
        // As a lookup, no-such-icon would give status 1, so status 0 with empty standard error
        // shows that the option won.
        const Run run = runFinder({option, QStringLiteral("no-such-icon")});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, QByteArray("zeficonfinder " ZEF_PROJECT_VERSION "\n"));
        QCOMPARE(run.err, QByteArray());
    }

    void helpWithoutArguments()
    {
        const Run run = runFinder({});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.contains("Finds an icon based on its name"), run.out.constData());
        QVERIFY2(run.out.contains("iconname"), run.out.constData());
        QVERIFY2(run.out.contains("The icon name to look for"), run.out.constData());
    }

    // A shell script on a server: no display, and no platform named.
    void runsWithoutADisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("help") << QStringList {"--help"} << QByteArray("iconname");
        QTest::newRow("lookup") << QStringList {"b-only"}
                                << fixture("loader-b/22x22/actions/b-only.png") + '\n';
    }

    void runsWithoutADisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, out);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QLatin1String(name));
        const Run run = runFinder(arguments, environment);
        QCOMPARE(run.status, 0);
        // Uses contains and not equality, because the help row expects just one word out of a
        // longer text.
        QVERIFY2(run.out.contains(out), run.out.constData());
    }

    void unknownOption()
    {
        const Run run = runFinder({QStringLiteral("--no-such-option"), QStringLiteral("b-only")});
        // b-only would resolve on its own, so the empty output shows that the option error stopped
        // the lookup.
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QByteArray());
    }
};

ZEF_TEST_MAIN_WITH_DATA(
    ZefIconFinderTest, QCoreApplication, QByteArray(ZEF_TEST_DATA_DIR "/loader"))

#include "zeficonfindertest.moc"
