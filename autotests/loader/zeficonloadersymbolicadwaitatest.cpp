// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Lookups on Adwaita as GNOME 44 and later ship it: Debian's Adwaita without its legacy
// folders, laid out at run time by scripts/symbolic-adwaita.sh. Its actions exist only as
// "-symbolic" SVGs (and GTK's pre-rendered "*.symbolic.png"); places and file types are
// still drawn in full colour.
#include "zefforcedtheme.h"
#include "zeftestenvironment.h"

#include <zeficonloader.h>
#include <zeficontheme.h>

#include <QGuiApplication>
#include <QProcess>

namespace {

const QString kSystemIndex = QStringLiteral("/usr/share/icons/Adwaita/index.theme");

// Sizes of Adwaita's fixed folders and one between them: at each, a fixed folder holds only
// the pre-rendered drawing, and the answer is the scalable SVG all the same.
const int kSizes[] = {16, 22, 24, 32, 48};

// Restores left to right however a test ends.
struct ForcedDirection
{
    explicit ForcedDirection(Qt::LayoutDirection direction)
    {
        QGuiApplication::setLayoutDirection(direction);
    }
    ~ForcedDirection() { QGuiApplication::setLayoutDirection(Qt::LeftToRight); }
    Q_DISABLE_COPY(ForcedDirection)
};

} // namespace

class ZefIconLoaderSymbolicAdwaitaTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QProcess builder;
        builder.setProcessChannelMode(QProcess::ForwardedChannels);
        builder.start(QStringLiteral(ZEF_SYMBOLIC_ADWAITA), {mData.path()});
        QVERIFY(builder.waitForFinished(60000));
        if (builder.exitCode() == 2)
            QSKIP("Adwaita is not installed (scripts/install-deps.sh installs it)");
        QCOMPARE(builder.exitCode(), 0);
        // The built theme alone, and the system's hicolor through it.
        qputenv("XDG_DATA_DIRS", QFile::encodeName(mData.path()));
        mIcons = mData.path() + QLatin1String("/icons/");
    }

    void builtWithoutLegacy()
    {
        const QString index = mIcons + QLatin1String("Adwaita/index.theme");
        QVERIFY(!QFileInfo(index).isSymLink());
        QFile copy(index);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        const QByteArray text = copy.readAll();
        QVERIFY(!text.contains("legacy"));
        QVERIFY(text.contains("scalable/actions,"));
        QVERIFY(!QFileInfo::exists(mIcons + QLatin1String("Adwaita/48x48/legacy")));
        QVERIFY(!QFileInfo::exists(mIcons + QLatin1String("Adwaita/icon-theme.cache")));
        // The system's file is untouched: the copy was rewritten, not the file it came from.
        QFile system(kSystemIndex);
        QVERIFY(system.open(QIODevice::ReadOnly));
        QVERIFY(system.readAll().contains("[48x48/legacy]"));

        ForcedTheme forced(QStringLiteral("Adwaita"));
        ZefIconLoader loader;
        QVERIFY(loader.theme());
        QCOMPARE(loader.theme()->dir(), inIcons(QStringLiteral("Adwaita/")));
    }

    void resolves_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("expected");

        // The actions a toolbar asks for, each only in its symbolic drawing.
        for (const char *name :
            {"document-new", "document-open", "document-save", "edit-copy", "edit-paste",
                "edit-find", "edit-undo", "go-next", "go-previous", "list-add", "list-remove",
                "application-exit", "system-search", "view-refresh", "help-about"}) {
            for (const int size : kSizes)
                QTest::addRow("%s at %d", name, size)
                    << name << size
                    << QStringLiteral("Adwaita/scalable/actions/%1-symbolic.svg").arg(name);
        }
        for (const int size : kSizes) {
            QTest::addRow("window-close at %d, in ui", size)
                << "window-close" << size << "Adwaita/scalable/ui/window-close-symbolic.svg";
            // Asked by the symbolic name: found as it is, not shortened past its suffix.
            QTest::addRow("document-open-symbolic at %d", size)
                << "document-open-symbolic" << size
                << "Adwaita/scalable/actions/document-open-symbolic.svg";
            QTest::addRow("dash-extended symbolic at %d", size)
                << "x-office-document-template-symbolic" << size
                << "Adwaita/scalable/mimetypes/x-office-document-symbolic.svg";
            QTest::addRow("battery-full-symbolic at %d", size)
                << "battery-full-symbolic" << size
                << "Adwaita/scalable/devices/battery-symbolic.svg";
            // Places and file types keep their full-colour pictures.
            QTest::addRow("folder at %d", size)
                << "folder" << size << QStringLiteral("Adwaita/%1x%1/places/folder.png").arg(size);
            QTest::addRow("text-x-generic at %d", size)
                << "text-x-generic" << size
                << QStringLiteral("Adwaita/%1x%1/mimetypes/text-x-generic.png").arg(size);
        }
    }

    void resolves()
    {
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(QString, expected);
        ForcedTheme forced(QStringLiteral("Adwaita"));
        ZefIconLoader loader;
        const QString path = loader.iconPath(name, -size, true);
        QCOMPARE(path, inIcons(expected));
        QVERIFY(QFileInfo::exists(path));
        QVERIFY(loader.hasIcon(name));
    }

    void rightToLeft_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("go-next") << "go-next"
                                 << "Adwaita/scalable/actions/go-next-symbolic-rtl.svg";
        QTest::newRow("go-previous") << "go-previous"
                                     << "Adwaita/scalable/actions/go-previous-symbolic-rtl.svg";
        QTest::newRow("edit-undo") << "edit-undo"
                                   << "Adwaita/scalable/actions/edit-undo-symbolic-rtl.svg";
        QTest::newRow("symbolic name") << "go-next-symbolic"
                                       << "Adwaita/scalable/actions/go-next-symbolic-rtl.svg";
        QTest::newRow("no direction variant")
            << "document-open"
            << "Adwaita/scalable/actions/document-open-symbolic.svg";
    }

    void rightToLeft()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        ForcedTheme forced(QStringLiteral("Adwaita"));
        ForcedDirection direction(Qt::RightToLeft);
        ZefIconLoader loader;
        QCOMPARE(loader.iconPath(name, -ZefIconLoader::SizeSmallMedium, true), inIcons(expected));
    }

    void neverPreRendered_data()
    {
        QTest::addColumn<QString>("name");
        // Each has a "*.symbolic.png" in every fixed folder of its context.
        QTest::newRow("action") << "document-open";
        QTest::newRow("symbolic action") << "document-open-symbolic";
        QTest::newRow("symbolic place") << "folder-documents-symbolic";
        QTest::newRow("symbolic status") << "dialog-warning-symbolic";
        QTest::newRow("symbolic ui") << "pan-down-symbolic";
    }

    void neverPreRendered()
    {
        QFETCH(QString, name);
        ForcedTheme forced(QStringLiteral("Adwaita"));
        ZefIconLoader loader;
        for (const int size : {8, 16, 24, 32, 48, 64, 96, 256, 512}) {
            const QString path = loader.iconPath(name, -size, true);
            QVERIFY2(path.endsWith(QLatin1String(".svg")), qPrintable(path));
        }
    }

    void queriesListNoPreRendered()
    {
        ForcedTheme forced(QStringLiteral("Adwaita"));
        ZefIconLoader loader;
        QVERIFY(loader.theme());
        const QStringList inTheme = loader.theme()->queryIconsByContext(16);
        QVERIFY(inTheme.contains(
            mIcons + QLatin1String("Adwaita/scalable/actions/document-open-symbolic.svg")));
        const QStringList inChain = loader.queryIconsByContext(-ZefIconLoader::SizeSmall);
        QVERIFY(!inChain.isEmpty());
        for (const QString &path : inTheme + inChain)
            QVERIFY2(!path.endsWith(QLatin1String(".symbolic.png")), qPrintable(path));
    }

private:
    // A QString, not a string builder, so that a failed comparison shows both paths.
    QString inIcons(const QString &relative) const { return mIcons + relative; }

    QTemporaryDir mData;
    QString mIcons;
};

ZEF_TEST_GUI_MAIN(ZefIconLoaderSymbolicAdwaitaTest)

#include "zeficonloadersymbolicadwaitatest.moc"
