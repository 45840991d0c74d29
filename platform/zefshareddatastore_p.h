// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFSHAREDDATASTORE_P_H
#define ZEFSHAREDDATASTORE_P_H

// Internal to ZefPlatform, never installed, free to change.

#include "zefshareddatarecord_p.h"

#include <QByteArray>
#include <QMutex>
#include <QString>

#include <lmdb.h>

namespace lmdbfile {
struct Meta;
}

/// One open cache file, shared by every handle of this process that names it: LMDB must not
/// have the same file open twice in one process.
class ZefSharedDataStore
{
public:
    /// Opens @p path, checking it first and rebuilding it when damaged; a file that cannot be
    /// used leaves the store empty. @p mapSize is the size asked for, in whole pages.
    ZefSharedDataStore(const QString &path, size_t mapSize);
    ~ZefSharedDataStore();

    /// See ZefSharedDataCache::insert().
    bool insert(const QString &key, const QByteArray &data);
    /// See ZefSharedDataCache::find().
    bool find(const QString &key, QByteArray *destination);
    /// See ZefSharedDataCache::clear().
    void clear();

    /// For tests only: @p hook runs inside every insert of this process after the entry is
    /// written and before it is committed. Null removes it.
    static void setInsertHook(void (*hook)(const QString &key));

private:
    Q_DISABLE_COPY(ZefSharedDataStore)

    enum class Verdict {
        Sound, // open and usable
        Damaged, // the file must be rebuilt
        Unusable, // the folder or file cannot be used: the cache stays empty
        Unformatted, // a new, empty file: the format record is still to be written
        Moved, // writers reused the snapshot's meta page while it was read: look again
        Untrusted, // another user may have written it: the cache stays empty
    };
    using EntryKey = cacherecord::EntryKey;

    static QString lmdbError(int rc);
    static bool isDamage(int rc);
    static Verdict verdictFor(int rc);
    static Verdict checkFileBeforeOpen(const QByteArray &file, QString *why);

    void open(bool rebuild);
    bool trustsFolder(QString *why) const;
    void warnUntrusted(const QString &why) const;
    Verdict tryOpen(QString *why);
    int openEnv(Verdict *verdict, QString *why);
    Verdict checkOpenFiles(QString *why);
    bool filesCover();
    bool filesCoverSnapshot();
    void noteCutShort(const char *which);
    int checkSnapshot(Verdict *verdict, QString *why);
    Verdict checkStructure(MDB_txn *txn, QString *why);
    Verdict checkSnapshotMeta(MDB_txn *txn, int fd, quint64 fileSize, size_t pageSize,
        lmdbfile::Meta *meta, QString *why);
    Verdict checkFormat(MDB_txn *txn, QString *why);
    Verdict writeFormat(QString *why);
    void closeEnv();
    bool usable();
    void readGeometry();
    int leaveRoomInLargerFile();
    int beginTxn(unsigned flags, MDB_txn **txn);
    int startTxn(unsigned flags, MDB_txn **txn);
    MDB_txn *beginRead();
    void noteFailure(int rc, const char *operation);
    int removeOldValue(MDB_txn *txn, const QByteArray &entryKey);
    int writeEntry(MDB_txn *txn, const EntryKey &entry, const QByteArray &data, size_t recordSize);
    int evictUntil(MDB_txn *txn, size_t usedPagesLimit);
    int evictEntry(MDB_txn *txn, const QByteArray &order, const QByteArray &entry);
    int makeRoom(int attempt);
    int insertEvicting(
        const QString &key, const EntryKey &entry, const QByteArray &data, size_t recordSize);
    int nextSequence(MDB_txn *txn, quint64 *sequence);
    size_t usedPages(MDB_txn *txn) const;
    size_t pagesFor(size_t keySize, size_t recordSize) const;
    size_t budgetPages() const { return mBudgetBasePages - mBudgetBasePages / 4; }
    size_t maxRecordSize() const { return mBudgetBasePages * mPageSize / 4; }

    static constexpr int MaxReopens = 3;

    QMutex mMutex;
    const QString mPath;
    const QByteArray mFile;
    const QByteArray mLockFile;
    const QByteArray mGuardFile;
    const size_t mMapSize;
    MDB_env *mEnv = nullptr;
    MDB_dbi mDbi = 0;
    MDB_txn *mReadTxn = nullptr; // kept reset between finds, so it holds no snapshot
    int mDataFd = -1; // LMDB's own descriptor of the data file
    int mLockFd = -1; // ours, of the lock file; closed after LMDB's
    quint64 mDataBytes = 0; // the longest the data file was seen: it never gets shorter
    quint64 mLockBytes = 0; // the lock file's length when LMDB mapped it
    size_t mPageSize = 4096;
    size_t mMapPages = 0;
    size_t mBudgetBasePages = 0; // the size asked for, or the map when that is smaller
    int mMaxKeySize = 511;
    bool mReopen = false;
    bool mRebuild = false;
    int mFullInserts = 0; // inserts in a row that found the file full even after emptying it
    int mReopensLeft = MaxReopens;
};

#endif
