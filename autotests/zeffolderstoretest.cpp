// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The stored folder listings: read back as written, and every damaged, truncated, foreign or
// hostile file refused or read without a fault; the folder index answering from them across
// processes, also when the folders changed while no process ran, and without a cache folder
// it may write.
#include "zeffullfilesystem.h"
#include "zefgtkcachefile.h"
#include "zeftestenvironment.h"

#include "index/zeffolderstore_p.h"
#include "index/zeficondirindex_p.h"
#include "index/zeficondirindexdata_p.h"

#include <QProcess>

#include <sys/stat.h>

namespace {

// One name in a folder with its kind flags. The name is only borrowed: whoever fills the entry
// keeps the characters alive.
struct Entry
{
    const char *name;
    quint8 kind;
};

// Builds a listing whose times follow from the inode, so the same device and inode always give the
// same key: inode 10 gets 10000 and 10001 ns. With no entries it therefore serves as a search key
// for ZefFolderStore::find().
ZefStoredListing listing(quint64 dev, quint64 ino, const std::vector<Entry> &entries)
{
    ZefStoredListing result;
    result.dev = dev;
    result.ino = ino;
    result.mtimeNs = qint64(ino) * 1000;
    result.ctimeNs = qint64(ino) * 1000 + 1;
    for (const Entry &entry : entries) {
        result.names.emplace_back(entry.name, int(qstrlen(entry.name)));
        result.kinds.push_back(entry.kind);
    }
    return result;
}

// The two kinds differ in the file bit alone. A kind of 0, as link.png has below, carries none of
// these flags, not even the resolved one.
constexpr quint8 kFile = ZefEntryResolved | ZefEntryExists | ZefEntryFile;
constexpr quint8 kFolder = ZefEntryResolved | ZefEntryExists;

// Writes a small store and returns its raw bytes, or an empty array on failure. The damage tests
// start from these bytes and change them.
QByteArray storeBytes()
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.path() + QLatin1String("/s"));
    // Chosen for the edge cases: inode 30 comes before 10, shared.svg lies in two folders, one
    // entry has kind 0, and the last folder is empty.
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

// Opens the bytes as a store, or gives null if they are refused. The temporary folder is gone when
// this returns, so the store has to stay readable without its path.
std::shared_ptr<const ZefFolderStore> openBytes(const QByteArray &bytes)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QLatin1String("/s");
    if (!zefWriteFile(path, bytes))
        return nullptr;
    return ZefFolderStore::open(QFile::encodeName(path));
}

// Every query of @p store ends inside the file, whatever it holds.
int queryAll(const ZefFolderStore &store)
{
    int answers = 0;
    // Four names that the store from storeBytes() holds and one it lacks, so that both hits and
    // misses are looked up in each folder.
    for (const char *name : {"a.png", "shared.svg", "sub", "link.png", "nothing"}) {
        store.forEachHolder(name, int(qstrlen(name)), [&](int, quint8) { ++answers; });
        for (int folder = 0; folder < store.folderCount(); ++folder) {
            bool found = false;
            // The kind is dropped because 0 is a valid answer for a name that is present; only the
            // flag tells a hit from a miss.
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

} // namespace

// Works on two levels. Most slots call ZefFolderStore directly, on bytes from storeBytes() or on a
// path that cannot be written; answersAcrossProcesses() starts this same program as a child and
// judges the folder index by the line it prints.
class ZefFolderStoreTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsWhatWasWritten()
    {
        const auto store = openBytes(storeBytes());
        QVERIFY(store);
        QCOMPARE(store->folderCount(), 3);
        ZefStoredListing key = listing(1, 10, {});
        const int folder = store->find(key);
        QVERIFY(folder >= 0);
        // One nanosecond off in the change time must already miss, or a changed folder would be
        // answered from an old listing.
        key.ctimeNs += 1;
        QCOMPARE(store->find(key), -1);
        key = listing(1, 11, {});
        QCOMPARE(store->find(key), -1);
        bool found = false;
        QCOMPARE(int(store->kindIn(folder, "sub", 3, &found)), int(kFolder));
        QVERIFY(found);
        // The name is there although its kind is 0, so found must be true.
        QCOMPARE(int(store->kindIn(folder, "link.png", 8, &found)), 0);
        QVERIFY(found);
        // a.png is in the store, but in the folder with inode 30; the answer has to be for the
        // folder asked.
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
            QCOMPARE(int(store->kindIn(store->find(listing(1, ino, {})), "shared.svg", 10, &found)),
                int(kFile));
            QVERIFY(found);
        }
        store->kindIn(store->find(listing(2, 5, {})), "shared.svg", 10, &found);
        QVERIFY(!found);
        const ZefStoredListing back = store->listing(folder);
        QCOMPARE(int(back.names.size()), 3);
        // The order of writing is kept: sorted by name, link.png would come first and not third.
        QCOMPARE(QByteArray(back.names[2].first, back.names[2].second), QByteArray("link.png"));
        QCOMPARE(int(back.kinds[1]), int(kFolder));
    }

    void refusesDamagedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = storeBytes();
        QVERIFY(!good.isEmpty());
        QTest::newRow("empty") << QByteArray();
        // The header is 96 bytes long: 24 bytes, six fields of 4 bytes up to 48, then six of 8
        // bytes.
        QTest::newRow("header only") << good.left(96);
        QTest::newRow("one byte short") << good.left(good.size() - 1);
        QTest::newRow("one byte more") << good + '\0';
        QTest::newRow("garbage") << QByteArray(4096, '\xa5');
        QByteArray magic = good;
        magic[7] = '9';
        QTest::newRow("other format") << magic;
        QByteArray order = good;
        // Turns round the four bytes at 8 to 11, as a machine of the other byte order would have
        // written them.
        std::reverse(order.begin() + 8, order.begin() + 12);
        QTest::newRow("other byte order") << order;
        // The counts and offsets after the mark and the size.
        for (int field = 0; field < 12; ++field) {
            QByteArray bytes = good;
            // Fields 0 to 5 lie at 24 to 44 and fields 6 to 11 at 48 to 88; field 7, for example,
            // is at 48 + 8 * 1 = 56.
            const int at = field < 6 ? 24 + 4 * field : 48 + 8 * (field - 6);
            if (field < 6)
                qToLittleEndian(quint32(0x7ffffff0), bytes.data() + at);
            else
                qToLittleEndian(quint64(1) << 40, bytes.data() + at);
            QTest::addRow("header field %d out of range", field) << bytes;
        }
    }
    void refusesDamagedFiles()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!openBytes(bytes));
    }

    // Every cut and every flipped byte either fails the checks or reads within the file; the
    // sanitizer builds watch the reads.
    void survivesEveryCutAndFlip()
    {
        const QByteArray good = storeBytes();
        for (int size = 0; size < good.size(); ++size)
            QVERIFY(!openBytes(good.left(size)));
        int opened = 0;
        for (int at = 0; at < good.size(); ++at) {
            QByteArray bytes = good;
            // The mask is not zero, so each byte really changes.
            bytes[at] = char(bytes[at] ^ 0x5a);
            // A flip may leave a store that still opens, with other content. Its answers do not
            // matter then; the queries are run for the reads they make.
            if (const auto store = openBytes(bytes)) {
                ++opened;
                queryAll(*store);
            }
        }
        // At least one flip has to be refused, or the checks would be doing nothing.
        QVERIFY(opened < good.size());
    }

    void writesNothingWithoutACacheFolder()
    {
        QTemporaryDir dir;
        QVERIFY(zefWriteFile(dir.path() + QLatin1String("/file"), "x"));
        // A path below a plain file cannot be created by any user, root included, whereas root
        // could write to a read-only folder.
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
        // Owns the characters that the entries point to, so it has to live until write() returns.
        std::vector<QByteArray> names;
        // Each name has at least 10 characters, so the names alone take 200000 bytes, more than
        // the whole 64 KiB file system.
        for (int i = 0; i < 20000; ++i)
            names.push_back("name-" + QByteArray::number(i) + ".png");
        for (const QByteArray &name : names)
            entries.push_back({name.constData(), kFile});
        QVERIFY(!ZefFolderStore::write(
            QFile::encodeName(full.path() + QLatin1String("/s")), {listing(1, 1, entries)}));
        QCOMPARE(QDir(full.path()).entryList(QDir::Files), QStringList {QStringLiteral("fill")});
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
        // Each row gets a folder of its own, so a listing stored by an earlier row cannot answer
        // for it.
        const QString folder
            = ZefTestEnvironment::instance()->root() + QLatin1String("/across-") + between;
        QVERIFY(zefWriteFile(folder + QLatin1String("/old.png"), "x"));
        setTime(folder, 100); // old enough to be told apart by its time
        struct stat before;
        QCOMPARE(stat(QFile::encodeName(folder).constData(), &before), 0);
        // The first child finds nothing stored for this folder and reads the disk. It has to end
        // before the folder is changed, as its listing is what the second child may find.
        QCOMPARE(child({folder + QLatin1String("/old.png")}), QStringLiteral("1 fs"));
        const QString added = folder + QLatin1String("/new.png");
        if (between.startsWith(QLatin1String("add"))) {
            QVERIFY(zefWriteFile(added, "x"));
            setTime(folder, 50);
            if (between == QLatin1String("add-keep-time")) {
                // Puts back the access and modification times. The change time cannot be set this
                // way and moves on with the call, so the stored key no longer matches.
                const timespec times[2] = {before.st_atim, before.st_mtim};
                QCOMPARE(utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0), 0);
            }
        } else if (between == QLatin1String("damage")) {
            QFile file(storePath());
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Bytes 40 to 45 reach into the last two 4-byte header fields; the rest of the file
            // stays as it was.
            QVERIFY(file.seek(40));
            QVERIFY(file.write("damage") == 6);
        } else if (between == QLatin1String("remove")) {
            QVERIFY(QFile::remove(storePath()));
        }
        const bool changed = between.startsWith(QLatin1String("add"));
        const QString answer = child({folder + QLatin1String("/old.png"), added});
        // An unchanged folder gives "1 stored", since new.png was never made; both rows that add
        // the file give "2 fs"; a damaged or removed store gives "1 fs".
        QCOMPARE(answer,
            QStringLiteral("%1 %2")
                .arg(changed ? 2 : 1)
                .arg(changed || between == QLatin1String("damage")
                            || between == QLatin1String("remove")
                        ? QStringLiteral("fs")
                        : QStringLiteral("stored")));
    }

    void cleanupTestCase() { QFile::remove(storePath()); }

private:
    // How many of @p paths the index in a fresh process finds, and whether their folder was
    // read from disk ("fs") or taken from the store ("stored").
    static QString child(const QStringList &paths)
    {
        QProcess process;
        // The option becomes argv[1], which main() looks at, and the paths start at argv[2].
        process.start(QCoreApplication::applicationFilePath(),
            QStringList {QStringLiteral("--child")} + paths);
        // This text matches no expected answer, so a child that hangs or does not start fails the
        // comparison.
        if (!process.waitForFinished(60000))
            return QStringLiteral("no answer");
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
        // Asked before the state below, so that the folder has been looked up by then.
        found += ZefIconDirIndex::exists(path);
        // One folder taken from the store is enough for "stored"; the test passes paths of a
        // single folder, so the answer is clear.
        stored |= ZefIconDirIndexData::self()->stateOf(QFile::encodeName(QFileInfo(path).path()))
            == ZefFolderRecord::Stored;
    }
    std::printf("%d %s\n", found, stored ? "stored" : "fs");
    return 0;
}

int main(int argc, char **argv)
{
    // The child branches off before the test environment is made. Building its own would part it
    // from the cache folder that both children have to share.
    if (argc > 1 && qstrcmp(argv[1], "--child") == 0)
        return childMain(argc, argv);
    ZefTestEnvironment::instance();
    QCoreApplication app(argc, argv);
    ZefFolderStoreTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "zeffolderstoretest.moc"
