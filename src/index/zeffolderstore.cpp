// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "index/zeffolderstore_p.h"

#include "index/zeficonnametable_p.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kMagic[8] = {'Z', 'E', 'F', 'F', 'O', 'L', 'D', '2'};
// Written in the machine's own byte order; a file from another order fails this mark.
constexpr quint32 kByteOrderMark = 0x01020304;
constexpr quint32 kVersion = 1;
// Far above any set of themes; a larger file is not someone's icon folders.
constexpr qint64 kMaxFileSize = 256 * 1024 * 1024;
// Postings keep the folder above four bits of kind.
constexpr quint32 kMaxFolders = 1u << 27;

bool within(quint64 offset, quint64 count, quint64 itemSize, quint64 fileSize, quint64 align)
{
    return offset % align == 0 && offset <= fileSize && count <= (fileSize - offset) / itemSize;
}

quint64 aligned(quint64 offset) { return (offset + 7) & ~quint64(7); }

} // namespace

struct ZefFolderStore::Header
{
    char magic[8];
    quint32 byteOrder;
    quint32 version;
    quint64 fileSize;
    quint32 folderCount;
    quint32 nameCount;
    quint32 slotCount;
    quint32 postingCount;
    quint32 folderNameCount;
    quint32 poolSize;
    quint64 folders;
    quint64 names;
    quint64 slots;
    quint64 postings;
    quint64 folderNames;
    quint64 pool;
};

struct ZefFolderStore::Folder
{
    quint64 dev;
    quint64 ino;
    qint64 mtimeNs;
    qint64 ctimeNs;
    quint32 firstName;
    quint32 nameCount;
};

std::shared_ptr<const ZefFolderStore> ZefFolderStore::open(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < qint64(sizeof(Header))
        || info.st_size > kMaxFileSize) {
        close(fd);
        return nullptr;
    }
    void *data = mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_SHARED, fd, 0);
    close(fd);
    if (data == MAP_FAILED)
        return nullptr;
    std::shared_ptr<ZefFolderStore> store(new ZefFolderStore);
    store->mData = static_cast<const char *>(data);
    store->mSize = info.st_size;
    store->mHeader = reinterpret_cast<const Header *>(store->mData);
    if (!store->check())
        return nullptr;
    return store;
}

ZefFolderStore::~ZefFolderStore()
{
    if (mData)
        munmap(const_cast<char *>(mData), size_t(mSize));
}

bool ZefFolderStore::check() const
{
    const Header &h = *mHeader;
    const quint64 size = quint64(mSize);
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.byteOrder != kByteOrderMark
        || h.version != kVersion || h.fileSize != size || h.folderCount > kMaxFolders)
        return false;
    // Probing ends at an empty slot, so there must be one.
    if (h.slotCount == 0 || (h.slotCount & (h.slotCount - 1)) != 0 || h.slotCount <= h.nameCount)
        return false;
    if (!within(h.folders, h.folderCount, sizeof(Folder), size, 8)
        || !within(h.names, h.nameCount, sizeof(Name), size, 4)
        || !within(h.slots, h.slotCount, 4, size, 4)
        || !within(h.postings, h.postingCount, 4, size, 4)
        || !within(h.folderNames, h.folderNameCount, 4, size, 4)
        || !within(h.pool, h.poolSize, 1, size, 1))
        return false;
    auto *self = const_cast<ZefFolderStore *>(this);
    self->mFolders = reinterpret_cast<const Folder *>(mData + h.folders);
    self->mNames = reinterpret_cast<const Name *>(mData + h.names);
    self->mSlots = reinterpret_cast<const qint32 *>(mData + h.slots);
    self->mPostings = reinterpret_cast<const quint32 *>(mData + h.postings);
    self->mFolderNames = reinterpret_cast<const quint32 *>(mData + h.folderNames);
    self->mPool = mData + h.pool;
    return checkFolders() && checkNames();
}

bool ZefFolderStore::checkFolders() const
{
    const Header &h = *mHeader;
    for (quint32 i = 0; i < h.folderCount; ++i) {
        const Folder &f = mFolders[i];
        if (quint64(f.firstName) + f.nameCount > h.folderNameCount)
            return false;
        // Sorted and unique, for find().
        if (i > 0
            && std::make_pair(mFolders[i - 1].dev, mFolders[i - 1].ino)
                >= std::make_pair(f.dev, f.ino))
            return false;
    }
    for (quint32 i = 0; i < h.folderNameCount; ++i) {
        if (mFolderNames[i] >= h.nameCount)
            return false;
    }
    return true;
}

bool ZefFolderStore::checkNames() const
{
    const Header &h = *mHeader;
    for (quint32 i = 0; i < h.nameCount; ++i) {
        const Name &n = mNames[i];
        if (quint64(n.offset) + n.length > h.poolSize
            || quint64(n.firstPosting) + n.postingCount > h.postingCount)
            return false;
        // Each name's holders in folder order and once each, for kindIn().
        const quint32 *postings = mPostings + n.firstPosting;
        for (quint32 p = 1; p < n.postingCount; ++p) {
            if (ZefPosting::fromBits(postings[p - 1]).listing()
                >= ZefPosting::fromBits(postings[p]).listing())
                return false;
        }
    }
    for (quint32 i = 0; i < h.slotCount; ++i) {
        if (mSlots[i] < -1 || mSlots[i] >= qint32(h.nameCount))
            return false;
    }
    if (std::find(mSlots, mSlots + h.slotCount, -1) == mSlots + h.slotCount)
        return false;
    for (quint32 i = 0; i < h.postingCount; ++i) {
        if (quint32(ZefPosting::fromBits(mPostings[i]).listing()) >= h.folderCount)
            return false;
    }
    return true;
}

int ZefFolderStore::folderCount() const { return int(mHeader->folderCount); }

int ZefFolderStore::find(const ZefStoredListing &key) const
{
    const Folder *end = mFolders + mHeader->folderCount;
    const Folder *at = std::lower_bound(mFolders, end, std::make_pair(key.dev, key.ino),
        [](const Folder &f, const std::pair<quint64, quint64> &wanted) {
            return std::make_pair(f.dev, f.ino) < wanted;
        });
    if (at == end || at->dev != key.dev || at->ino != key.ino || at->mtimeNs != key.mtimeNs
        || at->ctimeNs != key.ctimeNs)
        return -1;
    return int(at - mFolders);
}

const ZefFolderStore::Name *ZefFolderStore::findName(
    const char *name, int length, quint32 hash) const
{
    const quint32 mask = mHeader->slotCount - 1;
    for (quint32 slot = hash & mask;; slot = (slot + 1) & mask) {
        const qint32 id = mSlots[slot];
        if (id < 0)
            return nullptr;
        const Name &candidate = mNames[id];
        if (candidate.hash == hash && int(candidate.length) == length
            && std::memcmp(mPool + candidate.offset, name, size_t(length)) == 0)
            return &candidate;
    }
}

// A name may be held by thousands of folders, and a folder's listing asks this for each of
// its names: its holders are searched, not walked.
quint8 ZefFolderStore::kindIn(int folder, const char *name, int length, bool *found) const
{
    *found = false;
    const Name *held = findName(name, length, ZefIconNameTable::hash(name, length));
    if (!held)
        return 0;
    const quint32 *first = mPostings + held->firstPosting;
    const quint32 *last = first + held->postingCount;
    const quint32 *at = std::lower_bound(first, last, folder,
        [](quint32 bits, int wanted) { return ZefPosting::fromBits(bits).listing() < wanted; });
    if (at == last || ZefPosting::fromBits(*at).listing() != folder)
        return 0;
    *found = true;
    return quint8(ZefPosting::fromBits(*at).kind());
}

ZefStoredListing ZefFolderStore::listing(int folder) const
{
    const Folder &f = mFolders[folder];
    ZefStoredListing result = zefStoredKey(f);
    result.names.reserve(f.nameCount);
    result.kinds.reserve(f.nameCount);
    for (quint32 i = 0; i < f.nameCount; ++i) {
        const Name &n = mNames[mFolderNames[f.firstName + i]];
        result.names.emplace_back(mPool + n.offset, int(n.length));
        bool found = false;
        result.kinds.push_back(kindIn(folder, mPool + n.offset, int(n.length), &found));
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

// Into a temporary file beside @p path, then renamed over it: a reader sees the old file or
// the new one, never a part.
bool replaceFile(const QByteArray &path, const QByteArray &bytes)
{
    QByteArray temporary = path + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            break;
        done += wrote;
    }
    const bool ok = close(fd) == 0 && done == bytes.size()
        && rename(temporary.constData(), path.constData()) == 0;
    if (!ok)
        unlink(temporary.constData());
    return ok;
}

} // namespace

bool ZefFolderStore::write(const QByteArray &path, std::vector<ZefStoredListing> listings)
{
    // The first listing of a folder wins: callers put what they read themselves first.
    std::stable_sort(
        listings.begin(), listings.end(), [](const ZefStoredListing &a, const ZefStoredListing &b) {
            return std::make_pair(a.dev, a.ino) < std::make_pair(b.dev, b.ino);
        });
    listings.erase(std::unique(listings.begin(), listings.end(),
                       [](const ZefStoredListing &a, const ZefStoredListing &b) {
                           return a.dev == b.dev && a.ino == b.ino;
                       }),
        listings.end());
    if (listings.size() > kMaxFolders)
        return false;
    std::vector<Folder> folders;
    std::vector<Name> names;
    std::vector<quint32> folderNames;
    std::vector<std::vector<quint32>> holders;
    std::unordered_map<std::string_view, quint32> ids;
    QByteArray pool;
    for (size_t f = 0; f < listings.size(); ++f) {
        const ZefStoredListing &listing = listings[f];
        folders.push_back({listing.dev, listing.ino, listing.mtimeNs, listing.ctimeNs,
            quint32(folderNames.size()), quint32(listing.names.size())});
        for (size_t i = 0; i < listing.names.size(); ++i) {
            const auto [name, length] = listing.names[i];
            const auto [at, added]
                = ids.try_emplace(std::string_view(name, size_t(length)), quint32(names.size()));
            if (added) {
                names.push_back({quint32(pool.size()), quint32(length),
                    ZefIconNameTable::hash(name, length), 0, 0});
                pool.append(name, length);
                holders.emplace_back();
            }
            folderNames.push_back(at->second);
            holders[at->second].push_back(ZefPosting(int(f), listing.kinds[i]).bits());
        }
    }
    std::vector<quint32> postings;
    for (size_t id = 0; id < names.size(); ++id) {
        names[id].firstPosting = quint32(postings.size());
        names[id].postingCount = quint32(holders[id].size());
        postings.insert(postings.end(), holders[id].begin(), holders[id].end());
    }
    quint32 slotCount = 2;
    while (slotCount < 2 * (names.size() + 1))
        slotCount *= 2;
    std::vector<qint32> slots(slotCount, -1);
    for (size_t id = 0; id < names.size(); ++id) {
        quint32 slot = names[id].hash & (slotCount - 1);
        while (slots[slot] >= 0)
            slot = (slot + 1) & (slotCount - 1);
        slots[slot] = qint32(id);
    }
    const quint64 total = sizeof(Header) + 8 * 6 + folders.size() * sizeof(Folder)
        + names.size() * sizeof(Name) + (slots.size() + postings.size() + folderNames.size()) * 4
        + quint64(pool.size());
    if (total > quint64(kMaxFileSize))
        return false;
    Header header = {};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.byteOrder = kByteOrderMark;
    header.version = kVersion;
    header.folderCount = quint32(folders.size());
    header.nameCount = quint32(names.size());
    header.slotCount = slotCount;
    header.postingCount = quint32(postings.size());
    header.folderNameCount = quint32(folderNames.size());
    header.poolSize = quint32(pool.size());
    QByteArray file(int(sizeof header), '\0');
    appendSection(&file, &header.folders, folders);
    appendSection(&file, &header.names, names);
    appendSection(&file, &header.slots, slots);
    appendSection(&file, &header.postings, postings);
    appendSection(&file, &header.folderNames, folderNames);
    header.pool = quint64(file.size());
    file.append(pool);
    header.fileSize = quint64(file.size());
    std::memcpy(file.data(), &header, sizeof header);
    return replaceFile(path, file);
}
