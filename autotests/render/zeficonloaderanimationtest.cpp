// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zefforcedtheme.h"
#include "zefframestrip.h"
#include "zefgif.h"
#include "zeftestenvironment.h"
#include "zefthemebuilder.h"

#include <zeficonloader.h>

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMovie>
#include <QPointer>

#include <algorithm>
#include <memory>

namespace {

// Writing the fixtures and naming the expected results go through this same helper, so a path
// comparison is an exact string match.
QString themeFile(const QString &relative)
{
    return zefDataFile(QLatin1String("icons/anim/") + relative);
}

// Same as themeFile() but under hicolor, so an expected path built here proves that the loader
// left "anim" to find the file.
QString hicolorFile(const QString &relative)
{
    return zefDataFile(QLatin1String("icons/hicolor/") + relative);
}

// Keeps the order of the names. Tests compare the result with loadAnimated() as a list, so the
// order given here is part of the expectation.
QStringList themeFiles(const QString &folder, const QStringList &names)
{
    QStringList paths;
    for (const QString &name : names)
        paths.append(themeFile(folder + QLatin1Char('/') + name));
    return paths;
}

// Files whose names are all that matters to the lookup.
bool touch(const QStringList &paths)
{
    // Stops at the first file that cannot be written. The content is no image, which is enough
    // because loadAnimated() hands back paths.
    return std::all_of(paths.begin(), paths.end(),
        [](const QString &path) { return zefWriteFile(path, "frame"); });
}

// One frame per colour: movies() expects frameCount() to be 2 for files holding these bytes.
const QByteArray kMovie = zefGif(4, 4, 4, {Qt::red, Qt::blue});

// "anim" holds every kind of animation; hicolor holds the "unknown" icon and a movie at a
// size "anim" lacks, so the theme a file comes from shows which search pass found it.
void writeFixtureThemes()
{
    // A failing QVERIFY returns from this helper alone, not from its caller, so initTestCase() has
    // to ask whether the test failed. No folder matches the Small size of 16, which gives the
    // "nearest size" row its case.
    QVERIFY(
        ZefThemeBuilder::user(QStringLiteral("anim"), QStringLiteral("Anim"))
            .defaultSizes({{"Desktop", 32}, {"Toolbar", 22}, {"MainToolbar", 22}, {"Small", 16}})
            .fixed(QStringLiteral("22x22/animations"), 22, QStringLiteral("Animations"))
            .fixed(QStringLiteral("32x32/animations"), 32, QStringLiteral("Animations"))
            .fixed(QStringLiteral("22x22/actions"), 22, QStringLiteral("Actions"))
            .write());
    // Eight frames of 22 pixels in one line make 22 by 176 pixels. The same file read with frames
    // of 11 gives 2 * 16 = 32 of them.
    QVERIFY(zefWriteFrameStrip(themeFile("22x22/animations/process-working.png"), 22, 1, 8));
    // Frames of 20 pixels, so neither 20 nor 60 is a multiple of the 22 that the test asks for.
    QVERIFY(zefWriteFrameStrip(themeFile("22x22/animations/odd-strip.png"), 20, 1, 3));
    // Written out of order and mixed with decoys. The expected list keeps 0001, 0002 and 0010, so
    // frame zero, the text file, the signed number and the two-digit name must all be dropped.
    QVERIFY(touch(themeFiles("22x22/animations/spinner",
        {"0001.png", "0002.png", "0010.png", "0000.png", "notes.txt", "-001.png", "12.png"})));
    // Two frames here against three at 22 pixels, so the length of the list already tells which
    // folder was read.
    QVERIFY(touch(themeFiles("32x32/animations/spinner", {"0001.png", "0002.png"})));
    QVERIFY(touch(themeFiles("22x22/animations/vector", {"0001.svgz", "0002.svgz"})));
    QVERIFY(zefWriteFile(themeFile("22x22/animations/busy.mng"), kMovie));
    QVERIFY(zefWriteFile(themeFile("22x22/animations/beside.mng"), kMovie));
    // The still icon shares the folder of beside.mng, while elsewhere.png below lies in another
    // folder than its movie. movies() expects the first movie to load and the second to be
    // refused.
    QVERIFY(zefWriteFrameStrip(themeFile("22x22/animations/beside.png"), 22, 1, 1));
    QVERIFY(zefWriteFile(themeFile("22x22/animations/elsewhere.mng"), kMovie));
    QVERIFY(zefWriteFrameStrip(themeFile("22x22/actions/elsewhere.png"), 22, 1, 1));
    QVERIFY(zefWriteFile(themeFile("22x22/animations/garbage.mng"), QByteArray(500, '\x17')));
    // Keeps the start of the file and drops the rest, unlike garbage.mng, which has no valid start
    // at all.
    QVERIFY(zefWriteFile(themeFile("22x22/animations/truncated.mng"), kMovie.left(20)));
    // In "anim" this movie exists at 32 pixels alone. The 22-pixel copy goes to hicolor, so the
    // path found reveals whether size or theme was decided first.
    QVERIFY(zefWriteFile(themeFile("32x32/animations/sized.mng"), kMovie));

    QVERIFY(ZefThemeBuilder::user(QStringLiteral("hicolor"), QStringLiteral("Hicolor"))
                .fixed(QStringLiteral("22x22/status"), 22, QStringLiteral("Status"))
                .fixed(QStringLiteral("22x22/animations"), 22, QStringLiteral("Animations"))
                .write());
    QVERIFY(zefWriteFrameStrip(hicolorFile("22x22/status/unknown.png"), 22, 1, 1));
    QVERIFY(zefWriteFile(hicolorFile("22x22/animations/sized.mng"), kMovie));
    QVERIFY(zefWriteFile(zefDataFile("pixmaps/userclip.mng"), kMovie));
}

/// Shows the library's debug messages for one scope.
struct DebugOutput
{
    // setFilterRules() replaces the rules set by an earlier call instead of adding to them, so two
    // of these objects must not overlap: the first to end would silence the other.
    DebugOutput() { QLoggingCategory::setFilterRules(QStringLiteral("zef.iconthemes.debug=true")); }
    ~DebugOutput()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("zef.iconthemes.debug=false"));
    }
    Q_DISABLE_COPY(DebugOutput)
};

} // namespace

// QTest::addColumn and QFETCH store the enum in a QVariant, which needs this declaration. It has
// to stand outside any namespace and ahead of the first use.
Q_DECLARE_METATYPE(ZefIconLoader::Group)

class ZefIconLoaderAnimationTest : public QObject
{
    Q_OBJECT

private:
    // Kept as a member so that one forced theme spans all the tests; a local in initTestCase()
    // would end before the first of them ran.
    std::unique_ptr<ForcedTheme> mTheme;

private Q_SLOTS:
    void initTestCase()
    {
        writeFixtureThemes();
        // Catches a QVERIFY that failed inside writeFixtureThemes(). Without it the theme would be
        // forced although its files are incomplete.
        if (QTest::currentTestFailed())
            return;
        // Comes after the files are written, so the theme is already on disk when it is selected.
        mTheme.reset(new ForcedTheme(QStringLiteral("anim")));
    }

    void pixmapSequence_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("frames");
        QTest::newRow("strip of 22-pixel frames") << "process-working" << 22 << 8;
        QTest::newRow("frames smaller than the strip") << "process-working" << 11 << 32;
        // The sequence is cut from the 22-pixel "unknown" icon of hicolor, hence one valid frame
        // instead of an invalid sequence.
        QTest::newRow("missing name gives unknown") << "no-such-animation" << 22 << 1;
    }

    void pixmapSequence()
    {
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(int, frames);
        ZefIconLoader loader;
        // The size is the side of one square frame, not of the whole strip, as the frameSize()
        // check below confirms.
        const ZefPixmapSequence sequence = loader.loadPixmapSequence(name, size);
        QVERIFY(sequence.isValid());
        QCOMPARE(sequence.frameCount(), frames);
        QCOMPARE(sequence.frameSize(), QSize(size, size));
    }

    void pixmapSequenceThatDoesNotDivide_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("warning");
        QTest::newRow("strip of another frame size")
            << "odd-strip" << 22 << "does not divide into frames of 22 pixels$";
        // Zero has to be caught before any division by the frame size; the warning expected here
        // is a different one from that of the row above.
        QTest::newRow("zero frame size") << "process-working" << 0 << "^Invalid frame size 0";
    }

    void pixmapSequenceThatDoesNotDivide()
    {
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(QString, warning);
        ZefIconLoader loader;
        // Must be set before the call. It also makes the warning compulsory, because a test fails
        // when an ignored message does not arrive.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
        QVERIFY(!loader.loadPixmapSequence(name, size).isValid());
    }

    void animated_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<ZefIconLoader::Group>("group");
        QTest::addColumn<int>("size");
        QTest::addColumn<QStringList>("frames");
        const QStringList spinner22
            = themeFiles("22x22/animations/spinner", {"0001.png", "0002.png", "0010.png"});
        const QStringList spinner32
            = themeFiles("32x32/animations/spinner", {"0001.png", "0002.png"});
        // Size 0 means the size of the group, here 22 for Toolbar.
        QTest::newRow("numbered frames only, sorted")
            << "spinner" << ZefIconLoader::Toolbar << 0 << spinner22;
        // Desktop is 32 pixels, so the shorter list of the 32-pixel folder is expected.
        QTest::newRow("group size") << "spinner" << ZefIconLoader::Desktop << 0 << spinner32;
        QTest::newRow("explicit size wins")
            << "spinner" << ZefIconLoader::Desktop << 22 << spinner22;
        // Small is 16, which is 6 away from 22 and 16 away from 32, so the 22-pixel folder wins.
        QTest::newRow("nearest size") << "spinner" << ZefIconLoader::Small << 0 << spinner22;
        QTest::newRow("frames with a longer extension")
            << "vector" << ZefIconLoader::Toolbar << 0
            << themeFiles("22x22/animations/vector", {"0001.svgz", "0002.svgz"});
        QTest::newRow("no such animation")
            << "no-such-animation" << ZefIconLoader::Toolbar << 0 << QStringList();
        // process-working exists as a plain PNG file in the animations folder; the lookup wants a
        // folder of that name and gives an empty list.
        QTest::newRow("still icon is no frame folder")
            << "process-working" << ZefIconLoader::Toolbar << 0 << QStringList();
    }

    void animated()
    {
        QFETCH(QString, name);
        QFETCH(ZefIconLoader::Group, group);
        QFETCH(int, size);
        QFETCH(QStringList, frames);
        ZefIconLoader loader;
        QCOMPARE(loader.loadAnimated(name, group, size), frames);
    }

    void tenThousandFrames()
    {
        // The folder is made here rather than with the other fixtures, so the files must all exist
        // before the loader below searches.
        QStringList names;
        // Pads to four digits, "0001" to "9999", so that up to here text order and number order
        // agree.
        for (int i = 1; i <= 9999; ++i)
            names.append(QStringLiteral("%1.png").arg(i, 4, 10, QLatin1Char('0')));
        names.append(QStringLiteral("10000.png"));
        QVERIFY(touch(themeFiles("22x22/animations/many", names)));
        ZefIconLoader loader;
        const QStringList frames
            = loader.loadAnimated(QStringLiteral("many"), ZefIconLoader::Toolbar);
        QCOMPARE(frames.size(), 10000);
        QCOMPARE(frames.first(), themeFile("22x22/animations/many/0001.png"));
        // The largest number is not the last frame: paths are sorted as text, and "10000" sorts
        // before "9999".
        QCOMPARE(frames.last(), themeFile("22x22/animations/many/9999.png"));
        QVERIFY(std::is_sorted(frames.begin(), frames.end()));
        // Five digits start with four: the folder's own order puts it after "1000.png".
        QCOMPARE(frames.indexOf(themeFile("22x22/animations/many/10000.png")), 1000);
    }

    void moviePaths_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<ZefIconLoader::Group>("group");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("path");
        QTest::newRow("movie of the group size")
            << "busy" << ZefIconLoader::Toolbar << 0 << themeFile("22x22/animations/busy.mng");
        // busy.mng exists at 22 pixels alone, so a request for 32 has to settle for it.
        QTest::newRow("nearest size when none is exact")
            << "busy" << ZefIconLoader::Desktop << 0 << themeFile("22x22/animations/busy.mng");
        // "anim" has this movie at 32 and hicolor at 22. The exact match in hicolor beats the near
        // match in "anim", so exact sizes are tried in both themes before the nearest one.
        QTest::newRow("exact size in a later theme first")
            << "sized" << ZefIconLoader::Toolbar << 0 << hicolorFile("22x22/animations/sized.mng");
        QTest::newRow("exact size in the current theme")
            << "sized" << ZefIconLoader::Desktop << 0 << themeFile("32x32/animations/sized.mng");
        // The size given overrides the 32 of Desktop and again leads to hicolor.
        QTest::newRow("explicit size")
            << "sized" << ZefIconLoader::Desktop << 22 << hicolorFile("22x22/animations/sized.mng");
        // User looks in the pixmaps folder instead of the themes; the next row shows that a theme
        // movie stays out of its reach.
        QTest::newRow("application pictures")
            << "userclip" << ZefIconLoader::User << 0 << zefDataFile("pixmaps/userclip.mng");
        QTest::newRow("theme movie is no application picture")
            << "busy" << ZefIconLoader::User << 0 << QString();
        QTest::newRow("no movie anywhere")
            << "no-such-movie" << ZefIconLoader::Desktop << 0 << QString();
        QTest::newRow("still icon is no movie")
            << "process-working" << ZefIconLoader::Toolbar << 0 << QString();
    }

    void moviePaths()
    {
        QFETCH(QString, name);
        QFETCH(ZefIconLoader::Group, group);
        QFETCH(int, size);
        QFETCH(QString, path);
        ZefIconLoader loader;
        QCOMPARE(loader.moviePath(name, group, size), path);
    }

    // Both lookups fall back to the Desktop size, where each has its own answer.
    void groupFallback_data()
    {
        QTest::addColumn<bool>("movie");
        QTest::addColumn<ZefIconLoader::Group>("group");
        QTest::addColumn<QString>("message");
        // The shared end of the patterns. The "$" pins it to the end of the message, so extra text
        // after it would fail the test.
        const QString invalid = QStringLiteral(", should be one of ZefIconLoader::Group$");
        QTest::newRow("frames: User is no theme group")
            << false << ZefIconLoader::User
            << "^Invalid icon group:  ZefIconLoader::User " + invalid;
        // A value outside the named groups; the pattern leaves open how it is printed.
        QTest::newRow("frames: past the last group")
            << false << ZefIconLoader::Group(12) << "^Invalid icon group:  .*" + invalid;
        QTest::newRow("frames: no group, no size")
            << false << ZefIconLoader::NoGroup << "^Neither size nor group specified!$";
        QTest::newRow("movie: LastGroup")
            << true << ZefIconLoader::LastGroup
            << "^Invalid icon group: ZefIconLoader::LastGroup " + invalid;
        QTest::newRow("movie: past the last group")
            << true << ZefIconLoader::Group(12) << "^Invalid icon group: .*" + invalid;
        QTest::newRow("movie: no group, no size")
            << true << ZefIconLoader::NoGroup << "^Neither size nor group specified!$";
    }

    void groupFallback()
    {
        QFETCH(bool, movie);
        QFETCH(ZefIconLoader::Group, group);
        QFETCH(QString, message);
        ZefIconLoader loader;
        // Has to exist before the lookup, since the expected debug message would otherwise be
        // filtered out and the test would fail for want of it.
        DebugOutput debug;
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(message));
        // The expected files belong to 32 pixels. At 22 the movie would come from hicolor and the
        // spinner would have three frames, so a fallback to another group would show.
        if (movie)
            QCOMPARE(loader.moviePath(QStringLiteral("sized"), group, 0),
                themeFile("32x32/animations/sized.mng"));
        else
            QCOMPARE(loader.loadAnimated(QStringLiteral("spinner"), group, 0),
                themeFiles("32x32/animations/spinner", {"0001.png", "0002.png"}));
    }

    void movies_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("movie without a still icon") << "busy" << true;
        QTest::newRow("still icon beside the movie") << "beside" << true;
        QTest::newRow("still icon in another folder") << "elsewhere" << false;
        QTest::newRow("garbage movie file") << "garbage" << false;
        QTest::newRow("no movie file") << "no-such-movie" << false;
    }

    void movies()
    {
        QFETCH(QString, name);
        QFETCH(bool, loaded);
        ZefIconLoader loader;
        // Called without a parent, so the movie belongs to the caller and the smart pointer
        // deletes it. A refused movie is a null pointer, which it holds just as well.
        const std::unique_ptr<QMovie> movie(loader.loadMovie(name, ZefIconLoader::Toolbar, 0));
        QCOMPARE(bool(movie), loaded);
        // The rows that expect no movie end here, before the pointer is used.
        if (!movie)
            return;
        QCOMPARE(movie->fileName(), themeFile(QLatin1String("22x22/animations/") + name + ".mng"));
        QCOMPARE(movie->frameCount(), 2);
        QVERIFY(!movie->parent());
    }

    void truncatedMoviePlaysNoFrame()
    {
        // Qt judges a movie by its header, so a cut-off file is handed out; it shows no frame.
        ZefIconLoader loader;
        const std::unique_ptr<QMovie> movie(
            loader.loadMovie(QStringLiteral("truncated"), ZefIconLoader::Toolbar, 0));
        QVERIFY(movie);
        QCOMPARE(movie->frameCount(), 0);
        // The result is left unchecked on purpose: what counts is the null image afterwards.
        movie->jumpToNextFrame();
        QVERIFY(movie->currentImage().isNull());
    }

    void movieOwnedByItsParent()
    {
        ZefIconLoader loader;
        auto *parent = new QObject;
        // A QPointer turns null when its object is deleted, so the last check can see the deletion
        // without touching freed memory.
        const QPointer<QMovie> movie
            = loader.loadMovie(QStringLiteral("busy"), ZefIconLoader::Toolbar, 22, parent);
        QVERIFY(movie);
        QCOMPARE(movie->parent(), parent);
        // Deletes the movie as a child of this object; deleting it again by hand would be an
        // error.
        delete parent;
        QVERIFY(!movie);
    }
};

// Supplies main(). The .moc file has to be included below because the class with Q_OBJECT is
// declared in a source file, not a header.
ZEF_TEST_GUI_MAIN(ZefIconLoaderAnimationTest)

#include "zeficonloaderanimationtest.moc"
