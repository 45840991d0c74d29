// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONVOCABULARY_P_H
#define ZEFICONVOCABULARY_P_H

#include "zeficonloader.h"

#include <QtGlobal>

// Internal to ZefIconThemes, never installed.

/// The configuration names of the theme groups Desktop to Dialog, indexed by group. They
/// prefix the "<name>Icons" settings groups and the "<name>Default"/"<name>Sizes" index keys.
constexpr const char *zefGroupNames[ZefIconLoader::LastGroup]
    = {"Desktop", "Toolbar", "MainToolbar", "Small", "Panel", "Dialog"};

/// The configuration names of the states that have effect settings.
constexpr const char *zefStateNames[ZefIconLoader::SelectedState]
    = {"Default", "Active", "Disabled"};

/// Icon file suffixes in a lookup's order of preference, for a theme that names none and for the
/// application's pictures. Bitmaps come first, since they are drawn for their size.
inline constexpr const char *kZefPreferredIconSuffixes[] = {".png", ".svgz", ".svg", ".xpm"};

/// Icon file suffixes in the order Qt tries them in its fallback folders, so that both find the
/// same file there; listings, where the order does not matter, use it too.
inline constexpr const char *kZefIconSuffixes[] = {".png", ".svg", ".svgz", ".xpm"};

/// True for Desktop to Dialog; the unsigned comparison puts negative values outside.
constexpr bool zefIsThemeGroup(int group)
{
    return unsigned(group) < unsigned(ZefIconLoader::LastGroup);
}

/// True for DefaultState to SelectedState; the unsigned comparison puts negative values outside.
constexpr bool zefIsIconState(int state)
{
    return unsigned(state) < unsigned(ZefIconLoader::LastState);
}

/// True for a @p state of ZefIconLoader::States; otherwise false, with the invalid-state message
/// as a warning on the library's category.
bool zefCheckState(int state);

/// Which values a caller takes for a group, besides the theme groups Desktop to Dialog.
enum class ZefGroupRange {
    ThemeGroups, ///< nothing else
    OrNoGroup, ///< NoGroup
    OrNoGroupOrUser, ///< NoGroup and User
    OrSize, ///< every value below LastGroup: the negative ones are sizes
};

/// The wordings of the invalid-group message. Each caller keeps the one it has always written,
/// which callers' logs and tests know.
enum class ZefGroupText {
    /// "Invalid icon group: <group> , should be one of ZefIconLoader::Group", the group by name.
    Named,
    /// Named, with a second blank after the colon.
    NamedWideColon,
    /// Named, with the group as a plain number.
    Numbered,
    /// "Invalid icon group: <number>" alone.
    NumberOnly,
};

/// True for a @p group within @p range; otherwise false, with the invalid-group message worded
/// as @p text on the library's category at @p level (QtDebugMsg or QtWarningMsg).
bool zefCheckGroup(int group, ZefGroupRange range, QtMsgType level, ZefGroupText text);

#endif
