// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFINFLATEDSVG_P_H
#define ZEFINFLATEDSVG_P_H

#include <QByteArray>
#include <QString>

// Internal to ZefIconThemes, never installed.

/// The SVG document of the gzip-compressed file @p path, inflated through the capped device;
/// empty when the file cannot be read, is corrupt or inflates past the cap, since what came
/// before the failure is no icon and parsing it could still take long.
QByteArray zefInflatedSvg(const QString &path);

#endif
