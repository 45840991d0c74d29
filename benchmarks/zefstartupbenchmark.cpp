// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// What an application waits for at start-up, in fresh processes: this library beside Qt's
// QIcon::fromTheme and GTK 3's gtk_icon_theme_lookup_icon, on Papirus with and without its
// icon-theme.cache, and as widgets applications (QApplication, which loads Qt Widgets for
// both Qt children; GTK's child is the same). Each figure is the median of N fresh children
// (ZEF_STARTUP_RUNS, default 7) run in turn (ours, Qt, GTK, ours, ...) after one untimed round,
// each pinned to the first core this process may use, timed from just before exec through toolkit
// set-up, theme set-up and every lookup up to the last, and again from the start of its main():
// the libraries it links are loaded and linked before, which the toolkit-only rows show apart.
// Each child has its own empty HOME and XDG folders; a "second process" row first runs the same
// child, untimed, with the same folders.
//
//   taskset -c 7 bin/zefstartupbenchmark                # every row, every variant
//   ZEF_STARTUP_RUNS=15 bin/zefstartupbenchmark startup # only the times, 15 runs each
//   bin/zefstartupbenchmark startupMemory               # only the memory rows
//
// With "-iterations 1", as CI runs it, one child each and only Papirus with its cache.
#include "zefstartupchild.h"
#include "zefstartupprobe.h"
#include "zeftestenvironment.h"
#include "zefuncachedpapirus.h"

#include <QStandardPaths>

#include <algorithm>

namespace {

enum class Peer { Ours, Qt, Gtk };
constexpr Peer kPeers[] = {Peer::Ours, Peer::Qt, Peer::Gtk};
constexpr int kPeerCount = 3;

struct Workload
{
    const char *label;
    const char *mode;
    int count;
    bool secondProcess;
};

// "toolkit" is the same program without the theme or any lookup: the base of the memory rows.
const Workload kWorkloads[] = {
    {"toolkit only", "toolkit", 0, false},
    {"10 paths", "paths", 10, false},
    {"50 paths", "paths", 50, false},
    {"50 paths, second process", "paths", 50, true},
    {"50 pixmaps 22 px, empty cache", "pixmaps", 50, false},
    {"50 pixmaps 22 px, second process", "pixmaps", 50, true},
};
constexpr int kToolkit = 0;
constexpr int kFiftyPaths = 2;
constexpr int kLabelWidth = 68;

const char *peerName(Peer peer)
{
    switch (peer) {
    case Peer::Ours:
        return "ours";
    case Peer::Qt:
        return "Qt";
    case Peer::Gtk:
        return "GTK";
    }
    return "";
}

/// Where the children look for themes, and what kind of application they are.
struct Variant
{
    QString name;
    QString dataDirs;
    bool cached = true; // Papirus keeps its icon-theme.cache
    bool widgets = false; // a QApplication rather than a QGuiApplication
};

QString programOf(Peer peer, const Variant &variant)
{
    switch (peer) {
    case Peer::Ours:
        return variant.widgets ? QStringLiteral(ZEF_STARTUP_OURS_WIDGETS)
                               : QStringLiteral(ZEF_STARTUP_OURS);
    case Peer::Qt:
        return variant.widgets ? QStringLiteral(ZEF_STARTUP_QT_WIDGETS)
                               : QStringLiteral(ZEF_STARTUP_QT);
    case Peer::Gtk:
        return QStringLiteral(ZEF_STARTUP_GTK);
    }
    return QString();
}

bool sQuick = false;

int runCount()
{
    if (sQuick)
        return 1;
    const int runs = qEnvironmentVariableIntValue("ZEF_STARTUP_RUNS");
    return runs > 0 ? runs : 7;
}

/// The medians of one peer.
struct Figures
{
    qint64 ns = -1;
    qint64 mainNs = -1; // from the start of main()
    qint64 execToMainNs = -1; // loading and linking the libraries, before main()
    qint64 privateBytes = -1;
    qint64 sharedBytes = -1;
    qint64 dirtyBytes = -1;
    qint64 peakBytes = -1;
    qint64 fastestNs = -1;
    qint64 slowestNs = -1;
};

qint64 median(QVector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values[values.size() / 2];
}

Figures mediansOf(const QVector<ZefStartupRun> &runs)
{
    QVector<qint64> ns, mainNs, execToMainNs, privateBytes, sharedBytes, dirtyBytes, peakBytes;
    for (const ZefStartupRun &run : runs) {
        ns << run.ns;
        mainNs << run.mainNs;
        execToMainNs << run.ns - run.mainNs;
        privateBytes << run.privateBytes;
        sharedBytes << run.sharedBytes;
        dirtyBytes << run.dirtyBytes;
        peakBytes << run.peakBytes;
    }
    const auto range = std::minmax_element(ns.cbegin(), ns.cend());
    if (range.first == ns.cend())
        return {};
    return {median(ns), median(mainNs), median(execToMainNs), median(privateBytes),
        median(sharedBytes), median(dirtyBytes), median(peakBytes), *range.first, *range.second};
}

/// Fresh HOME and XDG folders of one child (or of a first and second process), the theme
/// named in the user's settings as a desktop session names it. No child sees a display: GTK's
/// then starts alike whoever runs the benchmark, and without a session bus D-Bus does not
/// start one for the display in each child.
class ZefChildHome
{
public:
    explicit ZefChildHome(const QString &dataDirs)
    {
        zefWriteFile(
            mRoot.path() + QLatin1String("/config/zefglobals"), "[Icons]\nTheme=Papirus\n");
        QDir(mRoot.path()).mkpath(QStringLiteral("cache"));
        // The library keeps nothing in a cache folder that others may write, whatever the umask.
        QFile::setPermissions(mRoot.path() + QLatin1String("/cache"),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QDir(mRoot.path()).mkpath(QStringLiteral("data"));
        mEnvironment = QProcessEnvironment::systemEnvironment();
        mEnvironment.insert(QStringLiteral("HOME"), mRoot.path());
        mEnvironment.insert(
            QStringLiteral("XDG_CONFIG_HOME"), mRoot.path() + QLatin1String("/config"));
        mEnvironment.insert(
            QStringLiteral("XDG_CACHE_HOME"), mRoot.path() + QLatin1String("/cache"));
        mEnvironment.insert(QStringLiteral("XDG_DATA_HOME"), mRoot.path() + QLatin1String("/data"));
        mEnvironment.insert(QStringLiteral("XDG_DATA_DIRS"), dataDirs);
        mEnvironment.remove(QStringLiteral("DISPLAY"));
        mEnvironment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    }

    QProcessEnvironment environment() const { return mEnvironment; }

private:
    QTemporaryDir mRoot;
    QProcessEnvironment mEnvironment;
};

ZefStartupRun runOnce(Peer peer, const Workload &workload, const Variant &variant)
{
    const ZefChildHome home(variant.dataDirs);
    const QStringList arguments
        = {QString::fromLatin1(workload.mode), QString::number(workload.count)};
    ZefStartupChild child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString program = programOf(peer, variant);
    if (workload.secondProcess && child.run(program, arguments, home.environment()).ns < 0)
        return {};
    return child.run(program, arguments, home.environment());
}

QString ratio(qint64 ours, qint64 other)
{
    return other > 0 ? QString::number(double(ours) / double(other), 'f', 2) : QStringLiteral("-");
}

QString tableLine(
    const QString &row, const QVector<qint64> &values, double unit, const char *suffix)
{
    QString line = row.leftJustified(kLabelWidth);
    for (int i = 0; i < kPeerCount; ++i)
        line += QStringLiteral(" | %1 %2")
                    .arg(values[i] / unit, 9, 'f', 2)
                    .arg(QLatin1String(suffix));
    return line
        + QStringLiteral(" | %1 | %2")
              .arg(ratio(values[0], values[1]), 6)
              .arg(ratio(values[0], values[2]), 6);
}

// Fastest and slowest run of each peer: a shared machine makes some runs slow, and a median
// far from both ends shows runs of two kinds.
QString spreadLine(const QVector<Figures> &figures)
{
    QString line = QStringLiteral("  fastest to slowest:");
    for (int i = 0; i < figures.size(); ++i)
        line += QStringLiteral(" %1 %2-%3 ms")
                    .arg(QLatin1String(peerName(kPeers[i])))
                    .arg(figures[i].fastestNs / 1e6, 0, 'f', 1)
                    .arg(figures[i].slowestNs / 1e6, 0, 'f', 1);
    return line;
}

} // namespace

class ZefStartupBenchmark : public QObject
{
    Q_OBJECT

private:
    QVector<Variant> variants() const
    {
        QVector<Variant> all = {{QStringLiteral("Papirus"), QStringLiteral("/usr/share")}};
        if (!sQuick) {
            all.append(
                {QStringLiteral("Papirus without icon-theme.cache"), mUncached.dataDir(), false});
            all.append({QStringLiteral("Papirus, widgets application"),
                QStringLiteral("/usr/share"), true, true});
        }
        return all;
    }

    static QStringList memoryKinds()
    {
        return {QStringLiteral("private"), QStringLiteral("shared"),
            QStringLiteral("private dirty"), QStringLiteral("peak, exit included")};
    }

    // The rows of one measured key: from exec, from main() and, for the toolkit alone, the
    // time before main() that the libraries' loading and linking take.
    static QVector<QPair<QString, QVector<qint64>>> timeRows(
        const QString &key, const QVector<Figures> &figures, int workload)
    {
        QVector<qint64> ns, mainNs, execToMainNs;
        for (const Figures &peer : figures) {
            ns << peer.ns;
            mainNs << peer.mainNs;
            execToMainNs << peer.execToMainNs;
        }
        QVector<QPair<QString, QVector<qint64>>> rows
            = {{key, ns}, {key + QLatin1String(", from main()"), mainNs}};
        if (workload == kToolkit)
            rows.append({key + QLatin1String(", exec to main()"), execToMainNs});
        return rows;
    }

    // The peers' medians for one variant and workload, measured on first use.
    QVector<Figures> figuresFor(int variant, int workload)
    {
        const QString key = variants()[variant].name + QLatin1String(", ")
            + QLatin1String(kWorkloads[workload].label);
        if (!mFigures.contains(key)) {
            const QVector<Figures> figures = measure(variants()[variant], kWorkloads[workload]);
            if (figures.isEmpty())
                return figures;
            mFigures.insert(key, figures);
            mTimeRows << qMakePair(key, workload);
            for (const auto &line : timeRows(key, figures, workload))
                qInfo("%s", qPrintable(tableLine(line.first, line.second, 1e6, "ms")));
            qInfo("%s", qPrintable(spreadLine(figures)));
        }
        return mFigures.value(key);
    }

    static QVector<Figures> measure(const Variant &variant, const Workload &workload)
    {
        QVector<QVector<ZefStartupRun>> runs(kPeerCount);
        const int warmUps = sQuick ? 0 : 1;
        for (int round = 0; round < warmUps + runCount(); ++round) {
            for (int peer = 0; peer < kPeerCount; ++peer) {
                const ZefStartupRun run = runOnce(kPeers[peer], workload, variant);
                if (run.ns < 0 || run.found != workload.count) {
                    qWarning("%s child failed or found %d of %d", peerName(kPeers[peer]), run.found,
                        workload.count);
                    return {};
                }
                if (round >= warmUps)
                    runs[peer] << run;
            }
        }
        QVector<Figures> figures;
        for (const QVector<ZefStartupRun> &peerRuns : qAsConst(runs))
            figures << mediansOf(peerRuns);
        return figures;
    }

    void addRows(const QStringList &labels)
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("peer");
        for (int variant = 0; variant < variants().size(); ++variant) {
            for (int row = 0; row < labels.size(); ++row) {
                for (int peer = 0; peer < kPeerCount; ++peer)
                    QTest::addRow("%s, %s, %s", qPrintable(variants()[variant].name),
                        qPrintable(labels[row]), peerName(kPeers[peer]))
                        << variant << row << peer;
            }
        }
    }

    // Bytes of one kind (the memory rows' order) a peer's process holds after the 50 paths
    // beyond the toolkit alone.
    QVector<qint64> addedMemory(int variant, int kind)
    {
        const auto bytes = [kind](const Figures &figures) {
            const qint64 kinds[] = {
                figures.privateBytes, figures.sharedBytes, figures.dirtyBytes, figures.peakBytes};
            return kinds[kind];
        };
        const QVector<Figures> base = figuresFor(variant, kToolkit);
        const QVector<Figures> used = figuresFor(variant, kFiftyPaths);
        QVector<qint64> added;
        for (int peer = 0; peer < base.size() && peer < used.size(); ++peer)
            added << bytes(used[peer]) - bytes(base[peer]);
        return added;
    }

    // Whether @p peer's child opens Papirus's icon-theme.cache in @p variant, as strace sees
    // it: -1 when strace cannot trace here.
    static int opensPapirusCache(Peer peer, const Variant &variant)
    {
        const ZefChildHome home(variant.dataDirs);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("strace.txt"));
        QProcess strace;
        strace.setProcessEnvironment(home.environment());
        strace.start(QStringLiteral("strace"),
            {QStringLiteral("-f"), QStringLiteral("-e"), QStringLiteral("trace=open,openat"),
                QStringLiteral("-o"), out, programOf(peer, variant), QStringLiteral("paths"),
                QString::number(ZefStartup::kNameCount)});
        QFile file(out);
        if (!strace.waitForFinished(60000) || strace.exitCode() != 0
            || !file.open(QIODevice::ReadOnly))
            return -1;
        const QList<QByteArray> lines = file.readAll().split('\n');
        return std::any_of(lines.begin(), lines.end(), [](const QByteArray &line) {
            return line.contains("/Papirus/icon-theme.cache") && !line.contains("= -1");
        });
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!QFileInfo::exists(QStringLiteral("/usr/share/icons/Papirus/index.theme")))
            QSKIP("Papirus is not installed (scripts/install-deps.sh installs it)");
        if (!sQuick)
            QVERIFY(mUncached.create());
    }

    // Milliseconds from exec to the last lookup; the ratios are ours over Qt and over GTK.
    void startup_data()
    {
        QStringList labels;
        for (const Workload &workload : kWorkloads)
            labels << QLatin1String(workload.label);
        addRows(labels);
    }
    void startup()
    {
        QFETCH(int, variant);
        QFETCH(int, row);
        QFETCH(int, peer);
        const QVector<Figures> figures = figuresFor(variant, row);
        QCOMPARE(figures.size(), kPeerCount);
        QTest::setBenchmarkResult(figures[peer].ns / 1e6, QTest::WalltimeMilliseconds);
    }

    // The same from the start of main(), without loading and linking the libraries.
    void startupFromMain_data() { startup_data(); }
    void startupFromMain()
    {
        QFETCH(int, variant);
        QFETCH(int, row);
        QFETCH(int, peer);
        const QVector<Figures> figures = figuresFor(variant, row);
        QCOMPARE(figures.size(), kPeerCount);
        QTest::setBenchmarkResult(figures[peer].mainNs / 1e6, QTest::WalltimeMilliseconds);
    }

    // Resident bytes after the 50 paths minus those of the toolkit alone, private and shared
    // pages apart, and the peak of the resident set up to the process's end beyond the
    // toolkit's peak, which includes what the process does on its way out. A clean page counts as
    // private while no other process maps it, so on a busy machine clean pages move between the
    // two; private dirty pages, the heap and what the process wrote, stay its own.
    void startupMemory_data() { addRows(memoryKinds()); }
    void startupMemory()
    {
        QFETCH(int, variant);
        QFETCH(int, row);
        QFETCH(int, peer);
        const QVector<qint64> added = addedMemory(variant, row);
        QCOMPARE(added.size(), kPeerCount);
        const QString key = QStringLiteral("%1, memory for 50 paths, %2")
                                .arg(variants()[variant].name, memoryKinds()[row]);
        if (!mMemory.contains(key)) {
            mMemory.insert(key, added);
            mMemoryRows << key;
            qInfo("%s", qPrintable(tableLine(key, added, 1024, "KiB")));
        }
        QTest::setBenchmarkResult(added[peer], QTest::BytesAllocated);
    }

    // What the variants rest on: without its cache no peer opens one, with it each says.
    void cacheFileUse_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<int>("peer");
        for (int variant = 0; variant < variants().size(); ++variant) {
            for (int peer = 0; peer < kPeerCount; ++peer)
                QTest::addRow(
                    "%s, %s", qPrintable(variants()[variant].name), peerName(kPeers[peer]))
                    << variant << peer;
        }
    }
    void cacheFileUse()
    {
        QFETCH(int, variant);
        QFETCH(int, peer);
        if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
            QSKIP("strace not installed");
        const int opens = opensPapirusCache(kPeers[peer], variants()[variant]);
        if (opens < 0)
            QSKIP("strace cannot trace here");
        qInfo("%s, %s opens Papirus's icon-theme.cache: %s", qPrintable(variants()[variant].name),
            peerName(kPeers[peer]), opens ? "yes" : "no");
        if (!variants()[variant].cached)
            QCOMPARE(opens, 0);
    }

    void cleanupTestCase()
    {
        if (mTimeRows.isEmpty() && mMemoryRows.isEmpty())
            return;
        qInfo("%s",
            qPrintable(QStringLiteral("%1 | %2 | %3 | %4 | ours/Qt | ours/GTK")
                           .arg(QStringLiteral("median of %1 fresh processes")
                                    .arg(runCount())
                                    .leftJustified(58))
                           .arg(QStringLiteral("ours"), 12)
                           .arg(QStringLiteral("Qt"), 12)
                           .arg(QStringLiteral("GTK"), 12)));
        for (const auto &row : qAsConst(mTimeRows)) {
            for (const auto &line : timeRows(row.first, mFigures.value(row.first), row.second))
                qInfo("%s", qPrintable(tableLine(line.first, line.second, 1e6, "ms")));
        }
        for (const QString &key : qAsConst(mMemoryRows))
            qInfo("%s", qPrintable(tableLine(key, mMemory.value(key), 1024, "KiB")));
    }

private:
    ZefUncachedPapirus mUncached;
    QHash<QString, QVector<Figures>> mFigures;
    QVector<QPair<QString, int>> mTimeRows; // with their workload
    QHash<QString, QVector<qint64>> mMemory;
    QStringList mMemoryRows;
};

ZefTestEnvironment *ZefTestEnvironment::instance()
{
    static ZefTestEnvironment env(QByteArray("/usr/share"));
    return &env;
}

int main(int argc, char **argv)
{
    ZefTestEnvironment::instance();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int iterations = args.indexOf(QStringLiteral("-iterations"));
    sQuick = iterations > 0 && args.value(iterations + 1) == QLatin1String("1");
    ZefStartupBenchmark benchmark;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&benchmark, argc, argv);
}

#include "zefstartupbenchmark.moc"
