// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The stored folder listings: read back as written, and every damaged, truncated, foreign or
// hostile file refused or read without a fault, the bounds of an honest file kept, a file no
// other user could have written, and no file that blocks; a file cut short under its reader,
// a writer killed half-way; the folder index answering from them across processes, also when
// the folders changed while no process ran, on file systems with coarse times, and without a
// cache folder it may write or trust.
#include "zefcollidingnames.h"
#include "zeffullfilesystem.h"
#include "zefgtkcachefile.h"
#include "zefindexlookups.h"
#include "zefrawstore.h"
#include "zeftestenvironment.h"

#include "index/zefcachefolder_p.h"
#include "index/zeffolderstore_p.h"
#include "index/zeficondirindex_p.h"
#include "index/zeficondirindexdata_p.h"
#include "index/zefnamehash_p.h"
#include <zefcachetrust_p.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Entry
{
    const char *name;
    quint8 kind;
};

ZefFolderStamp stamp(quint64 dev, quint64 ino)
{
    return {dev, ino, qint64(ino) * 1000, qint64(ino) * 1000 + 1};
}

ZefStoredListing listing(quint64 dev, quint64 ino, const std::vector<Entry> &entries)
{
    ZefStoredListing result;
    result.stamp = stamp(dev, ino);
    for (const Entry &entry : entries) {
        result.names.emplace_back(entry.name, int(qstrlen(entry.name)));
        result.kinds.push_back(entry.kind);
    }
    return result;
}

constexpr quint8 kFile = ZefEntryResolved | ZefEntryExists | ZefEntryFile;
constexpr quint8 kFolder = ZefEntryResolved | ZefEntryExists;

QByteArray storeBytes()
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.path() + QLatin1String("/s"));
    std::vector<ZefStoredListing> listings = {
        listing(1, 30, {{"a.png", kFile}, {"shared.svg", kFile}}),
        listing(1, 10, {{"shared.svg", kFile}, {"sub", kFolder}, {"link.png", 0}}),
        listing(2, 5, {}),
    };
    if (!ZefFolderStore::write(path, listings))
        return QByteArray();
    QFile file(QFile::decodeName(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// @p bytes as a store of the user's that no one else may write, whatever the umask.
bool writeStore(const QString &path, const QByteArray &bytes)
{
    return zefWriteFile(path, bytes)
        && QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

std::shared_ptr<const ZefFolderStore> openBytes(const QByteArray &bytes)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QLatin1String("/s");
    if (!writeStore(path, bytes))
        return nullptr;
    return ZefFolderStore::open(QFile::encodeName(path));
}

// Every query of @p store ends inside the file, whatever it holds.
int queryAll(const ZefFolderStore &store)
{
    int answers = 0;
    for (const char *name : {"a.png", "shared.svg", "sub", "link.png", "nothing"}) {
        store.forEachHolder(name, int(qstrlen(name)), [&](int, quint8) { ++answers; });
        for (int folder = 0; folder < store.folderCount(); ++folder) {
            bool found = false;
            store.kindIn(folder, name, int(qstrlen(name)), &found);
            answers += found;
        }
    }
    for (int folder = 0; folder < store.folderCount(); ++folder)
        answers += int(store.listing(folder).names.size());
    return answers;
}

QString storePath()
{
    return ZefTestEnvironment::instance()->cacheHome() + QLatin1String("/icon-folders.index");
}

QByteArray storeIn(const QTemporaryDir &dir)
{
    return QFile::encodeName(dir.path() + QLatin1String("/s"));
}

bool isRoot() { return geteuid() == 0; }

constexpr uid_t kNobody = 65534;

// Runs @p action in a child process of the user "nobody" and gives its exit code, -1 when no
// such child could be had. Only system calls happen in the child, as after any fork.
template <typename Action> int asAnotherUser(Action action)
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
            _exit(100);
        _exit(action());
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Each name where an honest writer puts it under the store's key.
std::vector<quint32> honestSlots(const ZefRawStore &raw, quint32 slotCount)
{
    std::vector<quint32> slots(slotCount, 0);
    const ZefHashKey key {raw.key[0], raw.key[1]};
    for (size_t id = 0; id < raw.names.size(); ++id) {
        const quint32 hash = zefNameHash(key, raw.names[id].constData(), raw.names[id].size());
        quint32 slot = quint32((quint64(hash) * slotCount) >> 32);
        while (slots[slot] != 0)
            slot = (slot + 1) % slotCount;
        slots[slot] = (hash & 0xff) << 24 | quint32(id + 1);
    }
    return slots;
}

// Two folders and three names, laid out as a writer would.
ZefRawStore honestRawStore()
{
    ZefRawStore raw;
    raw.folders = {{1, 10, 10000, 10001}, {1, 30, 30000, 30001}};
    raw.names = {"a.png", "shared.svg", "sub"};
    raw.postings = {{1u << 4 | kFile}, {0u << 4 | kFile, 1u << 4 | kFile}, {0u << 4 | kFolder}};
    raw.slots = honestSlots(raw, 8);
    return raw;
}

// Names in one unbroken run of @p run slots, @p runs times, each run ended by an empty slot.
ZefRawStore rawStoreWithRuns(int runs, int run, quint32 slotCount)
{
    ZefRawStore raw;
    raw.folders = {{1, 10, 10000, 10001}};
    for (int i = 0; i < runs * run; ++i) {
        raw.names.push_back("name-" + QByteArray::number(i));
        raw.postings.push_back({kFile});
    }
    raw.slots.assign(slotCount, 0);
    for (int i = 0; i < runs * run; ++i)
        raw.slots[size_t((i / run) * (run + 1) + i % run)] = quint32(i + 1);
    return raw;
}

// The entries of @p dir but "." and "..", hidden ones too.
QStringList entriesOf(const QString &dir)
{
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

bool hasUnnamedFiles(const QString &dir)
{
    const int fd = open(QFile::encodeName(dir).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0)
        close(fd);
    return fd >= 0;
}

void setAge(const QString &path, qint64 seconds)
{
    timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
}

// A cache folder for the children of one case alone, the user's, in a folder that other users
// may enter.
struct OwnCache
{
    OwnCache()
    {
        QFile::setPermissions(mRoot.path(),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                | QFileDevice::ExeOther);
        QDir(mRoot.path()).mkdir(QStringLiteral("cache"));
        QFile::setPermissions(
            path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QString path() const { return mRoot.path() + QLatin1String("/cache"); }
    QString store() const { return path() + QLatin1String("/icon-folders.index"); }
    QByteArray native() const { return QFile::encodeName(path()); }

    QTemporaryDir mRoot;
};

} // namespace

class ZefFolderStoreTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsWhatWasWritten()
    {
        const auto store = openBytes(storeBytes());
        QVERIFY(store);
        QCOMPARE(store->folderCount(), 3);
        ZefFolderStamp key = stamp(1, 10);
        const int folder = store->find(key);
        QVERIFY(folder >= 0);
        key.ctimeNs += 1;
        QCOMPARE(store->find(key), -1);
        QCOMPARE(store->find(stamp(1, 11)), -1);
        bool found = false;
        QCOMPARE(int(store->kindIn(folder, "sub", 3, &found)), int(kFolder));
        QVERIFY(found);
        QCOMPARE(int(store->kindIn(folder, "link.png", 8, &found)), 0);
        QVERIFY(found);
        store->kindIn(folder, "a.png", 5, &found);
        QVERIFY(!found);
        int holders = 0;
        store->forEachHolder("shared.svg", 10, [&](int, quint8 kind) {
            QCOMPARE(int(kind), int(kFile));
            ++holders;
        });
        QCOMPARE(holders, 2);
        // A name of several folders, asked of each.
        for (const quint64 ino : {10, 30}) {
            QCOMPARE(int(store->kindIn(store->find(stamp(1, ino)), "shared.svg", 10, &found)),
                int(kFile));
            QVERIFY(found);
        }
        store->kindIn(store->find(stamp(2, 5)), "shared.svg", 10, &found);
        QVERIFY(!found);
        const ZefStoredListing back = store->listing(folder);
        QCOMPARE(int(back.names.size()), 3);
        QCOMPARE(QByteArray(back.names[2].first, back.names[2].second), QByteArray("link.png"));
        QCOMPARE(int(back.kinds[1]), int(kFolder));
    }

    void refusesDamagedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = storeBytes();
        QVERIFY(!good.isEmpty());
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("header only") << good.left(ZefRawStore::kHeaderSize);
        QTest::newRow("one byte short") << good.left(good.size() - 1);
        QTest::newRow("one byte more") << good + '\0';
        QTest::newRow("garbage") << QByteArray(4096, '\xa5');
        QByteArray magic = good;
        magic[7] = '9';
        QTest::newRow("other format") << magic;
        QByteArray order = good;
        std::reverse(order.begin() + 8, order.begin() + 12);
        QTest::newRow("other byte order") << order;
        QByteArray older = good;
        older[12] = 1;
        ZefRawStore::seal(&older);
        QTest::newRow("older version") << older;
        // The counts and offsets of the header, each out of range but with a fitting checksum.
        for (const int at : {28, 48, 52, 56, 60, 64, 72, 80, 88, 96}) {
            QByteArray bytes = good;
            if (at < 64)
                qToLittleEndian(quint32(0x7ffffff0), bytes.data() + at);
            else
                qToLittleEndian(quint64(1) << 40, bytes.data() + at);
            ZefRawStore::seal(&bytes);
            QTest::addRow("header field at %d out of range", at) << bytes;
        }
    }
    void refusesDamagedFiles()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!openBytes(bytes));
    }

    // Every cut and every flipped byte, its checksum made to fit, either fails the checks or
    // reads within the file; the sanitizer builds watch the reads.
    void survivesEveryCutAndFlip()
    {
        const QByteArray good = storeBytes();
        for (int size = 0; size < good.size(); ++size)
            QVERIFY(!openBytes(good.left(size)));
        int opened = 0;
        for (int at = 0; at < good.size(); ++at) {
            QByteArray bytes = good;
            bytes[at] = char(bytes[at] ^ 0x5a);
            ZefRawStore::seal(&bytes);
            if (const auto store = openBytes(bytes)) {
                ++opened;
                queryAll(*store);
            }
        }
        QVERIFY(opened < good.size());
    }

    // The checksum: no byte of a store changes without the store being refused.
    void refusesEveryChangedByte()
    {
        const QByteArray good = storeBytes();
        for (int at = 0; at < good.size(); ++at) {
            QByteArray bytes = good;
            bytes[at] = char(bytes[at] ^ 0x01);
            QVERIFY2(!openBytes(bytes), qPrintable(QStringLiteral("byte %1").arg(at)));
        }
    }

    // What the next cases break, whole: the hand-made layout is the writer's.
    void readsAStoreLaidOutByHand()
    {
        const auto store = openBytes(honestRawStore().bytes());
        QVERIFY(store);
        QCOMPARE(queryAll(*store), 12);
        bool found = false;
        QCOMPARE(int(store->kindIn(0, "sub", 3, &found)), int(kFolder));
        QVERIFY(found);
    }

    // A store may pass every offset check and still make each miss walk the whole table, or
    // each folder's listing ask for one name a million times: a bound broken is damage.
    void refusesStoresThatBreakTheirBounds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("a probe run longer than any honest table has")
            << rawStoreWithRuns(1, 129, 512).bytes();
        QTest::newRow("probe runs longer than an honest table has on average")
            << rawStoreWithRuns(8, 100, 1024).bytes();
        ZefRawStore full = rawStoreWithRuns(1, 7, 8);
        full.slots.back() = 8;
        full.names.push_back("last");
        full.postings.push_back({kFile});
        QTest::newRow("no empty slot") << full.bytes();
        ZefRawStore extra = honestRawStore();
        *std::find(extra.slots.begin(), extra.slots.end(), 0u) = 2;
        QTest::newRow("more taken slots than names") << extra.bytes();
        ZefRawStore twice = honestRawStore();
        twice.postings[0] = {1u << 4 | kFile, 1u << 4 | kFile};
        QTest::newRow("a folder listing one name twice") << twice.bytes();
        ZefRawStore order = honestRawStore();
        order.postings[1] = {1u << 4 | kFile, 0u << 4 | kFile};
        QTest::newRow("holders out of order") << order.bytes();
        ZefRawStore nowhere = honestRawStore();
        nowhere.postings[2] = {2u << 4 | kFile};
        QTest::newRow("a holder that is no folder") << nowhere.bytes();
        ZefRawStore unheld = honestRawStore();
        unheld.postings[0].clear();
        QTest::newRow("a name no folder holds") << unheld.bytes();
        ZefRawStore empty = honestRawStore();
        empty.names[0].clear();
        QTest::newRow("an empty name") << empty.bytes();
        ZefRawStore longName = honestRawStore();
        longName.names[0] = QByteArray(256, 'x');
        QTest::newRow("a name longer than a file name may be") << longName.bytes();
        ZefRawStore folders = honestRawStore();
        std::swap(folders.folders[0], folders.folders[1]);
        QTest::newRow("folders out of order") << folders.bytes();
    }
    void refusesStoresThatBreakTheirBounds()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!openBytes(bytes));
    }

    // 80,000 names that share their slots under an unkeyed hash: the writer's key spreads
    // them, so the store keeps the bounds that its reader checks.
    void storesCraftedNamesInShortProbeRuns()
    {
        const std::vector<QByteArray> crafted = zefCollidingNames(80000);
        ZefStoredListing folder = listing(1, 1, {});
        for (const QByteArray &name : crafted) {
            folder.names.emplace_back(name.constData(), name.size());
            folder.kinds.push_back(kFile);
        }
        QTemporaryDir dir;
        QVERIFY(ZefFolderStore::write(storeIn(dir), {folder}));
        const auto store = ZefFolderStore::open(storeIn(dir));
        QVERIFY(store);
        for (const QByteArray &name : crafted) {
            bool found = false;
            QCOMPARE(int(store->kindIn(0, name.constData(), name.size(), &found)), int(kFile));
            QVERIFY(found);
        }
    }

    // Opened without blocking, without following a link, and used only when regular; the
    // next write replaces what it can.
    void opensNoFileThatIsNotARegularOne_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("FIFO") << "fifo" << true;
        QTest::newRow("link to /dev/zero") << "zero" << true;
        QTest::newRow("link to a store") << "link" << true;
        QTest::newRow("folder") << "folder" << false;
    }
    void opensNoFileThatIsNotARegularOne()
    {
        QFETCH(QString, kind);
        QFETCH(bool, replaced);
        QTemporaryDir dir;
        const QByteArray path = storeIn(dir);
        if (kind == QLatin1String("fifo"))
            QCOMPARE(mkfifo(path.constData(), 0600), 0);
        if (kind == QLatin1String("zero"))
            QCOMPARE(symlink("/dev/zero", path.constData()), 0);
        if (kind == QLatin1String("link")) {
            QVERIFY(writeStore(dir.path() + QLatin1String("/real"), storeBytes()));
            QCOMPARE(symlink("real", path.constData()), 0);
        }
        if (kind == QLatin1String("folder"))
            QCOMPARE(mkdir(path.constData(), 0700), 0);
        QVERIFY(!ZefFolderStore::open(path));
        QCOMPARE(ZefFolderStore::write(path, {listing(1, 1, {{"a", kFile}})}), replaced);
        QCOMPARE(bool(ZefFolderStore::open(path)), replaced);
    }

    void trustsOnlyWhatNoOtherUserMayWrite_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<uint>("uid");
        QTest::addColumn<uint>("mode");
        QTest::addColumn<bool>("trusted");
        const uint me = geteuid();
        const uint other = me == kNobody ? 1000 : kNobody;
        QTest::newRow("own folder") << true << me << 0700u << true;
        QTest::newRow("own folder others may read") << true << me << 0755u << true;
        QTest::newRow("own folder its group may write") << true << me << 0775u << false;
        QTest::newRow("own folder others may write") << true << me << 0777u << false;
        QTest::newRow("own folder others may write, sticky") << true << me << 01777u << true;
        QTest::newRow("root's folder") << true << 0u << 0755u << true;
        QTest::newRow("root's folder others may write, sticky")
            << true << 0u << 01777u << (me == 0);
        QTest::newRow("another user's folder") << true << other << 0755u << false;
        QTest::newRow("another user's folder, sticky") << true << other << 01777u << false;
        QTest::newRow("own file") << false << me << 0600u << true;
        QTest::newRow("own file others may read") << false << me << 0644u << true;
        QTest::newRow("own file its group may write") << false << me << 0660u << false;
        QTest::newRow("own file others may write") << false << me << 0602u << false;
        QTest::newRow("another user's file") << false << other << 0600u << false;
        QTest::newRow("root's file") << false << 0u << 0644u << (me == 0);
    }
    void trustsOnlyWhatNoOtherUserMayWrite()
    {
        QFETCH(bool, folder);
        QFETCH(uint, uid);
        QFETCH(uint, mode);
        QFETCH(bool, trusted);
        struct stat info = {};
        info.st_uid = uid;
        // A group of others: the user's own private group may write.
        info.st_gid = 65534;
        info.st_mode = mode | (folder ? S_IFDIR : S_IFREG);
        QCOMPARE((folder ? zefFolderDistrust(info) : zefFileDistrust(info)).isEmpty(), trusted);
    }

    // Neither read nor written where another user may write, and said once.
    void ignoresAStoreInAFolderOthersMayWrite()
    {
        QTemporaryDir dir;
        QVERIFY(writeStore(dir.path() + QLatin1String("/s"), storeBytes()));
        QVERIFY(ZefFolderStore::open(storeIn(dir)));
        QCOMPARE(chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("^Not using .*: other users may write it$")));
        QVERIFY(!ZefFolderStore::open(storeIn(dir)));
        QVERIFY(!ZefFolderStore::write(storeIn(dir), {listing(1, 1, {{"a", kFile}})}));
        QCOMPARE(entriesOf(dir.path()), QStringList {QStringLiteral("s")});
    }

    void ignoresAStoreAnotherUserMayHaveWritten_data()
    {
        QTest::addColumn<uint>("mode");
        QTest::addColumn<bool>("otherOwner");
        QTest::newRow("others may write it") << 0646u << false;
        QTest::newRow("another group may write it") << 0620u << false;
        QTest::newRow("another user's") << 0600u << true;
    }
    void ignoresAStoreAnotherUserMayHaveWritten()
    {
        QFETCH(uint, mode);
        QFETCH(bool, otherOwner);
        // The user's own private group may write: the file must be given to another group.
        if ((otherOwner || (mode & S_IWGRP)) && !isRoot())
            QSKIP("needs root to give a file to another user or group");
        QTemporaryDir dir;
        const QByteArray path = storeIn(dir);
        QVERIFY(writeStore(dir.path() + QLatin1String("/s"), storeBytes()));
        QCOMPARE(chmod(path.constData(), mode), 0);
        if (otherOwner || (mode & S_IWGRP))
            QCOMPARE(chown(path.constData(), otherOwner ? kNobody : uid_t(-1), kNobody), 0);
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral(
                "^Not using .*: (it belongs to another user|other users may write it)$")));
        QVERIFY(!ZefFolderStore::open(path));
        // In a folder of its own the user takes the name back.
        QVERIFY(ZefFolderStore::write(path, {listing(1, 1, {{"a", kFile}})}));
        QVERIFY(ZefFolderStore::open(path));
    }

    // In a folder that others may write but that is the user's and sticky, another user may
    // plant a store but neither replace nor shorten the user's, and what is planted is
    // neither read nor written over.
    void anotherUserCanNeitherPlantNorShortenAStore()
    {
        if (!isRoot())
            QSKIP("needs root to act as a second user");
        const OwnCache shared;
        QCOMPARE(chmod(shared.native().constData(), 01777), 0);
        const QByteArray path = QFile::encodeName(shared.store());
        QVERIFY(ZefFolderStore::write(path, {listing(1, 1, {{"a", kFile}})}));
        QCOMPARE(asAnotherUser([&] {
            const int fd = ::open(path.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            return fd < 0 && errno == EACCES ? 0 : 1;
        }),
            0);
        QVERIFY(ZefFolderStore::open(path));
        QCOMPARE(unlink(path.constData()), 0);
        const QByteArray planted = storeBytes();
        QCOMPARE(asAnotherUser([&] {
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            return fd >= 0
                    && ::write(fd, planted.constData(), size_t(planted.size())) == planted.size()
                    && close(fd) == 0
                ? 0
                : 1;
        }),
            0);
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral(
                "^Not using .*: (it belongs to another user|other users may write it)$")));
        QVERIFY(!ZefFolderStore::open(path));
        // Root may rename over it, another user may not; nothing else is left either way.
        const bool replaced = ZefFolderStore::write(path, {listing(1, 1, {{"a", kFile}})});
        QCOMPARE(entriesOf(shared.path()), QStringList {QStringLiteral("icon-folders.index")});
        QCOMPARE(bool(ZefFolderStore::open(path)), replaced);
    }

    // A process that cuts the file short while a reader uses it: under a lease it waits until
    // the reader has copied the store, and a store read whole never needed the file.
    void survivesTheStoreShrinkingUnderIt_data()
    {
        QTest::addColumn<bool>("leased");
        QTest::addColumn<bool>("changedFirst");
        QTest::newRow("mapped, the shortener held off") << true << false;
        QTest::newRow("read whole, a writer already there") << false << false;
        // As when no lookup came for the whole lease-break time: the file is not touched.
        QTest::newRow("mapped, changed before the shortener came") << true << true;
    }
    void survivesTheStoreShrinkingUnderIt()
    {
        QFETCH(bool, leased);
        QFETCH(bool, changedFirst);
        QTemporaryDir dir;
        const QByteArray path = storeIn(dir);
        QVERIFY(writeStore(dir.path() + QLatin1String("/s"), storeBytes()));
        const int writer = leased ? -1 : ::open(path.constData(), O_WRONLY | O_CLOEXEC);
        const auto closeWriter = qScopeGuard([writer] {
            if (writer >= 0)
                close(writer);
        });
        const auto store = ZefFolderStore::open(path);
        QVERIFY(store);
        const int answers = queryAll(*store);
        if (changedFirst)
            QCOMPARE(chmod(path.constData(), 0400), 0);
        // Another program, which waits for its open (a child of this one would share the
        // leased file, and truncate(1) gives up at once).
        QProcess shortener;
        shortener.start(QStringLiteral("sh"),
            {QStringLiteral("-c"), QStringLiteral(": > \"$0\""), QFile::decodeName(path)});
        QVERIFY(shortener.waitForStarted());
        if (leased)
            QVERIFY(!shortener.waitForFinished(200));
        const QDeadlineTimer deadline(20000);
        while (!shortener.waitForFinished(1)) {
            if (deadline.hasExpired())
                QFAIL("the shortener never got its turn");
            store->keepReadable();
        }
        QCOMPARE(shortener.exitStatus(), QProcess::NormalExit);
        QCOMPARE(shortener.exitCode(), 0);
        QCOMPARE(QFileInfo(QFile::decodeName(path)).size(), 0);
        QCOMPARE(store->isLost(), changedFirst);
        if (changedFirst) {
            QCOMPARE(store->find(stamp(1, 10)), -1);
            queryAll(*store);
            return;
        }
        QCOMPARE(queryAll(*store), answers);
        QCOMPARE(store->listing(store->find(stamp(1, 10))).names.size(), size_t(3));
    }

    void writesNothingWithoutACacheFolder()
    {
        QTemporaryDir dir;
        QVERIFY(zefWriteFile(dir.path() + QLatin1String("/file"), "x"));
        const QByteArray inside = QFile::encodeName(dir.path() + QLatin1String("/file/s"));
        QVERIFY(!ZefFolderStore::write(inside, {listing(1, 1, {{"a", kFile}})}));
        QVERIFY(!ZefFolderStore::open(inside));
    }

    // A full disk leaves neither a part of the file nor its temporary beside it.
    void writesNothingOnAFullDisk()
    {
        const FullFileSystem full;
        if (full.unmounted())
            QSKIP("cannot mount a small tmpfs here (needs root)");
        std::vector<Entry> entries;
        std::vector<QByteArray> names;
        for (int i = 0; i < 20000; ++i)
            names.push_back("name-" + QByteArray::number(i) + ".png");
        for (const QByteArray &name : names)
            entries.push_back({name.constData(), kFile});
        QVERIFY(!ZefFolderStore::write(
            QFile::encodeName(full.path() + QLatin1String("/s")), {listing(1, 1, entries)}));
        QCOMPARE(QDir(full.path()).entryList(QDir::Files), QStringList {QStringLiteral("fill")});
    }

    // Killed while writing (by the file size limit, at a write that passes it): the file it
    // wrote was never named, or, where the file system has no unnamed files, it is removed
    // by a later write once it is old enough to be no one's write in progress.
    void leavesNoTemporaryWhenKilledWhileWriting()
    {
        QTemporaryDir dir;
        QProcess process;
        process.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--write-killed"), QString::fromLocal8Bit(storeIn(dir))});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
        const QStringList left = entriesOf(dir.path());
        if (hasUnnamedFiles(dir.path())) {
            QCOMPARE(left, QStringList());
            return;
        }
        QCOMPARE(left.size(), 1);
        setAge(dir.path() + QLatin1Char('/') + left.first(), 600);
        QVERIFY(ZefFolderStore::write(storeIn(dir), {listing(1, 1, {{"a", kFile}})}));
        QCOMPARE(entriesOf(dir.path()), QStringList {QStringLiteral("s")});
    }

    // Only the user's own regular temporaries of the store, a few minutes old, are removed.
    void removesOldLeftoversOfItsOwnUser()
    {
        QTemporaryDir dir;
        const auto make = [&](const char *name, qint64 age) {
            const QString path = dir.path() + QLatin1Char('/') + QLatin1String(name);
            QVERIFY(zefWriteFile(path, "left"));
            setAge(path, age);
        };
        make("s.Ab12Cd", 600);
        make("s.Xy34Zw", 10);
        make("s.tmp", 600);
        make("s.Ab12Cd.png", 600);
        QCOMPARE(symlink("s.Ab12Cd", QFile::encodeName(dir.path() + "/s.Lk00Lk").constData()), 0);
        setAge(dir.path() + QLatin1String("/s.Lk00Lk"), 600);
        QStringList kept = {QStringLiteral("s"), QStringLiteral("s.Ab12Cd.png"),
            QStringLiteral("s.Lk00Lk"), QStringLiteral("s.Xy34Zw"), QStringLiteral("s.tmp")};
        if (isRoot()) {
            make("s.Nb0dy0", 600);
            QCOMPARE(
                chown(QFile::encodeName(dir.path() + "/s.Nb0dy0").constData(), kNobody, kNobody),
                0);
            kept.append(QStringLiteral("s.Nb0dy0"));
        }
        QVERIFY(ZefFolderStore::write(storeIn(dir), {listing(1, 1, {{"a", kFile}})}));
        QStringList left = entriesOf(dir.path());
        left.sort();
        kept.sort();
        QCOMPARE(left, kept);
    }

    // Two processes one after the other on one cache folder: the second answers from what the
    // first stored, except where a folder changed in between, even with its time put back.
    void answersAcrossProcesses_data()
    {
        QTest::addColumn<QString>("between");
        QTest::newRow("unchanged") << "";
        QTest::newRow("file added") << "add";
        QTest::newRow("file added, time put back") << "add-keep-time";
        QTest::newRow("store damaged") << "damage";
        QTest::newRow("store removed") << "remove";
    }
    void answersAcrossProcesses()
    {
        QFETCH(QString, between);
        const QString folder
            = ZefTestEnvironment::instance()->root() + QLatin1String("/across-") + between;
        QVERIFY(zefWriteFile(folder + QLatin1String("/old.png"), "x"));
        setTime(folder, 100); // old enough to be told apart by its time
        struct stat before;
        QCOMPARE(stat(QFile::encodeName(folder).constData(), &before), 0);
        QCOMPARE(child({folder + QLatin1String("/old.png")}), QStringLiteral("1 fs"));
        const QString added = folder + QLatin1String("/new.png");
        if (between.startsWith(QLatin1String("add"))) {
            QVERIFY(zefWriteFile(added, "x"));
            setTime(folder, 50);
            if (between == QLatin1String("add-keep-time")) {
                const timespec times[2] = {before.st_atim, before.st_mtim};
                QCOMPARE(utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0), 0);
            }
        } else if (between == QLatin1String("damage")) {
            QFile file(storePath());
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.seek(40));
            QVERIFY(file.write("damage") == 6);
        } else if (between == QLatin1String("remove")) {
            QVERIFY(QFile::remove(storePath()));
        }
        const bool changed = between.startsWith(QLatin1String("add"));
        const QString answer = child({folder + QLatin1String("/old.png"), added});
        QCOMPARE(answer,
            QStringLiteral("%1 %2")
                .arg(changed ? 2 : 1)
                .arg(changed || between == QLatin1String("damage")
                            || between == QLatin1String("remove")
                        ? QStringLiteral("fs")
                        : QStringLiteral("stored")));
    }

    // Whatever lies in place of the store, a process answers and ends, and its write
    // replaces what can be replaced.
    void neverBlocksOnTheStoreFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("link to /dev/zero") << "zero";
        QTest::newRow("folder") << "folder";
    }
    void neverBlocksOnTheStoreFile()
    {
        QFETCH(QString, kind);
        const QString folder = oldFolder(QLatin1String("blocks-") + kind);
        const OwnCache cache;
        const QByteArray path = QFile::encodeName(cache.store());
        if (kind == QLatin1String("fifo"))
            QCOMPARE(mkfifo(path.constData(), 0600), 0);
        if (kind == QLatin1String("zero"))
            QCOMPARE(symlink("/dev/zero", path.constData()), 0);
        if (kind == QLatin1String("folder"))
            QCOMPARE(mkdir(path.constData(), 0700), 0);
        QCOMPARE(child({folder + QLatin1String("/old.png")}, cache.path()), QStringLiteral("1 fs"));
        const bool replaced = kind != QLatin1String("folder");
        QCOMPARE(child({folder + QLatin1String("/old.png")}, cache.path()),
            replaced ? QStringLiteral("1 stored") : QStringLiteral("1 fs"));
    }

    // The store refused at once, a process answers its misses at their usual cost and its
    // exit does not walk the store's runs or its million entries.
    void exitsPromptlyOnAStoreThatBreaksItsBounds()
    {
        const QString folder = oldFolder(QStringLiteral("bounds"));
        const OwnCache cache;
        struct stat info;
        QCOMPARE(stat(QFile::encodeName(folder).constData(), &info), 0);
        ZefRawStore raw;
        raw.folders = {{quint64(info.st_dev), quint64(info.st_ino), zefNanoseconds(info.st_mtim),
            zefNanoseconds(info.st_ctim)}};
        raw.names = {"old.png"};
        raw.postings = {std::vector<quint32>(100000, kFile)};
        raw.slots.assign(1u << 16, 1);
        raw.slots.back() = 0;
        QVERIFY(writeStore(cache.store(), raw.bytes()));
        QCOMPARE(child({folder + QLatin1String("/old.png"), folder + QLatin1String("/a.png"),
                           folder + QLatin1String("/b.png"), folder + QLatin1String("/c.png")},
                     cache.path()),
            QStringLiteral("1 fs"));
    }

    // A store that fails its checksum is answered around and replaced by the next exit.
    void rewritesAStoreThatFailsItsChecksum()
    {
        const QString folder = oldFolder(QStringLiteral("checksum"));
        const OwnCache cache;
        const QString old = folder + QLatin1String("/old.png");
        QCOMPARE(child({old}, cache.path()), QStringLiteral("1 fs"));
        QCOMPARE(child({old}, cache.path()), QStringLiteral("1 stored"));
        QFile file(cache.store());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(file.size() - 3));
        const char last = file.peek(1).at(0);
        QVERIFY(file.write(QByteArray(1, char(last ^ 0x20))) == 1);
        file.close();
        QCOMPARE(child({old}, cache.path()), QStringLiteral("1 fs"));
        QCOMPARE(child({old}, cache.path()), QStringLiteral("1 stored"));
    }

    // A lookup that finds the store lost (the file changed before a copy was made) asks the
    // disk, and the next one forgets the store.
    void asksTheDiskWhenTheStoreIsLostUnderALookup()
    {
        const QString folder = oldFolder(QStringLiteral("lost"));
        const QString old = folder + QLatin1String("/old.png");
        QCOMPARE(child({old}), QStringLiteral("1 fs"));
        ZefIconDirIndex::setPersistentForTests(true);
        QVERIFY(zefIndexExists(old));
        const QByteArray native = QFile::encodeName(folder);
        QCOMPARE(ZefIconDirIndexData::self()->stateOfForTests(native), ZefFolderRecord::Stored);
        QCOMPARE(chmod(QFile::encodeName(storePath()).constData(), 0400), 0);
        QProcess shortener;
        shortener.start(QStringLiteral("sh"),
            {QStringLiteral("-c"), QStringLiteral(": > \"$0\""), storePath()});
        QVERIFY(shortener.waitForStarted());
        QVERIFY(!shortener.waitForFinished(200));
        QVERIFY(zefIndexExists(old));
        QVERIFY(shortener.waitForFinished(20000));
        QVERIFY(!zefIndexExists(folder + QLatin1String("/none.png")));
        QCOMPARE(ZefIconDirIndexData::self()->stateOfForTests(native), ZefFolderRecord::Listed);
        QVERIFY(zefIndexExists(old));
    }

    // Where another user may write in the cache folder, nothing is read from it or written to
    // it, and each process says so once.
    void keepsListingsInMemoryWhereOthersMayWrite_data()
    {
        QTest::addColumn<uint>("mode");
        QTest::addColumn<bool>("trusted");
        QTest::newRow("the user's alone") << 0700u << true;
        QTest::newRow("others may read") << 0755u << true;
        QTest::newRow("another group may write") << 0775u << false;
        QTest::newRow("others may write") << 0777u << false;
        QTest::newRow("others may write, but sticky") << 01777u << true;
    }
    void keepsListingsInMemoryWhereOthersMayWrite()
    {
        QFETCH(uint, mode);
        QFETCH(bool, trusted);
        // The user's own private group may write: the folder must be given to another group.
        const bool otherGroup = (mode & S_IWGRP) && !(mode & S_IWOTH);
        if (otherGroup && !isRoot())
            QSKIP("needs root to give a folder to another group");
        const QString folder = oldFolder(QStringLiteral("trust-%1").arg(mode, 0, 8));
        const OwnCache cache;
        QCOMPARE(chmod(cache.native().constData(), mode), 0);
        if (otherGroup)
            QCOMPARE(chown(cache.native().constData(), uid_t(-1), kNobody), 0);
        const QStringList both
            = {folder + QLatin1String("/old.png"), folder + QLatin1String("/other.png")};
        int warnings = -1;
        QCOMPARE(child(both, cache.path(), &warnings), QStringLiteral("1 fs"));
        QCOMPARE(warnings, trusted ? 0 : 1);
        QCOMPARE(QFileInfo::exists(cache.store()), trusted);
        QCOMPARE(child(both, cache.path(), &warnings),
            trusted ? QStringLiteral("1 stored") : QStringLiteral("1 fs"));
    }

    // On file systems whose times are whole or even seconds, a file added in the same second
    // after a process read its folder is seen by every later process.
    void seesFilesAddedInTheSameTickOfACoarseClock_data()
    {
        QTest::addColumn<QString>("mkfs");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("type");
        QTest::newRow("ext4, 128-byte inodes")
            << "mkfs.ext4" << QStringList {"-q", "-F", "-I", "128"} << "ext4";
        QTest::newRow("FAT") << "mkfs.vfat" << QStringList() << "vfat";
    }
    void seesFilesAddedInTheSameTickOfACoarseClock()
    {
        QFETCH(QString, mkfs);
        QFETCH(QStringList, options);
        QFETCH(QString, type);
        if (!isRoot())
            QSKIP("needs root to mount a file system image");
        if (QStandardPaths::findExecutable(
                mkfs, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
                .isEmpty())
            QSKIP(qPrintable(mkfs + QLatin1String(" is not installed")));
        QTemporaryDir dir;
        const QString image = dir.path() + QLatin1String("/image");
        const QString mounted = dir.path() + QLatin1String("/mounted");
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("mounted")));
        {
            QFile file(image);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(32 * 1024 * 1024));
        }
        QProcess format;
        format.start(QStandardPaths::findExecutable(
                         mkfs, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")}),
            options + QStringList {image});
        QVERIFY(format.waitForFinished(60000) && format.exitCode() == 0);
        if (QProcess::execute(QStringLiteral("mount"),
                {QStringLiteral("-t"), type, QStringLiteral("-o"), QStringLiteral("loop"), image,
                    mounted})
            != 0)
            QSKIP(qPrintable(QStringLiteral("cannot mount a %1 image here (needs loop devices, "
                                            "mount rights and the file system in the kernel)")
                                 .arg(type)));
        const auto unmount
            = qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {mounted}); });
        const OwnCache cache;
        int sameTick = 0;
        for (int round = 0; round < 10; ++round) {
            const QString folder = mounted + QStringLiteral("/round-%1").arg(round);
            QVERIFY(zefWriteFile(folder + QLatin1String("/old.png"), "x"));
            QCOMPARE(
                child({folder + QLatin1String("/old.png")}, cache.path()), QStringLiteral("1 fs"));
            struct stat before;
            QCOMPARE(stat(QFile::encodeName(folder).constData(), &before), 0);
            QVERIFY(zefWriteFile(folder + QLatin1String("/new.png"), "x"));
            struct stat after;
            QCOMPARE(stat(QFile::encodeName(folder).constData(), &after), 0);
            sameTick += zefNanoseconds(before.st_mtim) == zefNanoseconds(after.st_mtim);
            const QString answer
                = child({folder + QLatin1String("/old.png"), folder + QLatin1String("/new.png")},
                    cache.path());
            QVERIFY2(answer.startsWith(QLatin1String("2 ")), qPrintable(answer));
        }
        QVERIFY2(sameTick > 0, "no file was added within the tick of its folder's time");
    }

    void cleanupTestCase() { QFile::remove(storePath()); }

private:
    // A folder with one icon, dated long ago so that its time tells it apart.
    static QString oldFolder(const QString &name)
    {
        const QString folder = ZefTestEnvironment::instance()->root() + QLatin1Char('/') + name;
        zefWriteFile(folder + QLatin1String("/old.png"), "x");
        setTime(folder, 100);
        return folder;
    }

    // How many of @p paths the index in a fresh process finds, and whether their folder was
    // read from disk ("fs") or taken from the store ("stored"); with @p cacheHome as its cache
    // folder, and with the warnings it gave about untrusted files in @p warnings.
    static QString child(
        const QStringList &paths, const QString &cacheHome = QString(), int *warnings = nullptr)
    {
        QProcess process;
        if (!cacheHome.isEmpty()) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("XDG_CACHE_HOME"), cacheHome);
            process.setProcessEnvironment(environment);
        }
        process.start(QCoreApplication::applicationFilePath(),
            QStringList {QStringLiteral("--child")} + paths);
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return QStringLiteral("no answer");
        }
        if (warnings)
            *warnings = QString::fromLocal8Bit(process.readAllStandardError())
                            .count(QLatin1String("Not using "));
        return QString::fromLatin1(process.readAllStandardOutput()).trimmed();
    }
};

ZefTestEnvironment *ZefTestEnvironment::instance()
{
    static ZefTestEnvironment env;
    return &env;
}

// The child: answers, then hands its listings on as every process does when it ends.
int childMain(int argc, char **argv)
{
    int found = 0;
    bool stored = false;
    for (int i = 2; i < argc; ++i) {
        const QString path = QFile::decodeName(argv[i]);
        found += zefIndexExists(path);
        stored |= ZefIconDirIndexData::self()->stateOfForTests(
                      QFile::encodeName(QFileInfo(path).path()))
            == ZefFolderRecord::Stored;
    }
    std::printf("%d %s\n", found, stored ? "stored" : "fs");
    return 0;
}

// Writes a store of 20,000 names under a file size limit that a write passes half-way, which
// ends the process there.
int writeKilledMain(const char *path)
{
    const rlimit size = {64 * 1024, 64 * 1024};
    const rlimit core = {0, 0};
    setrlimit(RLIMIT_CORE, &core);
    setrlimit(RLIMIT_FSIZE, &size);
    std::vector<QByteArray> names;
    ZefStoredListing folder = listing(1, 1, {});
    for (int i = 0; i < 20000; ++i)
        names.push_back("name-" + QByteArray::number(i) + ".png");
    for (const QByteArray &name : names) {
        folder.names.emplace_back(name.constData(), name.size());
        folder.kinds.push_back(kFile);
    }
    ZefFolderStore::write(path, {folder});
    return 0;
}

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--child") == 0)
        return childMain(argc, argv);
    if (argc > 2 && qstrcmp(argv[1], "--write-killed") == 0)
        return writeKilledMain(argv[2]);
    ZefTestEnvironment::instance();
    QCoreApplication app(argc, argv);
    ZefFolderStoreTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "zeffolderstoretest.moc"
