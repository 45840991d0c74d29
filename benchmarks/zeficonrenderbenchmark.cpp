// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Rendering Papirus icons through the loader beside Qt's QIcon::fromTheme: a first render,
// a warm hit by name, whole passes over 500 icons by a first and by a second process, and how
// many icons the shared cache holds.
#include "zeftestenvironment.h"

#include "cache/zeficonloadercache_p.h"
#include "cache/zeficonpngstream_p.h"
#include <zeficoncolors.h>
#include <zeficoneffect.h>
#include <zeficonloader.h>
#include <zeficontheme.h>
#include <zefshareddatacache.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QIcon>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

namespace {

const QString kPapirus = QStringLiteral("/usr/share/icons/Papirus");
// The benchmark runs itself with this switch as each fresh process of the passes.
const char kChildSwitch[] = "--time-pass";
constexpr int kChildArguments = 8;
// Enough names to average over, few enough that a run with "-iterations 1" stays quick.
constexpr int kFreshProcessNames = 150;
// A window's worth of icons: what a second program asks for right after the first.
constexpr int kPassNames = 500;
// As the loader opens the shared cache.
constexpr unsigned kSharedCacheSize = 10 * 1024 * 1024;

// What a fresh process times: the loader's requests, the loader's lookups first and then its
// requests, or Qt's.
enum class Pass { Render, LookupThenRender, Qt };

/// One row: how an icon is asked for, and which Papirus folder supplies distinct names.
struct RenderCase
{
    ZefIconLoader::Group group;
    int size;
    qreal scale;
    QString folder;
    QString name;

    QSize deviceSize() const { return QSize(size, size) * scale; }
};

RenderCase fetchCase()
{
    QFETCH(int, group);
    QFETCH(int, size);
    QFETCH(qreal, scale);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    return {ZefIconLoader::Group(group), size, scale, folder, name};
}

// Real files only: a symbolic link would be the same drawing under another name.
QStringList papirusNames(const QString &folder)
{
    const QDir dir(kPapirus + QLatin1Char('/') + folder);
    QStringList names
        = dir.entryList({QStringLiteral("*.svg")}, QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (QString &name : names)
        name.chop(4);
    return names;
}

// What QIcon::pixmap(window, size) does for a window of that ratio.
QPixmap qtPixmap(const QIcon &icon, const RenderCase &request)
{
    QPixmap pixmap = icon.pixmap(request.deviceSize());
    pixmap.setDevicePixelRatio(request.scale);
    return pixmap;
}

void useQtPapirus()
{
    // The offscreen platform gives Qt no icon folders of its own.
    QIcon::setThemeSearchPaths(QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
        QStringLiteral("icons"), QStandardPaths::LocateDirectory));
    QIcon::setThemeName(QStringLiteral("Papirus"));
}

QPixmap loadByName(const ZefIconLoader &loader, const QString &name, const RenderCase &request)
{
    return loader.loadScaledIcon(name, request.group, request.scale, request.size);
}

// One fixed colour set, so that a process can build the keys its requests use.
ZefIconColors passColors() { return ZefIconColors(QColor(Qt::white)); }

QPixmap loadWithPassColors(
    const ZefIconLoader &loader, const QString &name, const RenderCase &request, QString *path)
{
    return loader.loadScaledIcon(name, request.group, request.scale,
        QSize(request.size, request.size), ZefIconLoader::DefaultState, QStringList(), path, false,
        passColors());
}

QString sharedKeyOf(const ZefIconLoader &loader, const QString &name, const RenderCase &request,
    const QString &path)
{
    const QString key = ZefIconLoaderCaches::makeCacheKey(name, request.group, QStringList(),
        QSize(request.size, request.size), request.scale, ZefIconLoader::DefaultState, passColors(),
        *loader.iconEffect(), QGuiApplication::layoutDirection());
    return ZefIconLoaderCaches::sharedKey(key, path, loader.theme());
}

QStringList childArguments(Pass pass, const RenderCase &request, int count)
{
    return {QLatin1String(kChildSwitch), QString::number(int(pass)), QString::number(request.group),
        QString::number(request.size), QString::number(request.scale), request.folder,
        QString::number(count)};
}

// Runs this program as a fresh process of the same folders, so it opens the same shared
// cache; the figures it printed, or empty on failure.
QStringList runPass(Pass pass, const RenderCase &request, int count)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), childArguments(pass, request, count));
    if (!child.waitForFinished(120000) || child.exitCode() != 0)
        return QStringList();
    return QString::fromLatin1(child.readAllStandardOutput()).simplified().split(QLatin1Char(' '));
}

void emptySharedCache()
{
    ZefSharedDataCache(QStringLiteral("icon-cache"), kSharedCacheSize).clear();
}

// As a first process finds it: no shared pixmaps, and no folder listings of an earlier one.
void emptyCacheFolder()
{
    emptySharedCache();
    QFile::remove(
        ZefTestEnvironment::instance()->cacheHome() + QLatin1String("/icon-folders.index"));
}

// Fresh first processes of ours and Qt's in turn, each on an empty cache folder; one each
// with "-iterations 1", as CI runs it.
constexpr int kFirstPassRuns = 7;
bool sQuick = false;

double medianOf(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values[values.size() / 2];
}

double nanosecondsEach(const QElapsedTimer &timer, int count)
{
    return double(timer.nsecsElapsed()) / qMax(1, count);
}

// The fresh process: asks once for each name and prints the nanoseconds per request, and how
// many were drawn rather than read (told apart at scale 2 only, where a cached pixmap carries
// the ratio and a fresh one 1). Its lookups are as cold as any program's first; the split pass
// times them on their own, then counts the entries the shared cache holds for the names, then
// times the requests.
int timePass(const QStringList &arguments)
{
    const Pass pass = Pass(arguments.at(2).toInt());
    const RenderCase request {ZefIconLoader::Group(arguments.at(3).toInt()),
        arguments.at(4).toInt(), arguments.at(5).toDouble(), arguments.at(6), QString()};
    const QStringList names = papirusNames(request.folder).mid(0, arguments.at(7).toInt());
    QTextStream out(stdout);
    QElapsedTimer timer;
    if (pass == Pass::Qt) {
        useQtPapirus();
        timer.start();
        for (const QString &name : names)
            qtPixmap(QIcon::fromTheme(name), request);
        out << nanosecondsEach(timer, names.size()) << '\n';
        return 0;
    }
    ZefIconTheme::forceThemeForTests(QStringLiteral("Papirus"));
    const ZefIconLoader loader;
    if (pass == Pass::LookupThenRender) {
        QStringList paths;
        timer.start();
        for (const QString &name : names)
            paths.append(loader.iconPath(name, -request.size, true, request.scale));
        out << nanosecondsEach(timer, names.size()) << ' ';
        ZefSharedDataCache cache(QStringLiteral("icon-cache"), kSharedCacheSize);
        int held = 0;
        for (int i = 0; i < names.size(); ++i)
            held += cache.find(sharedKeyOf(loader, names.at(i), request, paths.at(i)), nullptr);
        out << held << ' ';
    }
    int rendered = 0;
    timer.start();
    for (const QString &name : names) {
        if (loadWithPassColors(loader, name, request, nullptr).devicePixelRatio() != request.scale)
            ++rendered;
    }
    out << nanosecondsEach(timer, names.size()) << ' ' << rendered << '\n';
    return 0;
}

} // namespace

class ZefIconRenderBenchmark : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ZefIconLoader> mLoader;
    // Never reset, because QtTest runs a benchmark function again with more iterations.
    int mFirstRenders = 0;
    int mQtFirstRenders = 0;
    // Qt's medians of the first-process rows, taken in turn with ours.
    QHash<QString, double> mQtFirstPasses;

    QVector<QImage> drawnImages(const RenderCase &request) const
    {
        QVector<QImage> images;
        for (const QString &name : papirusNames(request.folder).mid(0, 100))
            images.append(loadWithPassColors(*mLoader, name, request, nullptr).toImage());
        return images;
    }

    static void caseColumns()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("size");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
    }

    static void cases_data()
    {
        caseColumns();
        QTest::newRow("22 px @1") << int(ZefIconLoader::Toolbar) << 22 << 1.0 << "22x22/actions"
                                  << "edit-copy";
        QTest::newRow("48 px @2") << int(ZefIconLoader::Desktop) << 48 << 2.0 << "48x48/places"
                                  << "folder";
    }

    // One figure of a fresh process's pass as the row's result, once it printed all it should.
    static void reportFigure(const QStringList &figures, int count, int index)
    {
        QCOMPARE(figures.size(), count);
        QTest::setBenchmarkResult(figures.at(index).toDouble(), QTest::WalltimeNanoseconds);
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!QFileInfo::exists(kPapirus + QLatin1String("/index.theme")))
            QSKIP("Papirus not installed");
        ZefIconTheme::forceThemeForTests(QStringLiteral("Papirus"));
        useQtPapirus();
        mLoader.reset(new ZefIconLoader);
        QVERIFY(mLoader->theme());
        QCOMPARE(mLoader->theme()->internalName(), QStringLiteral("Papirus"));
    }

    // The hits run before the first renders: after hundreds of renders, copying a cached
    // 96 px pixmap (which setting its ratio does, here and in Qt) costs several times more.
    void warmHitByName_data() { cases_data(); }
    void warmHitByName()
    {
        const RenderCase request = fetchCase();
        QVERIFY(!loadByName(*mLoader, request.name, request).isNull());
        QBENCHMARK { loadByName(*mLoader, request.name, request); }
    }

    void qtFromThemeEachCall_data() { cases_data(); }
    void qtFromThemeEachCall()
    {
        const RenderCase request = fetchCase();
        QVERIFY(!qtPixmap(QIcon::fromTheme(request.name), request).isNull());
        QBENCHMARK { qtPixmap(QIcon::fromTheme(request.name), request); }
    }

    void qtHeldIcon_data() { cases_data(); }
    void qtHeldIcon()
    {
        const RenderCase request = fetchCase();
        const QIcon icon = QIcon::fromTheme(request.name);
        QVERIFY(!qtPixmap(icon, request).isNull());
        QBENCHMARK { qtPixmap(icon, request); }
    }

    // Every request misses both caches: each pass over the names asks with a text colour of
    // its own, so the lookup, the decoding and the recolouring all run every time.
    void firstRender_data() { cases_data(); }
    void firstRender()
    {
        const RenderCase request = fetchCase();
        const QStringList names = papirusNames(request.folder);
        QVERIFY(!names.isEmpty());
        ZefIconColors colors;
        QPixmap pixmap;
        QBENCHMARK
        {
            const int round = mFirstRenders++;
            colors.setText(QColor::fromRgb(0xff000000u | quint32(round / names.size())));
            pixmap = mLoader->loadScaledIcon(names.at(round % names.size()), request.group,
                request.scale, QSize(request.size, request.size), ZefIconLoader::DefaultState,
                QStringList(), nullptr, false, colors);
        }
        QCOMPARE(pixmap.size(), request.deviceSize());
    }

    // Qt keeps the last 64 icons it built by name; cycling over many more names makes every
    // request a new icon that looks its file up and decodes it.
    void qtFirstRender_data() { cases_data(); }
    void qtFirstRender()
    {
        const RenderCase request = fetchCase();
        const QStringList names = papirusNames(request.folder);
        QVERIFY(names.size() > 64);
        QPixmap pixmap;
        QBENCHMARK
        {
            const QString &name = names.at(mQtFirstRenders++ % names.size());
            pixmap = qtPixmap(QIcon::fromTheme(name), request);
        }
        QCOMPARE(pixmap.size(), request.deviceSize());
    }

    // The parent renders the names into the shared cache through a loader of its own; the
    // child process starts with an empty in-process cache and times the same requests.
    void sharedCacheHitInFreshProcess_data() { cases_data(); }
    void sharedCacheHitInFreshProcess()
    {
        const RenderCase request = fetchCase();
        const ZefIconLoader renderer;
        const QStringList names = papirusNames(request.folder).mid(0, kFreshProcessNames);
        for (const QString &name : names)
            loadWithPassColors(renderer, name, request, nullptr);
        const QStringList figures = runPass(Pass::Render, request, kFreshProcessNames);
        QCOMPARE(figures.value(1), QStringLiteral("0"));
        reportFigure(figures, 2, 0);
    }

    // A program started on an empty cache folder: each of 500 icons looked up cold, drawn and
    // stored, evicting when the cache is full. The median of fresh processes, each run in turn
    // with one of Qt's, which has no cache between processes and is reported by the next row.
    void firstProcessPass_data() { cases_data(); }
    void firstProcessPass()
    {
        const RenderCase request = fetchCase();
        QVector<double> ours, qt;
        for (int run = 0; run < (sQuick ? 1 : kFirstPassRuns); ++run) {
            emptyCacheFolder();
            const QStringList figures = runPass(Pass::Render, request, kPassNames);
            QCOMPARE(figures.size(), 2);
            ours.append(figures.at(0).toDouble());
            const QStringList qtFigures = runPass(Pass::Qt, request, kPassNames);
            QCOMPARE(qtFigures.size(), 1);
            qt.append(qtFigures.at(0).toDouble());
        }
        mQtFirstPasses.insert(QString::fromLatin1(QTest::currentDataTag()), medianOf(qt));
        qInfo("first process, %s: ours %.0f ns, Qt %.0f ns an icon, ours/Qt %.2f",
            QTest::currentDataTag(), medianOf(ours), medianOf(qt), medianOf(ours) / medianOf(qt));
        QTest::setBenchmarkResult(medianOf(ours), QTest::WalltimeNanoseconds);
    }

    // The same 500 icons in Qt's first process, which has no cache between processes.
    void qtFirstProcessPass_data() { cases_data(); }
    void qtFirstProcessPass()
    {
        const QString row = QString::fromLatin1(QTest::currentDataTag());
        if (mQtFirstPasses.contains(row))
            QTest::setBenchmarkResult(mQtFirstPasses.value(row), QTest::WalltimeNanoseconds);
        else
            reportFigure(runPass(Pass::Qt, fetchCase(), kPassNames), 1, 0);
    }

    // A second program asking for the 500 icons the first one drew: what the shared cache
    // still holds is read, the rest drawn again.
    void secondProcessPass_data() { cases_data(); }
    void secondProcessPass()
    {
        const RenderCase request = fetchCase();
        emptySharedCache();
        QCOMPARE(runPass(Pass::Render, request, kPassNames).size(), 2);
        reportFigure(runPass(Pass::Render, request, kPassNames), 2, 0);
    }

    // The second program's pass in two parts: its cold lookups alone, then its requests with
    // the lookups remembered, which leaves reading the shared cache (or drawing what it no
    // longer holds). Also prints how many of the 500 the cache held.
    void secondProcessParts_data()
    {
        caseColumns();
        QTest::addColumn<int>("part");
        QTest::newRow("22 px @1, lookups")
            << int(ZefIconLoader::Toolbar) << 22 << 1.0 << "22x22/actions" << QString() << 0;
        QTest::newRow("22 px @1, requests after them")
            << int(ZefIconLoader::Toolbar) << 22 << 1.0 << "22x22/actions" << QString() << 2;
        QTest::newRow("48 px @2, lookups")
            << int(ZefIconLoader::Desktop) << 48 << 2.0 << "48x48/places" << QString() << 0;
        QTest::newRow("48 px @2, requests after them")
            << int(ZefIconLoader::Desktop) << 48 << 2.0 << "48x48/places" << QString() << 2;
    }
    void secondProcessParts()
    {
        const RenderCase request = fetchCase();
        QFETCH(int, part);
        emptySharedCache();
        QCOMPARE(runPass(Pass::Render, request, kPassNames).size(), 2);
        const QStringList figures = runPass(Pass::LookupThenRender, request, kPassNames);
        qInfo("%s of %d icons were in the shared cache", qPrintable(figures.value(1)), kPassNames);
        reportFigure(figures, 4, part);
    }

    // What a first render spends on the shared cache's value, and a second process on reading
    // it back: the PNG of a drawn icon, over a hundred icons of the row.
    void sharedValueWrite_data() { cases_data(); }
    void sharedValueWrite()
    {
        const QVector<QImage> images = drawnImages(fetchCase());
        int at = 0;
        QBENCHMARK { zefStoredPng(images.at(at++ % images.size())); }
    }

    void sharedValueRead_data() { cases_data(); }
    void sharedValueRead()
    {
        QVector<QByteArray> values;
        for (const QImage &image : drawnImages(fetchCase()))
            values.append(zefStoredPng(image));
        QImage image;
        int at = 0;
        QBENCHMARK { QVERIFY(zefReadStoredPng(values.at(at++ % values.size()), 0, &image)); }
    }

    // Distinct 96 x 96 Papirus icons, stored one after another in a shared cache of the
    // loader's size: how many of them it still holds at the end.
    void sharedCacheCapacity()
    {
        const RenderCase request {
            ZefIconLoader::Desktop, 48, 2.0, QStringLiteral("48x48/places"), QString()};
        const QStringList names = papirusNames(request.folder);
        QVERIFY(names.size() > 1000);
        ZefIconLoaderCaches probe;
        probe.mIconCache.reset(
            new ZefSharedDataCache(QStringLiteral("capacity-probe"), kSharedCacheSize));
        probe.mIconCache->clear();
        QStringList keys;
        for (const QString &name : names) {
            QString path;
            const QPixmap pixmap = loadWithPassColors(*mLoader, name, request, &path);
            QCOMPARE(pixmap.size(), request.deviceSize());
            keys.append(sharedKeyOf(*mLoader, name, request, path));
            probe.insert(keys.last(), keys.last(), pixmap, path);
        }
        int held = 0;
        for (const QString &key : keys)
            held += probe.mIconCache->find(key, nullptr);
        QTest::setBenchmarkResult(held, QTest::Events);
    }
};

ZefTestEnvironment *ZefTestEnvironment::instance()
{
    static ZefTestEnvironment env(QByteArray("/usr/share"));
    return &env;
}

int main(int argc, char **argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        sQuick = sQuick || (qstrcmp(argv[i], "-iterations") == 0 && qstrcmp(argv[i + 1], "1") == 0);
    // The child keeps the parent's folders, so it opens the same shared cache.
    if (argc == kChildArguments && qstrcmp(argv[1], kChildSwitch) == 0) {
        QGuiApplication app(argc, argv);
        app.setAttribute(Qt::AA_Use96Dpi, true);
        return timePass(app.arguments());
    }
    ZefTestEnvironment::instance();
    QGuiApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    ZefIconRenderBenchmark benchmark;
    return QTest::qExec(&benchmark, argc, argv);
}

#include "zeficonrenderbenchmark.moc"
