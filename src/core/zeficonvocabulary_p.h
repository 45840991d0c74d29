// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONVOCABULARY_P_H
#define ZEFICONVOCABULARY_P_H

#include "zeficonloader.h"

// Internal to ZefIconThemes, never installed.

/// The configuration names of the theme groups Desktop to Dialog, indexed by group. They
/// prefix the "<name>Icons" settings groups and the "<name>Default"/"<name>Sizes" index keys.
constexpr const char *zefGroupNames[ZefIconLoader::LastGroup]
    = {"Desktop", "Toolbar", "MainToolbar", "Small", "Panel", "Dialog"};

/// The configuration names of the states that have effect settings.
constexpr const char *zefStateNames[ZefIconLoader::SelectedState]
    = {"Default", "Active", "Disabled"};

/// True for Desktop to Dialog; the unsigned comparison puts negative values outside.
constexpr bool zefIsThemeGroup(int group)
{
    return unsigned(group) < unsigned(ZefIconLoader::LastGroup);
}

#endif
