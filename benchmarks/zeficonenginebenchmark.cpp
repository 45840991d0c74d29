// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Repainting a QIcon of the engine beside one of QIcon::fromTheme, both warm, on Papirus: what
// a toolbar or a list pays for each icon it draws again.
#include "zefhighdpipixmaps.h"
#include "zeftestenvironment.h"

#include <zeficonengine.h>
#include <zeficontheme.h>

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QStandardPaths>

namespace {

enum Peer { ZefEngine, QtTheme };

} // namespace

class ZefIconEngineBenchmark : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!QFileInfo::exists(QStringLiteral("/usr/share/icons/Papirus/index.theme")))
            QSKIP("Papirus not installed");
        ZefIconTheme::forceThemeForTests(QStringLiteral("Papirus"));
        // Qt's offscreen platform would look below ":/icons" only.
        QIcon::setThemeSearchPaths(QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
            QStringLiteral("icons"), QStandardPaths::LocateDirectory));
        QIcon::setThemeName(QStringLiteral("Papirus"));
        // Without it Qt's theme icons paint at ratio 1 and are scaled up on a ratio-2 canvas.
        zefUseHighDpiPixmaps();
    }

    void paint_data()
    {
        QTest::addColumn<int>("peer");
        QTest::addColumn<bool>("named");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("side");
        QTest::addColumn<qreal>("ratio");
        struct Target
        {
            const char *tag;
            int side;
            qreal ratio;
        };
        for (const char *name : {"folder", "text-x-generic"}) {
            for (const Target &target : {Target {"22 px", 22, 1.0}, Target {"48 px @2", 48, 2.0}}) {
                QTest::addRow("Zef::icon, %s, %s", target.tag, name)
                    << int(ZefEngine) << false << QString::fromLatin1(name) << target.side
                    << target.ratio;
                // Once QIcon::name() was asked, each repaint also learns which file it drew.
                QTest::addRow("Zef::icon, %s, name asked, %s", target.tag, name)
                    << int(ZefEngine) << true << QString::fromLatin1(name) << target.side
                    << target.ratio;
                QTest::addRow("QIcon::fromTheme, %s, %s", target.tag, name)
                    << int(QtTheme) << false << QString::fromLatin1(name) << target.side
                    << target.ratio;
            }
        }
    }

    void paint()
    {
        QFETCH(int, peer);
        QFETCH(bool, named);
        QFETCH(QString, name);
        QFETCH(int, side);
        QFETCH(qreal, ratio);
        const QIcon icon = peer == ZefEngine ? Zef::icon(name) : QIcon::fromTheme(name);
        QVERIFY(!icon.isNull());
        if (named)
            QCOMPARE(icon.name(), name);
        QImage canvas(QSize(side, side) * ratio, QImage::Format_ARGB32_Premultiplied);
        canvas.setDevicePixelRatio(ratio);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        const QRect rect(0, 0, side, side);
        // Warm: the first paint renders the file and fills the caches of either side.
        icon.paint(&painter, rect);
        QBENCHMARK { icon.paint(&painter, rect); }
    }
};

ZEF_TEST_MAIN_WITH_DATA(ZefIconEngineBenchmark, QGuiApplication, QByteArray("/usr/share"))

#include "zeficonenginebenchmark.moc"
