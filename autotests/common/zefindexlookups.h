// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFINDEXLOOKUPS_H
#define ZEFINDEXLOOKUPS_H

#include "index/zeficondirindex_p.h"
#include "index/zeflookupscope_p.h"

// The folder index's checks, each one lookup of its own, as a caller outside the loader asks.

inline bool zefIndexExists(const QString &path)
{
    ZefLookupScope scope;
    return ZefIconDirIndex::existsInScope(scope, path);
}

inline bool zefIndexIsFile(const QString &path)
{
    ZefLookupScope scope;
    return ZefIconDirIndex::isFileInScope(scope, path);
}

inline bool zefIndexKnownAbsent(const QString &path)
{
    ZefLookupScope scope;
    return ZefIconDirIndex::knownAbsentInScope(scope, path);
}

inline quint64 zefIndexGeneration()
{
    ZefLookupScope scope;
    return ZefIconDirIndex::generationInScope(scope);
}

#endif
