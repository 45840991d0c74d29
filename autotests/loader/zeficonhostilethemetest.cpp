// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Themes laid out to hurt: inheritance rings, folders that link into each other, thousands of
// sections, names that are no text, folders nobody may read and an index file of a gigabyte.
// Each must give the right answer; what they cost is measured by benchmarks/hostile-themes.sh.
#include "zefforcedtheme.h"
#include "zefgtkcachefile.h"
#include "zefindexlookups.h"
#include "zeftestenvironment.h"
#include "zefthemebuilder.h"

#include "index/zeficondirindex_p.h"
#include "index/zeficondirindexdata_p.h"
#include "loader/zeficonloader_p.h"
#include "lookup/zeficontheme_p.h"
#include "lookup/zeficonthemedir_p.h"
#include "lookup/zeficonthemeindex_p.h"
#include <zefconfig.h>
#include <zeficonloader.h>
#include <zeficontheme.h>

#include <QGuiApplication>
#include <QScopeGuard>

#include <QIcon>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

QString iconsRoot() { return ZefTestEnvironment::instance()->dataHome() + QLatin1String("/icons"); }

/// Writes the index of theme @p name inheriting @p inherits, with 32 px sections @p sections.
/// An empty @p inherits is written as an empty Inherits= line.
bool writeTheme(const QString &name, const QString &inherits, const QStringList &sections)
{
    ZefThemeBuilder theme(iconsRoot() + QLatin1Char('/') + name, name);
    theme.inherits(inherits);
    for (const QString &section : sections)
        theme.fixed(section, 32);
    return theme.write();
}

bool writeIcon(const QString &relative)
{
    return zefWriteFile(iconsRoot() + QLatin1Char('/') + relative, "icon");
}

QString iconFile(const QString &relative) { return iconsRoot() + QLatin1Char('/') + relative; }

/// Dates @p path an hour back, as installed folders are: the index shares what it read of a
/// folder with every other path to it only once the folder is that settled.
void dateBack(const QString &path)
{
    const timespec times[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
}

QStringList chainNames(ZefIconLoader &loader)
{
    QStringList names;
    for (const ZefIconTheme *theme : ZefIconLoaderPrivate::get(&loader)->mChain)
        names << theme->internalName();
    return names;
}

/// Takes from this process, for good, the rights that let root read any folder: access(),
/// which QFileInfo uses, grants root every permitted right, so they leave the permitted set too.
void dropReadOverride()
{
    __user_cap_header_struct header {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] {};
    if (syscall(SYS_capget, &header, data) != 0)
        return;
    const quint32 rights = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    data[0].effective &= ~rights;
    data[0].permitted &= ~rights;
    data[0].inheritable &= ~rights;
    syscall(SYS_capset, &header, data);
}

/// Whether the mode of @p folder keeps this process from reading it.
bool modeBinds(const QString &folder)
{
    const int fd = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0)
        close(fd);
    return fd < 0;
}

// Entries named like icons that are none: a pipe would block its reader, a device never end,
// and a folder is no picture. A link leads to what it points at.
const QStringList kNoFiles {QStringLiteral("fifo"), QStringLiteral("zero"),
    QStringLiteral("folder"), QStringLiteral("dangling")};
const QStringList kFiles {QStringLiteral("link"), QStringLiteral("real")};

/// Lays out those entries, and the files, as NAME.png in @p folder.
bool writeNoFiles(const QString &folder)
{
    const auto at = [&folder](const char *name) {
        return QByteArray(QFile::encodeName(folder) + '/' + name);
    };
    return QDir().mkpath(folder + QLatin1String("/folder.png"))
        && zefWriteFile(folder + QLatin1String("/real.png"), "icon")
        && mkfifo(at("fifo.png").constData(), 0644) == 0
        && symlink("/dev/zero", at("zero.png").constData()) == 0
        && symlink("real.png", at("link.png").constData()) == 0
        && symlink("nowhere.png", at("dangling.png").constData()) == 0;
}

/// The paths of @p names in @p folder, sorted.
QStringList pngsIn(const QString &folder, const QStringList &names)
{
    QStringList paths;
    for (const QString &name : names)
        paths << folder + QLatin1Char('/') + name + QLatin1String(".png");
    paths.sort();
    return paths;
}

// Whether asking the current theme of @p loader for @p fileName rests on a folder that is dated
// rather than watched, as one lookup of its own.
bool isDatedLookup(ZefIconLoader &loader, const QString &fileName)
{
    ZefLookupScope scope;
    ZefIconThemePrivate::get(loader.theme())->mIndex->presenceInScope(scope, fileName);
    return scope.uncertainChecks() != 0;
}

} // namespace

class ZefIconHostileThemeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void inheritanceRing_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("inherits itself") << 1;
        QTest::newRow("through ten others") << 11;
    }
    void inheritanceRing()
    {
        QFETCH(int, length);
        const QString prefix = QStringLiteral("ring%1-").arg(length);
        QStringList ring;
        for (int i = 0; i < length; ++i) {
            ring << prefix + QString::number(i);
            QVERIFY(writeTheme(
                ring.last(), prefix + QString::number((i + 1) % length), {QStringLiteral("apps")}));
            QVERIFY(QDir().mkpath(iconFile(ring.last() + QLatin1String("/apps"))));
        }
        QVERIFY(
            writeIcon(ring.last() + QLatin1String("/apps/") + prefix + QLatin1String("end.png")));
        const ForcedTheme forced(ring.first());
        ZefIconLoader loader;
        const QStringList chain = chainNames(loader);
        QCOMPARE(chain.mid(0, length), ring);
        // The root is keyed by its bare name, a parent by name and application name, so the
        // root reached again gets one more node; every other theme comes once.
        for (const QString &name : chain) {
            const int expected = name == ring.first() ? 2 : 1;
            QVERIFY2(chain.count(name) == expected, qPrintable(chain.join(QLatin1Char(' '))));
        }
        QCOMPARE(loader.iconPath(prefix + QLatin1String("end"), -32, true),
            iconFile(ring.last() + QLatin1String("/apps/") + prefix + QLatin1String("end.png")));
        QCOMPARE(loader.iconPath(QStringLiteral("zef-nowhere"), -32, true), QString());
    }

    // Base folders in a ring, a section that is a link to another, one reached through a
    // link to itself, and icon files linked in a ring between two sections.
    void linkedFolders()
    {
        const QString theme = iconsRoot() + QLatin1String("/linked");
        QVERIFY(writeTheme(QStringLiteral("linked"), QStringLiteral("loop-x"),
            {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                QStringLiteral("self/loop/loop")}));
        QVERIFY(QFile::link(QStringLiteral("loop-y"), iconsRoot() + QLatin1String("/loop-x")));
        QVERIFY(QFile::link(QStringLiteral("loop-x"), iconsRoot() + QLatin1String("/loop-y")));
        for (const char *folder : {"/a", "/b", "/self"})
            QVERIFY(QDir().mkpath(theme + QLatin1String(folder)));
        QVERIFY(QFile::link(QStringLiteral("."), theme + QLatin1String("/self/loop")));
        QVERIFY(QFile::link(QStringLiteral("a"), theme + QLatin1String("/c")));
        QVERIFY(writeIcon(QStringLiteral("linked/self/present.png")));
        QStringList ringNames;
        for (int i = 0; i < 8; ++i) {
            const QString file = QStringLiteral("ring-%1.png").arg(i);
            QVERIFY(
                QFile::link(QLatin1String("../b/") + file, theme + QLatin1String("/a/") + file));
            QVERIFY(
                QFile::link(QLatin1String("../a/") + file, theme + QLatin1String("/b/") + file));
            ringNames << QStringLiteral("ring-%1").arg(i);
        }
        for (const char *folder : {"/a", "/b", "/self"})
            dateBack(theme + QLatin1String(folder));

        const ForcedTheme forced(QStringLiteral("linked"));
        ZefIconLoader loader;
        QCOMPARE(chainNames(loader).first(), QStringLiteral("linked"));
        QVERIFY(!chainNames(loader).contains(QStringLiteral("loop-x")));
        const QString present = theme + QLatin1String("/self/loop/loop/present.png");
        QCOMPARE(loader.iconPath(QStringLiteral("present"), -32, true), present);
        for (const QString &name : qAsConst(ringNames))
            QCOMPARE(loader.iconPath(name, -32, true), QString());
        QCOMPARE(loader.queryIconsByContext(-32, ZefIconLoader::Any), QStringList {present});
        // Watched folders that lead into each other are as certain as any others.
        const QString ringFile = theme + QLatin1String("/a/ring-0.png");
        QVERIFY(!zefIndexExists(ringFile));
        ZefLookupScope scope;
        QVERIFY(!ZefIconDirIndex::existsInScope(scope, ringFile));
        QCOMPARE(scope.uncertainChecks(), quint64(0));
    }

    // Directory numbers must not wrap: the same folder listed past the 65,536th directory.
    void manyDirectoriesOfOneIndex()
    {
        const QString folder = iconsRoot() + QLatin1String("/wide");
        QVERIFY(writeIcon(QStringLiteral("wide/apps/only.png")));
        QVERIFY(zefWriteFile(folder + QLatin1String("/index.theme"), "[apps]\nSize=32\n"));
        const ZefSharedConfigPtr config = ZefSharedConfig::openConfig(
            folder + QLatin1String("/index.theme"), ZefConfig::SimpleConfig);
        const ZefConfigGroup group(config, QStringLiteral("apps"));
        constexpr int count = 70000;
        std::vector<std::unique_ptr<ZefIconThemeDir>> owned;
        QVector<const ZefIconThemeDir *> dirs;
        // All but the last folder miss the file; the last is the one that holds it.
        for (int i = 0; i < count; ++i) {
            owned.emplace_back(new ZefIconThemeDir(folder + QLatin1Char('/'),
                i == count - 1 ? QStringLiteral("apps") : QStringLiteral("none"), group));
            dirs.append(owned.back().get());
        }
        ZefIconThemeIndex index(dirs);
        ZefLookupScope scope;
        const ZefDirPresence presence = index.presenceInScope(scope, QStringLiteral("only.png"));
        QVERIFY(presence.has(count - 1));
        QVERIFY(!presence.has((count - 1) % 65536));
        QVERIFY(!presence.mustAsk((count - 1) % 65536));
    }

    // Thousands of sections, half of them with a folder: answers and listings follow changes.
    void manySections()
    {
        QStringList sections;
        for (int i = 0; i < 4000; ++i)
            sections << QStringLiteral("s%1").arg(i);
        QVERIFY(writeTheme(QStringLiteral("many"), QString(), sections));
        for (int i = 0; i < sections.size(); i += 2)
            QVERIFY(QDir().mkpath(iconFile(QLatin1String("many/") + sections[i])));
        QVERIFY(writeIcon(QStringLiteral("many/s3998/last.png")));
        const ForcedTheme forced(QStringLiteral("many"));
        ZefIconLoader loader;
        QCOMPARE(loader.theme()->internalName(), QStringLiteral("many"));
        QCOMPARE(
            loader.iconPath(QStringLiteral("last"), -32, true), iconFile("many/s3998/last.png"));
        QCOMPARE(loader.iconPath(QStringLiteral("zef-nowhere"), -32, true), QString());
        QCOMPARE(loader.queryIcons(-32, ZefIconLoader::Any),
            QStringList {iconFile("many/s3998/last.png")});
        QVERIFY(writeIcon(QStringLiteral("many/s0/first.png")));
        QCOMPARE(loader.queryIconsByContext(-32, ZefIconLoader::Any),
            (QStringList {iconFile("many/s0/first.png"), iconFile("many/s3998/last.png")}));
        QCOMPARE(
            loader.iconPath(QStringLiteral("first"), -32, true), iconFile("many/s0/first.png"));
    }

    // So many folders at once that the first read dates them instead of watching them: a change
    // is seen all the same, and from the next lookup on they are watched, so certain. Alike
    // when an earlier process stored their listings.
    void folderReadInBulkFollowsChanges_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("read") << false;
        QTest::newRow("stored") << true;
    }
    void folderReadInBulkFollowsChanges()
    {
        QFETCH(bool, stored);
        const QString theme = stored ? QStringLiteral("bulkstored") : QStringLiteral("bulk");
        QStringList sections;
        for (int i = 0; i < 2500; ++i)
            sections << QStringLiteral("b%1").arg(i);
        QVERIFY(writeTheme(theme, QString(), sections));
        for (const QString &section : qAsConst(sections)) {
            QVERIFY(QDir().mkpath(iconFile(theme + QLatin1Char('/') + section)));
            dateBack(iconFile(theme + QLatin1Char('/') + section));
        }
        const ForcedTheme forced(theme);
        if (stored) {
            ZefIconLoader earlier;
            earlier.iconPath(QStringLiteral("first"), -32, true);
            QVERIFY(ZefIconDirIndex::persistForTests());
            ZefIconDirIndex::setPersistentForTests(true); // everything known is forgotten
        }
        ZefIconLoader loader;
        QVERIFY(isDatedLookup(loader, QStringLiteral("first.png")));
        QVERIFY(writeIcon(theme + QLatin1String("/b5/first.png")));
        QCOMPARE(loader.iconPath(QStringLiteral("first"), -32, true),
            iconFile(theme + QLatin1String("/b5/first.png")));
        QVERIFY(!isDatedLookup(loader, QStringLiteral("zef-nowhere.png")));
        QCOMPARE(loader.iconPath(QStringLiteral("zef-nowhere"), -32, true), QString());
        QVERIFY(writeIcon(theme + QLatin1String("/b2400/second.png")));
        QCOMPARE(loader.iconPath(QStringLiteral("second"), -32, true),
            iconFile(theme + QLatin1String("/b2400/second.png")));
    }

    void entriesThatAreNoFiles_data()
    {
        QTest::addColumn<QString>("known"); // how the index knows the folder
        QTest::addColumn<int>("state");
        QTest::newRow("read") << "read" << int(ZefFolderRecord::Listed);
        QTest::newRow("asked, without the index") << "asked" << int(ZefFolderRecord::Unknown);
        QTest::newRow("asked name by name, a large folder")
            << "large" << int(ZefFolderRecord::Probed);
        QTest::newRow("seeded from a GTK cache that names them")
            << "seeded" << int(ZefFolderRecord::Seeded);
        QTest::newRow("stored by an earlier process") << "stored" << int(ZefFolderRecord::Stored);
    }

    // Only a regular file, after links are followed, is an icon: however the index knows its
    // folder, the others are neither found nor listed.
    void entriesThatAreNoFiles()
    {
        QFETCH(QString, known);
        QFETCH(int, state);
        const QString theme = QLatin1String("nofiles-") + known;
        QVERIFY(writeTheme(theme, QString(), {QStringLiteral("actions")}));
        const QString folder = iconFile(theme + QLatin1String("/actions"));
        QVERIFY(writeNoFiles(folder));
        QStringList fillers;
        if (known == QLatin1String("large")) {
            for (int i = 0; i < 1000; ++i)
                fillers << QStringLiteral("filler-of-a-large-folder-%1").arg(i, 4, 10, QChar('0'));
            for (const QString &filler : qAsConst(fillers))
                QVERIFY(zefWriteFile(
                    folder + QLatin1Char('/') + filler + QLatin1String(".png"), "icon"));
        }
        if (known == QLatin1String("seeded")) {
            QList<QPair<QByteArray, QList<QPair<int, int>>>> cached;
            for (const QString &name : kNoFiles + kFiles)
                cached.append({name.toUtf8(), {{0, ZefGtkIconCache::Png}}});
            QVERIFY(zefWriteFile(iconFile(theme + QLatin1String("/icon-theme.cache")),
                gtkCache({QStringLiteral("actions")}, cached)));
        }
        dateBack(folder);
        const ForcedTheme forced(theme);
        if (known == QLatin1String("stored")) {
            ZefIconLoader earlier;
            earlier.iconPath(QStringLiteral("real"), -32, true);
            QVERIFY(ZefIconDirIndex::persistForTests());
            ZefIconDirIndex::setPersistentForTests(true); // everything known is forgotten
        }
        ZefIconDirIndex::setEnabledForTests(known != QLatin1String("asked"));
        const auto enable = qScopeGuard([] { ZefIconDirIndex::setEnabledForTests(true); });

        ZefIconLoader loader;
        for (const QString &name : kNoFiles) {
            QCOMPARE(loader.iconPath(name, -32, true), QString());
            QVERIFY2(!loader.hasIcon(name), qPrintable(name));
            QCOMPARE(loader.iconPath(name + QLatin1String(".png"), -32, true), QString());
        }
        for (const QString &name : kFiles)
            QCOMPARE(loader.iconPath(name, -32, true), pngsIn(folder, {name}).first());
        QCOMPARE(
            int(ZefIconDirIndexData::self()->stateOfForTests(QFile::encodeName(folder))), state);
        QStringList listed = loader.queryIcons(-32, ZefIconLoader::Any);
        listed.sort();
        QCOMPARE(listed, pngsIn(folder, kFiles + fillers));
        QCOMPARE(loader.queryIconsByDir(folder), pngsIn(folder, kFiles + fillers));
    }

    void picturesThatAreNoFiles_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("a relative search path") << "pixmaps";
        QTest::newRow("an absolute search path") << "absolute";
        QTest::newRow("Qt's fallback folders") << "fallback";
    }

    // The pictures of an application and Qt's fallback folders hold only regular files too.
    void picturesThatAreNoFiles()
    {
        QFETCH(QString, where);
        const QString folder = ZefTestEnvironment::instance()->dataHome() + QLatin1String("/")
            + (where == QLatin1String("pixmaps") ? where : QLatin1String("pictures-") + where);
        QVERIFY(writeNoFiles(folder));
        dateBack(folder);
        const QStringList fallbacks = QIcon::fallbackSearchPaths();
        const auto restore = qScopeGuard([&] { QIcon::setFallbackSearchPaths(fallbacks); });
        if (where == QLatin1String("fallback"))
            QIcon::setFallbackSearchPaths({folder});
        QVERIFY(writeTheme(QStringLiteral("pictures"), QString(), {QStringLiteral("actions")}));
        QVERIFY(QDir().mkpath(iconFile(QStringLiteral("pictures/actions"))));
        const ForcedTheme forced(QStringLiteral("pictures"));
        ZefIconLoader loader(QStringLiteral("nofiles"),
            where == QLatin1String("absolute") ? QStringList {folder} : QStringList());
        const int group = where == QLatin1String("fallback") ? -32 : int(ZefIconLoader::User);
        for (const QString &name : kNoFiles)
            QCOMPARE(loader.iconPath(name, group, true), QString());
        for (const QString &name : kFiles)
            QCOMPARE(loader.iconPath(name, group, true), pngsIn(folder, {name}).first());
    }

    // A newline is part of a name like any other character; bytes that are not UTF-8 spell
    // no QString, so such files can neither be asked for nor listed.
    void oddNames()
    {
        QVERIFY(writeTheme(QStringLiteral("odd"), QString(), {QStringLiteral("apps")}));
        const QString apps = iconFile("odd/apps/");
        QVERIFY(writeIcon(QStringLiteral("odd/apps/plain.png")));
        QVERIFY(writeIcon(QStringLiteral("odd/apps/new\nline.png")));
        QVERIFY(writeIcon(QStringLiteral("odd/apps/.hidden.png")));
        const QList<QByteArray> undecodable = {"\xff\xfe.png", "caf\xe9.svg"};
        // QDir cannot spell these names to remove them.
        const auto removeUndecodable = qScopeGuard([&] {
            for (const QByteArray &name : undecodable)
                unlink(QByteArray(QFile::encodeName(apps) + name).constData());
        });
        for (const QByteArray &name : undecodable) {
            const int fd = open(
                QByteArray(QFile::encodeName(apps) + name).constData(), O_CREAT | O_WRONLY, 0644);
            QVERIFY(fd >= 0);
            close(fd);
        }
        const ForcedTheme forced(QStringLiteral("odd"));
        ZefIconLoader loader;
        QCOMPARE(loader.iconPath(QStringLiteral("new\nline"), -32, true),
            apps + QLatin1String("new\nline.png"));
        QCOMPARE(loader.iconPath(QString::fromUtf8("caf\xef\xbf\xbd"), -32, true), QString());
        QStringList listed = loader.queryIcons(-32, ZefIconLoader::Any);
        listed.sort();
        QCOMPARE(listed,
            (QStringList {
                apps + QLatin1String("new\nline.png"), apps + QLatin1String("plain.png")}));
    }

    // A gigabyte of holes is no settings file: the theme is not valid and hicolor stands in.
    void sparseIndexFile()
    {
        QVERIFY(QDir().mkpath(iconFile("huge")));
        QFile index(iconFile("huge/index.theme"));
        QVERIFY(index.open(QIODevice::WriteOnly) && index.resize(qint64(1) << 30));
        index.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Ignoring oversized settings file"));
        QVERIFY(!ZefIconTheme(QStringLiteral("huge"), QString(), QString()).isValid());
        QVERIFY(QFile::remove(index.fileName()));
    }

    // Last, as root gives up reading what it may not. Modes are honoured: a folder nobody may read
    // holds nothing, one that may only be searched answers for the names asked, and neither is
    // listed nor warned about.
    void unreadableFolders()
    {
        QVERIFY(writeTheme(QStringLiteral("locked"), QString(),
            {QStringLiteral("closed"), QStringLiteral("searchonly"), QStringLiteral("open")}));
        QVERIFY(writeIcon(QStringLiteral("locked/closed/hidden.png")));
        QVERIFY(writeIcon(QStringLiteral("locked/searchonly/seen.png")));
        QVERIFY(writeIcon(QStringLiteral("locked/open/shown.png")));
        QVERIFY(chmod(QFile::encodeName(iconFile("locked/closed")).constData(), 0) == 0);
        QVERIFY(chmod(QFile::encodeName(iconFile("locked/searchonly")).constData(), 0111) == 0);
        // Root keeps owning the folders, so it can give them their modes back afterwards.
        const auto reopen = qScopeGuard([] {
            chmod(QFile::encodeName(iconFile("locked/closed")).constData(), 0755);
            chmod(QFile::encodeName(iconFile("locked/searchonly")).constData(), 0755);
        });
        dropReadOverride();
        if (!modeBinds(iconFile("locked/closed")))
            QSKIP("this process reads every folder whatever its mode");
        const ForcedTheme forced(QStringLiteral("locked"));
        ZefIconLoader loader;
        for (int pass = 0; pass < 2; ++pass) {
            QCOMPARE(loader.iconPath(QStringLiteral("hidden"), -32, true), QString());
            QCOMPARE(loader.iconPath(QStringLiteral("seen"), -32, true),
                iconFile("locked/searchonly/seen.png"));
            QCOMPARE(loader.queryIcons(-32, ZefIconLoader::Any),
                QStringList {iconFile("locked/open/shown.png")});
        }
    }
};

ZEF_TEST_GUI_MAIN(ZefIconHostileThemeTest)

#include "zeficonhostilethemetest.moc"
