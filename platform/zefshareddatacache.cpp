#include "zefshareddatacache.h"
#include "zefplatform_debug.h"
#include "zefshareddatacache_p.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QStandardPaths>
#include <QThread>
#include <QtEndian>

#include <lmdb.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// How the cache lives in LMDB. One unnamed database holds three kinds of keys:
//   "#format"            the format record; a file without it (or with another one) is rebuilt
//   'k' + UTF-8 key      an entry whose key fits LMDB's key limit
//   'l' + SHA-256(key)   an entry with a longer key, which then also stores the full key
//   'q' + sequence (BE)  insertion order: the value is the entry key, eviction walks these first
// An entry's value is: CRC-32 (of the entry key and everything after these 4 bytes), the length
// of the stored full key, the sequence number, the stored full key, then the data.

namespace {

const QByteArray FormatKey = QByteArrayLiteral("#format");
const QByteArray FormatValue = QByteArrayLiteral("ZefSharedDataCache 1");
constexpr char PlainPrefix = 'k';
constexpr char HashedPrefix = 'l';
constexpr char OrderPrefix = 'q';
constexpr size_t RecordHeaderSize = 16;
constexpr size_t OrderKeySize = 9;
constexpr size_t MinimumCacheSize = 256 * 1024;
constexpr unsigned MaxReaders = 512;
constexpr int MaxReopens = 3;
constexpr int InsertAttempts = 8;
constexpr int FullInsertsBeforeRebuild = 3;

void (*sInsertHook)(const QString &key) = nullptr;

template <typename T> T readNative(const char *at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

MDB_val toVal(const QByteArray &bytes)
{
    MDB_val val;
    val.mv_size = size_t(bytes.size());
    val.mv_data = const_cast<char *>(bytes.constData());
    return val;
}

QByteArray orderKey(quint64 sequence)
{
    QByteArray key(int(OrderKeySize), OrderPrefix);
    qToBigEndian(sequence, key.data() + 1);
    return key;
}

bool recordSequence(const MDB_val &record, quint64 *sequence)
{
    if (record.mv_size < RecordHeaderSize)
        return false;
    *sequence = readNative<quint64>(static_cast<const char *>(record.mv_data) + 8);
    return true;
}

quint32 recordChecksum(const QByteArray &entryKey, const char *record, size_t size)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef *>(entryKey.constData()), uInt(entryKey.size()));
    return quint32(crc32(crc, reinterpret_cast<const Bytef *>(record + 4), uInt(size - 4)));
}

QString lmdbError(int rc) { return QString::fromLocal8Bit(mdb_strerror(rc)); }

/// Errors that say the file (or LMDB's view of it) cannot be trusted, as opposed to errors of
/// the surroundings such as a read-only or full folder.
bool isDamage(int rc)
{
    switch (rc) {
    case MDB_INVALID:
    case MDB_VERSION_MISMATCH:
    case MDB_CORRUPTED:
    case MDB_PAGE_NOTFOUND:
    case MDB_PANIC:
    case MDB_BAD_TXN:
    case MDB_INCOMPATIBLE:
    case MDB_BAD_VALSIZE:
    case EINVAL:
        return true;
    default:
        return false;
    }
}

/// The key under which an entry is stored: LMDB refuses keys longer than its limit, so those
/// are replaced by their hash and the full key goes into the value to be compared on lookup.
struct EntryKey
{
    EntryKey(const QString &key, int maxKeySize)
    {
        const QByteArray utf8 = key.toUtf8();
        if (utf8.size() + 1 <= maxKeySize) {
            entryKey = QByteArray(1, PlainPrefix) + utf8;
        } else {
            entryKey = QByteArray(1, HashedPrefix)
                + QCryptographicHash::hash(utf8, QCryptographicHash::Sha256);
            storedKey = utf8;
        }
    }
    QByteArray entryKey;
    QByteArray storedKey; // empty unless the key was hashed
};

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

bool readFully(int fd, quint64 offset, char *buffer, size_t size)
{
    while (size > 0) {
        const ssize_t got = ::pread(fd, buffer, size, off_t(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        buffer += got;
        offset += quint64(got);
        size -= size_t(got);
    }
    return true;
}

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

/// Checks what LMDB reads of a meta page before trusting it; false with @p why otherwise.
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
    if (meta.lastPage < 1 || meta.lastPage >= fileSize / pageSize) {
        *why = QStringLiteral("it is truncated (%1 bytes, but meta page %2 uses %3 pages)")
                   .arg(fileSize)
                   .arg(slot)
                   .arg(meta.lastPage + 1);
        return false;
    }
    for (const DbRecord &db : meta.dbs) {
        const bool empty = db.root == InvalidPage;
        if (empty != (db.depth == 0) || db.depth > MaxDepth
            || (!empty && (db.root < 2 || db.root > meta.lastPage))) {
            *why = QStringLiteral("meta page %1 describes an impossible tree").arg(slot);
            return false;
        }
    }
    return true;
}

/// Walks one database's tree, and the free list, from the file, checking every page that LMDB
/// can reach from the meta page, and that no page is used twice.
class TreeCheck
{
public:
    TreeCheck(int fd, size_t pageSize, size_t lastPage, int maxKeySize)
        : mFd(fd)
        , mPageSize(pageSize)
        , mLastPage(lastPage)
        , mMaxKeySize(size_t(maxKeySize))
        , mClaimed(lastPage + 1, false)
    { }

    bool checkDb(const DbRecord &db, bool freeDb)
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

    QString error() const { return mError; }

private:
    struct Counts
    {
        size_t branch = 0, leaf = 0, overflow = 0, entries = 0;
    };

    bool fail(const QString &why)
    {
        if (mError.isEmpty())
            mError = why;
        return false;
    }

    bool read(quint64 offset, char *buffer, size_t size)
    {
        return readFully(mFd, offset, buffer, size)
            || fail(QStringLiteral("it cannot be read at offset %1").arg(offset));
    }

    bool claim(size_t first, size_t count)
    {
        for (size_t page = first; page < first + count; ++page) {
            if (mClaimed[page])
                return fail(QStringLiteral("page %1 is used twice").arg(page));
            mClaimed[page] = true;
        }
        return true;
    }

    bool checkFreeList(const char *ids, size_t size)
    {
        if (size < IdSize || size % IdSize != 0 || readNative<size_t>(ids) != size / IdSize - 1)
            return fail(QStringLiteral("a free-page list has a wrong length"));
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

    struct Node
    {
        size_t at, size;
        quint16 flags;
        quint32 low, high;
        QByteArray key; // points into the page buffer
    };

    /// LMDB's key order: bytes for the main tree, native integers (transaction ids) for the free
    /// one.
    static bool keyLess(const QByteArray &a, const QByteArray &b, bool freeDb)
    {
        if (freeDb && a.size() == int(IdSize) && b.size() == int(IdSize))
            return readNative<size_t>(a.constData()) < readNative<size_t>(b.constData());
        return a < b;
    }

    /// Reads the nodes of a tree page; they must tile its node area exactly, keys in order and
    /// within the range the parent gives this page (null: unbounded).
    bool readNodes(size_t number, const char *page, bool leaf, bool freeDb, const QByteArray *from,
        const QByteArray *to, std::vector<Node> *nodes)
    {
        const size_t lower = readNative<quint16>(page + LowerAt);
        const size_t upper = readNative<quint16>(page + UpperAt);
        if (lower <= PageHeaderSize || lower > upper || upper > mPageSize
            || (lower - PageHeaderSize) % 2 != 0)
            return fail(QStringLiteral("page %1 has impossible bounds").arg(number));
        for (size_t i = 0; i < (lower - PageHeaderSize) / 2; ++i) {
            Node node;
            node.at = readNative<quint16>(page + PageHeaderSize + 2 * i);
            if (node.at < upper || node.at % 2 != 0 || node.at + NodeHeaderSize > mPageSize)
                return fail(QStringLiteral("page %1 has a node outside it").arg(number));
            const char *header = page + node.at;
            // The first two 16-bit words are the low and high half of a size or page number.
            node.low = readNative<quint16>(header + (Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 0 : 2));
            node.high = readNative<quint16>(header + (Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 2 : 0));
            node.flags = readNative<quint16>(header + 4);
            const size_t keySize = readNative<quint16>(header + 6);
            if (keySize > mMaxKeySize)
                return fail(QStringLiteral("page %1 has a key of a wrong size").arg(number));
            size_t dataSize = 0;
            if (leaf)
                dataSize
                    = (node.flags & BigDataNode) ? IdSize : (node.low | (size_t(node.high) << 16));
            node.size = NodeHeaderSize + keySize + dataSize;
            if (node.at + node.size > mPageSize)
                return fail(QStringLiteral("page %1 has a node outside it").arg(number));
            node.key = QByteArray::fromRawData(header + NodeHeaderSize, int(keySize));
            // The first key of a branch page is empty: it stands for the parent's bound.
            const bool firstKey = leaf ? i == 0 : i == 1;
            bool ordered = true;
            if (leaf || i > 0) {
                if (firstKey)
                    ordered = !from || !keyLess(node.key, *from, freeDb);
                else
                    ordered = keyLess(nodes->back().key, node.key, freeDb);
                ordered = ordered && (!to || keyLess(node.key, *to, freeDb));
            }
            if (!ordered)
                return fail(QStringLiteral("page %1 has its keys out of order").arg(number));
            nodes->push_back(node);
        }
        // LMDB keeps the nodes packed from the upper bound to the end of the page.
        std::vector<std::pair<size_t, size_t>> spans;
        for (const Node &node : *nodes)
            spans.emplace_back(node.at, (node.size + 1) & ~size_t(1));
        std::sort(spans.begin(), spans.end());
        size_t end = upper;
        for (const auto &span : spans) {
            if (span.first != end)
                return fail(QStringLiteral("page %1 has overlapping or loose nodes").arg(number));
            end += span.second;
        }
        return end == mPageSize || fail(QStringLiteral("page %1 has loose nodes").arg(number));
    }

    bool checkPage(size_t number, unsigned level, unsigned depth, bool freeDb, Counts *counts,
        const QByteArray *from, const QByteArray *to)
    {
        if (number < 2 || number > mLastPage)
            return fail(QStringLiteral("a tree points at the missing page %1").arg(number));
        if (!claim(number, 1))
            return false;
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
            if (!leaf) {
                quint64 child = node.low | (quint64(node.high) << 16);
                if (IdSize > 4)
                    child |= quint64(node.flags) << 32;
                if (!checkPage(size_t(child), level + 1, depth, freeDb, counts,
                        i == 0 ? from : &node.key, i + 1 < nodes.size() ? &nodes[i + 1].key : to))
                    return false;
                continue;
            }
            const size_t keySize = size_t(node.key.size());
            if ((node.flags & ~BigDataNode) != 0 || (freeDb ? keySize != IdSize : keySize == 0))
                return fail(
                    QStringLiteral("page %1 holds an entry of a kind this cache never writes")
                        .arg(number));
            const size_t dataSize = node.low | (size_t(node.high) << 16);
            const char *data = page + node.at + NodeHeaderSize + keySize;
            ++counts->entries;
            if (!(node.flags & BigDataNode)) {
                if (freeDb && !checkFreeList(data, dataSize))
                    return false;
                continue;
            }
            const size_t first = readNative<size_t>(data);
            if (first < 2 || first > mLastPage)
                return fail(QStringLiteral("a value points at the missing page %1").arg(first));
            char head[PageHeaderSize];
            if (!read(quint64(first) * mPageSize, head, sizeof head))
                return false;
            const size_t pages = readNative<quint32>(head + OverflowPagesAt);
            if (readNative<size_t>(head) != first
                || readNative<quint16>(head + FlagsAt) != OverflowPage || pages == 0
                || pages > mLastPage - first + 1
                || pages != (PageHeaderSize - 1 + dataSize) / mPageSize + 1)
                return fail(
                    QStringLiteral("the value pages at %1 do not match their entry").arg(first));
            if (!claim(first, pages))
                return false;
            counts->overflow += pages;
            if (freeDb) {
                std::vector<char> ids(dataSize);
                if (!read(quint64(first) * mPageSize + PageHeaderSize, ids.data(), dataSize)
                    || !checkFreeList(ids.data(), dataSize))
                    return false;
            }
        }
        return true;
    }

    const int mFd;
    const size_t mPageSize;
    const size_t mLastPage;
    const size_t mMaxKeySize;
    std::vector<bool> mClaimed;
    QString mError;
};

} // namespace lmdbfile

enum class Verdict {
    Sound, // open and usable
    Damaged, // the file must be rebuilt
    Unusable, // the folder or file cannot be used: the cache stays empty
    Unformatted, // a new, empty file: the format record is still to be written
    Moved, // writers reused the snapshot's meta page while it was read: look again
};

Verdict verdictFor(int rc) { return isDamage(rc) ? Verdict::Damaged : Verdict::Unusable; }

/// What LMDB's own open reads of the file, checked before it does: a broken page size or
/// last-page number would already make mdb_env_open() misbehave.
Verdict checkFileBeforeOpen(const QByteArray &file, QString *why)
{
    struct stat info;
    if (::stat(file.constData(), &info) != 0) {
        if (errno == ENOENT)
            return Verdict::Sound;
        *why = QString::fromLocal8Bit(std::strerror(errno));
        return Verdict::Unusable;
    }
    if (S_ISDIR(info.st_mode)) {
        *why = QStringLiteral("a folder stands at its place");
        return Verdict::Unusable;
    }
    if (!S_ISREG(info.st_mode)) {
        *why = QStringLiteral("it is not a regular file");
        return Verdict::Damaged;
    }
    if (info.st_size == 0)
        return Verdict::Sound; // LMDB lays out an empty file as a new one
    const int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        *why = QString::fromLocal8Bit(std::strerror(errno));
        return Verdict::Unusable;
    }
    const quint64 size = quint64(info.st_size);
    Verdict verdict = Verdict::Sound;
    lmdbfile::Meta first;
    lmdbfile::Meta second;
    if (!lmdbfile::readMeta(fd, 0, &first)) {
        *why = QStringLiteral("it is too short to be a cache");
        verdict = Verdict::Damaged;
    } else if (!lmdbfile::checkMeta(first, 0, size, why)) {
        verdict = Verdict::Damaged;
    } else if (!lmdbfile::readMeta(fd, first.pageSize(), &second)) {
        *why = QStringLiteral("it is too short to be a cache");
        verdict = Verdict::Damaged;
    } else if (!lmdbfile::checkMeta(second, 1, size, why)) {
        verdict = Verdict::Damaged;
    } else if (second.pageSize() != first.pageSize()) {
        *why = QStringLiteral("its meta pages disagree on the page size");
        verdict = Verdict::Damaged;
    }
    ::close(fd);
    return verdict;
}

/// A lock on a small file beside the cache that is never removed. Opening takes it shared,
/// rebuilding exclusive: without it, a process could pair the old lock file with the new data
/// file of another process that is rebuilding, and two writers would run unserialised.
class OpenGuard
{
public:
    explicit OpenGuard(const QByteArray &file)
        : mFd(::open(file.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        if (mFd >= 0 && !lock(LOCK_SH)) {
            ::close(mFd);
            mFd = -1;
        }
    }
    ~OpenGuard()
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    /// False when the guard cannot be had; the cache must not be rebuilt then.
    bool lockExclusive() { return mFd >= 0 && lock(LOCK_EX); }

private:
    Q_DISABLE_COPY(OpenGuard)

    bool lock(int operation)
    {
        // Holders keep it for milliseconds; a stopped holder must not hang the application.
        QDeadlineTimer deadline(5000);
        while (::flock(mFd, operation | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || deadline.hasExpired())
                return false;
            QThread::usleep(500);
        }
        return true;
    }

    int mFd;
};

} // namespace

/// One open cache file, shared by every handle of this process that names it: LMDB must not
/// have the same file open twice in one process.
class ZefSharedDataStore
{
public:
    ZefSharedDataStore(const QString &path, size_t mapSize)
        : mPath(path)
        , mFile(QFile::encodeName(path))
        , mLockFile(mFile + "-lock")
        , mGuardFile(mFile + "-guard")
        , mMapSize(mapSize)
    {
        open(false);
    }

    ~ZefSharedDataStore() { closeEnv(); }

    bool insert(const QString &key, const QByteArray &data);
    bool find(const QString &key, QByteArray *destination);
    void clear();

private:
    Q_DISABLE_COPY(ZefSharedDataStore)

    void open(bool rebuild);
    Verdict tryOpen(QString *why);
    Verdict checkStructure(MDB_txn *txn, QString *why);
    Verdict checkFormat(MDB_txn *txn, QString *why);
    Verdict writeFormat(QString *why);
    void closeEnv();
    bool usable();
    void readGeometry();
    int leaveRoomInLargerFile();
    int beginTxn(unsigned flags, MDB_txn **txn);
    MDB_txn *beginRead();
    void noteFailure(int rc, const char *operation);
    int writeEntry(MDB_txn *txn, const EntryKey &entry, const QByteArray &data, size_t recordSize);
    int evictUntil(MDB_txn *txn, size_t usedPagesLimit);
    int makeRoom(int attempt);
    int insertEvicting(
        const QString &key, const EntryKey &entry, const QByteArray &data, size_t recordSize);
    int nextSequence(MDB_txn *txn, quint64 *sequence);
    size_t usedPages(MDB_txn *txn) const;
    size_t pagesFor(size_t keySize, size_t recordSize) const;
    size_t budgetPages() const { return mBudgetBasePages - mBudgetBasePages / 4; }
    size_t maxRecordSize() const { return mBudgetBasePages * mPageSize / 4; }

    QMutex mMutex;
    const QString mPath;
    const QByteArray mFile;
    const QByteArray mLockFile;
    const QByteArray mGuardFile;
    const size_t mMapSize;
    MDB_env *mEnv = nullptr;
    MDB_dbi mDbi = 0;
    MDB_txn *mReadTxn = nullptr; // kept reset between finds, so it holds no snapshot
    size_t mPageSize = 4096;
    size_t mMapPages = 0;
    size_t mBudgetBasePages = 0; // the size asked for, or the map when that is smaller
    int mMaxKeySize = 511;
    bool mReopen = false;
    bool mRebuild = false;
    int mFullInserts = 0; // inserts in a row that found the file full even after emptying it
    int mReopensLeft = MaxReopens;
};

void ZefSharedDataStore::open(bool rebuild)
{
    QString why = QStringLiteral("it stays full even when emptied");
    if (!QDir().mkpath(QFileInfo(mPath).absolutePath())) {
        qCWarning(ZEFPLATFORM).noquote()
            << "The shared data cache" << mPath
            << "cannot be used (its folder cannot be created); it stays empty";
        return;
    }
    OpenGuard guard(mGuardFile);
    Verdict verdict = rebuild ? Verdict::Damaged : tryOpen(&why);
    if (verdict == Verdict::Damaged && guard.lockExclusive()) {
        // Another process may have rebuilt it while this one waited for the exclusive lock.
        if (!rebuild)
            verdict = tryOpen(&why);
        if (verdict == Verdict::Damaged) {
            qCWarning(ZEFPLATFORM).noquote()
                << "Rebuilding the shared data cache" << mPath << "because" << why;
            closeEnv();
            ::unlink(mFile.constData());
            ::unlink(mLockFile.constData());
            verdict = tryOpen(&why);
        }
    }
    if (verdict != Verdict::Sound) {
        closeEnv();
        qCWarning(ZEFPLATFORM).noquote()
            << "The shared data cache" << mPath << "cannot be used (" + why + "); it stays empty";
    }
}

Verdict ZefSharedDataStore::tryOpen(QString *why)
{
    closeEnv();
    Verdict verdict = checkFileBeforeOpen(mFile, why);
    if (verdict != Verdict::Sound)
        return verdict;
    int rc = mdb_env_create(&mEnv);
    if (rc != 0) {
        mEnv = nullptr;
        *why = lmdbError(rc);
        return Verdict::Unusable;
    }
    mdb_env_set_mapsize(mEnv, mMapSize);
    mdb_env_set_maxreaders(mEnv, MaxReaders);
    // No sync: a cache may lose its last entries when the machine crashes; a crashed process
    // loses nothing that was committed, and a damaged file is caught by the checks below.
    rc = mdb_env_open(mEnv, mFile.constData(), MDB_NOSUBDIR | MDB_NOSYNC | MDB_NOTLS, 0600);
    if (rc == 0) {
        int dead = 0;
        if (mdb_reader_check(mEnv, &dead) == 0 && dead > 0)
            qCDebug(ZEFPLATFORM) << "Cleared" << dead << "stale reader slots of" << mPath;
        rc = leaveRoomInLargerFile();
    }
    // The check reads a snapshot, which LMDB keeps in place until the transaction ends, so it
    // needs no writer lock: a writer stuck in another process does not block the open.
    verdict = Verdict::Moved;
    for (int attempt = 0; rc == 0 && verdict == Verdict::Moved && attempt < 5; ++attempt) {
        MDB_txn *txn = nullptr;
        rc = mdb_txn_begin(mEnv, nullptr, MDB_RDONLY, &txn);
        if (rc != 0)
            break;
        verdict = checkStructure(txn, why);
        if (verdict == Verdict::Sound)
            verdict = checkFormat(txn, why);
        mdb_txn_abort(txn);
    }
    if (rc != 0) {
        *why = lmdbError(rc);
        verdict = verdictFor(rc);
    } else if (verdict == Verdict::Moved) {
        verdict = Verdict::Damaged;
    } else if (verdict == Verdict::Unformatted) {
        verdict = writeFormat(why);
    }
    if (verdict == Verdict::Sound)
        readGeometry();
    else
        closeEnv();
    return verdict;
}

Verdict ZefSharedDataStore::checkStructure(MDB_txn *txn, QString *why)
{
    int fd = -1;
    struct stat info;
    MDB_stat envStat;
    if (mdb_env_get_fd(mEnv, &fd) != 0 || ::fstat(fd, &info) != 0
        || mdb_env_stat(mEnv, &envStat) != 0) {
        *why = QStringLiteral("its file cannot be examined");
        return Verdict::Unusable;
    }
    // A snapshot works from the meta page of its transaction: the one of the two slots that the
    // transaction number picks.
    const size_t txnId = mdb_txn_id(txn);
    const size_t slot = txnId & 1;
    lmdbfile::Meta meta;
    if (!lmdbfile::readMeta(fd, quint64(slot) * envStat.ms_psize, &meta)) {
        *why = QStringLiteral("its meta page cannot be read");
        return Verdict::Damaged;
    }
    if (meta.txnId != txnId) {
        *why = QStringLiteral("its meta page does not match its lock file");
        return Verdict::Moved;
    }
    if (!lmdbfile::checkMeta(meta, slot, quint64(info.st_size), why))
        return Verdict::Damaged;
    if (meta.pageSize() != envStat.ms_psize) {
        *why = QStringLiteral("its meta page does not match its lock file");
        return Verdict::Damaged;
    }
    if (meta.dbs[lmdbfile::MainDb].flags != 0) {
        *why = QStringLiteral("it is an LMDB file of another kind");
        return Verdict::Damaged;
    }
    lmdbfile::TreeCheck check(fd, envStat.ms_psize, meta.lastPage, mdb_env_get_maxkeysize(mEnv));
    if (!check.checkDb(meta.dbs[lmdbfile::FreeDb], true)
        || !check.checkDb(meta.dbs[lmdbfile::MainDb], false)) {
        *why = check.error();
        return Verdict::Damaged;
    }
    return Verdict::Sound;
}

Verdict ZefSharedDataStore::checkFormat(MDB_txn *txn, QString *why)
{
    int rc = mdb_dbi_open(txn, nullptr, 0, &mDbi);
    MDB_val key = toVal(FormatKey);
    MDB_val value;
    if (rc == 0)
        rc = mdb_get(txn, mDbi, &key, &value);
    if (rc == 0) {
        if (value.mv_size == size_t(FormatValue.size())
            && std::memcmp(value.mv_data, FormatValue.constData(), value.mv_size) == 0)
            return Verdict::Sound;
        *why = QStringLiteral("it was written in another format");
        return Verdict::Damaged;
    }
    MDB_stat stat;
    if (rc == MDB_NOTFOUND && (rc = mdb_stat(txn, mDbi, &stat)) == 0) {
        if (stat.ms_entries == 0)
            return Verdict::Unformatted;
        *why = QStringLiteral("it holds foreign data");
        return Verdict::Damaged;
    }
    *why = lmdbError(rc);
    return verdictFor(rc);
}

Verdict ZefSharedDataStore::writeFormat(QString *why)
{
    MDB_txn *txn = nullptr;
    int rc = mdb_txn_begin(mEnv, nullptr, 0, &txn);
    if (rc != 0) {
        *why = lmdbError(rc);
        return verdictFor(rc);
    }
    // Another process may have formatted the file since the snapshot was checked.
    Verdict verdict = checkFormat(txn, why);
    if (verdict != Verdict::Unformatted) {
        mdb_txn_abort(txn);
        return verdict;
    }
    MDB_val key = toVal(FormatKey);
    MDB_val value = toVal(FormatValue);
    rc = mdb_put(txn, mDbi, &key, &value, 0);
    if (rc == 0) {
        rc = mdb_txn_commit(txn); // frees the transaction whatever the outcome
    } else {
        mdb_txn_abort(txn);
    }
    if (rc == 0)
        return Verdict::Sound;
    *why = lmdbError(rc);
    return verdictFor(rc);
}

int ZefSharedDataStore::leaveRoomInLargerFile()
{
    // A file grown under a larger size than this process asks for is mapped only as far as it
    // reaches, which leaves LMDB no page to work with, not even for evicting. Map a quarter more;
    // the budget still follows the size asked for, so the entries shrink to fit it.
    MDB_envinfo info;
    MDB_stat stat;
    if (mdb_env_info(mEnv, &info) != 0 || mdb_env_stat(mEnv, &stat) != 0)
        return 0;
    const size_t reach = (info.me_last_pgno + 1) * stat.ms_psize;
    if (reach < mMapSize)
        return 0;
    return mdb_env_set_mapsize(mEnv, reach + std::max<size_t>(reach / 4, 64 * stat.ms_psize));
}

void ZefSharedDataStore::readGeometry()
{
    MDB_envinfo info;
    MDB_stat stat;
    if (mdb_env_info(mEnv, &info) == 0 && mdb_env_stat(mEnv, &stat) == 0 && stat.ms_psize > 0) {
        mPageSize = stat.ms_psize;
        mMapPages = info.me_mapsize / stat.ms_psize;
        mBudgetBasePages = std::min(mMapPages, mMapSize / stat.ms_psize);
    }
    mMaxKeySize = mdb_env_get_maxkeysize(mEnv);
}

void ZefSharedDataStore::closeEnv()
{
    if (mReadTxn) {
        mdb_txn_abort(mReadTxn);
        mReadTxn = nullptr;
    }
    if (mEnv) {
        mdb_env_close(mEnv);
        mEnv = nullptr;
    }
}

bool ZefSharedDataStore::usable()
{
    if (mReopen || mRebuild) {
        const bool rebuild = mRebuild;
        mReopen = mRebuild = false;
        closeEnv();
        // A file that keeps failing is given up on rather than reopened on every call.
        if (mReopensLeft > 0) {
            --mReopensLeft;
            open(rebuild);
        }
    }
    return mEnv != nullptr;
}

int ZefSharedDataStore::beginTxn(unsigned flags, MDB_txn **txn)
{
    int rc = mdb_txn_begin(mEnv, nullptr, flags, txn);
    if (rc == MDB_MAP_RESIZED) {
        // Another process grew the file past this process's map: adopt its size.
        if (mReadTxn) {
            mdb_txn_abort(mReadTxn);
            mReadTxn = nullptr;
        }
        rc = mdb_env_set_mapsize(mEnv, 0);
        if (rc == 0) {
            readGeometry();
            rc = mdb_txn_begin(mEnv, nullptr, flags, txn);
        }
    } else if (rc == MDB_READERS_FULL) {
        int dead = 0;
        mdb_reader_check(mEnv, &dead);
        rc = mdb_txn_begin(mEnv, nullptr, flags, txn);
    }
    return rc;
}

MDB_txn *ZefSharedDataStore::beginRead()
{
    if (mReadTxn) {
        if (mdb_txn_renew(mReadTxn) == 0)
            return mReadTxn;
        mdb_txn_abort(mReadTxn);
        mReadTxn = nullptr;
    }
    MDB_txn *txn = nullptr;
    const int rc = beginTxn(MDB_RDONLY, &txn);
    if (rc != 0) {
        noteFailure(rc, "find");
        return nullptr;
    }
    return mReadTxn = txn;
}

void ZefSharedDataStore::noteFailure(int rc, const char *operation)
{
    if (isDamage(rc)) {
        qCWarning(ZEFPLATFORM).noquote()
            << "The shared data cache" << mPath << "failed in" << operation
            << "(" + lmdbError(rc) + "); checking it again";
        mReopen = true;
    } else {
        qCDebug(ZEFPLATFORM).noquote() << "The shared data cache" << mPath << "failed in"
                                       << operation << "(" + lmdbError(rc) + ")";
    }
}

size_t ZefSharedDataStore::usedPages(MDB_txn *txn) const
{
    MDB_stat stat;
    if (mdb_stat(txn, mDbi, &stat) != 0)
        return 0;
    return stat.ms_branch_pages + stat.ms_leaf_pages + stat.ms_overflow_pages;
}

size_t ZefSharedDataStore::pagesFor(size_t keySize, size_t recordSize) const
{
    // LMDB moves a value to pages of its own when the node would not fit twice in a page.
    const size_t nodeMax = (((mPageSize - lmdbfile::PageHeaderSize) / 2) & ~size_t(1)) - 2;
    if (lmdbfile::NodeHeaderSize + keySize + recordSize <= nodeMax)
        return 1;
    return (lmdbfile::PageHeaderSize - 1 + recordSize) / mPageSize + 1;
}

int ZefSharedDataStore::nextSequence(MDB_txn *txn, quint64 *sequence)
{
    MDB_cursor *cursor = nullptr;
    int rc = mdb_cursor_open(txn, mDbi, &cursor);
    if (rc != 0)
        return rc;
    const QByteArray after(1, char(OrderPrefix + 1));
    MDB_val key = toVal(after);
    MDB_val value;
    rc = mdb_cursor_get(cursor, &key, &value, MDB_SET_RANGE);
    if (rc == 0)
        rc = mdb_cursor_get(cursor, &key, &value, MDB_PREV);
    else if (rc == MDB_NOTFOUND)
        rc = mdb_cursor_get(cursor, &key, &value, MDB_LAST);
    *sequence = 1;
    if (rc == 0 && key.mv_size == OrderKeySize
        && *static_cast<const char *>(key.mv_data) == OrderPrefix)
        *sequence = qFromBigEndian<quint64>(static_cast<const char *>(key.mv_data) + 1) + 1;
    mdb_cursor_close(cursor);
    return rc == MDB_NOTFOUND ? 0 : rc;
}

int ZefSharedDataStore::evictUntil(MDB_txn *txn, size_t usedPagesLimit)
{
    MDB_cursor *cursor = nullptr;
    int rc = mdb_cursor_open(txn, mDbi, &cursor);
    if (rc != 0)
        return rc;
    const QByteArray orderStart(1, OrderPrefix);
    while (rc == 0 && usedPages(txn) > usedPagesLimit) {
        MDB_val key = toVal(orderStart);
        MDB_val value;
        rc = mdb_cursor_get(cursor, &key, &value, MDB_SET_RANGE);
        if (rc != 0 || key.mv_size == 0 || *static_cast<const char *>(key.mv_data) != OrderPrefix)
            break; // nothing left to evict
        const QByteArray order(static_cast<const char *>(key.mv_data), int(key.mv_size));
        const QByteArray entry(static_cast<const char *>(value.mv_data), int(value.mv_size));
        rc = mdb_cursor_del(cursor, 0);
        if (rc != 0 || entry.isEmpty()
            || (entry.at(0) != PlainPrefix && entry.at(0) != HashedPrefix))
            continue;
        // Remove the entry only if this order record was written for its current value.
        MDB_val entryKey = toVal(entry);
        MDB_val record;
        rc = mdb_get(txn, mDbi, &entryKey, &record);
        quint64 sequence = 0;
        if (rc == 0
            && (!recordSequence(record, &sequence) || order.size() != int(OrderKeySize)
                || sequence == qFromBigEndian<quint64>(order.constData() + 1)))
            rc = mdb_del(txn, mDbi, &entryKey, nullptr);
        if (rc == MDB_NOTFOUND)
            rc = 0;
    }
    mdb_cursor_close(cursor);
    return rc == MDB_NOTFOUND ? 0 : rc;
}

int ZefSharedDataStore::writeEntry(
    MDB_txn *txn, const EntryKey &entry, const QByteArray &data, size_t recordSize)
{
    MDB_val key = toVal(entry.entryKey);
    MDB_val value;
    int rc = mdb_get(txn, mDbi, &key, &value);
    if (rc == 0) {
        // Replacing: the old value goes first, so that it counts as free room below.
        quint64 oldSequence = 0;
        if (recordSequence(value, &oldSequence)) {
            const QByteArray oldOrder = orderKey(oldSequence);
            MDB_val oldOrderKey = toVal(oldOrder);
            rc = mdb_del(txn, mDbi, &oldOrderKey, nullptr);
            if (rc != 0 && rc != MDB_NOTFOUND)
                return rc;
        }
        rc = mdb_del(txn, mDbi, &key, nullptr);
    } else if (rc == MDB_NOTFOUND) {
        rc = 0;
    }
    const size_t needed = pagesFor(size_t(entry.entryKey.size()), recordSize) + 4;
    if (rc == 0)
        rc = evictUntil(txn, budgetPages() > needed ? budgetPages() - needed : 0);
    quint64 sequence = 0;
    if (rc == 0)
        rc = nextSequence(txn, &sequence);
    if (rc != 0)
        return rc;

    value.mv_size = recordSize;
    value.mv_data = nullptr;
    rc = mdb_put(txn, mDbi, &key, &value, MDB_RESERVE);
    if (rc != 0)
        return rc;
    char *record = static_cast<char *>(value.mv_data);
    const quint32 storedKeySize = quint32(entry.storedKey.size());
    std::memcpy(record + 4, &storedKeySize, 4);
    std::memcpy(record + 8, &sequence, 8);
    std::memcpy(record + RecordHeaderSize, entry.storedKey.constData(), storedKeySize);
    std::memcpy(record + RecordHeaderSize + storedKeySize, data.constData(), size_t(data.size()));
    const quint32 crc = recordChecksum(entry.entryKey, record, recordSize);
    std::memcpy(record, &crc, 4);

    const QByteArray order = orderKey(sequence);
    MDB_val orderVal = toVal(order);
    MDB_val entryVal = toVal(entry.entryKey);
    return mdb_put(txn, mDbi, &orderVal, &entryVal, 0);
}

int ZefSharedDataStore::makeRoom(int attempt)
{
    // The file is full although the entries fit the budget: LMDB reuses a freed page only once
    // no reader may still see it, and readers of other processes lag a few transactions behind;
    // or the free room is split into pieces too small. Evict harder, each time in a committed
    // transaction of its own, which also lets the pages freed before become reusable.
    int dead = 0;
    mdb_reader_check(mEnv, &dead);
    if (attempt > 2)
        QThread::usleep(1000); // let the readers of the other processes move on
    MDB_txn *txn = nullptr;
    int rc = beginTxn(0, &txn);
    if (rc != 0)
        return rc;
    MDB_val key = toVal(FormatKey);
    MDB_val value = toVal(FormatValue);
    if (attempt < 2)
        rc = evictUntil(txn, usedPages(txn) / 2);
    else if (attempt == 2)
        rc = mdb_drop(txn, mDbi, 0);
    if (rc == 0)
        rc = mdb_put(txn, mDbi, &key, &value, 0);
    if (rc != 0) {
        mdb_txn_abort(txn);
        return rc;
    }
    return mdb_txn_commit(txn);
}

int ZefSharedDataStore::insertEvicting(
    const QString &key, const EntryKey &entry, const QByteArray &data, size_t recordSize)
{
    int rc = MDB_MAP_FULL;
    for (int attempt = 0; attempt < InsertAttempts && rc == MDB_MAP_FULL; ++attempt) {
        if (attempt > 0 && (rc = makeRoom(attempt - 1)) != 0 && rc != MDB_MAP_FULL)
            return rc;
        MDB_txn *txn = nullptr;
        rc = beginTxn(0, &txn);
        if (rc != 0)
            return rc;
        rc = writeEntry(txn, entry, data, recordSize);
        if (rc == 0) {
            if (sInsertHook)
                sInsertHook(key);
            rc = mdb_txn_commit(txn);
        } else {
            mdb_txn_abort(txn);
        }
    }
    return rc;
}

bool ZefSharedDataStore::insert(const QString &key, const QByteArray &data)
{
    QMutexLocker locker(&mMutex);
    if (!usable())
        return false;
    const EntryKey entry(key, mMaxKeySize);
    const size_t recordSize
        = RecordHeaderSize + size_t(entry.storedKey.size()) + size_t(data.size());
    if (recordSize > maxRecordSize()) {
        qCDebug(ZEFPLATFORM) << "The shared data cache" << mPath << "refuses a value of"
                             << data.size() << "bytes";
        return false;
    }
    const int rc = insertEvicting(key, entry, data, recordSize);
    // A file that stays full even when emptied, insert after insert, leaves LMDB no page to work
    // with (a process mapping less of it than the others fill): start over with a new file.
    mFullInserts = rc == MDB_MAP_FULL ? mFullInserts + 1 : 0;
    if (mFullInserts >= FullInsertsBeforeRebuild) {
        mFullInserts = 0;
        mRebuild = true;
    }
    if (rc != 0)
        noteFailure(rc, "insert");
    return rc == 0;
}

bool ZefSharedDataStore::find(const QString &key, QByteArray *destination)
{
    QMutexLocker locker(&mMutex);
    if (!usable())
        return false;
    const EntryKey entry(key, mMaxKeySize);
    MDB_txn *txn = beginRead();
    if (!txn)
        return false;
    MDB_val entryKey = toVal(entry.entryKey);
    MDB_val value;
    const int rc = mdb_get(txn, mDbi, &entryKey, &value);
    bool found = false;
    if (rc == 0 && value.mv_size >= RecordHeaderSize && value.mv_size <= mMapPages * mPageSize) {
        const char *record = static_cast<const char *>(value.mv_data);
        const size_t storedKeySize = readNative<quint32>(record + 4);
        found = storedKeySize == size_t(entry.storedKey.size())
            && storedKeySize <= value.mv_size - RecordHeaderSize
            && std::memcmp(record + RecordHeaderSize, entry.storedKey.constData(), storedKeySize)
                == 0
            && readNative<quint32>(record) == recordChecksum(entry.entryKey, record, value.mv_size);
        if (found && destination) {
            const size_t at = RecordHeaderSize + storedKeySize;
            *destination = QByteArray(record + at, int(value.mv_size - at));
        }
        if (!found)
            qCDebug(ZEFPLATFORM) << "The shared data cache" << mPath << "holds a damaged value for"
                                 << key;
    }
    mdb_txn_reset(txn);
    if (rc != 0 && rc != MDB_NOTFOUND)
        noteFailure(rc, "find");
    return found;
}

void ZefSharedDataStore::clear()
{
    QMutexLocker locker(&mMutex);
    if (!usable())
        return;
    MDB_txn *txn = nullptr;
    int rc = beginTxn(0, &txn);
    if (rc == 0) {
        MDB_val key = toVal(FormatKey);
        MDB_val value = toVal(FormatValue);
        rc = mdb_drop(txn, mDbi, 0);
        if (rc == 0)
            rc = mdb_put(txn, mDbi, &key, &value, 0);
        if (rc == 0)
            rc = mdb_txn_commit(txn);
        else
            mdb_txn_abort(txn);
    }
    if (rc == MDB_MAP_FULL) {
        // Emptying needs a page or two; a file too full even for that is replaced.
        mRebuild = true;
        usable();
    } else if (rc != 0) {
        noteFailure(rc, "clear");
    }
}

namespace {

std::shared_ptr<ZefSharedDataStore> acquireStore(const QString &path, size_t mapSize)
{
    // Never destroyed, so that handles living until process exit still find it.
    static QBasicMutex mutex;
    static auto *stores = new QHash<QString, std::weak_ptr<ZefSharedDataStore>>;
    QMutexLocker locker(&mutex);
    for (auto it = stores->begin(); it != stores->end();)
        it = it->expired() ? stores->erase(it) : std::next(it);
    std::shared_ptr<ZefSharedDataStore> store = stores->value(path).lock();
    if (!store) {
        store = std::make_shared<ZefSharedDataStore>(path, mapSize);
        stores->insert(path, store);
    }
    return store;
}

} // namespace

ZefSharedDataCache::ZefSharedDataCache(
    const QString &cacheName, unsigned defaultCacheSize, unsigned expectedItemSize)
    : d(new ZefSharedDataCachePrivate(this))
{
    Q_UNUSED(expectedItemSize)
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (folder.isEmpty()) {
        qCWarning(ZEFPLATFORM) << "The shared data cache" << cacheName
                               << "cannot be used (there is no cache folder); it stays empty";
        return;
    }
    QString fileName = cacheName;
    fileName.replace(QLatin1Char('/'), QLatin1Char('_'));
    const size_t pageSize = size_t(sysconf(_SC_PAGESIZE) > 0 ? sysconf(_SC_PAGESIZE) : 4096);
    size_t mapSize = std::max<size_t>(defaultCacheSize, MinimumCacheSize);
    mapSize = (mapSize + pageSize - 1) / pageSize * pageSize;
    d->mStore
        = acquireStore(folder + QLatin1Char('/') + fileName + QLatin1String(".lmdb"), mapSize);
}

ZefSharedDataCache::~ZefSharedDataCache() = default;

bool ZefSharedDataCache::insert(const QString &key, const QByteArray &data)
{
    return d->mStore && d->mStore->insert(key, data);
}

bool ZefSharedDataCache::find(const QString &key, QByteArray *destination) const
{
    return d->mStore && d->mStore->find(key, destination);
}

void ZefSharedDataCache::clear()
{
    if (d->mStore)
        d->mStore->clear();
}

void zefSetSharedDataCacheInsertHookForTests(void (*hook)(const QString &key))
{
    sInsertHook = hook;
}
