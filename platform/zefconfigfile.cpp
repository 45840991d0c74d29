// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zefconfigfile_p.h"
#include "zefplatform_debug.h"

#include <QCache>
#include <QFile>
#include <QMutex>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <vector>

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

// White space as QByteArray::trimmed() sees it.
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

void trim(const char **begin, const char **end)
{
    while (*begin < *end && isSpace(**begin))
        ++*begin;
    while (*end > *begin && isSpace((*end)[-1]))
        --*end;
}

const char *find(const char *begin, const char *end, char c)
{
    return static_cast<const char *>(memchr(begin, c, size_t(end - begin)));
}

// QString::fromUtf8() of a QByteArray ends the text at the first NUL.
const char *textEnd(const char *begin, const char *end)
{
    const char *nul = find(begin, end, '\0');
    return nul ? nul : end;
}

QString textOf(const char *begin, const char *end)
{
    return QString::fromUtf8(begin, int(textEnd(begin, end) - begin));
}

// Index files repeat a few keys and values ("Size", "Fixed", "Applications") hundreds of times;
// each is decoded once per file and shared after that.
class TextPool
{
public:
    TextPool()
        : mSlots(64)
    { }

    /// textOf() of the bytes from @p begin to @p end.
    QString text(const char *begin, const char *end)
    {
        const int size = int(textEnd(begin, end) - begin);
        if (size > kLongestShared)
            return QString::fromUtf8(begin, size);
        const uint hash = qHashBits(begin, size_t(size));
        size_t at = hash & (mSlots.size() - 1);
        for (; mSlots[at].used; at = (at + 1) & (mSlots.size() - 1)) {
            const Slot &slot = mSlots[at];
            if (slot.hash == hash && slot.bytes.size() == size
                && memcmp(slot.bytes.constData(), begin, size_t(size)) == 0)
                return slot.text;
        }
        const QString decoded = QString::fromUtf8(begin, size);
        mSlots[at] = {QByteArray(begin, size), decoded, hash, true};
        if (++mUsed * 2 > int(mSlots.size()))
            grow();
        return decoded;
    }

private:
    struct Slot
    {
        QByteArray bytes;
        QString text;
        uint hash = 0;
        bool used = false;
    };

    void grow()
    {
        std::vector<Slot> old(mSlots.size() * 2);
        old.swap(mSlots);
        for (Slot &slot : old) {
            if (!slot.used)
                continue;
            size_t at = slot.hash & (mSlots.size() - 1);
            while (mSlots[at].used)
                at = (at + 1) & (mSlots.size() - 1);
            mSlots[at] = std::move(slot);
        }
    }

    // Longer texts are names, comments and lists, seldom repeated.
    static constexpr int kLongestShared = 24;
    std::vector<Slot> mSlots;
    int mUsed = 0;
};

bool keyBefore(const ZefConfigEntry &entry, const QString &key) { return entry.key < key; }

constexpr int kSmallGroup = 16;

} // namespace

const QString *ZefConfigGroupEntries::find(const QString &key) const
{
    const auto found = std::lower_bound(mEntries.cbegin(), mEntries.cend(), key, keyBefore);
    return found != mEntries.cend() && found->key == key ? &found->value : nullptr;
}

QStringList ZefConfigGroupEntries::keys() const
{
    QStringList keys;
    keys.reserve(mEntries.size());
    for (const ZefConfigEntry &entry : mEntries)
        keys.append(entry.key);
    return keys;
}

void ZefConfigGroupEntries::add(const std::vector<ZefConfigEntry> &lines)
{
    // Sized once: growing line by line reallocates several times for every group.
    mEntries.reserve(mEntries.size() + int(lines.size()));
    for (const ZefConfigEntry &line : lines) {
        mEntries.append(line);
        mLocalized |= line.key.endsWith(QLatin1Char(']'));
    }
    finish();
}

void ZefConfigGroupEntries::finish()
{
    const auto byKey
        = [](const ZefConfigEntry &a, const ZefConfigEntry &b) { return a.key < b.key; };
    // Most groups have a handful of lines, sorted in place; stable_sort would allocate for each.
    if (mEntries.size() <= kSmallGroup) {
        for (auto it = mEntries.begin(); it != mEntries.end(); ++it)
            std::rotate(std::upper_bound(mEntries.begin(), it, *it, byKey), it, it + 1);
    } else {
        std::stable_sort(mEntries.begin(), mEntries.end(), byKey);
    }
    // Of equal keys the last line stands: it is moved onto the first of its run.
    int kept = 0;
    for (int i = 0; i < mEntries.size(); ++i) {
        if (kept > 0 && mEntries[kept - 1].key == mEntries[i].key)
            mEntries[kept - 1].value = mEntries[i].value;
        else
            mEntries[kept++] = mEntries[i];
    }
    if (kept < mEntries.size()) {
        mEntries.resize(kept);
        mEntries.squeeze();
    }
}

void ZefConfigGroupEntries::unite(const ZefConfigGroupEntries &other)
{
    mEntries += other.mEntries;
    mLocalized |= other.mLocalized;
    finish();
}

// One pass over the bytes: no copy of a line, and the group of a section is looked up once
// for all of its keys rather than once per key.
ZefConfigFileContents zefParseConfigFileContents(const QByteArray &contents)
{
    ZefConfigFileContents parsed;
    TextPool pool;
    QString groupName;
    ZefConfigFileContents::Group *group = nullptr;
    // The lines of the current group, handed to it whole when the group ends.
    std::vector<ZefConfigEntry> lines;
    const auto endGroup = [&] {
        if (group)
            group->add(lines);
        lines.clear();
        group = nullptr;
    };
    bool groupValid = true;
    const char *next = contents.constData();
    const char *const last = next + contents.size();
    while (next < last) {
        const char *newline = find(next, last, '\n');
        const char *begin = next;
        const char *end = newline ? newline : last;
        next = end + 1;
        trim(&begin, &end);
        if (begin == end || *begin == '#' || *begin == ';')
            continue;
        if (*begin == '[') {
            const char *close = find(begin, end, ']');
            // Keys under a broken header must not land in the group before it.
            groupValid = close && close - begin > 1;
            if (groupValid) {
                endGroup();
                groupName = textOf(begin + 1, close);
            }
            continue;
        }
        const char *equals = find(begin, end, '=');
        if (!groupValid || !equals || equals == begin)
            continue;
        const char *keyEnd = equals;
        trim(&begin, &keyEnd);
        const QString key = pool.text(begin, keyEnd);
        if (key.isEmpty())
            continue;
        const char *valueBegin = equals + 1;
        trim(&valueBegin, &end);
        // A header alone makes no group; its first key does.
        if (!group)
            group = &parsed.groups[groupName];
        lines.push_back({key, pool.text(valueBegin, end)});
    }
    endGroup();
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
