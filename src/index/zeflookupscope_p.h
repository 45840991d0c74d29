// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFLOOKUPSCOPE_P_H
#define ZEFLOOKUPSCOPE_P_H

#include "zeficonthemes_export.h"

#include <QtGlobal>

// Internal to ZefIconThemes, never installed.

/// One lookup, as the folder index sees it. The caller makes one for its whole call (the
/// loader's lock holds one) and hands it down to every check of the index and every folder
/// check: the index takes in the folder changes when the scope first asks it and dates each
/// folder once a scope, and the scope counts the checks that asked the file system or rested on
/// a folder that is dated rather than watched. Every function that can see the disk for a
/// lookup takes it, so that none can be called outside one. Belongs to the thread that made it.
class ZEFICONTHEMES_TESTS_EXPORT ZefLookupScope
{
public:
    ZefLookupScope() = default;

    /// Checks of this lookup that asked the file system or rested on a dated folder. An answer
    /// worked out while neither this nor the index's generation moved stays right until the
    /// generation moves.
    quint64 uncertainChecks() const { return mUncertain; }
    /// Counts one such check. The folder checks count themselves; this is for answers that
    /// rest on what no check follows, such as Qt's search paths.
    void noteUncertain() { ++mUncertain; }
    /// The number the index gave this lookup when it first asked, 0 before.
    quint64 number() const { return mNumber; }

private:
    Q_DISABLE_COPY(ZefLookupScope)
    friend class ZefIconDirIndexData;

    quint64 mNumber = 0;
    quint64 mUncertain = 0;
};

#endif
