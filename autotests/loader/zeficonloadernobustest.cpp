// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeffixturethemes.h"
#include "zeftestenvironment.h"

#include <zeficonloader.h>

#include <QDBusConnection>
#include <QGuiApplication>

namespace {

// Before main(): Qt opens the session bus on first use, from the address in the environment.
// Without a display, libdbus cannot start a bus of its own either.
const bool sNoBus = qunsetenv("DBUS_SESSION_BUS_ADDRESS") && qunsetenv("DISPLAY");

// Set by emitChangeWarnsOnce() when it installs countLibraryWarnings(), which has no other handler
// to pass messages to.
QtMessageHandler sPreviousHandler = nullptr;
int sLibraryWarnings = 0;

void countLibraryWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // qstrcmp() accepts a null category, so a message without one is simply not counted.
    if (type == QtWarningMsg && qstrcmp(context.category, "zef.iconthemes") == 0)
        ++sLibraryWarnings;
    // Counted messages are passed on too: the handler behind this one is Qt Test's, and it has to
    // see the warning to satisfy ignoreMessage().
    sPreviousHandler(type, context, text);
}

} // namespace

class ZefIconLoaderNoBusTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(sNoBus);
        // The tests below mean something only if the bus really is out of reach, not merely unset
        // in the environment.
        QVERIFY(!QDBusConnection::sessionBus().isConnected());
        QVERIFY(zefOneFolderTheme(QStringLiteral("nobus"))
                    .file(QStringLiteral("16x16/actions/a.png"), "png")
                    .write());
        QVERIFY(zefWriteFile(ZefTestEnvironment::instance()->configHome() + "/zefglobals",
            "[Icons]\nTheme=nobus\n"));
    }

    void loaderWorks()
    {
        ZefIconLoader loader;
        QVERIFY(loader.iconPath(QStringLiteral("a"), ZefIconLoader::Toolbar, true)
                    .endsWith(QLatin1String("/nobus/16x16/actions/a.png")));
    }

    void emitChangeWarnsOnce()
    {
        ZefIconLoader loader;
        QSignalSpy changed(&loader, &ZefIconLoader::iconChanged);
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("^No D-Bus session bus")));
        sPreviousHandler = qInstallMessageHandler(countLibraryWarnings);
        // Two different groups, so a warning given once per group would count 2 and fail.
        ZefIconLoader::emitChange(ZefIconLoader::Desktop);
        ZefIconLoader::emitChange(ZefIconLoader::Toolbar);
        // Lets queued deliveries arrive before the signal count is read.
        QCoreApplication::processEvents();
        // Put back before the comparisons, because a failing QCOMPARE returns at once and would
        // leave the counting handler installed.
        qInstallMessageHandler(sPreviousHandler);
        QCOMPARE(sLibraryWarnings, 1);
        QCOMPARE(changed.count(), 0);
        QVERIFY(loader.iconPath(QStringLiteral("a"), ZefIconLoader::Toolbar, true)
                    .endsWith(QLatin1String("/nobus/16x16/actions/a.png")));
    }
};

ZEF_TEST_GUI_MAIN(ZefIconLoaderNoBusTest)

#include "zeficonloadernobustest.moc"
