// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeftestenvironment.h"
#include "zefthemebuilder.h"

#include <zeficontheme.h>

#include <QElapsedTimer>
#include <QRandomGenerator>

// Tests a single theme object: reading and checking its index, picking a file for a size and
// scale, listing icons, and surviving broken input. Most tests write a small theme into the user's
// icon folder through writeTheme() or ZefThemeBuilder, construct a ZefIconTheme by that name and
// compare its answers with the files written. The theme has to be on disk before the object is
// constructed. Data rows of one test reuse one theme name, so the old folder is removed before
// each write. Declaring the enums as metatypes lets them be used as data columns.
Q_DECLARE_METATYPE(ZefIconLoader::MatchType)
Q_DECLARE_METATYPE(ZefIconLoader::Context)
Q_DECLARE_METATYPE(ZefIconLoader::Group)

namespace {

QString userIcons()
{
    return ZefTestEnvironment::instance()->dataHome() + QLatin1String("/icons/");
}

// Adds a directory section in a short notation: "<folder> <Type> <Size> [<more keys>]", where
// the extra keys are "Key=Value" words, for example "th22 Threshold 22 Threshold=2".
void addSection(ZefThemeBuilder &theme, const QString &layout)
{
    // "sc Scalable 48 MinSize=16 MaxSize=256" splits into folder "sc", type "Scalable", size 48
    // and two extra keys. At least three words are required, since at() does not check for a
    // missing one in release builds, and a value cannot contain a space.
    const QStringList words = layout.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    theme.folder(words.at(0), words.at(2).toInt(), words.at(1));
    // The value is everything after the first "=", so it may itself contain that sign. folderKey()
    // is given no section, so these calls have to follow folder().
    for (const QString &word : words.mid(3))
        theme.folderKey(
            word.section(QLatin1Char('='), 0, 0).toUtf8(), word.section(QLatin1Char('='), 1));
}

// Writes the theme @p name into the user's icon folder, replacing any earlier one: an index
// listing @p sections (addSection() notation, in this order) with the keys of the lines
// @p mainKeys, its folders, and empty icon files @p files, each "<folder>/<file name>".
// Returns the theme's folder, ending in "/".
QString writeTheme(const QString &name, const QStringList &sections, const QStringList &files,
    const QByteArray &mainKeys = QByteArray())
{
    // The name is used for the folder and as the theme's displayed name, which metadata() relies
    // on.
    ZefThemeBuilder theme = ZefThemeBuilder::user(name, name);
    // Files left by an earlier data row would otherwise be found by the next one and change its
    // result.
    QDir(theme.folder()).removeRecursively();
    for (const QByteArray &line : mainKeys.split('\n')) {
        const int equals = line.indexOf('=');
        // Skips the empty piece after the last line break as well as lines without a key.
        // "Name[de]=Deutsch" is cut at index 8 into "Name[de]" and "Deutsch".
        if (equals > 0)
            theme.key(line.left(equals), QString::fromUtf8(line.mid(equals + 1)));
    }
    for (const QString &layout : sections)
        addSection(theme, layout);
    for (const QString &file : files)
        theme.file(file, QByteArray());
    // Folders are made for sections without files too, so that a section is never dropped just
    // because a row gives it no icon.
    theme.makeFolders().write();
    return theme.folder() + QLatin1Char('/');
}

QString relative(const QString &path, const QString &folder)
{
    // A path outside the folder is returned whole, so a hit in the wrong place is visible in the
    // failure message. An empty path stays empty, which is how rows expect a miss.
    return path.startsWith(folder) ? path.mid(folder.size()) : path;
}

// Switches on the debug output of the icon theme category for the current scope. The destructor
// also runs when a failed check returns early, so the rules do not leak into the next test.
struct DebugOutput
{
    DebugOutput() { QLoggingCategory::setFilterRules(QStringLiteral("zef.iconthemes.debug=true")); }
    ~DebugOutput() { QLoggingCategory::setFilterRules(QString()); }
};

} // namespace

class ZefIconThemeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Sections are given in index order, and the order matters: MatchBest walks through them and
    // replaces its best file so far under rules that treat larger and smaller sizes differently.
    void matching_data()
    {
        QTest::addColumn<QStringList>("sections");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("size");
        QTest::addColumn<ZefIconLoader::MatchType>("match");
        QTest::addColumn<QString>("expected");

        const auto best = ZefIconLoader::MatchBest;
        const auto exact = ZefIconLoader::MatchExact;
        const QStringList f24and256 = {"24/a.png", "256/a.png"};
        const QStringList f16and32 = {"16/a.png", "32/a.png"};
        // 24 is 8 away from 32 and 256 is 224 away, yet 256 wins: a best file that is smaller than
        // asked gives way to a larger one at any distance.
        QTest::newRow("24 then 256 asked 32: larger replaces smaller") << QStringList {
            "24 Fixed 24", "256 Fixed 256"} << f24and256 << 32 << best << "256/a.png";
        // The same two sizes in the other order. The first candidate, 256, is larger than asked,
        // so 24 replaces it just because 8 is less than 224.
        QTest::newRow("256 then 24 asked 32: strictly closer wins") << QStringList {"256 Fixed 256",
            "24 Fixed 24"} << f24and256 << 32 << best << "24/a.png";
        // Both are 8 away from 24. The larger one replaces the smaller, and in the next row, where
        // it comes first, it is kept.
        QTest::newRow("16 then 32 asked 24: equally far larger wins")
            << QStringList {"16 Fixed 16", "32 Fixed 32"} << f16and32 << 24 << best << "32/a.png";
        QTest::newRow("32 then 16 asked 24: equally far smaller loses")
            << QStringList {"32 Fixed 32", "16 Fixed 16"} << f16and32 << 24 << best << "32/a.png";
        // The "32" section would be an exact match but has no such file, so it must not disturb
        // the search. 16 is held until 48, which is larger than asked, replaces it.
        QTest::newRow("missing file keeps the best so far")
            << QStringList {"16 Fixed 16", "32 Fixed 32", "48 Fixed 48"}
            << QStringList {"16/a.png", "48/a.png"} << 32 << best << "48/a.png";
        // 33 is larger than 32 and could be taken for a better candidate, but nothing may replace
        // a match of the asked size.
        QTest::newRow("exact size stops the search")
            << QStringList {"32 Fixed 32", "33 Fixed 33"} << QStringList {"32/a.png", "33/a.png"}
            << 32 << best << "32/a.png";
        // 22 with a threshold of 2 covers 20 to 24, so 24 is an exact hit there and the later "24
        // Fixed 24" is not taken.
        QTest::newRow("threshold band counts as exact in best")
            << QStringList {"th Threshold 22 Threshold=2", "24 Fixed 24"}
            << QStringList {"th/a.png", "24/a.png"} << 24 << best << "th/a.png";
        // 64 comes first and is 36 away. 100 lies within 16 to 256, which counts as no distance at
        // all, so the scalable file wins.
        QTest::newRow("scalable range counts as exact in best")
            << QStringList {"64 Fixed 64", "sc Scalable 48 MinSize=16 MaxSize=256"}
            << QStringList {"64/a.png", "sc/a.png"} << 100 << best << "sc/a.png";
        // MatchBest has no limit on the distance: a 16 pixel file is returned for 512 when there
        // is nothing else.
        QTest::newRow("best finds a far size")
            << QStringList {"16 Fixed 16"} << QStringList {"16/a.png"} << 512 << best << "16/a.png";
        QTest::newRow("exact rejects a far size")
            << QStringList {"16 Fixed 16"} << QStringList {"16/a.png"} << 17 << exact << "";
        // Both ends of the band belong to it: 22 - 2 = 20 and 22 + 2 = 24 match, 19 and 25 do not.
        for (int size : {19, 20, 22, 24, 25}) {
            const bool inside = size >= 20 && size <= 24;
            QTest::addRow("exact threshold 22+-2 asked %d", size)
                << QStringList {"th Threshold 22 Threshold=2"} << QStringList {"th/a.png"} << size
                << exact << (inside ? "th/a.png" : "");
        }
        // MinSize and MaxSize are inclusive in the same way: 16 and 256 match, 15 and 257 do not.
        // The nominal size of 48 plays no part.
        for (int size : {15, 16, 256, 257}) {
            const bool inside = size >= 16 && size <= 256;
            QTest::addRow("exact scalable 16-256 asked %d", size)
                << QStringList {"sc Scalable 48 MinSize=16 MaxSize=256"} << QStringList {"sc/a.png"}
                << size << exact << (inside ? "sc/a.png" : "");
        }
        // Without a Threshold key, 24 is still accepted for a size of 22, which fixes the default
        // at 2 or more.
        QTest::newRow("threshold defaults to 2")
            << QStringList {"th Threshold 22"} << QStringList {"th/a.png"} << 24 << exact
            << "th/a.png";
        QTest::newRow("type defaults to threshold")
            << QStringList {"th Threshold 22"} << QStringList {"th/a.png"} << 20 << exact
            << "th/a.png";
        // Without MinSize and MaxSize the range shrinks to 48 alone, so 49 is already outside.
        QTest::newRow("scalable range defaults to its size")
            << QStringList {"sc Scalable 48"} << QStringList {"sc/a.png"} << 49 << exact << "";
        // Both sections fit equally well, so index order decides.
        QTest::newRow("exact takes the first qualifying file")
            << QStringList {"a Fixed 16", "b Fixed 16"} << QStringList {"a/a.png", "b/a.png"} << 16
            << exact << "a/a.png";
        // The distances are 2147483647 + 2147483647 = 4294967294 and 16 + 2147483647 = 2147483663.
        // Both exceed a 32-bit int, so a difference that wraps around could order them wrongly;
        // "16" is the closer one.
        QTest::newRow("huge size stays ordered")
            << QStringList {"big Fixed 2147483647", "16 Fixed 16"}
            << QStringList {"big/a.png", "16/a.png"} << -2147483647 << best << "16/a.png";
    }

    void matching()
    {
        QFETCH(QStringList, sections);
        QFETCH(QStringList, files);
        QFETCH(int, size);
        QFETCH(ZefIconLoader::MatchType, match);
        QFETCH(QString, expected);
        const QString folder = writeTheme(QStringLiteral("theme-matching"), sections, files);
        const ZefIconTheme theme(QStringLiteral("theme-matching"));
        QVERIFY(theme.isValid());
        QCOMPARE(relative(theme.iconPath(QStringLiteral("a.png"), size, match), folder), expected);
    }

    void scale_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("size");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("expected");

        const QStringList all = {"16/a.png", "16@2/a.png", "32/a.png", "20/a.png"};
        // For size 16 at scale 2 there are two fitting files: the scaled "16@2" and the unscaled
        // "32" with the same pixel size. The scaled directory is asked first.
        QTest::newRow("scaled directory first") << all << 16 << 2.0 << "16@2/a.png";
        // "16@2" has no file here, so the unscaled directories are searched for 16 * 2 = 32.
        QTest::newRow("then unscaled at the physical size")
            << QStringList {"16/a.png", "32/a.png"} << 16 << 2.0 << "32/a.png";
        // 1.25 is rounded up to 2 to select scaled directories, which leads to "16@2".
        QTest::newRow("fractional scale rounds up for scaled directories")
            << all << 16 << 1.25 << "16@2/a.png";
        // 16 * 1.3 = 20.8 is cut to 20, which the "20" directory matches exactly. "16@2" would be
        // asked first, but holds no file in this row.
        QTest::newRow("physical size truncated")
            << QStringList {"16/a.png", "20/a.png"} << 16 << 1.3 << "20/a.png";
        QTest::newRow("scale 1 ignores scaled directories") << all << 16 << 1.0 << "16/a.png";
        // "16@2" is of size 16 and not 20, and a scaled directory is not taken as a near match
        // even under MatchBest. The unscaled directories hold no file, so nothing is found.
        QTest::newRow("scaled directories match exactly only")
            << QStringList {"16@2/a.png"} << 20 << 2.0 << "";
    }

    void scale()
    {
        QFETCH(QStringList, files);
        QFETCH(int, size);
        QFETCH(double, scale);
        QFETCH(QString, expected);
        // The same four sections are used in every row; a row varies just which of them hold the
        // file.
        const QString folder = writeTheme(QStringLiteral("theme-scale"),
            {"16 Fixed 16", "16@2 Fixed 16 Scale=2", "32 Fixed 32", "20 Fixed 20"}, files);
        const ZefIconTheme theme(QStringLiteral("theme-scale"));
        QCOMPARE(
            relative(theme.iconPath(QStringLiteral("a.png"), size, ZefIconLoader::MatchBest, scale),
                folder),
            expected);
    }

    // Sections of every kind of entry, each alone in its parent folder or many below one (those
    // are read from one listing of it): a directory comes for exactly the sections whose
    // folder QFileInfo sees as a folder.
    void sectionFolderKinds_data()
    {
        QTest::addColumn<bool>("shareParent");
        QTest::newRow("one per parent") << false;
        QTest::newRow("many per parent") << true;
    }
    void sectionFolderKinds()
    {
        QFETCH(bool, shareParent);
        const QString folder = userIcons() + QLatin1String("theme-kinds/");
        QDir(folder).removeRecursively();
        // Made for both data rows: it is the target of the directory links and also backs the
        // section names "16/dir/", "16/." and "16" added below.
        QDir().mkpath(folder + QLatin1String("16/dir"));
        QStringList sections;
        // Six kinds times three copies give 18 sections. With a shared parent they are named like
        // "16/file1", otherwise like "file1/file1", which makes 18 different parents.
        for (int copy = 0; copy < 3; ++copy) {
            for (const char *kind : {"dir", "missing", "file", "linkdir", "linkfile", "dangling"}) {
                const QString parent = shareParent
                    ? QStringLiteral("16")
                    : QStringLiteral("%1%2").arg(QLatin1String(kind)).arg(copy);
                sections << parent + QLatin1Char('/') + QLatin1String(kind) + QString::number(copy);
                const QString path = folder + sections.last();
                // The parent is created even for the kind "missing", so in that case just the last
                // part of the path does not exist.
                QDir().mkpath(folder + parent);
                if (qstrcmp(kind, "dir") == 0)
                    QDir().mkpath(path);
                else if (qstrcmp(kind, "file") == 0)
                    zefWriteFile(path, QByteArray());
                else if (qstrcmp(kind, "linkdir") == 0)
                    QFile::link(folder + QLatin1String("16/dir"), path);
                else if (qstrcmp(kind, "linkfile") == 0)
                    QFile::link(folder + QLatin1String("index.theme"), path);
                else if (qstrcmp(kind, "dangling") == 0)
                    QFile::link(folder + QLatin1String("nowhere"), path);
            }
        }
        // Names a listing shows differently or not at all, a parent that is a file and one
        // that is missing.
        sections << QStringLiteral("16/.") << QStringLiteral("16/dir/") << QStringLiteral("16")
                 << QStringLiteral("index.theme/x") << QStringLiteral("none/a");
        ZefThemeBuilder theme = ZefThemeBuilder::user(QStringLiteral("theme-kinds"));
        for (const QString &section : qAsConst(sections))
            theme.fixed(section, 16);
        // Has to be written before the expected list is built: the "linkfile" links point to this
        // index.theme and dangle until now, and "index.theme/x" needs a parent that is a file.
        QVERIFY(theme.write());
        QStringList expected;
        for (const QString &section : qAsConst(sections)) {
            // The folder is spelled exactly as in the section, so "16/dir/" yields a path with a
            // double slash. The theme has to return the same spelling.
            const QString path = folder + section + QLatin1Char('/');
            if (QFileInfo(path).isDir())
                expected << path + QLatin1String("a.png");
        }
        // Several expected paths name one file, since links and odd spellings lead to the same
        // folder. Writing it again does no harm, because the comparison is by path.
        for (const QString &file : qAsConst(expected))
            QVERIFY(zefWriteFile(file, QByteArray()));
        // Three copies of "dir" and "linkdir" make 6, and "16/.", "16/dir/" and "16" add 3, so 9
        // are expected. The fixed count catches a file system on which the links could not be
        // created.
        QCOMPARE(expected.size(), 3 + 2 * 3);
        QCOMPARE(ZefIconTheme(QStringLiteral("theme-kinds")).queryIcons(16), expected);
    }

    void scaledDirectoriesKey()
    {
        // A section listed in both keys yields one directory; Scale decides where it goes.
        const QString folder = userIcons() + QLatin1String("theme-scaledkey/");
        QDir(folder).removeRecursively();
        // "16" is named three times across the two keys and must still give one directory. The
        // text is written by hand to control both lists exactly.
        zefWriteFile(folder + QLatin1String("index.theme"),
            "[Icon Theme]\nDirectories=16,16\nScaledDirectories=16@2,16\n"
            "[16]\nSize=16\nType=Fixed\n[16@2]\nSize=16\nScale=2\nType=Fixed\n");
        zefWriteFile(folder + QLatin1String("16/a.png"), QByteArray());
        zefWriteFile(folder + QLatin1String("16@2/a.png"), QByteArray());
        const ZefIconTheme theme(QStringLiteral("theme-scaledkey"));
        QCOMPARE(theme.queryIcons(16), QStringList({folder + "16/a.png", folder + "16@2/a.png"}));
        // "16@2" is found at scale 2 as size 16, so its own Scale key was honoured.
        QCOMPARE(theme.iconPath(QStringLiteral("a.png"), 16, ZefIconLoader::MatchExact, 2.0),
            folder + QLatin1String("16@2/a.png"));
    }

    // Only the four picture suffixes, in any case, and only files; as name filters matched them.
    void queryIconsListsPictureFiles()
    {
        // The near misses each probe one rule: "fpng" has no dot, ".g.png" is hidden, "h.png.bak"
        // merely contains the suffix, and "folder.png" is a folder whose inner file must not be
        // listed either.
        const QString folder = writeTheme(QStringLiteral("theme-listing"), {"16 Fixed 16"},
            {"16/a.png", "16/b.SVG", "16/c.svgz", "16/d.Xpm", "16/e.txt", "16/fpng", "16/.g.png",
                "16/h.png.bak", "16/folder.png/inner.png"});
        QStringList listed = ZefIconTheme(QStringLiteral("theme-listing")).queryIcons(16);
        // The order of files within a folder is up to the file system, so both sides are compared
        // sorted.
        listed.sort();
        QCOMPARE(listed,
            QStringList({folder + "16/a.png", folder + "16/b.SVG", folder + "16/c.svgz",
                folder + "16/d.Xpm"}));
    }

    void extensions_data()
    {
        QTest::addColumn<QByteArray>("mainKeys");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("expected");

        // 32 is asked, and the svgz has that very size. The png of 16 wins nevertheless, because
        // one extension is tried in all directories before the next extension is considered.
        QTest::newRow("png anywhere beats svgz of the right size")
            << QByteArray() << QStringList {"16/a.png", "32/a.svgz"} << "16/a.png";
        // Two files in the same folder differ just by suffix, so this row and the next ones pin
        // down the order: png, svgz, svg, xpm.
        QTest::newRow("svgz before svg")
            << QByteArray() << QStringList {"32/a.svg", "32/a.svgz"} << "32/a.svgz";
        QTest::newRow("svg before xpm")
            << QByteArray() << QStringList {"32/a.xpm", "32/a.svg"} << "32/a.svg";
        QTest::newRow("xpm last") << QByteArray() << QStringList {"32/a.xpm"} << "32/a.xpm";
        QTest::newRow("other files are not icons")
            << QByteArray() << QStringList {"32/a.jpg", "32/a"} << "";
        // The list in the index replaces the built-in order. With ".svg" first, the svg of size 16
        // beats the png of the asked size 32.
        QTest::newRow("theme's own extensions")
            << QByteArray("ZEF-Extensions=.svg,.png\n") << QStringList {"32/a.png", "16/a.svg"}
            << "16/a.svg";
    }

    void extensions()
    {
        QFETCH(QByteArray, mainKeys);
        QFETCH(QStringList, files);
        QFETCH(QString, expected);
        const QString folder = writeTheme(
            QStringLiteral("theme-extensions"), {"32 Fixed 32", "16 Fixed 16"}, files, mainKeys);
        const ZefIconTheme theme(QStringLiteral("theme-extensions"));
        QCOMPARE(relative(theme.iconPathByName(QStringLiteral("a"), 32, ZefIconLoader::MatchBest),
                     folder),
            expected);
    }

    void queries_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QStringList>("expected");

        // queryIcons is strict at the threshold where MatchExact is inclusive.
        QTest::newRow("20 is outside") << 20 << QStringList();
        // |22 - 21| = 1 is below the threshold of 2 and counts. 20 and 24 are exactly 2 away and
        // are left out.
        QTest::newRow("21 is inside") << 21 << QStringList {"th/t.png"};
        QTest::newRow("22 is inside") << 22 << QStringList {"th/t.png"};
        QTest::newRow("23 is inside") << 23 << QStringList {"th/t.png"};
        QTest::newRow("24 is outside") << 24 << QStringList();
        // 64 equals the fixed size and is also the upper end of the scalable range, which is
        // inclusive. Results come in index order.
        QTest::newRow("fixed and scalable") << 64 << QStringList {"64/f.png", "sc/s.png"};
        QTest::newRow("scalable lower bound") << 32 << QStringList {"sc/s.png"};
        QTest::newRow("below the scalable range") << 31 << QStringList();
    }

    void queries()
    {
        QFETCH(int, size);
        QFETCH(QStringList, expected);
        const QString folder = writeTheme(QStringLiteral("theme-queries"),
            {"th Threshold 22 Threshold=2", "64 Fixed 64", "sc Scalable 48 MinSize=32 MaxSize=64"},
            {"th/t.png", "64/f.png", "sc/s.png"});
        const ZefIconTheme theme(QStringLiteral("theme-queries"));
        QStringList found;
        for (const QString &path : theme.queryIcons(size))
            found << relative(path, folder);
        QCOMPARE(found, expected);
        // The same section that queryIcons(20) leaves out is found by an exact lookup of 20, which
        // keeps the difference between the two rules on record.
        QVERIFY(theme.iconPath(QStringLiteral("t.png"), 20, ZefIconLoader::MatchExact)
                    .endsWith("th/t.png"));
    }

    void queryByContext()
    {
        const QString folder = writeTheme(QStringLiteral("theme-bycontext"),
            {"256 Fixed 256 Context=Places", "16 Fixed 16 Context=Actions",
                "32 Fixed 32 Context=Actions", "1000 Fixed 1000 Context=Actions"},
            {"256/c.png", "16/b.png", "32/a.png", "1000/d.png", "32/note.txt", "32/E.PNG"});
        const ZefIconTheme theme(QStringLiteral("theme-bycontext"));
        auto relativeAll = [&](const QStringList &paths) {
            QStringList result;
            for (const QString &path : paths)
                result << relative(path, folder);
            // The first two entries come from the single folder "32", whose listing order is not
            // fixed, so they alone are sorted. The rest keeps its order, which is part of what is
            // tested; qMin() covers lists shorter than two.
            std::sort(result.begin(), result.begin() + qMin(2, result.size()));
            return result;
        };
        // 256 and 1000 both fall into the last bucket, in directory order.
        QCOMPARE(relativeAll(theme.queryIconsByContext(32, ZefIconLoader::Any)),
            QStringList({"32/E.PNG", "32/a.png", "16/b.png", "256/c.png", "1000/d.png"}));
        // 256 is far from 32 but still listed: here the size affects the order, not the selection.
        // The strict queryIcons() in the next check returns nothing for the same arguments.
        QCOMPARE(relativeAll(theme.queryIconsByContext(32, ZefIconLoader::Place)),
            QStringList({"256/c.png"}));
        QCOMPARE(theme.queryIcons(32, ZefIconLoader::Place), QStringList());
        // An extreme size must neither lose nor repeat a file: "16/b.png", "32/a.png", "32/E.PNG"
        // and "1000/d.png" make 4. 1000 + 2147483647 is more than a 32-bit int can hold.
        QCOMPARE(theme.queryIconsByContext(-2147483647, ZefIconLoader::Action).size(), 4);
        QVERIFY(theme.hasContext(ZefIconLoader::Any));
        QVERIFY(theme.hasContext(ZefIconLoader::Place));
        QVERIFY(!theme.hasContext(ZefIconLoader::Emote));
    }

    void twoBaseFolders_data()
    {
        QTest::addColumn<bool>("userIndex");
        QTest::addColumn<QString>("expectedName");
        QTest::newRow("user index wins") << true << "User copy";
        QTest::newRow("user folder without index") << false << "System copy";
    }

    void twoBaseFolders()
    {
        QFETCH(bool, userIndex);
        QFETCH(QString, expectedName);
        // One theme spread over two base folders, the user's and the test data's. The user's
        // folder takes precedence for icons whether or not it has an index.
        const QString user = userIcons() + QLatin1String("theme-twobases/");
        const QString system = QLatin1String(ZEF_TEST_DATA_DIR "/icons/theme-twobases/");
        QDir(user).removeRecursively();
        if (userIndex) {
            QFile systemIndex(system + QLatin1String("index.theme"));
            QVERIFY(systemIndex.open(QIODevice::ReadOnly));
            // The user's index is a copy with just the name changed, so both rows see the same
            // sections and name() tells which index was read.
            zefWriteFile(user + QLatin1String("index.theme"),
                systemIndex.readAll().replace("System copy", "User copy"));
        }
        zefWriteFile(user + QLatin1String("16x16/actions/both.png"), QByteArray());
        // The user's folder needs this section too, otherwise the message about its context would
        // come for the system's folder alone.
        zefWriteFile(user + QLatin1String("badcontext/x.png"), QByteArray());

        // The messages expected below are debug output, so the category must be on before the
        // theme is constructed. A message that is announced but never arrives fails the test.
        const DebugOutput debug;
        // Once for each base folder holding the section.
        for (const QString &base : {user, system})
            QTest::ignoreMessage(QtDebugMsg,
                qPrintable(
                    QStringLiteral("Invalid Context= \"Nonsense\" line for icon theme:  \"%1\"")
                        .arg(base + QLatin1String("badcontext/"))));
        const ZefIconTheme theme(QStringLiteral("theme-twobases"));
        QCOMPARE(theme.name(), expectedName);
        // dir() follows the index that was read, while the icon lookups after it go through both
        // folders.
        QCOMPARE(theme.dir(), userIndex ? user : system);
        QCOMPARE(theme.iconPath(QStringLiteral("both.png"), 16, ZefIconLoader::MatchExact),
            user + QLatin1String("16x16/actions/both.png"));
        QCOMPARE(theme.iconPath(QStringLiteral("systemonly.png"), 16, ZefIconLoader::MatchExact),
            system + QLatin1String("16x16/actions/systemonly.png"));
        // The folder of unknown context lists its icon under Any, never under a named context.
        QCOMPARE(theme.queryIcons(16).size(), 5);
        QCOMPARE(theme.queryIcons(16, ZefIconLoader::Action).size(), 3);
        QDir(user).removeRecursively();
    }

    void compiledInResource()
    {
        const ZefIconTheme theme(QStringLiteral("theme-compiled"));
        QVERIFY(theme.isValid());
        QCOMPARE(theme.dir(), QStringLiteral(":/icons/theme-compiled/"));
        QCOMPARE(
            theme.iconPathByName(QStringLiteral("resource-icon"), 22, ZefIconLoader::MatchExact),
            QStringLiteral(":/icons/theme-compiled/22x22/appsNoContext/resource-icon.png"));
        // A directory without a usable context still counts for Any, although it is not reported
        // under Application.
        QVERIFY(theme.hasContext(ZefIconLoader::Any));
        QVERIFY(!theme.hasContext(ZefIconLoader::Application));
    }

    void indexFileNames_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("expectedName");
        QTest::newRow("theme.desktop alone") << "theme-legacy"
                                             << "Legacy";
        // Both index files are present in this theme, and the name shows which of them was used.
        QTest::newRow("index.theme over theme.desktop") << "theme-bothindex"
                                                        << "From index.theme";
    }

    void indexFileNames()
    {
        QFETCH(QString, theme);
        QFETCH(QString, expectedName);
        const ZefIconTheme iconTheme(theme);
        QVERIFY(iconTheme.isValid());
        QCOMPARE(iconTheme.name(), expectedName);
    }

    void inherits_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QStringList>("expected");
        // An entry "default" is replaced by "hicolor", but "defaults" stays, so whole names are
        // compared and not beginnings. In "hicolor" itself the entry is kept, since the theme
        // would otherwise inherit from itself.
        QTest::newRow("default becomes hicolor")
            << "theme-inherits" << QStringList {"hicolor", "foo", "defaults"};
        QTest::newRow("hicolor keeps default")
            << "hicolor" << QStringList {"default", "foo", "defaults"};
    }

    void inherits()
    {
        QFETCH(QString, theme);
        QFETCH(QStringList, expected);
        writeTheme(theme, {"16 Fixed 16"}, {}, "Inherits=default,foo,defaults\n");
        QCOMPARE(ZefIconTheme(theme).inherits(), expected);
        // A "hicolor" left in the user's folder could be picked up by later tests.
        QDir(userIcons() + theme).removeRecursively();
    }

    void metadata()
    {
        // The keys cover one special case each: a translated name that must not replace the plain
        // one, a "~" to be expanded to the home folder, and a size list with an entry that is no
        // number.
        writeTheme(QStringLiteral("theme-metadata"), {"16 Fixed 16"}, {},
            "Name[de]=Deutsch\nComment=Described\nDisplayDepth=8\nHidden=true\n"
            "FollowsColorScheme=true\nExample=folder\nScreenShot=~/shot.png\n"
            "ToolbarDefault=24\nToolbarSizes=16,24\nDialogSizes=16,x\n");
        const ZefIconTheme theme(QStringLiteral("theme-metadata"));
        QCOMPARE(theme.name(), QStringLiteral("theme-metadata"));
        QCOMPARE(theme.internalName(), QStringLiteral("theme-metadata"));
        QCOMPARE(theme.description(), QStringLiteral("Described"));
        QCOMPARE(theme.depth(), 8);
        QVERIFY(theme.isHidden());
        QVERIFY(theme.followsColorScheme());
        QCOMPARE(theme.example(), QStringLiteral("folder"));
        QCOMPARE(theme.screenshot(), QDir::homePath() + QLatin1String("/shot.png"));
        QCOMPARE(theme.defaultSize(ZefIconLoader::Toolbar), 24);
        QCOMPARE(theme.querySizes(ZefIconLoader::Toolbar), QList<int>({16, 24}));
        // "16,x" gives an empty list and not {16}: one bad entry discards the whole list.
        QCOMPARE(theme.querySizes(ZefIconLoader::Dialog), QList<int>());
        // There is no key for the panel in this index, so the preset applies.
        QCOMPARE(theme.defaultSize(ZefIconLoader::Panel), 48);
    }

    void defaultSizes_data()
    {
        QTest::addColumn<ZefIconLoader::Group>("group");
        QTest::addColumn<int>("expected");
        QTest::newRow("Desktop") << ZefIconLoader::Desktop << 32;
        QTest::newRow("Toolbar") << ZefIconLoader::Toolbar << 22;
        QTest::newRow("MainToolbar") << ZefIconLoader::MainToolbar << 22;
        QTest::newRow("Small") << ZefIconLoader::Small << 16;
        QTest::newRow("Panel") << ZefIconLoader::Panel << 48;
        QTest::newRow("Dialog") << ZefIconLoader::Dialog << 32;
        // From here on the rows hold values that have no default size. -1 is the expected answer
        // and also tells defaultSizes() to wait for a warning.
        QTest::newRow("LastGroup") << ZefIconLoader::LastGroup << -1;
        QTest::newRow("User") << ZefIconLoader::User << -1;
        QTest::newRow("NoGroup") << ZefIconLoader::NoGroup << -1;
        QTest::newRow("99") << ZefIconLoader::Group(99) << -1;
    }

    void defaultSizes()
    {
        QFETCH(ZefIconLoader::Group, group);
        QFETCH(int, expected);
        // Presets stay when the index has no size keys, and also when there is no index.
        writeTheme(QStringLiteral("theme-presets"), {"16 Fixed 16"}, {});
        // The first theme has an index without size keys, the second does not exist; the answers
        // must be the same for both.
        for (const QString &name :
            {QStringLiteral("theme-presets"), QStringLiteral("theme-nowhere")}) {
            const ZefIconTheme theme(name);
            const QRegularExpression warning(
                QStringLiteral("^Invalid icon group: .*, should be one of ZefIconLoader::Group$"));
            if (expected < 0)
                QTest::ignoreMessage(QtWarningMsg, warning);
            QCOMPARE(theme.defaultSize(group), expected);
            // An ignored message is used up by one occurrence, and both calls warn, so it has to
            // be announced again before the second.
            if (expected < 0)
                QTest::ignoreMessage(QtWarningMsg, warning);
            // Presets exist for the default size alone; the list of sizes is empty even for the
            // valid groups.
            QCOMPARE(theme.querySizes(group), QList<int>());
        }
    }

    void invalidGroupMessage()
    {
        const ZefIconTheme theme(QStringLiteral("theme-nowhere"));
        // Compared as a whole string, including the space before the comma, while defaultSizes()
        // accepts any text in place of the group. The return value is not needed, as a missing
        // message already fails the test.
        QTest::ignoreMessage(QtWarningMsg,
            "Invalid icon group: ZefIconLoader::User , should be one of ZefIconLoader::Group");
        theme.defaultSize(ZefIconLoader::User);
    }

    void themeNotFound()
    {
        const DebugOutput debug;
        QTest::ignoreMessage(QtDebugMsg, "Icon theme \"theme-nowhere\" not found.");
        const ZefIconTheme theme(QStringLiteral("theme-nowhere"));
        QVERIFY(!theme.isValid());
        QVERIFY(theme.name().isEmpty());
        QVERIFY(theme.dir().isEmpty());
        // The requested name is kept although nothing was found, so a caller can still tell which
        // theme was asked for. The remaining queries have to return empty results instead of
        // failing.
        QCOMPARE(theme.internalName(), QStringLiteral("theme-nowhere"));
        QVERIFY(theme.iconPathByName(QStringLiteral("a"), 16, ZefIconLoader::MatchBest).isEmpty());
        QVERIFY(theme.queryIconsByContext(16).isEmpty());
        QVERIFY(!theme.hasContext(ZefIconLoader::Any));
    }

    // GNOME's Adwaita keeps document-save, edit-copy and the other classic names here.
    void legacyContextServesLookups()
    {
        const QString folder = userIcons() + QLatin1String("theme-legacyctx/");
        QDir(folder).removeRecursively();
        QVERIFY(ZefThemeBuilder::user(QStringLiteral("theme-legacyctx"), QStringLiteral("L"))
                    .fixed(QStringLiteral("16x16/legacy"), 16, QStringLiteral("Legacy"))
                    .fixed(QStringLiteral("16x16/actions"), 16, QStringLiteral("Actions"))
                    .file(QStringLiteral("16x16/legacy/edit-copy.png"), QByteArray())
                    .file(QStringLiteral("16x16/actions/go-up.png"), QByteArray())
                    .write());
        const ZefIconTheme theme(QStringLiteral("theme-legacyctx"));
        QCOMPARE(theme.iconPathByName(QStringLiteral("edit-copy"), 16, ZefIconLoader::MatchExact),
            folder + QLatin1String("16x16/legacy/edit-copy.png"));
        // Both icons are listed when no context is given, but the one in the "Legacy" folder must
        // not turn up under Action.
        QCOMPARE(theme.queryIcons(16).size(), 2);
        QCOMPARE(theme.queryIcons(16, ZefIconLoader::Action),
            QStringList {folder + QLatin1String("16x16/actions/go-up.png")});
        QDir(folder).removeRecursively();
    }

    void malformed_data()
    {
        QTest::addColumn<QByteArray>("index");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("valid");

        // Ends inside the section "d", so each row simply appends the keys it wants to test. In
        // this test a theme is valid when at least one directory could be built from it.
        const QByteArray head = "[Icon Theme]\nDirectories=d\n[d]\n";
        QTest::newRow("sane") << head + "Size=16\n" << QString() << true;
        QTest::newRow("size not a number") << head + "Size=big\n" << QString() << false;
        QTest::newRow("size zero") << head + "Size=0\n" << QString() << false;
        QTest::newRow("size missing") << head + "Type=Fixed\n" << QString() << false;
        // A number too large for an int makes the section unusable, just like text or a missing
        // key.
        QTest::newRow("size beyond int") << head + "Size=99999999999999999999\n"
                                         << QString() << false;
        // A negative size is accepted while zero is refused. exercise() then runs lookups against
        // that directory.
        QTest::newRow("negative size") << head + "Size=-16\n" << QString() << true;
        // Size plus threshold would be 4294967294 and size times scale far more, so computing
        // either in a 32-bit int would overflow.
        QTest::newRow("huge numbers")
            << head + "Size=2147483647\nType=Threshold\nThreshold=2147483647\nScale=2147483647\n"
            << QString() << true;
        QTest::newRow("huge scalable")
            << head + "Size=1\nType=Scalable\nMinSize=-2147483648\nMaxSize=2147483647\n"
            << QString() << true;
        // An unknown context is reported but keeps the directory, so lookups still reach its
        // icons. An unknown type, tested further down, drops the directory.
        QTest::newRow("unknown context kept, said")
            << head + "Size=16\nContext=Toys\n"
            << "Invalid Context= \"Toys\" line for icon theme: " << true;
        QTest::newRow("context is case-sensitive") << head + "Size=16\nContext=actions\n"
                                                   << "Invalid Context= \"actions\"" << true;
        // "Stock", "Legacy" and "UI" are contexts without a message: the rows expect none, in
        // contrast to "Toys".
        QTest::newRow("stock context kept silently") << head + "Size=16\nContext=Stock\n"
                                                     << QString() << true;
        QTest::newRow("legacy context kept silently") << head + "Size=16\nContext=Legacy\n"
                                                      << QString() << true;
        QTest::newRow("ui context kept silently") << head + "Size=16\nContext=UI\n"
                                                  << QString() << true;
        QTest::newRow("unknown type") << head + "Size=16\nType=Elastic\n"
                                      << "Invalid Type= \"Elastic\" line for icon theme: " << false;
        QTest::newRow("type is case-sensitive") << head + "Size=16\nType=fixed\n"
                                                << "Invalid Type= \"fixed\"" << false;
        // The section "d" is complete, but it is not listed in Directories and therefore is not
        // read.
        QTest::newRow("missing Directories")
            << QByteArray("[Icon Theme]\nName=x\n[d]\nSize=16\n") << QString() << false;
        QTest::newRow("listed folder missing") << QByteArray("[Icon Theme]\nDirectories=nope\n"
                                                             "[nope]\nSize=16\n")
                                               << QString() << false;
        QTest::newRow("no main group") << QByteArray("[d]\nSize=16\n") << QString() << false;
        QTest::newRow("empty file") << QByteArray() << QString() << false;
        // The literal contains zero bytes, at which a QByteArray made from a plain const char
        // pointer would end.
        QTest::newRow("garbage bytes")
            << zefBytes("\xff\xfe\x00\x01[\x80\x81]]]==\n\x00\n[") << QString() << false;
        QTest::newRow("garbage after a sane index") << head + "Size=16\n\xff\xfe\x00garbage[[[=\n"
                                                    << QString() << true;
        // The list names "d", but the header is cut off before its bracket, so there is no section
        // and no Size.
        QTest::newRow("truncated section header")
            << QByteArray("[Icon Theme]\nDirectories=d\n[d") << QString() << false;
    }

    void malformed()
    {
        QFETCH(QByteArray, index);
        QFETCH(QString, message);
        QFETCH(bool, valid);
        const QString folder = userIcons() + QLatin1String("theme-malformed/");
        QDir(folder).removeRecursively();
        zefWriteFile(folder + QLatin1String("index.theme"), index);
        // Creates the folder "d" in every row, so validity depends on the index text alone. The
        // folder "nope" of one row is deliberately absent.
        zefWriteFile(folder + QLatin1String("d/a.png"), QByteArray());

        const DebugOutput debug;
        // Just the beginning is matched, because the message goes on with the folder's path.
        // Escaping keeps brackets and dots in the text from acting as a pattern.
        if (!message.isEmpty())
            QTest::ignoreMessage(QtDebugMsg,
                QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(message)));
        const ZefIconTheme theme(QStringLiteral("theme-malformed"));
        QCOMPARE(theme.isValid(), valid);
        // The folder is known even for an invalid theme, since an index file was found there.
        // themeNotFound() covers the case without one.
        QCOMPARE(theme.dir(), folder);
        exercise(theme);
    }

    void hicolorAppFolders()
    {
        const QString root = userIcons() + QLatin1String("hicolor/");
        writeTheme(QStringLiteral("hicolor"), {"16 Fixed 16"}, {"16/both.png", "16/rootonly.png"});
        // Three places hold icons of "hicolor": the application's data folder, the extra folder
        // passed to the constructor, and the theme's own folder. "both.png" lies in the first and
        // the last, so it shows which one wins.
        const QString app
            = ZefTestEnvironment::instance()->dataHome() + QLatin1String("/myapp/icons/hicolor/");
        zefWriteFile(app + QLatin1String("16/both.png"), QByteArray());
        QTemporaryDir hint;
        zefWriteFile(hint.path() + QLatin1String("/hicolor/16/hinted.png"), QByteArray());

        const ZefIconTheme theme(QStringLiteral("hicolor"), QStringLiteral("myapp"), hint.path());
        auto find = [&](const char *file) {
            return theme.iconPath(QLatin1String(file), 16, ZefIconLoader::MatchExact);
        };
        QCOMPARE(find("both.png"), app + QLatin1String("16/both.png"));
        QCOMPARE(find("hinted.png"), hint.path() + QLatin1String("/hicolor/16/hinted.png"));
        QCOMPARE(find("rootonly.png"), root + QLatin1String("16/rootonly.png"));
        // The added folders serve lookups but do not become the theme's folder, which remains the
        // one with the index.
        QCOMPARE(theme.dir(), root);

        // Only the fallback themes look into the application's folders.
        writeTheme(QStringLiteral("theme-noapp"), {"16 Fixed 16"}, {});
        // Same application name and same extra folder as before, so the theme name is the one
        // thing that can explain the different result.
        const ZefIconTheme other(
            QStringLiteral("theme-noapp"), QStringLiteral("myapp"), hint.path());
        QVERIFY(
            other.iconPath(QStringLiteral("hinted.png"), 16, ZefIconLoader::MatchExact).isEmpty());
        QDir(root).removeRecursively();
    }

    void mutatedIndexFiles()
    {
        // The starting index has all three directory types, a scaled section, inheritance and size
        // lists, so random edits can reach many different parsing paths.
        const QString folder = writeTheme(QStringLiteral("theme-mutated"),
            {"16 Fixed 16 Context=Actions", "th Threshold 22 Threshold=3",
                "sc Scalable 48 MinSize=16 MaxSize=256", "16@2 Fixed 16 Scale=2"},
            {"16/a.png", "th/a.svg", "sc/a.svgz", "16@2/a.png"},
            "Inherits=default,hicolor\nToolbarDefault=22\nToolbarSizes=16,22\n"
            "ScaledDirectories=16@2\n");
        QFile file(folder + QLatin1String("index.theme"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray original = file.readAll();
        // Closed before the loop, which rewrites the same file in each round.
        file.close();

        // A fixed seed gives the same sequence of edits on every run, so a failing round can be
        // reproduced. How many rounds are run still depends on the speed of the machine.
        QRandomGenerator random(20240531);
        QElapsedTimer timer;
        timer.start();
        int rounds = 0;
        // Ends after 5000 rounds or about 2 seconds, whichever comes first. The check after the
        // loop makes sure that at least one round took place.
        for (; rounds < 5000 && timer.elapsed() < 2000; ++rounds) {
            // Each round edits the unchanged original, so damage does not pile up until nothing
            // readable is left.
            zefWriteFile(file.fileName(), mutate(original, random));
            const ZefIconTheme theme(QStringLiteral("theme-mutated"));
            exercise(theme);
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY(rounds > 0);
    }

private:
    // Every query of a theme, at ordinary and extreme arguments; none may crash.
    static void exercise(const ZefIconTheme &theme)
    {
        // The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int
        // before the minus sign is applied.
        for (int size : {-2147483647 - 1, -1, 0, 16, 22, 2147483647}) {
            // 2147483647 * 1e12 is far beyond the range of an int, and 0.0 turns every size into
            // 0. The results are ignored; the calls just have to return.
            for (qreal scale : {0.0, 1.0, 2.5, 1e12}) {
                theme.iconPathByName(QStringLiteral("a"), size, ZefIconLoader::MatchBest, scale);
                theme.iconPath(QStringLiteral("a.png"), size, ZefIconLoader::MatchExact, scale);
            }
            theme.queryIcons(size);
            theme.queryIconsByContext(size, ZefIconLoader::Action);
        }
        theme.hasContext(ZefIconLoader::StatusIcon);
        theme.defaultSize(ZefIconLoader::Toolbar);
        theme.querySizes(ZefIconLoader::Toolbar);
    }

    // Works on its own copy of the bytes, so the caller's original stays intact, while the
    // generator is passed by reference to continue its sequence.
    static QByteArray mutate(QByteArray bytes, QRandomGenerator &random)
    {
        // bounded(8) yields 0 to 7, which makes 1 to 8 edits.
        const int edits = 1 + random.bounded(8);
        // The check for empty bytes is needed in each round: an edit may have removed everything,
        // and there would be no position left to draw.
        for (int i = 0; i < edits && !bytes.isEmpty(); ++i) {
            const int at = random.bounded(bytes.size());
            switch (random.bounded(5)) {
            case 0:
                bytes[at] = char(random.bounded(256));
                break;
            case 1:
                // Position 0 leaves nothing, which ends the loop and gives an empty index file.
                bytes.truncate(at);
                break;
            case 2:
                bytes.insert(
                    at, QByteArray::number(random.generate() * (random.bounded(2) ? 1 : -1)));
                break;
            case 3:
                // Repeats a piece of up to 63 bytes at another place, which can double keys or
                // section headers. mid() returns a copy and stops at the end of the data.
                bytes.insert(at, bytes.mid(random.bounded(bytes.size()), random.bounded(64)));
                break;
            default:
                // Removes 0 to 15 bytes; a count reaching past the end just cuts off the rest.
                bytes.remove(at, random.bounded(16));
                break;
            }
        }
        return bytes;
    }
};

ZEF_TEST_GUILESS_MAIN(ZefIconThemeTest)

#include "zeficonthemetest.moc"
