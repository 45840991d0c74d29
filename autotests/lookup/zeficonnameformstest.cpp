// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeftestenvironment.h"

#include "lookup/zeficonnameforms_p.h"

namespace {

// The names each of two themes is asked, one comma-separated line a theme; with
// @p withVariants false, the variants for the direction are left out.
QStringList askedOfTwoThemes(const QString &name, Qt::LayoutDirection direction, bool withVariants)
{
    // One object for both themes, because it remembers whether a theme was asked before: the
    // second may get fewer names than the first.
    ZefIconNameForms forms(name, direction);
    QStringList themes;
    QString form;
    for (int theme = 0; theme < 2; ++theme) {
        QStringList asked;
        // Needed before the first theme as well as between themes; each call starts a new walk
        // through the names.
        forms.nextTheme();
        while (forms.next(&form)) {
            // Speaks of the form that next() has just given, so it has to be asked before the next
            // step.
            if (withVariants || !forms.isDirectional())
                asked << form;
        }
        themes << asked.join(QLatin1String(", "));
    }
    return themes;
}

} // namespace

// Each expected value is a whole comma-separated walk, so a row fixes the order of the names as
// well as which are asked. Order matters because a lookup that goes through them stops at the
// first it finds.
class ZefIconNameFormsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void forms_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("firstTheme");
        QTest::addColumn<QString>("laterThemes");
        // The plain names come first, shortened at each dash, then the same names with the
        // symbolic suffix. A name of no media type is shortened for every theme.
        QTest::newRow("two parts") << "one-two"
                                   << "one-two, one, one-two-symbolic, one-symbolic"
                                   << "one-two, one, one-two-symbolic, one-symbolic";
        QTest::newRow("no dash, no media type") << "foo"
                                                << "foo, foo-symbolic"
                                                << "foo, foo-symbolic";
        // For a media type only the first theme gets the shortened names and the generic one.
        // Later themes are asked just the full name and its symbolic form.
        QTest::newRow("media type: generic after the symbolic forms")
            << "image-foo-bar"
            << "image-foo-bar, image-foo, image, image-foo-bar-symbolic, image-foo-symbolic, "
               "image-symbolic, image-x-generic"
            << "image-foo-bar, image-foo-bar-symbolic";
        // Cutting off "-foo" leaves "application-x", and the "-x" goes with it, so "application-x"
        // itself is never asked.
        QTest::newRow("-x dropped with the cut before it")
            << "application-x-foo"
            << "application-x-foo, application, application-x-foo-symbolic, "
               "application-symbolic, application-x-generic"
            << "application-x-foo, application-x-foo-symbolic";
        // Shortening stops at "x-content", as the part before that dash is no name of its own.
        QTest::newRow("media type with a dash")
            << "x-content-foo"
            << "x-content-foo, x-content, x-content-foo-symbolic, x-content-symbolic, "
               "x-content-x-generic"
            << "x-content-foo, x-content-foo-symbolic";
        // Already generic, so it is neither shortened nor asked a second time at the end.
        QTest::newRow("generic name") << "image-x-generic"
                                      << "image-x-generic, image-x-generic-symbolic"
                                      << "image-x-generic, image-x-generic-symbolic";
        // The suffix is set aside, the rest is cut, and the suffix is put back on each result. The
        // plain names follow in the same order, and cutting ends at "x-office", not at "x".
        QTest::newRow("symbolic name keeps its suffix while shortened")
            << "x-office-document-template-symbolic"
            << "x-office-document-template-symbolic, x-office-document-symbolic, "
               "x-office-symbolic, x-office-document-template, x-office-document, x-office"
            << "x-office-document-template-symbolic, x-office-document-symbolic, "
               "x-office-symbolic, x-office-document-template, x-office-document, x-office";
        // The generic name comes last and without the suffix, although the name asked for was
        // symbolic.
        QTest::newRow("symbolic name of a media type")
            << "text-foo-symbolic"
            << "text-foo-symbolic, text-symbolic, text-foo, text, text-x-generic"
            << "text-foo-symbolic, text-foo";
        QTest::newRow("symbolic generic name") << "image-x-generic-symbolic"
                                               << "image-x-generic-symbolic, image-x-generic"
                                               << "image-x-generic-symbolic, image-x-generic";
        // Taking the suffix off would leave an empty name, so the whole counts as a plain name and
        // gets the suffix once more.
        QTest::newRow("the suffix alone is a name") << "-symbolic"
                                                    << "-symbolic, -symbolic-symbolic"
                                                    << "-symbolic, -symbolic-symbolic";
        // Dropping "-foo" and then "-x" would leave an empty string, which is not asked.
        QTest::newRow("a cut that leaves nothing") << "-x-foo"
                                                   << "-x-foo, -x-foo-symbolic"
                                                   << "-x-foo, -x-foo-symbolic";
        // No form at all comes out, so the joined line is empty for both themes.
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }

    // Runs with the direction's variants filtered out, which keeps the rows readable;
    // directionVariants() covers them.
    void forms()
    {
        QFETCH(QString, name);
        QFETCH(QString, firstTheme);
        QFETCH(QString, laterThemes);
        QCOMPARE(
            askedOfTwoThemes(name, Qt::LeftToRight, false), QStringList({firstTheme, laterThemes}));
    }

    void directionVariants_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("firstTheme");
        // A variant comes before the name it belongs to. A plain name has one, while a symbolic
        // name has two, with the direction after the suffix and then before it. Two plain and two
        // symbolic names thus give 2 * 2 + 2 * 3 = 10 forms.
        QTest::newRow("right to left")
            << "go-next" << int(Qt::RightToLeft)
            << "go-next-rtl, go-next, go-rtl, go, go-next-symbolic-rtl, go-next-rtl-symbolic, "
               "go-next-symbolic, go-symbolic-rtl, go-rtl-symbolic, go-symbolic";
        QTest::newRow("left to right")
            << "go-next" << int(Qt::LeftToRight)
            << "go-next-ltr, go-next, go-ltr, go, go-next-symbolic-ltr, go-next-ltr-symbolic, "
               "go-next-symbolic, go-symbolic-ltr, go-ltr-symbolic, go-symbolic";
        QTest::newRow("symbolic name, right to left")
            << "go-next-symbolic" << int(Qt::RightToLeft)
            << "go-next-symbolic-rtl, go-next-rtl-symbolic, go-next-symbolic, go-symbolic-rtl, "
               "go-rtl-symbolic, go-symbolic, go-next-rtl, go-next, go-rtl, go";
        // The generic name gets a variant too, but still no symbolic form.
        QTest::newRow("generic name")
            << "audio-x-foo" << int(Qt::LeftToRight)
            << "audio-x-foo-ltr, audio-x-foo, audio-ltr, audio, audio-x-foo-symbolic-ltr, "
               "audio-x-foo-ltr-symbolic, audio-x-foo-symbolic, audio-symbolic-ltr, "
               "audio-ltr-symbolic, audio-symbolic, audio-x-generic-ltr, audio-x-generic";
        QTest::newRow("automatic direction is left to right")
            << "edit" << int(Qt::LayoutDirectionAuto)
            << "edit-ltr, edit, edit-symbolic-ltr, edit-ltr-symbolic, edit-symbolic";
    }

    void directionVariants()
    {
        QFETCH(QString, name);
        QFETCH(int, direction);
        QFETCH(QString, firstTheme);
        const QStringList themes = askedOfTwoThemes(name, Qt::LayoutDirection(direction), true);
        // Only the first theme is compared, as the rows hold no line for later ones.
        QCOMPARE(themes.value(0), firstTheme);
    }

    // The walk asks a theme only where it may hold a direction's variant.
    void variantsAreMarked()
    {
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            // The marker may stand at the end or before "-symbolic", so it is searched for
            // anywhere in the form. This works because the name under test holds neither marker
            // itself.
            const QLatin1String marker(direction == Qt::RightToLeft ? "-rtl" : "-ltr");
            ZefIconNameForms forms(QStringLiteral("media-playback-start-symbolic"), direction);
            forms.nextTheme();
            QString form;
            int variants = 0;
            while (forms.next(&form)) {
                QCOMPARE(forms.isDirectional(), form.contains(marker));
                variants += forms.isDirectional();
            }
            // The name shortens to three lengths: media-playback-start, media-playback and media.
            // Each has two variants in its symbolic form and one in its plain form, which makes
            // nine.
            QCOMPARE(variants, 3 * 2 + 3);
        }
    }
};

ZEF_TEST_GUILESS_MAIN(ZefIconNameFormsTest)

#include "zeficonnameformstest.moc"
