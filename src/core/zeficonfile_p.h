// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONFILE_P_H
#define ZEFICONFILE_P_H

#include "zeficonthemes_export.h"

#include <QString>

// Internal to ZefIconThemes, never installed.

/// Whether the folder entry @p name, @p length bytes as the folder spells it, is one of the
/// icons a folder lists: not hidden, with an icon suffix in any ASCII case, and not a bitmap
/// of GTK's that zefIsGtkSymbolicPng() names.
ZEFICONTHEMES_TESTS_EXPORT bool zefIsIconFileEntry(const char *name, int length);
/// zefIsIconFileEntry() of a file name as QDir lists it.
ZEFICONTHEMES_TESTS_EXPORT bool zefIsIconFileName(const QString &name);

/// Whether the file name @p stem followed by @p extension is "<icon>.symbolic.png": GTK's
/// bitmap of the symbolic drawing "<icon>" at one size, which GTK itself never takes for an
/// icon, so neither a lookup nor a listing does. Spelled as GTK spells it, in this case only.
ZEFICONTHEMES_TESTS_EXPORT bool zefIsGtkSymbolicPng(const QString &stem, const QString &extension);

#endif
