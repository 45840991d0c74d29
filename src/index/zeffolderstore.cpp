// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "index/zeffolderstore_p.h"

#include "index/zefcachefolder_p.h"
#include "index/zeffolderclock_p.h"
#include "index/zeffolderstoreformat_p.h"
#include "index/zeffolderstorewriter_p.h"
#include "index/zeflinearprobe_p.h"
#include "index/zefnamehash_p.h"

#include <libdeflate.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

using namespace ZefFolderFormat;

namespace {

// A lease the kernel breaks by force sooner gives a reader too little time.
constexpr int kMinLeaseBreakSeconds = 5;

quint32 nameOf(quint32 value) { return (value & (kMaxSlots - 1)) - 1; }

// Dividing the room left avoids count * itemSize, which could wrap, and testing the offset first
// keeps the subtraction from going below zero. With offset 96, 40-byte items and a file of 200
// bytes, 104 / 40 leaves room for 2 items, so a count of 3 is refused.
bool within(quint64 offset, quint64 count, quint64 itemSize, quint64 fileSize, quint64 align)
{
    return offset % align == 0 && offset <= fileSize && count <= (fileSize - offset) / itemSize;
}

int leaseBreakSeconds()
{
    static const int seconds = [] {
        char text[16] = {};
        const int fd = open("/proc/sys/fs/lease-break-time", O_RDONLY | O_CLOEXEC);
        const ssize_t length = fd < 0 ? -1 : read(fd, text, sizeof text - 1);
        if (fd >= 0)
            close(fd);
        return length > 0 ? atoi(text) : 0;
    }();
    return seconds;
}

// Holds off, until it is let go, anyone who opens the file to write it or cuts it short.
bool takeLease(int fd)
{
    if (leaseBreakSeconds() < kMinLeaseBreakSeconds)
        return false;
    // The kernel tells the holder of a lease that someone waits with SIGIO, which ends a
    // process that does not handle it: the signal is made one that is ignored unless handled,
    // and then the holder is unset, so that no signal is sent. keepReadable() asks instead.
    if (fcntl(fd, F_SETSIG, SIGURG) != 0 || fcntl(fd, F_SETLEASE, F_RDLCK) != 0)
        return false;
    fcntl(fd, F_SETOWN, 0);
    return true;
}

} // namespace

// Each folder of the file is its stamp, as in memory.
static_assert(sizeof(ZefFolderStamp) == 32 && std::is_standard_layout<ZefFolderStamp>::value,
    "a stored folder is its device, inode and two times");

ZefFolderStore::ZefFolderStore()
    : mHeader(new Header())
{ }

quint32 ZefFolderStore::checksum(const char *data, quint64 size)
{
    const quint64 from = offsetof(Header, checksum) + sizeof(Header::checksum);
    return quint32(libdeflate_crc32(0, data + from, size_t(size - from)));
}

std::shared_ptr<const ZefFolderStore> ZefFolderStore::open(const QByteArray &path)
{
    const int slash = path.lastIndexOf('/');
    if (slash <= 0)
        return nullptr;
    const ZefCacheFolder folder(path.left(slash));
    struct stat info;
    const int fd = folder.openFile(path.constData() + slash + 1, &info);
    if (fd < 0)
        return nullptr;
    std::shared_ptr<ZefFolderStore> store(new ZefFolderStore);
    if (!store->load(fd) || !store->check())
        return nullptr;
    return store;
}

ZefFolderStore::~ZefFolderStore()
{
    if (mFd >= 0)
        close(mFd);
}

// Maps the file under a read lease where it can have one, else reads it; takes @p fd.
bool ZefFolderStore::load(int fd)
{
    mFd = fd;
    const bool leased = takeLease(fd);
    // Measured now that no one may shorten it, where it is leased.
    struct stat info;
    if (fstat(fd, &info) != 0 || info.st_size < qint64(sizeof(Header))
        || info.st_size > kMaxFileSize)
        return false;
    if (!leased) {
        mFile = ZefMappedFile::read(fd, info.st_size);
        if (mFile.isNull())
            return false;
        close(fd);
        mFd = -1;
        return true;
    }
    mMtimeNs = zefNanoseconds(info.st_mtim);
    mCtimeNs = zefNanoseconds(info.st_ctim);
    mFile = ZefMappedFile::map(fd, info.st_size);
    return !mFile.isNull();
}

void ZefFolderStore::keepReadable() const
{
    if (mFd < 0 || fcntl(mFd, F_GETLEASE) == F_RDLCK)
        return;
    // Someone waits to write or shorten the file, held off until the lease is let go; the
    // bytes move to the same addresses, so that what was handed out stays valid. Unless no
    // lookup came for the whole lease-break time and the kernel let them go on: then the file
    // has changed, and is not touched.
    struct stat info;
    const bool asChecked = fstat(mFd, &info) == 0 && info.st_size == mFile.size()
        && zefNanoseconds(info.st_mtim) == mMtimeNs && zefNanoseconds(info.st_ctim) == mCtimeNs;
    if (!asChecked || !mFile.copyInPlace()) {
        // Zeros, which answer nothing, until the index lets the store go.
        mFile.zeroInPlace();
        mLost = true;
    }
    close(mFd);
    mFd = -1;
}

// The header is kept apart from the bytes: every count and offset is checked once, and stays
// as checked even where the bytes turn to zeros.
bool ZefFolderStore::check()
{
    const char *data = mFile.data();
    std::memcpy(mHeader.get(), data, sizeof(Header));
    const Header &h = *mHeader;
    const quint64 size = quint64(mFile.size());
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.byteOrder != kByteOrderMark
        || h.version != kVersion || h.fileSize != size || h.checksum != checksum(data, size))
        return false;
    if (h.folderCount > kMaxFolders || h.slotCount > kMaxSlots || h.nameCount >= h.slotCount)
        return false;
    if (!within(h.folders, h.folderCount, sizeof(ZefFolderStamp), size, 8)
        || !within(h.names, quint64(h.nameCount) + 1, sizeof(Name), size, 4)
        || !within(h.slots, h.slotCount, 4, size, 4)
        || !within(h.postings, h.postingCount, 4, size, 4)
        || !within(h.pool, h.poolSize, 1, size, 1))
        return false;
    mFolders = reinterpret_cast<const ZefFolderStamp *>(data + h.folders);
    mNames = reinterpret_cast<const Name *>(data + h.names);
    mSlots = reinterpret_cast<const quint32 *>(data + h.slots);
    mPostings = reinterpret_cast<const quint32 *>(data + h.postings);
    mPool = data + h.pool;
    return checkFolders() && checkNames() && slotsWithinBounds(mSlots, h.slotCount, h.nameCount);
}

bool ZefFolderStore::checkFolders() const
{
    // Sorted and unique, for find().
    for (quint32 i = 1; i < mHeader->folderCount; ++i) {
        if (mFolders[i - 1].identity() >= mFolders[i].identity())
            return false;
    }
    return true;
}

// Loops without early exits, which the compiler turns into vector code: a second process
// checks some hundred thousand postings at its start.
bool ZefFolderStore::checkNames() const
{
    const Header &h = *mHeader;
    if (mNames[0].offset != 0 || mNames[0].firstPosting != 0
        || mNames[h.nameCount].offset != h.poolSize
        || mNames[h.nameCount].firstPosting != h.postingCount)
        return false;
    quint32 bad = 0;
    for (quint32 i = 0; i < h.nameCount; ++i) {
        bad |= quint32(mNames[i + 1].offset - mNames[i].offset - 1 >= kMaxNameLength);
        bad |= quint32(mNames[i + 1].firstPosting <= mNames[i].firstPosting);
    }
    // Each name's holders in folder order and once each: no folder lists a name twice, and
    // kindIn() searches them. Where a name's postings begin, the order may start again.
    if (bad)
        return false;
    const quint32 folderBits = h.folderCount << 4;
    quint32 restarts = 0;
    bad |= quint32(h.postingCount > 0 && mPostings[0] >= folderBits);
    for (quint32 p = 1; p < h.postingCount; ++p) {
        bad |= quint32(mPostings[p] >= folderBits);
        restarts += quint32(mPostings[p] >> 4 <= mPostings[p - 1] >> 4);
    }
    for (quint32 i = 1; i < h.nameCount; ++i) {
        const quint32 p = mNames[i].firstPosting;
        restarts -= quint32(mPostings[p] >> 4 <= mPostings[p - 1] >> 4);
    }
    return !bad && restarts == 0;
}

int ZefFolderStore::folderCount() const { return int(mHeader->folderCount); }

int ZefFolderStore::find(const ZefFolderStamp &stamp) const
{
    const ZefFolderStamp *end = mFolders + mHeader->folderCount;
    const ZefFolderStamp *at = std::lower_bound(mFolders, end, stamp.identity(),
        [](const ZefFolderStamp &folder, const std::pair<quint64, quint64> &wanted) {
            return folder.identity() < wanted;
        });
    if (at == end || *at != stamp)
        return -1;
    return int(at - mFolders);
}

// Ends at an empty slot, which the checks saw within kMaxProbeRun slots of every start.
int ZefFolderStore::findName(const char *name, int length) const
{
    const Header &h = *mHeader;
    const quint32 hash = zefNameHash({h.key[0], h.key[1]}, name, length);
    const quint32 tag = hash & 0xff;
    const size_t at
        = zefProbe(mSlots, h.slotCount, homeSlot(hash, h.slotCount), 0u, [&](quint32 value) {
              const quint32 id = nameOf(value);
              if (value >> kTagShift != tag || id >= h.nameCount)
                  return false;
              const quint32 offset = mNames[id].offset;
              return mNames[id + 1].offset - offset == quint32(length)
                  && std::memcmp(mPool + offset, name, size_t(length)) == 0;
          });
    return at < h.slotCount && mSlots[at] != 0 ? int(nameOf(mSlots[at])) : -1;
}

// A name may be held by thousands of folders, and a folder's listing asks this for each of
// its names: its holders are searched, not walked.
quint8 ZefFolderStore::kindIn(int folder, const char *name, int length, bool *found) const
{
    *found = false;
    const int id = findName(name, length);
    if (id < 0)
        return 0;
    const quint32 *first = mPostings + mNames[id].firstPosting;
    const quint32 *last = mPostings + mNames[id + 1].firstPosting;
    const quint32 *at = std::lower_bound(first, last, folder,
        [](quint32 bits, int wanted) { return ZefPosting::fromBits(bits).listing() < wanted; });
    if (at == last || ZefPosting::fromBits(*at).listing() != folder)
        return 0;
    *found = true;
    return quint8(ZefPosting::fromBits(*at).kind());
}

// The postings turned around, once: each folder's names in the order of their ids, each with
// its kind below the id.
void ZefFolderStore::buildListings() const
{
    const Header &h = *mHeader;
    mListingStarts.assign(size_t(h.folderCount) + 1, 0);
    for (quint32 p = 0; p < h.postingCount; ++p)
        ++mListingStarts[size_t(ZefPosting::fromBits(mPostings[p]).listing()) + 1];
    for (quint32 f = 0; f < h.folderCount; ++f)
        mListingStarts[f + 1] += mListingStarts[f];
    std::vector<quint32> next(mListingStarts.begin(), mListingStarts.end() - 1);
    mListingEntries.resize(h.postingCount);
    for (quint32 id = 0; id < h.nameCount; ++id) {
        for (quint32 p = mNames[id].firstPosting; p < mNames[id + 1].firstPosting; ++p) {
            const ZefPosting posting = ZefPosting::fromBits(mPostings[p]);
            mListingEntries[next[size_t(posting.listing())]++] = id << 4 | posting.kind();
        }
    }
}

ZefStoredListing ZefFolderStore::listing(int folder) const
{
    std::call_once(mListingsBuilt, [this] { buildListings(); });
    ZefStoredListing result;
    result.stamp = mFolders[folder];
    const quint32 first = mListingStarts[size_t(folder)];
    const quint32 end = mListingStarts[size_t(folder) + 1];
    result.names.reserve(end - first);
    result.kinds.reserve(end - first);
    for (quint32 i = first; i < end; ++i) {
        const quint32 id = mListingEntries[i] >> 4;
        const quint32 offset = mNames[id].offset;
        result.names.emplace_back(mPool + offset, int(mNames[id + 1].offset - offset));
        result.kinds.push_back(quint8(mListingEntries[i] & 0xf));
    }
    return result;
}

bool ZefFolderStore::write(const QByteArray &path, std::vector<ZefStoredListing> listings)
{
    // The first listing of a folder wins: callers put what they read themselves first.
    ZefFolderStoreWriter writer;
    for (const ZefStoredListing &listing : listings)
        writer.add(listing);
    return writer.write(path);
}
