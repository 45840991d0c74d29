// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "index/zeflistingpool_p.h"

#include "index/zefdirlisting_p.h"

// Keeps folder listings and name postings in step: reading a folder files each name in the name
// table, adds a posting there that points back at the listing, and notes the name id in the
// listing. Releasing the last use walks those ids to take the postings out again, then frees the
// listing's id for the next read. A listing just read has no users, so it must be retained before
// it is released. The inode map lets a second path find a listing already read.
int ZefListingPool::allocate()
{
    if (mFreeListings.empty()) {
        mListings.emplace_back();
        return int(mListings.size()) - 1;
    }
    const int id = mFreeListings.back();
    mFreeListings.pop_back();
    mListings[size_t(id)] = ZefFolderListing();
    return id;
}

int ZefListingPool::read(int fd, const ZefFolderListing &key)
{
    const int id = allocate();
    ZefFolderListing &listing = mListings[size_t(id)];
    listing.stamp = key.stamp;
    listing.settled = key.settled;
    listing.anyRecord = key.anyRecord;
    // Static, so every call shares it and the caller's lock must cover the whole read; it also
    // keeps 256 KiB off the stack.
    alignas(ZefLinuxDirent) static char buffer[256 * 1024];
    const bool ok = zefReadDirListing(
        fd, buffer, sizeof buffer, [&](const char *name, size_t length, unsigned char type) {
            const int nameLength = int(length);
            if (zefIsDotEntry(name, length))
                return;
            const int nameId = mNames.intern(name, nameLength);
            ZefIndexedName &indexed = mNames[size_t(nameId)];
            indexed.postings.append(ZefPosting(id, zefKindFromType(type)));
            mListings[size_t(id)].names.push_back(quint32(nameId));
        });
    // No user was counted yet, so release() goes from 0 to -1 and cleans up at once, taking out
    // the postings made before the failure. The names themselves stay interned.
    if (!ok) {
        release(id);
        return -1;
    }
    mListingByInode.insert(qMakePair(key.stamp.dev, key.stamp.ino), id);
    return id;
}

int ZefListingPool::sharedWith(const ZefFolderStamp &stamp) const
{
    const auto shared = mListingByInode.constFind(qMakePair(stamp.dev, stamp.ino));
    // The same inode with another modification is a changed folder; reading it again replaces the
    // map entry, while the old listing lives on until its users let go.
    if (shared == mListingByInode.constEnd()
        || !mListings[size_t(*shared)].stamp.hasSameModification(stamp))
        return -1;
    return *shared;
}

void ZefListingPool::release(int id)
{
    ZefFolderListing &listing = mListings[size_t(id)];
    if (--listing.users > 0)
        return;
    for (quint32 nameId : listing.names) {
        auto &postings = mNames[nameId].postings;
        for (int i = 0; i < postings.size(); ++i) {
            // One posting goes per noted id, matching the one that read() appended for it.
            if (postings[i].listing() == id) {
                postings.remove(i);
                break;
            }
        }
    }
    const auto byInode = mListingByInode.constFind(qMakePair(listing.stamp.dev, listing.stamp.ino));
    // The entry may already belong to a newer listing of the same folder, which must stay
    // findable.
    if (byInode != mListingByInode.constEnd() && *byInode == id)
        mListingByInode.erase(byInode);
    listing = ZefFolderListing();
    mFreeListings.push_back(id);
}

int ZefListingPool::postingAt(int nameId, int listing) const
{
    const auto &postings = mNames[size_t(nameId)].postings;
    for (int i = 0; i < postings.size(); ++i) {
        if (postings[i].listing() == listing)
            return i;
    }
    return -1;
}

quint32 ZefListingPool::postingKind(int nameId, int listing) const
{
    const int at = postingAt(nameId, listing);
    // 0 stands both for a missing entry and for one not resolved yet.
    return at < 0 ? 0 : mNames[size_t(nameId)].postings[at].kind();
}

void ZefListingPool::setPostingKind(int nameId, int listing, quint32 kind)
{
    const int at = postingAt(nameId, listing);
    if (at >= 0)
        mNames[size_t(nameId)].postings[at] = ZefPosting(listing, kind);
}

qint64 ZefListingPool::memoryUsage() const
{
    qint64 bytes = mNames.memoryUsage();
    for (const ZefFolderListing &listing : mListings)
        bytes += sizeof listing + listing.names.capacity() * 4 + listing.deps.capacity() * 16;
    return bytes;
}
