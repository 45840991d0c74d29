// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The values of the shared icon cache, which any process of the desktop may have written: the
// stored path and pixmap, with the direct reader of the library's own PNGs, stored or deflated.
#include "zeffuzzenvironment.h"

#include "cache/zeficonpngstream_p.h"
#include "loader/zeficonloader_p.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    zefFuzzSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray value(reinterpret_cast<const char *>(data), int(size));
    QString path;
    QPixmap pixmap;
    zefReadCacheValue(value, QSize(), 1.0, &path, &pixmap);
    zefReadCacheValue(value, QSize(22, 22), 2.0, &path, &pixmap);
    QImage image;
    zefReadStoredPng(value, 0, &image);
    zefReadStoredPng(value, size / 2, &image);
    return 0;
}
