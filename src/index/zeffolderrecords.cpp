// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "index/zeffolderrecords_p.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A seeded or large folder is read instead once its asks on disk have cost about what reading
// it does: a name asked costs about what reading 256 bytes of its entries does, so a folder of
// one block is read after 16 asks, and none after more than 256.
constexpr int kFewestAsks = 16;
constexpr int kMostAsks = 256;
constexpr qint64 kEntryBytesPerAsk = 256;

int askLimitOf(qint64 folderBytes)
{
    return int(std::clamp<qint64>(folderBytes / kEntryBytesPerAsk, kFewestAsks, kMostAsks));
}

} // namespace

ZefFolderRecords::ZefFolderRecords(
    ZefFolderWatches &watches, ZefListingPool &pool, ZefStoreHandle &store)
    : mWatches(watches)
    , mPool(pool)
    , mStore(store)
{ }

int ZefFolderRecords::recordFor(const QByteArray &folder)
{
    const auto found = mRecordIds.constFind(folder);
    if (found != mRecordIds.constEnd())
        return *found;
    // A deep copy: @p folder may be a view of the caller's buffer.
    const QByteArray owned(folder.constData(), folder.size());
    const int id = int(mRecords.size());
    mRecords.emplace_back();
    mRecords.back().path = owned;
    mRecordIds.insert(owned, id);
    return id;
}

void ZefFolderRecords::drain()
{
    std::vector<ZefDirEvent> events;
    if (!mWatches.takeEvents(&events)) {
        invalidateAll();
        return;
    }
    for (const ZefDirEvent &event : events) {
        if (event.gone)
            invalidateEach(mWatches.forgetParent(event.wd));
        if (event.child.isEmpty()) {
            invalidateEach(mWatches.recordsOf(event.wd));
            continue;
        }
        ZefWatchedRecords changed;
        for (int record : mWatches.childrenOf(event.wd)) {
            const QByteArray &path = mRecords[size_t(record)].path;
            if (path.endsWith(event.child) && path.at(path.size() - event.child.size() - 1) == '/')
                changed.append(record);
        }
        invalidateEach(changed);
    }
}

void ZefFolderRecords::invalidateEach(const ZefWatchedRecords &records)
{
    for (int record : records)
        invalidate(record);
}

void ZefFolderRecords::refresh(int record, bool watchLater)
{
    if (!isFresh(record, 0))
        load(record, watchLater);
}

bool ZefFolderRecords::isFresh(int record, int depth)
{
    ZefFolderRecord &r = mRecords[record];
    if (r.state == ZefFolderRecord::Unknown)
        return false;
    // Checked once per lookup; marking first also ends loops between folders that link to
    // each other.
    if (r.checkedScope == mScope && mScope != 0)
        return true;
    r.checkedScope = mScope;
    if (r.byTime) {
        // Watched before the comparison: a change after it is reported, one before it moved
        // the time.
        if (r.watchLater)
            watchNow(record);
        struct stat info;
        if (stat(r.path.constData(), &info) != 0
            || !ZefFolderStamp::of(info).hasSameModification(r.stamp)) {
            invalidate(record);
            return false;
        }
    }
    for (size_t i = 0; i < mRecords[record].deps.size(); ++i) {
        if (!isDepFresh(mRecords[record].deps[i], depth)) {
            invalidate(record);
            return false;
        }
    }
    const int listing = mRecords[record].listing;
    for (size_t i = 0; listing >= 0 && i < mPool[listing].deps.size(); ++i) {
        if (!isDepFresh(mPool[listing].deps[i], depth)) {
            invalidate(record);
            return false;
        }
    }
    return true;
}

bool ZefFolderRecords::isDated(int record) const
{
    const ZefFolderRecord &first = mRecords[size_t(record)];
    if (first.byTime)
        return true;
    if (first.deps.empty() && (first.listing < 0 || mPool[first.listing].deps.empty()))
        return false;
    // Folders that link into each other are visited once each: a ring of watched folders is
    // as trustworthy as one.
    mDatedMarks.resize(mRecords.size(), 0);
    const quint64 walk = ++mDatedWalk;
    QVarLengthArray<int, 16> pending {record};
    mDatedMarks[size_t(record)] = walk;
    const auto visit = [&](const std::pair<int, quint64> &dep) {
        if (mDatedMarks[size_t(dep.first)] != walk) {
            mDatedMarks[size_t(dep.first)] = walk;
            pending.append(dep.first);
        }
    };
    while (!pending.isEmpty()) {
        const ZefFolderRecord &r = mRecords[size_t(pending.last())];
        pending.removeLast();
        if (r.byTime)
            return true;
        std::for_each(r.deps.begin(), r.deps.end(), visit);
        if (r.listing >= 0) {
            const auto &deps = mPool[r.listing].deps;
            std::for_each(deps.begin(), deps.end(), visit);
        }
    }
    return false;
}

bool ZefFolderRecords::isDepFresh(const std::pair<int, quint64> &dep, int depth)
{
    // Parents and link targets nest only as deep as paths do; deeper is a loop.
    return depth < 64 && isFresh(dep.first, depth + 1) && mRecords[dep.first].version == dep.second;
}

void ZefFolderRecords::invalidate(int record)
{
    ZefFolderRecord &r = mRecords[record];
    if (r.state == ZefFolderRecord::Unknown)
        return;
    if (r.listing >= 0)
        mPool.release(r.listing);
    mWatches.detach(record, r.wd, r.parentWd);
    if (r.state == ZefFolderRecord::Seeded)
        r.seedable = false;
    r.state = ZefFolderRecord::Unknown;
    r.listing = -1;
    r.wd = -1;
    r.parentWd = -1;
    r.byTime = false;
    r.watchLater = false;
    r.cache.reset();
    r.cacheDir = -1;
    r.stored = -1;
    r.asked = 0;
    r.askedKinds.clear();
    r.deps.clear();
    ++r.version;
    ++mStamp;
}

void ZefFolderRecords::invalidateAll()
{
    mWatches.forgetParents();
    for (int i = 0; i < int(mRecords.size()); ++i)
        invalidate(i);
    // What other processes stored since is taken in too.
    mStore.reset();
    // Also when nothing was known: how folders are followed may have changed.
    ++mStamp;
}

void ZefFolderRecords::readInstead(int record)
{
    mRecords[record].probeable = false;
    invalidate(record);
}

void ZefFolderRecords::noteAsked(int record)
{
    if (++mRecords[record].asked < mRecords[record].askLimit)
        return;
    readInstead(record);
}

void ZefFolderRecords::attachWatch(int record, int wd)
{
    ZefFolderRecord &r = mRecords[record];
    const ZefFolderWatches::Attached attached = mWatches.attach(record, r.path, wd);
    r.wd = wd;
    r.parentWd = attached.parentWd;
    r.byTime = wd < 0 || !attached.modeWatched;
}

bool ZefFolderRecords::watchNow(int record)
{
    ZefFolderRecord &r = mRecords[record];
    r.watchLater = false;
    int error = 0;
    const int wd = mWatches.watch(r.path, &error);
    if (wd >= 0)
        attachWatch(record, wd);
    return wd >= 0;
}

// Watched before the folder is read or dated, and each step below only when the ones before
// it could not tell.
void ZefFolderRecords::load(int record, bool watchLater)
{
    ++mStamp;
    mRecords[record].seedable = false;
    int error = ENOSYS;
    const int wd = watchLater ? -1 : mWatches.watch(mRecords[record].path, &error);
    if (wd < 0 && (error == ENOENT || error == ENOTDIR))
        return markMissing(record);
    if (wd < 0 && error == EACCES)
        return markUnreadable(record);
    if (loadStored(record, wd, watchLater))
        return;
    const int fd = open(mRecords[record].path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? markMissing(record) : markUnreadable(record);
    loadOpen(record, fd, wd, watchLater);
    close(fd);
}

// A stored folder needs neither opening nor reading.
bool ZefFolderRecords::loadStored(int record, int wd, bool watchLater)
{
    struct stat info;
    if (!store() || stat(mRecords[record].path.constData(), &info) != 0 || !S_ISDIR(info.st_mode)
        || !adoptStored(record, info, wd))
        return false;
    mRecords[record].watchLater = watchLater && mWatches.isWatching();
    return true;
}

void ZefFolderRecords::loadOpen(int record, int fd, int wd, bool watchLater)
{
    struct stat info;
    if (fstat(fd, &info) != 0)
        return markUnreadable(record);
    date(record, info, wd, watchLater);
    // A large folder is asked name by name at first: reading thousands of names costs more
    // than the first lookups ask of it.
    if (mRecords[record].probeable && info.st_size > kZefSmallFolderBytes) {
        mRecords[record].state = ZefFolderRecord::Probed;
        mRecords[record].askLimit = askLimitOf(info.st_size);
        return;
    }
    const int listing = listingOf(record, fd, ZefFolderStamp::of(info));
    if (listing < 0)
        return markUnreadable(record);
    mPool.retain(listing);
    ZefFolderRecord &listed = mRecords[record];
    listed.listing = listing;
    listed.state = ZefFolderRecord::Listed;
}

// Takes the identity and times of @p info, which was read after the watch @p wd was added, and
// files the watch.
void ZefFolderRecords::takeIdentity(int record, const struct stat &info, int wd)
{
    mRecords[record].stamp = ZefFolderStamp::of(info);
    attachWatch(record, wd);
}

void ZefFolderRecords::date(int record, const struct stat &info, int wd, bool watchLater)
{
    takeIdentity(record, info, wd);
    ZefFolderRecord &r = mRecords[record];
    r.watchLater = watchLater && mWatches.isWatching();
    if (r.byTime && !mClock.isSettled(r.path, r.stamp.dev, r.stamp.mtimeNs))
        r.stamp.mtimeNs = -1; // too young to be trusted by its time: read again next time
}

// The names of the folder open at @p fd, as @p stamp found it; -1 when they cannot be had or
// reached.
int ZefFolderRecords::listingOf(int record, int fd, const ZefFolderStamp &stamp)
{
    // Another path to the same folder (16x16@2x -> 16x16) shares its names, unless they are
    // too young to be told apart by time.
    int listing = mClock.isSettled(mRecords[record].path, stamp.dev, stamp.mtimeNs)
        ? mPool.sharedWith(stamp)
        : -1;
    if (listing < 0)
        listing = readListing(record, fd);
    // A folder that may be read but not searched has names that stat() cannot reach; an
    // empty one answers the same either way, and most folders of a large theme are empty.
    if (listing >= 0 && !mPool[listing].names.empty()
        && faccessat(fd, ".", X_OK, AT_EACCESS) != 0) {
        if (mPool[listing].users == 0)
            mPool.release(listing);
        return -1;
    }
    return listing;
}

int ZefFolderRecords::readListing(int record, int fd)
{
    const ZefFolderRecord &r = mRecords[record];
    ZefFolderListing key;
    key.stamp = r.stamp;
    // Changed after this, the folder carries a later time: the names read are those of this one.
    key.settled = r.stamp.mtimeNs > 0 && mClock.isSettled(r.path, r.stamp.dev, r.stamp.mtimeNs);
    key.anyRecord = record;
    return mPool.read(fd, key);
}

void ZefFolderRecords::markMissing(int record)
{
    ZefFolderRecord &r = mRecords[record];
    struct stat info;
    // A dangling link may come to life without its folder changing.
    if (r.path == "/" || (lstat(r.path.constData(), &info) == 0 && S_ISLNK(info.st_mode)))
        return markUnreadable(record);
    const int parent = recordFor(zefParentFolder(mRecords[record].path));
    refresh(parent);
    const ZefFolderRecord &p = mRecords[parent];
    if (p.state == ZefFolderRecord::Unreadable || p.state == ZefFolderRecord::Unknown)
        return markUnreadable(record);
    ZefFolderRecord &missing = mRecords[record];
    missing.state = ZefFolderRecord::Missing;
    missing.deps.assign(1, std::make_pair(parent, p.version));
}

void ZefFolderRecords::markUnreadable(int record)
{
    mRecords[record].state = ZefFolderRecord::Unreadable;
}

void ZefFolderRecords::seed(
    int record, const std::shared_ptr<const ZefGtkIconCache> &cache, int cacheDir)
{
    ZefFolderRecord &r = mRecords[record];
    if (!r.seedable || r.state != ZefFolderRecord::Unknown)
        return;
    int error = ENOSYS;
    const int wd = mWatches.watch(r.path, &error);
    struct stat info;
    // A folder too young to be told apart by time from the cache is read instead.
    if (stat(r.path.constData(), &info) != 0 || !S_ISDIR(info.st_mode)
        || zefNanoseconds(info.st_mtim) >= cache->modifiedNs()
        || !mClock.isSettled(r.path, info.st_dev, zefNanoseconds(info.st_mtim)))
        return;
    if (adoptStored(record, info, wd))
        return;
    takeIdentity(record, info, wd);
    ZefFolderRecord &seeded = mRecords[record];
    seeded.state = ZefFolderRecord::Seeded;
    seeded.askLimit = askLimitOf(info.st_size);
    seeded.cache = cache;
    seeded.cacheDir = cacheDir;
    // Checked just now: this lookup need not date it again.
    seeded.checkedScope = mScope;
    ++mStamp;
}

// A folder whose listing an earlier process stored, under the same identity and time, is
// answered from the store. A folder too young to be told apart by time may have changed
// since it was stored.
bool ZefFolderRecords::adoptStored(int record, const struct stat &info, int wd)
{
    const ZefFolderStamp key = ZefFolderStamp::of(info);
    const ZefFolderStore *stored = store();
    const int folder = stored && mClock.isSettled(mRecords[record].path, key.dev, key.mtimeNs)
        ? stored->find(key)
        : -1;
    if (folder < 0)
        return false;
    takeIdentity(record, info, wd);
    ZefFolderRecord &adopted = mRecords[record];
    adopted.state = ZefFolderRecord::Stored;
    adopted.stored = folder;
    adopted.checkedScope = mScope;
    ++mStamp;
    return true;
}

quint32 ZefFolderRecords::kindIn(int record, const char *name, int length, bool *known)
{
    const ZefFolderRecord &r = mRecords[size_t(record)];
    *known = true;
    switch (r.state) {
    case ZefFolderRecord::Listed: {
        const int id = mPool.names().find(name, length);
        return id < 0 ? 0 : kindOf(id, r.listing);
    }
    case ZefFolderRecord::Stored: {
        bool found = false;
        const ZefFolderStore *stored = store();
        const quint32 kind = stored->kindIn(r.stored, name, length, &found);
        // Every entry of a lost store is asked, and one whose type was left open is asked once.
        if (stored->isLost()) {
            *known = false;
            return 0;
        }
        if (found && !(kind & ZefEntryResolved))
            return askedKind(record, QByteArray::fromRawData(name, length), known);
        return found ? kind : 0;
    }
    case ZefFolderRecord::Missing:
        return 0;
    case ZefFolderRecord::Seeded:
    case ZefFolderRecord::Probed:
        return askedKind(record, QByteArray::fromRawData(name, length), known);
    default:
        *known = false;
        return 0;
    }
}

quint32 ZefFolderRecords::kindOf(int nameId, int listing)
{
    const int at = mPool.postingAt(nameId, listing);
    if (at < 0)
        return 0;
    const quint32 kind = mPool.names()[size_t(nameId)].postings[at].kind();
    return kind & ZefEntryResolved ? kind : resolve(nameId, listing);
}

quint32 ZefFolderRecords::resolve(int nameId, int listing)
{
    const ZefIndexedName &indexed = mPool.names()[size_t(nameId)];
    const QByteArray path = mRecords[mPool[listing].anyRecord].path + '/'
        + QByteArray(mPool.names().spelling(indexed), int(indexed.length));
    std::pair<int, quint64> dep;
    const quint32 kind = followedKind(path, &dep);
    if (dep.first >= 0)
        addDependency(&mPool[listing].deps, dep);
    // Reading a dependency may have grown the name table.
    mPool.setPostingKind(nameId, listing, kind);
    return kind;
}

// Asked once a name while the folder is watched: its watch, and those of the folders its links
// lead into, tell when an answer changes, as they do for a listing.
quint32 ZefFolderRecords::askedKind(int record, const QByteArray &name, bool *known)
{
    const ZefFolderRecord &r = mRecords[size_t(record)];
    const auto remembered = r.askedKinds.constFind(name);
    *known = remembered != r.askedKinds.constEnd();
    if (*known)
        return *remembered;
    // A dated folder may change unseen within its clock's tick: the caller asks each time.
    const bool stored = r.state == ZefFolderRecord::Stored;
    const quint32 kind = r.byTime ? 0 : kindOnDisk(record, name, known);
    // A stored folder is never read instead: its store answers all but its links.
    if (!stored)
        noteAsked(record);
    return kind;
}

// lstat() first: most entries are files or absent, and only a link needs following.
quint32 ZefFolderRecords::kindOnDisk(int record, const QByteArray &name, bool *known)
{
    // Thousands of asks in a first process's lookups: the path is spelled on the stack.
    const QByteArray &folder = mRecords[size_t(record)].path;
    char spelled[PATH_MAX];
    const int length = folder.size() + 1 + name.size();
    if (length >= int(sizeof spelled))
        return 0; // longer than the kernel takes: the caller asks again
    memcpy(spelled, folder.constData(), size_t(folder.size()));
    spelled[folder.size()] = '/';
    memcpy(spelled + folder.size() + 1, name.constData(), size_t(name.size()));
    spelled[length] = '\0';
    const QByteArray path = QByteArray::fromRawData(spelled, length);
    const quint64 version = mRecords[size_t(record)].version;
    struct stat info;
    quint32 kind = ZefEntryResolved;
    std::pair<int, quint64> dep(-1, 0);
    if (lstat(path.constData(), &info) == 0)
        kind = S_ISLNK(info.st_mode) ? followedKind(path, &dep) : zefKindOfMode(info.st_mode);
    else if (errno != ENOENT)
        return 0; // a name the kernel refuses, or a folder gone: the caller asks again
    *known = true;
    // Following a link may have found this folder changed: the answer stands, but only for now.
    ZefFolderRecord &r = mRecords[size_t(record)];
    if (r.version != version)
        return kind;
    if (dep.first >= 0)
        addDependency(&r.deps, dep);
    r.askedKinds.insert(QByteArray(name.constData(), name.size()), kind);
    return kind;
}

quint32 ZefFolderRecords::followedKind(const QByteArray &path, std::pair<int, quint64> *dep)
{
    struct stat info;
    const quint32 kind = stat(path.constData(), &info) == 0 ? zefKindOfMode(info.st_mode)
                                                            : quint32(ZefEntryResolved);
    char target[PATH_MAX];
    const ssize_t length = readlink(path.constData(), target, sizeof target - 1);
    *dep = length > 0 ? linkDependency(path, QByteArray(target, int(length)))
                      : std::pair<int, quint64>(-1, 0);
    return kind;
}

// A link's answer changes when the folder of its target does; a target in the same folder
// is covered by that folder's own watch.
std::pair<int, quint64> ZefFolderRecords::linkDependency(
    const QByteArray &linkPath, const QByteArray &target)
{
    if (!target.contains('/'))
        return {-1, 0};
    const QByteArray full
        = target.startsWith('/') ? target : zefParentFolder(linkPath) + '/' + target;
    const int record = recordFor(zefParentFolder(full));
    refresh(record);
    return {record, mRecords[record].version};
}

// Many links into one folder make one dependency.
void ZefFolderRecords::addDependency(
    std::vector<std::pair<int, quint64>> *deps, const std::pair<int, quint64> &dep)
{
    if (std::find(deps->begin(), deps->end(), dep) == deps->end())
        deps->push_back(dep);
}

int ZefFolderRecords::countInForTests(ZefFolderRecord::State state) const
{
    return int(std::count_if(mRecords.begin(), mRecords.end(),
        [state](const ZefFolderRecord &r) { return r.state == state; }));
}

ZefFolderRecord::State ZefFolderRecords::stateOfForTests(const QByteArray &folder) const
{
    const int record = mRecordIds.value(folder, -1);
    return record < 0 ? ZefFolderRecord::Unknown : mRecords[size_t(record)].state;
}

qint64 ZefFolderRecords::memoryUsage() const
{
    qint64 bytes = 0;
    for (const ZefFolderRecord &record : mRecords)
        bytes += sizeof record + record.path.capacity() * 2 + 16 + record.askedKinds.size() * 48;
    return bytes;
}
