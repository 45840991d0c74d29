// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zefforcedtheme.h"
#include "zefgzip.h"
#include "zefpixeltext.h"
#include "zeftestenvironment.h"
#include "zefthemebuilder.h"

#include "loader/zeficonloader_p.h"
#include <zeficoncolors.h>
#include <zeficonloader.h>

#include <QGuiApplication>
#include <QImageWriter>

namespace {

// Tests how the icon loader turns an SVG, SVGZ or PNG file into an image, and how processSvg()
// swaps the stylesheet inside an SVG. Helpers write the icon files below the root of the test
// environment; render() then forces a theme, builds a fresh loader and calls createIconImage().
// Two themes made once in initTestCase() differ in whether they follow the colour scheme, and a
// third name stands for no theme at all. The later tests rely on these themes, and on the palette
// whose colours show where a pixel came from.
const QString kFollows = QStringLiteral("render-follows");
const QString kPlain = QStringLiteral("render-plain");
const QString kNoTheme = QStringLiteral("render-no-such-theme");

// The left half of the test SVG has a different colour for each possible source: red from the
// window text, white from the highlighted text, green from the file itself. One pixel thus tells
// which source was used.
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlue = qRgb(0, 0, 255);

// Re-exposes the protected stylesheet; the loader reaches it as a friend.
class StylableColors : public ZefIconColors
{
public:
    using ZefIconColors::stylesheet;
    using ZefIconColors::ZefIconColors;
};

// WindowText and HighlightedText are the two entries that recolour() looks for, in the default and
// the selected state. They must stay different from each other and from the green in the file.
QPalette redTextPalette()
{
    QPalette palette;
    palette.setColor(QPalette::WindowText, QColor(kRed));
    palette.setColor(QPalette::Window, QColor(0xee, 0xee, 0xee));
    palette.setColor(QPalette::Highlight, QColor(0x33, 0x66, 0x99));
    palette.setColor(QPalette::HighlightedText, QColor(kWhite));
    return palette;
}

// The left half is drawn in the text colour of the colour scheme (green in the file itself),
// the right half in a fixed blue.
QByteArray stylableSvg(int width = 16, int height = 16)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"")
        + QByteArray::number(width) + "\" height=\"" + QByteArray::number(height)
        + "\" viewBox=\"0 0 16 16\">\n"
          "  <style type=\"text/css\" id=\"current-color-scheme\">"
          ".ColorScheme-Text { color:#00ff00; }</style>\n"
          "  <rect class=\"ColorScheme-Text\" width=\"8\" height=\"16\" "
          "style=\"fill:currentColor\"/>\n"
          "  <rect x=\"8\" width=\"8\" height=\"16\" fill=\"#0000ff\"/>\n"
          "</svg>\n";
}

// Encodes a plain blue image in memory. The buffer has to be open for writing before the image
// writer gets it, and the bytes land in the array it wraps.
QByteArray pngOf(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(kBlue));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return png;
}

// PNG stores its integers with the highest byte first, whatever the byte order of the machine. For
// example, 16 becomes 00 00 00 10.
QByteArray bigEndian(quint32 value)
{
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    return QByteArray(bytes, 4);
}

// A chunk is length, type, data and checksum. The length counts the data alone, while the checksum
// covers type and data but not the length; a decoder rejects the chunk if these are mixed up.
QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    const QByteArray typed = type + data;
    const uLong crc
        = crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()));
    return bigEndian(quint32(data.size())) + typed + bigEndian(quint32(crc));
}

// A PNG that declares a @p side by @p side RGBA image and holds @p rows rows of it, all zero,
// so a small file can ask for a huge allocation.
QByteArray pngDeclaring(quint32 side, int rows)
{
    // Width and height are followed by bit depth 8, colour type 6 for RGBA, and three zero bytes.
    // The explicit length keeps those zeros, which would otherwise end the string.
    const QByteArray header = bigEndian(side) + bigEndian(side) + QByteArray("\x08\x06\0\0\0", 5);
    // A row is one filter byte plus four bytes per pixel. For 4100 rows of 4100 pixels that is
    // 4100 * 16401, about 67 million bytes. The cast makes the product 64 bits wide where the
    // platform is. With side 100000 and one row, only 400001 bytes stand in for an image of 40 GB.
    const QByteArray pixels(rows * (1 + 4 * qsizetype(side)), '\0');
    // qCompress() puts a four-byte length in front of the zlib stream. PNG expects the bare
    // stream, so those bytes are cut off.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header)
        + pngChunk("IDAT", qCompress(pixels, 1).mid(4)) + pngChunk("IEND", QByteArray());
}

// Nine levels of ten references each: a billion "lol"s once expanded.
QByteArray billionLaughs()
{
    QByteArray doc = "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [\n<!ENTITY lol0 \"lol\">\n";
    // Each level refers ten times to the level below, so lol1 holds 10 copies, lol2 100, and lol9
    // a billion.
    for (int level = 1; level <= 9; ++level) {
        const QByteArray ref = "&lol" + QByteArray::number(level - 1) + ';';
        doc += "<!ENTITY lol" + QByteArray::number(level) + " \"" + ref.repeated(10) + "\">\n";
    }
    // The last entity is used both inside the style element, whose content gets replaced, and in
    // ordinary text, which gets copied, so both ways of handling content meet it.
    return doc
        + "]>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
          "<style id=\"current-color-scheme\">&lol9;</style><text>&lol9;</text></svg>\n";
}

QString filePath(const QString &name)
{
    return ZefTestEnvironment::instance()->root() + QLatin1String("/files/") + name;
}

// Returns the full path, or a null string if writing failed. Callers that expect a null image
// should check for that first, as badInput() does.
QString writeIcon(const QString &name, const QByteArray &contents)
{
    const QString path = filePath(name);
    return zefWriteFile(path, contents) ? path : QString();
}

// Keeps suffix and content in step: compressed data goes to .svgz and plain text to .svg. Files
// that break this rule on purpose are written with writeIcon() directly.
QString writeSvg(const QString &baseName, const QByteArray &svg, bool compressed)
{
    return compressed ? writeIcon(baseName + QLatin1String(".svgz"), zefGzip(svg))
                      : writeIcon(baseName + QLatin1String(".svg"), svg);
}

// The document processSvg makes of @p body inside a root element without a namespace, so the
// writer copies element names as they are.
QByteArray processed(const QByteArray &body, const ZefIconColors &colors)
{
    ZefIconLoader loader;
    const QString path = writeIcon(
        QStringLiteral("processed.svg"), "<svg width=\"16\" height=\"16\">" + body + "</svg>");
    return ZefIconLoaderPrivate::get(&loader)->processSvg(
        path, ZefIconLoader::DefaultState, colors);
}

QImage render(const QString &theme, const QString &path, const QSize &size, qreal scale,
    ZefIconLoader::States state = ZefIconLoader::DefaultState)
{
    // The theme has to be forced before the loader is built, so that the loader comes up with it.
    // Being declared first, it is also destroyed last and outlives the loader.
    ForcedTheme forced(theme);
    ZefIconLoader loader;
    return ZefIconLoaderPrivate::get(&loader)->createIconImage(
        path, size, scale, state, ZefIconColors(redTextPalette()));
}

// Converts to one fixed format first, so the value compared does not depend on the format in which
// the loader returns its image.
QRgb pixelAt(const QImage &image, int x, int y)
{
    return image.convertToFormat(QImage::Format_ARGB32).pixel(x, y);
}

} // namespace

class ZefIconImageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the other tests. Besides creating the two themes it checks what they build
    // on: the following theme really reports that it follows the colour scheme, and the unknown
    // name really leaves the loader without a theme. If either were untrue, later results would
    // say nothing about recolouring.
    void initTestCase()
    {
        for (const QString &name : {kFollows, kPlain}) {
            ZefThemeBuilder theme = ZefThemeBuilder::user(name, QStringLiteral("Render"));
            if (name == kFollows)
                theme.followsColorScheme();
            QVERIFY(theme.fixed(QStringLiteral("16x16/apps"), 16, QStringLiteral("Applications"))
                        .makeFolders()
                        .write());
        }
        {
            // The inner block ends the life of this forced theme and its loader before the next
            // theme is forced below.
            ForcedTheme forced(kFollows);
            ZefIconLoader loader;
            QVERIFY(loader.theme() && loader.theme()->followsColorScheme());
        }
        ForcedTheme forced(kNoTheme);
        ZefIconLoader loader;
        QVERIFY(!loader.theme());
    }

    // Covers the two conditions for recolouring, the theme and the state. Only the following theme
    // replaces the text colour; with the plain theme or none, the green in the file stays, and
    // compression makes no difference.
    void recolour_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("compressed");
        QTest::addColumn<int>("state");
        QTest::addColumn<QRgb>("text");
        QTest::newRow("following theme: window text")
            << kFollows << false << int(ZefIconLoader::DefaultState) << kRed;
        QTest::newRow("following theme, svgz: window text")
            << kFollows << true << int(ZefIconLoader::DefaultState) << kRed;
        QTest::newRow("following theme, selected: highlighted text")
            << kFollows << false << int(ZefIconLoader::SelectedState) << kWhite;
        QTest::newRow("other theme: the file's colours")
            << kPlain << false << int(ZefIconLoader::DefaultState) << kGreen;
        QTest::newRow("other theme, svgz: the file's colours")
            << kPlain << true << int(ZefIconLoader::DefaultState) << kGreen;
        QTest::newRow("no current theme: the file's colours")
            << kNoTheme << false << int(ZefIconLoader::DefaultState) << kGreen;
    }

    void recolour()
    {
        QFETCH(QString, theme);
        QFETCH(bool, compressed);
        QFETCH(int, state);
        QFETCH(QRgb, text);
        const QString path = writeSvg(QStringLiteral("stylable"), stylableSvg(), compressed);
        const QImage image = render(theme, path, QSize(16, 16), 1, ZefIconLoader::States(state));
        QCOMPARE(image.size(), QSize(16, 16));
        // The halves meet at x = 8, so x = 4 and x = 12 lie in the middle of each, away from
        // blended edge pixels. The right half has a fixed fill and must stay blue even when the
        // left one is recoloured.
        QCOMPARE(zefRgbaText(pixelAt(image, 4, 8)), zefRgbaText(text));
        QCOMPARE(zefRgbaText(pixelAt(image, 12, 8)), zefRgbaText(kBlue));
    }

    void compressedMatchesPlain_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::newRow("following theme") << kFollows;
        QTest::newRow("other theme") << kPlain;
    }

    // Compares the plain and the compressed form of one drawing twice, first as rendered pixels
    // and then as the bytes that processSvg() returns.
    void compressedMatchesPlain()
    {
        QFETCH(QString, theme);
        const QString plain = writeSvg(QStringLiteral("same"), stylableSvg(), false);
        const QString compressed = writeSvg(QStringLiteral("same"), stylableSvg(), true);
        const QImage fromPlain = render(theme, plain, QSize(22, 22), 2);
        // Two null images would compare as equal, so the first one has to be a real image for the
        // next comparison to mean anything.
        QVERIFY(!fromPlain.isNull());
        QCOMPARE(render(theme, compressed, QSize(22, 22), 2), fromPlain);

        ZefIconLoader loader;
        ZefIconLoaderPrivate *d = ZefIconLoaderPrivate::get(&loader);
        const ZefIconColors colors(redTextPalette());
        QCOMPARE(d->processSvg(compressed, ZefIconLoader::DefaultState, colors),
            d->processSvg(plain, ZefIconLoader::DefaultState, colors));
    }

    // Only an element named exactly "style" with exactly this id is replaced; a different id,
    // different case, a missing id or a namespace prefix leaves the content alone. The last column
    // says how often the stylesheet must occur in the whole output, which also catches an extra
    // insertion that the fragments would miss.
    void processSvg_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArrayList>("present");
        QTest::addColumn<QByteArrayList>("absent");
        QTest::addColumn<int>("sheets");
        // "SHEET" in an expected fragment stands for the stylesheet text.
        QTest::newRow("content replaced, attributes kept in order")
            << QByteArray("<style media=\"all\" id=\"current-color-scheme\" type=\"text/css\">"
                          ".ColorScheme-Text { color:#00ff00; }</style><rect width=\"1\"/>")
            << QByteArrayList {"<style media=\"all\" id=\"current-color-scheme\" "
                               "type=\"text/css\">SHEET</style><rect width=\"1\"/></svg>"}
            << QByteArrayList {"#00ff00"} << 1;
        // The self-closing element has to become a start and an end tag, because there is now text
        // between them.
        QTest::newRow("empty element")
            << QByteArray("<style id=\"current-color-scheme\"/>")
            << QByteArrayList {"<style id=\"current-color-scheme\">SHEET</style></svg>"}
            << QByteArrayList() << 1;
        QTest::newRow("two elements")
            << QByteArray("<style id=\"current-color-scheme\">.a{}</style><g/>"
                          "<style id=\"current-color-scheme\" title=\"2\">.b{}</style>")
            << QByteArrayList {"<style id=\"current-color-scheme\">SHEET</style><g/>"
                               "<style id=\"current-color-scheme\" title=\"2\">SHEET</style>"}
            << QByteArrayList {".a{}", ".b{}"} << 2;
        QTest::newRow("another id")
            << QByteArray("<style id=\"color-scheme\">.a{}</style>")
            << QByteArrayList {"<style id=\"color-scheme\">.a{}</style>"} << QByteArrayList() << 0;
        QTest::newRow("id in another case")
            << QByteArray("<style id=\"Current-Color-Scheme\">.a{}</style>")
            << QByteArrayList {"<style id=\"Current-Color-Scheme\">.a{}</style>"}
            << QByteArrayList() << 0;
        QTest::newRow("no id") << QByteArray("<style>.a{}</style>")
                               << QByteArrayList {"<style>.a{}</style>"} << QByteArrayList() << 0;
        // The fragment leaves out the element name, so the test does not depend on the prefix that
        // the writer uses.
        QTest::newRow("namespace prefix")
            << QByteArray("<s:style xmlns:s=\"http://www.w3.org/2000/svg\" "
                          "id=\"current-color-scheme\">.a{}</s:style>")
            << QByteArrayList {"id=\"current-color-scheme\">.a{}</"} << QByteArrayList() << 0;
        QTest::newRow("other content kept")
            << QByteArray("<!-- note --><g id=\"a\"><rect width=\"2\"/>text &amp; more</g>")
            << QByteArrayList {"<svg width=\"16\" height=\"16\"><!-- note --><g id=\"a\">"
                               "<rect width=\"2\"/>text &amp; more</g></svg>"}
            << QByteArrayList() << 0;
        // The end tag does not match the open g, so reading stops there. The expected text ends in
        // "<g" without a bracket because the stream writer leaves a start tag open until it knows
        // what follows.
        QTest::newRow("malformed: cut at the error")
            << QByteArray("<style id=\"current-color-scheme\">.a{}</style><g></rect><after/>")
            << QByteArrayList {"<svg width=\"16\" height=\"16\">"
                               "<style id=\"current-color-scheme\">SHEET</style><g"}
            << QByteArrayList {"rect", "after", "</svg>"} << 1;
    }

    void processSvg()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArrayList, present);
        QFETCH(QByteArrayList, absent);
        QFETCH(int, sheets);
        const StylableColors colors(redTextPalette());
        const QByteArray sheet = colors.stylesheet(ZefIconLoader::DefaultState).toUtf8();
        const QByteArray out = processed(body, colors);
        // The loop takes a copy, not a reference, since the placeholder is replaced in it. The
        // sheet comes from the same colours object that was handed to processed(), so the text
        // matches byte for byte.
        for (QByteArray fragment : present) {
            fragment.replace("SHEET", sheet);
            QVERIFY2(out.contains(fragment), out.constData());
        }
        for (const QByteArray &fragment : absent)
            QVERIFY2(!out.contains(fragment), out.constData());
        // For example, the row with two elements needs exactly 2 copies, and the rows with a
        // different id need 0.
        QCOMPARE(out.count(sheet), sheets);
    }

    void processSvgCutsTruncatedStyle_data()
    {
        QTest::addColumn<bool>("compressed");
        QTest::newRow("svg") << false;
        QTest::newRow("svgz") << true;
    }

    // The skipping of the old style content stops at the end of a file that ends inside it.
    void processSvgCutsTruncatedStyle()
    {
        QFETCH(bool, compressed);
        const QString path = writeSvg(QStringLiteral("truncated"),
            "<svg><style id=\"current-color-scheme\">.ColorScheme-Text { color:", compressed);
        const StylableColors colors(redTextPalette());
        ZefIconLoader loader;
        const QByteArray out = ZefIconLoaderPrivate::get(&loader)->processSvg(
            path, ZefIconLoader::DefaultState, colors);
        const QByteArray sheet = colors.stylesheet(ZefIconLoader::DefaultState).toUtf8();
        // The new stylesheet is written whole and its element closed, even though the old content
        // broke off. The svg element stays open, as its end tag was never read.
        QVERIFY2(out.endsWith(
                     QByteArray("<svg><style id=\"current-color-scheme\">" + sheet + "</style>")),
            out.constData());
    }

    void processSvgOfMissingFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("svg") << "missing.svg";
        QTest::newRow("svgz") << "missing.svgz";
    }

    // Neither file is written by any test, so opening fails, and the result must be empty for both
    // the plain and the compressed suffix.
    void processSvgOfMissingFile()
    {
        QFETCH(QString, name);
        ZefIconLoader loader;
        QCOMPARE(ZefIconLoaderPrivate::get(&loader)->processSvg(
                     filePath(name), ZefIconLoader::DefaultState, ZefIconColors(QColor(kRed))),
            QByteArray());
    }

    // The size asked for is multiplied by the scale, and the drawing is fitted inside it with its
    // proportions kept: 22 at scale 2 gives 44, so a 16 by 8 drawing becomes 44 by 22. With a null
    // size the file's own size is used and the scale is ignored, so 16 by 8 stays as it is at
    // scale 2.
    void sizes_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("own");
        QTest::addColumn<QSize>("request");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("square svg, 22 at scale 2")
            << kFollows << "sized.svg" << QSize(16, 16) << QSize(22, 22) << 2.0 << QSize(44, 44);
        QTest::newRow("wide svg, 22 at scale 2")
            << kFollows << "sized.svg" << QSize(16, 8) << QSize(22, 22) << 2.0 << QSize(44, 22);
        QTest::newRow("wide svg in another theme")
            << kPlain << "sized.svg" << QSize(16, 8) << QSize(22, 22) << 2.0 << QSize(44, 22);
        QTest::newRow("wide svgz, 22 at scale 2")
            << kFollows << "sized.svgz" << QSize(16, 8) << QSize(22, 22) << 2.0 << QSize(44, 22);
        // 15 * 1.5 is 22.5, which must become 23; cutting off the fraction would give 22.
        QTest::newRow("halves round up")
            << kFollows << "sized.svg" << QSize(16, 16) << QSize(15, 15) << 1.5 << QSize(23, 23);
        QTest::newRow("null size: own size")
            << kFollows << "sized.svg" << QSize(16, 8) << QSize() << 2.0 << QSize(16, 8);
        // QSize(0, 0) stands for "no size given" just like the default QSize(), whose width and
        // height are -1.
        QTest::newRow("null size in another theme: own size")
            << kPlain << "sized.svg" << QSize(16, 8) << QSize(0, 0) << 2.0 << QSize(16, 8);
        // A huge declared size does no harm as long as a small one is asked for. The same drawing
        // at its own size is refused, see badInput_data().
        QTest::newRow("svg declaring 30000 by 30000, 22 at scale 1")
            << kFollows << "sized.svg" << QSize(30000, 30000) << QSize(22, 22) << 1.0
            << QSize(22, 22);
        QTest::newRow("png, 22 at scale 2")
            << kFollows << "sized.png" << QSize(16, 16) << QSize(22, 22) << 2.0 << QSize(44, 44);
        QTest::newRow("png, null size: own size")
            << kFollows << "sized.png" << QSize(16, 8) << QSize() << 1.0 << QSize(16, 8);
    }

    void sizes()
    {
        QFETCH(QString, theme);
        QFETCH(QString, file);
        QFETCH(QSize, own);
        QFETCH(QSize, request);
        QFETCH(qreal, scale);
        QFETCH(QSize, expected);
        const QByteArray svg = stylableSvg(own.width(), own.height());
        QString path;
        if (file.endsWith(QLatin1String(".png")))
            path = writeIcon(file, pngOf(own));
        else
            path = writeSvg(QStringLiteral("sized"), svg, file.endsWith(QLatin1String("z")));
        const QImage image = render(theme, path, request, scale);
        QCOMPARE(image.size(), expected);
        // The size is in device pixels and the image is not tagged with the scale, so 22 at scale
        // 2 is a 44 pixel image with ratio 1.
        QCOMPARE(image.devicePixelRatio(), 1.0);
    }

    // Collects files that are missing, damaged, mislabelled or far too large once decoded or
    // inflated. In the row of rectangles, 40 is the byte length of one rectangle element, so the
    // product 40 * 240000 stands for 9.6 million bytes of whole elements.
    void badInput_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QSize>("request");
        // A null content stands for a file that is not written at all.
        QTest::newRow("missing svg") << "missing.svg" << QByteArray() << QSize(22, 22);
        QTest::newRow("missing svgz") << "missing.svgz" << QByteArray() << QSize(22, 22);
        QTest::newRow("missing png") << "missing.png" << QByteArray() << QSize(22, 22);
        const QByteArray png = pngOf(QSize(16, 16));
        // Half of the data keeps the signature and header intact, so the file looks like a PNG
        // until decoding runs out of input.
        QTest::newRow("truncated png")
            << "truncated.png" << png.left(png.size() / 2) << QSize(22, 22);
        QTest::newRow("garbage png") << "garbage.png" << QByteArray(300, 'x') << QSize(22, 22);
        QTest::newRow("png declaring 100000 by 100000")
            << "huge.png" << pngDeclaring(100000, 1) << QSize(22, 22);
        // Complete and valid, but larger than any icon: decoding it would take 67 MB.
        QTest::newRow("png of 4100 by 4100")
            << "large.png" << pngDeclaring(4100, 4100) << QSize(22, 22);
        // Here the file itself is fine and the request is the problem: 20000 by 20000 pixels at
        // four bytes each would take 1.6 GB.
        QTest::newRow("22 px png asked for at 20000")
            << "small.png" << pngOf(QSize(22, 22)) << QSize(20000, 20000);
        QTest::newRow("svg declaring 30000 by 30000, own size")
            << "large.svg" << stylableSvg(30000, 30000) << QSize();
        // QByteArray("") is empty but not null, so badInput() does write this file. With
        // QByteArray() it would be the same case as the missing file.
        QTest::newRow("zero-byte svg") << "empty.svg" << QByteArray("") << QSize(22, 22);
        QTest::newRow("zero-byte svgz") << "empty.svgz" << QByteArray("") << QSize(22, 22);
        QTest::newRow("svgz that is not compressed")
            << "plain.svgz" << stylableSvg() << QSize(22, 22);
        QTest::newRow("billion laughs") << "laughs.svg" << billionLaughs() << QSize(22, 22);
        QTest::newRow("billion laughs, svgz")
            << "laughs.svgz" << zefGzip(billionLaughs()) << QSize(22, 22);
        // 100 << 20 is 104857600 zero bytes, which compress to very little. The content is no XML
        // at all, unlike in the two rows that follow.
        QTest::newRow("gzip bomb of zeros")
            << "zeros.svgz" << zefGzip(QByteArray(), QByteArray(1, '\0'), qint64(100) << 20)
            << QSize(22, 22);
        // Valid all through, but past what any icon inflates to: its start is no icon either.
        QTest::newRow("svgz of rectangles past the cap")
            << "rects.svgz"
            << zefGzip("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">",
                   "<rect width=\"3\" height=\"3\" fill=\"#f00\"/>", qint64(40) * 240000, "</svg>")
            << QSize(22, 22);
        // The markup is well formed and would draw a plain rectangle, but 128 << 20, about 134
        // million, blanks come before it.
        QTest::newRow("gzip bomb of blanks inside the root")
            << "blanks.svgz"
            << zefGzip("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">",
                   QByteArray(1, ' '), qint64(128) << 20,
                   "<rect width=\"16\" height=\"16\"/></svg>")
            << QSize(22, 22);
    }

    // Each gives a null image, in both kinds of theme, without a crash and quickly.
    void badInput()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, contents);
        QFETCH(QSize, request);
        const QString path = contents.isNull() ? filePath(file) : writeIcon(file, contents);
        // An empty path would give a null image as well, so a failed write has to be caught here
        // or the row would pass for the wrong reason.
        QVERIFY(!path.isEmpty());
        // The following theme rewrites the stylesheet of an SVG and the plain one does not, so bad
        // files are tried with both. The theme name in the failure message tells which of them
        // failed.
        for (const QString &theme : {kFollows, kPlain}) {
            const QImage image = render(theme, path, request, 1);
            QVERIFY2(image.isNull(), qPrintable(theme));
        }
    }
};

ZEF_TEST_GUI_MAIN(ZefIconImageTest)

#include "zeficonimagetest.moc"
