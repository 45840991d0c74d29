// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// One hostile shared pixmap cache a run: zefhostilecache CASE. A first loader draws an icon,
// which stores it under the key the library builds; the case then does its harm to the cache
// and a second loader, with nothing in its own memory, draws the icon again. Only the public
// API, the shared cache's handle and its insert hook are used, so that an older build can be
// measured with the same program. Prints "CASE: <milliseconds> ms, <outcome>" for the second
// draw and exits 0; benchmarks/hostile-cache.sh runs it under /usr/bin/time for the peak
// memory, and reports a run killed by a signal.
#include "zefblankpng.h"
#include "zefhostiletree.h"
#include "zefpixels.h"

#include <zeficonloader.h>
#include <zefshareddatacache.h>
#include <zefshareddatacache_p.h>

#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QColor kDrawn(Qt::green);
const QColor kPlanted(Qt::magenta);
QString sCacheFolder;
QString sKey;
QString sPath;

void noteKey(const QString &key) { sKey = key; }

void layOutTheme(const QString &data, const QString &config)
{
    const QString folder = data + QLatin1String("/icons/hostile-cache/22x22/actions");
    QDir().mkpath(folder);
    QFile index(data + QLatin1String("/icons/hostile-cache/index.theme"));
    index.open(QIODevice::WriteOnly);
    index.write("[Icon Theme]\nName=Hostile cache\nDirectories=22x22/actions\n"
                "[22x22/actions]\nSize=22\nType=Fixed\n");
    QImage png(22, 22, QImage::Format_ARGB32);
    png.fill(kDrawn);
    png.save(folder + QLatin1String("/edit-copy.png"));
    QFile globals(config + QLatin1String("/zefglobals"));
    globals.open(QIODevice::WriteOnly);
    globals.write("[Icons]\nTheme=hostile-cache\n");
}

// A value as the library stores it: the drawn file's path, a non-null marker and a PNG.
QByteArray value(const QByteArray &png)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_6);
    stream << sPath << qint32(1);
    stream.writeRawData(png.constData(), png.size());
    return bytes;
}

bool plant(const QByteArray &bytes)
{
    ZefSharedDataCache cache(QStringLiteral("icon-cache"), 10 * 1024 * 1024);
    return cache.insert(sKey, bytes);
}

bool cut(const char *suffix, off_t length)
{
    const QString file = sCacheFolder + QLatin1String("/icon-cache.lmdb") + QLatin1String(suffix);
    return ::truncate(QFile::encodeName(file).constData(), length) == 0;
}

struct Harm
{
    // Whether the first loader, and so the cache file it opened, is gone by then: as when
    // another process did the harm before this one started.
    bool anotherProcess;
    std::function<bool()> done; // false when it could not be done
};

const std::map<std::string, Harm> &cases()
{
    static const std::map<std::string, Harm> sCases {
        {"none", {false, [] { return true; }}},
        {"value-16000px-for-22px", {true, [] { return plant(value(zefBlankPng(16000, 16000))); }}},
        {"value-44px-for-22px", {true, [] { return plant(value(zefSolidPng(44, kPlanted))); }}},
        {"planted-in-folder-others-may-write",
            {true,
                [] {
                    return plant(value(zefSolidPng(22, kPlanted)))
                        && ::chmod(QFile::encodeName(sCacheFolder).constData(), 0777) == 0;
                }}},
        {"data-file-cut-under-reader", {false, [] { return cut("", 8192); }}},
        {"lock-file-cut-under-reader", {false, [] { return cut("-lock", 0); }}},
    };
    return sCases;
}

QString outcome(const QPixmap &pixmap)
{
    if (pixmap.isNull())
        return QStringLiteral("null pixmap");
    const QColor centre = pixmap.toImage().pixelColor(pixmap.width() / 2, pixmap.height() / 2);
    const QString drawn = centre == kDrawn ? QStringLiteral("the icon's own picture")
        : centre == kPlanted               ? QStringLiteral("the planted picture")
                                           : QStringLiteral("another picture");
    return QStringLiteral("%1x%2 pixmap, %3").arg(pixmap.width()).arg(pixmap.height()).arg(drawn);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir root;
    zefUseHostileTree(root);
    sCacheFolder = root.path() + QLatin1String("/cache");
    const auto found = zefChosenCase(cases(), argc, argv);
    if (found == cases().end())
        return 2;
    layOutTheme(root.path() + QLatin1String("/data"), root.path() + QLatin1String("/config"));
    QGuiApplication app(argc, argv);

    // The first loader stays, its cache file open, as another window of the program would.
    auto first = std::make_unique<ZefIconLoader>();
    zefSetSharedDataCacheInsertHookForTests(noteKey);
    first->loadIcon(QStringLiteral("edit-copy"), ZefIconLoader::NoGroup, 22, 0, {}, &sPath);
    zefSetSharedDataCacheInsertHookForTests(nullptr);
    if (found->second.anotherProcess)
        first.reset();
    if (sKey.isEmpty() || !found->second.done()) {
        std::fprintf(stderr, "%s: the cache could not be prepared\n", argv[1]);
        return 1;
    }
    ZefIconLoader second;
    QElapsedTimer timer;
    timer.start();
    const QPixmap pixmap = second.loadIcon(QStringLiteral("edit-copy"), ZefIconLoader::NoGroup, 22);
    const double elapsed = timer.nsecsElapsed() / 1e6;
    std::printf("%s: %.3f ms, %s\n", argv[1], elapsed, qPrintable(outcome(pixmap)));
    ::chmod(QFile::encodeName(sCacheFolder).constData(), 0700);
    return 0;
}
