// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeftestenvironment.h"

#include <zeficontheme.h>

// Costs of one large installed theme (Papirus): reading it, and a lookup that finds its file
// and one that finds nothing (the worst case: every directory is tried for every extension).
class ZefIconThemeBenchmark : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!ZefIconTheme(QStringLiteral("Papirus")).isValid())
            QSKIP("Papirus is not installed (scripts/install-deps.sh installs it)");
    }

    void construct()
    {
        QBENCHMARK
        {
            const ZefIconTheme theme(QStringLiteral("Papirus"));
            QVERIFY(theme.isValid());
        }
    }

    void iconPathByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::newRow("hit") << "folder" << true;
        QTest::newRow("miss") << "zef-no-such-icon" << false;
    }

    void iconPathByName()
    {
        QFETCH(QString, name);
        QFETCH(bool, found);
        const ZefIconTheme theme(QStringLiteral("Papirus"));
        QString path;
        QBENCHMARK { path = theme.iconPathByName(name, 32, ZefIconLoader::MatchBest); }
        QCOMPARE(!path.isEmpty(), found);
    }
};

ZEF_TEST_MAIN_WITH_DATA(ZefIconThemeBenchmark, QCoreApplication, QByteArray("/usr/share"))

#include "zeficonthemebenchmark.moc"
