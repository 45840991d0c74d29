#include "zefconfigfile_p.h"
#include "zefplatform_debug.h"

#include <QCache>
#include <QFile>
#include <QMutex>

#include <atomic>
#include <ctime>
#include <sys/stat.h>

namespace {

// Theme index files are a few kilobytes; anything this large is not a settings file.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;
// File bytes whose parsed form stays cached after the last handle is gone: room for the
// largest file accepted, so that a theme listing, its construction and the loader read it once.
constexpr int kCachedBytes = int(kMaxFileSize) + 4 * 1024 * 1024;
// A write this soon after the one a read saw may keep its time stamp on a coarse clock, so a
// file this fresh is not trusted to be unchanged later.
constexpr qint64 kFreshNanoseconds = 2 * 1000 * 1000 * 1000LL;

qint64 nanoseconds(const timespec &t) { return qint64(t.tv_sec) * 1000000000LL + t.tv_nsec; }

struct FileStamp
{
    bool operator==(const FileStamp &o) const
    {
        return size == o.size && mtime == o.mtime && inode == o.inode && device == o.device;
    }

    qint64 size = 0;
    qint64 mtime = 0;
    quint64 inode = 0;
    quint64 device = 0;
};

struct CachedFile
{
    FileStamp stamp;
    ZefConfigFileContents contents;
};

struct FileCache
{
    QMutex mutex;
    QCache<QString, CachedFile> files {kCachedBytes};
};

Q_GLOBAL_STATIC(FileCache, sCache)
std::atomic<quint64> sParseCount {0};

bool stampOf(QFile &file, FileStamp *stamp)
{
    struct stat info;
    if (file.handle() < 0 || fstat(file.handle(), &info) != 0)
        return false;
    *stamp = {qint64(info.st_size), nanoseconds(info.st_mtim), quint64(info.st_ino),
        quint64(info.st_dev)};
    return true;
}

bool isFresh(const FileStamp &stamp)
{
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now) - stamp.mtime < kFreshNanoseconds;
}

bool cachedContents(const QString &path, const FileStamp &stamp, ZefConfigFileContents *out)
{
    QMutexLocker lock(&sCache->mutex);
    const CachedFile *cached = sCache->files.object(path);
    if (!cached || !(cached->stamp == stamp))
        return false;
    *out = cached->contents;
    return true;
}

void cacheContents(const QString &path, const FileStamp &stamp, const ZefConfigFileContents &c)
{
    QMutexLocker lock(&sCache->mutex);
    sCache->files.insert(path, new CachedFile {stamp, c}, int(qMax<qint64>(stamp.size, 1)));
}

} // namespace

ZefConfigFileContents zefParseConfigFileContents(const QByteArray &contents)
{
    ZefConfigFileContents parsed;
    QString group;
    bool groupValid = true;
    int start = 0;
    while (start < contents.size()) {
        int end = contents.indexOf('\n', start);
        if (end < 0)
            end = contents.size();
        const QByteArray line = contents.mid(start, end - start).trimmed();
        start = end + 1;
        if (line.isEmpty() || line.startsWith('#') || line.startsWith(';'))
            continue;
        if (line.startsWith('[')) {
            const int close = line.indexOf(']');
            // Keys under a broken header must not land in the group before it.
            groupValid = close > 1;
            if (groupValid)
                group = QString::fromUtf8(line.mid(1, close - 1));
            continue;
        }
        const int equals = line.indexOf('=');
        if (!groupValid || equals <= 0)
            continue;
        const QString key = QString::fromUtf8(line.left(equals).trimmed());
        if (key.isEmpty())
            continue;
        parsed.groups[group].insert(key, QString::fromUtf8(line.mid(equals + 1).trimmed()));
        if (key.endsWith(QLatin1Char(']')))
            parsed.localizedGroups.insert(group);
    }
    return parsed;
}

ZefConfigFileContents zefConfigFileContents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ZefConfigFileContents();
    if (file.size() > kMaxFileSize) {
        qCWarning(ZEFPLATFORM) << "Ignoring oversized settings file" << path;
        return ZefConfigFileContents();
    }
    // Resources have no file handle; they cannot change, but are small and rarely read twice.
    FileStamp stamp;
    const bool stamped = stampOf(file, &stamp);
    ZefConfigFileContents contents;
    if (stamped && cachedContents(path, stamp, &contents))
        return contents;

    ++sParseCount;
    // Only what the file holds: a read of the bound would allocate the whole bound each time.
    contents = zefParseConfigFileContents(file.read(file.size()));
    if (stamped && !isFresh(stamp))
        cacheContents(path, stamp, contents);
    return contents;
}

quint64 zefConfigFileParseCount() { return sParseCount; }
