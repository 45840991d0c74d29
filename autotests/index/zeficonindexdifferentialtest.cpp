// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Thousands of generated lookups through the loader, each asked with the folder index on and
// off: the answers must be the same, on Debian's real themes, on a fixture theme full of odd
// entries, while files come and go between the calls, and while the answers a loader
// remembers could go stale in every way they can.
#include "zefforcedtheme.h"
#include "zefgtkcachefile.h"
#include "zeftestenvironment.h"
#include "zefthemebuilder.h"

#include "index/zeficondirindex_p.h"
#include "index/zeficondirindexdata_p.h"
#include "index/zeficonpathmemo_p.h"
#include <zeficonloader.h>

#include <QGuiApplication>
#include <QIcon>
#include <QRandomGenerator>

#include <sys/stat.h>

namespace {

// The numbers 16, 22, 32, 64 and 512 also occur in the fixture's folders, so some requests match a
// folder exactly. The others fall between folder sizes, and 1 lies below all of them.
const int kSizes[] = {1, 16, 22, 24, 32, 48, 64, 96, 256, 512};
// The fixture has folders for scales 1 and 2; 1.5 and 3.0 match neither, so the loader has to
// choose a nearest folder or do without.
const qreal kScales[] = {1.0, 1.5, 2.0, 3.0};

/// Icon names found in @p root's folders, without extension.
QStringList namesIn(const QString &root, int limit)
{
    QStringList names;
    // QDir::System lets broken links and special files through, which QDir::Files alone would
    // drop. The walk is unsorted, so which names a limited sample holds depends on the order the
    // file system lists them in.
    QDirIterator it(root,
        {QStringLiteral("*.png"), QStringLiteral("*.svg"), QStringLiteral("*.svgz"),
            QStringLiteral("*.xpm")},
        QDir::Files | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext() && names.size() < limit) {
        // Only the last suffix goes: "a.b.png" gives "a.b". The limit counts distinct names,
        // because an icon usually exists in many size folders; the linear contains() stays
        // affordable as callers ask for at most 400.
        const QString name = QFileInfo(it.next()).completeBaseName();
        if (!names.contains(name))
            names << name;
    }
    return names;
}

// Generates the requests from a seeded generator, so the same seed, the same names and the same
// calls give the same sequence again. Every draw, whether name, size, scale or bounded(), advances
// one shared state: a call added in between changes all requests after it.
class NameMaker
{
public:
    NameMaker(const QStringList &present, quint32 seed)
        : mPresent(present)
        , mRandom(seed)
    { }

    QString next()
    {
        // Names that are awkward as paths or patterns: empty parts between dashes, the two dot
        // entries, a separator, non-ASCII letters. "l10n" is also a real subfolder of the
        // fixture's 22x22/apps, and 300 letters exceed the 255 bytes that common Linux file
        // systems allow for a file name.
        static const QString odd[] = {QStringLiteral("-"), QStringLiteral("a-"),
            QStringLiteral("--x"), QStringLiteral(".."), QStringLiteral("."), QStringLiteral("x/y"),
            QStringLiteral("l10n"), QStringLiteral("with space"), QStringLiteral("ünïcødé-näme"),
            QString(300, QLatin1Char('z')), QStringLiteral("text"), QStringLiteral("image-x-zef"),
            QStringLiteral("application-x-zef-unknown"), QStringLiteral("inode-directory"),
            QStringLiteral("x-content-zef"), QStringLiteral("unknown")};
        // Drawn before the switch even where the case ignores it. An empty list falls back to
        // "folder", since bounded(0) would leave no valid position to read.
        const QString known = mPresent.isEmpty()
            ? QStringLiteral("folder")
            : mPresent[int(mRandom.bounded(quint32(mPresent.size())))];
        switch (mRandom.bounded(8)) {
        case 0:
            return known;
        case 1: // found through its symbolic form, where the theme has no other
            // "-symbolic" has nine characters: "go-home-symbolic" is asked as "go-home". Other
            // names are asked unchanged, like case 0.
            return known.endsWith(QLatin1String("-symbolic")) ? known.chopped(9) : known;
        case 2:
            // The fixtures create no file with this ending, so an answer for a fixture theme has
            // to come from some other name than the one asked.
            return known + QLatin1String("-zef-extended");
        case 3:
            return known + QLatin1String(".png");
        case 4:
            return known + QLatin1String(".svg");
        case 5:
            // Nearly always a miss, which makes the loader go through every place it knows. Two of
            // the thousand numbers do have a file: initTestCase() puts number 7 into the fallback
            // folder and number 9 into the pixmaps folder.
            return QStringLiteral("zef-absent-%1").arg(mRandom.bounded(1000));
        case 6:
            return odd[mRandom.bounded(int(sizeof odd / sizeof odd[0]))];
        default:
            // Reached for 7 alone. Of the ten names, filesComeAndGoBetweenCalls() creates and
            // removes files for number 3; the fixture also has a text-x-generic.svg.
            return QStringLiteral("text-x-zef-%1").arg(mRandom.bounded(10));
        }
    }
    int size() { return kSizes[mRandom.bounded(int(sizeof kSizes / sizeof kSizes[0]))]; }
    qreal scale() { return kScales[mRandom.bounded(int(sizeof kScales / sizeof kScales[0]))]; }
    quint32 bounded(quint32 limit) { return mRandom.bounded(limit); }

private:
    QStringList mPresent;
    QRandomGenerator mRandom;
};

/// One lookup asked both ways, @p indexed times with the index on (the later ones may be
/// answered from memory); reports the whole request when they differ.
void verifySame(ZefIconLoader &loader, const QString &name, int size, qreal scale, int indexed = 1)
{
    // The plain file system answer is taken first and serves as the reference. The index is on
    // again before the first check can fail, so both ways out of this function leave it on.
    ZefIconDirIndex::setEnabledForTests(false);
    const QString expected = loader.iconPath(name, -size, true, scale);
    ZefIconDirIndex::setEnabledForTests(true);
    for (int i = 0; i < indexed; ++i) {
        const QString actual = loader.iconPath(name, -size, true, scale);
        // A failure returns from this helper and not from the test that called it. Callers in a
        // loop must therefore ask QTest::currentTestFailed() and stop, or they would go on and
        // report follow-up mismatches.
        QVERIFY2(actual == expected,
            qPrintable(QStringLiteral("'%1' at %2@%3: index '%4', file system '%5'")
                           .arg(name)
                           .arg(size)
                           .arg(scale)
                           .arg(actual, expected)));
    }
}

/// How many folders the index answers from listings of an earlier process.
int storedFolders()
{
    return ZefIconDirIndexData::self()->countInForTests(ZefFolderRecord::Stored);
}

/// Puts back Qt's fallback folders, XDG_DATA_DIRS and inotify, however a test ends.
struct SavedLookupInputs
{
    SavedLookupInputs()
        : fallbackFolders(QIcon::fallbackSearchPaths())
        , dataDirs(qgetenv("XDG_DATA_DIRS"))
    { }
    // Runs on an early return from a failed QVERIFY too, which is why the tests hold this as a
    // local object. The three index switches are not saved but set to on, the state the other
    // tests expect.
    ~SavedLookupInputs()
    {
        QIcon::setFallbackSearchPaths(fallbackFolders);
        qputenv("XDG_DATA_DIRS", dataDirs);
        ZefIconDirIndex::setEnabledForTests(true);
        ZefIconDirIndex::setWatchingForTests(true);
        ZefIconDirIndex::setPersistentForTests(true);
    }
    Q_DISABLE_COPY(SavedLookupInputs)
    const QStringList fallbackFolders;
    const QByteArray dataDirs;
};

/// Creates @p path as a file (now and then as a folder) when it is missing, removes it
/// otherwise; then dates its folder back, so that a folder checked by time is not read again
/// merely for being young.
bool toggle(const QString &path, bool asFolder)
{
    bool done;
    // exists() follows links, so a dangling link counts as missing. The path may be a folder from
    // an earlier call with asFolder; QFile::remove() refuses folders, and rmdir() then takes it as
    // long as it is empty.
    if (QFileInfo::exists(path))
        done = QFile::remove(path) || QDir().rmdir(path);
    else
        done = asFolder ? QDir().mkpath(path) : zefWriteFile(path, "x");
    setTime(QFileInfo(path).absolutePath(), 100);
    return done;
}

/// The hicolor of the data folder @p data, with the one folder 16x16/apps.
ZefThemeBuilder hicolorOf(const QString &data)
{
    // The builder is returned before anything is on disk: the caller may still add files and has
    // to call write().
    return ZefThemeBuilder(data + QLatin1String("/icons/hicolor"), QStringLiteral("Hicolor"))
        .fixed(QStringLiteral("16x16/apps"), 16);
}

} // namespace

// Each test builds or picks a theme, forces it, and sends names through verifySame(), which
// compares the loader with the index on against the loader with it off. The index switches, Qt's
// fallback folders and XDG_DATA_DIRS are process-wide, so tests that change them have to put them
// back. The "zefodd" fixture is written once and shared; the tests that add and remove its files
// leave it in whatever state they ended with, so later tests must not count on a certain set of
// files there.
class ZefIconIndexDifferentialTest : public QObject
{
    Q_OBJECT

private:
    QString fixtureRoot() const
    {
        return ZefTestEnvironment::instance()->dataHome() + QLatin1String("/icons/zefodd");
    }

    // A theme with the entries a stat() answers in its own way.
    void writeFixture()
    {
        const QString root = fixtureRoot();
        // 22x22/apps has no Type=, so Threshold.
        QVERIFY(ZefThemeBuilder(root, QStringLiteral("Odd"))
                    .inherits(QStringLiteral("hicolor"))
                    .fixed(QStringLiteral("16x16/apps"), 16)
                    .folder(QStringLiteral("22x22/apps"), 22, QString())
                    .scalable(QStringLiteral("scalable/apps"), 64, 8, 512)
                    .fixed(QStringLiteral("32x32/mimetypes"), 32, QStringLiteral("MimeTypes"))
                    .fixed(QStringLiteral("16x16@2/apps"), 16)
                    .scale(2)
                    .write());
        // Ends with a slash, so the odd entries below can be appended directly.
        const QString apps16 = root + QLatin1String("/16x16/apps/");
        // "both" has two formats in one folder and a third in another, so the order of extensions
        // is weighed against the order of folders. "plain" lies in five places, including the
        // scale 2 folder and a localized l10n/de subfolder.
        for (const char *file :
            {"16x16/apps/plain.png", "16x16/apps/both.png", "16x16/apps/both.svgz",
                "22x22/apps/both.svg", "22x22/apps/folder-zef.png", "scalable/apps/plain.svg",
                "scalable/apps/text-x-generic.svg", "32x32/mimetypes/image-x-generic.png",
                "16x16@2/apps/plain.png", "22x22/apps/l10n/de/plain.png", "22x22/apps/plain.png"})
            QVERIFY(zefWriteFile(root + QLatin1Char('/') + QLatin1String(file), "x"));
        // Has an icon's name but is a folder, so a listing that looks at names alone would take it
        // for a file.
        QVERIFY(QDir().mkpath(apps16 + QLatin1String("dir.png")));
        // A relative target is resolved from the link's own folder, so this one leads to the
        // plain.png beside it.
        QVERIFY(QFile::link(QStringLiteral("plain.png"), apps16 + QLatin1String("link.png")));
        // No gone.png is created: the name shows up in a listing while a stat() of it fails.
        QVERIFY(QFile::link(QStringLiteral("gone.png"), apps16 + QLatin1String("dangling.png")));
        // The target lies in another folder. Removing scalable/apps/plain.svg breaks this link
        // without touching 16x16/apps, so the time of the link's folder does not tell that the
        // answer changed.
        QVERIFY(QFile::link(
            QStringLiteral("../../scalable/apps/plain.svg"), apps16 + QLatin1String("far.svg")));
        // A pipe exists for stat() but is no regular file. Opening it for reading would block
        // until somebody writes, so lookups have to judge it without opening it.
        QVERIFY(
            mkfifo(QFile::encodeName(apps16 + QLatin1String("pipe.png")).constData(), 0600) == 0);
    }

    void runLookups(const QString &theme, const QStringList &present, int count)
    {
        // The theme is forced before the loader is made, and being declared first it is released
        // after the loader is gone.
        const ForcedTheme forced(theme);
        ZefIconLoader loader;
        // Seeded by the theme's name: a second call with the same theme and names starts with the
        // very same requests. storedListings() relies on this, as its later pass repeats the
        // earlier one and then goes on.
        NameMaker names(present, qHash(theme));
        for (int i = 0; i < count; ++i) {
            verifySame(loader, names.next(), names.size(), names.scale());
            if (QTest::currentTestFailed())
                return;
        }
    }

private Q_SLOTS:
    // The second fallback folder is a relative path, which depends on the working directory. The
    // two files written here give NameMaker's "zef-absent" numbers their rare hits.
    void initTestCase()
    {
        writeFixture();
        // Qt's fallback folders and the application pictures take part in every lookup.
        QIcon::setFallbackSearchPaths(
            {ZefTestEnvironment::instance()->dataHome() + QLatin1String("/fallback"),
                QStringLiteral("relative/fallback")});
        QVERIFY(zefWriteFile(ZefTestEnvironment::instance()->dataHome()
                + QLatin1String("/fallback/zef-absent-7.png"),
            "x"));
        QVERIFY(zefWriteFile(
            ZefTestEnvironment::instance()->dataHome() + QLatin1String("/pixmaps/zef-absent-9.xpm"),
            "x"));
    }

    // QtTest calls this after every data row, also after a failed one, so a test that stopped
    // while the index was off does not hand that state on.
    void cleanup() { ZefIconDirIndex::setEnabledForTests(true); }

    void realThemes_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("direction");
        // Papirus walks slowly without the index, so it gets fewer rounds.
        QTest::newRow("Papirus") << "Papirus" << 500 << int(Qt::LeftToRight);
        QTest::newRow("Adwaita") << "Adwaita" << 1000 << int(Qt::LeftToRight);
        // Adwaita ships hundreds of "-rtl" drawings.
        QTest::newRow("Adwaita, right to left") << "Adwaita" << 300 << int(Qt::RightToLeft);
        QTest::newRow("Tango") << "Tango" << 1000 << int(Qt::LeftToRight);
        QTest::newRow("hicolor") << "hicolor" << 1000 << int(Qt::LeftToRight);
    }
    void realThemes()
    {
        QFETCH(QString, theme);
        QFETCH(int, count);
        QFETCH(int, direction);
        const QString root = QStringLiteral("/usr/share/icons/") + theme;
        // Checked before the layout direction is touched, since QSKIP leaves the function at once.
        if (!QFileInfo::exists(root + QLatin1String("/index.theme")))
            QSKIP("theme not installed");
        // The direction belongs to the whole application. runLookups() comes back here even after
        // a mismatch, so the line that resets it is reached in either case.
        QGuiApplication::setLayoutDirection(Qt::LayoutDirection(direction));
        runLookups(theme, namesIn(root, 400), count);
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }

    void fixtureTheme()
    {
        // The list names entries by their odd kinds: a link, a dangling link, a link into another
        // folder, a pipe and a folder. "zef-absent-9" has its one file in the pixmaps folder,
        // outside the theme.
        runLookups(QStringLiteral("zefodd"),
            {QStringLiteral("plain"), QStringLiteral("both"), QStringLiteral("link"),
                QStringLiteral("dangling"), QStringLiteral("far"), QStringLiteral("pipe"),
                QStringLiteral("dir"), QStringLiteral("folder"), QStringLiteral("zef-absent-9")},
            2000);
    }

    // A folder of many names is asked name by name at first and read once asked enough;
    // both while its files come and go.
    void largeFolderWhileFilesComeAndGo()
    {
        const QString root
            = ZefTestEnvironment::instance()->dataHome() + QLatin1String("/icons/zefbig");
        QVERIFY(ZefThemeBuilder(root, QStringLiteral("Big"))
                    .fixed(QStringLiteral("16x16/apps"), 16)
                    .fixed(QStringLiteral("22x22/apps"), 22)
                    .write());
        QStringList names;
        // Multiples of three become ".svgz", the rest ".png": 267 and 533 of the 800 files.
        for (int i = 0; i < 800; ++i) {
            names << QStringLiteral("big-%1").arg(i);
            QVERIFY(zefWriteFile(root + QLatin1String("/16x16/apps/") + names.last()
                    + QLatin1String(i % 3 ? ".png" : ".svgz"),
                "x"));
        }
        QVERIFY(zefWriteFile(root + QLatin1String("/22x22/apps/big-1.png"), "x"));
        const ForcedTheme forced(QStringLiteral("zefbig"));
        ZefIconLoader loader;
        // Requests draw on the first 40 names and "come", while the loop changes files among the
        // first 60. Some changes thus hit a folder without touching a name that is asked for.
        NameMaker maker(names.mid(0, 40) + QStringList {QStringLiteral("come")}, 3);
        for (int i = 0; i < 700; ++i) {
            const QString folder
                = root + (i % 2 ? QLatin1String("/16x16/apps/") : QLatin1String("/22x22/apps/"));
            // Every seventh round takes "come". As multiples of seven alternate between even and
            // odd, its 100 turns split into 50 for each folder, so it appears and vanishes in both
            // again and again.
            const QString toggled = i % 7 ? names[int(maker.bounded(60))] : QStringLiteral("come");
            // The file changed is always a ".png". For a name stored as ".svgz", such as big-0 in
            // 16x16/apps, a second format appears beside the first and goes away again.
            QVERIFY(toggle(folder + toggled + QLatin1String(".png"), false));
            verifySame(loader, maker.next(), maker.size(), maker.scale());
            if (QTest::currentTestFailed())
                return;
        }
    }

    void filesComeAndGoBetweenCalls_data()
    {
        QTest::addColumn<bool>("watching");
        QTest::newRow("inotify") << true;
        QTest::newRow("modification times") << false;
    }
    void filesComeAndGoBetweenCalls()
    {
        QFETCH(bool, watching);
        ZefIconDirIndex::setWatchingForTests(watching);
        const QString root = fixtureRoot();
        const QStringList folders = {QStringLiteral("/16x16/apps/"), QStringLiteral("/22x22/apps/"),
            QStringLiteral("/scalable/apps/"), QStringLiteral("/32x32/mimetypes/"),
            QStringLiteral("/16x16@2/apps/"), QStringLiteral("/22x22/apps/l10n/de/")};
        // "come" has three formats that compete in the same folder. "text-x-zef-3" is one of
        // NameMaker's generated names, so it is asked for although it is not in the list given
        // below.
        const QStringList files
            = {QStringLiteral("come.png"), QStringLiteral("come.svgz"), QStringLiteral("come.svg"),
                QStringLiteral("text-x-zef-3.png"), QStringLiteral("folder.png")};
        const ForcedTheme forced(QStringLiteral("zefodd"));
        ZefIconLoader loader;
        // A different seed for each row, so the two rows also go through different changes and
        // requests.
        NameMaker names({QStringLiteral("come"), QStringLiteral("plain"), QStringLiteral("folder")},
            watching ? 1 : 2);
        for (int i = 0; i < 600; ++i) {
            // Six folders and five files make 30 paths, so in 600 rounds most paths are revisited,
            // and a file made earlier is likely to be removed again. Unlike toggle(), this leaves
            // the folder's time as the change set it.
            const QString path = root + folders[int(names.bounded(quint32(folders.size())))]
                + files[int(names.bounded(quint32(files.size())))];
            if (QFileInfo::exists(path))
                QVERIFY(QFile::remove(path) || QDir().rmdir(path));
            else if (names.bounded(4) == 0)
                QVERIFY(QDir().mkpath(path)); // a folder named like an icon
            else
                QVERIFY(zefWriteFile(path, "x"));
            verifySame(loader, names.next(), names.size(), names.scale());
            if (QTest::currentTestFailed())
                return;
        }
        ZefIconDirIndex::setWatchingForTests(true);
    }

    // As a later process sees the folders an earlier one stored: the listings fresh, left
    // unused, stale (folders changed in between) or damaged.
    void storedListings_data()
    {
        QTest::addColumn<QString>("store");
        for (const char *store : {"fresh", "off", "stale", "damaged"})
            QTest::newRow(store) << store;
    }
    void storedListings()
    {
        QFETCH(QString, store);
        const SavedLookupInputs saved;
        const QString root = fixtureRoot();
        const QStringList odd = {QStringLiteral("plain"), QStringLiteral("both"),
            QStringLiteral("link"), QStringLiteral("far"), QStringLiteral("come"),
            QStringLiteral("dir"), QStringLiteral("pipe")};
        const bool papirus
            = QFileInfo::exists(QStringLiteral("/usr/share/icons/Papirus/index.theme"));
        const QStringList papirusNames
            = papirus ? namesIn(QStringLiteral("/usr/share/icons/Papirus"), 100) : QStringList();
        // These passes make the index learn the folders, so that there is something to store
        // below.
        runLookups(QStringLiteral("zefodd"), odd, 200);
        if (papirus)
            runLookups(QStringLiteral("Papirus"), papirusNames, 100);
        QVERIFY(ZefIconDirIndex::persistForTests());
        const QString file
            = ZefTestEnvironment::instance()->cacheHome() + QLatin1String("/icon-folders.index");
        // Changed after the listings were stored and before they are used again. Removing
        // scalable/apps/plain.svg also breaks the far.svg link in 16x16/apps. The change is not
        // undone, so the "damaged" row runs without that file.
        if (store == QLatin1String("stale")) {
            for (const char *path : {"/16x16/apps/come.png", "/22x22/apps/come.svgz",
                     "/scalable/apps/plain.svg", "/16x16@2/apps/come.png"})
                QVERIFY(toggle(root + QLatin1String(path), false));
        } else if (store == QLatin1String("damaged")) {
            QFile damaged(file);
            QVERIFY(damaged.open(QIODevice::ReadWrite));
            // Overwrites bytes from the middle on, so in a file of at least 128 bytes the length
            // stays the same and the beginning stays intact. The write is buffered and reaches the
            // disk when the QFile is destroyed at the end of this block, before the lookups.
            QVERIFY(damaged.seek(damaged.size() / 2));
            QVERIFY(damaged.write(QByteArray(64, '\xff')) == 64);
        }
        ZefIconDirIndex::setPersistentForTests(store != QLatin1String("off"));
        // The first 200 of these requests are those made before storing, now asked against the
        // stored listings; the other 200 are new.
        runLookups(QStringLiteral("zefodd"), odd, 400);
        if (papirus)
            runLookups(QStringLiteral("Papirus"), papirusNames, 200);
        // Equal answers alone would not show that the stored listings were used at all, as an
        // index that reads every folder anew passes too.
        if (store == QLatin1String("fresh"))
            QVERIFY(storedFolders() > 0);
        // Damage in one place has to discard all stored folders, not just the ones it hit. The
        // "stale" row has no count to meet; there only the answers matter.
        if (store == QLatin1String("off") || store == QLatin1String("damaged"))
            QCOMPARE(storedFolders(), 0);
    }

    void rememberedAnswersFollowEveryChange_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("watching");
        QTest::addColumn<bool>("seeded");
        // The theme's name also names the row's data folder and seeds its random changes, so the
        // rows share neither files nor sequence.
        QTest::newRow("inotify") << "zefmemowatched" << true << false;
        QTest::newRow("modification times") << "zefmemodated" << false << false;
        QTest::newRow("fresh GTK cache") << "zefmemoseeded" << true << true;
    }
    // Every request asked again after each change of what its answer rests on: files, the
    // data folders, the application folders, Qt's fallback folders, the index itself. Data
    // folders of their own keep the walks short. Dated folders (no inotify) are never
    // remembered; folders seeded from a GTK cache once each name was asked of them.
    void rememberedAnswersFollowEveryChange()
    {
        QFETCH(QString, theme);
        QFETCH(bool, watching);
        QFETCH(bool, seeded);
        // Made before the first switch or variable is changed, so its destructor undoes everything
        // below.
        const SavedLookupInputs saved;
        ZefIconDirIndex::setWatchingForTests(watching);
        const QString data = ZefTestEnvironment::instance()->root() + QLatin1Char('/') + theme;
        const QString more = data + QLatin1String("-more");
        const QString root = data + QLatin1String("/icons/") + theme;
        // The order matters: the GTK cache below refers to these folders by their position, 0 to
        // 3.
        const QStringList dirs = {QStringLiteral("16x16/apps"), QStringLiteral("22x22/apps"),
            QStringLiteral("scalable/apps"), QStringLiteral("16x16@2/apps")};
        QVERIFY(ZefThemeBuilder(root, QStringLiteral("Memo"))
                    .fixed(QStringLiteral("16x16/apps"), 16)
                    .folder(QStringLiteral("22x22/apps"), 22, QString())
                    .scalable(QStringLiteral("scalable/apps"), 64, 8, 512)
                    .fixed(QStringLiteral("16x16@2/apps"), 16)
                    .scale(2)
                    .write());
        for (const QString &dir : dirs)
            QVERIFY(zefWriteFile(root + QLatin1Char('/') + dir + QLatin1String("/plain.png"), "x"));
        if (seeded) {
            QVERIFY(zefWriteFile(root + QLatin1String("/icon-theme.cache"),
                gtkCache(dirs, {{"plain", {{0, 4}, {1, 4}, {2, 4}, {3, 4}}}})));
            // A GTK cache counts only while its folders are not newer than it. Writing plain.png
            // has just touched them, so they are dated back after the cache is written.
            for (const QString &dir : dirs)
                setTime(root + QLatin1Char('/') + dir, 100);
        }
        // A hicolor of these data folders, and the one an application brings with it.
        QVERIFY(hicolorOf(data).file(QStringLiteral("16x16/apps/plain.svg"), "x").write());
        QVERIFY(zefWriteFile(
            data + QLatin1String("/otherapp/icons/hicolor/16x16/apps/appthemed.png"), "x"));
        const QStringList fallbackA = {data + QLatin1String("/fallback")};
        // The new folder comes first, so its fallen.png competes with the fallen.svg of the other
        // one, and switching lists can change the answer without any file changing.
        const QStringList fallbackB = {data + QLatin1String("/fallback2"), fallbackA.first()};
        const QList<QStringList> fallbacks = {fallbackA, fallbackB, QStringList()};
        // plain.png and appthemed.png exist at the start, so their first toggle removes them; the
        // others begin as missing. The last entry counts only while the second data folder is part
        // of XDG_DATA_DIRS.
        const QStringList files = {root + QLatin1String("/16x16/apps/come.png"),
            root + QLatin1String("/scalable/apps/come.svg"),
            root + QLatin1String("/16x16@2/apps/come.png"),
            root + QLatin1String("/22x22/apps/text-x-zef.svg"),
            root + QLatin1String("/16x16/apps/plain.png"),
            data + QLatin1String("/icons/hicolor/16x16/apps/come-zef.png"),
            data + QLatin1String("/otherapp/icons/hicolor/16x16/apps/appthemed.png"),
            data + QLatin1String("/fallback/fallen.svg"),
            data + QLatin1String("/fallback2/fallen.png"),
            data + QLatin1String("/pixmaps/apppic.png"),
            data + QLatin1String("/zefmemo/pics/apppic.xpm"),
            data + QLatin1String("/otherapp/pics/apppic.svgz"),
            more + QLatin1String("/pixmaps/apppic.svg")};
        // "come-zef-extended" has no file of its own, but files for its shorter forms "come-zef"
        // and "come" appear and vanish. "zef-absent" never gets a file, so its remembered answer
        // is a miss.
        const QStringList names = {QStringLiteral("plain"), QStringLiteral("come"),
            QStringLiteral("come-zef-extended"), QStringLiteral("text-x-zef-3"),
            QStringLiteral("appthemed"), QStringLiteral("fallen"), QStringLiteral("apppic"),
            QStringLiteral("apppic.png"), QStringLiteral("zef-absent")};
        // Every folder made now, so that later changes touch only the folders of the files.
        for (const QString &file : files) {
            QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
            setTime(QFileInfo(file).absolutePath(), 100);
        }
        const QByteArray dataDirs = QFile::encodeName(data);
        qputenv("XDG_DATA_DIRS", dataDirs);
        QIcon::setFallbackSearchPaths(fallbackA);
        const ForcedTheme forced(theme);
        ZefIconLoader loader(QStringLiteral("zefmemo"));
        QRandomGenerator random(quint32(qHash(theme)));
        // The counter covers the whole process and earlier tests have raised it, so only the
        // difference is of use.
        const quint64 answersBefore = ZefIconPathMemo::answersGivenForTests();
        for (int i = 0; i < 120; ++i) {
            const QString file = files[int(random.bounded(quint32(files.size())))];
            // Four kinds of change get one chance in nine each; the remaining five in nine go to
            // toggling a file.
            switch (random.bounded(9)) {
            case 0:
                qputenv("XDG_DATA_DIRS",
                    qgetenv("XDG_DATA_DIRS") == dataDirs ? dataDirs + ':' + QFile::encodeName(more)
                                                         : dataDirs);
                break;
            case 1:
                // Steps through the three lists in turn, the empty one included. A list not found
                // gives -1, which leads to the first.
                QIcon::setFallbackSearchPaths(
                    fallbacks[(fallbacks.indexOf(QIcon::fallbackSearchPaths()) + 1) % 3]);
                break;
            case 2:
                // Drawn several times in a run: the first call can add the application's folders,
                // later ones repeat a request already made.
                loader.addAppDir(QStringLiteral("otherapp"), QString());
                break;
            case 3: // a change the index sees only once it is on again
                ZefIconDirIndex::setEnabledForTests(false);
                QVERIFY(toggle(file, false));
                // The result is dropped on purpose. The call makes the loader work once while the
                // index is off, between the change and the index coming back.
                loader.iconPath(names.first(), -16, true);
                ZefIconDirIndex::setEnabledForTests(true);
                break;
            default:
                QVERIFY(toggle(file, random.bounded(5) == 0));
            }
            for (const QString &name : names) {
                for (qreal scale : {1.0, 2.0}) {
                    // Asked twice with the index on: the first answer has to notice the change,
                    // the second may come from memory and must still be right. With nine names and
                    // two scales, each change is followed by 18 such comparisons.
                    verifySame(loader, name, 16, scale, 2);
                    if (QTest::currentTestFailed())
                        return;
                }
            }
        }
        // With inotify some answers must have come from memory, otherwise the loop proved nothing
        // about remembering. With modification times the counter must not have moved at all.
        QCOMPARE(ZefIconPathMemo::answersGivenForTests() > answersBefore, watching);
    }

    // A theme added to the chain answers at once, even when the index knew its folders
    // already and the answer without it was remembered: here the application's folder is
    // also Qt's fallback folder, which prefers ".svg" where a theme prefers ".svgz".
    void rememberedAnswersFollowTheChain()
    {
        const SavedLookupInputs saved;
        const QString data = ZefTestEnvironment::instance()->root() + QLatin1String("/chain");
        const QString appFolder = data + QLatin1String("/otherapp/icons/hicolor/16x16/apps");
        QVERIFY(hicolorOf(data).file(QStringLiteral("16x16/apps/plain.png"), "x").write());
        QVERIFY(zefWriteFile(appFolder + QLatin1String("/appthemed.svg"), "x"));
        QVERIFY(zefWriteFile(appFolder + QLatin1String("/appthemed.svgz"), "x"));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(data));
        // The application's theme folder is already known here, as a plain fallback folder and not
        // yet as part of the theme chain.
        QIcon::setFallbackSearchPaths({appFolder});
        const ForcedTheme forced(QStringLiteral("hicolor"));
        ZefIconLoader loader(QStringLiteral("zefchain"));
        verifySame(loader, QStringLiteral("appthemed"), 16, 1.0, 2);
        if (QTest::currentTestFailed())
            return;
        // verifySame() shows only that both ways agree. The exact paths here and below make sure
        // that the answer really is the one expected and that it changes when the application is
        // added.
        QCOMPARE(loader.iconPath(QStringLiteral("appthemed"), -16, true),
            appFolder + QLatin1String("/appthemed.svg"));
        loader.addAppDir(QStringLiteral("otherapp"), QString());
        verifySame(loader, QStringLiteral("appthemed"), 16, 1.0, 2);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(loader.iconPath(QStringLiteral("appthemed"), -16, true),
            appFolder + QLatin1String("/appthemed.svgz"));
    }

    // A search path "prefix:folder" changes its meaning when QDir learns the prefix.
    void rememberedAnswersFollowQDirSearchPaths()
    {
        const QString folder = ZefTestEnvironment::instance()->root() + QLatin1String("/prefixed");
        QVERIFY(zefWriteFile(folder + QLatin1String("/pics/prefixed.png"), "x"));
        ZefIconLoader loader(QStringLiteral("zefprefix"), {QStringLiteral("zefprefix:pics")});
        // The prefix is not registered yet, so both ways have to treat the text as an ordinary
        // path, and the answer may be remembered.
        verifySame(loader, QStringLiteral("prefixed"), 16, 1.0, 2);
        if (QTest::currentTestFailed())
            return;
        // No file and no folder changes here, only QDir's table of prefixes, so neither inotify
        // nor a folder's time can announce it.
        QDir::setSearchPaths(QStringLiteral("zefprefix"), {folder});
        verifySame(loader, QStringLiteral("prefixed"), 16, 1.0, 2);
        // An empty list removes the prefix again. The path found a moment ago still exists on
        // disk, but the loader must no longer return it.
        QDir::setSearchPaths(QStringLiteral("zefprefix"), {});
        QCOMPARE(loader.iconPath(QStringLiteral("prefixed"), -16, true), QString());
    }
};

ZEF_TEST_MAIN_WITH_DATA(ZefIconIndexDifferentialTest, QGuiApplication, QByteArray("/usr/share"))

#include "zeficonindexdifferentialtest.moc"
