// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The folder index against QFileInfo on awkward entries, while entries come and go (watched
// and by time), and GTK icon-theme.cache files that are fresh, stale, damaged or foreign.
#include "zefgtkcachefile.h"
#include "zefindexlookups.h"
#include "zefsymbolictheme.h"
#include "zeftestenvironment.h"
#include "zefthemebuilder.h"

#include "index/zeffolderchecks_p.h"
#include "index/zefgtkiconcache_p.h"
#include "index/zeficondirindex_p.h"
#include "index/zeficondirindexdata_p.h"
#include "index/zeficonpathmemo_p.h"
#include "index/zefmappedfile_p.h"
#include <zeficontheme.h>

#include <QtEndian>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/// Every check of @p path agrees with QFileInfo.
void verifyLikeFileInfo(const QString &path)
{
    // QCOMPARE returns from this helper alone when it fails, so a caller that has more to do
    // afterwards must ask QTest::currentTestFailed() itself.
    QCOMPARE(zefIndexExists(path), QFileInfo::exists(path));
    // isFile() follows links and is true for regular files only, so a folder or a named pipe
    // exists but is no file. Comparing both answers catches an index that knows a name but not its
    // kind.
    QCOMPARE(zefIndexIsFile(path), QFileInfo(path).isFile());
}

/// A theme in @p root named @p name with the one folder 16x16/apps.
ZefThemeBuilder appsTheme(const QString &root, const QString &name)
{
    // The builder is handed back unwritten. Callers may chain more files to it and must call
    // write() and check its result.
    return ZefThemeBuilder(root, name).fixed(QStringLiteral("16x16/apps"), 16);
}

} // namespace

// Compares what the folder index answers with what the disk says, first path by path, then through
// whole icon themes. The path tests share one temporary folder filled by initTestCase(), while the
// theme tests each write a theme of their own below the test data home, so that nothing remembered
// for one row can answer another. Tests about where an answer comes from also check the state the
// index holds for the folder, because a right path alone would not show it. The index and its
// switches are global to the process, and cleanup() puts back the two that tests turn off.
class ZefIconDirIndexTest : public QObject
{
    Q_OBJECT

private:
    /// Where a theme's folders are known from, in gtkSymbolicBitmapsAreNoIcons().
    enum Source { Read, Stored, GtkCache, Disk };

    // Shared by all rows that use it, so a test that moves something in "f" or "other" has to put
    // it back.
    QTemporaryDir mDir;

    // Comes without a trailing slash; callers add their own.
    QString folder() const { return mDir.path() + QLatin1String("/f"); }

private Q_SLOTS:
    // Runs once before the tests. It makes one entry of each awkward kind, and these must stay as
    // they are because later tests name them directly.
    void initTestCase()
    {
        // mkpath() makes "f" on the way. A folder named like an icon shows whether the kind is
        // taken from the disk or merely from the ending.
        QDir(mDir.path()).mkpath(QStringLiteral("f/dir.png"));
        QDir(mDir.path()).mkpath(QStringLiteral("other"));
        QVERIFY(zefWriteFile(folder() + QLatin1String("/file.png"), "x"));
        QVERIFY(zefWriteFile(mDir.path() + QLatin1String("/other/target.svg"), "x"));
        // A relative link target is stored as written and resolved from the link's own folder, so
        // "file.png" means f/file.png and not a file in the current directory.
        QVERIFY(QFile::link(QStringLiteral("file.png"), folder() + QLatin1String("/link.png")));
        QVERIFY(
            QFile::link(QStringLiteral("nowhere.png"), folder() + QLatin1String("/dangling.png")));
        // Links to a folder with an icon's name: following the link must give a folder, not a
        // file.
        QVERIFY(QFile::link(QStringLiteral("dir.png"), folder() + QLatin1String("/dirlink.png")));
        QVERIFY(QFile::link(
            QStringLiteral("../other/target.svg"), folder() + QLatin1String("/far.svg")));
        // A pipe exists without being a regular file, so zefIndexExists() and zefIndexIsFile()
        // have to differ here.
        QVERIFY(mkfifo(QFile::encodeName(folder() + QLatin1String("/pipe.png")).constData(), 0600)
            == 0);
    }

    // Runs after each data row, also when a check failed and left the test early. Tests can
    // therefore switch the index or its watching off without switching them on again.
    void cleanup()
    {
        ZefIconDirIndex::setEnabledForTests(true);
        ZefIconDirIndex::setWatchingForTests(true);
    }

    // Paths asked together, most below one folder that is then read once, are answered as
    // each alone would be: links, names listed twice, "." and ".." and names not there.
    void foldersAskedTogether()
    {
        // The positions matter below: 0 and 8 are both "dir.png", 1 is the file, 4 the link to a
        // folder and 7 the missing name. The last two paths lie outside the common folder.
        QVector<QString> paths;
        for (const char *name : {"dir.png", "file.png", "link.png", "dangling.png", "dirlink.png",
                 "far.svg", "pipe.png", "missing", "dir.png", "dir.png/", ".", ".."})
            paths << folder() + QLatin1Char('/') + QLatin1String(name);
        paths << mDir.path() + QLatin1String("/other") << mDir.path() + QLatin1String("/none");
        const QVector<bool> together = zefAreFolders(paths);
        // The answers are matched to the paths by position, so a dropped duplicate would shift all
        // that follow it. The size is checked first, as the loop reads both lists with one index.
        QCOMPARE(together.size(), paths.size());
        for (int i = 0; i < paths.size(); ++i)
            QVERIFY2(together[i] == zefIsFolder(paths[i]), qPrintable(paths[i]));
        // Fixed answers as well, since the loop would also pass if both functions were wrong in
        // the same way. Position 8 repeats position 0 and must be answered again.
        QVERIFY(together[0] && together[4] && !together[1] && !together[7] && together[8]);
    }

    void answersLikeFileInfo_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::newRow("regular file") << "f/file.png";
        QTest::newRow("folder named like an icon") << "f/dir.png";
        QTest::newRow("link to a file") << "f/link.png";
        QTest::newRow("dangling link") << "f/dangling.png";
        QTest::newRow("link to a folder") << "f/dirlink.png";
        QTest::newRow("link into another folder") << "f/far.svg";
        QTest::newRow("named pipe") << "f/pipe.png";
        QTest::newRow("absent name") << "f/absent.png";
        // Two levels are missing here, so there is not even a parent folder whose listing could
        // show that the name is absent.
        QTest::newRow("in a missing folder") << "nothere/deeper/x.png";
        // The parent exists but is a regular file, which cannot be listed like a folder.
        QTest::newRow("below a file") << "f/file.png/x.png";
        QTest::newRow("dot") << "f/.";
        QTest::newRow("dot dot") << "f/..";
        QTest::newRow("trailing slash") << "f/dir.png/";
        // dir.png is a real folder, so ".." leads back to "f" and the path names f/file.png, which
        // exists.
        QTest::newRow("through dot dot") << "f/dir.png/../file.png";
        QTest::newRow("double slash") << "f//file.png";
        // 300 characters are more than the 255 bytes common file systems allow for a name, so the
        // system reports an error other than a plain missing entry.
        QTest::newRow("very long name") << QStringLiteral("f/") + QString(300, QLatin1Char('n'));
    }
    void answersLikeFileInfo()
    {
        QFETCH(QString, relative);
        for (int pass = 0; pass < 2; ++pass) { // the second answers from memory
            verifyLikeFileInfo(mDir.path() + QLatin1Char('/') + relative);
            // Without this the second pass would still run after a failure in the first, since the
            // helper's QCOMPARE left only the helper.
            if (QTest::currentTestFailed())
                return;
        }
    }

    void answersPathsItCannotIndex_data()
    {
        QTest::addColumn<QString>("path");
        // A relative path depends on the current directory, so the same text can mean different
        // files at different times.
        QTest::newRow("relative") << "f/file.png";
        QTest::newRow("resource") << ":/nothing/here.png";
        QTest::newRow("empty") << "";
        // A C string ends at the NUL and would name "/tmp/a" instead. The answer must be about the
        // whole text.
        QTest::newRow("NUL inside") << QStringLiteral("/tmp/a") + QChar(0) + QStringLiteral("b");
    }
    void answersPathsItCannotIndex()
    {
        QFETCH(QString, path);
        verifyLikeFileInfo(path);
    }

    void seesChangesBeforeEachLookup_data()
    {
        QTest::addColumn<bool>("watching");
        QTest::newRow("inotify") << true;
        QTest::newRow("modification times") << false;
    }
    void seesChangesBeforeEachLookup()
    {
        QFETCH(bool, watching);
        // Set before the first lookup, so that the folders of this row are met in the mode under
        // test.
        ZefIconDirIndex::setWatchingForTests(watching);
        // Each row has a base of its own; otherwise the second would find the folders the first
        // one left and could not begin with a missing parent.
        const QString base = mDir.path() + QLatin1String(watching ? "/w" : "/t");
        const QString file = base + QLatin1String("/late/new.png");
        const QString far = mDir.path() + QLatin1String("/other/target.svg");
        const QString link = folder() + QLatin1String("/far.svg");
        // Neither the file nor the two folders above it exist yet. The index has to notice later
        // that they appear, though there is nothing to watch or date at that place now.
        QVERIFY(!zefIndexExists(file));
        QVERIFY(zefIndexExists(link));
        QVERIFY(QDir().mkpath(base + QLatin1String("/late")));
        // Still absent, but for another reason: the folder is there now and is empty.
        QVERIFY(!zefIndexExists(file));
        QVERIFY(zefWriteFile(file, "x"));
        QVERIFY(zefIndexExists(file));
        QVERIFY(zefIndexIsFile(file));
        QVERIFY(QFile::remove(file));
        QVERIFY(!zefIndexExists(file));
        // Makes a folder with the very name the file had. An index that remembered the kind along
        // with the name would still call it a file.
        QVERIFY(QDir().mkpath(file));
        QVERIFY(zefIndexExists(file));
        QVERIFY(!zefIndexIsFile(file));
        QVERIFY(QDir().rmdir(file));
        QVERIFY(!zefIndexExists(file));
        // A link answers for its target, in a folder of its own.
        QVERIFY(QFile::rename(far, far + QLatin1String(".moved")));
        // The rename changes "other" only; the folder holding the link keeps its entries and its
        // modification time. The answer can turn only if the target's folder is followed too.
        QVERIFY(!zefIndexExists(link));
        // Put back because the next row and other tests use the same target.
        QVERIFY(QFile::rename(far + QLatin1String(".moved"), far));
        QVERIFY(zefIndexExists(link));
    }

    // The folder's own mode decides whether its names can be reached, so changing it must
    // make the index look again; the parent's watch tells, or the folder's own where the
    // parent is too large to watch.
    void seesTheFolderModeChange_data()
    {
        QTest::addColumn<int>("siblings");
        QTest::newRow("small parent") << 0;
        QTest::newRow("large parent") << 900;
    }
    void seesTheFolderModeChange()
    {
        QFETCH(int, siblings);
        // The number of siblings goes into the name, so the two rows have separate parents.
        const QString base = mDir.path() + QStringLiteral("/moded%1").arg(siblings);
        const QString file = base + QLatin1String("/in/a.png");
        // Written before the siblings, which only serve to make the parent larger; "in" is the
        // folder whose mode changes.
        QVERIFY(zefWriteFile(file, "x"));
        for (int i = 0; i < siblings; ++i)
            QVERIFY(QDir().mkpath(base + QStringLiteral("/sibling-with-a-long-name-%1").arg(i)));
        QVERIFY(zefIndexExists(file));
        // Taken after a first lookup has made the folder known. The repeated lookup must leave the
        // number alone, which shows that a difference further down comes from the mode change.
        const quint64 before = zefIndexGeneration();
        QVERIFY(zefIndexExists(file));
        QCOMPARE(zefIndexGeneration(), before);
        // Mode 0700 still lets the owner in, so the file is found before and after. Only the
        // generation number can show that the index looked again.
        QVERIFY(chmod(QFile::encodeName(base + QLatin1String("/in")).constData(), 0700) == 0);
        QVERIFY(zefIndexExists(file));
        QVERIFY(zefIndexGeneration() != before);
    }

    // A step that finds its path with a check the old way, one that asks the disk and counts
    // itself nowhere: the memo keeps a path only when the index itself knows the file in a
    // watched folder, so the file's removal is seen by the next lookup wherever it was.
    void memoKeepsNoPathBehindTheIndexsBack_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("remembered");
        QTest::newRow("folder the index never read") << "unread" << true;
        QTest::newRow("folder the index watches") << "watched" << true;
        QTest::newRow("folder the index dates") << "dated" << false;
    }
    void memoKeepsNoPathBehindTheIndexsBack()
    {
        QFETCH(QString, where);
        QFETCH(bool, remembered);
        // Must come before the index meets the folder. Without watching it can tell changes by
        // modification times only, and then the memo may not keep the path.
        ZefIconDirIndex::setWatchingForTests(where != QLatin1String("dated"));
        const QString file
            = mDir.path() + QLatin1String("/behind-") + where + QLatin1String("/a.png");
        QVERIFY(zefWriteFile(file, "x"));
        // Only this row lets the index see the file beforehand. In the "unread" row it first hears
        // of the folder through the memo's step.
        if (where == QLatin1String("watched"))
            QVERIFY(zefIndexIsFile(file));
        ZefIconPathMemo memo;
        // One lookup as a caller does it: ask the memo, and on a miss find the path and hand it to
        // keep(). The arguments stay the same, so repeated calls ask the same question, and each
        // call has a fresh scope.
        const auto lookup = [&] {
            ZefLookupScope scope;
            ZefIconPathMemo::Step step(&memo, scope, ZefIconPathMemo::ChainWalk,
                QStringLiteral("a"), 32, 1.0, Qt::LeftToRight, QStringList());
            QString path;
            if (step.found(&path))
                return path;
            // Goes past the index, and so nothing in the scope tells that the disk was asked. An
            // absent file gives an empty path, which is handed to keep() as well.
            path = QFileInfo(file).isFile() ? file : QString();
            step.keep(path);
            return path;
        };
        // The counter belongs to the class and not to this memo, so earlier rows may have raised
        // it; only the difference counts.
        const quint64 given = ZefIconPathMemo::answersGivenForTests();
        // The first round has to go to the disk because the memo is new. The later two can be
        // answered from it, if the path was kept.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(lookup(), file);
        QCOMPARE(ZefIconPathMemo::answersGivenForTests() > given, remembered);
        // The removal is not announced to the memo. In all three rows the next lookup must come
        // back empty, whether or not the path had been remembered.
        QVERIFY(QFile::remove(file));
        QCOMPARE(lookup(), QString());
    }

    // A folder's icons listed from its own listing and from the listing an earlier process
    // stored are those QDir lists: files after following links, no hidden names, only the
    // icon patterns.
    void listsIconsLikeQDir_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("read") << false;
        QTest::newRow("stored") << true;
    }
    void listsIconsLikeQDir()
    {
        QFETCH(bool, stored);
        // A theme for each row, so the "stored" row cannot profit from a folder the other row has
        // already read.
        const QString theme = stored ? QStringLiteral("listedstored") : QStringLiteral("listed");
        const QString root
            = ZefTestEnvironment::instance()->dataHome() + QLatin1String("/icons/") + theme;
        // Ends with a slash so that names can be appended directly; the index knows the folder
        // without it, hence chopped(1) below.
        const QString apps = root + QLatin1String("/16x16/apps/");
        QVERIFY(appsTheme(root, QStringLiteral("L")).write());
        for (const char *file : {"a.png", "b.SVG", "c.svgz", ".hidden.png", "readme.txt"})
            QVERIFY(zefWriteFile(apps + QLatin1String(file), "x"));
        QVERIFY(QDir().mkpath(apps + QLatin1String("dir.png")));
        QVERIFY(QFile::link(QStringLiteral("a.png"), apps + QLatin1String("link.png")));
        QVERIFY(QFile::link(QStringLiteral("gone.png"), apps + QLatin1String("dangling.png")));
        // The number is an age, so this dates the folder back. It has to follow the last entry
        // made, as creating one would bring the modification time up to now again.
        setTime(apps, 100);
        const ZefIconTheme icons(theme, QString(), QString());
        // With the index off the theme lists from the disk, which gives the list to compare with.
        ZefIconDirIndex::setEnabledForTests(false);
        QStringList expected = icons.queryIcons(16);
        ZefIconDirIndex::setEnabledForTests(true);
        // Both lists are sorted because their order is not part of the promise.
        expected.sort();
        if (stored) {
            // The order matters: this query makes the index read the folder, persisting writes
            // down what it knows, and only then is the memory emptied. The query after that has to
            // use the store.
            icons.queryIcons(16);
            QVERIFY(ZefIconDirIndex::persistForTests());
            ZefIconDirIndex::setPersistentForTests(true); // everything known is forgotten
        }
        QStringList actual = icons.queryIcons(16);
        actual.sort();
        QCOMPARE(actual, expected);
        // Equal lists would also come from reading the folder afresh. The state shows that the
        // answer came from the source the row names.
        QCOMPARE(ZefIconDirIndexData::self()->stateOfForTests(QFile::encodeName(apps.chopped(1))),
            stored ? ZefFolderRecord::Stored : ZefFolderRecord::Listed);
    }

    // GTK's bitmaps of symbolic drawings ("x-symbolic.symbolic.png") are neither found nor
    // listed, whether the folders are read, stored by an earlier process (which keeps every
    // entry, so a store written while they still counted holds them too), answered from GTK's
    // icon-theme.cache (which files them as the icons "x-symbolic.symbolic") or asked on disk.
    void gtkSymbolicBitmapsAreNoIcons_data()
    {
        // Passed as int, like the state, so neither enum needs to be known to Qt's meta type
        // system.
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("state");
        QTest::newRow("read") << int(Read) << int(ZefFolderRecord::Listed);
        QTest::newRow("stored") << int(Stored) << int(ZefFolderRecord::Stored);
        QTest::newRow("GTK cache") << int(GtkCache) << int(ZefFolderRecord::Seeded);
        // With the index off there is no folder state to compare, and -1 skips that check.
        QTest::newRow("index off") << int(Disk) << -1;
    }
    void gtkSymbolicBitmapsAreNoIcons()
    {
        QFETCH(int, source);
        QFETCH(int, state);
        const QString theme = QStringLiteral("symbolic-%1").arg(source);
        const QString root
            = ZefTestEnvironment::instance()->dataHome() + QLatin1String("/icons/") + theme;
        zefWriteSymbolicTheme(root);
        // The helper reports its failures through QTest and returns nothing, so the test has to
        // stop here by itself.
        if (QTest::currentTestFailed())
            return;
        const QStringList dirs = zefSymbolicThemeDirs();
        // Dates the folders back before the GTK cache is written, so the cache is newer than the
        // folders it describes and counts as fresh.
        for (const QString &dir : dirs)
            setTime(root + QLatin1Char('/') + dir, 100);
        if (source == GtkCache) {
            // As gtk-update-icon-cache files them.
            const int png = ZefGtkIconCache::Png;
            // The numbers are positions in dirs. Folders 0 to 2 hold the x-symbolic bitmaps, 3
            // holds both folder-documents images and 4 the drawing. Bitmaps are listed on purpose,
            // under names that must be refused later.
            QVERIFY(zefWriteFile(root + QLatin1String("/icon-theme.cache"),
                gtkCache(dirs,
                    {{"x-symbolic.symbolic", {{0, png}, {1, png}, {2, png}}},
                        {"folder-documents", {{3, png}}},
                        {"folder-documents-symbolic.symbolic", {{3, png}}},
                        {"x-symbolic", {{4, ZefGtkIconCache::Svg}}}})));
        }
        ZefIconDirIndex::setEnabledForTests(source != Disk);
        const ZefIconTheme icons(theme, QString(), QString());
        QVERIFY(icons.isValid());
        if (source == Stored) {
            // Asks for each size, so that the folders are read before the store is written; a
            // folder the index has not met could not come back as Stored.
            for (int size : {16, 24, 32})
                icons.queryIcons(size);
            QVERIFY(ZefIconDirIndex::persistForTests());
            ZefIconDirIndex::setPersistentForTests(true); // everything known is forgotten
        }

        const QString svg = root + QLatin1String("/scalable/actions/x-symbolic.svg");
        const QString documents = root + QLatin1String("/16x16/places/folder-documents.png");
        for (int size : {16, 24, 32}) {
            // Asked both as an icon name and as a full file name, since the name with its ending
            // could otherwise match the bitmap directly.
            QCOMPARE(icons.iconPathByName(
                         QStringLiteral("x-symbolic.symbolic"), size, ZefIconLoader::MatchBest),
                QString());
            QCOMPARE(icons.iconPath(QStringLiteral("x-symbolic.symbolic.png"), size,
                         ZefIconLoader::MatchExact),
                QString());
            // The plain name must lead to the drawing at all three sizes, although bitmaps of
            // nearly the same name lie in the fixed folders.
            QCOMPARE(
                icons.iconPathByName(QStringLiteral("x-symbolic"), size, ZefIconLoader::MatchBest),
                svg);
        }
        QCOMPARE(icons.iconPathByName(QStringLiteral("folder-documents-symbolic.symbolic"), 16,
                     ZefIconLoader::MatchBest),
            QString());
        // An ordinary bitmap in the same folder as a refused one is still found, so the rule must
        // not shut out the whole folder.
        QCOMPARE(
            icons.iconPathByName(QStringLiteral("folder-documents"), 16, ZefIconLoader::MatchBest),
            documents);
        if (state >= 0)
            QCOMPARE(int(ZefIconDirIndexData::self()->stateOfForTests(
                         QFile::encodeName(root + QLatin1String("/16x16/places")))),
                state);

        const auto sorted = [](QStringList paths) {
            paths.sort();
            return paths;
        };
        // The expected lists are written in sorted order: "16x16" comes before "scalable". The
        // bitmaps must be missing here as well, not only in lookups by name.
        QCOMPARE(sorted(icons.queryIcons(16)), QStringList({documents, svg}));
        QCOMPARE(icons.queryIcons(24, ZefIconLoader::Action), QStringList {svg});
        QCOMPARE(icons.queryIcons(32, ZefIconLoader::Action), QStringList {svg});
        // Asked for size 32 and still expected to hold the 16x16 image: listing by context is not
        // limited to folders that fit the size.
        QCOMPARE(sorted(icons.queryIconsByContext(32, ZefIconLoader::Any)),
            QStringList({documents, svg}));
        QCOMPARE(icons.queryIconsByContext(24, ZefIconLoader::Place), QStringList {documents});
    }

    // The first lookup lets the index learn the folder, so the later answers also show that this
    // knowledge is no longer used once it is off.
    void offAsksTheFileSystem()
    {
        const QString file = folder() + QLatin1String("/file.png");
        QVERIFY(zefIndexExists(file));
        ZefIconDirIndex::setEnabledForTests(false);
        QVERIFY(!ZefIconDirIndex::isEnabled());
        QVERIFY(zefIndexExists(file));
        // The file really is absent, but "known absent" is a claim of the index, and without the
        // index nothing may be claimed.
        QVERIFY(!zefIndexKnownAbsent(folder() + QLatin1String("/absent.png")));
    }

    void gtkCacheIsChecked_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("opens");
        const QByteArray good = gtkCache({QStringLiteral("16x16/apps")},
            {{"a", {{0, ZefGtkIconCache::Png}}}, {"b", {{0, ZefGtkIconCache::Svg}}}});
        QTest::newRow("well formed") << good << true;
        QTest::newRow("empty") << QByteArray() << false;
        // These 12 bytes are the version numbers and the offsets of the hash and the folder list,
        // so both offsets point beyond the end.
        QTest::newRow("header only") << good.left(12) << false;
        // Damage this far back is not seen when the file is opened. It opens, and the lookups have
        // to cope with it.
        QTest::newRow("truncated in the folder names") << good.left(good.size() - 3) << true;
        QByteArray foreign = good;
        // The major version is a big-endian 16-bit number in bytes 0 and 1, so setting the low
        // byte to 2 gives version 2.
        foreign[1] = 2; // version 2.0
        QTest::newRow("other major version") << foreign << false;
        QByteArray farHash = good;
        // Bytes 4 to 7 hold the offset of the hash. 0x7ffffff0 lies far outside the file but just
        // below 2^31, so adding 16 to it no longer fits a signed 32-bit number.
        qToBigEndian(quint32(0x7ffffff0), farHash.data() + 4);
        QTest::newRow("hash beyond the end") << farHash << false;
        QTest::newRow("garbage") << QByteArray(4096, '\xff') << false;
    }
    void gtkCacheIsChecked()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, opens);
        QTemporaryDir dir;
        QVERIFY(zefWriteFile(dir.path() + QLatin1String("/icon-theme.cache"), bytes));
        const auto cache = ZefGtkIconCache::open(QFile::encodeName(dir.path()));
        // Files that must be refused give a null cache, and there is nothing more to ask of them.
        QCOMPARE(bool(cache), opens);
        if (!cache)
            return;
        // Whatever the damage, a lookup ends and never reads outside the file.
        int found = 0;
        cache->lookup("a", [&](int, quint16) { ++found; });
        cache->lookup("zz", [&](int, quint16) { ++found; });
        // "a" is filed once and "zz" not at all, so more than one hit would be made up. Zero is
        // accepted because damage may cost the answer.
        QVERIFY(found <= 1);
    }

    void gtkCacheChainLoopEnds()
    {
        // Offset 4 leads to the hash, which begins with the number of its buckets. The first
        // bucket follows 4 bytes later and holds the offset of the icon's record.
        QByteArray bytes = gtkCache({QStringLiteral("d")}, {{"a", {{0, ZefGtkIconCache::Png}}}});
        // The only icon's chain pointer points at itself.
        const int icon = int(qFromBigEndian<quint32>(
            bytes.constData() + qFromBigEndian<quint32>(bytes.constData() + 4) + 4));
        // A record begins with the offset of the next one in its chain. Writing the record's own
        // offset there makes a chain without end.
        qToBigEndian(quint32(icon), bytes.data() + icon);
        QTemporaryDir dir;
        QVERIFY(zefWriteFile(dir.path() + QLatin1String("/icon-theme.cache"), bytes));
        const auto cache = ZefGtkIconCache::open(QFile::encodeName(dir.path()));
        QVERIFY(cache);
        // Asks for a name other than the one filed: "a" would match at the first record and leave
        // the loop untried.
        QVERIFY(!cache->lookup("zz", [](int, quint16) {}));
    }

    // A cache's pages let go of before the store is written are read again from the file; bytes
    // of their own, which no file holds, are kept.
    void releasedPagesAreReadAgain()
    {
        // Two folders and two icons, with "a" in folder 1 and "b" in folder 0, so a mixed-up index
        // or flag shows in the results.
        const QByteArray bytes = gtkCache({QStringLiteral("16x16/apps"), QStringLiteral("d")},
            {{"a", {{1, ZefGtkIconCache::Svg}}}, {"b", {{0, ZefGtkIconCache::Png}}}});
        QTemporaryDir dir;
        const QString path = dir.path() + QLatin1String("/icon-theme.cache");
        QVERIFY(zefWriteFile(path, bytes));
        const auto cache = ZefGtkIconCache::open(QFile::encodeName(dir.path()));
        QVERIFY(cache);
        // Collects each folder and its flags, so the whole answer can be compared before and after
        // the release.
        const auto holders = [&](const QByteArray &name) {
            QVector<QPair<int, quint16>> found;
            cache->lookup(name, [&](int folder, quint16 flags) { found.append({folder, flags}); });
            return found;
        };
        const auto a = holders("a");
        QCOMPARE(a, (QVector<QPair<int, quint16>> {{1, quint16(ZefGtkIconCache::Svg)}}));
        cache->releasePages();
        QCOMPARE(holders("a"), a);
        // "b" was not asked before the release, so this lookup does not repeat an earlier one.
        QCOMPARE(holders("b"), (QVector<QPair<int, quint16>> {{0, quint16(ZefGtkIconCache::Png)}}));
        QCOMPARE(cache->directoryIndex("d"), 1);

        const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        // Reads the bytes into memory of its own. The descriptor is closed before the release, so
        // they could not be fetched through it again.
        const ZefMappedFile own = ZefMappedFile::read(fd, bytes.size());
        close(fd);
        QVERIFY(!own.isNull());
        // Must leave the bytes alone here: dropping such memory would lose them, as the comparison
        // below would show.
        own.releasePages();
        QCOMPARE(QByteArray(own.data(), int(own.size())), bytes);
    }

    // A theme whose cache lists "cached" in 16x16/apps; "late.png" came after the cache.
    void themeTrustsOnlyAFreshCache_data()
    {
        QTest::addColumn<bool>("fresh");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("fresh") << true << false;
        QTest::newRow("stale") << false << false;
        QTest::newRow("damaged") << true << true;
    }
    void themeTrustsOnlyAFreshCache()
    {
        QFETCH(bool, fresh);
        QFETCH(bool, damaged);
        // The flags become 0 or 1 in the name, so the fresh, undamaged row uses "cached-1-0".
        const QString theme = QStringLiteral("cached-%1-%2").arg(fresh).arg(damaged);
        const QString root
            = ZefTestEnvironment::instance()->dataHome() + QLatin1String("/icons/") + theme;
        const QString apps = root + QLatin1String("/16x16/apps");
        QVERIFY(appsTheme(root, QStringLiteral("C")).write());
        QVERIFY(zefWriteFile(apps + QLatin1String("/cached.png"), "x"));
        // Left out of the cache below on purpose. A cache that lists only the PNG must not make
        // the other file of that name count as absent.
        QVERIFY(zefWriteFile(apps + QLatin1String("/cached.svgz"), "x"));
        QByteArray cache
            = gtkCache({QStringLiteral("16x16/apps")}, {{"cached", {{0, ZefGtkIconCache::Png}}}});
        // Only the damaged row changes these four bytes. The answers expected below are the same
        // as for a whole cache.
        if (damaged)
            qToBigEndian(quint32(0x7ffffff0), cache.data() + cache.size() - 30);
        QVERIFY(zefWriteFile(root + QLatin1String("/icon-theme.cache"), cache));
        // The cache was written just now and the folder is made older, which makes the cache
        // fresh. For the stale row the cache is given the age 200, so it is older than the folder
        // with its 100.
        setTime(apps, 100);
        if (!fresh)
            setTime(root + QLatin1String("/icon-theme.cache"), 200);
        const ZefIconTheme icons(theme, QString(), QString());
        QVERIFY(icons.isValid());
        const QString late = apps + QLatin1String("/late.png");
        // Even rounds expect no "late" and then create it; odd rounds expect it and then remove
        // it. Round 0 finds nothing, round 1 finds the file, round 2 nothing again. Each change
        // also makes the folder newer than its cache.
        for (int round = 0; round < 40; ++round) { // long enough to leave the cache behind
            QCOMPARE(icons.iconPathByName(QStringLiteral("cached"), 16, ZefIconLoader::MatchBest),
                apps + QLatin1String("/cached.png"));
            QCOMPARE(icons.iconPath(QStringLiteral("cached.svgz"), 16, ZefIconLoader::MatchBest),
                apps + QLatin1String("/cached.svgz"));
            QCOMPARE(icons.iconPathByName(QStringLiteral("late"), 16, ZefIconLoader::MatchBest),
                round % 2 ? late : QString());
            if (round % 2)
                QVERIFY(QFile::remove(late));
            else
                QVERIFY(zefWriteFile(late, "x"));
        }
    }

    // A folder the index does not list is asked name by name, each name once while it is
    // watched: a large one, one seeded from a GTK cache, and the links of one an earlier
    // process stored. The answers stay certain, and follow the folder and the folder a link
    // leads into.
    void namesAskedOnceFollowChanges_data()
    {
        QTest::addColumn<QString>("known");
        QTest::addColumn<int>("state");
        QTest::newRow("large") << "large" << int(ZefFolderRecord::Probed);
        QTest::newRow("GTK cache") << "seeded" << int(ZefFolderRecord::Seeded);
        QTest::newRow("stored") << "stored" << int(ZefFolderRecord::Stored);
    }
    void namesAskedOnceFollowChanges()
    {
        QFETCH(QString, known);
        QFETCH(int, state);
        const QString theme = QLatin1String("asked-") + known;
        const QString root
            = ZefTestEnvironment::instance()->dataHome() + QLatin1String("/icons/") + theme;
        const QString apps = root + QLatin1String("/16x16/apps/");
        // Lies outside the folder the theme declares, so its removal changes a folder that only
        // the link leads to.
        const QString target = root + QLatin1String("/elsewhere/target.png");
        QVERIFY(appsTheme(root, QStringLiteral("A"))
                    .file(QStringLiteral("16x16/apps/a.png"), "x")
                    .write());
        QVERIFY(zefWriteFile(target, "x"));
        QVERIFY(QFile::link(
            QStringLiteral("../../elsewhere/target.png"), apps + QLatin1String("far.png")));
        // Many long names make the folder large enough to be asked name by name rather than
        // listed.
        if (known == QLatin1String("large")) {
            for (int i = 0; i < 1000; ++i)
                QVERIFY(zefWriteFile(
                    apps + QStringLiteral("filler-of-a-large-folder-%1.png").arg(i), "x"));
        }
        // The cache names "far" like any other PNG; it does not say that the entry is a link, so
        // the target still has to be checked.
        if (known == QLatin1String("seeded")) {
            QVERIFY(zefWriteFile(root + QLatin1String("/icon-theme.cache"),
                gtkCache({QStringLiteral("16x16/apps")},
                    {{"a", {{0, ZefGtkIconCache::Png}}}, {"far", {{0, ZefGtkIconCache::Png}}}})));
        }
        // Comes after all files are made, since each new entry would set the folder's time to now.
        setTime(apps.chopped(1), 100);
        const ZefIconTheme icons(theme, QString(), QString());
        const auto path = [&](const char *name) {
            return icons.iconPathByName(QLatin1String(name), 16, ZefIconLoader::MatchBest);
        };
        if (known == QLatin1String("stored")) {
            QCOMPARE(path("a"), apps + QLatin1String("a.png")); // the link is left unresolved
            QVERIFY(ZefIconDirIndex::persistForTests());
            ZefIconDirIndex::setPersistentForTests(true); // everything known is forgotten
        }
        // The second pass repeats the questions once the names are known, with the absent "b"
        // among them.
        for (int pass = 0; pass < 2; ++pass) {
            QCOMPARE(path("a"), apps + QLatin1String("a.png"));
            QCOMPARE(path("far"), apps + QLatin1String("far.png"));
            QCOMPARE(path("b"), QString());
        }
        QCOMPARE(
            int(ZefIconDirIndexData::self()->stateOfForTests(QFile::encodeName(apps.chopped(1)))),
            state);
        // The file must be known from the index itself, and without a single check that counts as
        // uncertain, also where the name is a link.
        for (const char *file : {"a.png", "far.png"}) {
            ZefLookupScope scope;
            QVERIFY(ZefIconDirIndex::isKnownFileInScope(scope, apps + QLatin1String(file)));
            QCOMPARE(scope.uncertainChecks(), quint64(0));
        }
        // The link itself stays in place and its folder is unchanged; only the watch on the
        // target's folder can tell that "far" leads nowhere now.
        QVERIFY(QFile::remove(target));
        QCOMPARE(path("far"), QString());
        QVERIFY(zefWriteFile(target, "x"));
        QCOMPARE(path("far"), apps + QLatin1String("far.png"));
        // Turns both kinds of remembered answer round at once: "a" was found and must go, "b" was
        // absent and must appear.
        QVERIFY(QFile::remove(apps + QLatin1String("a.png")));
        QVERIFY(zefWriteFile(apps + QLatin1String("b.png"), "x"));
        QCOMPARE(path("a"), QString());
        QCOMPARE(path("b"), apps + QLatin1String("b.png"));
    }

    // A large seeded folder is asked name by name until that has cost about what reading it
    // does, a name for every 256 bytes of its entries; then it is read.
    void largeSeededFolderIsReadAfterItsCache()
    {
        const QString theme = QStringLiteral("cached-large");
        const QString root
            = ZefTestEnvironment::instance()->dataHome() + QLatin1String("/icons/") + theme;
        const QString apps = root + QLatin1String("/16x16/apps");
        QVERIFY(appsTheme(root, QStringLiteral("C")).write());
        QList<QPair<QByteArray, QList<QPair<int, int>>>> icons;
        // There must be more icons than lookups below. 1200 names suffice while the folder's size
        // stays under 307200 bytes, which is 1200 times 256.
        for (int i = 0; i < 1200; ++i) {
            const QByteArray name = "an-icon-with-a-long-name-" + QByteArray::number(i);
            QVERIFY(zefWriteFile(
                apps + QLatin1Char('/') + QLatin1String(name) + QLatin1String(".png"), "x"));
            icons.append({name, {{0, ZefGtkIconCache::Png}}});
        }
        struct stat info;
        // The number of lookups is derived from this size, so it is measured after the last icon
        // is written. The check for 16 KiB makes sure the folder counts as large.
        QVERIFY(::stat(QFile::encodeName(apps).constData(), &info) == 0);
        QVERIFY2(info.st_size > 16 * 1024, "the folder is not large");
        QVERIFY(zefWriteFile(root + QLatin1String("/icon-theme.cache"),
            gtkCache({QStringLiteral("16x16/apps")}, icons)));
        setTime(apps, 100);
        const ZefIconTheme themeIcons(theme, QString(), QString());
        const QByteArray folder = QFile::encodeName(apps);
        const int asksBeforeRead = int(info.st_size / 256);
        // For a folder of 65536 bytes asksBeforeRead is 256. The check at i = 126 comes after 127
        // lookups, at most 254 names, so the folder must still be Seeded. The loop ends after 257
        // lookups, at least 257 names, and by then it must have been read.
        for (int i = 0; i <= asksBeforeRead; ++i) {
            const QString name = QStringLiteral("an-icon-with-a-long-name-%1").arg(i);
            QCOMPARE(themeIcons.iconPathByName(name, 16, ZefIconLoader::MatchBest),
                apps + QLatin1Char('/') + name + QLatin1String(".png"));
            // Each lookup asks the folder for one or two names.
            if (i == 0 || i == asksBeforeRead / 2 - 2)
                QCOMPARE(
                    ZefIconDirIndexData::self()->stateOfForTests(folder), ZefFolderRecord::Seeded);
        }
        QCOMPARE(ZefIconDirIndexData::self()->stateOfForTests(folder), ZefFolderRecord::Listed);
    }

    // A folder answered from its GTK cache is read for the next processes in the steps an
    // idle event loop takes, as at exit; what was stored then is not gathered again.
    void askedFolderIsStoredInSteps_data()
    {
        QTest::addColumn<bool>("inSteps");
        QTest::newRow("idle steps") << true;
        QTest::newRow("all at once, as at exit") << false;
    }
    void askedFolderIsStoredInSteps()
    {
        QFETCH(bool, inSteps);
        const QString theme = inSteps ? QStringLiteral("stepped") : QStringLiteral("at-once");
        const QString root
            = ZefTestEnvironment::instance()->dataHome() + QLatin1String("/icons/") + theme;
        QVERIFY(appsTheme(root, QStringLiteral("S")).write());
        const QString apps = root + QLatin1String("/16x16/apps");
        // "c.svgz" is not put into the GTK cache below, so finding it later shows that the folder
        // itself was read for the store.
        for (const char *file : {"a.png", "b.png", "c.svgz"})
            QVERIFY(zefWriteFile(apps + QLatin1Char('/') + QLatin1String(file), "x"));
        QVERIFY(zefWriteFile(root + QLatin1String("/icon-theme.cache"),
            gtkCache({QStringLiteral("16x16/apps")},
                {{"a", {{0, ZefGtkIconCache::Png}}}, {"b", {{0, ZefGtkIconCache::Png}}}})));
        setTime(apps, 100);
        // Forgets what earlier tests made known, so that only this theme's folder is gathered.
        ZefIconDirIndex::setPersistentForTests(true);
        const QByteArray folder = QFile::encodeName(apps);
        {
            const ZefIconTheme icons(theme, QString(), QString());
            QCOMPARE(icons.iconPathByName(QStringLiteral("a"), 16, ZefIconLoader::MatchBest),
                apps + QLatin1String("/a.png"));
            // One lookup was answered from the GTK cache without listing the folder. The reading
            // is still to be done when the store is written.
            QCOMPARE(ZefIconDirIndexData::self()->stateOfForTests(folder), ZefFolderRecord::Seeded);
        }
        if (inSteps) {
            // steps counts the calls: the first passes true to begin, the others pass false to go
            // on, until a call reports that nothing is left.
            int steps = 1;
            for (bool more = ZefIconDirIndexData::self()->persistSlice(true); more; ++steps)
                more = ZefIconDirIndexData::self()->persistSlice(false);
            QVERIFY(steps < 1000);
            // Nothing is begun again once the steps are over.
            QVERIFY(!ZefIconDirIndexData::self()->persistSlice(false));
        } else {
            QVERIFY(ZefIconDirIndex::persistForTests());
        }
        ZefIconDirIndex::setPersistentForTests(true); // as the next process
        const ZefIconTheme icons(theme, QString(), QString());
        // The first theme was not asked for "c", and the GTK cache does not name it. It is found
        // without a new reading only if the store holds the folder's full listing.
        QCOMPARE(icons.iconPathByName(QStringLiteral("c"), 16, ZefIconLoader::MatchBest),
            apps + QLatin1String("/c.svgz"));
        // The GTK cache is still there and fresh, yet the folder must be known from the store,
        // which takes precedence over seeding it again.
        QCOMPARE(ZefIconDirIndexData::self()->stateOfForTests(folder), ZefFolderRecord::Stored);
    }
};

ZEF_TEST_GUILESS_MAIN(ZefIconDirIndexTest)

#include "zeficondirindextest.moc"
