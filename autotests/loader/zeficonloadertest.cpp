// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zefforcedtheme.h"
#include "zefsymbolictheme.h"
#include "zeftestenvironment.h"

#include "loader/zeficonloader_p.h"
#include "lookup/zefgenericicons_p.h"
#include <zefconfig.h>
#include <zeficonloader.h>
#include <zeficontheme.h>

#include <QGuiApplication>
#include <QIcon>
#include <QScopeGuard>

#include <array>
#include <thread>

namespace {

// Settings written to the user's "zefglobals" for one test, removed afterwards.
struct UserSettings
{
    // The shared configuration object may already hold the old values, so it is reparsed after the
    // file is written. Create the guard before the loader whose sizes are under test.
    explicit UserSettings(const QByteArray &contents)
    {
        zefWriteFile(path(), contents);
        ZefSharedConfig::openConfig()->reparseConfiguration();
    }
    // The file goes first and the reparse second, so that the shared configuration forgets the
    // values before the next test runs.
    ~UserSettings()
    {
        QFile::remove(path());
        ZefSharedConfig::openConfig()->reparseConfiguration();
    }
    static QString path()
    {
        return ZefTestEnvironment::instance()->configHome() + QLatin1String("/zefglobals");
    }
};

QString fixture(const QString &relative)
{
    return QStringLiteral(ZEF_TEST_DATA_DIR "/loader/icons/") + relative;
}

QString appData(const QString &relative)
{
    return ZefTestEnvironment::instance()->dataHome() + QLatin1Char('/') + relative;
}

// Walks the private mChain from front to back, which is the order of lookup. No lock is taken
// here, so no other thread may be using the loader; concurrentFirstWalks joins its threads before
// it calls this.
QStringList chainNames(ZefIconLoader &loader)
{
    QStringList names;
    for (const ZefIconTheme *theme : ZefIconLoaderPrivate::get(&loader)->mChain)
        names << theme->internalName();
    return names;
}

// Registers one expected debug message, matched as a regular expression. It has to run before the
// call that prints the message, and once for each message expected, because QtTest fails a test
// whose registered message never arrives.
void ignoreDebug(const char *pattern)
{
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QLatin1String(pattern)));
}

} // namespace

// Tests share one process, and with it the forced theme, the environment, Qt's fallback folders
// and the availability interval. A test therefore sets up its theme and files first, creates its
// own loader after that, and puts back the global state it changed. Expected paths come from
// fixture() for the installed test themes and from appData() for files written during the run.
class ZefIconLoaderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected chains contain "sylvo" because it is Qt's fallback theme, so that is checked
    // before anything else. The debug category is switched on because the messages registered
    // through ignoreDebug would otherwise not be printed, and the tests waiting for them would
    // fail.
    void initTestCase()
    {
        QCOMPARE(QIcon::fallbackThemeName(), QStringLiteral("sylvo"));
        QLoggingCategory::setFilterRules(QStringLiteral("zef.iconthemes.debug=true"));
    }

    // QtTest runs this before each test function and each data row, which undoes the intervals
    // that availabilityMemory sets.
    void init() { zeficonloader_ms_between_checks = 5000; }

    void chainOrder_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("chain");
        QTest::newRow("parents depth-first, hicolor last")
            << "loader-a" << QStringList {"loader-a", "loader-b", "loader-c", "sylvo", "hicolor"};
        // The root is recorded under its bare name, a parent under name + application name,
        // so the root reached again as a parent gets a second node.
        QTest::newRow("inheritance cycle ends") << "loader-cycle-x"
                                                << QStringList {"loader-cycle-x", "loader-cycle-y",
                                                       "loader-cycle-x", "sylvo", "hicolor"};
        // Hicolor stands in as the root under its bare name, so it can appear again at the end
        // under its longer key, just as loader-cycle-x appears twice in the row above.
        QTest::newRow("missing current theme falls back to hicolor")
            << "no-such-theme" << QStringList {"hicolor", "sylvo", "hicolor"};
    }

    void chainOrder()
    {
        QFETCH(QString, current);
        QFETCH(QStringList, chain);
        ForcedTheme forced(current);
        // Only this row prints the message, and registering it for the others would make them
        // fail. The loader looks for its theme while it is constructed, so the registration comes
        // first.
        if (current == QLatin1String("no-such-theme"))
            ignoreDebug("^Couldn't find current icon theme, falling back to default.");
        ZefIconLoader loader;
        QCOMPARE(chainNames(loader), chain);
        QCOMPARE(loader.theme()->internalName(), chain.first());
    }

    void groupSizes_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<int>("desktop");
        QTest::addColumn<int>("toolbar");
        QTest::newRow("theme defaults") << QByteArray() << 40 << 22;
        // Both numbers are taken as they stand: 7 is neither rounded to a usual icon size nor
        // replaced by the theme's 22.
        QTest::newRow("settings win")
            << QByteArray("[DesktopIcons]\nSize=48\n[ToolbarIcons]\nSize=7\n") << 48 << 7;
        // A size of 0 counts as not set, so Desktop gets the theme's 40. Toolbar has no entry in
        // this row and keeps 22.
        QTest::newRow("zero means the theme's")
            << QByteArray("[DesktopIcons]\nSize=0\n") << 40 << 22;
        QTest::newRow("garbage means the theme's")
            << QByteArray("[DesktopIcons]\nSize=big\n") << 40 << 22;
    }

    void groupSizes()
    {
        QFETCH(QByteArray, settings);
        QFETCH(int, desktop);
        QFETCH(int, toolbar);
        ForcedTheme forced(QStringLiteral("loader-a"));
        // The theme and the settings are in place before the loader exists, and the loader is
        // destroyed before them because locals are destroyed in reverse order.
        UserSettings user(settings);
        ZefIconLoader loader;
        QCOMPARE(loader.currentSize(ZefIconLoader::Desktop), desktop);
        QCOMPARE(loader.currentSize(ZefIconLoader::Toolbar), toolbar);
        // No row sets a size for this group, so 16 must come out whatever the other groups are
        // given.
        QCOMPARE(loader.currentSize(ZefIconLoader::Small), 16);
    }

    void invalidGroups_data()
    {
        QTest::addColumn<int>("group");
        QTest::newRow("LastGroup") << int(ZefIconLoader::LastGroup);
        QTest::newRow("User") << int(ZefIconLoader::User);
        QTest::newRow("NoGroup") << int(ZefIconLoader::NoGroup);
    }

    void invalidGroups()
    {
        QFETCH(int, group);
        ForcedTheme forced(QStringLiteral("loader-a"));
        ZefIconLoader loader;
        // Each of the two calls below prints its own message, so the pattern is registered twice.
        // The \w+ stands for the enumerator's name, which differs from row to row.
        ignoreDebug(
            "^Invalid icon group: ZefIconLoader::\\w+ , should be one of ZefIconLoader::Group");
        QCOMPARE(loader.currentSize(ZefIconLoader::Group(group)), -1);
        ignoreDebug(
            "^Invalid icon group: ZefIconLoader::\\w+ , should be one of ZefIconLoader::Group");
        QCOMPARE(loader.alphaBlending(ZefIconLoader::Group(group)), false);
        // A valid group gives true and has no message registered, which shows that the false above
        // comes from the group being rejected.
        QCOMPARE(loader.alphaBlending(ZefIconLoader::Dialog), true);
    }

    void searchPaths()
    {
        ForcedTheme forced(QStringLiteral("loader-a"));
        ZefIconLoader loader(QStringLiteral("foo"), {QStringLiteral("/x"), QStringLiteral("y")});
        QCOMPARE(loader.objectName(), QStringLiteral("foo"));
        // The folders passed to the constructor come first and unchanged, whether absolute or
        // relative. The application's "pics" folder and the two general ones follow.
        QCOMPARE(loader.searchPaths(), (QStringList {"/x", "y", "foo/pics", "icons", "pixmaps"}));

        // The new folder goes to the very end, after "icons" and "pixmaps", and not next to
        // "foo/pics".
        loader.addAppDir(QStringLiteral("bar"));
        QCOMPARE(loader.searchPaths().last(), QStringLiteral("bar/pics"));

        // Reconfiguring starts the list afresh: "/x" and "y" from the constructor and "bar/pics"
        // from addAppDir are gone, not only "foo/pics".
        loader.reconfigure(QStringLiteral("baz"));
        QCOMPARE(loader.searchPaths(), (QStringList {"baz/pics", "icons", "pixmaps"}));
    }

    // A lookup that ends in loader-b leaves the rest of the chain unbuilt; a theme added
    // afterwards still comes after all of it, and lookups see it.
    void appDirAfterAWalkEndedEarly()
    {
        ForcedTheme forced(QStringLiteral("loader-a"));
        QVERIFY(zefWriteFile(appData("quux/icons/hicolor/16x16/apps/quux-app.png"), "png"));
        ZefIconLoader loader;
        // The icon is in the second theme of the chain, so the walk stops there before loader-c,
        // sylvo and hicolor are needed.
        QCOMPARE(loader.iconPath(QStringLiteral("b-only"), ZefIconLoader::Desktop, true),
            fixture("loader-b/22x22/actions/b-only.png"));
        loader.addAppDir(QStringLiteral("quux"));
        // The first five names are the desktop theme's chain. The last three belong to the
        // application: its own hicolor, followed by sylvo and hicolor as that theme's bases. Had
        // the new theme been added to the half-built chain, it would stand right after loader-b.
        QCOMPARE(chainNames(loader),
            (QStringList {"loader-a", "loader-b", "loader-c", "sylvo", "hicolor", "hicolor",
                "sylvo", "hicolor"}));
        QCOMPARE(loader.iconPath(QStringLiteral("quux-app"), -16, true),
            appData("quux/icons/hicolor/16x16/apps/quux-app.png"));
    }

    // The first walks of a loader build the rest of its chain; several threads walking at once
    // get the answers one thread gets, and the chain comes out whole and in order.
    void concurrentFirstWalks()
    {
        ForcedTheme forced(QStringLiteral("loader-a"));
        // The three names end their walks at different depths: in the second theme, in the last
        // one, and nowhere, which takes a walk through the whole chain.
        const QStringList names = {QStringLiteral("b-only"), QStringLiteral("hicolor-app"),
            QStringLiteral("no-such-icon-anywhere")};
        QStringList expected;
        {
            ZefIconLoader alone;
            for (const QString &name : names)
                expected << alone.iconPath(name, -16, true);
        }
        // Makes sure the reference answers hold a real path. If the single-threaded loader found
        // nothing, the threads could agree with it and prove nothing.
        QCOMPARE(expected.at(1), fixture("hicolor/16x16/apps/hicolor-app.png"));
        // A chain is built for the first time only once per loader, so each round needs a new one
        // to give the threads another chance to collide.
        for (int round = 0; round < 20; ++round) {
            ZefIconLoader loader;
            std::array<QStringList, 4> answers;
            std::vector<std::thread> threads;
            for (size_t t = 0; t < answers.size(); ++t) {
                // The index is captured by value because the loop changes it while the threads
                // run. Each thread appends to its own element of answers, so the lists need no
                // lock; the loader is the object they share.
                threads.emplace_back([&, t] {
                    // Each thread starts with another name, so that builds overlap.
                    for (int i = 0; i < names.size(); ++i)
                        answers[t]
                            << loader.iconPath(names[(i + int(t)) % names.size()], -16, true);
                });
            }
            // The joins come before any check. A failing QCOMPARE returns from the function, and
            // destroying a thread that is still joinable would end the program.
            for (std::thread &thread : threads)
                thread.join();
            for (size_t t = 0; t < answers.size(); ++t) {
                // Applies the same rotation as the threads did to find the matching reference. For
                // t = 2 and i = 2 the index is 4 % 3 = 1, the answer for "hicolor-app".
                for (int i = 0; i < names.size(); ++i)
                    QCOMPARE(answers[t].at(i), expected.at((i + int(t)) % names.size()));
            }
            QCOMPARE(chainNames(loader),
                (QStringList {"loader-a", "loader-b", "loader-c", "sylvo", "hicolor"}));
        }
    }

    void appDirAddsOneThemeNode()
    {
        ForcedTheme forced(QStringLiteral("loader-a"));
        QVERIFY(zefWriteFile(appData("bar/icons/hicolor/16x16/apps/bar-app.png"), "png"));
        ZefIconLoader loader;
        loader.addAppDir(QStringLiteral("bar"));
        // The application's theme, then its base themes under keys of their own.
        QCOMPARE(chainNames(loader).mid(5), (QStringList {"hicolor", "sylvo", "hicolor"}));
        // Adding the same application again creates no new theme nodes, so the chain stays at 5 +
        // 3 = 8. The list of search paths does not drop duplicates, and "bar/pics" is then in it
        // twice.
        loader.addAppDir(QStringLiteral("bar"));
        QCOMPARE(chainNames(loader).size(), 8);
        QCOMPARE(loader.searchPaths().count(QStringLiteral("bar/pics")), 2);
        QCOMPARE(loader.iconPath(QStringLiteral("bar-app"), -16, true),
            appData("bar/icons/hicolor/16x16/apps/bar-app.png"));

        // Reconfiguring also drops the theme nodes that addAppDir brought in, so the icon found a
        // moment ago is no longer reachable.
        loader.reconfigure(QString());
        QCOMPARE(loader.iconPath(QStringLiteral("bar-app"), -16, true), QString());
    }

    void noThemeInstalled()
    {
        ForcedTheme forced(QStringLiteral("no-such-theme"));
        const QByteArray saved = qgetenv("XDG_DATA_DIRS");
        // Points the system data folders at a path under the test root, so that neither the forced
        // theme nor hicolor can be found there. The two messages registered below belong to these
        // two failed searches.
        qputenv("XDG_DATA_DIRS",
            QFile::encodeName(ZefTestEnvironment::instance()->root() + QLatin1String("/nothing")));
        ignoreDebug("^Couldn't find current icon theme");
        ignoreDebug("^Standard icon theme \"hicolor\" not found!");
        ZefIconLoader loader(QStringLiteral("foo"), {QStringLiteral("/x")});
        // The variable is restored as soon as the loader is constructed and before the first
        // check, because a failing check returns at once and would leave the changed value to
        // later tests.
        qputenv("XDG_DATA_DIRS", saved);
        QVERIFY(!loader.theme());
        // Without a theme the loader keeps just the folders it was given: "foo/pics", "icons" and
        // "pixmaps" are not added.
        QCOMPARE(loader.searchPaths(), QStringList {"/x"});
        QVERIFY(!loader.hasContext(ZefIconLoader::Any));
        // A valid group has size 0 when there is no theme to ask, as distinct from the -1 that
        // invalidGroups expects for a bad group.
        QCOMPARE(loader.currentSize(ZefIconLoader::Desktop), 0);
    }

    void pictureFolders()
    {
        const QString picture = appData("zefpicsapp/pics/only-a-picture.png");
        QVERIFY(zefWriteFile(picture, "png"));
        ForcedTheme forced(QStringLiteral("loader-a"));

        // The application's name reaches the three loaders in three ways: through the constructor,
        // addAppDir and reconfigure. The loop below expects the same pictures from each.
        ZefIconLoader named(QStringLiteral("zefpicsapp"));
        ZefIconLoader added;
        added.addAppDir(QStringLiteral("zefpicsapp"));
        ZefIconLoader reconfigured;
        reconfigured.reconfigure(QStringLiteral("zefpicsapp"));
        for (ZefIconLoader *loader : {&named, &added, &reconfigured}) {
            QCOMPARE(loader->iconPath(QStringLiteral("only-a-picture"), ZefIconLoader::User, false),
                picture);
            QCOMPARE(
                loader->iconPath(QStringLiteral("only-a-picture.png"), ZefIconLoader::User, false),
                picture);
            // With a themed group the picture is found as well, and it takes precedence over the
            // "unknown" icon that the false argument would otherwise allow.
            QCOMPARE(
                loader->iconPath(QStringLiteral("only-a-picture"), ZefIconLoader::Desktop, false),
                picture);
        }
        // For the User group a miss gives an empty path even with false as the last argument;
        // unknownIcon shows that Desktop returns the "unknown" icon in that case.
        QCOMPARE(
            named.iconPath(QStringLiteral("not-a-picture"), ZefIconLoader::User, false), QString());
    }

    // GTK's bitmaps are no pictures either, in the application's folders or in Qt's fallback
    // folders.
    void gtkSymbolicBitmapsOutsideThemes()
    {
        const QString picture = appData("zefpicsapp/pics/y-symbolic.symbolic.png");
        const QString fallback = appData("zeffallback/z-symbolic.symbolic.png");
        QVERIFY(zefWriteFile(picture, "png") && zefWriteFile(fallback, "png"));
        const QStringList fallbacks = QIcon::fallbackSearchPaths();
        // The folders are global to Qt, and the checks below return early when they fail, so a
        // scope guard restores them on every way out.
        const auto restore = qScopeGuard([&] { QIcon::setFallbackSearchPaths(fallbacks); });
        QIcon::setFallbackSearchPaths({QFileInfo(fallback).path()});
        ForcedTheme forced(QStringLiteral("loader-a"));
        ZefIconLoader loader(QStringLiteral("zefpicsapp"));
        for (const int group : {int(ZefIconLoader::User), int(ZefIconLoader::Desktop)}) {
            // Both spellings name the written file, once without and once with its real extension,
            // and neither may find it.
            for (const char *name : {"y-symbolic.symbolic", "y-symbolic.symbolic.png"})
                QCOMPARE(loader.iconPath(QLatin1String(name), group, true), QString());
        }
        QCOMPARE(loader.iconPath(QStringLiteral("z-symbolic.symbolic"), -16, true), QString());
    }

    void doubledExtensionFindsPicture_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("picture");
        // The first lookup strips "zef-logo.png.png" to "zef-logo.png". The lookup in the picture
        // folders strips that to "zef-logo" and so finds zef-logo.png. A single lookup would stop
        // one extension too early.
        QTest::newRow("png.png") << "zef-logo.png.png"
                                 << "zef-logo.png";
        QTest::newRow("svgz.svg") << "zef-mark.svgz.svg"
                                  << "zef-mark.svgz";
    }

    // The picture step is a whole lookup of its own, which strips one more extension.
    void doubledExtensionFindsPicture()
    {
        QFETCH(QString, name);
        QFETCH(QString, picture);
        const QString file = appData(QLatin1String("zefdoubledapp/pics/") + picture);
        QVERIFY(zefWriteFile(file, "picture"));
        ForcedTheme forced(QStringLiteral("loader-a"));
        ZefIconLoader loader(QStringLiteral("zefdoubledapp"));
        QCOMPARE(loader.iconPath(name, ZefIconLoader::Desktop, true), file);
        // The false argument would allow the "unknown" icon, so this also shows that the picture
        // is tried before that last resort.
        QCOMPARE(loader.iconPath(name, -22, false), file);
    }

    void namesTried_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // Shortened names are tried within a theme before its parent is asked. The first theme has
        // no "one-two" but does have "one", and that ends the search, even though only a 16x16
        // file exists and 40 pixels were asked for.
        QTest::newRow("shorter name in an earlier theme wins") << "one-two"
                                                               << "loader-a/16x16/actions/one.png";
        QTest::newRow("full name in a parent") << "b-only"
                                               << "loader-b/22x22/actions/b-only.png";
        QTest::newRow("grandparent") << "c-only"
                                     << "loader-c/22x22/actions/c-only.png";
        QTest::newRow("fallback theme") << "sylvo-only"
                                        << "sylvo/22x22/actions/sylvo-only.png";
        // The part before the first dash is taken as the media type, so "image-foo-bar" ends at
        // "image-x-generic".
        QTest::newRow("image generic") << "image-foo-bar"
                                       << "loader-a/22x22/mimetypes/image-x-generic.png";
        QTest::newRow("video generic") << "video-foo-bar"
                                       << "loader-a/22x22/mimetypes/video-x-generic.png";
        QTest::newRow("x dropped with the dash") << "audio-x-foo"
                                                 << "loader-a/22x22/mimetypes/audio-x-generic.png";
        QTest::newRow("extension removed") << "document-new.png"
                                           << "loader-a/22x22/actions/document-new.png";
        // One extension is removed, leaving "archive.tar", and the theme's own file extension is
        // added to that. Stripping ".tar" too would miss the file.
        QTest::newRow("only the last extension removed")
            << "archive.tar.svgz"
            << "loader-a/22x22/actions/archive.tar.png";
        QTest::newRow("name as such") << "x-office-document"
                                      << "hicolor/22x22/mimetypes/x-office-document.png";
        // The name has no icon of its own; the table of generic icons maps it to
        // "x-office-document", so the path is the same as in the row above.
        QTest::newRow("generic-icons table") << "application-x-fluid"
                                             << "hicolor/22x22/mimetypes/x-office-document.png";
        // After "model-x-generic" was formed in the first theme, the parent that has
        // "model-foo" is asked for the full name only.
        QTest::newRow("generic flag spans the chain") << "model-foo-bar"
                                                      << "";
        QTest::newRow("same name resolved directly") << "model-foo"
                                                     << "loader-b/22x22/actions/model-foo.png";
        QTest::newRow("no dash, no media type") << "foo"
                                                << "";
        QTest::newRow("dash at index 1") << "x-nothing"
                                         << "";
    }

    void namesTried()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        ForcedTheme forced(QStringLiteral("loader-a"));
        ZefIconLoader loader;
        const QString path = loader.iconPath(name, ZefIconLoader::Desktop, true);
        // An empty expectation means that no icon is found. It must not go through fixture(),
        // which would turn it into the path of the icons folder.
        QCOMPARE(path, expected.isEmpty() ? QString() : fixture(expected));
    }

    void sizesAsked_data()
    {
        QTest::addColumn<int>("groupOrSize");
        QTest::addColumn<QString>("expected");
        // A negative argument is a size in pixels with its sign changed, while zero and above
        // select a group. Nothing smaller than 16x16 is there for this name, so 1 pixel gets that
        // file.
        QTest::newRow("1 pixel") << -1 << "loader-a/16x16/actions/sized.png";
        QTest::newRow("16 pixels") << -16 << "loader-a/16x16/actions/sized.png";
        QTest::newRow("Desktop group (40)")
            << int(ZefIconLoader::Desktop) << "loader-a/22x22/actions/sized.png";
        QTest::newRow("Small group (16)")
            << int(ZefIconLoader::Small) << "loader-a/16x16/actions/sized.png";
        // INT_MIN has no positive counterpart in an int, so simply changing its sign would
        // overflow. The expected file is the same 22x22 one that a request for 40 pixels gets.
        QTest::newRow("huge size") << int(INT_MIN) << "loader-a/22x22/actions/sized.png";
    }

    void sizesAsked()
    {
        QFETCH(int, groupOrSize);
        QFETCH(QString, expected);
        ForcedTheme forced(QStringLiteral("loader-a"));
        ZefIconLoader loader;
        QCOMPARE(loader.iconPath(QStringLiteral("sized"), groupOrSize, true), fixture(expected));
    }

    void pathsReturnedUnchanged_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("absolute") << "/usr/share/icons/x.png";
        // An absolute path is handed back without checking that the file exists; checking is up to
        // the caller.
        QTest::newRow("absolute, missing") << "/nonexistent/folder/y.svg";
        QTest::newRow("resource") << ":/x.png";
        QTest::newRow("search-path prefix") << "zefprefix:x.svg";
        QTest::newRow("empty") << "";
    }

    void pathsReturnedUnchanged()
    {
        QFETCH(QString, name);
        QTemporaryDir prefixDir;
        QVERIFY(zefWriteFile(prefixDir.path() + QLatin1String("/x.svg"), "<svg/>"));
        // Registers a Qt search-path prefix, so that "zefprefix:x.svg" names a real file in the
        // temporary folder. The loader still has to return the prefixed form and not the resolved
        // path.
        QDir::setSearchPaths(QStringLiteral("zefprefix"), {prefixDir.path()});
        ForcedTheme forced(QStringLiteral("loader-a"));
        ZefIconLoader loader;
        // The false argument would turn a failed lookup into the "unknown" icon, so getting the
        // name back, even an empty one, shows that no lookup took place.
        QCOMPARE(loader.iconPath(name, ZefIconLoader::Desktop, false), name);
    }

    void unknownIcon()
    {
        ForcedTheme forced(QStringLiteral("loader-a"));
        ZefIconLoader loader;
        QCOMPARE(loader.iconPath(QStringLiteral("missing-icon"), ZefIconLoader::Desktop, true),
            QString());
        // The last argument decides what a miss gives: true an empty path, false the "unknown"
        // icon, which is found through the chain like other icons.
        QCOMPARE(loader.iconPath(QStringLiteral("missing-icon"), ZefIconLoader::Desktop, false),
            fixture("hicolor/32x32/status/unknown.png"));
    }

    void qtFallbackFolders_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // The folder "second" has this name as .xpm and as .svg, and the .svg is preferred.
        QTest::newRow("extension order") << "fallback-only"
                                         << "second/fallback-only.svg";
        // Folders outrank extensions: the .xpm in "first" wins over the .png in "second".
        QTest::newRow("folder order") << "in-both"
                                      << "first/in-both.xpm";
        QTest::newRow("name as passed in, not shortened") << "fallback-only-extra"
                                                          << "";
        // The expectation is left empty because this result lies in a theme and not in the
        // temporary folder; the test function compares it separately.
        QTest::newRow("themes first") << "b-only"
                                      << "";
    }

    void qtFallbackFolders()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        // "first/b-only.png" is a decoy: loader-b has the same name, and the copy in the fallback
        // folder must not be chosen.
        for (const char *file : {"second/fallback-only.xpm", "second/fallback-only.svg",
                 "first/in-both.xpm", "second/in-both.png", "first/b-only.png"})
            QVERIFY(zefWriteFile(dir.path() + QLatin1Char('/') + QLatin1String(file), "x"));
        const QStringList saved = QIcon::fallbackSearchPaths();
        QIcon::setFallbackSearchPaths(
            {dir.path() + QLatin1String("/first"), dir.path() + QLatin1String("/second")});
        ForcedTheme forced(QStringLiteral("loader-a"));
        ZefIconLoader loader;
        const QString path = loader.iconPath(name, ZefIconLoader::Desktop, true);
        // Restored before the comparisons, since a failing one returns and would leave Qt looking
        // in a temporary folder that is gone.
        QIcon::setFallbackSearchPaths(saved);
        if (name == QLatin1String("b-only"))
            QCOMPARE(path, fixture("loader-b/22x22/actions/b-only.png"));
        else
            QCOMPARE(
                path, expected.isEmpty() ? QString() : dir.path() + QLatin1Char('/') + expected);
    }

    void noUnknownIcon()
    {
        ForcedTheme forced(QStringLiteral("loader-c"));
        ZefIconLoader loader;
        ZefIconLoaderPrivate *d = ZefIconLoaderPrivate::get(&loader);
        // loader-c's chain is loader-c, sylvo and hicolor; only hicolor has "unknown".
        {
            // The private lookup is called directly here, so the test takes the lock itself. The
            // inner block releases it before the chain is replaced and iconPath is called.
            const ZefIconLoaderPrivate::Lock lock(d);
            QCOMPARE(d->unknownIconPath(32, 1.0), fixture("hicolor/32x32/status/unknown.png"));
        }
        // The same chain without hicolor, the one theme with "unknown".
        d->clear();
        // Rebuilds the chain by hand. Each theme is handed over as a unique_ptr, so the chain owns
        // it, and the second argument is the key it is recorded under.
        for (const char *name : {"loader-c", "sylvo"})
            d->appendTheme(
                std::make_unique<ZefIconTheme>(QLatin1String(name)), QLatin1String(name));
        // The message gives the size and the scale as passed to iconPath, 32 and 2. With no
        // "unknown" icon to fall back on, the path is empty despite the false argument.
        ignoreDebug("^Warning: could not find \"unknown\" icon for size 32 at scale 2$");
        QCOMPARE(loader.iconPath(QStringLiteral("missing-icon"), -32, false, 2.0), QString());
    }

    void invalidGroupArguments()
    {
        ForcedTheme forced(QStringLiteral("loader-a"));
        ZefIconLoader loader;
        ignoreDebug("^Invalid icon group: 6$");
        // The icon "one" exists in loader-a and false allows the "unknown" icon, so the empty path
        // can only come from the rejected group.
        QCOMPARE(loader.iconPath(QStringLiteral("one"), 6, false), QString());
        ignoreDebug("^Invalid icon group: 7$");
        QCOMPARE(loader.queryIcons(7, ZefIconLoader::Any), QStringList());
        ignoreDebug("^Invalid icon group: 99$");
        QCOMPARE(loader.queryIconsByContext(99, ZefIconLoader::Any), QStringList());
    }

    void queries()
    {
        ForcedTheme forced(QStringLiteral("loader-a"));
        ZefIconLoader loader;
        const QStringList toolbar
            = loader.queryIcons(ZefIconLoader::Toolbar, ZefIconLoader::Action);
        // Both loader-a and loader-b have edit-copy at 22x22. The earlier theme hides the later
        // one's file, while b-only, which loader-a lacks, is still listed from the parent.
        QVERIFY(toolbar.contains(fixture("loader-a/22x22/actions/edit-copy.png")));
        QVERIFY(!toolbar.contains(fixture("loader-b/22x22/actions/edit-copy.png")));
        QVERIFY(toolbar.contains(fixture("loader-b/22x22/actions/b-only.png")));
        // The toolbar size is 22 in this theme, and queryIcons leaves out an icon that exists only
        // at 16x16.
        QVERIFY(!toolbar.contains(fixture("loader-a/16x16/actions/one.png")));
        // Turning the list into a set would shrink it if a path were listed twice.
        QCOMPARE(toolbar.size(), QSet<QString>(toolbar.begin(), toolbar.end()).size());

        const QStringList small = loader.queryIcons(-16, ZefIconLoader::Any);
        QVERIFY(small.contains(fixture("loader-a/16x16/actions/one.png")));
        QVERIFY(small.contains(fixture("hicolor/16x16/apps/hicolor-app.png")));

        // The nearest size of the earliest theme wins.
        const QStringList byContext = loader.queryIconsByContext(-16, ZefIconLoader::Action);
        QVERIFY(byContext.contains(fixture("loader-a/16x16/actions/edit-copy.png")));
        QVERIFY(!byContext.contains(fixture("loader-a/22x22/actions/edit-copy.png")));
        // The result keeps the order of the chain, so loader-a's icons come before loader-b's.
        // That b-only is listed for 16 pixels, with only a 22x22 file, shows that this query
        // accepts the nearest size where queryIcons is stricter.
        QVERIFY(byContext.indexOf(fixture("loader-a/16x16/actions/one.png"))
            < byContext.indexOf(fixture("loader-b/22x22/actions/b-only.png")));
    }

    void queryIconsByDir()
    {
        QTemporaryDir dir;
        for (const char *file : {"b.svg", "A.png", "c.xpm", "d.svgz", "e.txt", "f.PNG"})
            QVERIFY(zefWriteFile(dir.path() + QLatin1Char('/') + QLatin1String(file), "x"));
        // A folder whose name ends in an image extension must not be listed as an icon.
        QDir(dir.path()).mkdir(QStringLiteral("folder.png"));
        ForcedTheme forced(QStringLiteral("loader-a"));
        ZefIconLoader loader;
        QStringList expected;
        // The expected order goes by file name and not by extension, with the capital A first;
        // e.txt is left out.
        for (const char *file : {"A.png", "b.svg", "c.xpm", "d.svgz"})
            expected << dir.path() + QLatin1Char('/') + QLatin1String(file);
        QStringList found = loader.queryIconsByDir(dir.path());
        // The test does not settle whether an upper-case extension matches, so this file is taken
        // out of the result if it was listed.
        found.removeAll(dir.path() + QLatin1String("/f.PNG"));
        QCOMPARE(found, expected);
        QCOMPARE(loader.queryIconsByDir(dir.path() + QLatin1String("/missing")), QStringList());
    }

    // GTK's bitmaps of symbolic drawings are no icons of their own: a name that would be one
    // is shortened as any other, and no query lists one.
    void gtkSymbolicBitmaps_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        // The theme has the drawing "x-symbolic", yet this name does not lead to it: shortening
        // cuts at the dash, which leaves "x".
        QTest::newRow("the bitmap's name") << "x-symbolic.symbolic" << QString();
        QTest::newRow("the bitmap's file") << "x-symbolic.symbolic.png" << QString();
        QTest::newRow("the drawing") << "x-symbolic"
                                     << "scalable/actions/x-symbolic.svg";
        // Cutting the last dash and what follows it leaves "folder-documents", an ordinary icon
        // that the theme does have.
        QTest::newRow("a bitmap without drawing, shortened") << "folder-documents-symbolic.symbolic"
                                                             << "16x16/places/folder-documents.png";
    }
    void gtkSymbolicBitmaps()
    {
        QFETCH(QString, name);
        QFETCH(QString, path);
        const QString root = appData(QStringLiteral("icons/loader-symbolic"));
        zefWriteSymbolicTheme(root);
        // A check that fails inside the helper returns only from the helper, so the test has to
        // look for the failure itself before it uses a half-written theme.
        if (QTest::currentTestFailed())
            return;
        ForcedTheme forced(QStringLiteral("loader-symbolic"));
        ZefIconLoader loader;
        const QString expected = path.isEmpty() ? path : root + QLatin1Char('/') + path;
        for (int size : {-16, -24, -32})
            QCOMPARE(loader.iconPath(name, size, true), expected);
        // hasIcon has to agree with iconPath: names whose path comes out empty are reported as
        // missing.
        QCOMPARE(loader.hasIcon(name), !path.isEmpty());

        for (int size : {-16, -24, -32}) {
            const QStringList listed = loader.queryIcons(size, ZefIconLoader::Any);
            QCOMPARE(zefGtkSymbolicBitmaps(listed), QStringList());
            // The scalable drawing must be listed at all three sizes, so filtering out the bitmaps
            // may not take it along.
            QVERIFY(listed.contains(root + QLatin1String("/scalable/actions/x-symbolic.svg")));
            QCOMPARE(zefGtkSymbolicBitmaps(loader.queryIconsByContext(size, ZefIconLoader::Any)),
                QStringList());
        }
        // The list is compared as a whole, so a bitmap lying beside this icon would make the check
        // fail.
        QCOMPARE(loader.queryIcons(-16, ZefIconLoader::Place),
            QStringList {root + QLatin1String("/16x16/places/folder-documents.png")});
        QCOMPARE(loader.queryIconsByDir(root + QLatin1String("/16x16/places")),
            QStringList {root + QLatin1String("/16x16/places/folder-documents.png")});
        QCOMPARE(loader.queryIconsByDir(root + QLatin1String("/16x16/actions")), QStringList());
    }

    void hasIcon()
    {
        ForcedTheme forced(QStringLiteral("loader-a"));
        ZefIconLoader loader;
        ZefIconLoader second;
        // Asking two loaders in turn, three times over, covers first answers as well as repeated
        // ones, for a hit and for a miss.
        for (int i = 0; i < 3; ++i) {
            QVERIFY(loader.hasIcon(QStringLiteral("edit-copy")));
            QVERIFY(second.hasIcon(QStringLiteral("edit-copy")));
            QVERIFY(!loader.hasIcon(QStringLiteral("no-such-icon")));
        }
        // The name exists only in its shortened form, and hasIcon counts that as found. The check
        // below shows which file it settled on.
        QVERIFY(loader.hasIcon(QStringLiteral("edit-copy-special")));
        QCOMPARE(ZefIconLoaderPrivate::get(&loader)->preferredIconPath(
                     QStringLiteral("edit-copy-special")),
            fixture("loader-a/22x22/actions/edit-copy.png"));
    }

    void availabilityMemory()
    {
        ForcedTheme forced(QStringLiteral("loader-a"));
        const QString late = appData("zeficonloadertest/pics/late-icon.png");
        // Removes a copy left by an earlier run, which would make the first check fail.
        QFile::remove(late);
        ZefIconLoader loader;

        // The interval is in milliseconds, so this is more than 16 minutes: a remembered miss
        // cannot expire while the test runs.
        zeficonloader_ms_between_checks = 1000000;
        QVERIFY(!loader.hasIcon(QStringLiteral("late-icon")));
        QVERIFY(!loader.hasIcon(QStringLiteral("late-icon"))); // starts the timer
        QVERIFY(zefWriteFile(late, "png"));
        // The file exists by now, but the miss is still remembered and the loader does not look
        // again.
        QVERIFY(!loader.hasIcon(QStringLiteral("late-icon")));

        // With an interval of 0 the remembered miss has run out at once, so the next call searches
        // and finds the file.
        zeficonloader_ms_between_checks = 0;
        QVERIFY(loader.hasIcon(QStringLiteral("late-icon")));

        // A found path is trusted whatever the interval.
        QVERIFY(QFile::remove(late));
        zeficonloader_ms_between_checks = 1000000;
        QVERIFY(loader.hasIcon(QStringLiteral("late-icon")));
        // Even with an interval of 0 the loader does not notice that the file is gone: the
        // interval limits how long misses are kept, not hits.
        zeficonloader_ms_between_checks = 0;
        QVERIFY(loader.hasIcon(QStringLiteral("late-icon")));
    }

    void iconPathKeepsNoMemory()
    {
        ForcedTheme forced(QStringLiteral("loader-a"));
        const QString late = appData("zeficonloadertest/pics/later-icon.png");
        ZefIconLoader loader;
        QCOMPARE(
            loader.iconPath(QStringLiteral("later-icon"), ZefIconLoader::Desktop, true), QString());
        QVERIFY(zefWriteFile(late, "png"));
        // The interval stays at the value from init, and still the new file is found at once.
        // Unlike hasIcon, iconPath searches afresh after a miss.
        QCOMPARE(loader.iconPath(QStringLiteral("later-icon"), ZefIconLoader::Desktop, true), late);
    }

    void genericIconsFile_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        const QByteArray four("# comment\n\nno colon here\ntext/x-foo:text-x-script\n");
        QTest::newRow("mapped line") << four << "text-x-foo"
                                     << "text-x-script";
        QTest::newRow("comment line") << four << "# comment"
                                      << "";
        QTest::newRow("line without colon") << four << "no colon here"
                                            << "";
        // The key is the part before the colon with its first slash turned into a dash, so "a/b/c"
        // becomes "a-b/c".
        QTest::newRow("only the first slash replaced") << QByteArray("a/b/c:d\n") << "a-b/c"
                                                       << "d";
        QTest::newRow("value kept untrimmed") << QByteArray("a/b: d \n") << "a-b"
                                              << " d ";
        // The file is read as Latin-1, where the single byte e9 is one letter; the expected value
        // spells the same letter in UTF-8 as c3 a9.
        QTest::newRow("latin-1") << QByteArray("a/b:caf\xe9\n") << "a-b"
                                 << QString::fromUtf8("caf\xc3\xa9");
        // The length is given because the data starts with a NUL byte, where a plain C string
        // would end. The lines ":" and "::" both have an empty key, and the later one wins with
        // the value ":".
        QTest::newRow("binary garbage") << QByteArray("\x00\xff:\x01\n:\n::\n", 11) << ""
                                        << ":";
        QTest::newRow("overlong line dropped") << QByteArray(1500, 'a') + ":v\n"
                                               << QString(1500, QLatin1Char('a')) << "";
        // The overlong line has to be skipped up to its end. Otherwise its remainder would run
        // into the next entry or be read as a line of its own.
        QTest::newRow("line after an overlong one") << QByteArray(1500, 'a') + ":v\nb/c:d\n"
                                                    << "b-c"
                                                    << "d";
        QTest::newRow("crlf line end") << QByteArray("a/b:c\r\n") << "a-b"
                                       << "c";
        QTest::newRow("last line without a line end") << QByteArray("x/y:z\na/b:c") << "a-b"
                                                      << "c";
        // The prefix "a/b:" has 4 bytes, the value 1019 and the line end 1, which makes exactly
        // 1024, the longest line that is still accepted.
        const QByteArray longest = QByteArray("a/b:") + QByteArray(1019, 'v') + '\n';
        QTest::newRow("line of 1 KiB with its end") << longest << "a-b" << QString(1019, 'v');
        // Here no line end follows, so the overlong line has to be recognised at the end of the
        // data too.
        QTest::newRow("line past 1 KiB at the end")
            << QByteArray(1025, 'a') + ":v" << QString(1025, 'a') << "";
    }

    void genericIconsFile()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QTemporaryDir dir;
        const QString file = dir.path() + QLatin1String("/generic-icons");
        QVERIFY(zefWriteFile(file, contents));
        ZefGenericIcons data;
        data.parseGenericIconsFiles(file);
        QCOMPARE(data.genericIconFor(key), value);
    }

    // A sparse gigabyte: only its head is read, the rest costs nothing, and later files count.
    void genericIconsHugeFile()
    {
        QTemporaryDir dir;
        const QString huge = dir.path() + QLatin1String("/huge");
        QVERIFY(zefWriteFile(huge, "text/x-head:head-icon\n"));
        {
            // The file is grown with resize and the second entry written past the end, so that
            // entry lies at 1 GiB, far beyond the first 4 MiB that are read. Leaving the block
            // closes the file before it is parsed.
            QFile file(huge);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.resize(qint64(1) << 30));
            QVERIFY(file.seek(file.size()));
            QVERIFY(file.write("\ntext/x-tail:tail-icon\n") > 0);
        }
        QVERIFY(zefWriteFile(dir.path() + QLatin1String("/next"), "text/x-next:next-icon\n"));
        ZefGenericIcons data;
        // Registered before parsing, as the warning is printed while the file is read. 4194304
        // bytes are 4 MiB.
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression("^Reading only the first 4194304 bytes of the oversized generic "
                               "icons file \".*/huge\"$"));
        data.parseGenericIconsFiles(huge);
        // The limit applies to one file, so stopping early in the first must not keep the next
        // from being read.
        data.parseGenericIconsFiles(dir.path() + QLatin1String("/next"));
        QCOMPARE(data.genericIconFor(QStringLiteral("text-x-head")), QStringLiteral("head-icon"));
        QCOMPARE(data.genericIconFor(QStringLiteral("text-x-tail")), QString());
        QCOMPARE(data.genericIconFor(QStringLiteral("text-x-next")), QStringLiteral("next-icon"));
    }

    void genericIconsLaterFileWins()
    {
        QTemporaryDir dir;
        QVERIFY(zefWriteFile(dir.path() + QLatin1String("/first"), "text/x-foo:first\n"));
        QVERIFY(zefWriteFile(dir.path() + QLatin1String("/second"), "text/x-foo:second\n"));
        ZefGenericIcons data;
        data.parseGenericIconsFiles(dir.path() + QLatin1String("/first"));
        data.parseGenericIconsFiles(dir.path() + QLatin1String("/second"));
        // A file that does not exist adds nothing and leaves the entries already read alone.
        data.parseGenericIconsFiles(dir.path() + QLatin1String("/missing"));
        QCOMPARE(data.genericIconFor(QStringLiteral("text-x-foo")), QStringLiteral("second"));
        // The shared instance has its own table, filled from the test environment, so the files
        // parsed into the local object do not affect it.
        QCOMPARE(ZefGenericIcons::self()->genericIconFor(QStringLiteral("text-x-foo")),
            QStringLiteral("text-x-script"));
    }

    void extraDesktopThemes()
    {
        ForcedTheme forced(QStringLiteral("loader-a"));
        const QString icons = ZefTestEnvironment::instance()->dataHome() + QLatin1String("/icons");
        QDir().mkpath(icons);
        // The link makes loader-cycle-y look like a theme folder named "default.desktop" in the
        // user's icons folder. It has to exist before addExtraDesktopThemes looks there.
        QVERIFY(QFile::link(fixture("loader-cycle-y"), icons + QLatin1String("/default.desktop")));
        ZefIconLoader loader;
        ZefIconLoaderPrivate *d = ZefIconLoaderPrivate::get(&loader);
        d->addExtraDesktopThemes();
        // The second call must not add the theme again, which the comparison below would show as
        // extra names.
        d->addExtraDesktopThemes();
        // The first five names are loader-a's chain. After them come the linked theme and its
        // parent, where the cycle between the two ends.
        QCOMPARE(chainNames(loader).mid(5), (QStringList {"loader-cycle-y", "loader-cycle-x"}));
        // Takes the link away again so that loaders in later tests do not pick it up.
        QFile::remove(icons + QLatin1String("/default.desktop"));
    }

    void globalLoader()
    {
        QVERIFY(ZefIconLoader::global());
        // Repeated calls return the same object, so callers share one loader and what it
        // remembers.
        QCOMPARE(ZefIconLoader::global(), ZefIconLoader::global());
        QCOMPARE(IconSize(ZefIconLoader::Small),
            ZefIconLoader::global()->currentSize(ZefIconLoader::Small));
    }
};

ZEF_TEST_MAIN_WITH_DATA(ZefIconLoaderTest, QGuiApplication, QByteArray(ZEF_TEST_DATA_DIR "/loader"))

#include "zeficonloadertest.moc"
