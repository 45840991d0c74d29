// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zefforcedtheme.h"
#include "zeftestenvironment.h"
#include "zefthemebuilder.h"

#include <zefconfig.h>
#include <zeficontheme.h>

#include "lookup/zeficonthemeregistry_p.h"
#include "lookup/zefqticontheme_p.h"

#include <QAction>
#include <QIcon>

namespace {

// Tests how the current theme name is chosen, cached and overridden, which themes are listed, and
// how context menu actions get their icons. Tests write settings files or theme folders below the
// environment's private folders, then call rereadSettings() or reconfigure() so that the cached
// answers are dropped before comparing. The settings files, Qt's theme name and those caches are
// shared by the whole process, so cleanup() resets them after every test and data row. A test that
// changes further global state has to undo it itself.
QString configFile(const QString &name)
{
    return ZefTestEnvironment::instance()->configHome() + QLatin1Char('/') + name;
}

// Writes or (for an empty @p theme) removes the "Theme" setting of @p file.
void writeThemeSetting(const QString &file, const QString &theme)
{
    // Removing first means that an empty theme leaves no file at all, which differs from a file
    // with an empty Theme key.
    QFile::remove(configFile(file));
    if (!theme.isEmpty())
        zefWriteFile(configFile(file), "[Icons]\nTheme=" + theme.toUtf8() + '\n');
}

void rereadSettings()
{
    // The same settings are held by two shared objects, one per open mode, and both must see the
    // new files. reconfigure() comes last, so that the name is worked out again from fresh
    // settings and not from the old ones.
    ZefSharedConfig::openConfig(QString(), ZefConfig::SimpleConfig)->reparseConfiguration();
    ZefSharedConfig::openConfig(QString(), ZefConfig::FullConfig)->reparseConfiguration();
    ZefIconTheme::reconfigure();
}

QString userTheme(const QString &name)
{
    return ZefTestEnvironment::instance()->dataHome() + QLatin1String("/icons/") + name;
}

// The icon names expected of @p count actions that were given no icon.
QStringList blanks(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QString();
    return list;
}

void writeValidTheme(const QString &folder)
{
    // QVERIFY returns from this helper alone: a failed write marks the test as failed, but the
    // caller goes on running. The single section "16" with its folder is enough to make the theme
    // valid.
    QVERIFY(ZefThemeBuilder(folder).fixed(QStringLiteral("16"), 16).makeFolders().write());
}

} // namespace

class ZefIconThemeRegistryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("zeficonthemeregistrytest"));
        // Gives "zeficonthemeregistrytestrc", the application's own settings file. It depends on
        // the name set one line earlier.
        mAppSettings = QCoreApplication::applicationName() + QLatin1String("rc");
    }

    // Runs after each test function and after each data row. Settings files, Qt's name and the
    // written themes go first and the re-read comes last, otherwise the caches would be refilled
    // from what is about to be removed. "theme-menu" is left in place, since useMenuTheme() builds
    // it once and reuses it.
    void cleanup()
    {
        writeThemeSetting(mAppSettings, QString());
        writeThemeSetting(QStringLiteral("zefglobals"), QString());
        QIcon::setThemeName(QString());
        QDir(userTheme(QStringLiteral("theme-late"))).removeRecursively();
        QDir(userTheme(QStringLiteral("theme-hidden"))).removeRecursively();
        rereadSettings();
    }

    void defaultThemeName()
    {
        // This is the name of the fallback theme, not the result of current() when nothing is set;
        // that is "sylvo", as the rows below show.
        QCOMPARE(ZefIconTheme::defaultThemeName(), QStringLiteral("hicolor"));
    }

    // The rows walk down the order of precedence: application setting, Qt's name, shared settings,
    // default. An empty string means that the source is not set. The source column tells apart
    // cases in which two sources could yield the same name.
    void currentSources_data()
    {
        QTest::addColumn<QString>("appTheme");
        QTest::addColumn<QString>("qtTheme");
        QTest::addColumn<QString>("globalsTheme");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("source");

        QTest::newRow("application setting first") << "app"
                                                   << "qt"
                                                   << "globals"
                                                   << "app" << int(ZefThemeSource::ProgramSettings);
        QTest::newRow("then Qt's theme") << ""
                                         << "qt"
                                         << "globals"
                                         << "qt" << int(ZefThemeSource::ProgramQt);
        // "hicolor" in the application's settings is passed over, so Qt's name is the next
        // candidate and wins over "globals".
        QTest::newRow("hicolor setting is no choice") << "hicolor"
                                                      << "qt"
                                                      << "globals"
                                                      << "qt" << int(ZefThemeSource::ProgramQt);
        QTest::newRow("then the shared settings")
            << ""
            << ""
            << "globals"
            << "globals" << int(ZefThemeSource::SharedSettings);
        QTest::newRow("hicolor from Qt is no choice")
            << ""
            << "hicolor"
            << "globals"
            << "globals" << int(ZefThemeSource::SharedSettings);
        // The merged read sees the application's own value over the shared one.
        QTest::newRow("application's hicolor masks the shared setting")
            << "hicolor"
            << "hicolor"
            << "globals"
            << "hicolor" << int(ZefThemeSource::Default);
        // With no source set the name is "sylvo". In the row above, the source is Default too, but
        // a "hicolor" read from the settings is kept as the name.
        QTest::newRow("sylvo by default") << ""
                                          << ""
                                          << ""
                                          << "sylvo" << int(ZefThemeSource::Default);
        QTest::newRow("hicolor only when all name it") << "hicolor"
                                                       << "hicolor"
                                                       << "hicolor"
                                                       << "hicolor" << int(ZefThemeSource::Default);
        // No folder on disk is needed for a theme to be chosen; currentSources() also checks that
        // this one can be loaded.
        QTest::newRow("theme only in compiled-in resources")
            << "theme-compiled"
            << ""
            << ""
            << "theme-compiled" << int(ZefThemeSource::ProgramSettings);
    }

    void currentSources()
    {
        QFETCH(QString, appTheme);
        QFETCH(QString, qtTheme);
        QFETCH(QString, globalsTheme);
        QFETCH(QString, expected);
        QFETCH(int, source);
        writeThemeSetting(mAppSettings, appTheme);
        writeThemeSetting(QStringLiteral("zefglobals"), globalsTheme);
        QIcon::setThemeName(qtTheme);
        // Needed after the three writes, or the name cached earlier would be compared.
        rereadSettings();
        QCOMPARE(ZefIconTheme::current(), expected);
        QCOMPARE(int(zefCurrentTheme().source), source);
        if (expected == QLatin1String("theme-compiled"))
            QVERIFY(ZefIconTheme(ZefIconTheme::current()).isValid());
    }

    // Under the platform theme "zef" Qt's own name is the registry's answer, so the desktop's
    // comes from the base theme instead; a name the program set with Qt still wins.
    void desktopThemeFromThePlatformTheme_data()
    {
        QTest::addColumn<QString>("programTheme");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("source");
        // "globals" is set in both rows, so this one shows that the desktop's name ranks above the
        // shared settings.
        QTest::newRow("the desktop's name") << ""
                                            << "desktop" << int(ZefThemeSource::Qt);
        QTest::newRow("the program's own choice") << "program"
                                                  << "program" << int(ZefThemeSource::ProgramQt);
    }

    void desktopThemeFromThePlatformTheme()
    {
        QFETCH(QString, programTheme);
        QFETCH(QString, expected);
        QFETCH(int, source);
        writeThemeSetting(QStringLiteral("zefglobals"), QStringLiteral("globals"));
        QIcon::setThemeName(programTheme);
        rereadSettings();
        zefSetDesktopIconThemeSource([] { return QStringLiteral("desktop"); });
        const ZefCurrentTheme current = zefCurrentTheme();
        // Taken out again before the comparisons, because a failing QCOMPARE returns at once and
        // would leave the function installed for later tests.
        zefSetDesktopIconThemeSource(nullptr);
        QCOMPARE(current.name, expected);
        QCOMPARE(int(current.source), source);
    }

    void currentIsCached()
    {
        writeThemeSetting(mAppSettings, QStringLiteral("first"));
        rereadSettings();
        QCOMPARE(ZefIconTheme::current(), QStringLiteral("first"));
        writeThemeSetting(mAppSettings, QStringLiteral("second"));
        // The settings object now knows "second", yet current() must answer "first" until
        // reconfigure() is called. This is why rereadSettings() does both.
        ZefSharedConfig::openConfig(QString(), ZefConfig::SimpleConfig)->reparseConfiguration();
        QCOMPARE(ZefIconTheme::current(), QStringLiteral("first"));
        ZefIconTheme::reconfigure();
        QCOMPARE(ZefIconTheme::current(), QStringLiteral("second"));
    }

    void forcedTheme()
    {
        const QString before = ZefIconTheme::current();
        QVERIFY(!before.isEmpty());
        {
            // The override lasts as long as this object, so the inner block ends it before the
            // next comparison.
            const ForcedTheme forced(QStringLiteral("kitten"));
            QCOMPARE(ZefIconTheme::current(), QStringLiteral("kitten"));
            // A standing override survives reconfigure().
            ZefIconTheme::reconfigure();
            QCOMPARE(ZefIconTheme::current(), QStringLiteral("kitten"));
        }
        QCOMPARE(ZefIconTheme::current(), before);
        // Forcing has to work a second time after being lifted. The object is destroyed when the
        // function returns, before cleanup() runs.
        const ForcedTheme again(QStringLiteral("kitten"));
        QCOMPARE(ZefIconTheme::current(), QStringLiteral("kitten"));
    }

    void list()
    {
        const QStringList themes = ZefIconTheme::list();
        QVERIFY2(themes.contains(QStringLiteral("theme-compiled")), qPrintable(themes.join(',')));
        QVERIFY(themes.contains(QStringLiteral("theme-twobases")));
        QVERIFY2(!themes.contains(QStringLiteral("theme-legacy")),
            "a theme with only theme.desktop is usable but not listed");
        QVERIFY2(themes.contains(QStringLiteral("theme-hidden")), "hidden themes are listed");
        QVERIFY(!themes.contains(QStringLiteral("theme-invalid")));
        QVERIFY2(!themes.contains(QStringLiteral("theme-indexdesktop")),
            "index.desktop alone passes the first check but is never read");
        // For each name, checks that folders starting with "default." are left out and that no
        // theme appears twice.
        for (const QString &name : themes) {
            QVERIFY2(!name.startsWith(QLatin1String("default.")), qPrintable(name));
            QCOMPARE(themes.count(name), 1);
        }
        // Proves that such a folder really exists in the test data; without it the check in the
        // loop could pass with nothing to skip.
        QVERIFY(QFileInfo::exists(QLatin1String(ZEF_TEST_DATA_DIR "/icons/default.theme-skipped")));
    }

    void listDeduplicatesRoots()
    {
        // list() above finds this theme without a user's copy, so after this write two roots hold
        // the name and it must still be listed once.
        writeValidTheme(userTheme(QStringLiteral("theme-hidden")));
        ZefIconTheme::reconfigure();
        QCOMPARE(ZefIconTheme::list().count(QStringLiteral("theme-hidden")), 1);
    }

    void listIsCached()
    {
        const QStringList before = ZefIconTheme::list();
        QVERIFY(!before.isEmpty());
        writeValidTheme(userTheme(QStringLiteral("theme-late")));
        // The new folder is already on disk, so an unchanged list shows that the roots were not
        // read again.
        QCOMPARE(ZefIconTheme::list(), before);
        ZefIconTheme::reconfigure();
        QVERIFY(ZefIconTheme::list().contains(QStringLiteral("theme-late")));
        // Users' themes come first: their root is searched before the system's.
        QVERIFY(ZefIconTheme::list().indexOf(QStringLiteral("theme-late"))
            < ZefIconTheme::list().indexOf(QStringLiteral("theme-twobases")));
    }

    void fallbackThemeName()
    {
        // Set by the start-up routine when the application object was created.
        QCOMPARE(QIcon::fallbackThemeName(), QStringLiteral("sylvo"));
    }

    void contextMenu_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("expected");

        // The position decides the icon: index 0 gets "edit-undo" and index 9 "edit-select-all".
        // The empty entries at 2 and 8 are places where no icon is set.
        const QStringList editor = {"edit-undo", "edit-redo", "", "edit-cut", "edit-copy",
            "edit-paste", "edit-delete", "edit-clear", "", "edit-select-all"};
        // One action short of the ten expected, and no icon is assigned at all, not even to the
        // first nine.
        QTest::newRow("text editor with nine actions")
            << int(ZefIconTheme::TextEditor) << 9 << blanks(9);
        QTest::newRow("text editor with ten actions")
            << int(ZefIconTheme::TextEditor) << 10 << editor;
        // An action beyond the tenth stays without an icon, while the first ten are served as
        // usual.
        QTest::newRow("text editor with more actions")
            << int(ZefIconTheme::TextEditor) << 11 << editor + QStringList {""};
        QTest::newRow("read-only text")
            << int(ZefIconTheme::ReadOnlyText) << 2 << QStringList {"edit-copy", ""};
        QTest::newRow("read-only text without actions")
            << int(ZefIconTheme::ReadOnlyText) << 0 << QStringList();
        QTest::newRow("unknown menu type") << 7 << 10 << blanks(10);
    }

    void contextMenu()
    {
        QFETCH(int, type);
        QFETCH(int, count);
        QFETCH(QStringList, expected);
        useMenuTheme();
        QList<QAction *> actions;
        for (int i = 0; i < count; ++i)
            actions << new QAction(this);
        // The type travels as an int and is cast here, which lets the data pass 7 as an unknown
        // menu type.
        ZefIconTheme::assignIconsToContextMenu(ZefIconTheme::ContextMenus(type), actions);
        QStringList names;
        for (QAction *action : qAsConst(actions))
            names << action->icon().name();
        // Deleted before the comparison, which returns on failure. The names were copied out
        // above, so nothing refers to the actions any more.
        qDeleteAll(actions);
        QCOMPARE(names, expected);
    }

    void contextMenuWithNullAction()
    {
        useMenuTheme();
        QList<QAction *> actions;
        // Index 4 would be "edit-copy". The null entry must be stepped over without shifting the
        // others, so index 9 still has to receive "edit-select-all".
        for (int i = 0; i < 10; ++i)
            actions << (i == 4 ? nullptr : new QAction(this));
        ZefIconTheme::assignIconsToContextMenu(ZefIconTheme::TextEditor, actions);
        QCOMPARE(actions.at(9)->icon().name(), QStringLiteral("edit-select-all"));
        qDeleteAll(actions);
    }

private:
    // QIcon reports the name of a theme icon only when the theme has it.
    static void useMenuTheme()
    {
        const QString folder = userTheme(QStringLiteral("theme-menu"));
        if (!QFileInfo::exists(folder)) {
            writeValidTheme(folder);
            // The files are empty, since a name is reported as soon as the theme has a file for
            // it. The list repeats the names expected in contextMenu_data(); a name added there
            // needs a file here.
            for (const char *name : {"edit-undo", "edit-redo", "edit-cut", "edit-copy",
                     "edit-paste", "edit-clear", "edit-delete", "edit-select-all"})
                zefWriteFile(
                    folder + QLatin1String("/16/") + QLatin1String(name) + QLatin1String(".png"),
                    QByteArray());
        }
        // The offscreen platform names no icon folders of its own.
        QIcon::setThemeSearchPaths({QFileInfo(folder).absolutePath()});
        QIcon::setThemeName(QStringLiteral("theme-menu"));
    }

    // File name, without a folder, of the application's own settings. Set in initTestCase(),
    // because it is derived from the application name.
    QString mAppSettings;
};

ZEF_TEST_WIDGETS_MAIN(ZefIconThemeRegistryTest)

#include "zeficonthemeregistrytest.moc"
