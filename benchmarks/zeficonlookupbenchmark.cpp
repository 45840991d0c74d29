// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Path lookups on Debian's Papirus with its real chain, beside QIcon::fromTheme and GTK 3's
// gtk_icon_theme_lookup_icon, all in one run: present, absent and dash-extended names at
// 22 px @1 and 48 px @2 (also with nothing remembered between lookups), the first lookup of
// a fresh process, the system calls of a lookup once everything is loaded, and the memory
// of the folder index. For the library alone also names Papirus has only as symbolic
// drawings, asked in full colour (found through the symbolic forms) and as themselves.
//
// Each peer is asked for a name from a ring of 64, so that neither Qt's icon cache (its theme
// key is reset before each lookup) nor GTK's cache of its last 32 answers hides the walk.
#include "zeftestenvironment.h"

#include "index/zeficondirindex_p.h"
#include "index/zeficonpathmemo_p.h"
#include <zeficonloader.h>
#include <zeficontheme.h>

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QIcon>
#include <QProcess>
#include <QStandardPaths>

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>

namespace {

const QString kPapirus = QStringLiteral("/usr/share/icons/Papirus");
constexpr int kRing = 64;
// Fresh processes per first-lookup row: one run varies by a quarter on a busy machine.
constexpr int kFreshRuns = 15;
// Lookups of a process that strace counts, beside one that makes none.
constexpr int kCountedLookups = 2000;

// With "-iterations 1", as CI runs it: one fresh process a row and a tenth of the counted
// lookups, enough to show that every row still works; its figures are not the benchmark's.
bool sQuick = false;

int freshRuns() { return sQuick ? 1 : kFreshRuns; }

int countedLookups() { return sQuick ? kCountedLookups / 10 : kCountedLookups; }

enum class Peer { Ours, Qt, Gtk };

// Icons Papirus has at every size, in a stable order.
QStringList presentNames()
{
    QStringList names = QDir(kPapirus + QLatin1String("/22x22/apps"))
                            .entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
    names = names.mid(0, kRing);
    for (QString &name : names)
        name.chop(4);
    return names;
}

// Full-colour names that Papirus answers with a symbolic drawing of its own, in a stable order.
QStringList symbolicOnlyNames()
{
    static const QStringList names = [] {
        ZefIconTheme::forceThemeForTests(QStringLiteral("Papirus"));
        const ZefIconLoader loader;
        const QString folder = kPapirus + QLatin1String("/symbolic/actions/");
        const QLatin1String suffix("-symbolic.svg");
        const QStringList files
            = QDir(folder).entryList({QLatin1Char('*') + suffix}, QDir::Files, QDir::Name);
        QStringList found;
        for (const QString &file : files) {
            const QString name = file.left(file.size() - suffix.size());
            if (found.size() < kRing && loader.iconPath(name, -22, true) == folder + file)
                found << name;
        }
        return found;
    }();
    return names;
}

QStringList ringFor(const QString &kind)
{
    QStringList names;
    const QStringList present = presentNames();
    const QStringList symbolic
        = kind.startsWith(QLatin1String("symbolic")) ? symbolicOnlyNames() : QStringList();
    for (int i = 0; i < kRing; ++i) {
        if (kind == QLatin1String("present"))
            names << present.value(i % present.size());
        else if (kind == QLatin1String("symbolic fallback"))
            names << symbolic.value(i % qMax(1, symbolic.size()));
        else if (kind == QLatin1String("symbolic direct"))
            names << symbolic.value(i % qMax(1, symbolic.size())) + QLatin1String("-symbolic");
        else if (kind == QLatin1String("absent"))
            names << QStringLiteral("zef-absent-icon-%1").arg(i);
        else
            names << present.value(i % present.size()) + QLatin1String("-zef-extended");
    }
    return names;
}

/// One peer, set up on Papirus, asked one name at a time.
class Lookup
{
public:
    explicit Lookup(Peer peer)
        : mPeer(peer)
    {
        switch (peer) {
        case Peer::Ours:
            ZefIconTheme::forceThemeForTests(QStringLiteral("Papirus"));
            mLoader.reset(new ZefIconLoader);
            break;
        case Peer::Qt:
            // The offscreen platform gives Qt no icon folders of its own.
            QIcon::setThemeSearchPaths({QStringLiteral("/usr/share/icons")});
            QIcon::setThemeName(QStringLiteral("Papirus"));
            break;
        case Peer::Gtk: {
            const gchar *paths[] = {"/usr/share/icons", "/usr/share/pixmaps"};
            mGtk = gtk_icon_theme_new();
            gtk_icon_theme_set_search_path(mGtk, paths, 2);
            gtk_icon_theme_set_custom_theme(mGtk, "Papirus");
            break;
        }
        }
    }
    ~Lookup()
    {
        if (mGtk)
            g_object_unref(mGtk);
    }

    bool find(const QString &name, int size, int scale)
    {
        switch (mPeer) {
        case Peer::Ours:
            return !mLoader->iconPath(name, -size, true, scale).isEmpty();
        case Peer::Qt:
            // A new theme key makes Qt walk the theme again instead of answering from memory;
            // Qt collects every size at once, so size and scale do not enter.
            QIcon::setThemeName(QStringLiteral("Papirus"));
            return !QIcon::fromTheme(name).availableSizes().isEmpty();
        case Peer::Gtk: {
            GtkIconInfo *info = gtk_icon_theme_lookup_icon_for_scale(
                mGtk, name.toUtf8().constData(), size, scale, GTK_ICON_LOOKUP_GENERIC_FALLBACK);
            if (info)
                g_object_unref(info);
            return info != nullptr;
        }
        }
        return false;
    }

private:
    Peer mPeer;
    std::unique_ptr<ZefIconLoader> mLoader;
    GtkIconTheme *mGtk = nullptr;
};

Peer peerNamed(const QString &name)
{
    if (name == QLatin1String("qt"))
        return Peer::Qt;
    return name == QLatin1String("gtk") ? Peer::Gtk : Peer::Ours;
}

// "--first PEER NAME [bus]": set-up and first lookup of a fresh process, in nanoseconds. With
// "bus", the process has its session-bus connection before the clock starts, as a desktop
// application whose platform integration opened it; the loader's change subscription then
// needs no connection of its own.
int runFirstLookup(const QString &peer, const QString &name, bool busOpen)
{
    if (busOpen)
        QDBusConnection::sessionBus();
    QElapsedTimer timer;
    timer.start();
    Lookup lookup(peerNamed(peer));
    const bool found = lookup.find(name, 22, 1);
    std::printf("%lld %d\n", timer.nsecsElapsed(), int(found));
    return 0;
}

// "--loop PEER KIND SIZE SCALE COUNT": COUNT lookups after two warm-up rounds, for strace.
int runLoop(const QStringList &args)
{
    Lookup lookup(peerNamed(args.value(0)));
    const QStringList ring = ringFor(args.value(1));
    const int size = args.value(2).toInt();
    const int scale = args.value(3).toInt();
    for (int round = 0; round < 2; ++round) {
        for (const QString &name : ring)
            lookup.find(name, size, scale);
    }
    std::fputs("loop\n", stderr);
    const int count = args.value(4).toInt();
    for (int i = 0; i < count; ++i)
        lookup.find(ring[i % kRing], size, scale);
    return 0;
}

qint64 median(QVector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values[values.size() / 2];
}

} // namespace

class ZefIconLookupBenchmark : public QObject
{
    Q_OBJECT

private:
    // With @p symbolic, also the rows only the library answers: a name found through its
    // symbolic form, beside the same file asked for by its own name.
    static void rows(bool symbolic = false)
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("scale");
        QStringList kinds = {"present", "absent", "dash-extended"};
        if (symbolic)
            kinds << QStringLiteral("symbolic fallback") << QStringLiteral("symbolic direct");
        for (const QString &kind : qAsConst(kinds)) {
            QTest::addRow("%s 22@1", qPrintable(kind)) << kind << 22 << 1;
            QTest::addRow("%s 48@2", qPrintable(kind)) << kind << 48 << 2;
        }
    }

    static void measure(Peer peer)
    {
        QFETCH(QString, kind);
        QFETCH(int, size);
        QFETCH(int, scale);
        const QStringList ring = ringFor(kind);
        if (ring.first().isEmpty() || ring.first() == QLatin1String("-symbolic"))
            QSKIP("Papirus has no icon only as a symbolic drawing");
        Lookup lookup(peer);
        for (const QString &name : ring)
            QCOMPARE(lookup.find(name, size, scale), kind != QLatin1String("absent"));
        int i = 0;
        QBENCHMARK { lookup.find(ring[i++ % kRing], size, scale); }
    }

    // Total system calls strace counts for "--loop" with @p count lookups; with @p cacheHome,
    // in that cache folder rather than a fresh one.
    static qint64 syscallsOf(const QStringList &loop, int count, const QString &cacheHome)
    {
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("strace.txt"));
        QProcess strace;
        strace.start(QStringLiteral("strace"),
            QStringList {QStringLiteral("-f"), QStringLiteral("-c"), QStringLiteral("-o"), out,
                QCoreApplication::applicationFilePath()}
                + loopArguments(loop, count, cacheHome));
        if (!strace.waitForFinished(120000) || strace.exitCode() != 0)
            return -1;
        QFile file(out);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (const QByteArray &line : lines) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() >= 5 && fields.last() == "total")
                return fields.at(3).toLongLong();
        }
        return -1;
    }

    static QStringList loopArguments(const QStringList &loop, int count, const QString &cacheHome)
    {
        QStringList arguments;
        if (!cacheHome.isEmpty())
            arguments << QStringLiteral("--cache-home") << cacheHome;
        return arguments + QStringList {QStringLiteral("--loop")} + loop
            + QStringList {QString::number(count)};
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!QFileInfo::exists(kPapirus + QLatin1String("/index.theme")))
            QSKIP("Papirus not installed");
    }

    void ours_data() { rows(true); }
    void ours() { measure(Peer::Ours); }

    // The walk itself, as for a name met for the first time: nothing is remembered.
    void oursWithoutMemory_data() { rows(true); }
    void oursWithoutMemory()
    {
        ZefIconPathMemo::setEnabledForTests(false);
        measure(Peer::Ours);
        ZefIconPathMemo::setEnabledForTests(true);
    }

    // What a lookup costs where inotify is missing: every folder used is dated once per lookup.
    void oursByModificationTime_data() { rows(true); }
    void oursByModificationTime()
    {
        ZefIconDirIndex::setWatchingForTests(false);
        measure(Peer::Ours);
        ZefIconDirIndex::setWatchingForTests(true);
    }

    void qtFromTheme_data() { rows(); }
    void qtFromTheme() { measure(Peer::Qt); }

    void gtkLookupIcon_data() { rows(); }
    void gtkLookupIcon() { measure(Peer::Gtk); }

    // Median of fresh processes: theme chain loading and the first lookup of "firefox". The
    // loader's first set-up subscribes to change notices, which costs the process its
    // session-bus connection when nothing has opened one yet.
    void firstLookupInFreshProcess_data()
    {
        QTest::addColumn<QString>("peer");
        QTest::addColumn<bool>("busOpen");
        for (const bool busOpen : {false, true}) {
            const char *when = busOpen ? "session bus already open" : "no bus connection yet";
            QTest::addRow("ours, %s", when) << "ours" << busOpen;
            QTest::addRow("Qt, %s", when) << "qt" << busOpen;
            QTest::addRow("GTK, %s", when) << "gtk" << busOpen;
        }
    }
    void firstLookupInFreshProcess()
    {
        QFETCH(QString, peer);
        QFETCH(bool, busOpen);
        QStringList arguments = {QStringLiteral("--first"), peer, QStringLiteral("firefox")};
        if (busOpen)
            arguments << QStringLiteral("bus");
        QVector<qint64> times;
        for (int run = 0; run < freshRuns(); ++run) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(), arguments);
            QVERIFY(child.waitForFinished(60000));
            const QList<QByteArray> fields = child.readAllStandardOutput().simplified().split(' ');
            QCOMPARE(fields.value(1), QByteArray("1"));
            times << fields.value(0).toLongLong();
        }
        qInfo("first lookup, %s (%s): %.3f ms", qPrintable(peer),
            QDBusConnection::sessionBus().isConnected() ? "with a session bus" : "no session bus",
            median(times) / 1e6);
    }

    // (calls with N lookups - calls with none) / N, counted by strace. A second process finds
    // the cache folder that a first one filled, and with it the stored folder listings.
    void syscallsPerLookup_data()
    {
        QTest::addColumn<QString>("peer");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("second");
        for (const char *peer : {"ours", "qt", "gtk"}) {
            for (const char *kind : {"present", "absent", "dash-extended"})
                QTest::addRow("%s %s", peer, kind) << peer << kind << false;
        }
        for (const char *kind : {"present", "absent", "dash-extended"})
            QTest::addRow("ours %s, second process", kind) << "ours" << kind << true;
    }
    void syscallsPerLookup()
    {
        QFETCH(QString, peer);
        QFETCH(QString, kind);
        QFETCH(bool, second);
        if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
            QSKIP("strace not installed");
        const QStringList loop = {peer, kind, QStringLiteral("22"), QStringLiteral("1")};
        QTemporaryDir cache;
        QString cacheHome;
        if (second) {
            QFile::setPermissions(cache.path(),
                QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            cacheHome = cache.path();
            QCOMPARE(QProcess::execute(QCoreApplication::applicationFilePath(),
                         loopArguments(loop, 0, cacheHome)),
                0);
        }
        const qint64 none = syscallsOf(loop, 0, cacheHome);
        const qint64 many = syscallsOf(loop, countedLookups(), cacheHome);
        if (none < 0 || many < 0)
            QSKIP("strace cannot trace here");
        qInfo("system calls per lookup, %s %s%s: %.3f", qPrintable(peer), qPrintable(kind),
            second ? ", second process" : "", double(many - none) / countedLookups());
    }

    // Everything the index holds after the rows above, Papirus and its chain.
    void indexMemory()
    {
        Lookup lookup(Peer::Ours);
        for (const char *kind : {"present", "absent", "dash-extended"}) {
            for (const QString &name : ringFor(QLatin1String(kind)))
                lookup.find(name, 22, 1);
        }
        qInfo("folder index: %.2f MiB", ZefIconDirIndex::memoryUsageForTests() / 1048576.0);
    }
};

ZefTestEnvironment *ZefTestEnvironment::instance()
{
    static ZefTestEnvironment env(QByteArray("/usr/share"));
    return &env;
}

int main(int argc, char **argv)
{
    ZefTestEnvironment::instance();
    // "--cache-home DIR" before a mode: that cache folder instead of the environment's own.
    if (argc > 2 && qstrcmp(argv[1], "--cache-home") == 0)
        qputenv("XDG_CACHE_HOME", argv[2]);
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--cache-home"))
        args = args.mid(2);
    if (args.value(0) == QLatin1String("--first"))
        return runFirstLookup(args.value(1), args.value(2), args.value(3) == QLatin1String("bus"));
    if (args.value(0) == QLatin1String("--loop"))
        return runLoop(args.mid(1));
    const int iterations = args.indexOf(QStringLiteral("-iterations"));
    sQuick = iterations >= 0 && args.value(iterations + 1) == QLatin1String("1");
    ZefIconLookupBenchmark benchmark;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&benchmark, argc, argv);
}

#include "zeficonlookupbenchmark.moc"
