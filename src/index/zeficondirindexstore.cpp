// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// What a process hands on to the next ones: the listings it read, and those of the folders it
// answered from GTK caches, read at exit, off every lookup.
#include "index/zeficondirindex_p.h"

#include "core/zeficonthemes_debug.h"
#include "index/zefcachefolder_p.h"
#include "index/zefdirlisting_p.h"
#include "index/zeffolderclock_p.h"
#include "index/zeficondirindexdata_p.h"

#include <QFile>
#include <QStandardPaths>

#include <cstdlib>
#include <mutex>
#include <set>

#include <fcntl.h>
#include <unistd.h>

/// A folder read at exit: its names in one buffer, pointed into once it is complete.
struct ZefReadFolder
{
    QByteArray bytes;
    std::vector<std::pair<int, int>> spans;
    ZefStoredListing listing;
};

namespace {

// What one exit may read, and what the store may grow to: a few large themes' worth.
constexpr int kMaxFoldersReadAtExit = 2048;
constexpr qint64 kMaxNamesReadAtExit = 1000000;
constexpr qint64 kMaxStoredNames = 4000000;

// Reads @p path as the record knows it; false when it changed or cannot be read.
bool readFolder(const ZefFolderRecord &record, const ZefFolderClock &clock, ZefReadFolder *out)
{
    const int fd = open(record.path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    out->listing.stamp = record.stamp;
    struct stat before;
    const bool same = fstat(fd, &before) == 0 && ZefFolderStamp::of(before) == record.stamp
        && clock.isSettled(record.path, record.stamp.dev, record.stamp.mtimeNs);
    alignas(ZefLinuxDirent) char buffer[32 * 1024];
    const bool ok = same
        && zefReadDirListing(
            fd, buffer, sizeof buffer, [&](const char *name, size_t length, unsigned char type) {
                if (zefIsDotEntry(name, length))
                    return;
                out->spans.emplace_back(out->bytes.size(), int(length));
                out->bytes.append(name, int(length));
                out->listing.kinds.push_back(quint8(zefKindFromType(type)));
            });
    close(fd);
    if (!ok)
        return false;
    for (const auto &[offset, length] : out->spans)
        out->listing.names.emplace_back(out->bytes.constData() + offset, length);
    return true;
}

void persistAtExit() { ZefIconDirIndexData::self()->persistUnlessBusy(); }

} // namespace

QByteArray zefFolderStorePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return folder.isEmpty() ? QByteArray()
                            : QFile::encodeName(folder + QLatin1String("/icon-folders.index"));
}

void zefPersistAtExit()
{
    static std::once_flag registered;
    std::call_once(registered, [] { std::atexit(persistAtExit); });
}

bool ZefIconDirIndex::persist() { return ZefIconDirIndexData::self()->persist(); }

void ZefIconDirIndex::setPersistentForTests(bool persistent)
{
    ZefIconDirIndexData::self()->setPersistent(persistent);
}

void ZefIconDirIndexData::setPersistent(bool persistent)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mPersistent = persistent;
    invalidateAll();
}

bool ZefIconDirIndexData::persist()
{
    std::lock_guard<std::mutex> lock(mMutex);
    return persistLocked();
}

void ZefIconDirIndexData::persistUnlessBusy()
{
    // A thread still inside a lookup: its process is ending anyway.
    std::unique_lock<std::mutex> lock(mMutex, std::try_to_lock);
    if (lock.owns_lock())
        persistLocked();
}

bool ZefIconDirIndexData::persistLocked()
{
    const ZefFolderStore *kept = store();
    const ZefFolderStore *old = kept && !kept->isLost() ? kept : nullptr;
    // Nothing is gathered for a cache folder that cannot take the file, or that another user
    // may write in.
    if (mStorePath.isEmpty())
        return false;
    const QByteArray cacheFolder = mStorePath.left(mStorePath.lastIndexOf('/'));
    if (!ZefCacheFolder(cacheFolder, true).isTrusted()
        || access(cacheFolder.constData(), W_OK) != 0)
        return false;
    std::vector<ZefStoredListing> listings;
    std::vector<std::unique_ptr<ZefReadFolder>> read;
    collectListings(old, &listings);
    readAskedFolders(old, &read);
    for (const auto &folder : read)
        listings.push_back(folder->listing);
    if (listings.empty())
        return true; // nothing the store does not have
    qint64 names = 0;
    for (const ZefStoredListing &listing : listings)
        names += qint64(listing.names.size());
    for (int i = 0; old && i < old->folderCount() && names < kMaxStoredNames; ++i) {
        listings.push_back(old->listing(i));
        names += qint64(listings.back().names.size());
    }
    const bool written = ZefFolderStore::write(mStorePath, std::move(listings));
    if (!written)
        qCDebug(ZEFICONTHEMES) << "The icon folder index could not be stored in" << mStorePath;
    return written;
}

// The listings read so far that the store lacks; those resting on other folders are left out.
void ZefIconDirIndexData::collectListings(
    const ZefFolderStore *old, std::vector<ZefStoredListing> *listings) const
{
    listings->reserve(listings->size() + mListings.size());
    for (size_t id = 0; id < mListings.size(); ++id) {
        const ZefFolderListing &listing = mListings[id];
        ZefStoredListing stored;
        stored.stamp = listing.stamp;
        if (listing.users <= 0 || !listing.settled || !listing.deps.empty()
            || (old && old->find(listing.stamp) >= 0))
            continue;
        for (quint32 nameId : listing.names) {
            const ZefIndexedName &name = mNames[nameId];
            stored.names.emplace_back(mNames.spelling(name), int(name.length));
            stored.kinds.push_back(quint8(postingKind(int(nameId), int(id))));
        }
        listings->push_back(std::move(stored));
    }
}

// Folders answered from GTK caches or name by name are read now, so that the next process
// needs to ask none.
void ZefIconDirIndexData::readAskedFolders(
    const ZefFolderStore *old, std::vector<std::unique_ptr<ZefReadFolder>> *read) const
{
    std::set<std::pair<quint64, quint64>> seen;
    qint64 names = 0;
    for (const ZefFolderRecord &record : mRecords) {
        const bool asked
            = record.state == ZefFolderRecord::Seeded || record.state == ZefFolderRecord::Probed;
        if (!asked || int(read->size()) >= kMaxFoldersReadAtExit || names >= kMaxNamesReadAtExit
            || !seen.insert(record.stamp.identity()).second
            || (old && old->find(record.stamp) >= 0))
            continue;
        auto folder = std::make_unique<ZefReadFolder>();
        if (!readFolder(record, mClock, folder.get()))
            continue;
        names += qint64(folder->listing.names.size());
        read->push_back(std::move(folder));
    }
}
