// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// One hostile request a run, through the public API only, so that an older build can be
// measured with the same program: zefhostilerequests CASE. It lays out its own theme in a
// temporary XDG tree, prints "CASE: <milliseconds> ms, <outcome>" and exits 0; run it under
// /usr/bin/time -v for the peak memory and the whole process, its exit included
// (benchmarks/hostile-requests.sh does). The store cases lay out the stored folder listings
// in the format the library under test writes, which they learn from a process of their own.
#include "zefcollidingnames.h"
#include "zefgzip.h"
#include "zefhostiletree.h"
#include "zefrawstore.h"

#include <zeficonengine.h>
#include <zeficonloader.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString sThemeDir;
QString sStorePath;
constexpr int kManyNames = 80000;
const QByteArray kSvgHead = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"48\">";

// Missing parent folders are made first, so a caller may name a file in a folder that does not
// exist yet. An existing file is truncated.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void layOutTheme(const QString &root)
{
    // Has to agree with main(), which points XDG_DATA_HOME at root/data; the folder name "hostile"
    // is what Theme= in zefglobals selects.
    sThemeDir = root + QLatin1String("/data/icons/hostile");
    // The 22x22 folder holds a PNG yet is declared Scalable from 1 to 100000, so a request for
    // 20000 px still falls within its range.
    writeFile(sThemeDir + QLatin1String("/index.theme"),
        "[Icon Theme]\nName=Hostile\nDirectories=22x22/actions,scalable/actions\n"
        "[22x22/actions]\nSize=22\nType=Scalable\nMinSize=1\nMaxSize=100000\n"
        "[scalable/actions]\nSize=48\nType=Scalable\nMinSize=1\nMaxSize=512\n");
    QImage png(22, 22, QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels; without the fill the PNG would differ from run to
    // run.
    png.fill(Qt::red);
    // QImage::save() makes no folders, so this one has to exist before the PNG is written.
    QDir().mkpath(sThemeDir + QLatin1String("/22x22/actions"));
    QDir().mkpath(sThemeDir + QLatin1String("/scalable/actions"));
    png.save(sThemeDir + QLatin1String("/22x22/actions/edit-copy.png"));
    writeFile(root + QLatin1String("/config/zefglobals"), "[Icons]\nTheme=hostile\n");
}

QString actionsDir() { return sThemeDir + QLatin1String("/22x22/actions"); }

// Old enough to be told apart by its time, so that what is read of it is stored at exit.
void dateBack(const QByteArray &folder)
{
    timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 100;
    times[1] = times[0];
    utimensat(AT_FDCWD, folder.constData(), times, 0);
}

// Empty files of @p names in the theme's 22 px folder.
void layOutNames(const std::vector<QByteArray> &names)
{
    const QByteArray folder = QFile::encodeName(actionsDir());
    for (const QByteArray &name : names) {
        const QByteArray path = folder + '/' + name;
        const int fd = open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0)
            close(fd);
    }
    dateBack(folder);
}

std::vector<QByteArray> ordinaryNames()
{
    std::vector<QByteArray> names;
    for (int i = 0; i < kManyNames; ++i)
        names.push_back(QByteArray("ordinary-").append(QByteArray::number(i)).append(".png"));
    return names;
}

template <typename T> quint64 appendAligned(QByteArray *file, const std::vector<T> &items)
{
    file->append(QByteArray((8 - file->size() % 8) % 8, '\0'));
    const quint64 at = quint64(file->size());
    file->append(reinterpret_cast<const char *>(items.data()), int(items.size() * sizeof(T)));
    return at;
}

// Every slot but one taken by a name no one asks for, so that each miss walks them all, and
// the theme's folder listing its icon a million times: in format 1, which the library wrote
// until its stores had checksums, a file that passed every check at open.
QByteArray hostileStoreOfFormat1(const struct stat &folder, quint32 slotCount, quint32 listed)
{
    struct Folder
    {
        quint64 dev, ino;
        qint64 mtimeNs, ctimeNs;
        quint32 firstName, nameCount;
    };
    struct Name
    {
        quint32 offset, length, hash, firstPosting, postingCount;
    };
    const qint64 second = 1000000000;
    const std::vector<Folder> folders = {{quint64(folder.st_dev), quint64(folder.st_ino),
        folder.st_mtim.tv_sec * second + folder.st_mtim.tv_nsec,
        folder.st_ctim.tv_sec * second + folder.st_ctim.tv_nsec, 0, listed}};
    const std::vector<Name> names = {{0, 13, zefFnv1a("edit-copy.png"), 0, 1}, {13, 2, 0, 1, 0}};
    std::vector<qint32> slots(slotCount, 1);
    slots.back() = -1;
    const std::vector<quint32> postings = {11};
    const std::vector<quint32> folderNames(listed, 0);
    QByteArray file(96, '\0');
    const auto put
        = [&file](int at, auto value) { std::memcpy(file.data() + at, &value, sizeof value); };
    std::memcpy(file.data(), "ZEFFOLD2", 8);
    put(8, quint32(0x01020304));
    put(12, quint32(1));
    put(24, quint32(1));
    put(28, quint32(2));
    put(32, slotCount);
    put(36, quint32(1));
    put(40, listed);
    put(44, quint32(15));
    put(48, appendAligned(&file, folders));
    put(56, appendAligned(&file, names));
    put(64, appendAligned(&file, slots));
    put(72, appendAligned(&file, postings));
    put(80, appendAligned(&file, folderNames));
    put(88, quint64(file.size()));
    file.append("edit-copy.pngzz");
    put(16, quint64(file.size()));
    return file;
}

// The same in format 2, its checksum fitting.
QByteArray hostileStoreOfFormat2(const struct stat &folder, quint32 slotCount, quint32 listed)
{
    const qint64 second = 1000000000;
    ZefRawStore raw;
    raw.folders = {{quint64(folder.st_dev), quint64(folder.st_ino),
        folder.st_mtim.tv_sec * second + folder.st_mtim.tv_nsec,
        folder.st_ctim.tv_sec * second + folder.st_ctim.tv_nsec}};
    raw.names = {"edit-copy.png", "zz"};
    raw.postings = {std::vector<quint32>(listed, 11), {11}};
    raw.slots.assign(slotCount, 2);
    raw.slots.back() = 0;
    return raw.bytes();
}

// A store as the library under test writes it, by a process of its own, made hostile in the
// same format.
void layOutHostileStore(const QString &program)
{
    const QByteArray folder = QFile::encodeName(actionsDir());
    dateBack(folder);
    QProcess::execute(program, {QStringLiteral("--look-up-once")});
    QFile store(sStorePath);
    quint32 format = 0;
    if (store.open(QIODevice::ReadOnly) && store.seek(12))
        store.read(reinterpret_cast<char *>(&format), 4);
    store.close();
    struct stat info;
    stat(folder.constData(), &info);
    const QByteArray bytes = format == 1 ? hostileStoreOfFormat1(info, 1u << 24, 1000000)
                                         : hostileStoreOfFormat2(info, 1u << 24, 1000000);
    writeFile(sStorePath, bytes);
    QFile::setPermissions(sStorePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Lookups of names of the crowded folder: past 256 asks the folder is read whole.
QString lookUpMany(const std::vector<QByteArray> &names)
{
    int found = 0;
    for (int i = 0; i < 300; ++i) {
        const QString name = QString::fromLatin1(names[size_t(i)]).chopped(4);
        found += !ZefIconLoader::global()->iconPath(name, -22, true).isEmpty();
    }
    return QStringLiteral("%1 of 300 found").arg(found);
}

// The compressed files take seconds to make, so each is made only for its own case.
void layOutCase(const std::string &name, const QString &program)
{
    if (name == "store-fifo")
        mkfifo(QFile::encodeName(sStorePath).constData(), 0600);
    if (name == "store-probe-run")
        layOutHostileStore(program);
    if (name == "names-80000-crafted")
        layOutNames(zefCollidingNames(kManyNames));
    if (name == "names-80000-ordinary")
        layOutNames(ordinaryNames());
    if (name == "svgz-60mib-rects")
        writeFile(sThemeDir + QLatin1String("/scalable/actions/rects.svgz"),
            zefGzip(kSvgHead, "<rect x=\"1\" y=\"1\" width=\"3\" height=\"3\" fill=\"#f00\"/>",
                qint64(60) << 20, "</svg>"));
    if (name == "svgz-2gib-blanks")
        writeFile(sThemeDir + QLatin1String("/scalable/actions/blanks.svgz"),
            zefGzip(kSvgHead, " ", qint64(2) << 30, "<rect width=\"4\" height=\"4\"/></svg>"));
}

// QPixmap counts its width and height in device pixels, so the printed size is that of the pixels
// held, not the size divided by the ratio.
QString outcome(const QPixmap &pixmap)
{
    return pixmap.isNull()
        ? QStringLiteral("null pixmap")
        : QStringLiteral("%1x%2 pixmap").arg(pixmap.width()).arg(pixmap.height());
}

// Asks the engine directly instead of through a QIcon, so that the ratio is the one given here and
// not that of a screen.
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
            // Spelled out: a deduced QStringBuilder would outlive the strings it joins.
            []() -> QString {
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
        {"store-fifo",
            [] {
                const QString path
                    = ZefIconLoader::global()->iconPath(QStringLiteral("edit-copy"), -22, true);
                return path.isEmpty() ? QStringLiteral("no path") : QStringLiteral("found");
            }},
        {"store-probe-run",
            [] {
                int found = 0;
                for (const char *name :
                    {"zef-missing-1", "zef-missing-2", "zef-missing-3", "zef-missing-4"})
                    found += !ZefIconLoader::global()
                                  ->iconPath(QLatin1String(name), -22, true)
                                  .isEmpty();
                return QStringLiteral("4 misses, %1 found").arg(found);
            }},
        {"names-80000-crafted", [] { return lookUpMany(zefCollidingNames(kManyNames)); }},
        {"names-80000-ordinary", [] { return lookUpMany(ordinaryNames()); }},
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
    // A process of its own that writes the store for a case, in the tree laid out for it.
    if (argc == 2 && qstrcmp(argv[1], "--look-up-once") == 0) {
        QGuiApplication app(argc, argv);
        ZefIconLoader::global()->iconPath(QStringLiteral("edit-copy"), -22, true);
        return 0;
    }
    QTemporaryDir root;
    zefUseHostileTree(root);
    const auto found = zefChosenCase(cases(), argc, argv);
    if (found == cases().end())
        return 2;
    // Before the application, which reads the settings at its start.
    sStorePath = root.path() + QLatin1String("/cache/icon-folders.index");
    layOutTheme(root.path());
    layOutCase(found->first, QString::fromLocal8Bit(argv[0]));
    QGuiApplication app(argc, argv);
    QElapsedTimer timer;
    timer.start();
    const QString result = found->second();
    std::printf("%s: %lld ms, %s\n", argv[1], timer.elapsed(), qPrintable(result.left(80)));
    // Seen even when the exit that follows does not end.
    std::fflush(stdout);
    return 0;
}
