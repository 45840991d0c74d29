// Thousands of generated lookups through the loader, each asked with the folder index on and
// off: the answers must be the same, on Debian's real themes, on a fixture theme full of odd
// entries, and while files come and go between the calls.
#include "zefforcedtheme.h"
#include "zeftestenvironment.h"

#include <zeficondirindex_p.h>
#include <zeficonloader.h>

#include <QIcon>
#include <QRandomGenerator>

#include <sys/stat.h>

namespace {

// Together these reach past the fixture's limits: 1 lies below the scalable folder's MinSize of 8,
// 512 equals its MaxSize, and 24 and 48 match the Size of no folder there.
const int kSizes[] = {1, 16, 22, 24, 32, 48, 64, 96, 256, 512};
// The fixture declares only a scale of 2 besides the plain one, so 1.5 and 3 have no folder of
// their own.
const qreal kScales[] = {1.0, 1.5, 2.0, 3.0};

/// Icon names found in @p root's folders, without extension.
QStringList namesIn(const QString &root, int limit)
{
    QStringList names;
    // QDir::System also lists dangling links and pipes, which QDir::Files alone would leave out.
    // The order is that of the file system, so on a large theme the names kept under the limit may
    // differ between machines.
    QDirIterator it(root,
        {QStringLiteral("*.png"), QStringLiteral("*.svg"), QStringLiteral("*.svgz"),
            QStringLiteral("*.xpm")},
        QDir::Files | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext() && names.size() < limit) {
        // Only the last extension goes, so "a.b.png" gives "a.b". An icon present in several sizes
        // or formats counts once towards the limit.
        const QString name = QFileInfo(it.next()).completeBaseName();
        if (!names.contains(name))
            names << name;
    }
    return names;
}

// Draws lookup requests from one seeded generator, so the same seed, the same list of names and
// the same calls repeat a failing run.
class NameMaker
{
public:
    NameMaker(const QStringList &present, quint32 seed)
        : mPresent(present)
        , mRandom(seed)
    { }

    QString next()
    {
        // Names that strain path building: separators, dots, leading and trailing dashes,
        // non-ASCII letters, and 300 characters, which is more than the 255 bytes Linux file
        // systems commonly allow for a file name.
        static const QString odd[] = {QStringLiteral("-"), QStringLiteral("a-"),
            QStringLiteral("--x"), QStringLiteral(".."), QStringLiteral("."), QStringLiteral("x/y"),
            QStringLiteral("l10n"), QStringLiteral("with space"), QStringLiteral("ünïcødé-näme"),
            QString(300, QLatin1Char('z')), QStringLiteral("text"), QStringLiteral("image-x-zef"),
            QStringLiteral("application-x-zef-unknown"), QStringLiteral("inode-directory"),
            QStringLiteral("x-content-zef"), QStringLiteral("unknown")};
        // The empty case must be caught here, as there would be no element to pick.
        const QString known = mPresent.isEmpty()
            ? QStringLiteral("folder")
            : mPresent[int(mRandom.bounded(quint32(mPresent.size())))];
        // Two cases in eight ask for a name as it stands; the others alter it or replace it with
        // an invented or odd one, so that misses are tested as much as hits.
        switch (mRandom.bounded(8)) {
        case 0:
        case 1:
            return known;
        case 2:
            return known + QLatin1String("-zef-extended");
        case 3:
            return known + QLatin1String(".png");
        case 4:
            return known + QLatin1String(".svg");
        case 5:
            // The range is 0 to 999, so it includes zef-absent-7 and zef-absent-9, which
            // initTestCase() puts in the fallback and pixmaps folders.
            return QStringLiteral("zef-absent-%1").arg(mRandom.bounded(1000));
        case 6:
            return odd[mRandom.bounded(int(sizeof odd / sizeof odd[0]))];
        default:
            return QStringLiteral("text-x-zef-%1").arg(mRandom.bounded(10));
        }
    }
    int size() { return kSizes[mRandom.bounded(int(sizeof kSizes / sizeof kSizes[0]))]; }
    qreal scale() { return kScales[mRandom.bounded(int(sizeof kScales / sizeof kScales[0]))]; }
    quint32 bounded(quint32 limit) { return mRandom.bounded(limit); }

private:
    QStringList mPresent;
    // Each draw moves this state on, so an extra call anywhere changes every later request of the
    // run.
    QRandomGenerator mRandom;
};

/// One lookup asked both ways; reports the whole request when they differ.
void verifySame(ZefIconLoader &loader, const QString &name, int size, qreal scale)
{
    // The switch is global, not per loader. Nothing may change on disk between the two lookups, or
    // they could differ for a reason other than the index. The index is left on at the end.
    ZefIconDirIndex::setEnabled(false);
    const QString expected = loader.iconPath(name, -size, true, scale);
    ZefIconDirIndex::setEnabled(true);
    const QString actual = loader.iconPath(name, -size, true, scale);
    // Both paths go in with one arg() call, so a percent sign in the first cannot be taken for a
    // placeholder of the second. On failure the macro returns from this function only; callers
    // have to check for it themselves.
    QVERIFY2(actual == expected,
        qPrintable(QStringLiteral("'%1' at %2@%3: index '%4', file system '%5'")
                       .arg(name)
                       .arg(size)
                       .arg(scale)
                       .arg(actual, expected)));
}

} // namespace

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
        // Works only on a fresh data folder, because creating a link or a pipe fails when the name
        // already exists.
        const QString root = fixtureRoot();
        // 22x22/apps leaves out Type, so the default applies, and 16x16@2/apps appears only under
        // ScaledDirectories.
        QVERIFY(zefWriteFile(root + QLatin1String("/index.theme"),
            "[Icon Theme]\nName=Odd\nInherits=hicolor\n"
            "Directories=16x16/apps,22x22/apps,scalable/apps,32x32/mimetypes\n"
            "ScaledDirectories=16x16@2/apps\n"
            "[16x16/apps]\nSize=16\nType=Fixed\n[22x22/apps]\nSize=22\n"
            "[scalable/apps]\nSize=64\nType=Scalable\nMinSize=8\nMaxSize=512\n"
            "[32x32/mimetypes]\nSize=32\nContext=MimeTypes\nType=Fixed\n"
            "[16x16@2/apps]\nSize=16\nScale=2\nType=Fixed\n"));
        const QString apps16 = root + QLatin1String("/16x16/apps/");
        // "both" exists as PNG and SVGZ in one folder and as SVG in another, so the choice of
        // extension and folder matters. The l10n/de folder is not listed in index.theme. One byte
        // of content will do, as only paths are compared.
        for (const char *file :
            {"16x16/apps/plain.png", "16x16/apps/both.png", "16x16/apps/both.svgz",
                "22x22/apps/both.svg", "22x22/apps/folder-zef.png", "scalable/apps/plain.svg",
                "scalable/apps/text-x-generic.svg", "32x32/mimetypes/image-x-generic.png",
                "16x16@2/apps/plain.png", "22x22/apps/l10n/de/plain.png", "22x22/apps/plain.png"})
            QVERIFY(zefWriteFile(root + QLatin1Char('/') + QLatin1String(file), "x"));
        // A folder with an icon's name: it exists, yet is no regular file.
        QVERIFY(QDir().mkpath(apps16 + QLatin1String("dir.png")));
        // Relative targets are resolved from the link's own folder, here 16x16/apps.
        QVERIFY(QFile::link(QStringLiteral("plain.png"), apps16 + QLatin1String("link.png")));
        // No gone.png is ever written, so the link is listed in its folder while a stat() through
        // it fails.
        QVERIFY(QFile::link(QStringLiteral("gone.png"), apps16 + QLatin1String("dangling.png")));
        QVERIFY(QFile::link(
            QStringLiteral("../../scalable/apps/plain.svg"), apps16 + QLatin1String("far.svg")));
        // Opening a pipe for reading blocks until a writer comes, so a lookup that opened this
        // entry would hang the test.
        QVERIFY(
            mkfifo(QFile::encodeName(apps16 + QLatin1String("pipe.png")).constData(), 0600) == 0);
    }

    void runLookups(const QString &theme, const QStringList &present, int count)
    {
        // Declared before the loader so that the theme is in force when the loader is built and is
        // released only after the loader is gone.
        const ForcedTheme forced(theme);
        ZefIconLoader loader;
        NameMaker names(present, qHash(theme));
        for (int i = 0; i < count; ++i) {
            verifySame(loader, names.next(), names.size(), names.scale());
            // Stops at the first mismatch, which keeps one fault from filling the log with up to
            // 2000 reports.
            if (QTest::currentTestFailed())
                return;
        }
    }

private Q_SLOTS:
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

    // Runs after every data row too, so no row starts with the index switched off.
    void cleanup() { ZefIconDirIndex::setEnabled(true); }

    void realThemes_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<int>("count");
        // Papirus walks slowly without the index, so it gets fewer rounds.
        QTest::newRow("Papirus") << "Papirus" << 500;
        QTest::newRow("Adwaita") << "Adwaita" << 1000;
        QTest::newRow("Tango") << "Tango" << 1000;
        QTest::newRow("hicolor") << "hicolor" << 1000;
    }
    void realThemes()
    {
        QFETCH(QString, theme);
        QFETCH(int, count);
        const QString root = QStringLiteral("/usr/share/icons/") + theme;
        // Skips this row alone; the other themes are still tested.
        if (!QFileInfo::exists(root + QLatin1String("/index.theme")))
            QSKIP("theme not installed");
        runLookups(theme, namesIn(root, 400), count);
    }

    void fixtureTheme()
    {
        // Each special entry of the fixture is named here, so it is drawn often and not by luck.
        // zef-absent-9 has its file in the pixmaps folder, outside the theme.
        runLookups(QStringLiteral("zefodd"),
            {QStringLiteral("plain"), QStringLiteral("both"), QStringLiteral("link"),
                QStringLiteral("dangling"), QStringLiteral("far"), QStringLiteral("pipe"),
                QStringLiteral("dir"), QStringLiteral("folder"), QStringLiteral("zef-absent-9")},
            2000);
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
        // With the five file names this makes 30 paths, so over 600 rounds each is created or
        // removed about 20 times.
        const QStringList folders = {QStringLiteral("/16x16/apps/"), QStringLiteral("/22x22/apps/"),
            QStringLiteral("/scalable/apps/"), QStringLiteral("/32x32/mimetypes/"),
            QStringLiteral("/16x16@2/apps/"), QStringLiteral("/22x22/apps/l10n/de/")};
        // The three "come" files compete by extension, and text-x-zef-3 is one of the ten text
        // names NameMaker invents.
        const QStringList files
            = {QStringLiteral("come.png"), QStringLiteral("come.svgz"), QStringLiteral("come.svg"),
                QStringLiteral("text-x-zef-3.png"), QStringLiteral("folder.png")};
        const ForcedTheme forced(QStringLiteral("zefodd"));
        ZefIconLoader loader;
        // The seeds differ, so the two rows go through different sequences. The second row also
        // starts with the files the first one left behind.
        NameMaker names({QStringLiteral("come"), QStringLiteral("plain"), QStringLiteral("folder")},
            watching ? 1 : 2);
        for (int i = 0; i < 600; ++i) {
            const QString path = root + folders[int(names.bounded(quint32(folders.size())))]
                + files[int(names.bounded(quint32(files.size())))];
            // Removing a file fails on a folder, and then rmdir() takes over; that works because
            // nothing is ever written inside these folders.
            if (QFileInfo::exists(path))
                QVERIFY(QFile::remove(path) || QDir().rmdir(path));
            else if (names.bounded(4) == 0)
                QVERIFY(QDir().mkpath(path)); // a folder named like an icon
            else
                QVERIFY(zefWriteFile(path, "x"));
            // Asked straight after the change, with no pause, so an index that still held the old
            // listing would give a different answer from the file system.
            verifySame(loader, names.next(), names.size(), names.scale());
            if (QTest::currentTestFailed())
                return;
        }
        ZefIconDirIndex::setWatchingForTests(true);
    }
};

ZEF_TEST_MAIN_WITH_DATA(ZefIconIndexDifferentialTest, QGuiApplication, QByteArray("/usr/share"))

#include "zeficonindexdifferentialtest.moc"
