// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFHOSTILETREE_H
#define ZEFHOSTILETREE_H

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

/// Points the XDG folders of this process at fresh folders "data", "config", "cache" and
/// "runtime" of @p root, the system's data folders after them, and Qt at the offscreen
/// platform: a desktop session of its own for one hostile case. Call it before the application.
inline void zefUseHostileTree(const QTemporaryDir &root)
{
    for (const char *folder : {"data", "config", "cache", "runtime"})
        QDir(root.path()).mkpath(QLatin1String(folder));
    // Qt warns about a runtime folder others may read; the library trusts no cache folder
    // others may write.
    for (const char *ownerOnly : {"/runtime", "/cache"})
        QFile::setPermissions(root.path() + QLatin1String(ownerOnly),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_DATA_HOME", QFile::encodeName(root.path() + QLatin1String("/data")));
    qputenv("XDG_DATA_DIRS", "/usr/share");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path() + QLatin1String("/config")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(root.path() + QLatin1String("/cache")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root.path() + QLatin1String("/runtime")));
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

/// The entry of @p cases that the only argument names; the end of @p cases, after the usage
/// and the names of the cases on standard error, when there is none.
template <typename Cases>
typename Cases::const_iterator zefChosenCase(const Cases &cases, int argc, char **argv)
{
    const auto found = cases.find(argc == 2 ? argv[1] : "");
    if (found == cases.end()) {
        std::fprintf(stderr, "usage: %s CASE; cases:", argv[0]);
        for (const auto &entry : cases)
            std::fprintf(stderr, " %s", entry.first.c_str());
        std::fprintf(stderr, "\n");
    }
    return found;
}

#endif
