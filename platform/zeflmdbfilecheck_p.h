// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFLMDBFILECHECK_P_H
#define ZEFLMDBFILECHECK_P_H

// Internal to ZefPlatform, never installed, free to change.

#include <QByteArray>
#include <QString>

#include <cstring>
#include <vector>

// LMDB 0.9 data files (format version 1). LMDB trusts its file: a damaged page number, node
// offset or size makes it read outside the mapping and crash. So before LMDB follows any
// pointer, the file is read here with pread() and every structure it will walk is checked.
// The layout is LMDB's native one, where page numbers and transaction ids are size_t.
namespace lmdbfile {
constexpr quint32 Magic = 0xBEEFC0DE;
constexpr quint32 DataVersion = 1;
constexpr size_t IdSize = sizeof(size_t);
constexpr size_t PageHeaderSize = IdSize + 8; // number, pad, flags, lower, upper
constexpr size_t FlagsAt = IdSize + 2;
constexpr size_t LowerAt = IdSize + 4;
constexpr size_t UpperAt = IdSize + 6;
constexpr size_t OverflowPagesAt = IdSize + 4;
constexpr quint16 BranchPage = 0x01;
constexpr quint16 LeafPage = 0x02;
constexpr quint16 OverflowPage = 0x04;
constexpr quint16 MetaPage = 0x08;
constexpr quint16 BigDataNode = 0x01;
constexpr size_t NodeHeaderSize = 8;
constexpr size_t DbRecordSize = 8 + 5 * IdSize;
constexpr size_t MetaDbsAt = PageHeaderSize + 8 + 2 * IdSize;
constexpr size_t MetaLastPageAt = MetaDbsAt + 2 * DbRecordSize;
constexpr size_t MetaTxnIdAt = MetaLastPageAt + IdSize;
constexpr size_t MetaPageBytes = MetaTxnIdAt + IdSize;
constexpr size_t InvalidPage = ~size_t(0);
constexpr unsigned MaxDepth = 32;
constexpr size_t FreeDb = 0;
constexpr size_t MainDb = 1;
// The free database's flags also hold the environment's lasting flags: integer keys, and no
// subfolder for the environments of this library. Any other bit, a duplicate-sorting one above
// all, sends LMDB down paths of a database it does not have (and to an assertion).
constexpr quint16 FreeDbFlags = 0x08;
constexpr quint16 NoSubdirFlag = 0x4000;

/// A value of type T stored in this machine's byte order at @p at, which need not be aligned.
template <typename T> T readNative(const char *at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

struct DbRecord
{
    quint32 pad = 0; // the page size, in the free database's record
    quint16 flags = 0;
    quint16 depth = 0;
    size_t branchPages = 0, leafPages = 0, overflowPages = 0, entries = 0, root = InvalidPage;
};

struct Meta
{
    size_t pageNumber = 0;
    quint16 pageFlags = 0;
    quint32 magic = 0, version = 0;
    DbRecord dbs[2];
    size_t lastPage = 0, txnId = 0;
    size_t pageSize() const { return dbs[FreeDb].pad; }
};

/// Reads @p size bytes at @p offset of @p fd; false when the file ends before or cannot be read.
bool readFully(int fd, quint64 offset, char *buffer, size_t size);
/// Reads the meta page at @p offset of @p fd into @p meta; false when it cannot be read whole.
bool readMeta(int fd, quint64 offset, Meta *meta);
/// Checks what LMDB reads of a meta page before trusting it; false with @p why otherwise.
bool checkMeta(const Meta &meta, size_t slot, quint64 fileSize, QString *why);
/// Reads and checks both meta pages of the file @p fd of @p fileSize bytes, as LMDB's own open
/// reads them; false with @p why when the file is damaged.
bool checkMetaPages(int fd, quint64 fileSize, QString *why);

/// Walks one database's tree, and the free list, from the file, checking every page that LMDB
/// can reach from the meta page, and that no page is used twice.
class TreeCheck
{
public:
    TreeCheck(int fd, size_t pageSize, size_t lastPage, int maxKeySize);

    /// Checks the tree of @p db (the free-page tree when @p freeDb); false with error() otherwise.
    bool checkDb(const DbRecord &db, bool freeDb);
    /// Why the first failed check failed; empty while all passed.
    QString error() const { return mError; }

private:
    struct Counts
    {
        size_t branch = 0, leaf = 0, overflow = 0, entries = 0;
    };

    struct Node
    {
        size_t at, size;
        quint16 flags;
        quint32 low, high;
        QByteArray key; // points into the page buffer
    };

    static bool keyLess(const QByteArray &a, const QByteArray &b, bool freeDb);

    bool fail(const QString &why);
    bool read(quint64 offset, char *buffer, size_t size);
    bool claim(size_t first, size_t count);
    bool checkFreeList(const char *ids, size_t size);
    bool readNode(
        size_t number, const char *page, size_t index, size_t upper, bool leaf, Node *node);
    bool readNodes(size_t number, const char *page, bool leaf, bool freeDb, const QByteArray *from,
        const QByteArray *to, std::vector<Node> *nodes);
    bool checkPacked(size_t number, size_t upper, const std::vector<Node> &nodes);
    bool checkPage(size_t number, unsigned level, unsigned depth, bool freeDb, Counts *counts,
        const QByteArray *from, const QByteArray *to);
    bool checkLeafNode(
        size_t number, const char *page, const Node &node, bool freeDb, Counts *counts);
    bool checkValuePages(size_t first, size_t dataSize, bool freeDb, Counts *counts);

    const int mFd;
    const size_t mPageSize;
    const size_t mLastPage;
    const size_t mMaxKeySize;
    std::vector<bool> mClaimed;
    QString mError;
};

} // namespace lmdbfile

#endif
