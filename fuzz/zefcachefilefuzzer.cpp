// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The shared cache's LMDB file as another process, a crash or an attacker may have left it:
// opened, checked (and rebuilt when damaged), then read and written.
#include "zeffuzzenvironment.h"

#include <zefshareddatacache.h>

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace {

QByteArray cacheFile(const char *suffix)
{
    return QFile::encodeName(zefFuzzCacheFolder()) + "/zeffuzz.lmdb" + suffix;
}

void writeFile(const QByteArray &path, const uint8_t *data, size_t size)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written <= 0)
            break;
        data += written;
        size -= size_t(written);
    }
    ::close(fd);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    zefFuzzSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // No lock file of an earlier input: its readers' table would be trusted over the data file.
    ::unlink(cacheFile("-lock").constData());
    writeFile(cacheFile(""), data, size);

    ZefSharedDataCache cache(QStringLiteral("zeffuzz"), 256 * 1024);
    QByteArray value;
    for (const char *key : {"zef-app_16", "zef-open_22", "missing"})
        cache.find(QLatin1String(key), &value);
    cache.insert(QStringLiteral("zef-new"), QByteArrayLiteral("value"));
    cache.find(QStringLiteral("zef-new"), &value);
    return 0;
}
