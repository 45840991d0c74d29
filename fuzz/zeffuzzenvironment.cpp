// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeffuzzenvironment.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstring>

namespace {

// In shared memory where there is some: the cache fuzzer rewrites its file for every input.
QTemporaryDir &root()
{
    static QTemporaryDir sRoot(QDir(QStringLiteral("/dev/shm")).exists()
            ? QStringLiteral("/dev/shm/zeffuzz-XXXXXX")
            : QDir::tempPath() + QLatin1String("/zeffuzz-XXXXXX"));
    return sRoot;
}

void pointAt(const char *variable, const char *folder)
{
    const QString path = root().path() + QLatin1Char('/') + QLatin1String(folder);
    QDir().mkpath(path);
    qputenv(variable, QFile::encodeName(path));
}

} // namespace

void zefFuzzSetUp()
{
    pointAt("XDG_DATA_HOME", "data");
    pointAt("XDG_DATA_DIRS", "data-dirs");
    pointAt("XDG_CONFIG_HOME", "config");
    pointAt("XDG_CONFIG_DIRS", "config-dirs");
    pointAt("XDG_CACHE_HOME", "cache");
    pointAt("HOME", "home");
    pointAt("XDG_RUNTIME_DIR", ".");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // No bus: the loaders' change subscription must not reach the developer's desktop.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    // Warnings about bad input are expected by the thousand; they would drown the report.
    qputenv("QT_LOGGING_RULES", "*.warning=false;*.debug=false");
    static int argc = 1;
    static char name[] = "zeffuzzer";
    static char *argv[] = {name, nullptr};
    // Lives until the process ends, as the fuzzer's inputs do not.
    new QGuiApplication(argc, argv);
}

QString zefFuzzCacheFolder() { return root().path() + QLatin1String("/cache"); }

ZefFuzzInput::ZefFuzzInput(const uint8_t *data, size_t size)
    : mData(data)
    , mSize(size)
{ }

quint8 ZefFuzzInput::byte()
{
    if (mSize == 0)
        return 0;
    --mSize;
    return *mData++;
}

quint16 ZefFuzzInput::word()
{
    const quint8 high = byte();
    return quint16(high << 8 | byte());
}

quint32 ZefFuzzInput::dword()
{
    const quint16 high = word();
    return quint32(high) << 16 | word();
}

float ZefFuzzInput::real()
{
    const quint32 bits = dword();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QByteArray ZefFuzzInput::rest()
{
    const QByteArray all(reinterpret_cast<const char *>(mData), int(mSize));
    mData += mSize;
    mSize = 0;
    return all;
}
