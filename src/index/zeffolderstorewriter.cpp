// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "index/zeffolderstorewriter_p.h"

#include "index/zefcachefolder_p.h"
#include "index/zeffolderstoreformat_p.h"
#include "index/zeflinearprobe_p.h"

#include <algorithm>
#include <cstring>
#include <numeric>

using namespace ZefFolderFormat;

namespace {

// Ids above this cannot have a slot of their own in any file.
constexpr quint32 kMaxNames = kMaxSlots / 2 - 1;

quint32 listingOf(quint32 bits) { return quint32(ZefPosting::fromBits(bits).listing()); }

template <typename T> void releaseVector(std::vector<T> *items) { std::vector<T>().swap(*items); }

} // namespace

ZefFolderStoreWriter::ZefFolderStoreWriter()
    : mKey(ZefHashKey::random())
{ }

bool ZefFolderStoreWriter::beginFolder(const ZefFolderStamp &stamp)
{
    if (mFolders.size() >= kMaxFolders || !mTaken.insert(stamp.identity()).second)
        return false;
    mFolders.push_back(stamp);
    mFolderStarts.push_back(quint32(mEntries.size()));
    return true;
}

void ZefFolderStoreWriter::addEntry(const char *name, int length, quint8 kind)
{
    if (length <= 0 || quint32(length) > kMaxNameLength)
        return;
    const int id = intern(name, length);
    if (id >= 0)
        mEntries.push_back(quint32(id) << 4 | (kind & 0xf));
}

void ZefFolderStoreWriter::endFolder(bool keep)
{
    if (keep || mFolders.empty())
        return;
    // Names met only there stay interned; the file leaves out names that no folder holds.
    mEntries.resize(mFolderStarts.back());
    mTaken.erase(mFolders.back().identity());
    mFolders.pop_back();
    mFolderStarts.pop_back();
}

void ZefFolderStoreWriter::add(const ZefStoredListing &listing)
{
    if (!beginFolder(listing.stamp))
        return;
    for (size_t i = 0; i < listing.names.size(); ++i)
        addEntry(listing.names[i].first, listing.names[i].second, listing.kinds[i]);
    endFolder(true);
}

qint64 ZefFolderStoreWriter::memoryUsage() const
{
    return qint64(mPool.capacity() + mFolders.capacity() * sizeof(ZefFolderStamp)
        + (mNameStarts.capacity() + mTable.capacity() + mEntries.capacity()
              + mFolderStarts.capacity())
            * sizeof(quint32));
}

int ZefFolderStoreWriter::lengthOf(quint32 id) const
{
    const size_t end = id + 1 < mNameStarts.size() ? mNameStarts[id + 1] : mPool.size();
    return int(end - mNameStarts[id]);
}

// The id of @p name, taken in when new; -1 once the names fill what a file can hold.
int ZefFolderStoreWriter::intern(const char *name, int length)
{
    if (2 * (mNameStarts.size() + 1) > mTable.size())
        growTable();
    const size_t slot = zefProbe(mTable.data(), mTable.size(),
        zefNameHash(mKey, name, length) & (mTable.size() - 1), 0u, [&](quint32 value) {
            const quint32 id = value - 1;
            return lengthOf(id) == length
                && std::memcmp(mPool.data() + mNameStarts[id], name, size_t(length)) == 0;
        });
    if (mTable[slot] != 0)
        return int(mTable[slot] - 1);
    if (mNameStarts.size() >= kMaxNames) {
        mFull = true;
        return -1;
    }
    const quint32 id = quint32(mNameStarts.size());
    mNameStarts.push_back(quint32(mPool.size()));
    mPool.append(name, size_t(length));
    mTable[slot] = id + 1;
    return int(id);
}

void ZefFolderStoreWriter::growTable()
{
    std::vector<quint32> table(std::max<size_t>(1024, 2 * mTable.size()), 0);
    for (quint32 id = 0; id < mNameStarts.size(); ++id) {
        const quint32 hash = zefNameHash(mKey, mPool.data() + mNameStarts[id], lengthOf(id));
        table[zefProbeVacancy(table.data(), table.size(), hash & (table.size() - 1), 0u)] = id + 1;
    }
    mTable.swap(table);
}

void ZefFolderStoreWriter::release()
{
    releaseVector(&mFolders);
    mTaken.clear();
    std::string().swap(mPool);
    releaseVector(&mNameStarts);
    releaseVector(&mTable);
    releaseVector(&mEntries);
    releaseVector(&mFolderStarts);
}

// Each folder's place in the file, where folders are in the order of device and inode.
std::vector<quint32> ZefFolderStoreWriter::folderRanks() const
{
    std::vector<quint32> order(mFolders.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(),
        [this](quint32 a, quint32 b) { return mFolders[a].identity() < mFolders[b].identity(); });
    std::vector<quint32> ranks(order.size());
    for (quint32 rank = 0; rank < order.size(); ++rank)
        ranks[order[rank]] = rank;
    return ranks;
}

// The postings of the file, grouped by name and each name's in folder order, a folder once
// (its first entry of the name wins); @p firstPostings gets where each name's begin, and one
// more where the last one's end. Lets go of the entries.
std::vector<quint32> ZefFolderStoreWriter::sortedPostings(std::vector<quint32> *firstPostings)
{
    const std::vector<quint32> ranks = folderRanks();
    std::vector<quint32> &first = *firstPostings;
    first.assign(mNameStarts.size() + 1, 0);
    for (quint32 entry : mEntries)
        ++first[(entry >> 4) + 1];
    std::partial_sum(first.begin(), first.end(), first.begin());
    std::vector<quint32> postings(mEntries.size());
    {
        std::vector<quint32> next(first.begin(), first.end() - 1);
        mFolderStarts.push_back(quint32(mEntries.size()));
        for (size_t f = 0; f + 1 < mFolderStarts.size(); ++f) {
            for (quint32 e = mFolderStarts[f]; e < mFolderStarts[f + 1]; ++e)
                postings[next[mEntries[e] >> 4]++]
                    = ZefPosting(int(ranks[f]), mEntries[e] & 0xf).bits();
        }
    }
    releaseVector(&mEntries);
    releaseVector(&mFolderStarts);
    quint32 kept = 0;
    for (size_t id = 0; id + 1 < first.size(); ++id) {
        const auto begin = postings.begin() + first[id];
        const auto end = postings.begin() + first[id + 1];
        std::stable_sort(
            begin, end, [](quint32 a, quint32 b) { return listingOf(a) < listingOf(b); });
        first[id] = kept;
        for (auto at = begin; at != end; ++at) {
            if (kept == first[id] || listingOf(postings[kept - 1]) != listingOf(*at))
                postings[kept++] = *at;
        }
    }
    first.back() = kept;
    postings.resize(kept);
    return postings;
}

bool ZefFolderStoreWriter::write(const QByteArray &path)
{
    const int slash = path.lastIndexOf('/');
    QByteArray file;
    bool built = false;
    if (!mFull && slash > 0) {
        releaseVector(&mTable);
        std::vector<quint32> firstPostings;
        std::vector<quint32> postings = sortedPostings(&firstPostings);
        built = assemble(&file, firstPostings, &postings);
    }
    release();
    return built
        && ZefCacheFolder(path.left(slash), true).replaceFile(path.constData() + slash + 1, file);
}

// Lays the file out in @p file: the header, the folders, the names that some folder holds,
// their slots, the postings and the spellings; false when a file cannot hold them. What is
// copied into the file is let go of at once, and the file's pages are touched only as they
// are written, so that the writer and its file are not held whole at the same time.
bool ZefFolderStoreWriter::assemble(
    QByteArray *file, const std::vector<quint32> &firstPostings, std::vector<quint32> *postings)
{
    using Header = ZefFolderStore::Header;
    using Name = ZefFolderStore::Name;
    quint64 nameCount = 0;
    quint64 poolSize = 0;
    for (quint32 id = 0; id + 1 < firstPostings.size(); ++id) {
        if (firstPostings[id + 1] > firstPostings[id]) {
            ++nameCount;
            poolSize += quint64(lengthOf(id));
        }
    }
    const quint64 slotCount = 2 * (nameCount + 1);
    Header header = {};
    header.folders = aligned(sizeof(Header));
    header.names = aligned(header.folders + mFolders.size() * sizeof(ZefFolderStamp));
    header.slots = aligned(header.names + (nameCount + 1) * sizeof(Name));
    header.postings = aligned(header.slots + slotCount * 4);
    const quint64 postingCount = postings->size();
    header.pool = header.postings + postingCount * 4;
    header.fileSize = header.pool + poolSize;
    if (slotCount > kMaxSlots || header.fileSize > quint64(kMaxFileSize))
        return false;
    *file = QByteArray(int(header.fileSize), Qt::Uninitialized);
    char *data = file->data();
    const quint64 ends[]
        = {sizeof(Header), header.folders + mFolders.size() * sizeof(ZefFolderStamp),
            header.names + (nameCount + 1) * sizeof(Name), header.slots + slotCount * 4};
    const quint64 starts[] = {header.folders, header.names, header.slots, header.postings};
    for (int i = 0; i < 4; ++i)
        std::memset(data + ends[i], 0, starts[i] - ends[i]);
    const std::vector<quint32> ranks = folderRanks();
    auto *folders = reinterpret_cast<ZefFolderStamp *>(data + header.folders);
    for (size_t f = 0; f < mFolders.size(); ++f)
        folders[ranks[f]] = mFolders[f];
    std::memcpy(data + header.postings, postings->data(), postingCount * 4);
    releaseVector(postings);
    auto *names = reinterpret_cast<Name *>(data + header.names);
    char *pool = data + header.pool;
    quint32 kept = 0;
    quint32 offset = 0;
    for (quint32 id = 0; id + 1 < firstPostings.size(); ++id) {
        if (firstPostings[id + 1] == firstPostings[id])
            continue;
        names[kept++] = {offset, firstPostings[id]};
        std::memcpy(pool + offset, mPool.data() + mNameStarts[id], size_t(lengthOf(id)));
        offset += quint32(lengthOf(id));
    }
    names[kept] = {offset, quint32(postingCount)};
    std::string().swap(mPool);
    releaseVector(&mNameStarts);
    auto *slots = reinterpret_cast<quint32 *>(data + header.slots);
    bool placed = false;
    for (int attempt = 0; attempt < kKeyAttempts && !placed; ++attempt) {
        const ZefHashKey key = ZefHashKey::random();
        std::fill(slots, slots + slotCount, 0u);
        for (quint32 id = 0; id < kept; ++id) {
            const quint32 hash = zefNameHash(
                key, pool + names[id].offset, int(names[id + 1].offset - names[id].offset));
            slots[zefProbeVacancy(slots, slotCount, homeSlot(hash, quint32(slotCount)), 0u)]
                = slotValue(hash, id);
        }
        placed = slotsWithinBounds(slots, quint32(slotCount), kept);
        header.key[0] = key.k0;
        header.key[1] = key.k1;
    }
    if (!placed)
        return false;
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.byteOrder = kByteOrderMark;
    header.version = kVersion;
    header.folderCount = quint32(mFolders.size());
    header.nameCount = kept;
    header.slotCount = quint32(slotCount);
    header.postingCount = quint32(postingCount);
    header.poolSize = quint32(poolSize);
    std::memcpy(data, &header, sizeof header);
    header.checksum = ZefFolderStore::checksum(data, header.fileSize);
    std::memcpy(data, &header, sizeof header);
    return true;
}
