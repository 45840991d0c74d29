// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONCHANGELISTENER_P_H
#define ZEFICONCHANGELISTENER_P_H

#include "zeficonloader.h"
#include "zeficonthemes_export.h"

#include <QObject>

// Internal to ZefIconThemes, never installed.

/// The process's subscription to icon change notifications on the session bus, which all
/// loaders share.
class ZEFICONTHEMES_TESTS_EXPORT ZefIconChangeListener : public QObject
{
    Q_OBJECT

public:
    /// Subscribes at once, so that no change sent after it is missed.
    ZefIconChangeListener();

    /// The process-wide object, created on first use.
    static ZefIconChangeListener *self();

    /// Broadcasts the change signal of @p group on the session bus, without waiting. Without a
    /// bus it does nothing, and warns the first time.
    void emitChange(ZefIconLoader::Group group);

Q_SIGNALS:
    /// A change signal arrived from the session bus, sent by any process, this one included.
    void iconChanged(int group);
};

#endif
