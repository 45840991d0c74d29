// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zefframestrip.h"
#include "zefgif.h"
#include "zefpixels.h"
#include "zeftestenvironment.h"

#include <zefpixmapsequence.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QtEndian>

namespace {

// A real JPEG whose header is then made to declare @p side by @p side pixels, so a small file
// asks for a huge allocation.
QByteArray jpegDeclaring(quint16 side)
{
    // An empty result tells the caller that no such JPEG could be made, either because the image
    // could not be encoded or because it has no baseline frame header.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    if (!image.save(&buffer, "JPEG"))
        return QByteArray();
    // Looks for the marker of a baseline frame header. After its two bytes come two of length and
    // one of sample precision, which puts the height at offset 5 and the width at offset 7.
    const int frame = jpeg.indexOf("\xff\xc0");
    if (frame < 0)
        return QByteArray();
    // JPEG stores these numbers with the high byte first, whatever the byte order of the machine.
    qToBigEndian(side, jpeg.data() + frame + 5);
    qToBigEndian(side, jpeg.data() + frame + 7);
    return jpeg;
}

// arg() replaces both uses of each number, so the rectangle fills the picture. The ratio of the
// sides decides how many square frames it makes: 10 by 40 gives four.
QByteArray svgOf(int width, int height)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\">"
                          "<rect width=\"%1\" height=\"%2\" fill=\"#ff0000\"/></svg>\n")
        .arg(width)
        .arg(height)
        .toUtf8();
}

} // namespace

// Checks that a sequence cuts an image into square frames in reading order, and that bad input
// gives an empty sequence and a warning. The tests only read the files that initTestCase() writes,
// so they do not depend on each other's order.
class ZefPixmapSequenceTest : public QObject
{
    Q_OBJECT

private:
    QString path(const QString &name) const { return mDir.filePath(name); }

    QTemporaryDir mDir;

private Q_SLOTS:
    void initTestCase()
    {
        // The numbers are the frame side, the columns and the rows: this strip is 22 by 88 pixels,
        // the grid 44 by 66 and the wide one 50 by 10.
        QVERIFY(zefWriteFrameStrip(path("stacked.png"), 22, 1, 4));
        QVERIFY(zefWriteFrameStrip(path("grid.png"), 22, 2, 3));
        QVERIFY(zefWriteFrameStrip(path("single.png"), 22, 1, 1));
        QVERIFY(zefWriteFrameStrip(path("wide.png"), 10, 5, 1));
        QVERIFY(zefWriteFile(path("square.svg"), svgOf(16, 16)));
        QVERIFY(zefWriteFile(path("tall.svg"), svgOf(10, 40)));
        QVERIFY(zefWriteFile(path("garbage.png"), QByteArray(300, '\x5a')));
        QVERIFY(zefWriteFile(path("huge.jpg"), jpegDeclaring(20000)));
        // The reader tells the size of the first frame, not of the canvas it decodes onto.
        QVERIFY(zefWriteFile(path("huge.gif"), zefGif(4097, 4097, 1, {Qt::red})));
        // Needs stacked.png from above. Half of its bytes still begin like a PNG, so reading
        // starts well and fails later, unlike with garbage.png.
        QFile png(path("stacked.png"));
        QVERIFY(png.open(QIODevice::ReadOnly));
        QVERIFY(zefWriteFile(path("truncated.png"), png.read(png.size() / 2)));
    }

    void frames_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("coloured");
        QTest::newRow("frames stacked in a strip") << "stacked.png" << 22 << 4 << true;
        QTest::newRow("grid read row by row") << "grid.png" << 22 << 6 << true;
        QTest::newRow("one frame") << "single.png" << 22 << 1 << true;
        QTest::newRow("frames side by side") << "wide.png" << 10 << 5 << true;
        // At 11 pixels the 22 by 88 strip divides into 2 columns and 8 rows, so 16 frames. Each is
        // a quarter of a drawn frame, so the colours no longer go with the index.
        QTest::newRow("frames smaller than drawn") << "stacked.png" << 11 << 16 << false;
        // An SVG is scaled to one frame in width: 16 by 16 becomes 22 by 22, a single frame.
        QTest::newRow("square svg drawn one frame wide") << "square.svg" << 22 << 1 << false;
        // 10 by 40 scaled to a width of 16 is 16 by 64, so four frames.
        QTest::newRow("tall svg keeps its aspect") << "tall.svg" << 16 << 4 << false;
    }

    void frames()
    {
        QFETCH(QString, file);
        QFETCH(int, side);
        QFETCH(int, count);
        QFETCH(bool, coloured);
        const ZefPixmapSequence sequence(path(file), side);
        QVERIFY(sequence.isValid());
        QCOMPARE(sequence.frameCount(), count);
        QCOMPARE(sequence.frameSize(), QSize(side, side));
        for (int index = 0; index < count; ++index) {
            const QPixmap frame = sequence.frameAt(index);
            QCOMPARE(frame.size(), QSize(side, side));
            // Each drawn frame has the colour of its index, so a wrong reading order shows up here
            // even when count and size are right.
            if (coloured)
                QCOMPARE(zefCentre(frame), zefFrameColor(index));
        }
    }

    void copiesShareTheFrames()
    {
        const ZefPixmapSequence sequence(path("stacked.png"), 22);
        ZefPixmapSequence copy;
        QVERIFY(!copy.isValid());
        // Assigning to an empty sequence must make it valid, up to the last frame.
        copy = sequence;
        QCOMPARE(copy.frameCount(), 4);
        QCOMPARE(zefCentre(copy.frameAt(3)), zefFrameColor(3));
    }

    void badInput_data()
    {
        // The warning is a regular expression, anchored where the rest of the message varies, as
        // with a path.
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("warning");
        QTest::newRow("zero frame size") << "stacked.png" << 0 << "^Invalid frame size 0";
        QTest::newRow("negative frame size") << "stacked.png" << -22 << "^Invalid frame size -22";
        QTest::newRow("missing file") << "missing.png" << 22 << "^Cannot read the frames of";
        QTest::newRow("garbage file") << "garbage.png" << 22 << "^Cannot read the frames of";
        QTest::newRow("truncated file") << "truncated.png" << 22 << "^Cannot read the frames of";
        // Neither side fits: 22 leaves 2 and 88 leaves 8 when divided by 20.
        QTest::newRow("height not a multiple")
            << "stacked.png" << 20 << "does not divide into frames of 20 pixels$";
        QTest::newRow("width not a multiple")
            << "wide.png" << 20 << "does not divide into frames of 20 pixels$";
        // 22 modulo 44 is 22, not zero, so an image smaller than one frame is refused as well.
        QTest::newRow("frame larger than the image")
            << "single.png" << 44 << "does not divide into frames of 44 pixels$";
        // The image does not divide into frames of 65535 either, so this message also shows that
        // the size is checked first.
        QTest::newRow("huge declared size") << "huge.gif" << 65535 << "larger than any animation$";
        // An SVG would be drawn as wide as the frame, so the limit must apply before anything is
        // allocated or multiplied.
        QTest::newRow("huge frame size")
            << "square.svg" << std::numeric_limits<int>::max() << "larger than any animation$";
    }

    void badInput()
    {
        QFETCH(QString, file);
        QFETCH(int, side);
        QFETCH(QString, warning);
        // Must come before the constructor, which gives the warning. The test also fails if the
        // expected message never arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
        const ZefPixmapSequence sequence(path(file), side);
        QVERIFY(!sequence.isValid());
        QCOMPARE(sequence.frameCount(), 0);
        // QSize(0, 0) would count as valid, so the size of an empty sequence has to be negative.
        QVERIFY(!sequence.frameSize().isValid());
        // A plain string must match the whole message, unlike the expression above.
        QTest::ignoreMessage(QtWarningMsg, "No frame 0 in a sequence of 0 frames");
        QVERIFY(sequence.frameAt(0).isNull());
    }

    // The strip has frames 0 to 3, so these are the nearest indexes outside it on either side.
    void frameOutsideTheSequence_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("negative") << -1;
        QTest::newRow("one past the last") << 4;
    }

    void frameOutsideTheSequence()
    {
        QFETCH(int, index);
        const ZefPixmapSequence sequence(path("stacked.png"), 22);
        QTest::ignoreMessage(QtWarningMsg,
            qPrintable(QStringLiteral("No frame %1 in a sequence of 4 frames").arg(index)));
        QVERIFY(sequence.frameAt(index).isNull());
    }
};

// QPixmap needs a QGuiApplication, unlike the values in the configuration test.
ZEF_TEST_GUI_MAIN(ZefPixmapSequenceTest)

#include "zefpixmapsequencetest.moc"
