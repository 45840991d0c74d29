// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zefchangewatch.h"
#include "zeffixturethemes.h"
#include "zeftestenvironment.h"

#include <zefconfig.h>
#include <zeficonloader.h>
#include <zeficontheme.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QIcon>
#include <QLoggingCategory>
#include <QProcess>
#include <private/qguiapplication_p.h>
#include <private/qiconloader_p.h>
#include <qpa/qplatformtheme.h>

namespace {

// Names of settings files below the test's configuration directory. A row picks one of them for
// ThemeSetting and so decides which settings layer carries the Theme key.
const QString kGlobals = QStringLiteral("zefglobals");
const QString kOwnSettings = QStringLiteral("zeficonloaderchangetestrc");
const QString kExtraPath = QStringLiteral("/extra/pictures");

// A theme of one folder with the icons @p icons.
void writeTheme(const QString &name, const QStringList &icons)
{
    ZefThemeBuilder theme = zefOneFolderTheme(name);
    for (const QString &icon : icons)
        theme.file(QLatin1String("16x16/actions/") + icon + QLatin1String(".png"), "png");
    QVERIFY(theme.write());
}

// Both handles of the user's settings, the merged one and the application's own.
void reparseSettings()
{
    ZefSharedConfig::openConfig()->reparseConfiguration();
    ZefSharedConfig::openConfig(QString(), ZefConfig::SimpleConfig)->reparseConfiguration();
}

// The key "Theme" of one settings file for one test; the process-wide loader starts from it.
struct ThemeSetting
{
    // The order matters: the file is written, both settings handles parse it, and only then is the
    // global loader rebuilt, so it starts from the new theme name rather than the previous one.
    ThemeSetting(const QString &file, const QByteArray &theme)
        : mPath(ZefTestEnvironment::instance()->configHome() + QLatin1Char('/') + file)
    {
        write(theme);
        reparseSettings();
        ZefIconLoader::global()->newIconLoader();
    }
    ~ThemeSetting()
    {
        // The same three steps in reverse effect: with the file gone, the reparse drops the key
        // and the global loader is rebuilt without it before the next test runs.
        QFile::remove(mPath);
        reparseSettings();
        ZefIconLoader::global()->newIconLoader();
    }
    // Only the file: re-reading it is the change notification's job.
    void write(const QByteArray &theme) { zefWriteFile(mPath, "[Icons]\nTheme=" + theme + '\n'); }
    // A copy would remove the same file and rebuild the global loader a second time when it is
    // destroyed.
    Q_DISABLE_COPY(ThemeSetting)

    const QString mPath;
};

// Stands in for the platform's icon theme name, so that Qt's refresh can be seen; afterwards
// Qt's theme name is what the platform gave it at start-up again.
class PlatformIconTheme : public QPlatformTheme
{
public:
    explicit PlatformIconTheme(const QString &name)
        : mName(name)
        , mPrevious(QGuiApplicationPrivate::platform_theme)
    {
        // The previous platform theme is already saved by the initialiser list, and mName is set,
        // because the refresh below asks themeHint() for the name at once.
        QGuiApplicationPrivate::platform_theme = this;
        QIconLoader::instance()->updateSystemTheme();
    }
    ~PlatformIconTheme() override
    {
        // The old theme goes back first, so that the refresh below asks it for the name and not
        // this object, which is about to vanish.
        QGuiApplicationPrivate::platform_theme = mPrevious;
        const QString fallback = QIcon::fallbackThemeName();
        // If the platform names no theme, Qt would take the fallback theme instead. The fallback
        // is therefore empty during the refresh and is put back afterwards.
        QIcon::setFallbackThemeName(QString());
        QIconLoader::instance()->updateSystemTheme();
        QIcon::setFallbackThemeName(fallback);
    }
    QVariant themeHint(ThemeHint hint) const override
    {
        return hint == SystemIconThemeName ? QVariant(mName) : QPlatformTheme::themeHint(hint);
    }
    // Changes only what themeHint() will answer. Qt keeps the name it read earlier until something
    // makes it ask again, and that is what qtIconThemeRefresh() looks for.
    void rename(const QString &name) { mName = name; }

private:
    QString mName;
    // Not owned: it is only kept to be reinstalled by the destructor.
    QPlatformTheme *const mPrevious;
};

QStringList refreshLog(const QString &name, int group) { return zefRefreshLog(name, {group}); }

void sendChangeSignal(const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createSignal(QStringLiteral("/ZefIconLoader"),
        QStringLiteral("org.zeficonthemes.ZefIconLoader"), QStringLiteral("iconChanged"));
    // The type of each QVariant decides the D-Bus signature: an int is sent as int32, a uint as
    // uint32 and a qlonglong as int64. The malformed rows rely on this.
    message.setArguments(arguments);
    // Success means that the message was queued, not that it was delivered, so callers wait for
    // its effect in a log.
    QVERIFY(QDBusConnection::sessionBus().send(message));
}

/// Debug output of the library's category for one scope.
struct DebugOutput
{
    DebugOutput() { QLoggingCategory::setFilterRules(QStringLiteral("zef.iconthemes.debug=true")); }
    ~DebugOutput() { QLoggingCategory::setFilterRules(QString()); }
};

} // namespace

// Checks how icon loaders react to change notices on the session bus, to emitChange() and to a new
// layout direction. Most tests follow one pattern: prepare settings or themes, start logging a
// loader's signals, cause the change, then wait until the log equals the expected refresh. The
// global loader, the settings handles and the bus connection are shared by all tests, so each test
// has to leave them as it found them.
class ZefIconLoaderChangeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(),
            "no session bus: run the tests under dbus-run-session");
        writeTheme(QStringLiteral("change-a"), {QStringLiteral("a")});
        writeTheme(QStringLiteral("change-b"), {QStringLiteral("a")});
        // Constructed first, so it is refreshed first.
        ZefIconLoader::global();
    }

    // The interval is a process-wide variable, and changeFromAnotherProcess() raises it to an
    // hour, so it is set again before each test.
    void init() { zeficonloader_ms_between_checks = 5000; }

    void metaObjectMethods()
    {
        const QMetaObject &meta = ZefIconLoader::staticMetaObject;
        QStringList methods;
        // Starting at methodOffset() leaves out the methods inherited from base classes.
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
            const QMetaMethod method = meta.method(i);
            const char *kind = method.methodType() == QMetaMethod::Signal ? "signal " : "slot ";
            const char *access = method.access() == QMetaMethod::Public ? "public " : "private ";
            methods << QLatin1String(access) + QLatin1String(kind)
                    + QString::fromLatin1(method.methodSignature());
        }
        // The whole list is compared in order, so adding, removing, renaming or reordering a
        // signal or slot fails here, as does a changed parameter type.
        QCOMPARE(methods,
            (QStringList {"public signal iconLoaderSettingsChanged()",
                "public signal iconChanged(int)", "public slot newIconLoader()",
                "public slot emitChange(ZefIconLoader::Group)",
                "private slot _k_refreshIcons(int)"}));
    }

    void changeFromAnotherProcess_data()
    {
        QTest::addColumn<QString>("settingsFile");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("group");
        const QString emitter = QStringLiteral(ZEF_CHANGE_EMITTER);
        // The result is empty if the program is not found; the test function turns that into a
        // failure with a readable message.
        const QString dbusSend = QStandardPaths::findExecutable(QStringLiteral("dbus-send"));
        const QStringList signal {"--session", "--type=signal", "/ZefIconLoader",
            "org.zeficonthemes.ZefIconLoader.iconChanged"};
        QTest::newRow("Desktop, desktop-wide settings")
            << kGlobals << emitter << QStringList {"0"} << 0;
        QTest::newRow("Dialog, the application's own settings")
            << kOwnSettings << emitter << QStringList {"5"} << 5;
        // Sends the bare D-Bus signal with an int32 argument, which shows that path, interface,
        // member and argument type are all a sender needs to know.
        QTest::newRow("Panel from a program without the library")
            << kGlobals << dbusSend << (signal + QStringList {"int32:4"}) << 4;
    }

    void changeFromAnotherProcess()
    {
        QFETCH(QString, settingsFile);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(int, group);
        QVERIFY2(!program.isEmpty(), "dbus-send is not installed");

        // Comes before the local loader, which reads its theme when constructed, and outlives it,
        // since locals are destroyed in reverse order.
        ThemeSetting setting(settingsFile, "change-a");
        ZefIconLoader *global = ZefIconLoader::global();
        // The extra search path is a marker: it is present now and must be gone after the notice,
        // which shows that the local loader was set up afresh.
        ZefIconLoader local(QStringLiteral("changetest"), {kExtraPath});
        QCOMPARE(zefThemeName(*global), QStringLiteral("change-a"));
        QCOMPARE(zefThemeName(local), QStringLiteral("change-a"));
        QVERIFY(local.searchPaths().contains(kExtraPath));

        // Only in the theme to come, and new to both loaders: the global one outlives the rows.
        static int sRow = 0;
        // The counter is static, so the three rows ask for late-1, late-2 and late-3.
        const QString late = QStringLiteral("late-%1").arg(++sRow);
        writeTheme(QStringLiteral("change-b"), {QStringLiteral("a"), late});
        // Asked twice: the second question starts the re-check timer, so a third within the
        // hour would answer from memory.
        zeficonloader_ms_between_checks = 3600 * 1000;
        for (const ZefIconLoader *loader : {global, &local}) {
            QVERIFY(!loader->hasIcon(late));
            QVERIFY(!loader->hasIcon(late));
        }

        // Nothing in this process has parsed the new file yet. If the loaders report change-b
        // later, the notice made them read it.
        setting.write("change-b");
        QObject context;
        QStringList log;
        zefLogSignals(global, QStringLiteral("global"), &log, &context);
        zefLogSignals(&local, QStringLiteral("local"), &log, &context);
        QProcess sender;
        sender.start(program, arguments);
        QVERIFY2(sender.waitForFinished(15000), qPrintable(sender.errorString()));
        QVERIFY2(sender.exitStatus() == QProcess::NormalExit && sender.exitCode() == 0,
            sender.readAllStandardError().constData());

        // The comparison is exact: one refresh of the global loader followed by one of the local
        // loader, each for the sent group only.
        QTRY_COMPARE(log,
            refreshLog(QStringLiteral("global"), group)
                + refreshLog(QStringLiteral("local"), group));
        QCOMPARE(zefThemeName(*global), QStringLiteral("change-b"));
        QCOMPARE(zefThemeName(local), QStringLiteral("change-b"));
        QVERIFY(!local.searchPaths().contains(kExtraPath));
        // The hour has not passed, so finding the icon now means that the remembered negative
        // answer was dropped.
        QVERIFY(global->hasIcon(late));
        QVERIFY(local.hasIcon(late));
    }

    void malformedSignalIgnored_data()
    {
        QTest::addColumn<QVariantList>("arguments");
        QTest::newRow("string argument") << QVariantList {QStringLiteral("3")};
        QTest::newRow("no argument") << QVariantList();
        QTest::newRow("three arguments") << QVariantList {3, 4, 5};
        // The value would be a valid group, but it travels as uint32 and not as the int32 of the
        // signal.
        QTest::newRow("unsigned argument") << QVariantList {3u};
        QTest::newRow("64-bit argument") << QVariantList {qlonglong(3)};
    }

    void malformedSignalIgnored()
    {
        QFETCH(QVariantList, arguments);
        QObject context;
        QStringList log;
        zefLogSignals(ZefIconLoader::global(), QStringLiteral("global"), &log, &context);
        sendChangeSignal(arguments);
        // One connection's messages arrive in order: when this one is in, the other was seen.
        sendChangeSignal({3});
        QTRY_COMPARE(log, refreshLog(QStringLiteral("global"), 3));
    }

    // Any process may send any number: an application's slot may index a table with it.
    void groupOutsideTheEnumIgnored_data()
    {
        QTest::addColumn<int>("group");
        QTest::newRow("42") << 42;
        QTest::newRow("LastGroup, no group") << int(ZefIconLoader::LastGroup);
        QTest::newRow("below NoGroup") << -2;
        QTest::newRow("most negative number") << std::numeric_limits<int>::min();
    }

    void groupOutsideTheEnumIgnored()
    {
        QFETCH(int, group);
        // Without the debug category the notice would not be printed, and QtTest fails a test
        // whose announced message never appears.
        const DebugOutput debug;
        // The text has to match exactly, including the space before the comma; for 42 it reads
        // "for group 42 , which is".
        QTest::ignoreMessage(QtDebugMsg,
            qPrintable(QStringLiteral("Ignoring an icon change notice for group %1 , which is "
                                      "none of ZefIconLoader::Group")
                           .arg(group)));
        QObject context;
        QStringList log;
        zefLogSignals(ZefIconLoader::global(), QStringLiteral("global"), &log, &context);
        sendChangeSignal({group});
        // A valid notice sent after the ignored one. Once its refresh is in the log, the earlier
        // message has been handled, and an entry caused by that one would spoil the comparison.
        sendChangeSignal({int(ZefIconLoader::Small)});
        QTRY_COMPARE(log, refreshLog(QStringLiteral("global"), ZefIconLoader::Small));
    }

    // A flood from another process: one rebuild for what came in together, every group
    // announced once, and the last notice delivered.
    void burstOfNoticesCoalesced()
    {
        QObject context;
        QStringList log;
        zefLogSignals(ZefIconLoader::global(), QStringLiteral("global"), &log, &context);
        // Groups 0 and 1 alternate, a thousand notices each, before the single one for Dialog.
        for (int i = 0; i < 2000; ++i)
            sendChangeSignal({i % 2});
        sendChangeSignal({int(ZefIconLoader::Dialog)});
        QTRY_VERIFY(log.contains(QStringLiteral("global icons 5")));
        // Leaves time for a late refresh to reach the log before the entries are counted.
        QTest::qWait(250);
        const int rebuilds = log.count(QStringLiteral("global settings"));
        // The flood may arrive in several batches, so the exact number of rebuilds is open. One
        // rebuild per notice would give 2001, far above the limit.
        QVERIFY2(rebuilds >= 1 && rebuilds < 20, qPrintable(log.join(QLatin1String(", "))));
        // The counted kinds must add up to the whole log, so no other group was announced.
        QCOMPARE(log.count(),
            rebuilds + log.count(QStringLiteral("global icons 0"))
                + log.count(QStringLiteral("global icons 1"))
                + log.count(QStringLiteral("global icons 5")));
        // A group may appear once per rebuild at most: with three rebuilds, group 0 can be logged
        // up to three times.
        QVERIFY(log.count(QStringLiteral("global icons 0")) <= rebuilds);
        QCOMPARE(log.last(), QStringLiteral("global icons 5"));
    }

    // Icons drawn on demand ask the rebuilt loader at their next paint; the windows must paint.
    void visibleWindowsRepaint()
    {
        ZefShownWindows windows;
        // Painting from showing the windows has to be over first, or it could be mistaken for the
        // repaint the notice causes.
        QVERIFY(windows.settle());
        sendChangeSignal({int(ZefIconLoader::Toolbar)});
        QTRY_VERIFY(windows.repainted());
    }

    // Lookups follow the layout direction, so a new direction changes every group's icons.
    void layoutDirectionChange_data()
    {
        QTest::addColumn<QList<int>>("directions");
        QTest::newRow("right to left") << QList<int> {Qt::RightToLeft};
        QTest::newRow("there and back in a row: one rebuild")
            << QList<int> {Qt::RightToLeft, Qt::LeftToRight};
    }

    void layoutDirectionChange()
    {
        QFETCH(QList<int>, directions);
        ZefShownWindows windows;
        QVERIFY(windows.settle());
        QObject context;
        QStringList log;
        zefLogSignals(ZefIconLoader::global(), QStringLiteral("global"), &log, &context);
        // Control does not return to the event loop between two changes, so the second row's pair
        // is expected to end in a single refresh.
        for (int direction : directions)
            QGuiApplication::setLayoutDirection(Qt::LayoutDirection(direction));
        const QStringList once = zefRefreshLog(QStringLiteral("global"), zefEveryGroup());
        QTRY_COMPARE(log, once);
        QTRY_VERIFY(windows.repainted());
        QTest::qWait(250);
        // The same comparison after a pause catches a second refresh that arrives late.
        QCOMPARE(log, once);

        // The first row ends right to left. Setting the direction back causes another full
        // refresh, which is awaited here so that it does not reach the next test's log; the second
        // row is already back.
        if (QGuiApplication::layoutDirection() != Qt::LeftToRight) {
            QGuiApplication::setLayoutDirection(Qt::LeftToRight);
            QTRY_COMPARE(log, once + once);
        }
    }

    void qtIconThemeRefresh_data()
    {
        QTest::addColumn<QString>("platformTheme");
        QTest::addColumn<QByteArray>("setting");
        QTest::addColumn<QString>("qtTheme");
        QTest::newRow("Theme set: Qt re-reads the platform's name")
            << "qt-after" << QByteArray("change-a") << "qt-after";
        QTest::newRow("Theme empty: Qt is not told, loaders still rebuilt")
            << "qt-after" << QByteArray() << "qt-before";
        // Qt would put its fallback theme in place of a missing name.
        QTest::newRow("platform names no theme: Qt keeps its name")
            << QString() << QByteArray("change-a") << "qt-before";
    }

    void qtIconThemeRefresh()
    {
        QFETCH(QString, platformTheme);
        QFETCH(QByteArray, setting);
        QFETCH(QString, qtTheme);
        ThemeSetting settings(kGlobals, "change-a");
        PlatformIconTheme platform(QStringLiteral("qt-before"));
        QCOMPARE(QIcon::themeName(), QStringLiteral("qt-before"));

        // Neither the new name nor the new file is noticed on its own; emitChange() below is what
        // sets off the refresh.
        platform.rename(platformTheme);
        settings.write(setting);
        QObject context;
        QStringList log;
        zefLogSignals(ZefIconLoader::global(), QStringLiteral("global"), &log, &context);
        ZefIconLoader::emitChange(ZefIconLoader::Desktop);
        QTRY_COMPARE(log, refreshLog(QStringLiteral("global"), 0));
        // Read only after the loader's refresh is logged. The log is the same in all three rows;
        // only Qt's theme name differs.
        QCOMPARE(QIcon::themeName(), qtTheme);
    }
};

ZEF_TEST_WIDGETS_MAIN(ZefIconLoaderChangeTest)

#include "zeficonloaderchangetest.moc"
