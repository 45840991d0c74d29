// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeftestenvironment.h"

#include <zeficontheme.h>

#include <QIcon>

// A theme shipped as "icontheme.rcc" in the application's data folder is mounted when the
// application object is created, so this test needs its own main().
class ZefIconThemeRccTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rccThemeIsCurrent()
    {
        // No setting is written here, so this name can come only from the resource file that
        // main() placed.
        QCOMPARE(ZefIconTheme::current(), QStringLiteral("zef5_rcc_theme"));
        QCOMPARE(QIcon::themeName(), QStringLiteral("zef5_rcc_theme"));
        // The mounted theme survives a re-read of the settings.
        ZefIconTheme::reconfigure();
        QCOMPARE(ZefIconTheme::current(), QStringLiteral("zef5_rcc_theme"));
    }

    void rccThemeResolves()
    {
        const ZefIconTheme theme(ZefIconTheme::current());
        QVERIFY(theme.isValid());
        QCOMPARE(theme.internalName(), QStringLiteral("zef5_rcc_theme"));
        QCOMPARE(theme.name(), QStringLiteral("Shipped as rcc"));
        const QString path
            = theme.iconPathByName(QStringLiteral("someiconintheme"), 16, ZefIconLoader::MatchBest);
        // The ":/" prefix shows that the icon is served from Qt's resource system and not from a
        // folder on disk.
        QCOMPARE(path, QStringLiteral(":/icons/zef5_rcc_theme/16x16/apps/someiconintheme.png"));
        QVERIFY(ZefIconTheme::list().contains(QStringLiteral("zef5_rcc_theme")));
    }

    void forcingStillWins()
    {
        ZefIconTheme::forceThemeForTests(QStringLiteral("kitten"));
        QCOMPARE(ZefIconTheme::current(), QStringLiteral("kitten"));
        // An empty name lifts the override; without this call "kitten" would stay current for the
        // rest of the process.
        ZefIconTheme::forceThemeForTests(QString());
        QVERIFY(ZefIconTheme::current() != QLatin1String("kitten"));
    }
};

ZefTestEnvironment *ZefTestEnvironment::instance()
{
    // Built at the first call, which is the first statement of main(), and destroyed at process
    // exit, after the application object.
    static ZefTestEnvironment env;
    return &env;
}

int main(int argc, char **argv)
{
    ZefTestEnvironment *env = ZefTestEnvironment::instance();
    // Must be set before the application object exists, because the name is part of the folder in
    // which the resource file is placed.
    QCoreApplication::setApplicationName(QStringLiteral("myappname"));
    const QString target = env->dataHome() + QLatin1String("/myappname/icontheme.rcc");
    // QFile::copy() creates no folders, so the parent has to be made first.
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (!QFile::copy(QStringLiteral(ZEF_TEST_RCC_FILE), target)) {
        qCritical("Cannot place %s", ZEF_TEST_RCC_FILE);
        return 1;
    }
    // Creating the application object mounts the theme, so the copy above has to be finished by
    // now.
    QGuiApplication app(argc, argv);
    ZefIconThemeRccTest tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "zeficonthemercctest.moc"
