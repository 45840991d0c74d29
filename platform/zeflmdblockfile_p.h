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
/// An existing file is opened without following a link or blocking, and used only when
/// zefFileDistrust() finds nothing against it; otherwise @p untrusted is set.
/// Returns a descriptor of the file, which the caller closes only after LMDB has closed the
/// file: closing any descriptor of a file drops the process's record locks on it, and LMDB
/// keeps one on the lock file. -1, with the reason in @p why, when the file cannot be used.
int reserveLockFile(const QByteArray &lockFile, QString *why, bool *untrusted);

} // namespace lmdbfile

#endif
