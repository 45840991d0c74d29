// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// A desktop portal for the portal test, on the bus of DBUS_SESSION_BUS_ADDRESS: the Settings
// interface as the portal documents it, with only the key "icon-theme" of
// "org.gnome.desktop.interface".
//
//   zefportalstandin THEME [--older] [--slow]
//     --older   a portal before ReadOne: Read only
//     --slow    answers a second late, as a portal whose backend hangs
//
// Prints "ready" once it owns the portal's name. Each line on standard input is a command:
//   set THEME                  names THEME and announces it with SettingChanged
//   burst THEME...             the same for each THEME, in a row
//   emit NAMESPACE KEY VALUE   announces VALUE for any key, changing nothing ("-" a number)
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <mutex>

namespace {

const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kNamespace = QStringLiteral("org.gnome.desktop.interface");
const QString kKey = QStringLiteral("icon-theme");

QVariant variant(const QVariant &value) { return QVariant::fromValue(QDBusVariant(value)); }

class PortalSettings : public QDBusVirtualObject
{
public:
    PortalSettings(const QString &theme, bool older, bool slow)
        : mTheme(theme)
        , mOlder(older)
        , mSlow(slow)
    { }

    QString introspect(const QString &) const override
    {
        return QStringLiteral("<interface name=\"org.freedesktop.portal.Settings\">"
                              "<method name=\"Read\"><arg type=\"s\" direction=\"in\"/>"
                              "<arg type=\"s\" direction=\"in\"/>"
                              "<arg type=\"v\" direction=\"out\"/></method>")
            + (mOlder ? QString()
                      : QStringLiteral("<method name=\"ReadOne\"><arg type=\"s\" direction=\"in\"/>"
                                       "<arg type=\"s\" direction=\"in\"/>"
                                       "<arg type=\"v\" direction=\"out\"/></method>"))
            + QStringLiteral("<signal name=\"SettingChanged\"><arg type=\"s\"/><arg type=\"s\"/>"
                             "<arg type=\"v\"/></signal></interface>");
    }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        const QDBusMessage reply = answer(message);
        if (mSlow)
            QTimer::singleShot(1000, [connection, reply] { connection.send(reply); });
        else
            connection.send(reply);
        return true;
    }

    void set(const QString &theme)
    {
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            mTheme = theme;
        }
        announce(kNamespace, kKey, theme);
    }

    static void announce(const QString &group, const QString &key, const QVariant &value)
    {
        QDBusMessage signal
            = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("SettingChanged"));
        signal << group << key << variant(value);
        QDBusConnection::sessionBus().send(signal);
    }

private:
    QDBusMessage answer(const QDBusMessage &message) const
    {
        const QString member = message.member();
        const bool readOne = member == QLatin1String("ReadOne") && !mOlder;
        if (message.interface() != kInterface || (!readOne && member != QLatin1String("Read")))
            return message.createErrorReply(QDBusError::UnknownMethod, member);
        const QVariantList arguments = message.arguments();
        if (arguments.size() != 2 || arguments.at(0).toString() != kNamespace
            || arguments.at(1).toString() != kKey)
            return message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                QStringLiteral("Requested setting not found"));
        // Read gives the value's variant inside another one.
        const std::lock_guard<std::mutex> lock(mMutex);
        return message.createReply(readOne ? variant(mTheme) : variant(variant(mTheme)));
    }

    // Qt may hand calls to a virtual object in its own bus thread.
    mutable std::mutex mMutex;
    QString mTheme;
    const bool mOlder;
    const bool mSlow;
};

void run(PortalSettings *portal, const QStringList &command)
{
    if (command.value(0) == QLatin1String("set") && command.size() == 2) {
        portal->set(command.at(1));
    } else if (command.value(0) == QLatin1String("burst")) {
        for (const QString &theme : command.mid(1))
            portal->set(theme);
    } else if (command.value(0) == QLatin1String("emit") && command.size() == 4) {
        const QString &value = command.at(3);
        PortalSettings::announce(command.at(1), command.at(2),
            value == QLatin1String("-") ? QVariant(42) : QVariant(value));
    } else {
        std::fprintf(stderr, "zefportalstandin: unknown command\n");
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty())
        return 2;
    PortalSettings portal(arguments.first(), arguments.contains(QStringLiteral("--older")),
        arguments.contains(QStringLiteral("--slow")));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerVirtualObject(kPath, &portal)
        || !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")))
        return 1;

    // Unbuffered, so that lines not yet read stay in the pipe and wake the notifier again.
    QFile input;
    input.open(0, QIODevice::ReadOnly | QIODevice::Unbuffered);
    QSocketNotifier commands(0, QSocketNotifier::Read);
    QObject::connect(&commands, &QSocketNotifier::activated, &app, [&] {
        const QByteArray line = input.readLine();
        if (line.isEmpty()) {
            app.quit();
            return;
        }
        run(&portal, QString::fromUtf8(line).simplified().split(QLatin1Char(' ')));
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
