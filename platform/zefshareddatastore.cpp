// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Reading and writing a store: checksummed entries, and eviction in insertion order.

#include "zeflmdbfilecheck_p.h"
#include "zefplatform_debug.h"
#include "zefshareddatastore_p.h"

#include <QThread>
#include <QtEndian>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace cacherecord;

namespace {

// The last attempts wait 1, 2, 4 ... 64 ms for readers: 127 ms in all before an insert fails.
constexpr int InsertAttempts = 11;
constexpr int FullInsertsBeforeRebuild = 3;

void (*sInsertHook)(const QString &key) = nullptr;

} // namespace

void ZefSharedDataStore::setInsertHook(void (*hook)(const QString &key)) { sInsertHook = hook; }

QString ZefSharedDataStore::lmdbError(int rc) { return QString::fromLocal8Bit(mdb_strerror(rc)); }

/// Errors that say the file (or LMDB's view of it) cannot be trusted, as opposed to errors of
/// the surroundings such as a read-only or full folder.
bool ZefSharedDataStore::isDamage(int rc)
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
    if (mLockFd >= 0) {
        ::close(mLockFd);
        mLockFd = -1;
    }
    mDataFd = -1;
}

// LMDB reads both files through shared mappings, and a process that touches a page of a mapping
// that its file no longer has dies of SIGBUS. Only the user's own processes (and root) can cut
// the files short, since no other user may write them (zefcachetrust_p.h); LMDB never shortens
// them, and a rebuild makes new files. So each use first checks the lengths on the descriptors:
// a file shorter than it was is given up on, and the lock file is given back its length first,
// since closing LMDB writes to it. What remains is a file cut short between the check and the
// end of the same call, a few microseconds. Reading with pread() instead would need LMDB's
// tree walk done anew; and a SIGBUS handler would have to take over a signal of the
// application's.
bool ZefSharedDataStore::filesCover()
{
    struct stat lock;
    if (::fstat(mLockFd, &lock) != 0 || quint64(lock.st_size) < mLockBytes) {
        noteCutShort("its lock file");
        return false;
    }
    struct stat data;
    if (::fstat(mDataFd, &data) != 0 || quint64(data.st_size) < mDataBytes) {
        noteCutShort("its data file");
        return false;
    }
    mDataBytes = quint64(data.st_size);
    return true;
}

/// After a transaction began: the data file reaches as far as the newest snapshot's pages,
/// which is as far as any transaction of this process reads.
bool ZefSharedDataStore::filesCoverSnapshot()
{
    MDB_envinfo info;
    if (mdb_env_info(mEnv, &info) != 0)
        return false;
    const quint64 reach = (quint64(info.me_last_pgno) + 1) * mPageSize;
    if (reach <= mDataBytes)
        return true;
    if (!filesCover())
        return false;
    if (reach <= mDataBytes)
        return true;
    noteCutShort("its data file");
    return false;
}

void ZefSharedDataStore::noteCutShort(const char *which)
{
    qCWarning(ZEFPLATFORM).noquote()
        << "The shared data cache" << mPath << "was cut short (" << which << "); opening it again";
    mReopen = true;
    struct stat lock;
    if (::fstat(mLockFd, &lock) == 0 && quint64(lock.st_size) >= mLockBytes)
        return;
    if (::posix_fallocate(mLockFd, 0, off_t(mLockBytes)) == 0
        || ::ftruncate(mLockFd, off_t(mLockBytes)) == 0)
        return;
    // LMDB cannot be closed without touching the lost pages: its mappings are left as they are.
    mReadTxn = nullptr;
    mEnv = nullptr;
    mReopensLeft = 0;
}

bool ZefSharedDataStore::usable()
{
    if (mEnv)
        filesCover();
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
    int rc = startTxn(flags, txn);
    if (rc == 0 && !filesCoverSnapshot()) {
        mdb_txn_abort(*txn);
        rc = EIO;
    }
    return rc;
}

int ZefSharedDataStore::startTxn(unsigned flags, MDB_txn **txn)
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
        if (mdb_txn_renew(mReadTxn) == 0) {
            if (filesCoverSnapshot())
                return mReadTxn;
            mdb_txn_reset(mReadTxn);
            return nullptr;
        }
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
        rc = evictEntry(txn, order, entry);
    }
    mdb_cursor_close(cursor);
    return rc == MDB_NOTFOUND ? 0 : rc;
}

/// Removes the entry @p entry whose order record @p order was just removed.
int ZefSharedDataStore::evictEntry(MDB_txn *txn, const QByteArray &order, const QByteArray &entry)
{
    // Remove the entry only if this order record was written for its current value.
    MDB_val entryKey = toVal(entry);
    MDB_val record;
    int rc = mdb_get(txn, mDbi, &entryKey, &record);
    quint64 sequence = 0;
    if (rc == 0
        && (!recordSequence(record, &sequence) || order.size() != int(OrderKeySize)
            || sequence == qFromBigEndian<quint64>(order.constData() + 1)))
        rc = mdb_del(txn, mDbi, &entryKey, nullptr);
    return rc == MDB_NOTFOUND ? 0 : rc;
}

/// Removes the value stored under @p entryKey, if any, with its order record.
int ZefSharedDataStore::removeOldValue(MDB_txn *txn, const QByteArray &entryKey)
{
    MDB_val key = toVal(entryKey);
    MDB_val value;
    int rc = mdb_get(txn, mDbi, &key, &value);
    if (rc == MDB_NOTFOUND)
        return 0;
    if (rc != 0)
        return rc;
    quint64 oldSequence = 0;
    if (recordSequence(value, &oldSequence)) {
        const QByteArray oldOrder = orderKey(oldSequence);
        MDB_val oldOrderKey = toVal(oldOrder);
        rc = mdb_del(txn, mDbi, &oldOrderKey, nullptr);
        if (rc != 0 && rc != MDB_NOTFOUND)
            return rc;
    }
    return mdb_del(txn, mDbi, &key, nullptr);
}

int ZefSharedDataStore::writeEntry(
    MDB_txn *txn, const EntryKey &entry, const QByteArray &data, size_t recordSize)
{
    // Replacing: the old value goes first, so that it counts as free room when evicting.
    int rc = removeOldValue(txn, entry.mEntryKey);
    const size_t needed = pagesFor(size_t(entry.mEntryKey.size()), recordSize) + 4;
    if (rc == 0)
        rc = evictUntil(txn, budgetPages() > needed ? budgetPages() - needed : 0);
    quint64 sequence = 0;
    if (rc == 0)
        rc = nextSequence(txn, &sequence);
    if (rc != 0)
        return rc;

    MDB_val key = toVal(entry.mEntryKey);
    MDB_val value;
    value.mv_size = recordSize;
    value.mv_data = nullptr;
    rc = mdb_put(txn, mDbi, &key, &value, MDB_RESERVE);
    if (rc != 0)
        return rc;
    writeRecord(static_cast<char *>(value.mv_data), recordSize, entry, sequence, data);

    const QByteArray order = orderKey(sequence);
    MDB_val orderVal = toVal(order);
    MDB_val entryVal = toVal(entry.mEntryKey);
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
    // A reader descheduled on a busy machine holds its snapshot for many transactions of the
    // others: wait for it to move on, longer each time.
    if (attempt > 2)
        QThread::usleep(1000u << (attempt - 3));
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
        = RecordHeaderSize + size_t(entry.mStoredKey.size()) + size_t(data.size());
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
    MDB_val entryKey = toVal(entry.mEntryKey);
    MDB_val value;
    const int rc = mdb_get(txn, mDbi, &entryKey, &value);
    bool found = false;
    if (rc == 0 && value.mv_size >= RecordHeaderSize && value.mv_size <= mMapPages * mPageSize) {
        found = readRecord(
            entry, static_cast<const char *>(value.mv_data), value.mv_size, destination);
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
