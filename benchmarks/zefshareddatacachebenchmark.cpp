// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Operations per second of the shared data cache on 4 KiB values: hits, misses and inserts, in
// one process and while three more processes do the same on the same cache. Run as
// "zefshareddatacachebenchmark --load OPERATION" the program is one of those other processes.

#include "zeftestenvironment.h"

#include <zefshareddatacache.h>

#include <QDeadlineTimer>
#include <QProcess>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

const QString CacheName = QStringLiteral("benchmark-cache");
constexpr unsigned CacheSize = 10 * 1024 * 1024;
constexpr int HitKeys = 1000;
constexpr int InsertKeys = 4000;

QStringList keys(const QString &pattern, int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(pattern.arg(i));
    return list;
}

QStringList hitKeys()
{
    return keys(
        QStringLiteral("$zefico_hit-%1_22@1.0_noeffect_ff232629ffffffffffffffffffffffff"), HitKeys);
}

/// One operation of the given kind, the @p i-th of its run.
struct Operation
{
    explicit Operation(const QString &kind, const QString &process)
        : mKind(kind)
        , mHits(hitKeys())
        , mMisses(keys(QStringLiteral("$zefico_miss-%1-") + process, InsertKeys))
        , mInserts(keys(QStringLiteral("$zefico_insert-%1-") + process, InsertKeys))
        , mValue(4096, 'v')
    { }

    void run(ZefSharedDataCache &cache, int i)
    {
        if (mKind == QLatin1String("find hit")) {
            cache.find(mHits.at(i % HitKeys), &mFound);
        } else if (mKind == QLatin1String("find miss")) {
            cache.find(mMisses.at(i % InsertKeys), &mFound);
        } else {
            mValue[0] = char(i);
            cache.insert(mInserts.at(i % InsertKeys), mValue);
        }
    }

    const QString mKind;
    const QStringList mHits, mMisses, mInserts;
    QByteArray mValue;
    QByteArray mFound;
};

/// The other processes: open the cache, say so, then repeat the operation until killed, for
/// a minute at most.
int runLoad(const QString &kind)
{
    ZefSharedDataCache cache(CacheName, CacheSize);
    Operation operation(kind, QString::number(QCoreApplication::applicationPid()));
    std::puts("ready");
    std::fflush(stdout);
    const QDeadlineTimer deadline(60000);
    for (int i = 0; !deadline.hasExpired(); ++i)
        operation.run(cache, i);
    return 0;
}

} // namespace

class ZefSharedDataCacheBenchmark : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        mCache = std::make_unique<ZefSharedDataCache>(CacheName, CacheSize);
        mHitKeys = hitKeys();
        for (int i = 0; i < HitKeys; ++i)
            QVERIFY(mCache->insert(mHitKeys.at(i), QByteArray(4096, char(i))));
    }

    void operations_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("processes");
        for (int processes : {1, 4}) {
            for (const char *kind : {"find hit", "find miss", "insert 4 KiB"}) {
                const QString row = QStringLiteral("%1, %2 process%3")
                                        .arg(QLatin1String(kind))
                                        .arg(processes)
                                        .arg(processes > 1 ? QStringLiteral("es") : QString());
                QTest::newRow(qPrintable(row)) << QString::fromLatin1(kind) << processes;
            }
        }
    }

    void operations()
    {
        QFETCH(QString, kind);
        QFETCH(int, processes);
        std::vector<std::unique_ptr<QProcess>> load;
        for (int i = 1; i < processes; ++i) {
            load.push_back(std::make_unique<QProcess>());
            load.back()->start(
                QCoreApplication::applicationFilePath(), {QStringLiteral("--load"), kind});
            QVERIFY(load.back()->waitForReadyRead(10000));
        }
        // The hits must be there whatever the inserts of earlier rows evicted.
        for (int i = 0; i < HitKeys; ++i)
            mCache->insert(mHitKeys.at(i), QByteArray(4096, char(i)));
        Operation operation(kind, QStringLiteral("main"));
        int i = 0;
        QBENCHMARK { operation.run(*mCache, i++); }
        for (const auto &process : load) {
            process->kill();
            process->waitForFinished(5000);
        }
    }

private:
    std::unique_ptr<ZefSharedDataCache> mCache;
    QStringList mHitKeys;
};

ZefTestEnvironment *ZefTestEnvironment::instance()
{
    static ZefTestEnvironment env;
    return &env;
}

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--load") == 0) {
        // Inherits the benchmark's cache folder: no test environment of its own.
        QCoreApplication app(argc, argv);
        return runLoad(QString::fromUtf8(argv[2]));
    }
    ZefTestEnvironment::instance();
    QCoreApplication app(argc, argv);
    ZefSharedDataCacheBenchmark benchmark;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&benchmark, argc, argv);
}

#include "zefshareddatacachebenchmark.moc"
