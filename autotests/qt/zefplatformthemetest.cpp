// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeftestenvironment.h"

#include <zeficonengine.h>
#include <zeficonloader.h>
#include <zeficontheme.h>

#include <QGuiApplication>
#include <QIcon>
#include <QPalette>
#include <QProcess>
#include <private/qguiapplication_p.h>
#include <private/qicon_p.h>
#include <qpa/qplatformintegration.h>
#include <qpa/qplatformtheme.h>

#include <memory>

// Runs with QT_QPA_PLATFORMTHEME=zef and the build tree's plugins, as a program would that
// knows nothing of the library.
class ZefPlatformThemeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void qtNamesTheLibrarysTheme();
    void fromThemeDrawsThroughTheLoader_data();
    void fromThemeDrawsThroughTheLoader();
    void missingIconTakesTheFallback();
    void baseThemeAnswersTheRest();
    void baseNamingThisThemeIsIgnored_data();
    void baseNamingThisThemeIsIgnored();
};

// Both sides of a comparison are drawn at the same size, so images differ only if the icons do.
static QImage pixels(const QIcon &icon) { return icon.pixmap(22).toImage(); }

void ZefPlatformThemeTest::qtNamesTheLibrarysTheme()
{
    // main() wrote this name to zefglobals. The library and Qt must both report it, which shows
    // that the platform theme passed it on.
    QCOMPARE(ZefIconTheme::current(), QStringLiteral("loader-a"));
    QCOMPARE(QIcon::themeName(), QStringLiteral("loader-a"));
}

void ZefPlatformThemeTest::fromThemeDrawsThroughTheLoader_data()
{
    // Each row needs a different step of the lookup: a direct hit, an inherited theme, a name cut
    // at its last dash, and a generic icon for a MIME type.
    QTest::addColumn<QString>("name");
    QTest::newRow("in the current theme") << QStringLiteral("edit-copy");
    QTest::newRow("in an inherited theme") << QStringLiteral("b-only");
    QTest::newRow("shortened at a dash") << QStringLiteral("one-two-three");
    QTest::newRow("generic MIME icon") << QStringLiteral("image-png");
}

void ZefPlatformThemeTest::fromThemeDrawsThroughTheLoader()
{
    QFETCH(QString, name);
    const QIcon icon = QIcon::fromTheme(name);
    QVERIFY(!icon.isNull());
    // Equal pixels alone would not show who drew them, so the engine's key is checked too. The
    // null check has to come first, because a null QIcon may have no private data to follow.
    QCOMPARE(const_cast<QIcon &>(icon).data_ptr()->engine->key(), QStringLiteral("ZefIconEngine"));
    const QImage expected = pixels(Zef::icon(name));
    // Without this, two null images would compare as equal and the test would pass with nothing
    // drawn.
    QVERIFY(!expected.isNull());
    QCOMPARE(pixels(icon), expected);
}

void ZefPlatformThemeTest::missingIconTakesTheFallback()
{
    const QIcon fallback = Zef::icon(QStringLiteral("edit-copy"));
    // The library can draw an "unknown" icon for a missing name, but Qt must still be told that
    // the icon is absent, or fromTheme() would never turn to the caller's fallback.
    QVERIFY(!QIcon::hasThemeIcon(QStringLiteral("no-such-icon-anywhere")));
    QVERIFY(QIcon::hasThemeIcon(QStringLiteral("edit-copy")));
    const QIcon icon = QIcon::fromTheme(QStringLiteral("no-such-icon-anywhere"), fallback);
    QCOMPARE(pixels(icon), pixels(fallback));
}

void ZefPlatformThemeTest::baseThemeAnswersTheRest()
{
    QPlatformIntegration *integration = QGuiApplicationPrivate::platformIntegration();
    QVERIFY(!integration->themeNames().isEmpty());
    // Builds a second theme from the first name the platform offers, to compare with the active
    // one. The caller owns it, hence the unique_ptr, and the list must not be empty when
    // constFirst() is called.
    const std::unique_ptr<QPlatformTheme> base(
        integration->createPlatformTheme(integration->themeNames().constFirst()));
    QVERIFY(base);
    const QPlatformTheme *active = QGuiApplicationPrivate::platformTheme();
    for (const QPlatformTheme::ThemeHint hint :
        {QPlatformTheme::StyleNames, QPlatformTheme::CursorFlashTime,
            QPlatformTheme::SystemIconFallbackThemeName, QPlatformTheme::DialogButtonBoxLayout})
        QCOMPARE(active->themeHint(hint), base->themeHint(hint));
    // Either theme may have no palette. Comparing the presence first makes it valid to dereference
    // both below.
    QCOMPARE(active->palette() != nullptr, base->palette() != nullptr);
    if (base->palette())
        QCOMPARE(*active->palette(), *base->palette());
}

// Whether the theme Qt made answers as the base Qt itself would pick: printed by the child.
static bool answersAsQtsOwnTheme()
{
    QPlatformIntegration *integration = QGuiApplicationPrivate::platformIntegration();
    const std::unique_ptr<QPlatformTheme> base(
        integration->createPlatformTheme(integration->themeNames().constFirst()));
    const QPlatformTheme *active = QGuiApplicationPrivate::platformTheme();
    // The style names stand for the rest of the theme here. If no base theme can be made, the
    // answer is false and the child prints "other".
    return base
        && active->themeHint(QPlatformTheme::StyleNames)
        == base->themeHint(QPlatformTheme::StyleNames);
}

// The first column goes into an environment variable and the second into the Base entry of
// zefglobals. Each row fills just one, so both ways of naming the base are tested, with capitals
// and with options after the colon.
void ZefPlatformThemeTest::baseNamingThisThemeIsIgnored_data()
{
    QTest::addColumn<QByteArray>("environment");
    QTest::addColumn<QByteArray>("settings");
    QTest::newRow("with options") << QByteArray("zef:x") << QByteArray();
    QTest::newRow("in capitals") << QByteArray("ZEF:x") << QByteArray();
    QTest::newRow("empty options") << QByteArray("zef:") << QByteArray();
    QTest::newRow("itself as option") << QByteArray("zef:zef") << QByteArray();
    QTest::newRow("plain") << QByteArray("Zef") << QByteArray();
    QTest::newRow("in the settings") << QByteArray() << QByteArray("zef:1");
}

// Qt makes the platform theme inside the application's constructor, so each case is a child.
void ZefPlatformThemeTest::baseNamingThisThemeIsIgnored()
{
    QFETCH(QByteArray, environment);
    QFETCH(QByteArray, settings);
    const QTemporaryDir config;
    QVERIFY(config.isValid());
    QVERIFY(zefWriteFile(config.path() + QLatin1String("/zefglobals"),
        "[Icons]\nTheme=loader-a\n[PlatformTheme]\nBase=" + settings + '\n'));
    // Starts from this process's environment, so the child also gets the QT_QPA_PLATFORMTHEME and
    // XDG_DATA_DIRS that main() set. Only the configuration directory, the base and the child
    // marker differ.
    QProcessEnvironment childEnvironment = QProcessEnvironment::systemEnvironment();
    childEnvironment.insert(QStringLiteral("ZEF_PLATFORMTHEME_CHILD"), QStringLiteral("1"));
    childEnvironment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    childEnvironment.insert(
        QStringLiteral("ZEF_PLATFORMTHEME_BASE"), QString::fromLatin1(environment));
    QProcess child;
    child.setProcessEnvironment(childEnvironment);
    // Runs this same program again. The marker variable sends main() to runBaseChild() instead of
    // the tests.
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForFinished(60000));
    const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
    // Checked before the exit code, which means nothing if the child crashed.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(child.readAllStandardOutput(), QByteArray("loader-a same\n"));
    // Exactly one warning: none would mean the name was accepted, and more would mean that it was
    // followed or reported again.
    QCOMPARE(errors.count(QLatin1String("names the theme \"zef\" itself; using the theme Qt "
                                        "would pick")),
        1);
}

// The child of baseNamingThisThemeIsIgnored(): which icon theme Qt was given, and whether the
// rest comes from Qt's own theme.
static int runBaseChild(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTextStream(stdout) << QIcon::themeName() << (answersAsQtsOwnTheme() ? " same" : " other")
                        << '\n';
    return 0;
}

// Created on the first call, which main() makes before there is an application. Later calls return
// the same object.
ZefTestEnvironment *ZefTestEnvironment::instance()
{
    static ZefTestEnvironment env;
    return &env;
}

int main(int argc, char **argv)
{
    // Has to come before the setup below, so that the child keeps the configuration and
    // environment its parent prepared.
    if (qEnvironmentVariableIsSet("ZEF_PLATFORMTHEME_CHILD"))
        return runBaseChild(argc, argv);
    ZefTestEnvironment *env = ZefTestEnvironment::instance();
    // Read when the platform theme is made, inside the application's constructor.
    if (!zefWriteFile(
            env->configHome() + QLatin1String("/zefglobals"), "[Icons]\nTheme=loader-a\n"))
        return 1;
    qputenv("XDG_DATA_DIRS", ZEF_TEST_DATA_DIR "/loader");
    // Set before the application is constructed, since Qt chooses its platform theme there and a
    // later change would have no effect.
    qputenv("QT_QPA_PLATFORMTHEME", "zef");
    QGuiApplication app(argc, argv);
    ZefPlatformThemeTest tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "zefplatformthemetest.moc"
