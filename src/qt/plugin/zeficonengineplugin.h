// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONENGINEPLUGIN_H
#define ZEFICONENGINEPLUGIN_H

#include <QIconEnginePlugin>

/// Recreates the icons of ZefIconEngine when Qt reads a streamed QIcon with the engine key
/// "ZefIconEngine".
class ZefIconEnginePlugin : public QIconEnginePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QIconEngineFactoryInterface_iid FILE "zeficonengineplugin.json")

public:
    /// An engine for the icon named @p filename on the process-wide loader; Qt then reads the
    /// streamed name and overlays into it.
    QIconEngine *create(const QString &filename = QString()) override;
};

#endif
