// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zefforcedtheme.h"
#include "zefgzip.h"
#include "zefpixeltext.h"
#include "zeftestenvironment.h"
#include "zefthemebuilder.h"

#include "render/zefsymbolicsvg_p.h"
#include <zefconfig.h>
#include <zeficoncolors.h>
#include <zeficoneffect.h>
#include <zeficonloader.h>

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>
#include <QtMath>

namespace {

// Checks how symbolic SVG icons are recoloured, at two levels. Some tests pass a document straight
// to zefSymbolicSvg() with the fixed colours of kDirect, then draw the result into a 16 by 16
// image or search its text. Others load icons through ZefIconLoader from two fixture themes, under
// a palette that PaletteScope sets and later restores. initTestCase() has to run first, since it
// writes the status colours, both themes and most of the icons that the loader tests read. Pixels
// are sampled at fixed places and compared by isColourAt(), which tolerates rounding in
// translucent ones.
const QString kPlain = QStringLiteral("symbolic-plain");
// writeIndex() gets follows as true for this name alone. Both themes hold the same icons, so a
// difference between their results comes from the index.
const QString kFollows = QStringLiteral("symbolic-follows");

// The status colours of the user's colour scheme, written in initTestCase().
const QColor kPositive(0, 128, 0);
const QColor kNeutral(0xaa, 0x55, 0x00);
const QColor kNegative(200, 0, 0);

const QColor kLightText(0x24, 0x1f, 0x31);
const QColor kDarkText(0xff, 0xff, 0xff);
// The file's own grey, which no palette here uses.
const QColor kFileGrey(0x2e, 0x34, 0x36);

// Given to zefSymbolicSvg() directly, so these tests depend on neither palette nor configuration.
// The four differ from one another, so a class drawn in the wrong one shows up. The first is
// mText, which documentText_data() expects to find written as #123456.
const ZefSymbolicColors kDirect {
    QColor(0x12, 0x34, 0x56), QColor(0, 0xff, 0), QColor(0xff, 0x80, 0), QColor(0xff, 0, 0)};

// Gives the roles distinct colours, so that reading the wrong role fails a comparison.
// HighlightedText is nearly white but not equal to kDarkText (#fefdfc against #ffffff), which
// keeps the selected and the normal state apart on the dark palette as well, because opaque pixels
// are compared exactly.
QPalette paletteOf(const QColor &windowText, const QColor &window)
{
    QPalette palette;
    palette.setColor(QPalette::WindowText, windowText);
    palette.setColor(QPalette::Window, window);
    // Text is another role than the one symbolic icons take.
    palette.setColor(QPalette::Text, QColor(0xff, 0, 0xff));
    palette.setColor(QPalette::Base, window);
    palette.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xe4));
    palette.setColor(QPalette::HighlightedText, QColor(0xfe, 0xfd, 0xfc));
    return palette;
}

QPalette lightPalette() { return paletteOf(kLightText, QColor(0xf6, 0xf5, 0xf4)); }
QPalette darkPalette() { return paletteOf(kDarkText, QColor(0x24, 0x24, 0x24)); }

// Both fixture themes draw from the same two scalable folders; only one follows the colour scheme.
bool writeIndex(const QString &name, bool follows)
{
    ZefThemeBuilder theme = ZefThemeBuilder::user(name, QStringLiteral("Symbolic"));
    if (follows)
        theme.followsColorScheme();
    return theme.scalable(QStringLiteral("symbolic/actions"), 16, 8, 512, QStringLiteral("Actions"))
        .scalable(QStringLiteral("scalable/status"), 16, 8, 512, QStringLiteral("Status"))
        .write();
}

// Width, height and viewBox are all 16, so drawn at 16 by 16 one SVG unit is one pixel. The
// coordinates used in the test bodies and the sampled pixels rely on that.
QByteArray svgOf(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">"
        + body + "</svg>\n";
}

// Stripes three pixels wide, laid out as Adwaita draws: a group's grey fill, a shape at half
// opacity, and the three status classes in colours of their own.
QByteArray stripesSvg()
{
    // The stripes start at x = 0, 3, 6, 9 and 12 and end at 15, which leaves column 15 empty. The
    // first two have no fill of their own and inherit the group's. The class colours in the file
    // differ from kPositive, kNeutral and kNegative, so a stripe left as it was is noticed.
    return svgOf("<g fill=\"#2e3436\"><rect width=\"3\" height=\"16\"/>"
                 "<rect x=\"3\" width=\"3\" height=\"16\" fill-opacity=\"0.5\"/></g>"
                 "<rect class=\"success\" x=\"6\" width=\"3\" height=\"16\" fill=\"#33d17a\"/>"
                 "<rect class=\"warning\" x=\"9\" width=\"3\" height=\"16\" fill=\"#ff7800\"/>"
                 "<rect class=\"error\" x=\"12\" width=\"3\" height=\"16\" fill=\"#e01b24\"/>");
}

// One sampled pixel for each stripe, in drawing order, then the empty column. stripesOf() fills it
// by position, so the order of the fields matters.
struct Stripes
{
    QRgb mText;
    QRgb mHalf;
    QRgb mSuccess;
    QRgb mWarning;
    QRgb mError;
    QRgb mEmpty;
};

// Reads the middle column of each three-pixel stripe, x = 1, 4, 7, 10 and 13, away from its edges,
// and x = 15 where nothing is drawn. The conversion comes first so that pixel values have straight
// alpha and can be compared with QColor::rgba(), whatever format the image came in.
Stripes stripesOf(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const auto at = [&](int x) { return argb.pixel(x, 8); };
    return {at(1), at(4), at(7), at(10), at(13), at(15)};
}

// Whether @p got is @p colour at @p alpha: exactly where opaque; elsewhere the channels may be
// off by what keeping the pixels premultiplied rounds away, half a step of 255 / alpha.
bool isColourAt(QRgb got, const QColor &colour, qreal alpha)
{
    // The colour's own alpha counts too: 0.5 of an opaque colour is 127.5, rounded to 128, while
    // 0.5 of one with alpha 128 is 64.
    const int expectedAlpha = qRound(alpha * colour.alpha());
    if (expectedAlpha == 255)
        return got == colour.rgba();
    // A fully transparent pixel keeps no usable colour, so its channels are not looked at.
    if (expectedAlpha == 0)
        return qAlpha(got) == 0;
    // At alpha 128 this is ceil(255 / 256) = 1, and at alpha 64 it is ceil(255 / 128) = 2: the
    // fainter the pixel, the more its channels may be off.
    const int slack = qCeil(255.0 / (2 * expectedAlpha));
    return qAbs(qAlpha(got) - expectedAlpha) <= 1 && qAbs(qRed(got) - colour.red()) <= slack
        && qAbs(qGreen(got) - colour.green()) <= slack && qAbs(qBlue(got) - colour.blue()) <= slack;
}

// A macro and not a function, because QVERIFY2 returns from the function it stands in: used in a
// test slot, a failure ends that test and is reported at its line. The arguments got and colour
// occur twice in the expansion, so they must be expressions that can be evaluated again, as
// middleOf(body) can.
#define ZEF_COMPARE_COLOUR(got, colour, alpha)                                                     \
    QVERIFY2(isColourAt(got, colour, alpha),                                                       \
        qPrintable(QStringLiteral("got %1, expected %2 at alpha %3")                               \
                       .arg(zefRgbaText(got), zefRgbaText((colour).rgba()))                        \
                       .arg(alpha)))

QString themeFile(const QString &theme, const QString &relative)
{
    return zefDataFile(QLatin1String("icons/") + theme + QLatin1Char('/') + relative);
}

// Writes @p svg as @p relative in both fixture themes, gzip-compressed for ".svgz".
bool writeThemeIcon(const QString &relative, const QByteArray &svg)
{
    // The suffix alone decides about compression. badFiles() has to get round this to store bytes
    // that are not gzip under an .svgz name, so it calls zefWriteFile() itself.
    const QByteArray contents = relative.endsWith(QLatin1String(".svgz")) ? zefGzip(svg) : svg;
    return zefWriteFile(themeFile(kPlain, relative), contents)
        && zefWriteFile(themeFile(kFollows, relative), contents);
}

// The theme is forced before the loader is constructed, and both are made anew for each call, so
// no loader is carried over from one theme, palette or rewritten file to the next. Size 16 matches
// the documents of svgOf(), which stripesOf() needs for its columns. A file that cannot be loaded
// is expected to come back as a null image, which badFiles() tests.
QImage loadedImage(const QString &theme, const QString &name,
    ZefIconLoader::States state = ZefIconLoader::DefaultState)
{
    ForcedTheme forced(theme);
    ZefIconLoader loader;
    return loader.loadIcon(name, ZefIconLoader::Toolbar, 16, state, QStringList(), nullptr, true)
        .toImage();
}

// Draws without loader, theme or palette, so that only the document decides the pixels. The
// renderer fits a document of another size into the 16 by 16 image, which the 22 by 22 Papirus
// file in realFiles() needs.
QImage rendered(const QByteArray &svg)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised contents. Without this, places the document does not paint
    // would hold arbitrary pixels, and the rows expecting alpha 0 could fail.
    image.fill(Qt::transparent);
    QSvgRenderer renderer(svg);
    QPainter painter(&image);
    renderer.render(&painter);
    // Ends painting before the image is read and converted, instead of leaving it to the painter's
    // destructor, which would run after the return value is made.
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The colour the rewrite draws the middle of a 16 by 16 @p body in.
QRgb middleOf(const QByteArray &body)
{
    return rendered(zefSymbolicSvg(svgOf(body), kDirect)).pixel(8, 8);
}

// Restores the application palette when a test is over.
class PaletteScope
{
public:
    // The old palette is copied in the initialiser list, before the body replaces it. Create the
    // scope before loading an icon, since the loader tests expect the colours of the palette set
    // here.
    explicit PaletteScope(const QPalette &palette)
        : mSaved(QGuiApplication::palette())
    {
        QGuiApplication::setPalette(palette);
    }
    // Runs as well when a failed check returns early from the test, so the palette of one row does
    // not leak into the next.
    ~PaletteScope() { QGuiApplication::setPalette(mSaved); }
    // A copy would put the saved palette back a second time, at the end of its own life.
    Q_DISABLE_COPY(PaletteScope)

private:
    const QPalette mSaved;
};

// Wraps inner in depth groups, all of them closed again, so the document stays well formed and its
// depth is the only unusual thing about it.
QByteArray nested(int depth, const QByteArray &inner)
{
    return svgOf(QByteArray("<g>").repeated(depth) + inner + QByteArray("</g>").repeated(depth));
}

} // namespace

// Qt Test runs initTestCase() once before the others; a slot ending in _data fills the table for
// the slot of the same name, which then runs once for each row. If initTestCase() fails, the tests
// are not run.
class ZefSymbolicSvgTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Two are written as decimal triples and one as a hex colour; the three comparisons below
        // hold both spellings to the constants.
        QVERIFY(zefWriteFile(ZefTestEnvironment::instance()->configHome() + "/zefglobals",
            "[Colors:Window]\nForegroundPositive=0,128,0\nForegroundNeutral=#aa5500\n"
            "ForegroundNegative=200,0,0\n"));
        // Makes the shared configuration read the file just written, even if it was opened earlier
        // with other contents.
        ZefSharedConfig::openConfig()->reparseConfiguration();
        // Checks the ground the later tests stand on: if the status colours were not picked up
        // here, every comparison with kPositive, kNeutral or kNegative would fail for a reason
        // that has nothing to do with the rewrite.
        const ZefIconColors colors(lightPalette());
        QCOMPARE(colors.positiveText(), kPositive);
        QCOMPARE(colors.neutralText(), kNeutral);
        QCOMPARE(colors.negativeText(), kNegative);

        for (const QString &theme : {kPlain, kFollows})
            QVERIFY(writeIndex(theme, theme == kFollows));
        QVERIFY(writeThemeIcon("symbolic/actions/stripes-symbolic.svg", stripesSvg()));
        // The same drawing under a name that is not symbolic. fileForms() expects it to keep its
        // colours, so the name has to decide and not the classes inside.
        QVERIFY(writeThemeIcon("symbolic/actions/stripes.svg", stripesSvg()));
        QVERIFY(writeThemeIcon("scalable/status/zipped-symbolic.svgz", stripesSvg()));
        QVERIFY(writeThemeIcon("symbolic/actions/rightwards-symbolic-rtl.svg", stripesSvg()));
        QVERIFY(writeThemeIcon("symbolic/actions/leftwards-symbolic-ltr.svgz", stripesSvg()));
        QVERIFY(writeThemeIcon("symbolic/actions/stripes-symbolic-extra.svg", stripesSvg()));
        // Confirms that the written index takes effect. Otherwise the kFollows rows could pass
        // while testing nothing more than the kPlain ones.
        ForcedTheme forced(kFollows);
        ZefIconLoader loader;
        QVERIFY(loader.theme() && loader.theme()->followsColorScheme());
    }

    // Together the rows ask for a base name ending in "-symbolic", optionally followed by "-rtl"
    // or "-ltr", and then ".svg" or ".svgz", with case significant. No files are created for these
    // paths: the answer is to come from the name.
    void symbolicNames_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("symbolic");
        QTest::newRow("svg") << "/a/go-next-symbolic.svg" << true;
        QTest::newRow("svgz") << "/a/go-next-symbolic.svgz" << true;
        QTest::newRow("right to left") << "/a/go-next-symbolic-rtl.svg" << true;
        QTest::newRow("left to right, svgz") << "/a/go-next-symbolic-ltr.svgz" << true;
        QTest::newRow("full colour") << "/a/go-next.svg" << false;
        QTest::newRow("GTK's pre-rendered png") << "/a/go-next.symbolic.png" << false;
        QTest::newRow("png") << "/a/go-next-symbolic.png" << false;
        QTest::newRow("word after it") << "/a/go-symbolic-next.svg" << false;
        QTest::newRow("no dash") << "/a/symbolic.svg" << false;
        QTest::newRow("other case") << "/a/go-next-Symbolic.svg" << false;
    }

    void symbolicNames()
    {
        QFETCH(QString, path);
        QFETCH(bool, symbolic);
        QCOMPARE(zefIsSymbolicSvg(path), symbolic);
    }

    // Drawn through the loader on light and dark palettes, in a theme that follows the colour
    // scheme and in one that does not.
    void paletteColours_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QPalette>("palette");
        // Held as int, which needs no metatype of its own in a test table; the test converts it
        // back to ZefIconLoader::States.
        QTest::addColumn<int>("state");
        for (const QString &theme : {kPlain, kFollows}) {
            // addRow() formats like printf, so it needs a plain char pointer, and this array keeps
            // the bytes alive for the five rows. The theme name in front makes the ten row names
            // distinct.
            const QByteArray prefix = theme.toLatin1();
            QTest::addRow("%s, light", prefix.constData())
                << theme << lightPalette() << int(ZefIconLoader::DefaultState);
            QTest::addRow("%s, dark", prefix.constData())
                << theme << darkPalette() << int(ZefIconLoader::DefaultState);
            QTest::addRow("%s, active", prefix.constData())
                << theme << darkPalette() << int(ZefIconLoader::ActiveState);
            QTest::addRow("%s, selected, light", prefix.constData())
                << theme << lightPalette() << int(ZefIconLoader::SelectedState);
            QTest::addRow("%s, selected, dark", prefix.constData())
                << theme << darkPalette() << int(ZefIconLoader::SelectedState);
        }
    }

    void paletteColours()
    {
        QFETCH(QString, theme);
        QFETCH(QPalette, palette);
        QFETCH(int, state);
        const PaletteScope scope(palette);
        // Selection changes the text colour only. On the dark palette the first stripe is #ffffff
        // in the default and active states and #fefdfc when selected, while the three status
        // stripes are expected in the same colours throughout.
        const bool selected = state == ZefIconLoader::SelectedState;
        const QColor text
            = palette.color(selected ? QPalette::HighlightedText : QPalette::WindowText);
        const Stripes got = stripesOf(
            loadedImage(theme, QStringLiteral("stripes-symbolic"), ZefIconLoader::States(state)));
        ZEF_COMPARE_COLOUR(got.mText, text, 1.0);
        ZEF_COMPARE_COLOUR(got.mHalf, text, 0.5);
        ZEF_COMPARE_COLOUR(got.mSuccess, kPositive, 1.0);
        ZEF_COMPARE_COLOUR(got.mWarning, kNeutral, 1.0);
        ZEF_COMPARE_COLOUR(got.mError, kNegative, 1.0);
        // Recolouring must not paint where the file draws nothing.
        QCOMPARE(qAlpha(got.mEmpty), 0);
    }

    void fileForms_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("recoloured");
        QTest::newRow("svgz") << "zipped-symbolic" << true;
        QTest::newRow("right to left") << "rightwards-symbolic-rtl" << true;
        QTest::newRow("left to right, svgz") << "leftwards-symbolic-ltr" << true;
        QTest::newRow("full colour svg") << "stripes" << false;
        QTest::newRow("word after symbolic") << "stripes-symbolic-extra" << false;
    }

    void fileForms()
    {
        QFETCH(QString, name);
        QFETCH(bool, recoloured);
        // White text is far from the file's grey, so a recoloured icon cannot be taken for an
        // untouched one.
        const PaletteScope scope(darkPalette());
        for (const QString &theme : {kPlain, kFollows}) {
            const Stripes got = stripesOf(loadedImage(theme, name));
            // Files not recognised as symbolic keep their grey in both themes, so following the
            // colour scheme does not make the loader recolour them. The 0.5 of the second stripe
            // comes from the file and is expected either way.
            ZEF_COMPARE_COLOUR(got.mText, recoloured ? kDarkText : kFileGrey, 1.0);
            ZEF_COMPARE_COLOUR(got.mHalf, recoloured ? kDarkText : kFileGrey, 0.5);
            ZEF_COMPARE_COLOUR(got.mWarning, recoloured ? kNeutral : QColor(0xff, 0x78, 0), 1.0);
        }
    }

    // The Disabled state's own effect (grey, half transparent) turns the recoloured icon grey;
    // were it applied first, the recolouring would undo it.
    void effectAfterRecolouring()
    {
        // Red text, because turning it grey is a visible change; with a grey text colour the
        // effect and its order could not be told from the result.
        const PaletteScope scope(paletteOf(QColor(0xff, 0, 0), QColor(0xf6, 0xf5, 0xf4)));
        ForcedTheme forced(kPlain);
        ZefIconLoader loader;
        const ZefIconEffect *effect = loader.iconEffect();
        // Without an effect for this state there would be nothing to put in order, so the test
        // stops here.
        QVERIFY(effect->hasEffect(ZefIconLoader::Toolbar, ZefIconLoader::DisabledState));
        const auto load = [&](ZefIconLoader::States state) {
            return loader
                .loadIcon(QStringLiteral("stripes-symbolic"), ZefIconLoader::Toolbar, 16, state)
                .toImage();
        };
        const QImage normal = load(ZefIconLoader::DefaultState);
        ZEF_COMPARE_COLOUR(stripesOf(normal).mText, QColor(0xff, 0, 0), 1.0);
        const QImage disabled = load(ZefIconLoader::DisabledState);
        // Through a pixmap, as the loader hands it out, so that both are rounded alike.
        const QImage expected = QPixmap::fromImage(
            effect->apply(normal, ZefIconLoader::Toolbar, ZefIconLoader::DisabledState))
                                    .toImage();
        // Compared as text so that a failure prints readable colours. The text stripe and a status
        // stripe are both checked, since they take their colours in different ways.
        QCOMPARE(zefRgbaText(stripesOf(disabled).mText), zefRgbaText(stripesOf(expected).mText));
        QCOMPARE(zefRgbaText(stripesOf(disabled).mError), zefRgbaText(stripesOf(expected).mError));
        // Guards against a hollow pass: if the effect did nothing, disabled and expected would
        // still agree.
        QVERIFY(stripesOf(disabled).mText != stripesOf(normal).mText);
    }

    // Each way a file can give a shape its colour, drawn straight from the rewritten document.
    void colourForms_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<qreal>("alpha");
        const QColor text = kDirect.mText;
        // Covers the whole viewBox, so the pixel at (8, 8) that middleOf() reads lies well inside
        // the shape.
        const QByteArray full = "width=\"16\" height=\"16\"";
        QTest::newRow("presentation attribute")
            << "<rect " + full + " fill=\"#2e3436\"/>" << text << 1.0;
        QTest::newRow("inline style")
            << "<rect " + full + " style=\"fill:#444444\"/>" << text << 1.0;
        // SVG fills a shape black by default, so recolouring existing fills is not enough: the
        // text colour has to reach shapes that name none.
        QTest::newRow("no fill anywhere") << "<rect " + full + "/>" << text << 1.0;
        QTest::newRow("colour by name") << "<rect " + full + " fill=\"red\"/>" << text << 1.0;
        // The percentages are the file's usual grey: 18.039216% of 255 is 46, or 0x2e, and the
        // other two give 0x34 and 0x36.
        QTest::newRow("rgb() in percent")
            << QByteArray("<path d=\"M0 0H16V16H0Z\" "
                          "style=\"fill:rgb(18.039216%,20.392157%,21.176471%)\"/>")
            << text << 1.0;
        QTest::newRow("style rule")
            << "<style>.a { fill: #444; }</style><rect class=\"a\" " + full + "/>" << text << 1.0;
        // CSS rules apply to shapes earlier in the document too, so a shape's paint cannot be
        // settled before later style elements are known.
        QTest::newRow("style rule after the shape")
            << "<rect class=\"a\" " + full + "/><style>.a{fill:#444}</style>" << text << 1.0;
        // In this and the next rows one source says none and another gives a colour. Which one
        // wins shows as alpha 1 or 0, so they test the CSS order of precedence although every
        // colour ends up as the text colour.
        QTest::newRow("rule over presentation attribute")
            << "<style>rect{fill:#444}</style><rect fill=\"none\" " + full + "/>" << text << 1.0;
        QTest::newRow("inline style over presentation attribute")
            << "<rect fill=\"none\" style=\"fill:#444\" " + full + "/>" << text << 1.0;
        QTest::newRow("inline style over rule")
            << "<style>#r{fill:none}</style><rect id=\"r\" style=\"fill:#444\" " + full + "/>"
            << text << 1.0;
        // Alpha 0 is right here: an important rule beats a normal inline declaration, so the shape
        // is not painted.
        QTest::newRow("!important rule over inline style")
            << "<style>rect{fill:none !important}</style><rect style=\"fill:#444\" " + full + "/>"
            << text << 0.0;
        QTest::newRow("!important inline style")
            << "<style>rect{fill:none !important}</style><rect fill=\"none\" "
               "style=\"fill:#444 !important\" "
                + full + "/>"
            << text << 1.0;
        // The class rule comes later, so going by order alone would hide the shape; the id has the
        // higher specificity.
        QTest::newRow("id rule over class rule")
            << "<style>#r{fill:#444} .a{fill:none}</style><rect id=\"r\" class=\"a\" " + full + "/>"
            << text << 1.0;
        // The attribute says none, so the shape shows only if both the child and the descendant
        // combinator are matched.
        QTest::newRow("descendant rule")
            << "<style>g > g rect{fill:#444}</style><g><g><rect fill=\"none\" " + full
                + "/></g></g>"
            << text << 1.0;
        QTest::newRow("rule in a comment")
            << "<style>/* rect{fill:none} */</style><rect fill=\"#444\" " + full + "/>" << text
            << 1.0;
        QTest::newRow("inherited from g")
            << "<g fill=\"#2e3436\"><rect " + full + "/></g>" << text << 1.0;
        QTest::newRow("inherited from g's style")
            << "<g style=\"fill:#2e3436\"><g><rect " + full + "/></g></g>" << text << 1.0;
        // An inherited none has to stay none. Treating it like a missing fill would paint outlines
        // as solid shapes.
        QTest::newRow("none inherited")
            << "<g fill=\"none\"><rect " + full + "/></g>" << text << 0.0;
        QTest::newRow("currentColor")
            << "<rect color=\"#f00\" fill=\"currentColor\" " + full + "/>" << text << 1.0;
        QTest::newRow("currentColor of a colour-scheme class")
            << "<style id=\"current-color-scheme\">.ColorScheme-Text { color:#dfdfdf; }</style>"
               "<rect class=\"ColorScheme-Text\" style=\"fill:currentColor\" "
                + full + "/>"
            << text << 1.0;
        // A line at y = 8 with a width of 16 reaches from y = 0 to 16, so its stroke covers the
        // sampled pixel. A line has no area to fill, so only the stroke can colour it.
        QTest::newRow("stroke") << QByteArray(
            "<line x1=\"0\" y1=\"8\" x2=\"16\" y2=\"8\" stroke=\"#2e3436\" "
            "stroke-width=\"16\"/>")
                                << text << 1.0;
        // The second stop has no colour and would be black by default. Both have to become the
        // text colour, or the middle would be a blend and fail the exact comparison.
        QTest::newRow("gradient stops")
            << "<linearGradient id=\"l\"><stop offset=\"0\" stop-color=\"#2e3436\"/>"
               "<stop offset=\"1\"/></linearGradient><rect fill=\"url(#l)\" "
                + full + "/>"
            << text << 1.0;
        QTest::newRow("solid colour")
            << "<solidColor id=\"s\" solid-color=\"#2e3436\"/><rect fill=\"url(#s)\" " + full + "/>"
            << text << 1.0;

        QTest::newRow("class attribute")
            << "<rect class=\"warning\" fill=\"#ff7800\" " + full + "/>" << kDirect.mWarning << 1.0;
        // The class attribute is a list separated by spaces, so it cannot be compared as a whole.
        QTest::newRow("class among others")
            << "<rect class=\"big error\" " + full + "/>" << kDirect.mError << 1.0;
        QTest::newRow("class in a rule")
            << "<style>.success{fill:#33d17a}</style><rect class=\"success\" " + full + "/>"
            << kDirect.mSuccess << 1.0;
        // The shape's own class wins over the grey it would inherit, whereas in the next row a
        // class on the group wins over the fill of the shape inside.
        QTest::newRow("class inside a grey group")
            << "<g fill=\"#2e3436\"><rect class=\"warning\" " + full + "/></g>" << kDirect.mWarning
            << 1.0;
        QTest::newRow("class on the group") << "<g class=\"error\"><rect fill=\"#2e3436\" " + full
                + "/></g>" << kDirect.mError << 1.0;
        QTest::newRow("class of another case")
            << "<rect class=\"Warning\" " + full + "/>" << text << 1.0;

        QTest::newRow("opacity") << "<rect opacity=\"0.5\" " + full + "/>" << text << 0.5;
        QTest::newRow("fill-opacity") << "<rect fill-opacity=\".5\" " + full + "/>" << text << 0.5;
        QTest::newRow("fill-opacity in percent")
            << "<rect fill-opacity=\"50%\" " + full + "/>" << text << 0.5;
        QTest::newRow("fill-opacity in a rule")
            << "<style>rect{fill-opacity:0.5}</style><rect fill=\"#444\" " + full + "/>" << text
            << 0.5;
        // Fill and its opacity come from different elements here, so the two have to be resolved
        // separately.
        QTest::newRow("fill-opacity inherited, fill on the shape")
            << "<g fill-opacity=\"0.5\"><rect style=\"fill:#444\" " + full + "/></g>" << text
            << 0.5;
        // Group opacity applies to the finished group, so the factors multiply: 0.5 * 0.5 = 0.25,
        // an alpha of 64.
        QTest::newRow("group opacity times fill-opacity")
            << "<g opacity=\"0.5\"><rect fill-opacity=\"0.5\" " + full + "/></g>" << text << 0.25;
        QTest::newRow("stroke-opacity")
            << QByteArray("<line x1=\"0\" y1=\"8\" x2=\"16\" y2=\"8\" stroke=\"#000\" "
                          "stroke-opacity=\"0.5\" stroke-width=\"16\"/>")
            << text << 0.5;
        QTest::newRow("rgba()") << "<rect fill=\"rgba(46, 52, 54, 0.5)\" " + full + "/>" << text
                                << 0.5;
        // The last two digits are alpha: 0x80 is 128 of 255. In the short form of the next row the
        // single digit 8 stands for 0x88, which is 136 of 255 or 8 / 15.
        QTest::newRow("#rrggbbaa")
            << "<rect fill=\"#2e343680\" " + full + "/>" << text << 128 / 255.0;
        QTest::newRow("#rgba") << "<rect style=\"fill:#0008\" " + full + "/>" << text << 8 / 15.0;
        QTest::newRow("transparent") << "<rect fill=\"transparent\" " + full + "/>" << text << 0.0;
        QTest::newRow("alpha of the colour times fill-opacity")
            << "<rect fill=\"rgba(0,0,0,50%)\" fill-opacity=\"0.5\" " + full + "/>" << text << 0.25;
        // The group's alpha belongs to its colour and not to its fill-opacity, so the shape's
        // fill-opacity must multiply it. Were it moved into a fill-opacity on the group, the
        // shape's own value would replace it and give 0.5 instead of 0.25.
        QTest::newRow("alpha of an inherited colour, fill-opacity on the shape")
            << "<g fill=\"rgba(0,0,0,0.5)\"><rect fill-opacity=\"0.5\" " + full + "/></g>" << text
            << 0.25;
        // The stops set their opacity in two ways, by attribute and by inline style. With both at
        // 0.5 the middle has that alpha too.
        QTest::newRow("stop-opacity")
            << "<linearGradient id=\"l\"><stop offset=\"0\" stop-opacity=\"0.5\"/>"
               "<stop offset=\"1\" style=\"stop-color:#fff;stop-opacity:0.5\"/></linearGradient>"
               "<rect fill=\"url(#l)\" "
                + full + "/>"
            << text << 0.5;
    }

    void colourForms()
    {
        QFETCH(QByteArray, body);
        QFETCH(QColor, colour);
        QFETCH(qreal, alpha);
        ZEF_COMPARE_COLOUR(middleOf(body), colour, alpha);
    }

    // The colour set's own alpha is kept too.
    void translucentTextColour()
    {
        // Alpha 128 in the colour and 0.5 in the file should give 64. isColourAt() works that out
        // from the colour it is handed, so the translucent colour is passed and not an opaque one.
        ZefSymbolicColors colors = kDirect;
        colors.mText.setAlpha(128);
        const QByteArray svg = svgOf("<rect width=\"16\" height=\"16\" fill-opacity=\"0.5\"/>");
        ZEF_COMPARE_COLOUR(rendered(zefSymbolicSvg(svg, colors)).pixel(8, 8), colors.mText, 0.5);
    }

    // Checks the choice of colours by itself, without drawing, so a failure here and in
    // paletteColours() points to zefSymbolicColors() and not to the rewrite.
    void selectedColours()
    {
        const ZefIconColors colors(darkPalette());
        const ZefSymbolicColors normal = zefSymbolicColors(colors, ZefIconLoader::DefaultState);
        QCOMPARE(normal.mText, kDarkText);
        QCOMPARE(normal.mSuccess, kPositive);
        QCOMPARE(normal.mWarning, kNeutral);
        QCOMPARE(normal.mError, kNegative);
        const ZefSymbolicColors selected = zefSymbolicColors(colors, ZefIconLoader::SelectedState);
        QCOMPARE(selected.mText, darkPalette().color(QPalette::HighlightedText));
        QCOMPARE(selected.mSuccess, kPositive);
        QCOMPARE(selected.mWarning, kNeutral);
        QCOMPARE(selected.mError, kNegative);
    }

    // What the rewrite leaves as it was, and what it takes out of the way.
    void documentText_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArrayList>("present");
        QTest::addColumn<QByteArrayList>("absent");
        // The fragments are exact: after the fill is removed, neither the rule nor the style
        // attribute may keep a stray semicolon, and the other declarations stay as written.
        QTest::newRow("other declarations kept")
            << QByteArray("<style>.a{fill:#444;stroke-width:2}</style>"
                          "<rect class=\"a\" style=\"opacity:.35;fill:#444\"/>")
            << QByteArrayList {".a{stroke-width:2}", "style=\"opacity:.35\""}
            << QByteArrayList {"#444"};
        QTest::newRow("colour declarations of at-rules taken out")
            << QByteArray("<style>@media screen { rect { fill: #444 } }</style>")
            << QByteArrayList {"@media screen {"} << QByteArrayList {"#444"};
        // A mask works through the brightness of what is drawn in it, so recolouring its white
        // would change which parts of the masked shape show. The shape itself, outside the mask,
        // still gets the text colour.
        QTest::newRow("mask keeps its colours")
            << QByteArray("<mask id=\"m\"><rect fill=\"#fff\" width=\"16\" height=\"16\"/></mask>"
                          "<rect mask=\"url(#m)\" fill=\"#444\"/>")
            << QByteArrayList {"fill=\"#fff\"", "fill=\"#123456\""} << QByteArrayList {"#444"};
        // Bound to another namespace, x:fill is not SVG's fill attribute in spite of its local
        // name.
        QTest::newRow("other namespaces kept")
            << QByteArray("<rect xmlns:x=\"urn:x\" x:fill=\"#444\"/>")
            << QByteArrayList {"x:fill=\"#444\""} << QByteArrayList();
        // The ampersand must be written escaped again, or the output would no longer be
        // well-formed XML.
        QTest::newRow("text and comments kept")
            << QByteArray("<!-- note --><text>a &amp; b</text>")
            << QByteArrayList {"<!-- note -->", "a &amp; b"} << QByteArrayList();
    }

    void documentText()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArrayList, present);
        QFETCH(QByteArrayList, absent);
        const QByteArray out = zefSymbolicSvg(svgOf(body), kDirect);
        // On failure the whole rewritten document is printed, as the fragment alone would not show
        // what came out instead.
        for (const QByteArray &fragment : present)
            QVERIFY2(out.contains(fragment), out.constData());
        for (const QByteArray &fragment : absent)
            QVERIFY2(!out.contains(fragment), out.constData());
    }

    // Files of Debian's Adwaita and Papirus: every opaque pixel is one of the colours, and each
    // colour the file's classes call for is there.
    void realFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QList<QColor>>("colours");
        QTest::newRow("Adwaita, group fill")
            << "/usr/share/icons/Adwaita/scalable/actions/document-open-symbolic.svg"
            << QList<QColor> {kDirect.mText};
        QTest::newRow("Adwaita, warning class")
            << "/usr/share/icons/Adwaita/scalable/status/battery-level-20-symbolic.svg"
            << QList<QColor> {kDirect.mText, kDirect.mWarning};
        QTest::newRow("Adwaita, fill in rgb() percentages")
            << "/usr/share/icons/Adwaita/scalable/actions/selection-mode-symbolic.svg"
            << QList<QColor> {kDirect.mText};
        QTest::newRow("Papirus, inline style")
            << "/usr/share/icons/Papirus/symbolic/actions/document-open-symbolic.svg"
            << QList<QColor> {kDirect.mText};
        QTest::newRow("Papirus, colour-scheme class with currentColor")
            << "/usr/share/icons/Papirus/22x22/panel/battery-low-symbolic.svg"
            << QList<QColor> {kDirect.mText};
    }

    void realFiles()
    {
        QFETCH(QString, path);
        QFETCH(QList<QColor>, colours);
        QFile file(path);
        // Skips this row only; the files of an icon theme that is installed are still tested.
        if (!file.open(QIODevice::ReadOnly))
            QSKIP("Not installed here");
        const QImage image = rendered(zefSymbolicSvg(file.readAll(), kDirect));
        QSet<QRgb> opaque;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Edge pixels are partly covered and so translucent, with rounded channels.
                // Leaving them out allows an exact comparison.
                if (qAlpha(image.pixel(x, y)) == 255)
                    opaque.insert(image.pixel(x, y));
            }
        }
        QSet<QRgb> expected;
        for (const QColor &colour : colours)
            expected.insert(colour.rgba());
        // Equal sets fail both ways: for a colour that should not be there, and for an expected
        // one, such as the warning colour, that was not drawn.
        QCOMPARE(opaque, expected);
    }

    // Each is cut or refused, without a crash and without a hang.
    void badInput_data()
    {
        QTest::addColumn<QByteArray>("svg");
        // Text the output must not contain. Left empty, the row asks no more than that the call
        // returns.
        QTest::addColumn<QByteArray>("notAfter");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("malformed: cut at the error")
            << svgOf("<g fill=\"#444\"></rect><after/>") << QByteArray("after");
        QTest::newRow("style element left open")
            << QByteArray("<svg><style>rect { fill: #444") << QByteArray("#444");
        // Each of the nine levels names the one below ten times, so &l9; would expand to 10^9
        // copies of "lol", about three billion characters. It is used both in a style element and
        // in an attribute, since either could trigger the expansion.
        QByteArray laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [\n<!ENTITY l0 \"lol\">\n";
        for (int level = 1; level <= 9; ++level)
            laughs += "<!ENTITY l" + QByteArray::number(level) + " \""
                + QByteArray("&l" + QByteArray::number(level - 1) + ';').repeated(10) + "\">\n";
        laughs += "]>\n<svg xmlns=\"http://www.w3.org/2000/svg\"><style>&l9;</style>"
                  "<rect fill=\"&l9;\"/><after/></svg>";
        QTest::newRow("billion laughs") << laughs << QByteArray("after");
        // A walk that calls itself for each level could exhaust the stack at this depth. The shape
        // in the innermost group must not reach the output.
        QTest::newRow("nested past any icon")
            << nested(100000, "<rect id=\"deep\"/>") << QByteArray("deep");
        // Every rule fails only after trying each way up a deep path.
        const QByteArray rule = "x g g g g g g g g g g rect { fill: #444 }\n";
        // The path has no x element, so no rule matches, but a plain search could place ten g
        // steps on 200 ancestors in about 2 * 10^16 ways, and there are 2000 such rules. The row
        // passes if the call finishes.
        QTest::newRow("rules that backtrack")
            << nested(200, "<style>" + rule.repeated(2000) + "</style><rect/>") << QByteArray();
        // None of the 100000 blocks is closed, so the style sheet ends at the greatest depth.
        QTest::newRow("at-rules nested deeply")
            << svgOf("<style>" + QByteArray("@media{").repeated(100000) + "</style>")
            << QByteArray();
    }

    void badInput()
    {
        QFETCH(QByteArray, svg);
        QFETCH(QByteArray, notAfter);
        const QByteArray out = zefSymbolicSvg(svg, kDirect);
        // The message is cut to 400 bytes, because the output for these inputs can be very long.
        if (!notAfter.isEmpty())
            QVERIFY2(!out.contains(notAfter), out.left(400).constData());
    }

    // A symbolic file that cannot be read gives no pixmap.
    void badFiles_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not SVG") << QByteArray(300, 'x');
        // A valid document, but stored uncompressed under an .svgz name, so it is the missing gzip
        // wrapping that has to be refused.
        QTest::newRow("svgz that is no gzip") << QByteArray("<svg/>");
    }

    void badFiles()
    {
        QFETCH(QByteArray, contents);
        // Every row overwrites the same file with its bytes unchanged. loadedImage() builds a new
        // loader each time, so a row does not depend on a loader that saw the previous contents.
        QVERIFY(zefWriteFile(themeFile(kPlain, "scalable/status/broken-symbolic.svgz"), contents));
        QVERIFY(loadedImage(kPlain, QStringLiteral("broken-symbolic")).isNull());
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its moc output has to be included after it, as
// below.
ZEF_TEST_GUI_MAIN(ZefSymbolicSvgTest)

#include "zefsymbolicsvgtest.moc"
