// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFTESTENVIRONMENT_H
#define ZEFTESTENVIRONMENT_H

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

/// Points XDG_DATA_HOME, XDG_CONFIG_HOME and XDG_CACHE_HOME at fresh folders of this test
/// executable and XDG_DATA_DIRS at the committed fixtures (or @p dataDirs), so that neither
/// the developer's desktop nor a test running in parallel is seen. Create it before the
/// application object.
class ZefTestEnvironment
{
public:
    explicit ZefTestEnvironment(const QByteArray &dataDirs = QByteArray(ZEF_TEST_DATA_DIR))
    {
        QDir root(mRoot.path());
        for (const char *sub : {"data", "config", "cache", "runtime"})
            root.mkpath(QLatin1String(sub));
        // Qt warns about a runtime folder that others may read, and the library keeps nothing
        // in a cache folder that others may write, whatever the umask.
        for (const char *ownerOnly : {"/runtime", "/cache"})
            QFile::setPermissions(mRoot.path() + QLatin1String(ownerOnly),
                QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome()));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome()));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(mRoot.path() + QLatin1String("/runtime")));
        qputenv("XDG_DATA_DIRS", dataDirs);
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(mRoot.path() + QLatin1String("/etc-xdg")));
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("HOME", QFile::encodeName(mRoot.path()));
    }

    QString root() const { return mRoot.path(); }
    QString dataHome() const { return mRoot.path() + QLatin1String("/data"); }
    QString configHome() const { return mRoot.path() + QLatin1String("/config"); }
    QString cacheHome() const { return mRoot.path() + QLatin1String("/cache"); }

    static ZefTestEnvironment *instance();

private:
    QTemporaryDir mRoot;
};

/// The path of @p relative below the test's XDG_DATA_HOME.
inline QString zefDataFile(const QString &relative)
{
    return ZefTestEnvironment::instance()->dataHome() + QLatin1Char('/') + relative;
}

/// Writes @p contents to @p path, creating its folders. Returns false on failure.
inline bool zefWriteFile(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(contents) == contents.size();
}

/// Every byte of a string literal, embedded NULs too, without the terminating NUL; a count
/// written by hand drifts from the literal and reads past its end.
template <int N> QByteArray zefBytes(const char (&literal)[N])
{
    return QByteArray(literal, N - 1);
}

/// main() of a test: sets up the environment with XDG_DATA_DIRS at @p dataDirs, then runs
/// @p TestObject under @p AppClass.
#define ZEF_TEST_MAIN_WITH_DATA(TestObject, AppClass, dataDirs)                                    \
    ZefTestEnvironment *ZefTestEnvironment::instance()                                             \
    {                                                                                              \
        static ZefTestEnvironment env(dataDirs);                                                   \
        return &env;                                                                               \
    }                                                                                              \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        ZefTestEnvironment::instance();                                                            \
        AppClass app(argc, argv);                                                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }

#define ZEF_TEST_MAIN_WITH(TestObject, AppClass)                                                   \
    ZEF_TEST_MAIN_WITH_DATA(TestObject, AppClass, QByteArray(ZEF_TEST_DATA_DIR))

#define ZEF_TEST_GUILESS_MAIN(TestObject) ZEF_TEST_MAIN_WITH(TestObject, QCoreApplication)
#define ZEF_TEST_GUI_MAIN(TestObject) ZEF_TEST_MAIN_WITH(TestObject, QGuiApplication)
#define ZEF_TEST_WIDGETS_MAIN(TestObject) ZEF_TEST_MAIN_WITH(TestObject, QApplication)

#endif
