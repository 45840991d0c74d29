// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "render/zefinflatedsvg_p.h"

#include <zefcompressiondevice.h>

QByteArray zefInflatedSvg(const QString &path)
{
    // Qt's own svgz reading inflates without a limit.
    ZefCompressionDevice device(path, ZefCompressionDevice::GZip);
    if (!device.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray svg = device.readAll();
    return device.hasFailed() ? QByteArray() : svg;
}
