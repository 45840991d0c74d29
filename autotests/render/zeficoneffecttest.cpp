// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zefpixeltext.h"
#include "zeftestenvironment.h"

#include <zefconfig.h>
#include <zeficoneffect.h>
#include <zeficonloader.h>

#include <QPixmap>

namespace {

// Checks ZefIconEffect from three sides: the presets used without a settings file, the settings
// read from the global config file, and the pixels that apply() produces. Settings are described
// by a group, a state and a fingerprint string; pixels are compared as text on tiny one-colour
// images, for the image and the pixmap overloads alike. The config file is state shared by the
// tests: useSettings() writes and re-reads it, an effect object built afterwards sees it, and
// cleanup() takes it away again. So settings have to be written before the object is built, or be
// followed by init().
QImage filled(QRgb pixel)
{
    QImage img(2, 2, QImage::Format_ARGB32);
    img.fill(pixel);
    return img;
}

// What a pixmap of @p pixel reads back as: semi-transparent colours lose precision in the
// premultiplied storage of pixmaps.
QString pixmapText(QRgb pixel)
{
    return zefRgbaText(QPixmap::fromImage(filled(pixel)).toImage().pixel(0, 0));
}

// useSettings() writes this path and cleanup() removes it, so both must take it from here;
// otherwise settings would leak from one test into the next.
QString globalsPath()
{
    return ZefTestEnvironment::instance()->configHome() + QLatin1String("/zefglobals");
}

// Writes the file and makes the shared config object read it again, so effect objects built or
// initialised afterwards see the new contents. A failed QVERIFY marks the test as failed but
// returns from this helper alone, and the calling test runs on.
void useSettings(const QByteArray &contents)
{
    QVERIFY(zefWriteFile(globalsPath(), contents));
    ZefSharedConfig::openConfig()->reparseConfiguration();
}

} // namespace

class ZefIconEffectTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after each data row too, so the next row starts from the presets. Removing
    // a file that was not written just returns false, which is ignored. Without the second reparse
    // the shared config could still hold the entries of the deleted file.
    void cleanup()
    {
        QFile::remove(globalsPath());
        ZefSharedConfig::openConfig()->reparseConfiguration();
    }

    // Builds four rows for each group below LastGroup. A fingerprint reads effect number, strength
    // and transparency, separated by colons: "3:0.7:notrans" is effect 3 at strength 0.7 without
    // semi-transparency. The active state has that gamma preset in the Desktop and Panel groups
    // and no effect elsewhere. Default and selected both lack an effect, yet differ in the
    // strength shown, 1 against 0.
    void presets_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("hasEffect");
        QTest::addColumn<QString>("fingerprint");

        for (int group = ZefIconLoader::Desktop; group < ZefIconLoader::LastGroup; ++group) {
            const bool gamma = group == ZefIconLoader::Desktop || group == ZefIconLoader::Panel;
            QTest::addRow("group %d default", group)
                << group << int(ZefIconLoader::DefaultState) << false << "0:1:notrans";
            QTest::addRow("group %d active", group)
                << group << int(ZefIconLoader::ActiveState) << gamma
                << (gamma ? "3:0.7:notrans" : "0:1:notrans");
            QTest::addRow("group %d disabled", group)
                << group << int(ZefIconLoader::DisabledState) << true << "1:1:trans";
            QTest::addRow("group %d selected", group)
                << group << int(ZefIconLoader::SelectedState) << false << "0:0:notrans";
        }
    }

    void presets()
    {
        QFETCH(int, group);
        QFETCH(int, state);
        QFETCH(bool, hasEffect);
        QFETCH(QString, fingerprint);

        const ZefIconEffect effect;
        QCOMPARE(effect.hasEffect(group, state), hasEffect);
        QCOMPARE(effect.fingerprint(group, state), fingerprint);
    }

    // The groups stop below 6 and the states below 4, so the rows take the first value past the
    // end, a negative one, and the largest int, which would show up a check that overflows.
    void outOfRange_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("state");
        QTest::newRow("group LastGroup") << 6 << 0;
        QTest::newRow("group User") << 7 << 0;
        QTest::newRow("group negative") << -1 << 0;
        QTest::newRow("state LastState") << 0 << 4;
        QTest::newRow("state negative") << 0 << -1;
        QTest::newRow("huge") << 1 << 0x7fffffff;
    }

    // The queries answer bad indexes with false and an empty string; apply() answers them with a
    // warning, which applyConfiguredOutOfRange() covers.
    void outOfRange()
    {
        QFETCH(int, group);
        QFETCH(int, state);
        const ZefIconEffect effect;
        QVERIFY(!effect.hasEffect(group, state));
        QVERIFY(effect.fingerprint(group, state).isEmpty());
    }

    // Each row writes one file and reads back one group and state. A recognised effect name
    // replaces the preset of that state as a whole, while an unrecognised one leaves the preset
    // standing and its other keys unused. Effects that take colours append them to the
    // fingerprint, one for colorize and two for tomonochrome.
    void settings_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("hasEffect");
        QTest::addColumn<QString>("fingerprint");

        // The disabled preset is "1:1:trans". Naming togray again without its other keys does not
        // inherit from it: strength falls to 0 and semi-transparency is off.
        QTest::newRow("named effect without value")
            << QByteArray("[SmallIcons]\nDisabledEffect=togray\n") << int(ZefIconLoader::Small)
            << int(ZefIconLoader::DisabledState) << true << "1:0:notrans";
        // ActiveValue=0.2 is valid by itself, but it goes unused with the unknown name, so the
        // strength stays at the preset 0.7.
        QTest::newRow("unknown name keeps presets")
            << QByteArray("[DesktopIcons]\nActiveEffect=blur\nActiveValue=0.2\n")
            << int(ZefIconLoader::Desktop) << int(ZefIconLoader::ActiveState) << true
            << "3:0.7:notrans";
        QTest::newRow("names are case-sensitive")
            << QByteArray("[PanelIcons]\nActiveEffect=ToGamma\nActiveValue=0.2\n")
            << int(ZefIconLoader::Panel) << int(ZefIconLoader::ActiveState) << true
            << "3:0.7:notrans";
        // The colour is given in decimal and comes back in hex: 144, 128, 248 is 90, 80, f8.
        QTest::newRow("colorize") << QByteArray(
            "[ToolbarIcons]\nDefaultEffect=colorize\nDefaultValue=0.5\n"
            "DefaultColor=144,128,248\n")
                                  << int(ZefIconLoader::Toolbar) << int(ZefIconLoader::DefaultState)
                                  << true << "2:0.5:notrans:#9080f8";
        // Mixes the two colour notations, hex for the first colour and decimal for the second;
        // both end up as hex.
        QTest::newRow("monochrome")
            << QByteArray("[DialogIcons]\nActiveEffect=tomonochrome\nActiveValue=1\n"
                          "ActiveColor=#9080f8\nActiveColor2=0,0,0\n")
            << int(ZefIconLoader::Dialog) << int(ZefIconLoader::ActiveState) << true
            << "5:1:notrans:#9080f8:#000000";
        QTest::newRow("monochrome without colours")
            << QByteArray("[DialogIcons]\nActiveEffect=tomonochrome\nActiveValue=0.25\n")
            << int(ZefIconLoader::Dialog) << int(ZefIconLoader::ActiveState) << true
            << "5:0.25:notrans:#000000:#000000";
        QTest::newRow("garbage value counts as 0")
            << QByteArray("[MainToolbarIcons]\nDisabledEffect=togamma\nDisabledValue=abc\n")
            << int(ZefIconLoader::MainToolbar) << int(ZefIconLoader::DisabledState) << true
            << "3:0:notrans";
        // Transparency is separate from the effect: hasEffect() is false here although the
        // fingerprint says "trans". The name "none" is a recognised one, so it also removes the
        // gamma preset of this state.
        QTest::newRow("none with semi-transparency")
            << QByteArray("[PanelIcons]\nActiveEffect=none\nActiveSemiTransparent=true\n")
            << int(ZefIconLoader::Panel) << int(ZefIconLoader::ActiveState) << false << "0:0:trans";
        // The fingerprint keeps 2.5 as written. The limit to 1 shows only when pixels are
        // computed, as in the "strength 2.5 acts as 1" row of applyExplicit_data().
        QTest::newRow("strength kept unclamped")
            << QByteArray("[DesktopIcons]\nDefaultEffect=desaturate\nDefaultValue=2.5\n")
            << int(ZefIconLoader::Desktop) << int(ZefIconLoader::DefaultState) << true
            << "4:2.5:notrans";
        QTest::newRow("other group keeps presets")
            << QByteArray("[DesktopIcons]\nDisabledEffect=none\n") << int(ZefIconLoader::Toolbar)
            << int(ZefIconLoader::DisabledState) << true << "1:1:trans";
        QTest::newRow("selected state is never read")
            << QByteArray("[DesktopIcons]\nSelectedEffect=togray\nSelectedValue=1\n")
            << int(ZefIconLoader::Desktop) << int(ZefIconLoader::SelectedState) << false
            << "0:0:notrans";
        // The length is passed explicitly because the data starts with a zero byte, which would
        // otherwise end the string at once.
        QTest::newRow("garbage file")
            << QByteArray(QByteArray("\x00\xff", 2) + "[[[DesktopIcons\n=togray\n")
            << int(ZefIconLoader::Desktop) << int(ZefIconLoader::ActiveState) << true
            << "3:0.7:notrans";
    }

    void settings()
    {
        QFETCH(QByteArray, contents);
        QFETCH(int, group);
        QFETCH(int, state);
        QFETCH(bool, hasEffect);
        QFETCH(QString, fingerprint);

        // Must come before the effect object is built, since that is when the object takes its
        // settings.
        useSettings(contents);
        const ZefIconEffect effect;
        QCOMPARE(effect.hasEffect(group, state), hasEffect);
        QCOMPARE(effect.fingerprint(group, state), fingerprint);
    }

    // Shows in pixels what strength 0 means: red stays fully opaque red, so neither the grey nor
    // the semi-transparency of the disabled preset is left.
    void namedEffectWithoutValueKeepsColour()
    {
        useSettings("[DesktopIcons]\nDisabledEffect=togray\n");
        const ZefIconEffect effect;
        const QImage out = effect.apply(
            filled(qRgb(255, 0, 0)), ZefIconLoader::Desktop, ZefIconLoader::DisabledState);
        QCOMPARE(zefRgbaText(out.pixel(1, 1)), zefRgbaText(qRgb(255, 0, 0)));
    }

    // Covers an object that is older than the settings. It starts with the preset, and init()
    // brings in the entries that were written and reparsed in between.
    void initFollowsNewSettings()
    {
        ZefIconEffect effect;
        QCOMPARE(effect.fingerprint(ZefIconLoader::Toolbar, ZefIconLoader::ActiveState),
            QStringLiteral("0:1:notrans"));
        useSettings("[ToolbarIcons]\nActiveEffect=togamma\nActiveValue=0.5\n");
        effect.init();
        QVERIFY(effect.hasEffect(ZefIconLoader::Toolbar, ZefIconLoader::ActiveState));
        QCOMPARE(effect.fingerprint(ZefIconLoader::Toolbar, ZefIconLoader::ActiveState),
            QStringLiteral("3:0.5:notrans"));
    }

    // The expected colours depend on the input that applyConfigured() picks by group, red for
    // Toolbar and (128, 0, 255) for the others, so a new row has to fit that choice.
    void applyConfigured_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("state");
        QTest::addColumn<QRgb>("expected");
        // Red at full grey is 87; semi-transparency halves 255 to 127.
        QTest::newRow("disabled preset")
            << int(ZefIconLoader::Toolbar) << int(ZefIconLoader::DisabledState)
            << qRgba(87, 87, 87, 127);
        // powf(128 / 255, 1 / 1.9) * 255 = 177.4; 0 and 255 stay.
        QTest::newRow("active desktop gamma")
            << int(ZefIconLoader::Desktop) << int(ZefIconLoader::ActiveState) << qRgb(177, 0, 255);
        QTest::newRow("selected unchanged")
            << int(ZefIconLoader::Desktop) << int(ZefIconLoader::SelectedState)
            << qRgb(128, 0, 255);
        QTest::newRow("default unchanged")
            << int(ZefIconLoader::Panel) << int(ZefIconLoader::DefaultState) << qRgb(128, 0, 255);
    }

    void applyConfigured()
    {
        QFETCH(int, group);
        QFETCH(int, state);
        QFETCH(QRgb, expected);
        const ZefIconEffect effect;
        // Pure red has a known grey. For gamma a middle value such as 128 is needed to see a
        // change, as 0 and 255 are fixed points of the power function.
        const QRgb input = group == ZefIconLoader::Toolbar ? qRgb(255, 0, 0) : qRgb(128, 0, 255);
        const QImage in = filled(input);
        const QImage out = effect.apply(in, group, state);
        QCOMPARE(zefRgbaText(out.pixel(0, 0)), zefRgbaText(expected));
        // Images share their data implicitly, so this makes sure that the effect worked on a copy
        // and left the caller's pixels alone.
        QCOMPARE(zefRgbaText(in.pixel(0, 0)), zefRgbaText(input));

        const QPixmap pix = effect.apply(QPixmap::fromImage(in), group, state);
        // The expected colour takes the same trip through a pixmap. For example, 87 at alpha 127
        // is stored premultiplied as 43 and reads back as 86, so a direct comparison would fail.
        QCOMPARE(zefRgbaText(pix.toImage().pixel(0, 0)), pixmapText(expected));
    }

    void applyConfiguredOutOfRange_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("warning");
        QTest::newRow("state 4")
            << 0 << 4 << "Invalid icon state: 4 , should be one of ZefIconLoader::States";
        QTest::newRow("state -1")
            << 0 << -1 << "Invalid icon state: -1 , should be one of ZefIconLoader::States";
        QTest::newRow("group 6") << 6 << int(ZefIconLoader::DisabledState)
                                 << "Invalid icon group: 6 , should be one of ZefIconLoader::Group";
        QTest::newRow("state is examined first")
            << -1 << 9 << "Invalid icon state: 9 , should be one of ZefIconLoader::States";
    }

    // A bad group or state gives back the input unchanged along with a warning. An ignoreMessage()
    // call covers one message and fails the test if that message does not come, so it is repeated
    // before the pixmap overload.
    void applyConfiguredOutOfRange()
    {
        QFETCH(int, group);
        QFETCH(int, state);
        QFETCH(QString, warning);
        const ZefIconEffect effect;
        const QImage in = filled(qRgb(255, 0, 0));

        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        QCOMPARE(effect.apply(in, group, state), in);
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        const QPixmap pix = effect.apply(QPixmap::fromImage(in), group, state);
        QCOMPARE(zefRgbaText(pix.toImage().pixel(0, 0)), zefRgbaText(qRgb(255, 0, 0)));
    }

    // The input is opaque red in each row. Strengths are written as float literals because the
    // type streamed into a row has to match the column type exactly.
    void applyExplicit_data()
    {
        QTest::addColumn<int>("effect");
        QTest::addColumn<float>("value");
        QTest::addColumn<bool>("trans");
        QTest::addColumn<QRgb>("expected");
        QTest::newRow("none with trans halves alpha") << 0 << 0.5f << true << qRgba(255, 0, 0, 127);
        // A negative effect number skips the effect but not the semi-transparency step, so alpha
        // still drops to 127. Numbers past the last effect are treated differently, see
        // applyInvalidEffect().
        QTest::newRow("negative effect runs nothing")
            << -3 << 1.0f << true << qRgba(255, 0, 0, 127);
        QTest::newRow("strength 2.5 acts as 1")
            << int(ZefIconEffect::ToGray) << 2.5f << false << qRgb(87, 87, 87);
        QTest::newRow("strength -1 acts as 0")
            << int(ZefIconEffect::ToGray) << -1.0f << false << qRgb(255, 0, 0);
        QTest::newRow("colorize") << int(ZefIconEffect::Colorize) << 1.0f << false
                                  << qRgb(172, 0, 0);
        QTest::newRow("desaturate with trans")
            << int(ZefIconEffect::DeSaturate) << 1.0f << true << qRgba(255, 255, 255, 127);
        // Red (gray 87) is the only colour, so it equals the average and turns dark.
        QTest::newRow("monochrome")
            << int(ZefIconEffect::ToMonochrome) << 1.0f << false << qRgb(0, 0, 254);
    }

    void applyExplicit()
    {
        QFETCH(int, effect);
        QFETCH(float, value);
        QFETCH(bool, trans);
        QFETCH(QRgb, expected);
        const ZefIconEffect effects;
        const QImage in = filled(qRgb(255, 0, 0));
        const QColor col(Qt::red);
        const QColor col2(Qt::green);
        // With red as the dark colour, a monochrome result would look much like the red input.
        // Blue tells them apart, and green as the second colour would show a pixel wrongly taken
        // as light.
        const QColor dark = effect == ZefIconEffect::ToMonochrome ? QColor(Qt::blue) : col;

        const QImage out = effects.apply(in, effect, value, dark, col2, trans);
        QCOMPARE(zefRgbaText(out.pixel(0, 0)), zefRgbaText(expected));
        QCOMPARE(zefRgbaText(in.pixel(0, 0)), zefRgbaText(qRgb(255, 0, 0)));

        const QPixmap pix = effects.apply(QPixmap::fromImage(in), effect, value, dark, col2, trans);
        QCOMPARE(zefRgbaText(pix.toImage().pixel(0, 0)), pixmapText(expected));
    }

    // For an effect number that is too high the overloads differ: the image comes back unchanged,
    // without semi-transparency although it was asked for, while the pixmap comes back null.
    // LastEffect itself, 6, already counts as too high.
    void applyInvalidEffect()
    {
        const ZefIconEffect effect;
        const QImage in = filled(qRgb(255, 0, 0));
        const QString warning
            = QStringLiteral("Invalid icon effect: 9 , should be one of ZefIconLoader::Effects");

        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        QCOMPARE(effect.apply(in, 9, 1.0f, Qt::red, Qt::blue, true), in);
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        QVERIFY(effect.apply(QPixmap::fromImage(in), 9, 1.0f, Qt::red, Qt::blue, true).isNull());
        QTest::ignoreMessage(
            QtWarningMsg, "Invalid icon effect: 6 , should be one of ZefIconLoader::Effects");
        QCOMPARE(effect.apply(in, int(ZefIconEffect::LastEffect), 1.0f, Qt::red, true), in);
    }

    // The forms without a second colour take the user's normal view background.
    void secondColourFromScheme()
    {
        // Blue is used nowhere else in this test, so a blue pixel can only come from this
        // background entry.
        useSettings("[Colors:View]\nBackgroundNormal=0,0,255\n");
        const ZefIconEffect effect;
        // Monochrome compares pixels with the average of the image, so it takes both a black and a
        // white pixel to get one on the light side. The white one at (1, 0) then takes the second
        // colour.
        QImage in(2, 1, QImage::Format_ARGB32);
        in.setPixel(0, 0, qRgb(0, 0, 0));
        in.setPixel(1, 0, qRgb(255, 255, 255));

        const QImage out = effect.apply(in, ZefIconEffect::ToMonochrome, 1.0f, Qt::black, false);
        QCOMPARE(zefRgbaText(out.pixel(1, 0)), zefRgbaText(qRgb(0, 0, 254)));
        const QPixmap pix = effect.apply(
            QPixmap::fromImage(in), ZefIconEffect::ToMonochrome, 1.0f, Qt::black, false);
        QCOMPARE(zefRgbaText(pix.toImage().pixel(1, 0)), zefRgbaText(qRgb(0, 0, 254)));
    }
};

ZEF_TEST_GUI_MAIN(ZefIconEffectTest)

#include "zeficoneffecttest.moc"
