// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zefbadimages.h"
#include "zefgzip.h"
#include "zeftestenvironment.h"

#include "widgets/zeficoncanvasdelegate_p.h"
#include "widgets/zeficondialogmodel_p.h"

#include <QApplication>
#include <QListView>
#include <QPainter>

#include <sys/stat.h>

#include <cerrno>

namespace {

// Only builds the path and creates nothing. An empty name gives the folder itself with its
// trailing slash, which specialFiles() uses as a prefix to tell its own paths from "/dev/zero".
QString dataFile(const QString &name)
{
    return ZefTestEnvironment::instance()->dataHome() + QLatin1String("/model/") + name;
}

// Creates missing parent folders first, because QImage::save() does not. The result is the path,
// or an empty string when saving failed, so a caller that overwrites a file can check isEmpty() to
// know that the new version is really there.
QString writePng(const QString &name, const QSize &size, const QColor &color = Qt::red)
{
    const QString path = dataFile(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image.save(path, "PNG") ? path : QString();
}

// A PNG signature, then bytes that are no chunk.
const char kGarbagePng[] = "\x89PNG\r\n\x1a\n\xff\xfe garbage";

// The rectangle covers the whole 16 by 16 drawing, so the centre pixel is blue at whatever size it
// is rendered.
const QByteArray kBlueSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
                            "<rect width=\"16\" height=\"16\" fill=\"#0000ff\"/></svg>\n";

// Goes through data() as a view would. A row without a picture yields a null pixmap and so a null
// image, which is what the tests of bad input look for.
QImage decoration(const ZefIconDialogModel &model, int row = 0)
{
    return model.data(model.index(row), Qt::DecorationRole).value<QPixmap>().toImage();
}

// Rows of one path each, rendered at 48 by 48 unless a test says otherwise.
struct OneRowModel
{
    explicit OneRowModel(const QString &path, const QSize &iconSize = QSize(48, 48))
    {
        // The size is set before the rows are loaded, and nothing is drawn until a test asks for
        // the decoration.
        model.setIconSize(iconSize);
        model.load({path});
    }
    ZefIconDialogModel model;
};

/// Records the option it was asked to paint with.
class RecordingDelegate : public QAbstractItemDelegate
{
public:
    void paint(QPainter *, const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        // Keeps a copy of the whole option, so a test can look at the rectangle, alignment and
        // features after paint() has returned. Nothing is drawn.
        painted = option;
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // An invalid size on purpose: the size expected in delegateSizeHint() can then not have
        // come from this fallback.
        return QSize();
    }
    // Mutable because paint() is const in the base class.
    mutable QStyleOptionViewItem painted;
};

} // namespace

// Tests the model on real files written under the data home, and the canvas delegate through a
// fallback that records instead of drawing. A slot named with "_data" fills the table for the slot
// of the same name, which Qt Test then runs once for each row.
class ZefIconDialogModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyList()
    {
        ZefIconDialogModel model;
        // One row goes in first, so the empty list has to replace it; a model that ignored an
        // empty list would still report one row.
        model.load({QStringLiteral("/a.png")});
        model.load({});
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.iconSize(), QSize());
        QCOMPARE(model.devicePixelRatio(), 1.0);
    }

    void roles()
    {
        // The file need not exist, since no decoration is asked for. The name has dots of its own:
        // just the folder and the last suffix may go, so "org.app.Name.svg" becomes "org.app.Name"
        // and not "org".
        const QString path = QStringLiteral("/usr/share/icons/x/48/apps/org.app.Name.svg");
        ZefIconDialogModel model;
        model.load({path});
        const QModelIndex index = model.index(0);
        QCOMPARE(model.rowCount(), 1);
        // The model is a flat list, so a valid parent has no rows below it.
        QCOMPARE(model.rowCount(index), 0);
        QCOMPARE(index.data(Qt::DisplayRole).toString(), QStringLiteral("org.app.Name"));
        QCOMPARE(index.data(Qt::ToolTipRole).toString(), QStringLiteral("org.app.Name"));
        QCOMPARE(index.data(Qt::UserRole).toString(), path);
        QVERIFY(!index.data(Qt::EditRole).isValid());
        QVERIFY(!model.data(QModelIndex(), Qt::DisplayRole).isValid());
        QCOMPARE(model.flags(index),
            Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren);
    }

    void rasterPlacement_data()
    {
        QTest::addColumn<QSize>("fileSize");
        QTest::addColumn<QRect>("drawn");
        // The longer side decides the scale: 100 by 50 shrinks by 0.48 to 48 by 24, and the 24
        // rows left over are split into 12 above and 12 below.
        QTest::newRow("wide image shrunk and centred") << QSize(100, 50) << QRect(0, 12, 48, 24);
        // 96 shrinks to 48, so the width of 30 becomes 15. The 33 columns left over do not halve
        // evenly; the left margin is 16, rounded down from 16.5.
        QTest::newRow("tall image shrunk and centred") << QSize(30, 96) << QRect(16, 0, 15, 48);
        // The picture keeps its 16 pixels and gets a margin of (48 - 16) / 2 = 16 on each side.
        QTest::newRow("small image not enlarged") << QSize(16, 16) << QRect(16, 16, 16, 16);
        QTest::newRow("exact fit") << QSize(48, 48) << QRect(0, 0, 48, 48);
    }

    void rasterPlacement()
    {
        QFETCH(QSize, fileSize);
        QFETCH(QRect, drawn);
        const QString path = writePng(QStringLiteral("placed.png"), fileSize);
        OneRowModel rows(path);
        const QImage image = decoration(rows.model);
        QCOMPARE(image.size(), QSize(48, 48));
        QCOMPARE(image.devicePixelRatio(), 1.0);
        // Turns each pixel that has some opacity into solid white. The comparison is then about
        // the covered area alone, and neither the colour nor soft edges from scaling matter.
        QImage opaque(48, 48, QImage::Format_ARGB32);
        opaque.fill(Qt::transparent);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x)
                if (qAlpha(image.pixel(x, y)) > 0)
                    opaque.setPixel(x, y, 0xffffffff);
        QImage expected(48, 48, QImage::Format_ARGB32);
        expected.fill(Qt::transparent);
        // The painter is a temporary that ends with this statement, so the drawing is finished
        // before the images are compared.
        QPainter(&expected).fillRect(drawn, Qt::white);
        QCOMPARE(opaque, expected);
    }

    void svg_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("pixels");
        // Pixels are the icon size times the ratio: 32 at ratio 2 gives 64.
        QTest::newRow("svg at ratio 2") << QStringLiteral("blue.svg") << 2.0 << QSize(64, 64);
        QTest::newRow("upper-case suffix") << QStringLiteral("ICON.SVG") << 1.0 << QSize(32, 32);
        QTest::newRow("svgz") << QStringLiteral("blue.svgz") << 1.0 << QSize(32, 32);
    }

    void svg()
    {
        QFETCH(QString, fileName);
        QFETCH(qreal, ratio);
        QFETCH(QSize, pixels);
        const QString path = dataFile(fileName);
        const bool compressed = fileName.endsWith(QLatin1String("svgz"));
        QVERIFY(zefWriteFile(path, compressed ? zefGzip(kBlueSvg, QByteArray(), 0) : kBlueSvg));
        OneRowModel rows(path, QSize(32, 32));
        // Set before the first request for the decoration, so the first drawing already has the
        // ratio.
        rows.model.setDevicePixelRatio(ratio);
        const QImage image = decoration(rows.model);
        QCOMPARE(image.size(), pixels);
        // The image must carry the ratio as well as the extra pixels; otherwise 64 pixels would be
        // shown as 64 units wide instead of 32.
        QCOMPARE(image.devicePixelRatio(), ratio);
        QCOMPARE(image.pixelColor(pixels.width() / 2, pixels.height() / 2), QColor(Qt::blue));
    }

    // Loading reads no file, and a drawn row is not read again: the colour shows which
    // version of the file was drawn.
    void renderedOnFirstRequestOnly()
    {
        const QString path = writePng(QStringLiteral("lazy.png"), QSize(48, 48), Qt::red);
        ZefIconDialogModel model;
        model.setIconSize(QSize(48, 48));
        model.load({path});
        // Red at the next check would mean that load() had read the file, and blue at the last one
        // would mean a second read after the row was drawn.
        QVERIFY(!writePng(QStringLiteral("lazy.png"), QSize(48, 48), Qt::green).isEmpty());
        QCOMPARE(decoration(model).pixelColor(24, 24), QColor(Qt::green));
        QVERIFY(!writePng(QStringLiteral("lazy.png"), QSize(48, 48), Qt::blue).isEmpty());
        QCOMPARE(decoration(model).pixelColor(24, 24), QColor(Qt::green));
    }

    void unreadableFileTriedAgain()
    {
        const QString path = dataFile(QStringLiteral("later.png"));
        // Removes what an earlier run may have left, so that the first request really fails. The
        // null result must not be kept: the second request has to find the file written in
        // between.
        QFile::remove(path);
        OneRowModel rows(path);
        QVERIFY(decoration(rows.model).isNull());
        QVERIFY(!writePng(QStringLiteral("later.png"), QSize(48, 48)).isEmpty());
        QVERIFY(!decoration(rows.model).isNull());
    }

    void badFiles_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("garbage png")
            << QStringLiteral("garbage.png") << QByteArray(kGarbagePng, sizeof kGarbagePng - 1);
        // A PNG spends 8 bytes on its signature and 25 on the header chunk, so a cut at 40 leaves
        // the declared size whole but at most 7 bytes after it.
        QTest::newRow("truncated png")
            << QStringLiteral("truncated.png") << zefPngClaiming(16, 16).left(40);
        QTest::newRow("png declaring 100000 by 100000")
            << QStringLiteral("huge.png") << zefPngClaiming(100000, 100000);
        // 4097 times 4096 is 16,781,312 pixels, just 4,096 more than a square of 4096, while the
        // row above is far beyond it.
        QTest::newRow("png declaring 4097 by 4096")
            << QStringLiteral("over.png") << zefPngClaiming(4097, 4096);
        QTest::newRow("xpm declaring 50000 by 50000")
            << QStringLiteral("huge.xpm") << zefXpmClaiming(50000);
        QTest::newRow("zero-byte svg") << QStringLiteral("empty.svg") << QByteArray();
        QTest::newRow("garbage svg") << QStringLiteral("garbage.svg") << QByteArray("<svg><<<");
        QTest::newRow("svg entity bomb") << QStringLiteral("bomb.svg") << zefEntityBomb(9);
        QTest::newRow("svgz that is not gzip")
            << QStringLiteral("plain.svgz") << QByteArray("<svg/> not compressed");
        // The spaces between the tags make a well-formed document that is tiny when compressed and
        // 65 MiB when inflated, 1 MiB past the size in the row's name.
        QTest::newRow("svgz inflating past 64 MiB")
            << QStringLiteral("deflated.svgz")
            << zefGzip(
                   "<svg xmlns=\"http://www.w3.org/2000/svg\">", " ", 65 * 1024 * 1024, "</svg>");
        // The trailing slash tells badFiles() to make a folder; the contents are not used.
        QTest::newRow("folder named like a picture")
            << QStringLiteral("folder.png/") << QByteArray();
    }

    void badFiles()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, contents);
        const QString path = dataFile(fileName);
        if (fileName.endsWith(QLatin1Char('/')))
            QVERIFY(QDir().mkpath(path));
        else
            QVERIFY(zefWriteFile(path, contents));
        OneRowModel rows(path);
        QVERIFY(decoration(rows.model).isNull());
        // A file without a usable picture still keeps its row and path.
        QCOMPARE(rows.model.index(0).data(Qt::UserRole).toString(), path);
    }

    // Reading these would block or never end; they are no pictures anyway.
    void specialFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("fifo") << dataFile(QStringLiteral("pipe.png"));
        QTest::newRow("device") << QStringLiteral("/dev/zero");
    }

    void specialFiles()
    {
        QFETCH(QString, path);
        if (path.startsWith(dataFile(QString()))) {
            QDir().mkpath(dataFile(QString()));
            // A pipe left by an earlier run is as good as a new one, hence EEXIST. errno is looked
            // at only when mkfifo() has failed.
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 || errno == EEXIST);
        }
        OneRowModel rows(path);
        QVERIFY(decoration(rows.model).isNull());
    }

    // Without setIconSize() the size stays the invalid QSize(), so there is nothing to scale to
    // and both rows must give a null picture.
    void noIconSize()
    {
        const QString path = writePng(QStringLiteral("nosize.png"), QSize(8, 8));
        ZefIconDialogModel model;
        model.load({path, dataFile(QStringLiteral("blue.svg"))});
        QVERIFY(decoration(model, 0).isNull());
        QVERIFY(decoration(model, 1).isNull());
    }

    void sortByFileName_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("less");
        QTest::newRow("case ignored")
            << QStringLiteral("/a/apple.png") << QStringLiteral("/c/Banana.png") << true;
        QTest::newRow("folder ignored")
            << QStringLiteral("/z/apple.png") << QStringLiteral("/a/banana.png") << true;
        // The names differ only after the dot, and "svg" comes after "png", so the first is not
        // less.
        QTest::newRow("extension counts")
            << QStringLiteral("/a/x.svg") << QStringLiteral("/a/x.png") << false;
        QTest::newRow("no slash") << QStringLiteral("b.png") << QStringLiteral("/a/c.png") << true;
        // Names that differ only in case count as equal, and equal must answer false: std::sort
        // needs a strict ordering.
        QTest::newRow("same name, other case")
            << QStringLiteral("/a/Same.png") << QStringLiteral("/b/same.png") << false;
    }

    void sortByFileName()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, less);
        QCOMPARE(::zefSortByFileName(first, second), less);
    }

    void sortOrder()
    {
        // The order tells wrong rules apart: by case, "Banana" and "Zoom" would come before
        // "apple"; by folder, "Zoom" would come second.
        QStringList paths {QStringLiteral("/b/Zoom.png"), QStringLiteral("/a/apple.png"),
            QStringLiteral("/c/Banana.png")};
        std::sort(paths.begin(), paths.end(), ::zefSortByFileName);
        QCOMPARE(paths,
            QStringList({QStringLiteral("/a/apple.png"), QStringLiteral("/c/Banana.png"),
                QStringLiteral("/b/Zoom.png")}));
    }

    void delegateSizeHint()
    {
        QListView view;
        RecordingDelegate fallback;
        ZefIconCanvasDelegate delegate(&view, &fallback);
        view.setGridSize(QSize(100, 120));
        QStyleOptionViewItem option;
        // A fixed pixel size in the option; the line height below is measured from that same font.
        option.font.setPixelSize(13);
        const int line = QFontMetrics(option.font).height();
        // The width is the grid's 100 less 3 on either side. The height is the grid's 120 plus
        // three lines of text.
        QCOMPARE(delegate.sizeHint(option, QModelIndex()), QSize(94, 120 + 3 * line));
    }

    void delegatePaint_data()
    {
        QTest::addColumn<QRect>("given");
        QTest::addColumn<QRect>("painted");
        // The left edge snaps to the grid: 205 lies in the column that starts at 200, and 3 more
        // gives 203. Top and height lose the same margin, 10 + 3 = 13 and 171 - 6 = 165.
        QTest::newRow("second column") << QRect(205, 10, 94, 171) << QRect(203, 13, 94, 165);
        // The width comes from the grid and not from the item: 90 is given, yet 100 - 6 = 94 is
        // painted.
        QTest::newRow("first column") << QRect(0, 0, 90, 50) << QRect(3, 3, 94, 44);
    }

    void delegatePaint()
    {
        QFETCH(QRect, given);
        QFETCH(QRect, painted);
        QListView view;
        RecordingDelegate fallback;
        ZefIconCanvasDelegate delegate(&view, &fallback);
        view.setGridSize(QSize(100, 120));
        QStyleOptionViewItem option;
        option.rect = given;
        // Only there to give the painter a valid device. It is declared before the painter so that
        // it outlives it.
        QImage canvas(1, 1, QImage::Format_ARGB32);
        QPainter painter(&canvas);
        delegate.paint(&painter, option, QModelIndex());
        QCOMPARE(fallback.painted.rect, painted);
        QCOMPARE(fallback.painted.displayAlignment, Qt::AlignHCenter | Qt::AlignTop);
        QVERIFY(fallback.painted.features & QStyleOptionViewItem::WrapText);
    }

    // With no grid size set on the view there are no columns to snap to, so the rectangle must
    // reach the fallback unchanged.
    void delegateWithoutGrid()
    {
        QListView view;
        RecordingDelegate fallback;
        ZefIconCanvasDelegate delegate(&view, &fallback);
        QStyleOptionViewItem option;
        option.rect = QRect(205, 10, 40, 40);
        QImage canvas(1, 1, QImage::Format_ARGB32);
        QPainter painter(&canvas);
        delegate.paint(&painter, option, QModelIndex());
        QCOMPARE(fallback.painted.rect, option.rect);
    }
};

ZEF_TEST_WIDGETS_MAIN(ZefIconDialogModelTest)

#include "zeficondialogmodeltest.moc"
