// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeffullfilesystem.h"
#include "zefsharedcachestress.h"
#include "zeftestenvironment.h"

#include <zefshareddatacache.h>

#include <QLoggingCategory>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <lmdb.h>

#include <csignal>
#include <memory>

#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Unsigned, like the size populate() takes, so results that go into a QByteArray length are cast
// to int first.
constexpr unsigned OneMiB = 1024 * 1024;

// Gives the path of the data file; tests append "-lock" to it for LMDB's lock file. Tests that
// move the folder with CacheFolder build their paths from that folder instead.
QString cachePath(const QString &name)
{
    return ZefTestEnvironment::instance()->cacheHome() + QLatin1Char('/') + name
        + QLatin1String(".lmdb");
}

// A file that cannot be opened gives an empty array, the same as an empty file, so callers that
// depend on the content check its size as well.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Draws once per byte, so a fixed seed gives the same bytes on each run. The draws also move the
// generator on, which means a changed size alters everything drawn after it.
QByteArray randomBytes(QRandomGenerator &random, int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

/// Points the cache folder elsewhere for one scope.
struct CacheFolder
{
    // The member is initialised before the body runs, so the old value is saved before it is
    // overwritten. Declare this before the caches that should use the folder: they are then
    // destroyed first, while the variable still points there. Processes started in the scope
    // inherit it too.
    explicit CacheFolder(const QString &folder)
        : mOld(qgetenv("XDG_CACHE_HOME"))
    {
        qputenv("XDG_CACHE_HOME", QFile::encodeName(folder));
    }
    ~CacheFolder() { qputenv("XDG_CACHE_HOME", mOld); }
    const QByteArray mOld;
};

/// Logging rules for one scope.
struct LogRules
{
    // The rules given here replace those set by an earlier call, and the destructor clears them
    // instead of bringing earlier ones back, so these scopes cannot be nested.
    explicit LogRules(const QString &rules) { QLoggingCategory::setFilterRules(rules); }
    ~LogRules() { QLoggingCategory::setFilterRules(QString()); }
};

/// Makes every write that would grow a file past @p limit bytes fail with EFBIG, as on a full
/// disk; works for root too, unlike taking away write permission.
struct FileSizeLimit
{
    // SIGXFSZ is ignored before the limit drops, because its default action would end the process
    // where the test wants write() to fail with EFBIG. Only the soft limit is lowered; the hard
    // one stays, so the destructor can raise it again without privileges. The limit covers the
    // whole process, not just the cache's files.
    explicit FileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &mOld);
        mOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit reduced = mOld;
        reduced.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &reduced);
    }
    // Undone in reverse: the limit goes up while the signal is still ignored, so at no moment can
    // a low limit meet the default action.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &mOld);
        std::signal(SIGXFSZ, mOldHandler);
    }
    rlimit mOld;
    void (*mOldHandler)(int);
};

/// Writes @p entries into the cache @p name through LMDB itself, bypassing the cache.
bool writeRawLmdb(const QString &name, const QList<QPair<QByteArray, QByteArray>> &entries)
{
    // Both pointers start as null so that the cleanup below can tell how far the chain of calls
    // got.
    MDB_env *env = nullptr;
    MDB_txn *txn = nullptr;
    MDB_dbi dbi = 0;
    // Each step runs only if the one before succeeded. MDB_NOSUBDIR makes the path name the data
    // file itself, not a folder holding it, and the null database name selects the main, unnamed
    // database.
    bool ok = mdb_env_create(&env) == 0
        && mdb_env_open(env, QFile::encodeName(cachePath(name)).constData(), MDB_NOSUBDIR, 0600)
            == 0
        && mdb_txn_begin(env, nullptr, 0, &txn) == 0 && mdb_dbi_open(txn, nullptr, 0, &dbi) == 0;
    // After a failure ok stays false and the remaining entries are skipped, which also keeps
    // mdb_put() from being called with a null transaction. LMDB's value type has no const pointer,
    // hence the casts; the bytes are only read.
    for (const auto &entry : entries) {
        MDB_val key {size_t(entry.first.size()), const_cast<char *>(entry.first.constData())};
        MDB_val value {size_t(entry.second.size()), const_cast<char *>(entry.second.constData())};
        ok = ok && mdb_put(txn, dbi, &key, &value, 0) == 0;
    }
    // Commit frees the transaction even when it fails, so there is exactly one of commit or abort.
    // The comma expression aborts and then yields false.
    if (txn)
        ok = ok ? mdb_txn_commit(txn) == 0 : (mdb_txn_abort(txn), false);
    // An environment must be closed even if opening it failed, since mdb_env_create() already
    // allocated it.
    if (env)
        mdb_env_close(env);
    return ok;
}

// ReadWrite keeps the rest of the file, where WriteOnly alone would empty it first. Only the bytes
// from the offset on are replaced, and the size stays the same if they fit inside.
bool patchFile(const QString &path, qint64 offset, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.seek(offset)
        && file.write(bytes) == bytes.size();
}

// The four bytes in the machine's own order, which is how LMDB stores its header fields.
QByteArray u32(quint32 value) { return QByteArray(reinterpret_cast<const char *>(&value), 4); }

// The macro has to be defined as a string literal when this file is compiled, since QStringLiteral
// accepts nothing else.
QString workerPath() { return QStringLiteral(ZEF_SHARED_CACHE_WORKER); }

// Runs a worker to its end and returns what it printed, without the final newline. A worker that
// cannot start or takes over 20 seconds gives a text no command prints, so the comparison in the
// caller fails and shows the reason.
QString runWorker(const QStringList &arguments)
{
    QProcess worker;
    worker.start(workerPath(), arguments);
    if (!worker.waitForFinished(20000))
        return QStringLiteral("<worker did not finish>");
    return QString::fromUtf8(worker.readAllStandardOutput()).trimmed();
}

/// Worker processes that are killed when the test ends, whatever the outcome.
struct Workers
{
    // QVERIFY leaves a test by returning, so the cleanup sits in a destructor. Waiting after the
    // kill makes sure the process has let go of the cache files before the next test runs; for a
    // worker that already ended the wait returns at once.
    ~Workers()
    {
        for (const auto &process : processes) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
    // Returns without waiting for the process to come up; callers wait for a line it prints. The
    // pointer belongs to this object and stays valid as the vector grows, because only the
    // unique_ptrs move. Entries keep the order of the start() calls, which
    // concurrentProcessesSurviveAKill() uses to find a worker by its id.
    QProcess *start(const QStringList &arguments)
    {
        processes.push_back(std::make_unique<QProcess>());
        processes.back()->start(workerPath(), arguments);
        return processes.back().get();
    }
    std::vector<std::unique_ptr<QProcess>> processes;
};

// Lines before the wanted one are dropped, and reading stops right after it, so later output is
// still there for readAllStandardOutput(). An unfinished line stays buffered until its newline
// arrives. If the line does not come, the result is false once the timeout has passed.
bool waitForLine(QProcess *process, const QByteArray &line, int timeout)
{
    QDeadlineTimer deadline(timeout);
    while (!deadline.hasExpired()) {
        while (process->canReadLine()) {
            if (process->readLine().trimmed() == line)
                return true;
        }
        // The time left can reach 0 between the loop test and this call. Keeping it at 1 or more
        // gives a short wait, and a negative value, which would mean waiting without end, can
        // never be passed.
        process->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
    return false;
}

/// Counts the warnings of one scope that start with @p start.
struct WarningCount
{
    // A message handler is a plain function without an object, so the prefix and the counter are
    // static and only one instance may exist at a time. Both are set before the handler is
    // installed, so the first message already meets the right prefix and a count of zero.
    explicit WarningCount(const QString &start)
    {
        sStart = start;
        sCount = 0;
        mPrevious = qInstallMessageHandler(&WarningCount::count);
    }
    ~WarningCount() { qInstallMessageHandler(mPrevious); }
    // Messages are not passed on to the previous handler, so nothing is printed in the scope and
    // QTest::ignoreMessage() would not see them either.
    static void count(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        if (type == QtWarningMsg && text.startsWith(sStart))
            ++sCount;
    }
    static QString sStart;
    static int sCount;
    QtMessageHandler mPrevious;
};
QString WarningCount::sStart;
int WarningCount::sCount = 0;

/// "nobody", the other user whose files root can plant; null unless the test runs as root.
const passwd *otherUser() { return geteuid() == 0 ? getpwnam("nobody") : nullptr; }

/// Whether the user's primary group is a private one: named as the user, without members.
bool hasPrivateGroup()
{
    // True for a user "dev" whose primary group is "dev" with an empty member list; false for a
    // group "users", or when either lookup finds nothing.
    const passwd *user = getpwuid(geteuid());
    const group *primary = user ? getgrgid(user->pw_gid) : nullptr;
    return primary && qstrcmp(primary->gr_name, user->pw_name) == 0
        && (!primary->gr_mem || !primary->gr_mem[0]);
}

// chmod() is not subject to the umask, so the file ends up with exactly the given bits, the sticky
// bit of 01777 included.
bool changeMode(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// An id of -1 leaves that half unchanged, which the shared group rows use to change the group
// alone. Giving a file to another user needs root, hence the otherUser() checks in the callers.
bool changeOwner(const QString &path, uid_t uid, gid_t gid)
{
    return ::lchown(QFile::encodeName(path).constData(), uid, gid) == 0;
}

} // namespace

// Tests run in one cache folder but mostly under cache names of their own, so the entries of one
// do not count against another. Rows of one data-driven test share a name; those that need a new
// file remove the old one first.
class ZefSharedDataCacheTest : public QObject
{
    Q_OBJECT

private:
    /// Fills the cache @p name with values of many sizes (in pages of their own and inline),
    /// some under keys too long for LMDB, and returns what it wrote.
    QHash<QString, QByteArray> populate(const QString &name, unsigned size = 4 * OneMiB)
    {
        // The seed is fixed, so names, sizes and bytes are the same on each run. The handle closes
        // on return, before callers read or damage the file.
        QHash<QString, QByteArray> written;
        ZefSharedDataCache cache(name, size);
        QRandomGenerator random(7);
        for (int i = 0; i < 60; ++i) {
            QString key = QStringLiteral("entry-%1").arg(i);
            // Holds for 3, 13 and so on up to 53, so 6 of the 60 keys are over 700 characters
            // long.
            if (i % 10 == 3)
                key += QString(700, QLatin1Char('x'));
            // Every third value has 40 to 1499 bytes, the others 2000 to 29999. Together they stay
            // below 1.3 MB, so with the default of 4 MiB nothing has to be evicted and
            // damagedFile() can expect all 60 back.
            const int length
                = i % 3 == 0 ? int(random.bounded(40, 1500)) : int(random.bounded(2000, 30000));
            const QByteArray value = randomBytes(random, length);
            // Only accepted values are recorded, so a refused insert is not later counted as a
            // lost entry.
            if (cache.insert(key, value))
                written.insert(key, value);
        }
        return written;
    }

    /// Every key of @p written is either missing or holds exactly its value.
    static void verifyNoWrongValue(const ZefSharedDataCache &cache,
        const QHash<QString, QByteArray> &written, int *found = nullptr)
    {
        // A failing QVERIFY2 returns from this helper only, not from the test that called it, and
        // then leaves *found unset. Callers therefore check QTest::currentTestFailed() before they
        // go on.
        int hits = 0;
        for (auto it = written.cbegin(); it != written.cend(); ++it) {
            QByteArray value;
            // A miss is allowed, since a cache may drop entries; only a wrong value is an error.
            // Callers that expect a certain number of hits compare the count themselves.
            if (!cache.find(it.key(), &value))
                continue;
            // The key is cut to 20 characters because some are over 700 long.
            QVERIFY2(value == it.value(),
                qPrintable(QStringLiteral("%1 gave %2 bytes instead of %3")
                               .arg(it.key().left(20))
                               .arg(value.size())
                               .arg(it.value().size())));
            ++hits;
        }
        if (found)
            *found = hits;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("zefshareddatacachetest"));
        // Without the worker, each test that uses a second process would fail in a way that is
        // harder to read, so this stops the run at the start.
        QVERIFY(QFileInfo(workerPath()).isExecutable());
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("value");

        QTest::newRow("short key")
            << "$zefico_edit-copy_22@1.0_noeffect_ff232629" << QByteArray("pixels");
        QTest::newRow("empty key") << QString() << QByteArray("nameless");
        QTest::newRow("empty value") << "empty" << QByteArray();
        // The length is given because the data starts with a zero byte, where a plain C string
        // would end.
        QTest::newRow("binary value") << "binary" << QByteArray("\0\1\2\xff\0", 5);
        QTest::newRow("non-ascii key")
            << QString::fromUtf8("gr\xc3\xbcn-\xe2\x9c\x93") << QByteArray("umlaut");
        // LMDB takes keys of up to 511 bytes by default, so lengths of 510 and 511 try the border
        // from both sides, and 20000 is far past it.
        QTest::newRow("key at the LMDB limit")
            << QString(510, QLatin1Char('a')) << QByteArray("limit");
        QTest::newRow("key past the LMDB limit")
            << QString(511, QLatin1Char('a')) << QByteArray("hashed");
        QTest::newRow("very long key") << QString(20000, QLatin1Char('z')) << QByteArray("long");
        QTest::newRow("value on pages of its own") << "big" << QByteArray(100000, 'b');
        // A quarter of 10 MiB is 2621440 bytes, and 100 less gives 2621340. The figure depends on
        // the size roundTrip() opens the cache with, so the two must change together.
        QTest::newRow("value of a quarter of the cache")
            << "quarter" << QByteArray(int(10 * OneMiB / 4 - 100), 'q');
    }

    void roundTrip()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, value);
        // All rows use the same file, so later rows also run with the entries of earlier ones
        // present.
        ZefSharedDataCache cache(QStringLiteral("roundtrip"), 10 * OneMiB);
        QVERIFY(cache.insert(key, value));
        // Starts with other content so that the row with the empty value shows whether find()
        // really writes the result.
        QByteArray found("untouched");
        QVERIFY(cache.find(key, &found));
        QCOMPARE(found, value);
        // A null destination asks only whether the key is present.
        QVERIFY(cache.find(key, nullptr));
    }

    void missingKeyLeavesDestination()
    {
        ZefSharedDataCache cache(QStringLiteral("missing"), OneMiB);
        // On a miss the caller's variable has to keep its content, so it gets a value that would
        // show a change.
        QByteArray found("untouched");
        QVERIFY(!cache.find(QStringLiteral("never inserted"), &found));
        QCOMPARE(found, QByteArray("untouched"));
    }

    void overwriteReplaces_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("short key") << "key";
        QTest::newRow("hashed key") << QString(900, QLatin1Char('h'));
    }

    void overwriteReplaces()
    {
        QFETCH(QString, key);
        ZefSharedDataCache cache(QStringLiteral("overwrite"), OneMiB);
        // From 50000 bytes down to 6: anything left of the longer value would show in the
        // comparison.
        QVERIFY(cache.insert(key, QByteArray(50000, 'a')));
        QVERIFY(cache.insert(key, QByteArray("second")));
        QByteArray found;
        QVERIFY(cache.find(key, &found));
        QCOMPARE(found, QByteArray("second"));
        // Overwriting the same key many times must not leak room: the cache holds 1 MiB.
        for (int i = 0; i < 200; ++i)
            QVERIFY(cache.insert(key, QByteArray(60000, char('a' + i % 26))));
        // The loop wrote 12 million bytes, over eleven times the cache size. Its last round is
        // 199, and 199 % 26 is 17, so the final value is all 'r'.
        QVERIFY(cache.find(key, &found));
        QCOMPARE(found, QByteArray(60000, char('a' + 199 % 26)));
    }

    void longKeysSharingAPrefixStayApart()
    {
        // The keys are 801 characters long and differ only in the last one, so shortening them to
        // what LMDB accepts would make them equal.
        ZefSharedDataCache cache(QStringLiteral("longkeys"), OneMiB);
        const QString prefix(800, QLatin1Char('p'));
        QVERIFY(cache.insert(prefix + QLatin1Char('1'), "one"));
        QVERIFY(cache.insert(prefix + QLatin1Char('2'), "two"));
        QByteArray found;
        QVERIFY(cache.find(prefix + QLatin1Char('1'), &found));
        QCOMPARE(found, QByteArray("one"));
        QVERIFY(cache.find(prefix + QLatin1Char('2'), &found));
        QCOMPARE(found, QByteArray("two"));
        // Shares the prefix but was not inserted, so it must miss and not return a neighbour's
        // value.
        QVERIFY(!cache.find(prefix + QLatin1Char('3'), &found));
    }

    void persistsAcrossHandles()
    {
        {
            // The inner scope closes this handle, so the later find has to read what is on disk.
            ZefSharedDataCache cache(QStringLiteral("persist"), OneMiB);
            QVERIFY(cache.insert(QStringLiteral("kept"), "value"));
        }
        // Also confirms the file names that cachePath() and the tests that damage files rely on.
        QVERIFY(QFileInfo::exists(cachePath(QStringLiteral("persist"))));
        QVERIFY(QFileInfo::exists(cachePath(QStringLiteral("persist")) + QLatin1String("-lock")));
        ZefSharedDataCache cache(QStringLiteral("persist"), OneMiB);
        QByteArray found;
        QVERIFY(cache.find(QStringLiteral("kept"), &found));
        QCOMPARE(found, QByteArray("value"));
    }

    void clearSeenBySecondHandle()
    {
        ZefSharedDataCache first(QStringLiteral("twohandles"), OneMiB);
        // LMDB does not allow one process to open the same file twice, which makes two handles on
        // one name a case of its own. This one is held by pointer so that it can be closed while
        // the first stays open.
        auto second = std::make_unique<ZefSharedDataCache>(QStringLiteral("twohandles"), OneMiB);
        QVERIFY(first.insert(QStringLiteral("a"), "1"));
        QVERIFY(second->find(QStringLiteral("a"), nullptr));
        second->clear();
        QVERIFY(!first.find(QStringLiteral("a"), nullptr));
        QVERIFY(first.insert(QStringLiteral("b"), "2"));
        second.reset(); // closes only that handle
        QVERIFY(first.find(QStringLiteral("b"), nullptr));
    }

    void secondProcess()
    {
        const QString name = QStringLiteral("crossprocess");
        // Stays open through the whole test, so both processes use the cache at the same time. The
        // worker asks for 2 MiB and this handle for 1 MiB, so the two also differ in size.
        ZefSharedDataCache cache(name, OneMiB);
        QVERIFY(cache.insert(QStringLiteral("from test"), "hello"));
        QCOMPARE(runWorker({QStringLiteral("find"), name, QStringLiteral("from test")}),
            QStringLiteral("found:hello"));
        QCOMPARE(runWorker({QStringLiteral("insert"), name, QStringLiteral("from worker"),
                     QStringLiteral("bonjour")}),
            QStringLiteral("inserted"));
        QByteArray found;
        QVERIFY(cache.find(QStringLiteral("from worker"), &found));
        QCOMPARE(found, QByteArray("bonjour"));

        // Clearing is tried in both directions: first here and seen by a worker, then by a worker
        // and seen through this open handle.
        cache.clear();
        QCOMPARE(runWorker({QStringLiteral("find"), name, QStringLiteral("from worker")}),
            QStringLiteral("missing"));
        QVERIFY(cache.insert(QStringLiteral("again"), "x"));
        QCOMPARE(runWorker({QStringLiteral("clear"), name}), QStringLiteral("cleared"));
        QVERIFY(!cache.find(QStringLiteral("again"), nullptr));
    }

    void evictionKeepsRecentEntries()
    {
        ZefSharedDataCache cache(QStringLiteral("eviction"), OneMiB);
        const int count = 1500; // 4 KiB each: six times what the cache holds
        for (int i = 0; i < count; ++i)
            QVERIFY2(cache.insert(QStringLiteral("item-%1").arg(i), QByteArray(4096, char(i))),
                qPrintable(QStringLiteral("insert %1 refused").arg(i)));
        // The last 40 entries take about 160 KiB, well within 1 MiB, so eviction has no reason to
        // have reached them.
        for (int i = count - 40; i < count; ++i) {
            QByteArray found;
            QVERIFY2(cache.find(QStringLiteral("item-%1").arg(i), &found),
                qPrintable(QString::number(i)));
            QCOMPARE(found, QByteArray(4096, char(i)));
        }
        // At most 256 values of 4 KiB fit into 1 MiB, so after 1500 inserts the first 200 must be
        // gone. Each find() adds 0 or 1 to the sum.
        int oldestKept = 0;
        for (int i = 0; i < 200; ++i)
            oldestKept += cache.find(QStringLiteral("item-%1").arg(i), nullptr);
        QCOMPARE(oldestKept, 0);
        // Eviction has to reuse room inside the file, not let it grow past the size asked for.
        QVERIFY(QFileInfo(cachePath(QStringLiteral("eviction"))).size() <= qint64(OneMiB));
    }

    void evictionWithMixedSizes()
    {
        auto cache = std::make_unique<ZefSharedDataCache>(QStringLiteral("mixed"), 2 * OneMiB);
        QRandomGenerator random(42);
        for (int i = 0; i < 400; ++i) {
            // One value in four has 100000 to 499999 bytes, the others 10 to 19999. The largest
            // stays below 524288, a quarter of 2 MiB, so no insert may be refused for its size.
            const int size = random.bounded(4) == 0 ? int(random.bounded(100000, 500000))
                                                    : int(random.bounded(10, 20000));
            const QString key = QStringLiteral("mixed-%1").arg(i);
            QVERIFY2(cache->insert(key, QByteArray(size, char(i))), qPrintable(key));
            if (i % 50 == 49) // a fresh open checks the whole file: it must find nothing wrong
                cache = std::make_unique<ZefSharedDataCache>(QStringLiteral("mixed"), 2 * OneMiB);
            // In every 50th round the entry was written through the previous handle and is read
            // through the new one.
            QByteArray found;
            QVERIFY2(cache->find(key, &found), qPrintable(key));
            QCOMPARE(found, QByteArray(size, char(i)));
        }
        QVERIFY(QFileInfo(cachePath(QStringLiteral("mixed"))).size() <= qint64(2 * OneMiB));
    }

    void oversizeValueRefused()
    {
        ZefSharedDataCache cache(QStringLiteral("oversize"), OneMiB);
        QVERIFY(cache.insert(QStringLiteral("small"), "kept"));
        // Twice the size of the cache, so no amount of eviction could make room for it.
        QVERIFY(!cache.insert(
            QStringLiteral("larger than the cache"), QByteArray(int(2 * OneMiB), 'x')));
        // Exactly a quarter, 262144 bytes, is already refused, while 261144 bytes are accepted
        // below. The border lies between the two.
        QVERIFY(!cache.insert(QStringLiteral("over a quarter"), QByteArray(int(OneMiB / 4), 'x')));
        QVERIFY(!cache.find(QStringLiteral("larger than the cache"), nullptr));
        // A refused value must not have pushed out other entries first.
        QVERIFY(cache.find(QStringLiteral("small"), nullptr));
        QVERIFY(cache.insert(
            QStringLiteral("under a quarter"), QByteArray(int(OneMiB / 4 - 1000), 'x')));
        QVERIFY(cache.find(QStringLiteral("small"), nullptr));
    }

    void tinySizeStillWorks()
    {
        // A size of 0 must still give a working cache, so the size asked for cannot be taken
        // literally. The values add up to 300000 bytes, and only the last one is required to be
        // there.
        ZefSharedDataCache cache(QStringLiteral("tiny"), 0);
        for (int i = 0; i < 100; ++i)
            QVERIFY(cache.insert(QStringLiteral("t%1").arg(i), QByteArray(3000, 't')));
        QVERIFY(cache.find(QStringLiteral("t99"), nullptr));
    }

    void smallerSizeOnALargerFile()
    {
        // Writes the file under a size of 4 MiB; the next handle asks for an eighth of that.
        populate(QStringLiteral("resized"), 4 * OneMiB);
        ZefSharedDataCache cache(QStringLiteral("resized"), 512 * 1024);
        // These values come to 2.7 million bytes, about five times 512 KiB, so eviction has to
        // work under the smaller size while the old entries are still in the file.
        for (int i = 0; i < 300; ++i)
            QVERIFY(cache.insert(QStringLiteral("r%1").arg(i), QByteArray(9000, 'r')));
        QVERIFY(cache.find(QStringLiteral("r299"), nullptr));
    }

    void damagedFile_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("warning"); // empty when the file is fine to LMDB
        QTest::addColumn<bool>("keepsEntries");

        const QString rebuilt = QStringLiteral("^Rebuilding the shared data cache");
        // LMDB takes an empty file for a new one, so there is nothing to warn about, but the
        // entries are gone.
        QTest::newRow("truncated to nothing") << "size 0" << QString() << false;
        QTest::newRow("truncated to 100 bytes") << "size 100" << rebuilt << false;
        QTest::newRow("truncated to one page") << "size 4096" << rebuilt << false;
        QTest::newRow("truncated to the meta pages") << "size 8192" << rebuilt << false;
        QTest::newRow("truncated to half") << "half" << rebuilt << false;
        QTest::newRow("last page cut off") << "minus page" << rebuilt << false;
        QTest::newRow("garbage") << "garbage" << rebuilt << false;
        QTest::newRow("first meta page zeroed") << "zero meta" << rebuilt << false;
        QTest::newRow("impossible page size") << "page size" << rebuilt << false;
        QTest::newRow("other LMDB data version") << "lmdb version" << rebuilt << false;
        QTest::newRow("other cache format") << "format" << rebuilt << false;
        QTest::newRow("foreign LMDB file") << "foreign" << rebuilt << false;
        QTest::newRow("free-page tree sorting duplicates") << "free flags" << rebuilt << false;
        // Values live in the data file alone. With no other process holding the cache, LMDB sets
        // up the lock file again, so all entries survive.
        QTest::newRow("lock file garbage") << "lock garbage" << QString() << true;
    }

    void damagedFile()
    {
        QFETCH(QString, damage);
        QFETCH(QString, warning);
        QFETCH(bool, keepsEntries);
        const QString name = QStringLiteral("damaged");
        const QString path = cachePath(name);
        // Each row starts from new files, so damage done by the row before has no influence.
        QFile::remove(path);
        QFile::remove(path + QLatin1String("-lock"));
        const QHash<QString, QByteArray> written = populate(name);
        // Only if all 60 values went in does a later count of 60 or 0 say something about the
        // damage.
        QCOMPARE(written.size(), 60);
        const QByteArray pristine = readFile(path);
        // More than 65536 bytes, so each cut below really shortens the file, and the 65536 bytes
        // of garbage are shorter than what they replace.
        QVERIFY(pristine.size() > 16 * 4096);
        QRandomGenerator random(3);

        if (damage.startsWith(QLatin1String("size "))) {
            // The number follows the five characters of "size ", so "size 4096" cuts the file to
            // one page.
            QVERIFY(QFile::resize(path, damage.mid(5).toInt()));
        } else if (damage == QLatin1String("half")) {
            QVERIFY(QFile::resize(path, pristine.size() / 2));
        } else if (damage == QLatin1String("minus page")) {
            QVERIFY(QFile::resize(path, pristine.size() - 4096));
        } else if (damage == QLatin1String("garbage")) {
            QVERIFY(zefWriteFile(path, randomBytes(random, 65536)));
        } else if (damage == QLatin1String("zero meta")) {
            // LMDB keeps two meta pages at the start of the file. Here only the first is wiped;
            // the second stays intact.
            QVERIFY(patchFile(path, 0, QByteArray(4096, '\0')));
        } else if (damage == QLatin1String("page size")) {
            // The page header takes 16 bytes and the page size field lies 24 bytes into the meta
            // data, which gives 40. Both meta pages are changed, because LMDB works from the newer
            // of the two and either may be that one.
            QVERIFY(patchFile(path, 40, u32(3)));
            QVERIFY(patchFile(path, 4096 + 40, u32(3)));
        } else if (damage == QLatin1String("lmdb version")) {
            // The data version comes 4 bytes into the meta data, after the magic number, which
            // gives 16 + 4 = 20.
            QVERIFY(patchFile(path, 20, u32(2)));
            QVERIFY(patchFile(path, 4096 + 20, u32(2)));
        } else if (damage == QLatin1String("free flags")) {
            // Integer keys, no subfolder, and duplicate sorting: LMDB asserts on the next write.
            QVERIFY(patchFile(path, 44, zefBytes("\x0c\x40")));
            // The flags follow the 4-byte page size field at 40, hence 44, and are changed in the
            // second meta page as in the first.
            QVERIFY(patchFile(path, 4096 + 44, zefBytes("\x0c\x40")));
        } else if (damage == QLatin1String("format")) {
            // Replaces only the format record and leaves the file sound for LMDB, so the cache
            // itself has to notice the difference and drop the entries.
            QVERIFY(writeRawLmdb(name, {{"#format", "ZefSharedDataCache 0"}}));
        } else if (damage == QLatin1String("foreign")) {
            // The old file goes first, so the new one has no format record. Its "entry-1" is also
            // a key that populate() writes, so a value served from this file would show up as
            // wrong.
            QVERIFY(QFile::remove(path));
            QVERIFY(writeRawLmdb(name, {{"hello", "world"}, {"entry-1", "not ours"}}));
        } else if (damage == QLatin1String("lock garbage")) {
            QVERIFY(zefWriteFile(path + QLatin1String("-lock"), randomBytes(random, 8192)));
        }

        // Must come before the cache is opened. It also works as a check: the test fails if the
        // warning does not appear.
        if (!warning.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
        ZefSharedDataCache cache(name, 4 * OneMiB);
        int found = 0;
        verifyNoWrongValue(cache, written, &found);
        if (QTest::currentTestFailed())
            return;
        // A rebuilt file starts empty, so even entries that the damage did not touch are expected
        // to be gone.
        QCOMPARE(found, keepsEntries ? written.size() : 0);
        // Whatever was wrong with the file, the same handle has to be usable afterwards.
        QVERIFY(cache.insert(QStringLiteral("after"), "works"));
        QByteArray value;
        QVERIFY(cache.find(QStringLiteral("after"), &value));
        QCOMPARE(value, QByteArray("works"));
    }

    void folderAtTheFilePlace()
    {
        const QString name = QStringLiteral("folder");
        // A folder with the data file's name cannot be opened as a file, not even by root.
        QVERIFY(QDir().mkpath(cachePath(name)));
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("^The shared data cache .* cannot be used")));
        ZefSharedDataCache cache(name, OneMiB);
        QVERIFY(!cache.insert(QStringLiteral("k"), "v"));
        QVERIFY(!cache.find(QStringLiteral("k"), nullptr));
        // Nothing to compare here: the call only has to return on a cache that could not be
        // opened.
        cache.clear();
    }

    void randomCorruption()
    {
        const QString name = QStringLiteral("scrambled");
        const QString path = cachePath(name);
        const QHash<QString, QByteArray> written = populate(name);
        const QByteArray pristine = readFile(path);
        const int pages = pristine.size() / 4096;
        QVERIFY(pages > 16);
        // Most rounds can log a warning, and how many do depends on the damage, so they are
        // switched off and not expected one by one.
        LogRules quiet(QStringLiteral("zef.platform.warning=false"));
        int rebuilt = 0;
        for (int round = 0; round < 160; ++round) {
            // Each round has its own seed, so a failing one can be repeated alone from its number;
            // round 5 uses seed 1005.
            QRandomGenerator random(quint32(1000 + round));
            QByteArray bytes = pristine;
            // The four kinds take turns, 40 rounds each: one byte, 16 single bytes, 8 bytes near
            // the start of pages, and 8 runs of 32 bytes.
            const int mode = round % 4;
            const int hits = mode == 0 ? 1 : mode == 1 ? 16 : 8;
            for (int i = 0; i < hits; ++i) {
                int at = 0;
                if (mode <= 1) // anywhere
                    at = int(random.bounded(bytes.size()));
                else if (mode == 2) // page headers and node offsets
                    at = int(random.bounded(pages)) * 4096 + int(random.bounded(64));
                else // a run of bytes anywhere
                    at = int(random.bounded(bytes.size() - 32));
                // The run length matches the 32 subtracted from the bound above, so at + j stays
                // inside the array.
                const int length = mode == 3 ? 32 : 1;
                // The value XORed in is 1 to 255 and never 0, so each step really changes its
                // byte.
                for (int j = 0; j < length; ++j)
                    bytes[at + j] = char(bytes.at(at + j) ^ char(1 + random.bounded(255)));
            }
            QVERIFY(zefWriteFile(path, bytes));
            const QString round_ = QStringLiteral("round %1").arg(round);
            ZefSharedDataCache cache(name, 4 * OneMiB);
            int found = 0;
            verifyNoWrongValue(cache, written, &found);
            // The helper does not know the round, so its number is printed here. This message
            // belongs to the default logging category, which the rule above leaves on.
            if (QTest::currentTestFailed())
                qWarning("in %s", qPrintable(round_));
            if (QTest::currentTestFailed())
                return;
            // A round without a single hit counts as rebuilt. The figure is only printed at the
            // end; no number is required.
            rebuilt += found == 0;
            // A damage noticed only now makes this call fail; the next one works on a rebuilt file.
            const bool inserted = cache.insert(QStringLiteral("fresh"), "new")
                || cache.insert(QStringLiteral("fresh"), "new");
            QVERIFY2(inserted, qPrintable(round_));
            QVERIFY2(cache.find(QStringLiteral("fresh"), nullptr), qPrintable(round_));
        }
        qDebug("%d of 160 damaged files were rebuilt", rebuilt);
    }

    void unwritableFolderDegradesToMisses()
    {
        // Root may write into read-only folders, but nobody can make a folder below a plain file.
        const QString blocker
            = ZefTestEnvironment::instance()->root() + QLatin1String("/plain-file");
        // This file stands where the parent folder of the cache would have to be.
        QVERIFY(zefWriteFile(blocker, "not a folder"));
        CacheFolder folder(blocker + QLatin1String("/cache"));
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("^The shared data cache .* cannot be used")));
        ZefSharedDataCache cache(QStringLiteral("nowhere"), OneMiB);
        QVERIFY(!cache.insert(QStringLiteral("k"), "v"));
        QByteArray found("untouched");
        QVERIFY(!cache.find(QStringLiteral("k"), &found));
        QCOMPARE(found, QByteArray("untouched"));
        // As with the other calls, clearing an unusable cache must simply return.
        cache.clear();
    }

    void fullDiskRefusesInsertsButKeepsEntries()
    {
        const QString name = QStringLiteral("fulldisk");
        ZefSharedDataCache cache(name, 4 * OneMiB);
        QVERIFY(cache.insert(QStringLiteral("before"), "kept"));
        {
            // The limit is the present size of the file, so pages already in it can be rewritten,
            // but it cannot grow. The 300000 bytes need far more room than that.
            FileSizeLimit full(rlim_t(QFileInfo(cachePath(name)).size()));
            QVERIFY(!cache.insert(QStringLiteral("big"), QByteArray(300000, 'b')));
            QByteArray found;
            // Reading needs no new room, so a failed insert must not cost the entries already
            // stored.
            QVERIFY(cache.find(QStringLiteral("before"), &found));
            QCOMPARE(found, QByteArray("kept"));
        }
        // With the limit gone the same insert succeeds on the same handle, so one refusal must not
        // switch the cache off.
        QVERIFY(cache.insert(QStringLiteral("big"), QByteArray(300000, 'b')));
        QVERIFY(cache.find(QStringLiteral("big"), nullptr));
        QVERIFY(cache.find(QStringLiteral("before"), nullptr));
    }

    void fullDiskAtOpenDegradesToMisses()
    {
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("^The shared data cache .* cannot be used")));
        // With a limit of 0 not even the first byte of a new file can be written, so opening
        // fails. Declared before the cache, it stays in force until after the cache is closed.
        FileSizeLimit full(0);
        ZefSharedDataCache cache(QStringLiteral("fullatopen"), OneMiB);
        QVERIFY(!cache.insert(QStringLiteral("k"), "v"));
        QVERIFY(!cache.find(QStringLiteral("k"), nullptr));
    }

    // A real full disk, in another process: LMDB writes its lock file through a mapping,
    // which on a full disk ends the process with SIGBUS unless the blocks were had first.
    void fullFileSystemAtOpenDegradesToMisses()
    {
        FullFileSystem full;
        if (full.unmounted())
            QSKIP("cannot mount a small tmpfs here (needs root); the full-disk case is not run");
        QProcess worker;
        // Starts from the full environment and changes one variable, so the worker keeps the rest
        // of its settings while this process goes on using its own cache folder.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), full.path());
        worker.setProcessEnvironment(environment);
        worker.start(workerPath(),
            {QStringLiteral("insert"), QStringLiteral("fullfs"), QStringLiteral("k"),
                QStringLiteral("v")});
        QVERIFY(worker.waitForFinished(20000));
        // A death by SIGBUS would show here as CrashExit; the output check alone would not tell
        // why the text is missing.
        QCOMPARE(worker.exitStatus(), QProcess::NormalExit);
        QCOMPARE(worker.readAllStandardOutput().trimmed(), QByteArray("refused"));
        const QByteArray err = worker.readAllStandardError();
        // Exactly one warning, and it has to give the lack of space as the reason.
        QCOMPARE(err.count("cannot be used (No space left on device)"), 1);
    }

    void trustOfFilesAndFolder_data()
    {
        QTest::addColumn<QString>("what"); // the file, or "" for the folder
        QTest::addColumn<int>("mode"); // -1: left as it is
        QTest::addColumn<bool>("otherOwner");
        QTest::addColumn<bool>("sharedGroup");
        QTest::addColumn<bool>("trusted");

        // Null, hence empty, which trustOfFilesAndFolder() reads as the folder itself.
        const QString folder;
        const QString data = QStringLiteral(".lmdb");
        const QString lock = QStringLiteral(".lmdb-lock");
        const QString guard = QStringLiteral(".lmdb-guard");
        QTest::newRow("the user's own") << folder << -1 << false << false << true;
        QTest::newRow("folder others may write") << folder << 0777 << false << false << false;
        // In a sticky folder others may add files but not remove or rename the user's own, so this
        // row is accepted where 0777 is not. The owner of the folder is not bound by that, so the
        // sticky folder of another user is refused.
        QTest::newRow("folder of the user, others may write, sticky")
            << folder << 01777 << false << false << true;
        // Write permission for a group whose only member is the user admits nobody else; the next
        // row has the same mode with a shared group.
        QTest::newRow("folder of the user's private group, group may write")
            << folder << 0775 << false << false << true;
        QTest::newRow("folder of a shared group, group may write")
            << folder << 0775 << false << true << false;
        QTest::newRow("folder of another user") << folder << 0755 << true << false << false;
        QTest::newRow("folder of another user, others may write, sticky")
            << folder << 01777 << true << false << false;
        QTest::newRow("data file others may write") << data << 0666 << false << false << false;
        QTest::newRow("data file of a shared group, group may write")
            << data << 0660 << false << true << false;
        QTest::newRow("data file of another user") << data << 0600 << true << false << false;
        QTest::newRow("lock file others may write") << lock << 0666 << false << false << false;
        QTest::newRow("lock file of another user") << lock << 0600 << true << false << false;
        QTest::newRow("guard file of another user") << guard << 0600 << true << false << false;
    }

    // Another user who can write the cache, or put files in its folder, could hand this
    // process any value, and cut a file short under its mapping. Such a cache stays unused,
    // with one warning for the folder however often it is opened, and is left as it is.
    void trustOfFilesAndFolder()
    {
        QFETCH(QString, what);
        QFETCH(int, mode);
        QFETCH(bool, otherOwner);
        QFETCH(bool, sharedGroup);
        QFETCH(bool, trusted);
        const passwd *other = otherUser();
        // Only the rows that change the owner or group need root; the others run for an ordinary
        // user too.
        if ((otherOwner || sharedGroup) && !other)
            QSKIP("needs a second user: run as root to plant files of \"nobody\"");
        // What the test makes belongs to the user's primary group, whose write alone counts
        // only when the group is a shared one.
        if (mode >= 0 && (mode & 022) == 020 && !sharedGroup && !hasPrivateGroup())
            QSKIP("the user's primary group is not a private one");

        // Each row gets a folder of its own, since it changes owner and mode and the folder's
        // trust is part of the test.
        QTemporaryDir root;
        const QString folder = root.path() + QLatin1String("/cache");
        const QString name = QStringLiteral("trust");
        const QString base = folder + QLatin1Char('/') + name;
        CacheFolder cacheFolder(folder);
        {
            // Makes the folder and its files while all is in order. They must exist before the
            // owner or mode of one of them can be changed.
            ZefSharedDataCache cache(name, OneMiB);
            QVERIFY(cache.insert(QStringLiteral("planted"), "by whoever wrote the file"));
        }
        // For ".lmdb-lock" this is the path "cache/trust.lmdb-lock" below the temporary folder.
        const QString target = what.isEmpty() ? folder : base + what;
        if (mode >= 0)
            QVERIFY(changeMode(target, mode_t(mode)));
        if (otherOwner)
            QVERIFY(changeOwner(target, other->pw_uid, other->pw_gid));
        else if (sharedGroup)
            QVERIFY(changeOwner(target, uid_t(-1), other->pw_gid));
        // Taken after the change of owner or mode and before the next open, to show at the end
        // that an untrusted file was not written.
        const QByteArray before = readFile(base + QLatin1String(".lmdb"));

        // Installed only now, so the setup above is not counted.
        const WarningCount warnings(QStringLiteral("The shared data caches in"));
        // Opened twice in a row: the second handle must come to the same result without a second
        // warning.
        for (int handle = 0; handle < 2; ++handle) {
            ZefSharedDataCache cache(name, OneMiB);
            QByteArray value;
            QCOMPARE(cache.find(QStringLiteral("planted"), &value), trusted);
            QCOMPARE(cache.insert(QStringLiteral("new"), "value"), trusted);
            // Only a folder's trust is shared by the caches in it.
            ZefSharedDataCache beside(QStringLiteral("beside"), OneMiB);
            // With an untrusted folder both operands are false and the neighbouring cache must
            // refuse too. With an untrusted file the second is true, so only the cache it belongs
            // to is affected.
            QCOMPARE(beside.insert(QStringLiteral("new"), "value"), trusted || !what.isEmpty());
        }
        QCOMPARE(WarningCount::sCount, trusted ? 0 : 1);
        if (!trusted)
            QCOMPARE(readFile(base + QLatin1String(".lmdb")), before);
        changeMode(folder, 0700); // lets QTemporaryDir remove it
    }

    // Another user's file, cut short by its owner while this process holds its handle: never
    // mapped, so nothing happens.
    void plantedFileCutShortByItsOwner()
    {
        const passwd *other = otherUser();
        if (!other)
            QSKIP("needs a second user: run as root to plant files of \"nobody\"");
        QTemporaryDir root;
        // QTemporaryDir creates its folder with mode 0700. Mode 0711 lets others pass through
        // without listing it.
        QVERIFY(changeMode(root.path(), 0711)); // the other user must reach the folder
        const QString folder = root.path() + QLatin1String("/cache");
        CacheFolder cacheFolder(folder);
        {
            ZefSharedDataCache cache(QStringLiteral("planted"), OneMiB);
            QVERIFY(cache.insert(QStringLiteral("k"), QByteArray(50000, 'p')));
        }
        const QString data = folder + QLatin1String("/planted.lmdb");
        for (const QString &file : {data, QString(data + QLatin1String("-lock"))})
            QVERIFY(changeOwner(file, other->pw_uid, other->pw_gid));
        // trustOfFilesAndFolder() expects a sticky folder of the user's own to be accepted, so the
        // refusal here comes from the files' owner.
        QVERIFY(changeMode(folder, 01777));
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("^The shared data caches in .* are not used")));
        ZefSharedDataCache cache(QStringLiteral("planted"), OneMiB);
        QVERIFY(!cache.find(QStringLiteral("k"), nullptr));
        // The owner cuts it, from a process of its own, which may only make system calls.
        const QByteArray file = QFile::encodeName(data);
        // The path was encoded before the fork because the child must not allocate: another thread
        // could have held the allocator's lock at that moment.
        const pid_t child = fork();
        if (child == 0) {
            // The group changes first, because after setuid() the process no longer has the right
            // to change it.
            const bool cut = setgid(other->pw_gid) == 0 && setuid(other->pw_uid) == 0
                && ::truncate(file.constData(), 0) == 0;
            // _exit() skips the exit handlers and the output buffers copied from the parent, which
            // would otherwise run or be written twice. The status tells the parent whether the cut
            // worked.
            _exit(cut ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // Had the file been mapped, reading it now, with a length of 0, would raise SIGBUS.
        QVERIFY(!cache.find(QStringLiteral("k"), nullptr));
        QVERIFY(!cache.insert(QStringLiteral("k"), "v"));
        changeMode(folder, 0700);
    }

    void fileCutShortUnderAProcess_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<qint64>("length"); // -1: half of it
        QTest::addColumn<QByteArray>("firstFind");
        QTest::newRow("data file emptied")
            << QStringLiteral(".lmdb") << qint64(0) << QByteArray("missing");
        QTest::newRow("data file halved")
            << QStringLiteral(".lmdb") << qint64(-1) << QByteArray("missing");
        // 8192 bytes are the two meta pages of 4096 each, so the header is still readable but the
        // pages it refers to are gone.
        QTest::newRow("data file cut to its meta pages")
            << QStringLiteral(".lmdb") << qint64(8192) << QByteArray("missing");
        // The values are in the data file, which is whole here, so the first find must still
        // succeed.
        QTest::newRow("lock file emptied")
            << QStringLiteral(".lmdb-lock") << qint64(0) << QByteArray("found");
    }

    // A process of the user, or a copy over the file, cuts a file short while another process
    // has it mapped: that process must carry on, not die of SIGBUS.
    void fileCutShortUnderAProcess()
    {
        QFETCH(QString, file);
        QFETCH(qint64, length);
        QFETCH(QByteArray, firstFind);
        const QString name = QStringLiteral("cutshort");
        QFile::remove(cachePath(name));
        QFile::remove(cachePath(name) + QLatin1String("-lock"));
        Workers workers;
        QProcess *worker = workers.start({QStringLiteral("cut"), name});
        // The worker prints this after an insert and a find, so it has the files open and in use
        // before one is cut.
        QVERIFY(waitForLine(worker, "ready", 10000));
        const QString path
            = ZefTestEnvironment::instance()->cacheHome() + QLatin1Char('/') + name + file;
        const qint64 size = QFileInfo(path).size();
        // More than 12288 bytes, so both the half and the 8192 bytes really are shorter than the
        // file.
        QVERIFY(size > 3 * 4096);
        // truncate() shortens the very file the worker has mapped. Writing a new file and renaming
        // it would leave the mapping untouched and test nothing.
        QVERIFY(
            ::truncate(QFile::encodeName(path).constData(), length < 0 ? size / 2 : length) == 0);
        // The worker sits in fgets() until this line comes, so its next find happens after the
        // cut.
        worker->write("go\n");
        QVERIFY(worker->waitForFinished(20000));
        const QByteArray err = worker->readAllStandardError();
        QVERIFY2(worker->exitStatus() == QProcess::NormalExit, err.constData());
        QCOMPARE(worker->exitCode(), 0);
        // waitForLine() already took "ready", which leaves two lines: the find right after the
        // cut, and the find after a new insert. The second must succeed in each row.
        QCOMPARE(worker->readAllStandardOutput().trimmed().split('\n'),
            QList<QByteArray>({firstFind, "found"}));
        // The worker has to have noticed the cut, not merely to have got through it by luck.
        QVERIFY2(err.contains("was cut short"), err.constData());
    }

    void staleReaderSlotReclaimed()
    {
        // Slots are only stale while some process keeps the cache open: the first process to
        // open it afresh starts with an empty reader table anyway.
        const QString name = QStringLiteral("stalereader");
        Workers workers;
        QProcess *survivor = workers.start({QStringLiteral("hold"), name});
        // Printed after the worker's find, so its reader slot is taken by then.
        QVERIFY(waitForLine(survivor, "holding", 10000));
        QProcess *victim = workers.start({QStringLiteral("hold"), name});
        QVERIFY(waitForLine(victim, "holding", 10000));
        // SIGKILL gives the process no chance to clean up, so its slot stays in the table.
        victim->kill();
        QVERIFY(victim->waitForFinished(5000));
        // Turns the debug messages on for the scope, so that the expected one can appear.
        LogRules debug(QStringLiteral("zef.platform.debug=true"));
        // Exactly 1: the slot of the killed process is cleared and that of the survivor, which
        // still runs, is not.
        QTest::ignoreMessage(
            QtDebugMsg, QRegularExpression(QStringLiteral("^Cleared 1 stale reader slots of")));
        ZefSharedDataCache cache(name, OneMiB);
        QVERIFY(cache.insert(QStringLiteral("k"), "v"));
    }

    void concurrentProcessesSurviveAKill()
    {
        const QString name = QStringLiteral("concurrent");
        Workers workers;
        const auto start = [&](const QStringList &arguments) { return workers.start(arguments); };
        // Worker 0 stops inside an insert with the writer lock held and is killed there; worker 4
        // is killed at an arbitrary moment of its run. Workers 1 to 3 must carry on unharmed.
        QProcess *stalled = start({QStringLiteral("stall"), name, QStringLiteral("stalled key")});
        // The stalled worker was started first and has index 0, so workers 1 to 3 sit at the index
        // equal to their id, which the loop below uses.
        for (int id = 1; id <= 3; ++id)
            start({QStringLiteral("stress"), name, QString::number(id), QStringLiteral("300")});
        // With 100000 rounds this one is meant to be still running when it is killed; its own
        // deadline of 20 seconds ends it otherwise.
        QProcess *victim = start(
            {QStringLiteral("stress"), name, QStringLiteral("4"), QStringLiteral("100000")});

        // Printed from the hook inside the insert, so from here on the writer lock is known to be
        // held.
        QVERIFY(waitForLine(stalled, "stalled", 15000));
        QVERIFY(waitForLine(victim, "running", 15000));
        // Gives the other workers time to run into the held lock before its holder dies.
        QThread::msleep(200);
        stalled->kill();
        QVERIFY(stalled->waitForFinished(5000));
        // Lets the inserts get going again, so the second kill hits a worker in the middle of its
        // run.
        QThread::msleep(300);
        victim->kill();
        QVERIFY(victim->waitForFinished(5000));

        for (int id = 1; id <= 3; ++id) {
            QProcess *worker = workers.processes.at(size_t(id)).get();
            // Longer than the 20 seconds after which a stress worker stops by itself, so a timeout
            // means that it hangs.
            QVERIFY2(worker->waitForFinished(60000), qPrintable(QString::number(id)));
            const QByteArray out = worker->readAllStandardOutput();
            const QByteArray err = worker->readAllStandardError();
            // Exit status 2 stands for a damaged value, described on the worker's standard error,
            // which the message includes.
            QVERIFY2(worker->exitStatus() == QProcess::NormalExit && worker->exitCode() == 0,
                qPrintable(QStringLiteral("worker %1: %2").arg(id).arg(QString::fromUtf8(err))));
            // The last line reads "done", then the inserted, refused and found counts. For "done
            // 300 0 512" this gives four parts, and the one at index 2, the refused inserts, has
            // to be "0".
            const QList<QByteArray> done = out.trimmed().split('\n').last().split(' ');
            QVERIFY2(done.size() == 4 && done.at(0) == "done", out.constData());
            QVERIFY2(
                !err.contains("Rebuilding"), err.constData()); // a sound file taken for damaged
            QVERIFY2(done.at(2) == "0",
                qPrintable(QStringLiteral("worker %1 had inserts refused: %2")
                               .arg(id)
                               .arg(QString::fromUtf8(out))));
        }

        ZefSharedDataCache cache(name, 2 * OneMiB);
        int found = 0;
        // Goes through the keys of all five workers, the two killed ones included, since what they
        // had committed must be whole too.
        for (int id = 0; id <= 4; ++id) {
            for (int slot = 0; slot < ZefStressSlots; ++slot) {
                QByteArray value;
                if (!cache.find(zefStressKey(id, slot), &value))
                    continue;
                QVERIFY2(zefStressValueIntact(value), qPrintable(zefStressKey(id, slot)));
                ++found;
            }
        }
        // A miss is no error: up to 202 keys with values of about 12 KB on average come to more
        // than the 2 MiB cache holds. The low bound only guards against a loop that checked next
        // to nothing.
        QVERIFY(found > 20);
        QVERIFY(!cache.find(QStringLiteral("stalled key"), nullptr)); // its insert never committed
        // Shows that the writer lock is free again after the death of its holder, and that the key
        // itself can be used.
        QVERIFY(cache.insert(QStringLiteral("stalled key"), "now"));
        QVERIFY(cache.find(QStringLiteral("stalled key"), nullptr));
    }
};

ZEF_TEST_GUILESS_MAIN(ZefSharedDataCacheTest)

#include "zefshareddatacachetest.moc"
