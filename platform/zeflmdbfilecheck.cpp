// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeflmdbfilecheck_p.h"

#include <algorithm>
#include <cerrno>

#include <unistd.h>

namespace lmdbfile {

// Checks the structure of an LMDB file with plain positioned reads, from its two meta pages down
// to the free-page lists. checkMeta() vets the page size, last page number and tree roots that a
// TreeCheck takes as given, so the meta pages have to pass before a tree is walked. checkDb() then
// descends from a root through checkPage(), which reads a page, has its nodes decoded and ordered,
// and recurses into children or checks leaf values. All walks of one TreeCheck share the map of
// claimed pages and the first error, so a page reached from both trees is noticed. The meta
// functions report through their why argument instead.
bool readFully(int fd, quint64 offset, char *buffer, size_t size)
{
    while (size > 0) {
        const ssize_t got = ::pread(fd, buffer, size, off_t(offset));
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the file ended before the requested bytes did, which counts as a failure just
        // like a read error.
        if (got <= 0)
            return false;
        buffer += got;
        offset += quint64(got);
        size -= size_t(got);
    }
    return true;
}

// Decodes the fields one by one and judges none of them: false means only that the page could not
// be read in full, and checkMeta() has to follow before a value is used.
bool readMeta(int fd, quint64 offset, Meta *meta)
{
    char page[MetaPageBytes];
    if (!readFully(fd, offset, page, sizeof page))
        return false;
    meta->pageNumber = readNative<size_t>(page);
    meta->pageFlags = readNative<quint16>(page + FlagsAt);
    meta->magic = readNative<quint32>(page + PageHeaderSize);
    meta->version = readNative<quint32>(page + PageHeaderSize + 4);
    for (size_t i = 0; i < 2; ++i) {
        const char *db = page + MetaDbsAt + i * DbRecordSize;
        DbRecord &record = meta->dbs[i];
        record.pad = readNative<quint32>(db);
        record.flags = readNative<quint16>(db + 4);
        record.depth = readNative<quint16>(db + 6);
        record.branchPages = readNative<size_t>(db + 8);
        record.leafPages = readNative<size_t>(db + 8 + IdSize);
        record.overflowPages = readNative<size_t>(db + 8 + 2 * IdSize);
        record.entries = readNative<size_t>(db + 8 + 3 * IdSize);
        record.root = readNative<size_t>(db + 8 + 4 * IdSize);
    }
    meta->lastPage = readNative<size_t>(page + MetaLastPageAt);
    meta->txnId = readNative<size_t>(page + MetaTxnIdAt);
    return true;
}

// The order of the tests matters: the page size is known to be a power of two from 512 to 65536
// before the file size is divided by it, and the last page is known before the roots are compared
// with it.
bool checkMeta(const Meta &meta, size_t slot, quint64 fileSize, QString *why)
{
    const size_t pageSize = meta.pageSize();
    if (meta.pageFlags != MetaPage || meta.pageNumber != slot || meta.magic != Magic) {
        *why = QStringLiteral("meta page %1 is not an LMDB meta page").arg(slot);
        return false;
    }
    if (meta.version != DataVersion) {
        *why = QStringLiteral("it has the incompatible LMDB data version %1").arg(meta.version);
        return false;
    }
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) {
        *why = QStringLiteral("meta page %1 gives the impossible page size %2")
                   .arg(slot)
                   .arg(pageSize);
        return false;
    }
    // Pages count from 0 and the two meta pages are always there. With 4096-byte pages, a file of
    // 40960 bytes has ten, so the last page may be 1 to 9.
    if (meta.lastPage < 1 || meta.lastPage >= fileSize / pageSize) {
        *why = QStringLiteral("it is truncated (%1 bytes, but meta page %2 uses %3 pages)")
                   .arg(fileSize)
                   .arg(slot)
                   .arg(meta.lastPage + 1);
        return false;
    }
    // LMDB keeps environment flags in this same word, so NoSubdirFlag may be set or clear; every
    // other bit has to match.
    if ((meta.dbs[FreeDb].flags & ~NoSubdirFlag) != FreeDbFlags) {
        *why = QStringLiteral("meta page %1 gives the free-page tree the flags %2")
                   .arg(slot)
                   .arg(meta.dbs[FreeDb].flags, 0, 16);
        return false;
    }
    for (const DbRecord &db : meta.dbs) {
        const bool empty = db.root == InvalidPage;
        // No root and depth 0 must go together. A real root lies after meta pages 0 and 1, and the
        // depth limit also bounds the recursion of checkPage().
        if (empty != (db.depth == 0) || db.depth > MaxDepth
            || (!empty && (db.root < 2 || db.root > meta.lastPage))) {
            *why = QStringLiteral("meta page %1 describes an impossible tree").arg(slot);
            return false;
        }
    }
    return true;
}

bool checkMetaPages(int fd, quint64 fileSize, QString *why)
{
    Meta first;
    Meta second;
    if (!readMeta(fd, 0, &first)) {
        *why = QStringLiteral("it is too short to be a cache");
        return false;
    }
    if (!checkMeta(first, 0, fileSize, why))
        return false;
    // The second meta page starts one page size into the file, so its place is known only once the
    // first has passed.
    if (!readMeta(fd, first.pageSize(), &second)) {
        *why = QStringLiteral("it is too short to be a cache");
        return false;
    }
    if (!checkMeta(second, 1, fileSize, why))
        return false;
    if (second.pageSize() != first.pageSize()) {
        *why = QStringLiteral("its meta pages disagree on the page size");
        return false;
    }
    return true;
}

// One flag for each page from 0 to lastPage, so a page number indexes the map directly.
TreeCheck::TreeCheck(int fd, size_t pageSize, size_t lastPage, int maxKeySize)
    : mFd(fd)
    , mPageSize(pageSize)
    , mLastPage(lastPage)
    , mMaxKeySize(size_t(maxKeySize))
    , mClaimed(lastPage + 1, false)
{ }

// Tallies the pages and entries actually reached and compares them with the record. An empty tree
// is not walked, so its record must show zero for all four counts.
bool TreeCheck::checkDb(const DbRecord &db, bool freeDb)
{
    Counts counts;
    if (db.root != InvalidPage
        && !checkPage(db.root, 1, db.depth, freeDb, &counts, nullptr, nullptr))
        return false;
    if (counts.branch != db.branchPages || counts.leaf != db.leafPages
        || counts.overflow != db.overflowPages || counts.entries != db.entries)
        return fail(QStringLiteral("the page counts of the %1 tree do not match its pages")
                        .arg(freeDb ? QStringLiteral("free-page") : QStringLiteral("main")));
    return true;
}

// Keeps the first reason, the one closest to the cause, and returns false so that callers can
// report and leave in one statement.
bool TreeCheck::fail(const QString &why)
{
    if (mError.isEmpty())
        mError = why;
    return false;
}

bool TreeCheck::read(quint64 offset, char *buffer, size_t size)
{
    return readFully(mFd, offset, buffer, size)
        || fail(QStringLiteral("it cannot be read at offset %1").arg(offset));
}

// Callers must have checked that the whole run ends at or before mLastPage, as the map is indexed
// unchecked. Because a second claim fails, a tree whose pages point back at each other cannot be
// walked forever.
bool TreeCheck::claim(size_t first, size_t count)
{
    for (size_t page = first; page < first + count; ++page) {
        if (mClaimed[page])
            return fail(QStringLiteral("page %1 is used twice").arg(page));
        mClaimed[page] = true;
    }
    return true;
}

bool TreeCheck::checkFreeList(const char *ids, size_t size)
{
    // The first word holds the number of ids after it. With 8-byte ids, a list of three pages
    // takes 32 bytes and starts with 32 / 8 - 1 = 3. The size is tested first so that this word is
    // there to read.
    if (size < IdSize || size % IdSize != 0 || readNative<size_t>(ids) != size / IdSize - 1)
        return fail(QStringLiteral("a free-page list has a wrong length"));
    // Starting one past the last page lets the same comparison bound the first id and enforce
    // strict descent for the rest.
    size_t previous = mLastPage + 1; // LMDB keeps these lists in descending order
    for (size_t i = 1; i < size / IdSize; ++i) {
        const size_t page = readNative<size_t>(ids + i * IdSize);
        if (page < 2 || page >= previous)
            return fail(QStringLiteral("a free-page list holds a wrong page number"));
        if (!claim(page, 1))
            return false;
        previous = page;
    }
    return true;
}

/// LMDB's key order: bytes for the main tree, native integers (transaction ids) for the free one.
bool TreeCheck::keyLess(const QByteArray &a, const QByteArray &b, bool freeDb)
{
    // Bytes would misplace integers on a little-endian machine: 256 is stored as 00 01 and would
    // sort before 1, stored as 01 00. Keys of another size fall through to byte order here and are
    // refused later by checkLeafNode().
    if (freeDb && a.size() == int(IdSize) && b.size() == int(IdSize))
        return readNative<size_t>(a.constData()) < readNative<size_t>(b.constData());
    return a < b;
}

/// Reads node @p index of a tree page, which must lie between the page's upper bound and end.
bool TreeCheck::readNode(
    size_t number, const char *page, size_t index, size_t upper, bool leaf, Node *node)
{
    node->at = readNative<quint16>(page + PageHeaderSize + 2 * index);
    // The node header must fit in the page before any of its fields are read below.
    if (node->at < upper || node->at % 2 != 0 || node->at + NodeHeaderSize > mPageSize)
        return fail(QStringLiteral("page %1 has a node outside it").arg(number));
    const char *header = page + node->at;
    // The first two 16-bit words are the low and high half of a size or page number.
    node->low = readNative<quint16>(header + (Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 0 : 2));
    node->high = readNative<quint16>(header + (Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 2 : 0));
    node->flags = readNative<quint16>(header + 4);
    const size_t keySize = readNative<quint16>(header + 6);
    if (keySize > mMaxKeySize)
        return fail(QStringLiteral("page %1 has a key of a wrong size").arg(number));
    size_t dataSize = 0;
    // A big value leaves only the number of its first overflow page in the node, while low and
    // high still give the full length. Branch nodes carry no data: there the same words hold the
    // child's page number.
    if (leaf)
        dataSize = (node->flags & BigDataNode) ? IdSize : (node->low | (size_t(node->high) << 16));
    node->size = NodeHeaderSize + keySize + dataSize;
    if (node->at + node->size > mPageSize)
        return fail(QStringLiteral("page %1 has a node outside it").arg(number));
    // The key is not copied but points into the page buffer, so the buffer must outlive the node.
    node->key = QByteArray::fromRawData(header + NodeHeaderSize, int(keySize));
    return true;
}

/// Reads the nodes of a tree page; they must tile its node area exactly, keys in order and
/// within the range the parent gives this page (null: unbounded).
bool TreeCheck::readNodes(size_t number, const char *page, bool leaf, bool freeDb,
    const QByteArray *from, const QByteArray *to, std::vector<Node> *nodes)
{
    const size_t lower = readNative<quint16>(page + LowerAt);
    const size_t upper = readNative<quint16>(page + UpperAt);
    // Two-byte node offsets fill the space from the page header to the lower bound: PageHeaderSize
    // + 6 means three nodes. A page without nodes is refused, and the offsets can neither overlap
    // the nodes nor leave the page.
    if (lower <= PageHeaderSize || lower > upper || upper > mPageSize
        || (lower - PageHeaderSize) % 2 != 0)
        return fail(QStringLiteral("page %1 has impossible bounds").arg(number));
    for (size_t i = 0; i < (lower - PageHeaderSize) / 2; ++i) {
        Node node;
        if (!readNode(number, page, i, upper, leaf, &node))
            return false;
        // The first key of a branch page is empty: it stands for the parent's bound.
        const bool firstKey = leaf ? i == 0 : i == 1;
        bool ordered = true;
        if (leaf || i > 0) {
            // Only the first real key needs comparing with the lower bound, which it may equal;
            // the later ones follow by being strictly ascending.
            if (firstKey)
                ordered = !from || !keyLess(node.key, *from, freeDb);
            else
                ordered = keyLess(nodes->back().key, node.key, freeDb);
            // The upper bound is exclusive, as a key equal to it belongs to the next sibling.
            // Between "f" and "m", a page may hold "f" and "h" but not "m".
            ordered = ordered && (!to || keyLess(node.key, *to, freeDb));
        }
        if (!ordered)
            return fail(QStringLiteral("page %1 has its keys out of order").arg(number));
        nodes->push_back(node);
    }
    return checkPacked(number, upper, *nodes);
}

/// LMDB keeps the nodes packed from the upper bound to the end of the page.
bool TreeCheck::checkPacked(size_t number, size_t upper, const std::vector<Node> &nodes)
{
    std::vector<std::pair<size_t, size_t>> spans;
    for (const Node &node : nodes)
        spans.emplace_back(node.at, (node.size + 1) & ~size_t(1));
    // The nodes arrive in key order, which says nothing about their place in the page.
    std::sort(spans.begin(), spans.end());
    size_t end = upper;
    for (const auto &span : spans) {
        // A start below the running end is an overlap, one above it a gap.
        if (span.first != end)
            return fail(QStringLiteral("page %1 has overlapping or loose nodes").arg(number));
        end += span.second;
    }
    return end == mPageSize || fail(QStringLiteral("page %1 has loose nodes").arg(number));
}

// The root is level 1 and pages at level depth must be leaves, so all leaves lie equally deep. The
// bounds from and to point at keys in the caller's nodes, which stay alive during the recursion.
bool TreeCheck::checkPage(size_t number, unsigned level, unsigned depth, bool freeDb,
    Counts *counts, const QByteArray *from, const QByteArray *to)
{
    if (number < 2 || number > mLastPage)
        return fail(QStringLiteral("a tree points at the missing page %1").arg(number));
    if (!claim(number, 1))
        return false;
    // Each level needs a buffer of its own, since the keys in nodes point into it while the
    // children are being checked.
    std::vector<char> buffer(mPageSize);
    if (!read(quint64(number) * mPageSize, buffer.data(), mPageSize))
        return false;
    const char *page = buffer.data();
    const bool leaf = level == depth;
    // Exactly the type: flags such as "dirty" would make LMDB write into the read-only map.
    const quint16 type = readNative<quint16>(page + FlagsAt);
    if (readNative<size_t>(page) != number || type != (leaf ? LeafPage : BranchPage))
        return fail(QStringLiteral("page %1 is not the tree page it should be").arg(number));
    std::vector<Node> nodes;
    if (!readNodes(number, page, leaf, freeDb, from, to, &nodes))
        return false;
    ++(leaf ? counts->leaf : counts->branch);

    for (size_t i = 0; i < nodes.size(); ++i) {
        const Node &node = nodes[i];
        if (leaf) {
            if (!checkLeafNode(number, page, node, freeDb, counts))
                return false;
            continue;
        }
        // The child's number is spread over three 16-bit words, with flags as the top one where
        // ids are wider than 32 bits. Low 5, high 1 and flags 0 give page 65541.
        quint64 child = node.low | (quint64(node.high) << 16);
        if (IdSize > 4)
            child |= quint64(node.flags) << 32;
        // A child covers the range from its own key to the next node's key; the outermost children
        // inherit this page's bounds. With keys empty, "f" and "m" on a page bounded by "a" and
        // "t", the children get a to f, f to m and m to t.
        if (!checkPage(size_t(child), level + 1, depth, freeDb, counts, i == 0 ? from : &node.key,
                i + 1 < nodes.size() ? &nodes[i + 1].key : to))
            return false;
    }
    return true;
}

/// Checks one entry of leaf page @p number, and the pages its value occupies.
bool TreeCheck::checkLeafNode(
    size_t number, const char *page, const Node &node, bool freeDb, Counts *counts)
{
    const size_t keySize = size_t(node.key.size());
    // Besides plain values only big ones are accepted, so nodes flagged as sub-databases or
    // duplicates fail. Free-tree keys are transaction ids of exactly IdSize bytes; main-tree keys
    // may not be empty.
    if ((node.flags & ~BigDataNode) != 0 || (freeDb ? keySize != IdSize : keySize == 0))
        return fail(
            QStringLiteral("page %1 holds an entry of a kind this cache never writes").arg(number));
    const size_t dataSize = node.low | (size_t(node.high) << 16);
    const char *data = page + node.at + NodeHeaderSize + keySize;
    ++counts->entries;
    // readNode() has already kept an inline value within the page. The content of a main-tree
    // value is not looked at.
    if (!(node.flags & BigDataNode))
        return !freeDb || checkFreeList(data, dataSize);
    return checkValuePages(readNative<size_t>(data), dataSize, freeDb, counts);
}

/// Checks the overflow pages from @p first that hold a value of @p dataSize bytes.
bool TreeCheck::checkValuePages(size_t first, size_t dataSize, bool freeDb, Counts *counts)
{
    if (first < 2 || first > mLastPage)
        return fail(QStringLiteral("a value points at the missing page %1").arg(first));
    char head[PageHeaderSize];
    if (!read(quint64(first) * mPageSize, head, sizeof head))
        return false;
    const size_t pages = readNative<quint32>(head + OverflowPagesAt);
    // Only the first page of a run has a header, so the count is header plus data rounded up to
    // whole pages. With a 16-byte header and 4096-byte pages, 4080 bytes give 4095 / 4096 + 1 = 1
    // page and 4081 bytes give 2.
    if (readNative<size_t>(head) != first || readNative<quint16>(head + FlagsAt) != OverflowPage
        || pages == 0 || pages > mLastPage - first + 1
        || pages != (PageHeaderSize - 1 + dataSize) / mPageSize + 1)
        return fail(QStringLiteral("the value pages at %1 do not match their entry").arg(first));
    // Comes after the range test above, which keeps the run inside the map.
    if (!claim(first, pages))
        return false;
    counts->overflow += pages;
    if (!freeDb)
        return true;
    // The length has been matched to pages within the last page number, which bounds this
    // allocation. The list runs on across page borders without further headers, so one read
    // fetches it whole.
    std::vector<char> ids(dataSize);
    return read(quint64(first) * mPageSize + PageHeaderSize, ids.data(), dataSize)
        && checkFreeList(ids.data(), dataSize);
}

} // namespace lmdbfile
