// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeficonengineplugin.h"

#include "zeficonengine.h"
#include "zeficonloader.h"

// Gives Qt a new engine on the global loader, without overlays or colours of its own.
QIconEngine *ZefIconEnginePlugin::create(const QString &filename)
{
    return new ZefIconEngine(filename, ZefIconLoader::global());
}
