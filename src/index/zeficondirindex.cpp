// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "index/zeficondirindex_p.h"

#include "index/zefdirlisting_p.h"
#include "index/zefencodedname_p.h"
#include "index/zeffolderchecks_p.h"
#include "index/zeffolderclock_p.h"
#include "index/zeffolderstore_p.h"
#include "index/zeficondirindexdata_p.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

std::atomic<bool> sEnabled {true};
std::atomic<quint64> sScopeCounter {0};
thread_local int tScopeDepth = 0;
thread_local quint64 tScope = 0;
thread_local quint64 tDrainedScope = 0;
thread_local quint64 tUncertain = 0;

// A seeded or large folder asked this often on disk is read instead: by then the asks have
// cost about what reading a large folder does.
constexpr int kAskLimit = 256;

// A folder whose entries take at most this much, about 400 names on ext4.
constexpr qint64 kSmallFolderBytes = 16 * 1024;

QByteArray parentOf(const QByteArray &path)
{
    const int slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

// Where the last component of a path the index can answer begins: the path is absolute,
// without NUL, short enough for the kernel, and ends in a plain name; -1 otherwise.
int nameStart(const ZefEncodedName &encoded)
{
    if (encoded.size() >= PATH_MAX)
        return -1;
    const char *bytes = encoded.data();
    int start = encoded.size();
    while (start > 0 && bytes[start - 1] != '/')
        --start;
    const int length = encoded.size() - start;
    if (length == 0 || zefIsDotEntry(bytes + start, size_t(length)))
        return -1;
    return start;
}

enum class Answer { Yes, No, Ask };

Answer answer(const QString &path, quint32 wanted)
{
    if (!ZefIconDirIndex::isEnabled() || !path.startsWith(QLatin1Char('/'))
        || path.contains(QChar(0)))
        return Answer::Ask;
    const ZefEncodedName encoded(path);
    const int start = nameStart(encoded);
    if (start < 0)
        return Answer::Ask;
    const char *name = encoded.data() + start;
    const int nameLength = encoded.size() - start;
    const ZefIconDirIndex::Scope scope;
    ZefIconDirIndexData *data = ZefIconDirIndexData::self();
    const auto lock = data->lockForLookup();
    const int record = data->recordFor(start == 1 ? QByteArray("/") : encoded.view(0, start - 1));
    data->refresh(record);
    bool known = false;
    const quint32 kind = data->kindIn(record, name, nameLength, &known);
    if (!known)
        return Answer::Ask;
    if (data->isDated(record))
        ZefIconDirIndex::noteUncertain();
    return (kind & wanted) == wanted ? Answer::Yes : Answer::No;
}

} // namespace

quint64 zefCurrentIndexScope() { return tScope; }

// The changes are taken in when the lookup first asks the index, so that a scope held by a
// call that never asks it costs nothing.
ZefIconDirIndex::Scope::Scope()
{
    if (tScopeDepth++ == 0)
        tScope = ++sScopeCounter;
}

ZefIconDirIndex::Scope::~Scope()
{
    if (--tScopeDepth == 0)
        tScope = 0;
}

bool ZefIconDirIndex::exists(const QString &path)
{
    const Answer known = answer(path, ZefEntryExists);
    if (known != Answer::Ask)
        return known == Answer::Yes;
    return zefExists(path);
}

bool ZefIconDirIndex::isFile(const QString &path)
{
    const Answer known = answer(path, ZefEntryExists | ZefEntryFile);
    if (known != Answer::Ask)
        return known == Answer::Yes;
    return zefIsFile(path);
}

bool ZefIconDirIndex::knownAbsent(const QString &path)
{
    return answer(path, ZefEntryExists) == Answer::No;
}

quint64 ZefIconDirIndex::generation()
{
    ZefIconDirIndexData *data = ZefIconDirIndexData::self();
    if (!isEnabled())
        return data->stamp();
    const auto lock = data->lockForLookup();
    return data->stamp();
}

quint64 ZefIconDirIndex::uncertainChecks() { return tUncertain; }

void ZefIconDirIndex::noteUncertain() { ++tUncertain; }

void ZefIconDirIndex::setEnabled(bool enabled) { sEnabled = enabled; }

bool ZefIconDirIndex::isEnabled() { return sEnabled; }

void ZefIconDirIndex::setWatchingForTests(bool watching)
{
    ZefIconDirIndexData::self()->setWatching(watching);
}

qint64 ZefIconDirIndex::memoryUsage() { return ZefIconDirIndexData::self()->memoryUsage(); }

void ZefIconDirIndexData::setWatching(bool watching)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mWatching = watching;
    invalidateAll();
}

quint32 ZefIconDirIndexData::kindIn(int record, const char *name, int length, bool *known)
{
    const ZefFolderRecord &r = mRecords[size_t(record)];
    *known = true;
    switch (r.state) {
    case ZefFolderRecord::Listed: {
        const int id = mNames.find(name, length);
        return id < 0 ? 0 : kindOf(id, r.listing);
    }
    case ZefFolderRecord::Stored: {
        bool found = false;
        const ZefFolderStore *stored = store();
        const quint32 kind = stored->kindIn(r.stored, name, length, &found);
        // An entry whose type was left open is asked, and so is every one of a lost store.
        *known = (!found || (kind & ZefEntryResolved)) && !stored->isLost();
        return found ? kind : 0;
    }
    case ZefFolderRecord::Missing:
        return 0;
    case ZefFolderRecord::Seeded:
    case ZefFolderRecord::Probed:
        noteAsked(record);
        *known = false;
        return 0;
    default:
        *known = false;
        return 0;
    }
}

ZefIconDirIndexData *ZefIconDirIndexData::self()
{
    static ZefIconDirIndexData data;
    return &data;
}

std::unique_lock<std::mutex> ZefIconDirIndexData::lockForLookup()
{
    std::unique_lock<std::mutex> lock(mMutex);
    takeInChanges();
    return lock;
}

int ZefIconDirIndexData::countIn(ZefFolderRecord::State state)
{
    std::lock_guard<std::mutex> lock(mMutex);
    return int(std::count_if(mRecords.begin(), mRecords.end(),
        [state](const ZefFolderRecord &r) { return r.state == state; }));
}

ZefFolderRecord::State ZefIconDirIndexData::stateOf(const QByteArray &folder)
{
    std::lock_guard<std::mutex> lock(mMutex);
    const int record = mRecordIds.value(folder, -1);
    return record < 0 ? ZefFolderRecord::Unknown : mRecords[size_t(record)].state;
}

void ZefIconDirIndexData::takeInChanges()
{
    if (tDrainedScope == tScope && tScope != 0)
        return;
    tDrainedScope = tScope;
    if (mStore && mStore->isLost())
        invalidateAll();
    drain();
}

void ZefIconDirIndexData::drain()
{
    if (!mWatcher)
        return;
    std::vector<ZefDirEvent> events;
    if (!mWatcher->drain(&events)) {
        invalidateAll();
        return;
    }
    for (const ZefDirEvent &event : events) {
        if (event.gone)
            forgetParentWatch(event.wd);
        if (event.child.isEmpty()) {
            invalidateEach(mWatchRecords.value(event.wd));
            continue;
        }
        QVarLengthArray<int, 2> changed;
        for (int record : mChildRecords.value(event.wd)) {
            const QByteArray &path = mRecords[size_t(record)].path;
            if (path.endsWith(event.child) && path.at(path.size() - event.child.size() - 1) == '/')
                changed.append(record);
        }
        invalidateEach(changed);
    }
}

void ZefIconDirIndexData::invalidateEach(const QVarLengthArray<int, 2> &records)
{
    for (int record : records)
        invalidate(record);
}

int ZefIconDirIndexData::recordFor(const QByteArray &folder)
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

void ZefIconDirIndexData::refresh(int record, bool watchLater)
{
    if (!isFresh(record, 0))
        load(record, watchLater);
}

bool ZefIconDirIndexData::isFresh(int record, int depth)
{
    ZefFolderRecord &r = mRecords[record];
    if (r.state == ZefFolderRecord::Unknown)
        return false;
    // Checked once per lookup; marking first also ends loops between folders that link to
    // each other.
    if (r.checkedScope == tScope && tScope != 0)
        return true;
    r.checkedScope = tScope;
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
    for (size_t i = 0; listing >= 0 && i < mListings[listing].deps.size(); ++i) {
        if (!isDepFresh(mListings[listing].deps[i], depth)) {
            invalidate(record);
            return false;
        }
    }
    return true;
}

bool ZefIconDirIndexData::isDated(int record) const
{
    const ZefFolderRecord &first = mRecords[size_t(record)];
    if (first.byTime)
        return true;
    if (first.deps.empty() && (first.listing < 0 || mListings[size_t(first.listing)].deps.empty()))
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
            const auto &deps = mListings[size_t(r.listing)].deps;
            std::for_each(deps.begin(), deps.end(), visit);
        }
    }
    return false;
}

bool ZefIconDirIndexData::isDepFresh(const std::pair<int, quint64> &dep, int depth)
{
    // Parents and link targets nest only as deep as paths do; deeper is a loop.
    return depth < 64 && isFresh(dep.first, depth + 1) && mRecords[dep.first].version == dep.second;
}

void ZefIconDirIndexData::invalidate(int record)
{
    ZefFolderRecord &r = mRecords[record];
    if (r.state == ZefFolderRecord::Unknown)
        return;
    if (r.listing >= 0)
        releaseListing(r.listing);
    forget(&mWatchRecords, r.wd, record);
    forget(&mChildRecords, r.parentWd, record);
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
    r.deps.clear();
    ++r.version;
    ++mStamp;
}

void ZefIconDirIndexData::invalidateAll()
{
    mParentWatches.clear();
    for (int i = 0; i < int(mRecords.size()); ++i)
        invalidate(i);
    // What other processes stored since is taken in too.
    mStore.reset();
    mStoreOpened = false;
    // Also when nothing was known: how folders are followed may have changed.
    ++mStamp;
}

void ZefIconDirIndexData::forget(QHash<int, QVarLengthArray<int, 2>> *watches, int wd, int record)
{
    auto found = watches->find(wd);
    if (found == watches->end())
        return;
    for (int i = 0; i < found->size(); ++i) {
        if (found->at(i) == record) {
            found->remove(i);
            break;
        }
    }
    if (found->isEmpty())
        watches->erase(found);
}

void ZefIconDirIndexData::attachWatch(int record, int wd)
{
    ZefFolderRecord &r = mRecords[record];
    const int parentWd = wd >= 0 && r.path != "/" ? parentWatch(parentOf(r.path)) : -1;
    // Where the parent cannot tell, the folder's own watch takes its mode too, at the price of
    // marking the folder's own cached entries once.
    const bool modeWatched
        = parentWd >= 0 || (wd >= 0 && mWatcher->addAttributeWatch(r.path) == wd);
    r.wd = wd;
    r.parentWd = parentWd;
    r.byTime = wd < 0 || !modeWatched;
    if (wd >= 0)
        mWatchRecords[wd].append(record);
    if (parentWd >= 0)
        mChildRecords[parentWd].append(record);
}

bool ZefIconDirIndexData::watchNow(int record)
{
    ZefFolderRecord &r = mRecords[record];
    r.watchLater = false;
    int error = 0;
    const int wd = watch(record, &error);
    if (wd >= 0)
        attachWatch(record, wd);
    return wd >= 0;
}

void ZefIconDirIndexData::load(int record, bool watchLater)
{
    ++mStamp;
    mRecords[record].seedable = false;
    int error = ENOSYS;
    const int wd = watchLater ? -1 : watch(record, &error);
    if (wd < 0 && (error == ENOENT || error == ENOTDIR))
        return markMissing(record);
    if (wd < 0 && error == EACCES)
        return markUnreadable(record);
    // A stored folder needs neither opening nor reading.
    struct stat known;
    if (store() && stat(mRecords[record].path.constData(), &known) == 0 && S_ISDIR(known.st_mode)
        && adoptStored(record, known, wd)) {
        mRecords[record].watchLater = watchLater && mWatching;
        return;
    }
    const int fd = open(mRecords[record].path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return markMissing(record);
        return markUnreadable(record);
    }
    struct stat info;
    if (fstat(fd, &info) != 0) {
        close(fd);
        return markUnreadable(record);
    }
    ZefFolderRecord &r = mRecords[record];
    r.stamp = ZefFolderStamp::of(info);
    const qint64 mtimeNs = r.stamp.mtimeNs;
    attachWatch(record, wd);
    r.watchLater = watchLater && mWatching;
    if (r.byTime && !mClock.isSettled(r.path, r.stamp.dev, mtimeNs))
        r.stamp.mtimeNs = -1; // too young to be trusted by its time: read again next time
    // A large folder is asked name by name at first: reading thousands of names costs more
    // than the first lookups ask of it.
    if (r.probeable && info.st_size > kSmallFolderBytes) {
        close(fd);
        r.state = ZefFolderRecord::Probed;
        return;
    }
    const auto shared = mListingByInode.constFind(qMakePair(r.stamp.dev, r.stamp.ino));
    int listing = -1;
    // Another path to the same folder (16x16@2x -> 16x16) shares its names, unless they are
    // too young to be told apart by time.
    if (shared != mListingByInode.constEnd() && mListings[*shared].stamp.mtimeNs == mtimeNs
        && mClock.isSettled(r.path, r.stamp.dev, mtimeNs))
        listing = *shared;
    else
        listing = readListing(fd, record);
    // A folder that may be read but not searched has names that stat() cannot reach; an
    // empty one answers the same either way, and most folders of a large theme are empty.
    if (listing >= 0 && !mListings[listing].names.empty()
        && faccessat(fd, ".", X_OK, AT_EACCESS) != 0) {
        if (mListings[listing].users == 0)
            releaseListing(listing);
        listing = -1;
    }
    close(fd);
    ZefFolderRecord &current = mRecords[record];
    if (listing < 0)
        return markUnreadable(record);
    ++mListings[listing].users;
    current.listing = listing;
    current.state = ZefFolderRecord::Listed;
}

void ZefIconDirIndexData::markMissing(int record)
{
    ZefFolderRecord &r = mRecords[record];
    struct stat info;
    // A dangling link may come to life without its folder changing.
    if (r.path == "/" || (lstat(r.path.constData(), &info) == 0 && S_ISLNK(info.st_mode)))
        return markUnreadable(record);
    const int parent = recordFor(parentOf(mRecords[record].path));
    refresh(parent);
    const ZefFolderRecord &p = mRecords[parent];
    if (p.state == ZefFolderRecord::Unreadable || p.state == ZefFolderRecord::Unknown)
        return markUnreadable(record);
    ZefFolderRecord &missing = mRecords[record];
    missing.state = ZefFolderRecord::Missing;
    missing.deps.assign(1, std::make_pair(parent, p.version));
}

void ZefIconDirIndexData::markUnreadable(int record)
{
    mRecords[record].state = ZefFolderRecord::Unreadable;
}

int ZefIconDirIndexData::readListing(int fd, int record)
{
    const ZefFolderRecord &r = mRecords[record];
    int id;
    if (!mFreeListings.empty()) {
        id = mFreeListings.back();
        mFreeListings.pop_back();
    } else {
        id = int(mListings.size());
        mListings.emplace_back();
    }
    ZefFolderListing &listing = mListings[id];
    listing = ZefFolderListing();
    listing.stamp = r.stamp;
    // Changed after this, the folder carries a later time: the names read are those of this one.
    listing.settled = r.stamp.mtimeNs > 0 && mClock.isSettled(r.path, r.stamp.dev, r.stamp.mtimeNs);
    listing.anyRecord = record;
    alignas(ZefLinuxDirent) static char buffer[256 * 1024];
    const bool ok = zefReadDirListing(
        fd, buffer, sizeof buffer, [&](const char *name, size_t length, unsigned char type) {
            const int nameLength = int(length);
            if (zefIsDotEntry(name, length))
                return;
            const int nameId = mNames.intern(name, nameLength);
            ZefIndexedName &indexed = mNames[size_t(nameId)];
            indexed.postings.append(ZefPosting(id, zefKindFromType(type)));
            mListings[id].names.push_back(quint32(nameId));
        });
    if (!ok) {
        releaseListing(id);
        return -1;
    }
    mListingByInode.insert(qMakePair(r.stamp.dev, r.stamp.ino), id);
    return id;
}

void ZefIconDirIndexData::releaseListing(int id)
{
    ZefFolderListing &listing = mListings[id];
    if (--listing.users > 0)
        return;
    for (quint32 nameId : listing.names) {
        auto &postings = mNames[nameId].postings;
        for (int i = 0; i < postings.size(); ++i) {
            if (postings[i].listing() == id) {
                postings.remove(i);
                break;
            }
        }
    }
    const auto byInode = mListingByInode.constFind(qMakePair(listing.stamp.dev, listing.stamp.ino));
    if (byInode != mListingByInode.constEnd() && *byInode == id)
        mListingByInode.erase(byInode);
    listing = ZefFolderListing();
    mFreeListings.push_back(id);
}

int ZefIconDirIndexData::postingAt(int nameId, int listing) const
{
    const auto &postings = mNames[size_t(nameId)].postings;
    for (int i = 0; i < postings.size(); ++i) {
        if (postings[i].listing() == listing)
            return i;
    }
    return -1;
}

quint32 ZefIconDirIndexData::kindOf(int nameId, int listing)
{
    const int at = postingAt(nameId, listing);
    return at < 0 ? 0 : resolvePosting(nameId, at);
}

quint32 ZefIconDirIndexData::postingKind(int nameId, int listing) const
{
    const int at = postingAt(nameId, listing);
    return at < 0 ? 0 : mNames[size_t(nameId)].postings[at].kind();
}

quint32 ZefIconDirIndexData::resolvePosting(int nameId, int at)
{
    ZefIndexedName &indexed = mNames[size_t(nameId)];
    const ZefPosting posting = indexed.postings[at];
    if (posting.kind() & ZefEntryResolved)
        return posting.kind();
    const int listing = posting.listing();
    const QByteArray path = mRecords[mListings[listing].anyRecord].path + '/'
        + QByteArray(mNames.spelling(indexed), int(indexed.length));
    struct stat info;
    quint32 kind = ZefEntryResolved;
    if (stat(path.constData(), &info) == 0) {
        kind |= ZefEntryExists;
        if (S_ISREG(info.st_mode))
            kind |= ZefEntryFile;
    }
    char target[PATH_MAX];
    const ssize_t length = readlink(path.constData(), target, sizeof target - 1);
    if (length > 0)
        addDependency(listing, path, QByteArray(target, int(length)));
    // Reading a dependency may have grown the name table.
    ZefIndexedName &current = mNames[size_t(nameId)];
    for (int i = 0; i < current.postings.size(); ++i) {
        if (current.postings[i].listing() == listing) {
            current.postings[i] = ZefPosting(listing, kind);
            break;
        }
    }
    return kind;
}

// A link's answer changes when the folder of its target does; a target in the same folder
// is covered by that folder's own watch.
void ZefIconDirIndexData::addDependency(
    int listing, const QByteArray &linkPath, const QByteArray &target)
{
    if (!target.contains('/'))
        return;
    const QByteArray full = target.startsWith('/') ? target : parentOf(linkPath) + '/' + target;
    const int record = recordFor(parentOf(full));
    refresh(record);
    // Many links into one folder make one dependency.
    const std::pair<int, quint64> dep(record, mRecords[record].version);
    auto &deps = mListings[listing].deps;
    if (std::find(deps.begin(), deps.end(), dep) == deps.end())
        deps.push_back(dep);
}

void ZefIconDirIndexData::seed(
    int record, const std::shared_ptr<const ZefGtkIconCache> &cache, int cacheDir)
{
    ZefFolderRecord &r = mRecords[record];
    if (!r.seedable || r.state != ZefFolderRecord::Unknown)
        return;
    int error = ENOSYS;
    const int wd = watch(record, &error);
    struct stat info;
    // A folder too young to be told apart by time from the cache is read instead.
    if (stat(r.path.constData(), &info) != 0 || !S_ISDIR(info.st_mode)
        || zefNanoseconds(info.st_mtim) >= cache->modifiedNs()
        || !mClock.isSettled(r.path, info.st_dev, zefNanoseconds(info.st_mtim)))
        return;
    if (adoptStored(record, info, wd))
        return;
    ZefFolderRecord &seeded = mRecords[record];
    seeded.stamp = ZefFolderStamp::of(info);
    attachWatch(record, wd);
    seeded.state = ZefFolderRecord::Seeded;
    seeded.cache = cache;
    seeded.cacheDir = cacheDir;
    // Checked just now: this lookup need not date it again.
    seeded.checkedScope = tScope;
    ++mStamp;
}

// The folder's own mode decides whether its names can be reached; it is seen through the
// parent's attribute watch. That watch makes the kernel mark every cached entry of the
// parent, so a large parent (a user's home, /tmp, a theme of thousands of sections) is not
// watched.
int ZefIconDirIndexData::parentWatch(const QByteArray &parent)
{
    const auto known = mParentWatches.constFind(parent);
    if (known != mParentWatches.constEnd())
        return *known;
    struct stat info;
    const bool small = stat(parent.constData(), &info) == 0 && info.st_size <= kSmallFolderBytes;
    const int wd = small ? mWatcher->addAttributeWatch(parent) : -1;
    mParentWatches.insert(parent, wd);
    return wd;
}

// A parent that went takes its watch along: its children are asked again, and a new folder
// of that name gets a watch of its own.
void ZefIconDirIndexData::forgetParentWatch(int wd)
{
    invalidateEach(mChildRecords.value(wd));
    for (auto it = mParentWatches.begin(); it != mParentWatches.end();) {
        if (*it == wd)
            it = mParentWatches.erase(it);
        else
            ++it;
    }
}

// A folder whose listing an earlier process stored, under the same identity and time, is
// answered from the store. A folder too young to be told apart by time may have changed
// since it was stored.
bool ZefIconDirIndexData::adoptStored(int record, const struct stat &info, int wd)
{
    const ZefFolderStamp key = ZefFolderStamp::of(info);
    const ZefFolderStore *stored = store();
    const int folder = stored && mClock.isSettled(mRecords[record].path, key.dev, key.mtimeNs)
        ? stored->find(key)
        : -1;
    if (folder < 0)
        return false;
    ZefFolderRecord &r = mRecords[record];
    r.stamp = key;
    attachWatch(record, wd);
    ZefFolderRecord &adopted = mRecords[record];
    adopted.state = ZefFolderRecord::Stored;
    adopted.stored = folder;
    adopted.checkedScope = tScope;
    ++mStamp;
    return true;
}

const ZefFolderStore *ZefIconDirIndexData::store()
{
    if (!mStoreOpened) {
        mStoreOpened = true;
        mStorePath = mPersistent ? zefFolderStorePath() : QByteArray();
        if (!mStorePath.isEmpty()) {
            mStore = ZefFolderStore::open(mStorePath);
            zefPersistAtExit();
        }
    }
    // Once a lookup: it lasts far less than the kernel holds a writer off.
    if (mStore && (mStoreCheckedScope != tScope || tScope == 0)) {
        mStoreCheckedScope = tScope;
        mStore->keepReadable();
    }
    return mStore.get();
}

// Watches before the folder is read or dated: a change in between is then seen twice rather
// than never.
int ZefIconDirIndexData::watch(int record, int *error)
{
    if (!mWatching)
        return -1;
    if (!mWatcher)
        mWatcher = std::make_unique<ZefDirWatcher>();
    return mWatcher->addWatch(mRecords[record].path, error);
}

void ZefIconDirIndexData::noteAsked(int record)
{
    if (++mRecords[record].asked < kAskLimit)
        return;
    readInstead(record);
}

void ZefIconDirIndexData::readInstead(int record)
{
    mRecords[record].probeable = false;
    invalidate(record);
}

qint64 ZefIconDirIndexData::memoryUsage()
{
    std::lock_guard<std::mutex> lock(mMutex);
    qint64 bytes = mNames.memoryUsage();
    for (const ZefFolderListing &listing : mListings)
        bytes += sizeof listing + listing.names.capacity() * 4 + listing.deps.capacity() * 16;
    for (const ZefFolderRecord &record : mRecords)
        bytes += sizeof record + record.path.capacity() * 2 + 16;
    return bytes;
}
