// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// How long a folder's time may stay the same while the folder changes: told by the time itself
// (whole or even seconds) or by the kind of file system, an unknown kind counting as coarse;
// and a folder settles only once that tick is over.
#include "zeftestenvironment.h"

#include "index/zeffolderclock_p.h"

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>

namespace {

constexpr qint64 kMs = 1000000;
constexpr qint64 kSecond = 1000 * kMs;
// 2027-01-03 21:40:13, an odd second.
constexpr qint64 kOddSecond = 1799012413 * kSecond;

} // namespace

class ZefFolderClockTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tickFollowsTheTimeAndTheFileSystem_data()
    {
        QTest::addColumn<qint64>("fsType");
        QTest::addColumn<qint64>("mtimeNs");
        QTest::addColumn<qint64>("tickNs");
        QTest::newRow("nanoseconds on ext4") << qint64(EXT4_SUPER_MAGIC) << kOddSecond + 417 << 0LL;
        QTest::newRow("nanoseconds on tmpfs") << qint64(TMPFS_MAGIC) << kOddSecond + 417 << 0LL;
        QTest::newRow("nanoseconds on btrfs")
            << qint64(BTRFS_SUPER_MAGIC) << kOddSecond + 417 << 0LL;
        // ext4 with 128-byte inodes, ISO 9660, HFS+
        QTest::newRow("whole second on ext4") << qint64(EXT4_SUPER_MAGIC) << kOddSecond << kSecond;
        // FAT
        QTest::newRow("even second on ext4")
            << qint64(EXT4_SUPER_MAGIC) << kOddSecond + kSecond << 2 * kSecond;
        QTest::newRow("even second on FAT")
            << qint64(MSDOS_SUPER_MAGIC) << kOddSecond - kSecond << 2 * kSecond;
        QTest::newRow("nanoseconds on NFS")
            << qint64(NFS_SUPER_MAGIC) << kOddSecond + 417 << 2 * kSecond;
        QTest::newRow("nanoseconds on an overlay")
            << qint64(OVERLAYFS_SUPER_MAGIC) << kOddSecond + 417 << 2 * kSecond;
        QTest::newRow("nanoseconds on an unknown kind")
            << qint64(0x12345678) << kOddSecond + 417 << 2 * kSecond;
        QTest::newRow("no file system told") << 0LL << kOddSecond + 10 * kMs << 2 * kSecond;
    }
    void tickFollowsTheTimeAndTheFileSystem()
    {
        QFETCH(qint64, fsType);
        QFETCH(qint64, mtimeNs);
        QFETCH(qint64, tickNs);
        QCOMPARE(zefTimeTickNs(fsType, mtimeNs), tickNs);
    }

    // Settled once the tick of the time and the kernel clock's lag are past, not before.
    void settlesOnceTheTickIsOver_data()
    {
        QTest::addColumn<qint64>("mtimeNs");
        QTest::addColumn<qint64>("tickNs");
        QTest::addColumn<qint64>("afterNs");
        QTest::addColumn<bool>("settled");
        QTest::newRow("fine, at once") << kOddSecond + 417 << 0LL << 0LL << false;
        QTest::newRow("fine, 49 ms on") << kOddSecond + 417 << 0LL << 49 * kMs << false;
        QTest::newRow("fine, 50 ms on") << kOddSecond + 417 << 0LL << 50 * kMs << true;
        QTest::newRow("whole seconds, 999 ms on") << kOddSecond << kSecond << 999 * kMs << false;
        QTest::newRow("whole seconds, 1 s on") << kOddSecond << kSecond << kSecond << false;
        QTest::newRow("whole seconds, 1.05 s on")
            << kOddSecond << kSecond << kSecond + 50 * kMs << true;
        QTest::newRow("even seconds, 1.5 s on")
            << kOddSecond + kSecond << 2 * kSecond << 1500 * kMs << false;
        QTest::newRow("even seconds, 2.05 s on")
            << kOddSecond + kSecond << 2 * kSecond << 2050 * kMs << true;
        QTest::newRow("in the future") << kOddSecond << 0LL << -kSecond << false;
    }
    void settlesOnceTheTickIsOver()
    {
        QFETCH(qint64, mtimeNs);
        QFETCH(qint64, tickNs);
        QFETCH(qint64, afterNs);
        QFETCH(bool, settled);
        QCOMPARE(zefIsSettled(mtimeNs, tickNs, mtimeNs + afterNs), settled);
    }

    // The folder of this test, on whatever file system holds it, as the index asks.
    void asksTheFileSystemOfAFolder()
    {
        const QByteArray folder = QFile::encodeName(ZefTestEnvironment::instance()->root());
        struct stat info;
        QCOMPARE(stat(folder.constData(), &info), 0);
        struct statfs fs;
        QCOMPARE(statfs(folder.constData(), &fs), 0);
        const qint64 now = zefNowNs();
        const qint64 tick = zefTimeTickNs(fs.f_type, now);
        const ZefFolderClock clock;
        QVERIFY(!clock.isSettled(folder, info.st_dev, now));
        QVERIFY(clock.isSettled(folder, info.st_dev, now - tick - kZefSettleNs - kMs));
    }
};

ZEF_TEST_GUILESS_MAIN(ZefFolderClockTest)

#include "zeffolderclocktest.moc"
