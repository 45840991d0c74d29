// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "lookup/zefdatalocations_p.h"

#include <QMutex>
#include <QStandardPaths>

#include <cstdlib>
#include <cstring>

namespace {

// What Qt's answer on Unix is made of.
struct Inputs
{
    QByteArray mDataHome;
    QByteArray mDataDirs;
    QByteArray mHome;
    bool mTestMode = false;

    bool operator==(const Inputs &other) const
    {
        return mDataHome == other.mDataHome && mDataDirs == other.mDataDirs && mHome == other.mHome
            && mTestMode == other.mTestMode;
    }
};

Inputs currentInputs()
{
    // qgetenv() gives a null array for an unset variable, and that compares equal to an empty one,
    // so going from unset to empty is no change.
    return {qgetenv("XDG_DATA_HOME"), qgetenv("XDG_DATA_DIRS"), qgetenv("HOME"),
        QStandardPaths::isTestModeEnabled()};
}

} // namespace

QStringList zefGenericDataLocations()
{
    static QMutex mutex;
    static bool known = false;
    static Inputs inputs;
    static QStringList locations;
    const Inputs now = currentInputs();
    QMutexLocker lock(&mutex);
    // Without known, a first call with all three variables unset and test mode off would match the
    // default inputs and return the empty list.
    if (!known || !(now == inputs)) {
        locations = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
        inputs = now;
        known = true;
    }
    // The copy is taken while the lock is still held.
    return locations;
}
