// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeftestenvironment.h"

#include "render/zeficoncolors_p.h"
#include <zefconfig.h>
#include <zeficoncolors.h>

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// Re-exposes the protected stylesheet; the loader reaches it as a friend.
class StylableColors : public ZefIconColors
{
public:
    using ZefIconColors::stylesheet;
    using ZefIconColors::ZefIconColors;
};

// Each rule holds one numbered marker, in the order the colours are passed. The first rule has a
// space before its brace and the others have none, and the tests compare text exactly, so this
// spacing matters.
const QString kTemplate
    = QStringLiteral(".ColorScheme-Text { color:%1; }.ColorScheme-Background{ color:%2; }"
                     ".ColorScheme-Highlight{ color:%3; }.ColorScheme-HighlightedText{ color:%4; }"
                     ".ColorScheme-PositiveText{ color:%5; }.ColorScheme-NeutralText{ color:%6; }"
                     ".ColorScheme-NegativeText{ color:%7; }.ColorScheme-ActiveText{ color:%8; }"
                     ".ColorScheme-Complement{ color:%9; }.ColorScheme-Contrast{ color:%10; }");

// The stylesheet with the ten colour names in order, written out by hand.
QString expectedSheet(const QStringList &names)
{
    // QString::arg replaces the lowest-numbered marker still present, so the list order decides
    // which rule gets which colour. It reads two-digit markers whole, so %10 is not taken for %1
    // followed by a zero. A list shorter than ten leaves markers in the result.
    QString sheet = kTemplate;
    for (const QString &name : names)
        sheet = sheet.arg(name);
    return sheet;
}

// The red value of a colour is the position of its rule in the sheet, so a mix-up shows which
// colour went astray: 3 is the highlight, 8 the active text. The background breaks the pattern
// with a near-white that is light but still differs from the #ffffff expected for the complement.
StylableColors distinctColors()
{
    // The setters below replace the starting black, so a #000000 in one of the first eight rules
    // would mean a setter did not take effect.
    StylableColors colors {QColor(Qt::black)};
    colors.setText(QColor(0x01, 0, 0));
    colors.setBackground(QColor(0xff, 0xff, 0xfe));
    colors.setHighlight(QColor(0x03, 0, 0));
    colors.setHighlightedText(QColor(0x04, 0, 0));
    colors.setPositiveText(QColor(0x05, 0, 0));
    colors.setNeutralText(QColor(0x06, 0, 0));
    colors.setNegativeText(QColor(0x07, 0, 0));
    colors.setActiveText(QColor(0x08, 0, 0));
    return colors;
}

// Setting a role without naming a colour group sets it for the active, inactive and disabled
// groups alike. Two palettes made here differ in their text colour alone.
QPalette paletteWithText(const QColor &text)
{
    QPalette palette;
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Window, QColor(0xee, 0xee, 0xee));
    palette.setColor(QPalette::Highlight, QColor(0x33, 0x66, 0x99));
    palette.setColor(QPalette::HighlightedText, QColor(0xff, 0xff, 0xff));
    return palette;
}

} // namespace

// Most slots build colours, ask for the stylesheet and compare it with hand-written text, in full
// or at one end. Qt Test runs slots in the order they are declared, so the scheme file written by
// fromPalette is still in place for the slots after it.
class ZefIconColorsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // In the selected state the text rule takes the highlighted text (4) and the background rule
    // the highlight (3). The last pair still follows the real background: #fffffe is light and
    // gives #ffffff and #000000, while the dark highlight would have given the reverse.
    void stylesheetStates_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("names");
        const QStringList normal {"#010000", "#fffffe", "#030000", "#040000", "#050000", "#060000",
            "#070000", "#080000", "#ffffff", "#000000"};
        QTest::newRow("default") << int(ZefIconLoader::DefaultState) << normal;
        QTest::newRow("active") << int(ZefIconLoader::ActiveState) << normal;
        QTest::newRow("disabled") << int(ZefIconLoader::DisabledState) << normal;
        // Only highlight and highlighted text, plus the background-derived pair.
        QTest::newRow("selected") << int(ZefIconLoader::SelectedState)
                                  << QStringList {"#040000", "#030000", "#040000", "#030000",
                                         "#040000", "#040000", "#040000", "#040000", "#ffffff",
                                         "#000000"};
    }

    void stylesheetStates()
    {
        QFETCH(int, state);
        QFETCH(QStringList, names);
        const StylableColors colors = distinctColors();
        // The state travels through the test table as a plain int and becomes a flag set again
        // here.
        QCOMPARE(colors.stylesheet(ZefIconLoader::States(state)), expectedSheet(names));
    }

    void oneColour_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("complement");
        QTest::addColumn<QString>("contrast");
        QTest::newRow("white background") << QColor(Qt::white) << "#ffffff"
                                          << "#000000";
        QTest::newRow("black background") << QColor(Qt::black) << "#000000"
                                          << "#ffffff";
        // luma (0.299 * 0 + 0.587 * 255 + 0.114 * 0) / 255 = 0.587 is light.
        QTest::newRow("green is light") << QColor(0, 255, 0) << "#ffffff"
                                        << "#000000";
        // luma of pure red is 0.299, dark.
        QTest::newRow("red is dark") << QColor(255, 0, 0) << "#000000"
                                     << "#ffffff";
        // Blue has a luma of 0.114 and counts as dark; its alpha of 128 must neither change that
        // nor appear in the names.
        QTest::newRow("alpha dropped") << QColor(0, 0, 255, 128) << "#000000"
                                       << "#ffffff";
    }

    // A single colour fills the first seven rules and also serves as the background for the last
    // two. Active text stays unset, and an invalid QColor gives its name as #000000, hence the
    // fixed eighth entry.
    void oneColour()
    {
        QFETCH(QColor, color);
        QFETCH(QString, complement);
        QFETCH(QString, contrast);
        const StylableColors colors(color);
        QVERIFY(!colors.activeText().isValid());
        // Building a QColor from a QRgb ignores the alpha, so this is the opaque name the sheet
        // has to contain.
        const QString name = QColor(color.rgb()).name();
        QCOMPARE(colors.stylesheet(ZefIconLoader::DefaultState),
            expectedSheet(
                {name, name, name, name, name, name, name, "#000000", complement, contrast}));
    }

    void halfTransparentWithoutAlpha()
    {
        StylableColors colors {QColor(Qt::white)};
        colors.setText(QColor(0, 0, 255, 127));
        QVERIFY(colors.stylesheet(ZefIconLoader::DefaultState)
                    .startsWith(QLatin1String(".ColorScheme-Text { color:#0000ff; }")));
    }

    void lumaHalfIsDark()
    {
        // No 8-bit grey has a luma of exactly 0.5; 127 is just below, 128 just above.
        StylableColors colors {QColor(127, 127, 127)};
        // The expected text starts in the middle of a selector, so it matches the end of the sheet
        // whatever the first eight colours are.
        QVERIFY(colors.stylesheet(ZefIconLoader::DefaultState)
                    .endsWith(QLatin1String(
                        "Complement{ color:#000000; }.ColorScheme-Contrast{ color:#ffffff; }")));
        // Changing the background on the same object shows that the last pair follows the current
        // background, not the one given at construction.
        colors.setBackground(QColor(128, 128, 128));
        QVERIFY(colors.stylesheet(ZefIconLoader::DefaultState)
                    .endsWith(QLatin1String(
                        "Complement{ color:#ffffff; }.ColorScheme-Contrast{ color:#000000; }")));
    }

    // Copies and assigned objects share one set of colours, and a setter does not detach them: a
    // change made through one is seen through the others.
    void sharedSetters()
    {
        StylableColors original {QColor(Qt::white)};
        const StylableColors copy(original);
        ZefIconColors assigned {QColor(Qt::black)};
        const ZefIconColors further = (assigned = original);

        // The setter runs on a temporary copy of a const copy. The red text outlives that
        // temporary because it went into the state shared with the original.
        StylableColors(copy).setText(QColor(Qt::red));
        QCOMPARE(original.text(), QColor(Qt::red));
        QVERIFY(original.stylesheet(ZefIconLoader::DefaultState)
                    .startsWith(QLatin1String(".ColorScheme-Text { color:#ff0000; }")));

        assigned.setActiveText(QColor(Qt::blue));
        QCOMPARE(original.activeText(), QColor(Qt::blue));
        QCOMPARE(further.activeText(), QColor(Qt::blue));
    }

    void gettersAndSetters()
    {
        const StylableColors colors = distinctColors();
        const QList<QColor> got {colors.text(), colors.background(), colors.highlight(),
            colors.highlightedText(), colors.positiveText(), colors.neutralText(),
            colors.negativeText(), colors.activeText()};
        const QList<QColor> expected {QColor(1, 0, 0), QColor(0xff, 0xff, 0xfe), QColor(3, 0, 0),
            QColor(4, 0, 0), QColor(5, 0, 0), QColor(6, 0, 0), QColor(7, 0, 0), QColor(8, 0, 0)};
        QCOMPARE(got, expected);
    }

    // Text, background and highlight colours come from the palette, the other four from the scheme
    // file. The file has to be written and the shared configuration reparsed before the colours
    // are built, or older settings could be used.
    void fromPalette()
    {
        QVERIFY(zefWriteFile(ZefTestEnvironment::instance()->configHome() + "/zefglobals",
            "[Colors:Window]\nForegroundPositive=0,128,0,100\nForegroundNeutral=#aa5500\n"
            "ForegroundNegative=200,0,0\nForegroundActive=0,0,200\n"));
        ZefSharedConfig::openConfig()->reparseConfiguration();

        const StylableColors colors(paletteWithText(QColor(255, 0, 0)));
        QCOMPARE(colors.text(), QColor(255, 0, 0));
        QCOMPARE(colors.background(), QColor(0xee, 0xee, 0xee));
        QCOMPARE(colors.highlight(), QColor(0x33, 0x66, 0x99));
        QCOMPARE(colors.highlightedText(), QColor(0xff, 0xff, 0xff));
        // The scheme's alpha of 100 is dropped.
        QCOMPARE(colors.positiveText(), QColor(0, 128, 0));
        QCOMPARE(colors.neutralText(), QColor(0xaa, 0x55, 0x00));
        QCOMPARE(colors.negativeText(), QColor(200, 0, 0));
        QCOMPARE(colors.activeText(), QColor(0, 0, 200));
        QVERIFY(colors.stylesheet(ZefIconLoader::DefaultState)
                    .startsWith(QLatin1String(".ColorScheme-Text { color:#ff0000; }")));
    }

    // Builds are counted relative to the start, since earlier slots may have raised the counter.
    // Two objects from the same palette cost one build.
    void schemeBuiltOncePerPalette()
    {
        const QPalette first = paletteWithText(QColor(1, 2, 3));
        const QPalette second = paletteWithText(QColor(4, 5, 6));
        const int before = zefIconColorsSchemeBuildsForTests();
        ZefIconColors a(first);
        ZefIconColors b(first);
        QCOMPARE(zefIconColorsSchemeBuildsForTests(), before + 1);
        ZefIconColors c(second);
        QCOMPARE(zefIconColorsSchemeBuildsForTests(), before + 2);
        // Going back to the first palette builds again, so only the scheme of the latest palette
        // is kept.
        ZefIconColors d(first);
        QCOMPARE(zefIconColorsSchemeBuildsForTests(), before + 3);
    }

    void defaultConstructorUsesApplicationPalette()
    {
        const QPalette saved = QGuiApplication::palette();
        QGuiApplication::setPalette(paletteWithText(QColor(9, 8, 7)));
        const ZefIconColors colors;
        // The palette is restored before the check because a failing QCOMPARE leaves the function
        // at once. It also shows that the colours were taken at construction, not when they are
        // read.
        QGuiApplication::setPalette(saved);
        QCOMPARE(colors.text(), QColor(9, 8, 7));
    }

    // The sheet gives the rectangle's class a colour, and currentColor passes it on to the fill,
    // so a red pixel proves that the SVG renderer understands the generated text.
    void recolouredSvgIsOpaqueRed()
    {
        const StylableColors colors(paletteWithText(QColor(255, 0, 0)));
        const QByteArray svg
            = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
              "<style type=\"text/css\" id=\"current-color-scheme\">"
            + colors.stylesheet(ZefIconLoader::DefaultState).toUtf8()
            + "</style><rect class=\"ColorScheme-Text\" x=\"0\" y=\"0\" width=\"16\" "
              "height=\"16\" style=\"fill:currentColor\"/></svg>";
        QSvgRenderer renderer(svg);
        QVERIFY(renderer.isValid());
        QImage img(16, 16, QImage::Format_ARGB32);
        // Starting from transparent makes an unpainted pixel fail on its alpha as well as its
        // colour.
        img.fill(Qt::transparent);
        QPainter painter(&img);
        renderer.render(&painter);
        painter.end();
        QCOMPARE(img.pixel(8, 8), qRgba(255, 0, 0, 255));
    }
};

ZEF_TEST_GUI_MAIN(ZefIconColorsTest)

#include "zeficoncolorstest.moc"
