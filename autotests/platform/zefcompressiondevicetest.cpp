// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zefgzip.h"
#include "zeftestenvironment.h"

#include <zefcompressiondevice.h>

namespace {

// Reads gzip files through ZefCompressionDevice and checks the bytes, the end state and the error
// text. The tests compress with zefGzip, write the result to a newly numbered file and open a
// device on it; several then drain it with readToEnd, whose false result stands for a failed read.
// Damaged and oversized files must open normally and fail only while being read, whereas wrong
// modes and missing files are refused by open itself. The limit comes from the device class, so
// the boundary rows move with it.
constexpr qint64 kCap = ZefCompressionDevice::maxDecompressedSize;

// Gives about 254 kB, which takes at least four passes of the 64 KiB buffer in readToEnd, so state
// has to survive between reads.
QByteArray sampleText()
{
    QByteArray text;
    for (int i = 0; i < 5000; ++i)
        text += "line " + QByteArray::number(i) + " of a sample that spans many input chunks\n";
    return text;
}

// Reads @p device to its end in small steps; false when a read failed.
bool readToEnd(QIODevice &device, QByteArray *out, qint64 *total = nullptr)
{
    char buffer[64 * 1024];
    qint64 sum = 0;
    // Only atEnd ends the loop without an error. The device must therefore not report its end
    // before a pending error has come out of read, or a damaged file would be taken for a good
    // one.
    while (!device.atEnd()) {
        const qint64 got = device.read(buffer, sizeof buffer);
        if (got < 0) {
            // The count is handed over on failure too, because cap checks how much came out before
            // the device refused to go on.
            if (total)
                *total = sum;
            return false;
        }
        sum += got;
        // With a null out the data is only counted, so reading up to the cap does not build a
        // second large buffer here.
        if (out)
            out->append(buffer, int(got));
    }
    if (total)
        *total = sum;
    return true;
}

} // namespace

class ZefCompressionDeviceTest : public QObject
{
    Q_OBJECT

private:
    QString write(const QByteArray &contents)
    {
        // The counter rises before use, giving file1.gz, file2.gz and so on, so no test or row
        // reads bytes left by another.
        const QString path = mDir.filePath(QStringLiteral("file%1.gz").arg(++mFiles));
        zefWriteFile(path, contents);
        return path;
    }

    QTemporaryDir mDir;
    int mFiles = 0;

private Q_SLOTS:
    void decompresses_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray text = sampleText();
        QTest::newRow("round trip") << zefGzip(text) << text;
        // A complete gzip member that holds no data ends without an error, unlike the file of zero
        // bytes in damaged_data.
        QTest::newRow("empty content") << zefGzip(QByteArray()) << QByteArray();
        // A gzip file may hold several members in a row. The empty one in the middle must not be
        // mistaken for the end of the file.
        QTest::newRow("concatenated members") << zefGzip("first member, ") + zefGzip(QByteArray())
                + zefGzip("third member") << QByteArray("first member, third member");
        // The explicit length is needed because the text starts with a NUL. The payload also holds
        // the gzip magic bytes 1f 8b, which must pass through as data, and line end characters,
        // which must not be translated.
        QTest::newRow("binary bytes")
            << zefGzip(QByteArray("\0\x1f\x8b\xff\n\r", 6)) << QByteArray("\0\x1f\x8b\xff\n\r", 6);
    }

    void decompresses()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QByteArray, expected);
        ZefCompressionDevice device(write(contents), ZefCompressionDevice::GZip);
        QVERIFY(device.open(QIODevice::ReadOnly));
        QVERIFY(device.isSequential());
        QByteArray out;
        QVERIFY2(readToEnd(device, &out), qPrintable(device.errorString()));
        QCOMPARE(out, expected);
        // Reading on after the end gives nothing and leaves the device at its end.
        QCOMPARE(device.read(16), QByteArray());
        QVERIFY(device.atEnd());
    }

    void readAllInOneGo()
    {
        const QByteArray text = sampleText();
        ZefCompressionDevice device(write(zefGzip(text)), ZefCompressionDevice::GZip);
        QVERIFY(device.open(QIODevice::ReadOnly));
        QCOMPARE(device.readAll(), text);
    }

    void reopens()
    {
        ZefCompressionDevice device(write(zefGzip("again")), ZefCompressionDevice::GZip);
        QVERIFY(device.open(QIODevice::ReadOnly));
        QCOMPARE(device.readAll(), QByteArray("again"));
        device.close();
        // A second open has to start again from the first byte, with nothing left over from the
        // finished decompression.
        QVERIFY(device.open(QIODevice::ReadOnly));
        QCOMPARE(device.readAll(), QByteArray("again"));
    }

    void damaged_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("error");
        const QByteArray good = zefGzip(sampleText());
        QByteArray flipped = good;
        // XOR with a value other than zero always changes the byte, so this row can never turn
        // into an intact file.
        flipped[good.size() / 2] = char(flipped[good.size() / 2] ^ 0x55);
        QByteArray badChecksum = good;
        // The trailer is eight bytes, four of CRC-32 and then four of length, so size - 6 is the
        // third checksum byte. The compressed data stays intact and only the final comparison can
        // notice the change.
        badChecksum[good.size() - 6] = char(badChecksum[good.size() - 6] ^ 0x01);
        QTest::newRow("truncated in the data") << good.left(good.size() / 2) << "Unexpected end";
        // Five of the eight trailer bytes remain: the whole checksum and one byte of the length.
        QTest::newRow("truncated in the trailer") << good.left(good.size() - 3) << "Unexpected end";
        // Ten bytes are the fixed part of a gzip header, so the input stops just where the
        // compressed data would begin.
        QTest::newRow("header only") << good.left(10) << "Unexpected end";
        QTest::newRow("zero bytes") << QByteArray() << "Unexpected end";
        QTest::newRow("corrupt data") << flipped << "Corrupt gzip data";
        QTest::newRow("corrupt checksum") << badChecksum << "Corrupt gzip data";
        QTest::newRow("not gzip") << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"/>")
                                  << "Corrupt gzip data";
        // Once a member is complete, whatever follows must be another member; other bytes are an
        // error and are not skipped.
        QTest::newRow("garbage after a member") << zefGzip("fine") + "trailing garbage"
                                                << "Corrupt gzip data";
    }

    void damaged()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, error);
        ZefCompressionDevice device(write(contents), ZefCompressionDevice::GZip);
        // Opening succeeds even for a file of zero bytes, since the contents are judged only when
        // they are read.
        QVERIFY(device.open(QIODevice::ReadOnly));
        QVERIFY(!readToEnd(device, nullptr));
        QVERIFY2(device.errorString().contains(error), qPrintable(device.errorString()));
        // The failure sticks: no further read succeeds and nothing waits for more data.
        QVERIFY(device.atEnd());
        char byte;
        QCOMPARE(device.read(&byte, 1), qint64(-1));
    }

    void cap_data()
    {
        QTest::addColumn<qint64>("length");
        QTest::addColumn<bool>("readable");
        QTest::newRow("exactly the cap") << kCap << true;
        QTest::newRow("one byte past the cap") << kCap + 1 << false;
        QTest::newRow("100 MiB of zeros") << qint64(100) * 1024 * 1024 << false;
    }

    void cap()
    {
        QFETCH(qint64, length);
        QFETCH(bool, readable);
        // Deflate shrinks a run of zeros about a thousandfold, so 100 MiB takes roughly 100 kB on
        // disk. The check below makes sure the input stays small compared with what it unpacks to.
        const QByteArray bomb = zefGzip(QByteArray(), QByteArray(1, '\0'), length);
        QVERIFY(bomb.size() < 1024 * 1024);
        ZefCompressionDevice device(write(bomb), ZefCompressionDevice::GZip);
        QVERIFY(device.open(QIODevice::ReadOnly));
        qint64 total = 0;
        QCOMPARE(readToEnd(device, nullptr, &total), readable);
        // Holds for refused files too: the device may not hand out bytes past the cap and report
        // the error afterwards.
        QVERIFY(total <= kCap);
        if (!readable)
            QVERIFY2(device.errorString().contains(QLatin1String("exceeds")),
                qPrintable(device.errorString()));
    }

    void refusedModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("write only") << int(QIODevice::WriteOnly);
        QTest::newRow("read write") << int(QIODevice::ReadWrite);
        // This mode contains the ReadOnly bit, so a test for that bit alone would let it through.
        QTest::newRow("append") << int(QIODevice::ReadOnly | QIODevice::Append);
        QTest::newRow("not open") << int(QIODevice::NotOpen);
    }

    void refusedModes()
    {
        QFETCH(int, mode);
        ZefCompressionDevice device(write(zefGzip("text")), ZefCompressionDevice::GZip);
        QVERIFY(!device.open(QIODevice::OpenMode(mode)));
        QVERIFY(!device.isOpen());
        QVERIFY(!device.errorString().isEmpty());
    }

    void alreadyOpen()
    {
        ZefCompressionDevice device(write(zefGzip("text")), ZefCompressionDevice::GZip);
        QVERIFY(device.open(QIODevice::ReadOnly));
        // The refused second open must leave the running one untouched, which is why the whole
        // text is still expected afterwards.
        QVERIFY(!device.open(QIODevice::ReadOnly));
        QCOMPARE(device.readAll(), QByteArray("text"));
    }

    void missingFile()
    {
        ZefCompressionDevice device(
            mDir.filePath(QStringLiteral("no-such-file.gz")), ZefCompressionDevice::GZip);
        QVERIFY(!device.open(QIODevice::ReadOnly));
        QVERIFY(!device.errorString().isEmpty());
        // A device that never opened reports its end, so a loop such as readToEnd stops at once
        // instead of spinning.
        QVERIFY(device.atEnd());
    }
};

ZEF_TEST_GUILESS_MAIN(ZefCompressionDeviceTest)

#include "zefcompressiondevicetest.moc"
