// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "lookup/zeficonthemeindex_p.h"

#include "core/zeficonfile_p.h"
#include "index/zefencodedname_p.h"
#include "index/zeffolderchecks_p.h"
#include "index/zeficondirindex_p.h"
#include "index/zeficondirindexdata_p.h"
#include "index/zeflookupscope_p.h"
#include "lookup/zeficonthemedir_p.h"

#include <QFile>
#include <QMap>

#include <algorithm>
#include <climits>

namespace {

// Presence answers a theme gives from GTK caches before its seeded folders are all read: one
// listing answers a name for every folder at once, where a seeded folder is asked on its own,
// but reading a large theme's folders costs more than its first several hundred lookups.
constexpr int kSeededAnswers = 16384;
// Unread folders that one theme brings at once and that are dated rather than watched when
// first read: watching costs as much again as reading, and is wasted on a process that asks
// once. They are watched at their next check.
constexpr int kBulkFolders = 2048;

// No folder part and nothing the kernel cuts short.
bool isPlainName(const QString &name)
{
    return !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

// The suffix of @p name that GTK's cache records, 0 for any other.
quint16 cachedSuffix(const QByteArray &name)
{
    if (name.endsWith(".png"))
        return ZefGtkIconCache::Png;
    if (name.endsWith(".svg"))
        return ZefGtkIconCache::Svg;
    return name.endsWith(".xpm") ? ZefGtkIconCache::Xpm : 0;
}

ZefDirPresence presenceWithoutIndex(const QString &stem, const QString &extension, int count)
{
    // GTK's bitmaps of symbolic drawings are no icons: no directory holds one as an icon.
    return zefIsGtkSymbolicPng(stem, extension) ? ZefDirPresence(count)
                                                : ZefDirPresence::askAll(count);
}

} // namespace

ZefDirPresence ZefDirPresence::askAll(int count)
{
    ZefDirPresence presence(count);
    for (int i = 0; i < count; ++i)
        presence.setMustAsk(i);
    return presence;
}

ZefDirPresence::ZefDirPresence(int count)
    : mYes((count + 63) / 64)
    , mAsk((count + 63) / 64)
{
    std::fill(mYes.begin(), mYes.end(), 0);
    std::fill(mAsk.begin(), mAsk.end(), 0);
}

bool ZefDirPresence::any() const
{
    for (int i = 0; i < mYes.size(); ++i) {
        if (mYes[i] | mAsk[i])
            return true;
    }
    return false;
}

bool ZefDirPresence::anyIn(int first, int count) const
{
    const int end = first + count;
    for (int i = first; i < end;) {
        const int bit = i % 64;
        const int bits = std::min(64 - bit, end - i);
        const quint64 mask = (bits == 64 ? ~quint64(0) : (quint64(1) << bits) - 1) << bit;
        if ((mYes[i / 64] | mAsk[i / 64]) & mask)
            return true;
        i += bits;
    }
    return false;
}

ZefIconThemeIndex::ZefIconThemeIndex(const QVector<const ZefIconThemeDir *> &dirs)
{
    mDirs.reserve(dirs.size());
    for (const ZefIconThemeDir *dir : dirs) {
        Dir entry;
        entry.source = dir;
        mDirs.append(entry);
    }
}

ZefIconThemeIndex::~ZefIconThemeIndex() = default;

ZefDirPresence ZefIconThemeIndex::presenceInScope(ZefLookupScope &scope, const QString &fileName)
{
    static const QStringList noExtension = {QString()};
    return presencesInScope(scope, fileName, noExtension)[0];
}

QVarLengthArray<ZefDirPresence, 4> ZefIconThemeIndex::presencesInScope(
    ZefLookupScope &scope, const QString &stem, const QStringList &extensions)
{
    const int count = mDirs.size();
    QVarLengthArray<ZefDirPresence, 4> result;
    const bool indexed = ZefIconDirIndex::isEnabled() && isPlainName(stem);
    if (!indexed) {
        for (const QString &extension : extensions)
            result.append(presenceWithoutIndex(stem, extension, count));
        return result;
    }
    auto lock = ZefIconDirIndexData::self()->lockInScope(scope);
    ZefFolderRecords &records = lock.records();
    syncIfMoved(records, scope);
    if (mByTime)
        scope.noteUncertain();
    ZefDirPresence unknown(count);
    for (int dir : qAsConst(mAskDirs))
        unknown.setMustAsk(dir);
    // The stem is spelled once for all extensions.
    const ZefEncodedName stemOnly(stem);
    ZefEncodedName name = stemOnly;
    for (const QString &extension : extensions) {
        if (zefIsGtkSymbolicPng(stem, extension) || (stem.isEmpty() && extension.isEmpty())
            || !isPlainName(extension)) {
            result.append(presenceWithoutIndex(stem, extension, count));
            continue;
        }
        result.append(unknown);
        if (name.replaceTail(stemOnly.size(), extension))
            answer(records, name, &result.last());
        else
            answer(records, ZefEncodedName(stem, extension), &result.last());
    }
    return result;
}

void ZefIconThemeIndex::answer(
    ZefFolderRecords &records, const ZefEncodedName &name, ZefDirPresence *presence)
{
    const auto places = records.placesOf(name.data(), name.size(), [this](int listing) {
        const auto dirs = dirsOf(mDirsOfListing, listing);
        return dirs.first != dirs.second;
    });
    for (const ZefPosting &place : places) {
        if (!(place.kind() & ZefEntryFile))
            continue;
        const auto dirs = dirsOf(mDirsOfListing, place.listing());
        for (auto it = dirs.first; it != dirs.second; ++it)
            markPresent(it->second, name, true, presence);
    }
    if (!mDirsOfStored.empty())
        answerFromStore(records, name, presence);
    if (!mSeededDirs.isEmpty())
        answerFromCaches(records, name.view(), presence);
}

void ZefIconThemeIndex::answerFromStore(
    ZefFolderRecords &records, const ZefEncodedName &name, ZefDirPresence *presence)
{
    const ZefFolderStore *store = records.store();
    if (store->isLost()) {
        for (const auto &stored : mDirsOfStored)
            presence->setMustAsk(stored.second);
        return;
    }
    store->forEachHolder(name.data(), name.size(), [&](int folder, quint8 kind) {
        if (kind & ZefEntryResolved && !(kind & ZefEntryFile))
            return;
        const auto dirs = dirsOf(mDirsOfStored, folder);
        for (auto it = dirs.first; it != dirs.second; ++it)
            markPresent(it->second, name, kind & ZefEntryResolved, presence);
    });
}

// The kernel limits whole paths, the index only names; an entry of unknown type is asked.
void ZefIconThemeIndex::markPresent(
    int dir, const ZefEncodedName &name, bool resolved, ZefDirPresence *presence) const
{
    if (!resolved || mDirs[dir].folderLength + name.size() + 1 >= PATH_MAX)
        presence->setMustAsk(dir);
    else
        presence->setHas(dir);
}

// A fresh cache names every regular file of its folders with the suffixes it knows, so a name
// it lacks is in none of them; one it has is still asked in the folders it names, since what
// a link led to when the cache was written may be a pipe or a folder by now. Any other name
// is asked in each seeded folder, each of which is read once asked often enough, and all of
// which are read once the cache has answered a long-running process's worth.
void ZefIconThemeIndex::answerFromCaches(
    ZefFolderRecords &records, const QByteArray &name, ZefDirPresence *presence)
{
    if (++mSeededAnswers == kSeededAnswers) {
        for (int dir : qAsConst(mSeededDirs))
            records.readInstead(mDirs[dir].record);
    }
    const quint16 suffix = cachedSuffix(name);
    if (suffix == 0) {
        for (int dir : qAsConst(mSeededDirs))
            presence->setMustAsk(dir);
        return;
    }
    markCached(records, name.left(name.size() - 4), suffix, presence);
}

std::pair<ZefIconThemeIndex::ListingDirs::const_iterator,
    ZefIconThemeIndex::ListingDirs::const_iterator>
ZefIconThemeIndex::dirsOf(const ListingDirs &pairs, int listing)
{
    return std::equal_range(pairs.cbegin(), pairs.cend(), std::make_pair(listing, 0),
        [](const std::pair<int, int> &a, const std::pair<int, int> &b) {
            return a.first < b.first;
        });
}

void ZefIconThemeIndex::markCached(
    ZefFolderRecords &records, const QByteArray &name, quint16 suffix, ZefDirPresence *presence)
{
    for (const CacheUse &use : mCaches) {
        QVarLengthArray<int, 16> found;
        const bool intact = use.cache->lookup(name, [&](int cacheDir, quint16 flags) {
            if (flags & suffix)
                found.append(cacheDir);
        });
        if (!intact) {
            distrust(records, use.cache.get());
            for (const auto &dirs : use.dirsOfCacheDir) {
                for (int dir : dirs)
                    presence->setMustAsk(dir);
            }
            continue;
        }
        for (int cacheDir : found) {
            for (int dir : use.dirsOfCacheDir.value(cacheDir))
                presence->setMustAsk(dir);
        }
    }
}

// A damaged entry found late: the folders of that cache are read instead, from the next
// lookup on; this one asks the file system.
void ZefIconThemeIndex::distrust(ZefFolderRecords &records, const ZefGtkIconCache *cache)
{
    for (const Dir &dir : qAsConst(mDirs)) {
        if (dir.record >= 0 && records.record(dir.record).cache.get() == cache)
            records.invalidate(dir.record);
    }
}

const ZefEncodedName *ZefAskedFileName::spelled()
{
    if (!mTried && isPlainName(mText))
        mSpelled.emplace(mText);
    mTried = true;
    return mSpelled ? &*mSpelled : nullptr;
}

ZefIconThemeIndex::Asked ZefIconThemeIndex::askInScope(
    ZefLookupScope &scope, int dir, ZefAskedFileName &fileName)
{
    const int record = mDirs[dir].record;
    if (record < 0 || !ZefIconDirIndex::isEnabled())
        return Asked::Unknown;
    const ZefEncodedName *name = fileName.spelled();
    if (!name)
        return Asked::Unknown;
    auto lock = ZefIconDirIndexData::self()->lockInScope(scope);
    ZefFolderRecords &records = lock.records();
    const auto state = records.record(record).state;
    if (state != ZefFolderRecord::Seeded && state != ZefFolderRecord::Probed
        && state != ZefFolderRecord::Stored)
        return Asked::Unknown;
    bool known = false;
    const quint32 kind = records.kindIn(record, name->data(), name->size(), &known);
    if (!known)
        return Asked::Unknown;
    if (records.isDated(record))
        scope.noteUncertain();
    return kind & ZefEntryFile ? Asked::Yes : Asked::No;
}

QStringList ZefIconThemeIndex::iconListInScope(ZefLookupScope &scope, int dir)
{
    const ZefIconThemeDir *source = mDirs[dir].source;
    if (!ZefIconDirIndex::isEnabled())
        return source->iconList();
    auto lock = ZefIconDirIndexData::self()->lockInScope(scope);
    ZefFolderRecords &records = lock.records();
    syncIfMoved(records, scope);
    const int record = mDirs[dir].record;
    const auto state = record < 0 ? ZefFolderRecord::Unknown : records.record(record).state;
    if (state == ZefFolderRecord::Missing)
        return QStringList();
    if (state == ZefFolderRecord::Listed)
        return listedIcons(records, dir, records.record(record).listing);
    if (state == ZefFolderRecord::Stored && !records.store()->isLost())
        return storedIcons(scope, dir, records.store()->listing(records.record(record).stored));
    // Seeded, unreadable, or stored in a file just lost: the file system answers.
    lock.unlock();
    return source->iconList();
}

// What QDir lists with QDir::Files: no hidden names, files after following links, and only
// names that a QString can spell back to the same bytes.
QStringList ZefIconThemeIndex::listedIcons(ZefFolderRecords &records, int dir, int listing)
{
    const auto entries = records.entriesOf(listing, zefIsIconFileEntry);
    QStringList paths;
    for (const auto &[bytes, kind] : entries) {
        const QString path = (kind & ZefEntryFile) ? pathOf(dir, bytes) : QString();
        if (!path.isEmpty())
            paths.append(path);
    }
    return paths;
}

// The path of the entry @p bytes of directory @p dir, empty when no QString spells it.
QString ZefIconThemeIndex::pathOf(int dir, const QByteArray &bytes) const
{
    const QString file = QFile::decodeName(bytes);
    return QFile::encodeName(file) == bytes ? mDirs[dir].source->constructFileName(file)
                                            : QString();
}

QStringList ZefIconThemeIndex::storedIcons(
    ZefLookupScope &scope, int dir, const ZefStoredListing &listing) const
{
    QStringList paths;
    for (size_t i = 0; i < listing.names.size(); ++i) {
        const auto [bytes, length] = listing.names[i];
        const QString path = zefIsIconFileEntry(bytes, length)
            ? pathOf(dir, QByteArray(bytes, length))
            : QString();
        const quint8 kind = listing.kinds[i];
        if (!path.isEmpty()
            && (kind & ZefEntryResolved ? (kind & ZefEntryFile) != 0
                                        : zefIsFileInScope(scope, path)))
            paths.append(path);
    }
    return paths;
}

// Spelled out on first use: most themes of a chain are never asked, or only for a few sizes.
void ZefIconThemeIndex::nameDirs(ZefFolderRecords &records)
{
    QString lastBase;
    QByteArray base;
    for (Dir &dir : mDirs) {
        if (dir.source->baseDir() != lastBase) {
            lastBase = dir.source->baseDir();
            base = QFile::encodeName(lastBase);
        }
        dir.base = base;
        const QByteArray folder = base + QFile::encodeName(dir.source->themeDir());
        dir.folderLength = folder.size();
        if (folder.startsWith('/'))
            dir.record = records.recordFor(folder);
    }
    mNamed = true;
}

int ZefIconThemeIndex::unreadFolders(const ZefFolderRecords &records) const
{
    int unread = 0;
    for (const Dir &dir : mDirs) {
        if (dir.record >= 0 && records.record(dir.record).state == ZefFolderRecord::Unknown)
            ++unread;
    }
    return unread;
}

// The theme's view is worked out again when the index moved, and each lookup while one of its
// folders is dated.
void ZefIconThemeIndex::syncIfMoved(ZefFolderRecords &records, const ZefLookupScope &scope)
{
    if (mStamp != records.stamp() || (mByTime && mScope != scope.number()))
        sync(records, scope);
}

void ZefIconThemeIndex::sync(ZefFolderRecords &records, const ZefLookupScope &scope)
{
    if (!mNamed)
        nameDirs(records);
    if (!mSeeded) {
        mSeeded = true;
        seedFromCaches(records);
    }
    mDirsOfListing.clear();
    mDirsOfStored.clear();
    mAskDirs.clear();
    mSeededDirs.clear();
    mCaches.clear();
    mByTime = false;
    const bool watchLater = unreadFolders(records) >= kBulkFolders;
    for (int i = 0; i < mDirs.size(); ++i) {
        const int record = mDirs[i].record;
        if (record < 0) {
            mAskDirs.append(i);
            continue;
        }
        records.refresh(record, watchLater);
        const ZefFolderRecord &r = records.record(record);
        mByTime |= records.isDated(record);
        switch (r.state) {
        case ZefFolderRecord::Listed:
            mDirsOfListing.emplace_back(r.listing, i);
            break;
        case ZefFolderRecord::Stored:
            mDirsOfStored.emplace_back(r.stored, i);
            break;
        case ZefFolderRecord::Seeded: {
            mSeededDirs.append(i);
            auto use = std::find_if(mCaches.begin(), mCaches.end(),
                [&](const CacheUse &u) { return u.cache == r.cache; });
            if (use == mCaches.end()) {
                mCaches.push_back({r.cache, {}});
                use = mCaches.end() - 1;
            }
            // GTK leaves out the folders that hold no pictures of its kinds.
            if (r.cacheDir >= 0)
                use->dirsOfCacheDir[r.cacheDir].append(i);
            break;
        }
        case ZefFolderRecord::Missing:
            break;
        default:
            mAskDirs.append(i);
        }
    }
    std::sort(mDirsOfListing.begin(), mDirsOfListing.end());
    std::sort(mDirsOfStored.begin(), mDirsOfStored.end());
    mStamp = records.stamp();
    mScope = scope.number();
}

// A base folder's cache seeds its folders only when it is younger than every one of them.
void ZefIconThemeIndex::seedFromCaches(ZefFolderRecords &records)
{
    QMap<QByteArray, QVector<int>> byBase;
    for (int i = 0; i < mDirs.size(); ++i) {
        // Folders in resources have no record, and may be all there is: no record to look at.
        if (mDirs[i].record < 0)
            continue;
        const ZefFolderRecord &r = records.record(mDirs[i].record);
        if (r.seedable && r.state == ZefFolderRecord::Unknown)
            byBase[mDirs[i].base].append(i);
    }
    for (auto it = byBase.cbegin(); it != byBase.cend(); ++it) {
        QByteArray base = it.key();
        if (base.endsWith('/'))
            base.chop(1);
        const std::shared_ptr<const ZefGtkIconCache> cache = ZefGtkIconCache::open(base);
        if (!cache)
            continue;
        for (int dir : it.value())
            records.seed(mDirs[dir].record, cache,
                cache->directoryIndex(QFile::encodeName(mDirs[dir].source->themeDir())));
        bool allFresh = true;
        for (int dir : it.value()) {
            const auto state = records.record(mDirs[dir].record).state;
            allFresh &= state == ZefFolderRecord::Seeded || state == ZefFolderRecord::Stored;
        }
        if (allFresh)
            continue;
        // One folder changed after the cache was written: the cache is stale for all of them.
        for (int dir : it.value()) {
            if (records.record(mDirs[dir].record).state == ZefFolderRecord::Seeded)
                records.invalidate(mDirs[dir].record);
        }
    }
}
