// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// One hostile request a run, through the public API only, so that an older build can be
// measured with the same program: zefhostilerequests CASE. It lays out its own theme in a
// temporary XDG tree, prints "CASE: <milliseconds> ms, <outcome>" and exits 0; run it under
// /usr/bin/time -v for the peak memory (benchmarks/hostile-requests.sh does).
#include "zefgzip.h"
#include "zefhostiletree.h"

#include <zeficonengine.h>
#include <zeficonloader.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {

QString sThemeDir;
const QByteArray kSvgHead = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"48\">";

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void layOutTheme(const QString &root)
{
    sThemeDir = root + QLatin1String("/data/icons/hostile");
    writeFile(sThemeDir + QLatin1String("/index.theme"),
        "[Icon Theme]\nName=Hostile\nDirectories=22x22/actions,scalable/actions\n"
        "[22x22/actions]\nSize=22\nType=Scalable\nMinSize=1\nMaxSize=100000\n"
        "[scalable/actions]\nSize=48\nType=Scalable\nMinSize=1\nMaxSize=512\n");
    QImage png(22, 22, QImage::Format_ARGB32);
    png.fill(Qt::red);
    QDir().mkpath(sThemeDir + QLatin1String("/22x22/actions"));
    QDir().mkpath(sThemeDir + QLatin1String("/scalable/actions"));
    png.save(sThemeDir + QLatin1String("/22x22/actions/edit-copy.png"));
    writeFile(root + QLatin1String("/config/zefglobals"), "[Icons]\nTheme=hostile\n");
}

// The compressed files take seconds to make, so each is made only for its own case.
void layOutCase(const std::string &name)
{
    if (name == "svgz-60mib-rects")
        writeFile(sThemeDir + QLatin1String("/scalable/actions/rects.svgz"),
            zefGzip(kSvgHead, "<rect x=\"1\" y=\"1\" width=\"3\" height=\"3\" fill=\"#f00\"/>",
                qint64(60) << 20, "</svg>"));
    if (name == "svgz-2gib-blanks")
        writeFile(sThemeDir + QLatin1String("/scalable/actions/blanks.svgz"),
            zefGzip(kSvgHead, " ", qint64(2) << 30, "<rect width=\"4\" height=\"4\"/></svg>"));
}

QString outcome(const QPixmap &pixmap)
{
    return pixmap.isNull()
        ? QStringLiteral("null pixmap")
        : QStringLiteral("%1x%2 pixmap").arg(pixmap.width()).arg(pixmap.height());
}

QString engineAt(const QSize &size, qreal ratio)
{
    ZefIconEngine engine(QStringLiteral("edit-copy"), ZefIconLoader::global());
    return outcome(engine.scaledPixmap(size, QIcon::Normal, QIcon::Off, ratio));
}

const std::map<std::string, std::function<QString()>> &cases()
{
    static const std::map<std::string, std::function<QString()>> sCases {
        {"engine-32-at-1000", [] { return engineAt(QSize(32, 32), 1000); }},
        {"engine-100-at-400", [] { return engineAt(QSize(100, 100), 400); }},
        {"png-at-20000",
            [] {
                return outcome(ZefIconLoader::global()->loadIcon(
                    QStringLiteral("edit-copy"), ZefIconLoader::NoGroup, 20000));
            }},
        {"svgz-60mib-rects",
            [] {
                return outcome(ZefIconLoader::global()->loadIcon(
                    sThemeDir + QLatin1String("/scalable/actions/rects.svgz"),
                    ZefIconLoader::NoGroup, 48));
            }},
        {"svgz-2gib-blanks",
            [] {
                return outcome(ZefIconLoader::global()->loadIcon(
                    sThemeDir + QLatin1String("/scalable/actions/blanks.svgz"),
                    ZefIconLoader::NoGroup, 48));
            }},
        {"name-20000-dashes",
            [] {
                QString name;
                for (int i = 0; i < 20000; ++i)
                    name += QStringLiteral("abc-");
                const QString path = ZefIconLoader::global()->iconPath(
                    name + QLatin1String("z"), ZefIconLoader::Desktop, true);
                return path.isEmpty() ? QStringLiteral("no path") : path;
            }},
        {"overlays-100000-missing",
            [] {
                QStringList overlays;
                for (int i = 0; i < 100000; ++i)
                    overlays << QStringLiteral("zef-no-emblem-%1").arg(i);
                return outcome(ZefIconLoader::global()->loadIcon(
                    QStringLiteral("edit-copy"), ZefIconLoader::NoGroup, 22, 0, overlays));
            }},
        {"nan-ratio",
            [] {
                return outcome(ZefIconLoader::global()->loadScaledIcon(
                    QStringLiteral("edit-copy"), ZefIconLoader::NoGroup, qQNaN(), QSize(22, 22)));
            }},
        {"nul-in-name",
            [] {
                const QString name = QStringLiteral("edit") + QChar(0) + QStringLiteral("copy");
                const QString path = ZefIconLoader::global()->iconPath(name, -22, false);
                const QPixmap pixmap
                    = ZefIconLoader::global()->loadIcon(name, ZefIconLoader::NoGroup, 22);
                return (path.isEmpty() ? QStringLiteral("no path, ") : path + QLatin1String(", "))
                    + outcome(pixmap);
            }},
        {"change-notice-flood",
            [] {
                // Sent to the bus by this process and handed back by it, as from any other.
                int rebuilds = 0;
                QObject::connect(ZefIconLoader::global(), &ZefIconLoader::iconLoaderSettingsChanged,
                    [&rebuilds] { ++rebuilds; });
                for (int i = 0; i < 10000; ++i)
                    ZefIconLoader::emitChange(ZefIconLoader::Group(i % 6));
                QElapsedTimer sinceTick;
                qint64 longestGap = 0;
                QTimer tick;
                QObject::connect(&tick, &QTimer::timeout,
                    [&] { longestGap = qMax(longestGap, sinceTick.restart()); });
                sinceTick.start();
                tick.start(5);
                QEventLoop loop;
                QTimer::singleShot(3000, &loop, &QEventLoop::quit);
                loop.exec();
                return QStringLiteral("event loop held at most %1 ms, %2 rebuilds")
                    .arg(longestGap)
                    .arg(rebuilds);
            }},
        {"global-loader-8-threads",
            [] {
                std::vector<QThread *> threads;
                for (int t = 0; t < 8; ++t) {
                    threads.push_back(QThread::create([t] {
                        for (int i = 0; i < 3000; ++i) {
                            const QString name = QStringLiteral("edit-copy-%1").arg((i + t) % 50);
                            ZefIconLoader::global()->iconPath(name, -22, i % 2);
                            ZefIconLoader::global()->hasIcon(name);
                        }
                    }));
                    threads.back()->start();
                }
                for (QThread *thread : threads) {
                    thread->wait();
                    delete thread;
                }
                return QStringLiteral("all threads done");
            }},
    };
    return sCases;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir root;
    zefUseHostileTree(root);
    const auto found = zefChosenCase(cases(), argc, argv);
    if (found == cases().end())
        return 2;
    // Before the application, which reads the settings at its start.
    layOutTheme(root.path());
    layOutCase(found->first);
    QGuiApplication app(argc, argv);
    QElapsedTimer timer;
    timer.start();
    const QString result = found->second();
    std::printf("%s: %lld ms, %s\n", argv[1], timer.elapsed(), qPrintable(result.left(80)));
    return 0;
}
