// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFLMDBLOCKFILE_P_H
#define ZEFLMDBLOCKFILE_P_H

#include <QByteArray>
#include <QString>

// Internal to ZefPlatform, never installed.

namespace lmdbfile {

/// Makes sure every page of the LMDB lock file @p lockFile has its disk blocks before LMDB
/// writes it through a shared mapping: on a full disk such a write kills the process with
/// SIGBUS. Creates a missing file at full size; reserves an existing one at the size it has.
/// False, with the reason in @p why, when the blocks cannot be had.
bool reserveLockFile(const QByteArray &lockFile, QString *why);

} // namespace lmdbfile

#endif
