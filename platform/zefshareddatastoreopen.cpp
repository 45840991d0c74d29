// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Opening a store: the file is checked before LMDB trusts it, and rebuilt when damaged.

#include "zefcacheopenguard_p.h"
#include "zefcachetrust_p.h"
#include "zeflmdbfilecheck_p.h"
#include "zeflmdblockfile_p.h"
#include "zefplatform_debug.h"
#include "zefshareddatastore_p.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace cacherecord;

namespace {

constexpr unsigned MaxReaders = 512;

} // namespace

ZefSharedDataStore::ZefSharedDataStore(const QString &path, size_t mapSize)
    : mPath(path)
    , mFile(QFile::encodeName(path))
    , mLockFile(mFile + "-lock")
    , mGuardFile(mFile + "-guard")
    , mMapSize(mapSize)
{
    open(false);
}

ZefSharedDataStore::~ZefSharedDataStore() { closeEnv(); }

ZefSharedDataStore::Verdict ZefSharedDataStore::verdictFor(int rc)
{
    return isDamage(rc) ? Verdict::Damaged : Verdict::Unusable;
}

/// What LMDB's own open reads of the file, checked before it does: a broken page size or
/// last-page number would already make mdb_env_open() misbehave. Neither a link nor any other
/// kind of file is followed or opened in a way that could block.
ZefSharedDataStore::Verdict ZefSharedDataStore::checkFileBeforeOpen(
    const QByteArray &file, QString *why)
{
    struct stat info;
    if (::lstat(file.constData(), &info) != 0) {
        if (errno == ENOENT)
            return Verdict::Sound;
        *why = QString::fromLocal8Bit(std::strerror(errno));
        return Verdict::Unusable;
    }
    if (S_ISDIR(info.st_mode)) {
        *why = QStringLiteral("a folder stands at its place");
        return Verdict::Unusable;
    }
    // The user's own odd file is replaced; another user's is left alone.
    if (!S_ISREG(info.st_mode) && info.st_uid == geteuid()) {
        *why = QStringLiteral("it is not a regular file");
        return Verdict::Damaged;
    }
    *why = zefFileDistrust(info);
    if (!why->isEmpty())
        return Verdict::Untrusted;
    if (info.st_size == 0)
        return Verdict::Sound; // LMDB lays out an empty file as a new one
    const int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) {
        *why = QString::fromLocal8Bit(std::strerror(errno));
        return Verdict::Unusable;
    }
    const Verdict verdict = lmdbfile::checkMetaPages(fd, quint64(info.st_size), why)
        ? Verdict::Sound
        : Verdict::Damaged;
    ::close(fd);
    return verdict;
}

bool ZefSharedDataStore::trustsFolder(QString *why) const
{
    struct stat info;
    const QByteArray folder = QFile::encodeName(QFileInfo(mPath).absolutePath());
    if (::stat(folder.constData(), &info) != 0) {
        *why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    *why = zefFolderDistrust(info);
    return why->isEmpty();
}

/// Once for each folder in the process, however often its caches are opened.
void ZefSharedDataStore::warnUntrusted(const QString &why) const
{
    static QBasicMutex sMutex;
    static auto *sWarned = new QSet<QString>; // never destroyed: stores live until exit
    const QString folder = QFileInfo(mPath).absolutePath();
    const QMutexLocker locker(&sMutex);
    if (sWarned->contains(folder))
        return;
    sWarned->insert(folder);
    qCWarning(ZEFPLATFORM).noquote()
        << "The shared data caches in" << folder << "are not used (" + why + "); they stay empty";
}

void ZefSharedDataStore::open(bool rebuild)
{
    QString why = QStringLiteral("it stays full even when emptied");
    if (!QDir().mkpath(QFileInfo(mPath).absolutePath())) {
        qCWarning(ZEFPLATFORM).noquote()
            << "The shared data cache" << mPath
            << "cannot be used (its folder cannot be created); it stays empty";
        return;
    }
    QString distrust;
    if (!trustsFolder(&distrust)) {
        warnUntrusted(QStringLiteral("the folder: ") + distrust);
        return;
    }
    ZefCacheOpenGuard guard(mGuardFile);
    if (!guard.distrust().isEmpty()) {
        warnUntrusted(QFileInfo(mPath).fileName() + QStringLiteral("-guard: ") + guard.distrust());
        return;
    }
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
    if (verdict == Verdict::Untrusted) {
        closeEnv();
        warnUntrusted(QFileInfo(mPath).fileName() + QStringLiteral(": ") + why);
    } else if (verdict != Verdict::Sound) {
        closeEnv();
        qCWarning(ZEFPLATFORM).noquote()
            << "The shared data cache" << mPath << "cannot be used (" + why + "); it stays empty";
    }
}

ZefSharedDataStore::Verdict ZefSharedDataStore::tryOpen(QString *why)
{
    closeEnv();
    Verdict verdict = checkFileBeforeOpen(mFile, why);
    if (verdict != Verdict::Sound)
        return verdict;
    bool untrusted = false;
    mLockFd = lmdbfile::reserveLockFile(mLockFile, why, &untrusted);
    if (mLockFd < 0)
        return untrusted ? Verdict::Untrusted : Verdict::Unusable;
    int rc = mdb_env_create(&mEnv);
    if (rc != 0) {
        mEnv = nullptr;
        *why = lmdbError(rc);
        closeEnv();
        return Verdict::Unusable;
    }
    rc = openEnv(&verdict, why);
    if (rc == 0 && verdict == Verdict::Sound)
        rc = checkSnapshot(&verdict, why);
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

/// Opens the created environment on the file, and checks the files LMDB opened into
/// @p verdict; an LMDB error code, 0 when LMDB opened them.
int ZefSharedDataStore::openEnv(Verdict *verdict, QString *why)
{
    mdb_env_set_mapsize(mEnv, mMapSize);
    mdb_env_set_maxreaders(mEnv, MaxReaders);
    // No sync: a cache may lose its last entries when the machine crashes; a crashed process
    // loses nothing that was committed, and a damaged file is caught by the checks below.
    int rc = mdb_env_open(mEnv, mFile.constData(), MDB_NOSUBDIR | MDB_NOSYNC | MDB_NOTLS, 0600);
    if (rc != 0)
        return rc;
    *verdict = checkOpenFiles(why);
    if (*verdict != Verdict::Sound)
        return 0;
    int dead = 0;
    if (mdb_reader_check(mEnv, &dead) == 0 && dead > 0)
        qCDebug(ZEFPLATFORM) << "Cleared" << dead << "stale reader slots of" << mPath;
    return leaveRoomInLargerFile();
}

/// What LMDB opened, checked on its descriptors before anything is read through its mappings:
/// the files checked before the open could have been replaced since.
ZefSharedDataStore::Verdict ZefSharedDataStore::checkOpenFiles(QString *why)
{
    struct stat data;
    struct stat lock;
    struct stat lockByName;
    if (mdb_env_get_fd(mEnv, &mDataFd) != 0 || ::fstat(mDataFd, &data) != 0
        || ::fstat(mLockFd, &lock) != 0 || ::stat(mLockFile.constData(), &lockByName) != 0) {
        *why = QStringLiteral("its files cannot be examined");
        return Verdict::Unusable;
    }
    *why = zefFileDistrust(data);
    if (!why->isEmpty())
        return Verdict::Untrusted;
    if (lock.st_dev != lockByName.st_dev || lock.st_ino != lockByName.st_ino) {
        *why = QStringLiteral("its lock file was replaced while it was opened");
        return Verdict::Unusable;
    }
    mDataBytes = quint64(data.st_size);
    mLockBytes = quint64(lock.st_size);
    return Verdict::Sound;
}

/// Checks the structure and format of a snapshot of the open file into @p verdict, which stays
/// Moved when writers kept changing it; an LMDB error code, 0 when the check could run.
int ZefSharedDataStore::checkSnapshot(Verdict *verdict, QString *why)
{
    // The check reads a snapshot, which LMDB keeps in place until the transaction ends, so it
    // needs no writer lock: a writer stuck in another process does not block the open.
    int rc = 0;
    *verdict = Verdict::Moved;
    for (int attempt = 0; rc == 0 && *verdict == Verdict::Moved && attempt < 5; ++attempt) {
        MDB_txn *txn = nullptr;
        rc = mdb_txn_begin(mEnv, nullptr, MDB_RDONLY, &txn);
        if (rc != 0)
            break;
        *verdict = checkStructure(txn, why);
        if (*verdict == Verdict::Sound)
            *verdict = checkFormat(txn, why);
        mdb_txn_abort(txn);
    }
    return rc;
}

ZefSharedDataStore::Verdict ZefSharedDataStore::checkStructure(MDB_txn *txn, QString *why)
{
    int fd = -1;
    struct stat info;
    MDB_stat envStat;
    if (mdb_env_get_fd(mEnv, &fd) != 0 || ::fstat(fd, &info) != 0
        || mdb_env_stat(mEnv, &envStat) != 0) {
        *why = QStringLiteral("its file cannot be examined");
        return Verdict::Unusable;
    }
    lmdbfile::Meta meta;
    const Verdict verdict
        = checkSnapshotMeta(txn, fd, quint64(info.st_size), envStat.ms_psize, &meta, why);
    if (verdict != Verdict::Sound)
        return verdict;
    lmdbfile::TreeCheck check(fd, envStat.ms_psize, meta.lastPage, mdb_env_get_maxkeysize(mEnv));
    if (!check.checkDb(meta.dbs[lmdbfile::FreeDb], true)
        || !check.checkDb(meta.dbs[lmdbfile::MainDb], false)) {
        *why = check.error();
        return Verdict::Damaged;
    }
    return Verdict::Sound;
}

/// Reads and checks the meta page that the snapshot @p txn works from.
ZefSharedDataStore::Verdict ZefSharedDataStore::checkSnapshotMeta(
    MDB_txn *txn, int fd, quint64 fileSize, size_t pageSize, lmdbfile::Meta *meta, QString *why)
{
    // A snapshot works from the meta page of its transaction: the one of the two slots that the
    // transaction number picks.
    const size_t txnId = mdb_txn_id(txn);
    const size_t slot = txnId & 1;
    if (!lmdbfile::readMeta(fd, quint64(slot) * pageSize, meta)) {
        *why = QStringLiteral("its meta page cannot be read");
        return Verdict::Damaged;
    }
    if (meta->txnId != txnId) {
        *why = QStringLiteral("its meta page does not match its lock file");
        return Verdict::Moved;
    }
    if (!lmdbfile::checkMeta(*meta, slot, fileSize, why))
        return Verdict::Damaged;
    if (meta->pageSize() != pageSize) {
        *why = QStringLiteral("its meta page does not match its lock file");
        return Verdict::Damaged;
    }
    if (meta->dbs[lmdbfile::MainDb].flags != 0) {
        *why = QStringLiteral("it is an LMDB file of another kind");
        return Verdict::Damaged;
    }
    return Verdict::Sound;
}

ZefSharedDataStore::Verdict ZefSharedDataStore::checkFormat(MDB_txn *txn, QString *why)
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

ZefSharedDataStore::Verdict ZefSharedDataStore::writeFormat(QString *why)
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
