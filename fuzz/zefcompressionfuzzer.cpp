// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The gzip device over arbitrary bytes, read in chunks of fuzzed sizes.
#include "zeffuzzenvironment.h"
#include "zeffuzzfiles.h"

#include <zefcompressiondevice.h>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    zefFuzzSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ZefFuzzInput input(data, size);
    const int chunk = 1 + input.word();
    ZefFuzzFiles files;
    files.addFile(QStringLiteral("zeffuzz/icon.svgz"), input.rest());
    files.mount();

    ZefCompressionDevice device(QStringLiteral(":/zeffuzz/icon.svgz"), ZefCompressionDevice::GZip);
    if (!device.open(QIODevice::ReadOnly))
        return 0;
    QByteArray buffer(chunk, Qt::Uninitialized);
    while (!device.atEnd() && device.read(buffer.data(), chunk) >= 0) { }
    device.errorString();
    device.close();
    // A second opening starts over.
    if (device.open(QIODevice::ReadOnly))
        device.readAll();
    return 0;
}
