// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "index/zeffolderstore_p.h"

#include "index/zefcachefolder_p.h"
#include "index/zeffolderclock_p.h"
#include "index/zeflinearprobe_p.h"
#include "index/zefnamehash_p.h"

#include <libdeflate.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace {

const char kMagic[8] = {'Z', 'E', 'F', 'F', 'O', 'L', 'D', '2'};
// Written in the machine's own byte order; a file from another order fails this mark.
constexpr quint32 kByteOrderMark = 0x01020304;
// 2: a checksum, a hash key, and names without their hash. Older files are not read, and the
// next write replaces them.
constexpr quint32 kVersion = 2;
// Far above any set of themes; a larger file is not someone's icon folders.
constexpr qint64 kMaxFileSize = 256 * 1024 * 1024;
// Postings keep the folder above four bits of kind.
constexpr quint32 kMaxFolders = 1u << 27;
// A slot keeps a name's id + 1 in its low 24 bits and the low eight bits of the name's hash
// above them, which tell most other names apart without reading them; the hash's high bits
// choose the slot.
constexpr quint32 kMaxSlots = 1u << 24;
constexpr int kTagShift = 24;
// Linux's NAME_MAX.
constexpr quint32 kMaxNameLength = 255;
// The bounds of an honest table at half load, with room: its longest probe run is about 60
// slots for four million names, and a miss probes 2.5 slots on average.
constexpr quint32 kMaxProbeRun = 128;
constexpr quint64 kMaxMeanMissProbes = 4;
// A writer whose table breaks them (about never) draws another key.
constexpr int kKeyAttempts = 8;
// A lease the kernel breaks by force sooner gives a reader too little time.
constexpr int kMinLeaseBreakSeconds = 5;

// The slot of @p hash among @p slotCount: its high bits scaled, so that the table needs no
// power of two and takes twice the names, not up to four times.
quint32 homeSlot(quint32 hash, quint32 slotCount)
{
    return quint32((quint64(hash) * slotCount) >> 32);
}

quint32 slotValue(quint32 hash, quint32 id) { return (hash & 0xff) << kTagShift | (id + 1); }

// The id of the name in a slot that holds one.
quint32 nameOf(quint32 value) { return (value & (kMaxSlots - 1)) - 1; }

bool within(quint64 offset, quint64 count, quint64 itemSize, quint64 fileSize, quint64 align)
{
    return offset % align == 0 && offset <= fileSize && count <= (fileSize - offset) / itemSize;
}

quint64 aligned(quint64 offset) { return (offset + 7) & ~quint64(7); }

// The probe runs of @p slots, each ended by an empty slot: none longer than an honest table
// may have, misses as cheap on average as there, and no more names than the file has. A slot
// of a name past them is skipped by every probe.
bool slotsWithinBounds(const quint32 *slots, quint32 slotCount, quint32 nameCount)
{
    const quint32 *end = slots + slotCount;
    const quint32 *empty = std::find(slots, end, 0u);
    if (empty == end)
        return false;
    // A miss that starts at the k-th slot of a run probes the rest of the run and its end:
    // over all starts, each occupied slot counts once for every slot before it in its run,
    // and once for itself. Walked from an empty slot round to it, so that a run across the
    // end counts as one; without branches, since runs end at random.
    quint64 occupied = 0;
    quint64 missProbes = 0;
    quint64 longest = 0;
    quint64 run = 0;
    const auto walk = [&](const quint32 *from, const quint32 *to) {
        for (const quint32 *at = from; at != to; ++at) {
            const quint64 taken = *at != 0;
            run = (run + 1) & (0 - taken);
            missProbes += run;
            longest = std::max(longest, run);
            occupied += taken;
        }
    };
    walk(empty + 1, end);
    walk(slots, empty + 1);
    return occupied == nameCount && longest <= kMaxProbeRun
        && missProbes <= (kMaxMeanMissProbes - 1) * slotCount;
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

struct ZefFolderStore::Header
{
    char magic[8];
    quint32 byteOrder;
    quint32 version;
    quint64 fileSize;
    quint32 checksum; // CRC-32 of every byte after it
    quint32 folderCount;
    quint64 key[2];
    quint32 nameCount;
    quint32 slotCount;
    quint32 postingCount;
    quint32 poolSize;
    quint64 folders;
    quint64 names; // nameCount + 1 of them, the last marking where the others end
    quint64 slots; // 0 empty, else slotValue()
    quint64 postings;
    quint64 pool;
};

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

namespace {

template <typename T>
void appendSection(QByteArray *file, quint64 *offset, const std::vector<T> &items)
{
    file->resize(int(aligned(quint64(file->size()))));
    *offset = quint64(file->size());
    file->append(reinterpret_cast<const char *>(items.data()), int(items.size() * sizeof(T)));
}

// The names of a store being written, found by their bytes under a key of their own.
struct KeyedHash
{
    ZefHashKey key = ZefHashKey::random();
    size_t operator()(std::string_view name) const
    {
        return zefNameHash(key, name.data(), int(name.size()));
    }
};

} // namespace

// A new file, made in the steps of its format: one listing a folder, the names filed once for
// all of them, the table that finds them under a key of the file's own, the bytes.
class ZefFolderStore::Writer
{
public:
    explicit Writer(std::vector<ZefStoredListing> listings)
        : mListings(std::move(listings))
    { }

    /// The bytes of the file, empty when the listings do not fit its format.
    QByteArray bytes();

private:
    void keepFirstOfEachFolder();
    bool fileNames();
    void layOutNames();
    quint64 sizeBound() const;
    bool hashNames();
    std::vector<quint32> slotsUnder(const ZefHashKey &key) const;
    QByteArray assemble();

    std::vector<ZefStoredListing> mListings;
    std::vector<ZefFolderStamp> mFolders;
    std::vector<std::string_view> mSpellings; // by name id
    std::vector<std::vector<quint32>> mHolders; // by name id, as postings
    quint32 mSlotCount = 0;
    std::vector<Name> mNames;
    std::vector<quint32> mPostings;
    QByteArray mPool;
    std::vector<quint32> mSlots;
    Header mHeader = {};
};

QByteArray ZefFolderStore::Writer::bytes()
{
    keepFirstOfEachFolder();
    if (mListings.size() > kMaxFolders || !fileNames())
        return QByteArray();
    layOutNames();
    if (sizeBound() > quint64(kMaxFileSize) || !hashNames())
        return QByteArray();
    return assemble();
}

// The first listing of a folder wins: callers put what they read themselves first.
void ZefFolderStore::Writer::keepFirstOfEachFolder()
{
    const auto identity = [](const ZefStoredListing &listing) { return listing.stamp.identity(); };
    std::stable_sort(mListings.begin(), mListings.end(),
        [&](const ZefStoredListing &a, const ZefStoredListing &b) {
            return identity(a) < identity(b);
        });
    mListings.erase(std::unique(mListings.begin(), mListings.end(),
                        [&](const ZefStoredListing &a, const ZefStoredListing &b) {
                            return identity(a) == identity(b);
                        }),
        mListings.end());
}

// Each name once for all folders, with the folders that hold it; false when there are more
// than the table takes.
bool ZefFolderStore::Writer::fileNames()
{
    std::unordered_map<std::string_view, quint32, KeyedHash> ids;
    for (size_t f = 0; f < mListings.size(); ++f) {
        const ZefStoredListing &listing = mListings[f];
        mFolders.push_back(listing.stamp);
        for (size_t i = 0; i < listing.names.size(); ++i) {
            const auto [name, length] = listing.names[i];
            const std::string_view spelling(name, size_t(length));
            if (length <= 0 || quint32(length) > kMaxNameLength)
                continue;
            const auto [at, added] = ids.try_emplace(spelling, quint32(mSpellings.size()));
            if (added) {
                mSpellings.push_back(spelling);
                mHolders.emplace_back();
            }
            std::vector<quint32> &of = mHolders[at->second];
            // Once a folder, whatever the listing says.
            if (of.empty() || ZefPosting::fromBits(of.back()).listing() != int(f))
                of.push_back(ZefPosting(int(f), listing.kinds[i]).bits());
        }
    }
    if (2 * (mSpellings.size() + 1) > kMaxSlots)
        return false;
    mSlotCount = quint32(2 * (mSpellings.size() + 1));
    return true;
}

// The spellings one after the other in the pool, and the holders of each name in a row.
void ZefFolderStore::Writer::layOutNames()
{
    for (size_t id = 0; id < mSpellings.size(); ++id) {
        mNames.push_back({quint32(mPool.size()), quint32(mPostings.size())});
        mPool.append(mSpellings[id].data(), int(mSpellings[id].size()));
        mPostings.insert(mPostings.end(), mHolders[id].begin(), mHolders[id].end());
    }
    mNames.push_back({quint32(mPool.size()), quint32(mPostings.size())});
}

// The file's size at most, with room to align each section.
quint64 ZefFolderStore::Writer::sizeBound() const
{
    return sizeof(Header) + 8 * 5 + mFolders.size() * sizeof(ZefFolderStamp)
        + mNames.size() * sizeof(Name) + (quint64(mSlotCount) + mPostings.size()) * 4
        + quint64(mPool.size());
}

// A writer whose table breaks the bounds of an honest one draws another key.
bool ZefFolderStore::Writer::hashNames()
{
    for (int attempt = 0; attempt < kKeyAttempts; ++attempt) {
        const ZefHashKey key = ZefHashKey::random();
        mSlots = slotsUnder(key);
        if (slotsWithinBounds(mSlots.data(), mSlotCount, quint32(mSpellings.size()))) {
            mHeader.key[0] = key.k0;
            mHeader.key[1] = key.k1;
            return true;
        }
    }
    return false;
}

std::vector<quint32> ZefFolderStore::Writer::slotsUnder(const ZefHashKey &key) const
{
    std::vector<quint32> slots(mSlotCount, 0);
    for (size_t id = 0; id < mSpellings.size(); ++id) {
        const quint32 hash = zefNameHash(key, mSpellings[id].data(), int(mSpellings[id].size()));
        slots[zefProbeVacancy(slots.data(), mSlotCount, homeSlot(hash, mSlotCount), 0u)]
            = slotValue(hash, quint32(id));
    }
    return slots;
}

// The header, the sections it points at, and last the checksum over all of it.
QByteArray ZefFolderStore::Writer::assemble()
{
    Header &header = mHeader;
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.byteOrder = kByteOrderMark;
    header.version = kVersion;
    header.folderCount = quint32(mFolders.size());
    header.nameCount = quint32(mSpellings.size());
    header.slotCount = mSlotCount;
    header.postingCount = quint32(mPostings.size());
    header.poolSize = quint32(mPool.size());
    QByteArray file(int(sizeof header), '\0');
    appendSection(&file, &header.folders, mFolders);
    appendSection(&file, &header.names, mNames);
    appendSection(&file, &header.slots, mSlots);
    appendSection(&file, &header.postings, mPostings);
    header.pool = quint64(file.size());
    file.append(mPool);
    header.fileSize = quint64(file.size());
    std::memcpy(file.data(), &header, sizeof header);
    header.checksum = checksum(file.constData(), header.fileSize);
    std::memcpy(file.data(), &header, sizeof header);
    return file;
}

bool ZefFolderStore::write(const QByteArray &path, std::vector<ZefStoredListing> listings)
{
    const QByteArray file = Writer(std::move(listings)).bytes();
    const int slash = path.lastIndexOf('/');
    return !file.isEmpty() && slash > 0
        && ZefCacheFolder(path.left(slash), true).replaceFile(path.constData() + slash + 1, file);
}
