// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Path lookups through the loader on Debian's Papirus theme with its real chain, beside
// Qt's own QIcon::fromTheme on the same theme.
#include "zeftestenvironment.h"

#include <zeficonloader.h>
#include <zeficontheme.h>

#include <QGuiApplication>
#include <QIcon>

class ZefIconLoaderBenchmark : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ZefIconLoader> mLoader;

    static void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("present") << "document-open";
        QTest::newRow("present, MIME type") << "text-x-generic";
        QTest::newRow("absent") << "zef-no-such-icon-at-all";
        QTest::newRow("dash-extended") << "folder-zef-extended-name";
        QTest::newRow("MIME generic") << "application-x-zef-unknown-type";
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!QFileInfo::exists(QStringLiteral("/usr/share/icons/Papirus/index.theme")))
            QSKIP("Papirus not installed");
        ZefIconTheme::forceThemeForTests(QStringLiteral("Papirus"));
        // Offscreen, Qt's only theme folder is ":/icons"; without this it would time misses.
        QIcon::setThemeSearchPaths({QStringLiteral("/usr/share/icons")});
        QIcon::setThemeName(QStringLiteral("Papirus"));
        QVERIFY(!QIcon::fromTheme(QStringLiteral("folder")).isNull());
        mLoader.reset(new ZefIconLoader);
    }

    void constructLoader()
    {
        QBENCHMARK { ZefIconLoader loader; }
    }

    void iconPath_data() { names_data(); }
    void iconPath()
    {
        QFETCH(QString, name);
        QBENCHMARK { mLoader->iconPath(name, ZefIconLoader::Desktop, true); }
    }

    // Qt keeps every icon it built by name, so each iteration asks for a name of its own
    // to measure the theme walk rather than that memory; availableSizes() forces the walk.
    void qtFromTheme_data() { names_data(); }
    void qtFromTheme()
    {
        QFETCH(QString, name);
        const bool present
            = QString::fromLatin1(QTest::currentDataTag()).startsWith(QLatin1String("present"));
        int round = 0;
        QBENCHMARK
        {
            const QString asked
                = present ? name : name + QLatin1Char('-') + QString::number(++round);
            QIcon::fromTheme(asked).availableSizes();
        }
    }
};

ZEF_TEST_MAIN_WITH_DATA(ZefIconLoaderBenchmark, QGuiApplication, QByteArray("/usr/share"))

#include "zeficonloaderbenchmark.moc"
