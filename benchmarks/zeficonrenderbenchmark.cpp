// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Rendering Papirus icons through the loader beside Qt's QIcon::fromTheme: a first render,
// a warm hit by name, and a shared-cache hit in a process that has not rendered anything.
#include "zeftestenvironment.h"

#include <zeficoncolors.h>
#include <zeficonloader.h>
#include <zeficontheme.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QIcon>
#include <QProcess>
#include <QStandardPaths>

namespace {

const QString kPapirus = QStringLiteral("/usr/share/icons/Papirus");
// The benchmark runs itself with this switch as the fresh process of the shared-cache case.
const char kChildSwitch[] = "--time-shared-cache-hits";
// Enough names to average over, few enough that a run with "-iterations 1" stays quick.
constexpr int kFreshProcessNames = 150;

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

QPixmap loadByName(const ZefIconLoader &loader, const QString &name, const RenderCase &request)
{
    return loader.loadScaledIcon(name, request.group, request.scale, request.size);
}

QStringList childArguments(const RenderCase &request)
{
    return {QLatin1String(kChildSwitch), QString::number(request.group),
        QString::number(request.size), QString::number(request.scale), request.folder};
}

// The fresh process: opens a loader, then asks once for each name the parent rendered and
// prints the nanoseconds per request and how many were rendered rather than found (told
// apart at scale 2 only, where a cached pixmap carries the ratio and a fresh one 1).
int timeSharedCacheHits(const QStringList &arguments)
{
    const RenderCase request {ZefIconLoader::Group(arguments.at(2).toInt()),
        arguments.at(3).toInt(), arguments.at(4).toDouble(), arguments.at(5), QString()};
    const QStringList names = papirusNames(request.folder).mid(0, kFreshProcessNames);
    ZefIconTheme::forceThemeForTests(QStringLiteral("Papirus"));
    const ZefIconLoader loader;
    int rendered = 0;
    QElapsedTimer timer;
    timer.start();
    for (const QString &name : names) {
        if (loadByName(loader, name, request).devicePixelRatio() != request.scale)
            ++rendered;
    }
    const qint64 elapsed = timer.nsecsElapsed();
    QTextStream(stdout) << double(elapsed) / names.size() << ' ' << rendered << '\n';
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

    static void cases_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("size");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::newRow("22 px @1") << int(ZefIconLoader::Toolbar) << 22 << 1.0 << "22x22/actions"
                                  << "edit-copy";
        QTest::newRow("48 px @2") << int(ZefIconLoader::Desktop) << 48 << 2.0 << "48x48/places"
                                  << "folder";
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!QFileInfo::exists(kPapirus + QLatin1String("/index.theme")))
            QSKIP("Papirus not installed");
        ZefIconTheme::forceThemeForTests(QStringLiteral("Papirus"));
        // The offscreen platform gives Qt no icon folders of its own.
        QIcon::setThemeSearchPaths(QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
            QStringLiteral("icons"), QStandardPaths::LocateDirectory));
        QIcon::setThemeName(QStringLiteral("Papirus"));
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
            loadByName(renderer, name, request);

        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), childArguments(request));
        QVERIFY2(child.waitForFinished(60000), qPrintable(child.errorString()));
        QCOMPARE(child.exitCode(), 0);
        const QStringList figures = QString::fromLatin1(child.readAllStandardOutput()).split(' ');
        QCOMPARE(figures.size(), 2);
        QCOMPARE(figures.at(1).trimmed(), QStringLiteral("0"));
        QTest::setBenchmarkResult(figures.at(0).toDouble(), QTest::WalltimeNanoseconds);
    }
};

ZefTestEnvironment *ZefTestEnvironment::instance()
{
    static ZefTestEnvironment env(QByteArray("/usr/share"));
    return &env;
}

int main(int argc, char **argv)
{
    // The child keeps the parent's folders, so it opens the same shared cache.
    if (argc == 6 && qstrcmp(argv[1], kChildSwitch) == 0) {
        QGuiApplication app(argc, argv);
        return timeSharedCacheHits(app.arguments());
    }
    ZefTestEnvironment::instance();
    QGuiApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    ZefIconRenderBenchmark benchmark;
    return QTest::qExec(&benchmark, argc, argv);
}

#include "zeficonrenderbenchmark.moc"
