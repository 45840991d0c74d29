// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONENGINE_P_H
#define ZEFICONENGINE_P_H

#include "zeficoncolors.h"
#include "zeficonloader.h"

#include <QPointer>
#include <QString>

#include <optional>

// Internal to ZefIconThemes, never installed, free to change.

/// What one ZefIconEngine holds beside its name and overlays: the loader, the colours, and
/// the file the icon was last found under.
class ZefIconEnginePrivate
{
public:
    ZefIconEnginePrivate(ZefIconLoader *iconLoader, const std::optional<ZefIconColors> &colors)
        : mIconLoader(iconLoader)
        , mColors(colors)
    { }

    /// Whether the loader is alive and finds @p iconName.
    bool iconExists(const QString &iconName) const;
    void setActualIconPath(const QString &path);

    QPointer<ZefIconLoader> mIconLoader;
    /// The colour set given by the caller, shared with it; none for the loader's own choice.
    const std::optional<ZefIconColors> mColors;
    /// Base name of the file the icon was last found under; empty until iconName() asks.
    QString mActualIconName;
    /// The file mActualIconName was taken from, so that a repaint of the same file costs no
    /// file-name parsing.
    QString mActualIconPath;
};

#endif
