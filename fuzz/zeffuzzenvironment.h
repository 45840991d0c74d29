// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFFUZZENVIRONMENT_H
#define ZEFFUZZENVIRONMENT_H

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

/// Points the XDG folders and HOME at fresh empty folders, so that no installed theme, setting
/// or cache of the machine is read, and creates the offscreen application object. Call it from
/// LLVMFuzzerInitialize().
void zefFuzzSetUp();

/// The folder zefFuzzSetUp() made for the cache location.
QString zefFuzzCacheFolder();

/// Reads fields off the front of a fuzzer's input; an exhausted input yields zeros.
class ZefFuzzInput
{
public:
    ZefFuzzInput(const uint8_t *data, size_t size);

    quint8 byte();
    quint16 word();
    quint32 dword();
    float real();
    /// Everything not yet read.
    QByteArray rest();

private:
    const uint8_t *mData;
    size_t mSize;
};

#endif
