// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "index/zeffolderstorewriter_p.h"

#include "index/zefcachefolder_p.h"
#include "index/zeffolderstoreformat_p.h"
#include "index/zeflinearprobe_p.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <numeric>

#include <unistd.h>

using namespace ZefFolderFormat;

namespace {

// Ids above this cannot have a slot of their own in any file.
constexpr quint32 kMaxNames = kMaxSlots / 2 - 1;

quint32 listingOf(quint32 bits) { return quint32(ZefPosting::fromBits(bits).listing()); }

/// A file written in order a piece at a time, and the checksum of its bytes from an offset on.
class StoreStream
{
public:
    StoreStream(int fd, quint64 checksumFrom)
        : mFd(fd)
        , mChecksumFrom(checksumFrom)
    { }

    void put(const void *bytes, size_t size)
    {
        const char *from = static_cast<const char *>(bytes);
        while (size > 0) {
            const size_t part = std::min(size, sizeof mBuffer - mUsed);
            std::memcpy(mBuffer + mUsed, from, part);
            mUsed += part;
            from += part;
            size -= part;
            if (mUsed == sizeof mBuffer)
                flush();
        }
    }
    /// Zeros up to @p offset, the start of the next part.
    void padTo(quint64 offset)
    {
        static const char zeros[8] = {};
        put(zeros, size_t(offset - (mWritten + mUsed)));
    }
    /// Writes what is left; false when any write failed.
    bool finish()
    {
        flush();
        return mOk;
    }
    quint32 checksum() const { return mChecksum; }

private:
    void flush()
    {
        const size_t skipped = size_t(
            std::min<quint64>(mUsed, mChecksumFrom > mWritten ? mChecksumFrom - mWritten : 0));
        mChecksum = quint32(libdeflate_crc32(mChecksum, mBuffer + skipped, mUsed - skipped));
        mOk = mOk && zefWriteAll(mFd, mBuffer, mUsed);
        mWritten += mUsed;
        mUsed = 0;
    }

    const int mFd;
    const quint64 mChecksumFrom;
    quint64 mWritten = 0;
    size_t mUsed = 0;
    quint32 mChecksum = 0;
    bool mOk = true;
    char mBuffer[32 * 1024];
};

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
    bool written = false;
    if (!mFull && slash > 0) {
        releaseVector(&mTable);
        std::vector<quint32> firstPostings;
        std::vector<quint32> postings = sortedPostings(&firstPostings);
        ZefFolderStore::Header header = {};
        std::vector<quint32> slots;
        written = layOut(firstPostings, quint32(postings.size()), &header, &slots)
            && ZefCacheFolder(path.left(slash), true)
                   .replaceFile(path.constData() + slash + 1, [&](int fd) {
                       return stream(fd, &header, firstPostings, &postings, &slots);
                   });
    }
    release();
    return written;
}

// Where the parts of the file go and what the header tells, the hash key and its slots
// included; false when a file cannot hold them.
bool ZefFolderStoreWriter::layOut(const std::vector<quint32> &firstPostings, quint32 postingCount,
    ZefFolderStore::Header *header, std::vector<quint32> *slots) const
{
    using Header = ZefFolderStore::Header;
    using Name = ZefFolderStore::Name;
    std::vector<quint32> kept; // the ids of the names that some folder holds
    quint64 poolSize = 0;
    for (quint32 id = 0; id + 1 < firstPostings.size(); ++id) {
        if (firstPostings[id + 1] > firstPostings[id]) {
            kept.push_back(id);
            poolSize += quint64(lengthOf(id));
        }
    }
    const quint64 slotCount = 2 * (kept.size() + 1);
    Header &h = *header;
    h.folders = aligned(sizeof(Header));
    h.names = aligned(h.folders + mFolders.size() * sizeof(ZefFolderStamp));
    h.slots = aligned(h.names + (kept.size() + 1) * sizeof(Name));
    h.postings = aligned(h.slots + slotCount * 4);
    h.pool = h.postings + quint64(postingCount) * 4;
    h.fileSize = h.pool + poolSize;
    if (slotCount > kMaxSlots || h.fileSize > quint64(kMaxFileSize))
        return false;
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.byteOrder = kByteOrderMark;
    h.version = kVersion;
    h.folderCount = quint32(mFolders.size());
    h.nameCount = quint32(kept.size());
    h.slotCount = quint32(slotCount);
    h.postingCount = postingCount;
    h.poolSize = quint32(poolSize);
    return placeSlots(kept, header, slots);
}

// The slots of the names @p kept, under a key whose table keeps to the bounds of an honest one.
bool ZefFolderStoreWriter::placeSlots(const std::vector<quint32> &kept,
    ZefFolderStore::Header *header, std::vector<quint32> *slots) const
{
    slots->resize(header->slotCount);
    for (int attempt = 0; attempt < kKeyAttempts; ++attempt) {
        const ZefHashKey key = ZefHashKey::random();
        std::fill(slots->begin(), slots->end(), 0u);
        for (quint32 name = 0; name < kept.size(); ++name) {
            const quint32 id = kept[name];
            const quint32 hash = zefNameHash(key, mPool.data() + mNameStarts[id], lengthOf(id));
            (*slots)[zefProbeVacancy(
                slots->data(), slots->size(), homeSlot(hash, header->slotCount), 0u)]
                = slotValue(hash, name);
        }
        if (slotsWithinBounds(slots->data(), header->slotCount, header->nameCount)) {
            header->key[0] = key.k0;
            header->key[1] = key.k1;
            return true;
        }
    }
    return false;
}

// Writes the file to @p fd a piece at a time, in its order: the header, the folders, the names
// that some folder holds, their slots, the postings and the spellings, then the header again
// with its checksum. What was written is let go of at once, so that the writer and its file are
// never held whole at the same time.
bool ZefFolderStoreWriter::stream(int fd, ZefFolderStore::Header *header,
    const std::vector<quint32> &firstPostings, std::vector<quint32> *postings,
    std::vector<quint32> *slots)
{
    using Header = ZefFolderStore::Header;
    using Name = ZefFolderStore::Name;
    StoreStream out(fd, offsetof(Header, checksum) + sizeof(Header::checksum));
    out.put(header, sizeof(Header));
    out.padTo(header->folders);
    const std::vector<quint32> ranks = folderRanks();
    std::vector<quint32> order(ranks.size());
    for (quint32 f = 0; f < ranks.size(); ++f)
        order[ranks[f]] = f;
    for (quint32 f : order)
        out.put(&mFolders[f], sizeof(ZefFolderStamp));
    out.padTo(header->names);
    quint32 offset = 0;
    for (quint32 id = 0; id + 1 < firstPostings.size(); ++id) {
        if (firstPostings[id + 1] == firstPostings[id])
            continue;
        const Name name = {offset, firstPostings[id]};
        out.put(&name, sizeof name);
        offset += quint32(lengthOf(id));
    }
    const Name end = {offset, header->postingCount};
    out.put(&end, sizeof end);
    out.padTo(header->slots);
    out.put(slots->data(), slots->size() * 4);
    releaseVector(slots);
    out.padTo(header->postings);
    out.put(postings->data(), postings->size() * 4);
    releaseVector(postings);
    for (quint32 id = 0; id + 1 < firstPostings.size(); ++id) {
        if (firstPostings[id + 1] > firstPostings[id])
            out.put(mPool.data() + mNameStarts[id], size_t(lengthOf(id)));
    }
    if (!out.finish())
        return false;
    header->checksum = out.checksum();
    return lseek(fd, 0, SEEK_SET) == 0
        && zefWriteAll(fd, reinterpret_cast<const char *>(header), sizeof(Header));
}
