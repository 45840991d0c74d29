// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "lookup/zefdesktopportal_p.h"

#include "core/zeficonthemes_debug.h"
#include "lookup/zeficonchangelistener_p.h"
#include "zeficontheme.h"

#include <QCoreApplication>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace {

QString portalService() { return QStringLiteral("org.freedesktop.portal.Desktop"); }
QString portalPath() { return QStringLiteral("/org/freedesktop/portal/desktop"); }
QString settingsInterface() { return QStringLiteral("org.freedesktop.portal.Settings"); }
QString desktopInterface() { return QStringLiteral("org.gnome.desktop.interface"); }
QString iconThemeKey() { return QStringLiteral("icon-theme"); }
QString readOne() { return QStringLiteral("ReadOne"); }
QString olderRead() { return QStringLiteral("Read"); }

// A portal that is running answers within a millisecond; one that hangs (a backend that does
// not start) must not hold the program's start-up for the bus's 25 seconds.
constexpr int kFirstAnswerMs = 250;

QDBusMessage readCall(const QString &method)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        portalService(), portalPath(), settingsInterface(), method);
    call << desktopInterface() << iconThemeKey();
    // Without a running portal the bus answers at once; starting one would cost the program's
    // start-up far more than the theme is worth.
    call.setAutoStartService(false);
    return call;
}

// Portals before ReadOne have only Read.
bool isOlderPortal(const QDBusMessage &reply)
{
    return reply.type() == QDBusMessage::ErrorMessage
        && QDBusError(reply).type() == QDBusError::UnknownMethod;
}

// ReadOne and the signal give the value in a variant; Read wraps that variant once more.
// Anything but a text names no theme.
QString themeOf(QVariant value)
{
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value.userType() == QMetaType::QString ? value.toString() : QString();
}

QString themeOf(const QDBusMessage &reply)
{
    const QVariantList arguments = reply.arguments();
    return arguments.isEmpty() ? QString() : themeOf(arguments.constFirst());
}

// Its changes reach the loaders as a change notice of this process. The registry's answer is
// stale at once, whether or not a process-wide loader is there to reset it.
struct GlobalPortal
{
    GlobalPortal()
    {
        QObject::connect(
            &mPortal, &ZefDesktopPortal::iconThemeChanged, &mPortal, &ZefIconTheme::reconfigure);
        QObject::connect(&mPortal, &ZefDesktopPortal::iconThemeChanged,
            ZefIconChangeListener::self(), &ZefIconChangeListener::takeLocalChange);
    }
    ZefDesktopPortal mPortal;
};

} // namespace

Q_GLOBAL_STATIC(GlobalPortal, sPortal)

ZefDesktopPortal::ZefDesktopPortal()
    : mBus(QDBusConnection::sessionBus())
{
    if (!mBus.isConnected())
        return;
    // Qt 6 looks the slot's argument types up by name: a type not yet used is not found.
    qRegisterMetaType<QDBusVariant>();
    // Every sender's signal reaches the slot, which keeps the portal's: a match on the
    // portal's name would make Qt look its owner up on the bus, a round trip at start-up.
    mBus.connect(QString(), portalPath(), settingsInterface(), QStringLiteral("SettingChanged"),
        QStringLiteral("ssv"), this,
        SLOT(settingChanged(QString, QString, QDBusVariant, QDBusMessage)));
    // A portal started after the program, or started again, is asked afresh.
    auto *watcher = new QDBusServiceWatcher(
        portalService(), mBus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(
        watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &ZefDesktopPortal::ownerChanged);
    // The first question may come from a thread that ends; the answers must still arrive.
    if (const QCoreApplication *app = QCoreApplication::instance())
        moveToThread(app->thread());
}

ZefDesktopPortal *ZefDesktopPortal::self() { return &sPortal()->mPortal; }

QString ZefDesktopPortal::iconTheme()
{
    std::call_once(mAsked, [this] { askFirst(); });
    const std::lock_guard<std::mutex> lock(mMutex);
    return mTheme;
}

void ZefDesktopPortal::askFirst()
{
    if (!mBus.isConnected())
        return;
    QDBusMessage reply = mBus.call(readCall(readOne()), QDBus::Block, kFirstAnswerMs);
    if (isOlderPortal(reply))
        reply = mBus.call(readCall(olderRead()), QDBus::Block, kFirstAnswerMs);
    if (reply.type() == QDBusMessage::ReplyMessage) {
        const std::lock_guard<std::mutex> lock(mMutex);
        mOwner = reply.service();
        mTheme = themeOf(reply);
        return;
    }
    qCDebug(ZEFICONTHEMES) << "No icon theme from the desktop portal:" << reply.errorName()
                           << reply.errorMessage();
    if (QDBusError(reply).type() == QDBusError::NoReply)
        QMetaObject::invokeMethod(
            this, [this] { askLater(readOne()); }, Qt::QueuedConnection);
}

void ZefDesktopPortal::askLater(const QString &method)
{
    auto *call = new QDBusPendingCallWatcher(mBus.asyncCall(readCall(method)), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this, method, call] {
        call->deleteLater();
        const QDBusMessage reply = call->reply();
        if (isOlderPortal(reply) && method == readOne()) {
            askLater(olderRead());
        } else if (reply.type() == QDBusMessage::ReplyMessage) {
            // Late answers of a portal that ran all along are the only news of its name.
            setOwner(reply.service());
            take(themeOf(reply));
        }
    });
}

void ZefDesktopPortal::settingChanged(const QString &group, const QString &key,
    const QDBusVariant &value, const QDBusMessage &message)
{
    if (group != desktopInterface() || key != iconThemeKey())
        return;
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        if (message.service() != mOwner) {
            qCDebug(ZEFICONTHEMES) << "Ignoring an icon theme from" << message.service()
                                   << ", which is not the desktop portal";
            return;
        }
    }
    take(themeOf(value.variant()));
}

void ZefDesktopPortal::ownerChanged(const QString &, const QString &, const QString &newOwner)
{
    setOwner(newOwner);
    // A portal that left keeps its last word: it is still the desktop's best answer.
    if (!newOwner.isEmpty())
        askLater(readOne());
}

void ZefDesktopPortal::setOwner(const QString &owner)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mOwner = owner;
}

void ZefDesktopPortal::take(const QString &theme)
{
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        if (theme == mTheme)
            return;
        mTheme = theme;
    }
    Q_EMIT iconThemeChanged();
}
