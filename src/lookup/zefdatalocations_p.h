// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFDATALOCATIONS_P_H
#define ZEFDATALOCATIONS_P_H

#include <QStringList>

// Internal to ZefIconThemes, never installed.

/// QStandardPaths::standardLocations(GenericDataLocation), worked out again only when one of
/// the variables it depends on has changed. Thread-safe.
QStringList zefGenericDataLocations();

#endif
