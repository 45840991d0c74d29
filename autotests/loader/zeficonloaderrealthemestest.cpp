// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Lookups on Debian's installed themes, checked against the files on disk.
#include "zefforcedtheme.h"
#include "zeftestenvironment.h"

#include <zeficonloader.h>
#include <zeficontheme.h>

#include <QGuiApplication>
#include <QProcess>

namespace {

// Ends in a slash: theme names and the expected paths of the tables are appended directly.
const QString kIcons = QStringLiteral("/usr/share/icons/");

} // namespace

// Each table row names an installed theme and paths relative to kIcons. resolves() asks the loader
// in this process, finderTool() runs the finder program as a child with its own settings, and both
// skip a theme that has no index.theme.
class ZefIconLoaderRealThemesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resolves_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("expected");

        // Papirus has document-open up to 24 pixels: the nearest smaller one wins at 48.
        QTest::newRow("Papirus action")
            << "Papirus"
            << "document-open" << 48 << "Papirus/24x24/actions/document-open.svg";
        QTest::newRow("Papirus action, exact")
            << "Papirus"
            << "document-open" << 22 << "Papirus/22x22/actions/document-open.svg";
        QTest::newRow("Papirus place") << "Papirus"
                                       << "folder" << 48 << "Papirus/48x48/places/folder.svg";
        // 40 lies between folder sizes, and the larger 48 is taken, to be drawn smaller.
        QTest::newRow("Papirus place, larger preferred")
            << "Papirus"
            << "folder" << 40 << "Papirus/48x48/places/folder.svg";
        QTest::newRow("Papirus MIME type")
            << "Papirus"
            << "text-x-generic" << 32 << "Papirus/32x32/mimetypes/text-x-generic.svg";
        QTest::newRow("Papirus application")
            << "Papirus"
            << "utilities-terminal" << 48 << "Papirus/48x48/apps/utilities-terminal.svg";
        // Parts are cut off at the dashes from the end until a name exists, so
        // folder-zef-nonexistent ends as folder.
        QTest::newRow("Papirus dash-extended")
            << "Papirus"
            << "folder-zef-nonexistent" << 48 << "Papirus/48x48/places/folder.svg";
        QTest::newRow("Adwaita place") << "Adwaita"
                                       << "folder" << 48 << "Adwaita/48x48/places/folder.png";
        // The theme has no picture for this very type, so the generic one of its media type,
        // audio-x-generic, answers.
        QTest::newRow("Adwaita MIME generic")
            << "Adwaita"
            << "audio-x-wav" << 48 << "Adwaita/48x48/mimetypes/audio-x-generic.png";
        QTest::newRow("Adwaita nearest size")
            << "Adwaita"
            << "user-home" << 20 << "Adwaita/22x22/places/user-home.png";
    }

    void resolves()
    {
        QFETCH(QString, theme);
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(QString, expected);
        if (!QFileInfo::exists(kIcons + theme + QLatin1String("/index.theme")))
            QSKIP("theme not installed");
        ForcedTheme forced(theme);
        ZefIconLoader loader;
        // Shows that the loader runs on the theme asked for. With another theme in its place, the
        // path comparison below would fail for a misleading reason.
        QCOMPARE(loader.theme()->internalName(), theme);
        // A negative size is a size in pixels, -48 for 48, while a value of zero or more names a
        // group such as ZefIconLoader::Desktop.
        const QString path = loader.iconPath(name, -size, true);
        QCOMPARE(path, kIcons + expected);
        QVERIFY(QFileInfo::exists(path));
    }

    void finderTool_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("Papirus") << "Papirus"
                                 << QStringList {"folder", "document-open", "audio-x-wav"} << 0
                                 << QStringList {"Papirus/48x48/places/folder.svg",
                                        "Papirus/24x24/actions/document-open.svg",
                                        "Papirus/48x48/mimetypes/audio-x-wav.svg"};
        // The finder stops at the first name it cannot find: folder is printed, user-home after
        // the missing name is not, and the exit status is 1.
        QTest::newRow("Papirus, missing name")
            << "Papirus" << QStringList {"folder", "zef-no-such-icon", "user-home"} << 1
            << QStringList {"Papirus/48x48/places/folder.svg"};
        // Adwaita keeps its classic action icons in folders of context "Legacy".
        QTest::newRow("Adwaita") << "Adwaita"
                                 << QStringList {"user-home", "document-open", "edit-copy"} << 0
                                 << QStringList {"Adwaita/48x48/places/user-home.png",
                                        "Adwaita/48x48/legacy/document-open.png",
                                        "Adwaita/48x48/legacy/edit-copy.png"};
    }

    void finderTool()
    {
        QFETCH(QString, theme);
        QFETCH(QStringList, names);
        QFETCH(int, status);
        QFETCH(QStringList, paths);
        if (!QFileInfo::exists(kIcons + theme + QLatin1String("/index.theme")))
            QSKIP("theme not installed");
        // Declared before the process, so the folder outlives the finder that reads its settings
        // from it.
        QTemporaryDir config;
        QVERIFY(zefWriteFile(config.path() + QLatin1String("/zeficonfinderrc"),
            "[Icons]\nTheme=" + theme.toUtf8() + '\n'));
        QProcess finder;
        // Starts from the full environment and replaces only the settings folder, so the finder
        // reads the theme written above and not the user's choice.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        finder.setProcessEnvironment(environment);
        finder.start(QStringLiteral(ZEF_FINDER_EXE), names);
        // Also false when the program could not be started, so a missing executable fails here and
        // not at the exit code.
        QVERIFY(finder.waitForFinished(30000));
        QCOMPARE(finder.exitCode(), status);
        QByteArray expected;
        // One path per line in the order of the names, as the raw bytes of the file name.
        for (const QString &path : qAsConst(paths))
            expected += QFile::encodeName(kIcons + path) + '\n';
        // Compares the whole output, so an extra line or a different order fails as well.
        QCOMPARE(finder.readAllStandardOutput(), expected);
    }

    void missingNames()
    {
        if (!QFileInfo::exists(kIcons + QLatin1String("Papirus/index.theme")))
            QSKIP("Papirus not installed");
        ForcedTheme forced(QStringLiteral("Papirus"));
        ZefIconLoader loader;
        // With true as the last argument a miss gives an empty path. No part of this name may
        // exist as an icon, since the lookup also tries names shortened at their dashes.
        QCOMPARE(loader.iconPath(QStringLiteral("zef-no-such-icon"), ZefIconLoader::Desktop, true),
            QString());
        QVERIFY(!loader.hasIcon(QStringLiteral("zef-no-such-icon")));
        // The counterpart to the miss: it shows that the theme was usable and that hasIcon() does
        // not refuse everything.
        QVERIFY(loader.hasIcon(QStringLiteral("folder")));
    }
};

// The data folder given here has to be the parent of kIcons, or the loader would not see the
// themes whose files the tests check.
ZEF_TEST_MAIN_WITH_DATA(ZefIconLoaderRealThemesTest, QGuiApplication, QByteArray("/usr/share"))

#include "zeficonloaderrealthemestest.moc"
