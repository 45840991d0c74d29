// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The desktop portal's icon theme, on a session bus of this test's own: a stand-in portal
// (zefportalstandin) comes and goes on it, and whatever it announces reaches nobody else.
#include "zefchangewatch.h"
#include "zeffixturethemes.h"
#include "zefmessagelog.h"
#include "zeftestenvironment.h"

#include "lookup/zefdesktopportal_p.h"
#include "lookup/zeficonthemeregistry_p.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QIcon>
#include <QProcess>

#include <cstdio>

namespace {

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");

QString activationMarker()
{
    return ZefTestEnvironment::instance()->root() + QLatin1String("/portal-activated");
}

/// A dbus-daemon of this test, started before the application object so that Qt's session
/// bus is this one. Its one activatable service claims the portal's name: starting it leaves
/// a mark, and must never happen.
class PrivateBus
{
public:
    bool start()
    {
        const QString root = ZefTestEnvironment::instance()->root();
        const QString config = root + QLatin1String("/bus.conf");
        const QString services = root + QLatin1String("/bus-services");
        const bool written
            = zefWriteFile(config,
                  "<busconfig><type>session</type><listen>unix:tmpdir=" + QFile::encodeName(root)
                      + "</listen><auth>EXTERNAL</auth><servicedir>" + QFile::encodeName(services)
                      + "</servicedir><policy context=\"default\">"
                        "<allow send_destination=\"*\"/><allow eavesdrop=\"true\"/>"
                        "<allow own=\"*\"/>"
                        "</policy></busconfig>\n")
            && zefWriteFile(services + QLatin1String("/portal.service"),
                "[D-BUS Service]\nName=" + kPortal.toUtf8() + "\nExec=/bin/touch "
                    + QFile::encodeName(activationMarker()) + '\n');
        if (!written)
            return false;
        // As root in a container it says it cannot raise its file limit, which is no fault.
        mDaemon.setStandardErrorFile(QProcess::nullDevice());
        mDaemon.start(QStringLiteral("dbus-daemon"),
            {QLatin1String("--config-file=") + config, QStringLiteral("--print-address"),
                QStringLiteral("--nofork")});
        if (!mDaemon.waitForReadyRead(10000))
            return false;
        const QByteArray address = mDaemon.readLine().trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        return !address.isEmpty();
    }
    ~PrivateBus()
    {
        mDaemon.terminate();
        mDaemon.waitForFinished(5000);
    }

private:
    QProcess mDaemon;
};

bool portalRunning()
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(kPortal);
}

/// The stand-in portal for one scope, with the arguments of zefportalstandin.
class StandIn
{
public:
    explicit StandIn(const QStringList &arguments)
    {
        mProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mProcess.start(QStringLiteral(ZEF_PORTAL_STANDIN), arguments);
        mReady = mProcess.waitForReadyRead(10000) && mProcess.readLine() == "ready\n";
    }
    ~StandIn()
    {
        mProcess.closeWriteChannel();
        if (!mProcess.waitForFinished(5000))
            mProcess.kill();
        // The next stand-in takes the name only when the bus has seen this one go.
        QTRY_VERIFY(!portalRunning());
    }
    bool ready() const { return mReady; }
    void command(const QString &line)
    {
        mProcess.write(line.toUtf8() + '\n');
        mProcess.waitForBytesWritten();
    }
    Q_DISABLE_COPY(StandIn)

private:
    QProcess mProcess;
    bool mReady = false;
};

bool writeTheme(const QString &name)
{
    return zefOneFolderTheme(name).file(QStringLiteral("16x16/actions/a.png"), "png").write();
}

// Before the application object: under the platform theme "zef" its constructor asks for the
// current theme.
bool writeThemes()
{
    for (const char *name :
        {"hicolor", "portal-a", "portal-b", "portal-c", "portal-globals", "portal-marker"}) {
        if (!writeTheme(QLatin1String(name)))
            return false;
    }
    return zefWriteFile(ZefTestEnvironment::instance()->configHome() + QLatin1String("/zefglobals"),
        "[Icons]\nTheme=portal-globals\n");
}

} // namespace

class ZefDesktopPortalTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(QDBusConnection::sessionBus().isConnected()); }

    // First: the process-wide portal is asked once, here, while there is none.
    void noPortal()
    {
        QVERIFY(!portalRunning());
        const ZefMessageLog messages(true);
        ZefIconLoader *global = ZefIconLoader::global();
        ZefDesktopPortal portal;
        QCOMPARE(portal.iconTheme(), QString());
        QCOMPARE(zefThemeName(*global), QStringLiteral("portal-globals"));
        QCOMPARE(int(zefCurrentTheme().source), int(ZefThemeSource::SharedSettings));
        QCOMPARE(messages.aboveDebug(), QStringList());
        // The bus would have started its portal at once.
        QTest::qWait(200);
        QVERIFY(!QFileInfo::exists(activationMarker()));
        QVERIFY(!portalRunning());
    }

    void portalAnswers_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ReadOne") << QStringList {"portal-a"} << "portal-a";
        QTest::newRow("an older portal: Read only")
            << QStringList {"portal-a", "--older"} << "portal-a";
        QTest::newRow("names no theme") << QStringList {""} << "";
    }

    void portalAnswers()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        const StandIn standIn(arguments);
        QVERIFY(standIn.ready());
        ZefDesktopPortal portal;
        QCOMPARE(portal.iconTheme(), expected);
    }

    // A portal that hangs does not hold the start-up; its answer counts when it comes.
    void slowPortalAnswersLater()
    {
        StandIn standIn({QStringLiteral("portal-a"), QStringLiteral("--slow")});
        QVERIFY(standIn.ready());
        ZefDesktopPortal portal;
        QSignalSpy changed(&portal, &ZefDesktopPortal::iconThemeChanged);
        QCOMPARE(portal.iconTheme(), QString());
        QVERIFY(changed.wait(10000));
        QCOMPARE(portal.iconTheme(), QStringLiteral("portal-a"));
        // The late answer told who the portal is.
        standIn.command(QStringLiteral("set portal-b"));
        QTRY_COMPARE(portal.iconTheme(), QStringLiteral("portal-b"));
    }

    void portalSignals_data()
    {
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QStringList>("expected");
        const QString key = QStringLiteral("org.gnome.desktop.interface icon-theme ");
        QTest::newRow("the icon theme")
            << key + "portal-b" << QStringList {"portal-b", "portal-marker"};
        QTest::newRow("another key")
            << "org.gnome.desktop.interface gtk-theme portal-b" << QStringList {"portal-marker"};
        QTest::newRow("another namespace") << "org.gnome.desktop.wm.preferences icon-theme portal-b"
                                           << QStringList {"portal-marker"};
        QTest::newRow("a value that is no text: no theme")
            << key + "-" << QStringList {"", "portal-marker"};
    }

    void portalSignals()
    {
        QFETCH(QString, signal);
        QFETCH(QStringList, expected);
        StandIn standIn({QStringLiteral("portal-a")});
        QVERIFY(standIn.ready());
        ZefDesktopPortal portal;
        QCOMPARE(portal.iconTheme(), QStringLiteral("portal-a"));
        QStringList seen;
        connect(&portal, &ZefDesktopPortal::iconThemeChanged, this,
            [&] { seen << portal.iconTheme(); });
        standIn.command(QLatin1String("emit ") + signal);
        // One sender's signals arrive in order: when this one is in, the other was seen.
        standIn.command(QStringLiteral("set portal-marker"));
        QTRY_VERIFY(seen.contains(QStringLiteral("portal-marker")));
        QCOMPARE(seen, expected);
    }

    // Any process may send the portal's signal.
    void signalFromAnotherSenderIgnored()
    {
        const StandIn standIn({QStringLiteral("portal-a")});
        QVERIFY(standIn.ready());
        ZefDesktopPortal portal;
        QCOMPARE(portal.iconTheme(), QStringLiteral("portal-a"));
        QSignalSpy changed(&portal, &ZefDesktopPortal::iconThemeChanged);
        const ZefMessageLog messages(true);
        QDBusConnection other = QDBusConnection::connectToBus(
            QDBusConnection::SessionBus, QStringLiteral("another sender"));
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
        signal << QStringLiteral("org.gnome.desktop.interface") << QStringLiteral("icon-theme")
               << QVariant::fromValue(QDBusVariant(QStringLiteral("portal-b")));
        QVERIFY(other.send(signal));
        const QString ignored = QStringLiteral("Ignoring an icon theme from \"%1\" , which is not "
                                               "the desktop portal")
                                    .arg(other.baseService());
        QTRY_VERIFY(messages.debug().contains(ignored));
        QDBusConnection::disconnectFromBus(QStringLiteral("another sender"));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(portal.iconTheme(), QStringLiteral("portal-a"));
    }

    // The process-wide portal, asked when there was none, follows the one that came since: a
    // burst of changes rebuilds every loader once, with the last theme, and windows repaint.
    void followedLive()
    {
        StandIn standIn({QStringLiteral("portal-a")});
        QVERIFY(standIn.ready());
        ZefIconLoader *global = ZefIconLoader::global();
        QTRY_COMPARE(zefThemeName(*global), QStringLiteral("portal-a"));
        QCOMPARE(int(zefCurrentTheme().source), int(ZefThemeSource::DesktopPortal));
        checkQtThemeName(QStringLiteral("portal-a"));
        ZefIconLoader local(QStringLiteral("portaltest"));
        QCOMPARE(zefThemeName(local), QStringLiteral("portal-a"));

        ZefShownWindows windows;
        QVERIFY(windows.settle());
        QObject context;
        QStringList log;
        zefLogSignals(global, QStringLiteral("global"), &log, &context);
        zefLogSignals(&local, QStringLiteral("local"), &log, &context);
        standIn.command(QStringLiteral("burst portal-b portal-c portal-b"));
        QTRY_COMPARE(zefThemeName(local), QStringLiteral("portal-b"));
        QTest::qWait(250);
        QCOMPARE(zefThemeName(*global), QStringLiteral("portal-b"));
        for (const QString &loader : {QStringLiteral("global"), QStringLiteral("local")}) {
            for (const QString &entry : zefRefreshLog(loader, zefEveryGroup()))
                QVERIFY2(log.count(entry) == 1, qPrintable(log.join(QLatin1String(", "))));
        }
        QCOMPARE(log.size(), 2 * zefRefreshLog(QString(), zefEveryGroup()).size());
        QVERIFY(windows.repainted());
        checkQtThemeName(QStringLiteral("portal-b"));
    }

private:
    // Under the platform theme "zef" Qt's theme name is the current theme.
    static void checkQtThemeName(const QString &theme)
    {
        if (qEnvironmentVariable("QT_QPA_PLATFORMTHEME") == QLatin1String("zef"))
            QCOMPARE(QIcon::themeName(), theme);
    }
};

ZefTestEnvironment *ZefTestEnvironment::instance()
{
    static ZefTestEnvironment env;
    return &env;
}

int main(int argc, char **argv)
{
    ZefTestEnvironment::instance();
    PrivateBus bus;
    if (!writeThemes() || !bus.start()) {
        std::fprintf(stderr, "no fixture themes, or no bus of this test's own from dbus-daemon\n");
        return 1;
    }
    QApplication app(argc, argv);
    ZefDesktopPortalTest tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "zefdesktopportaltest.moc"
