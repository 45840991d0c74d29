// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "lookup/zeficonthemenode_p.h"

#include "zeficontheme.h"

// Forwards each lookup to the one theme the node owns; the list queries append to the caller's
// list, keeping what it already holds.
ZefIconThemeNode::ZefIconThemeNode(std::unique_ptr<ZefIconTheme> theme)
    : theme(std::move(theme))
{ }

// Defined here because deleting the theme needs its complete type, which the header only declares.
ZefIconThemeNode::~ZefIconThemeNode() = default;

QString ZefIconThemeNode::findIcon(
    const QString &name, int size, ZefIconLoader::MatchType match) const
{
    return theme->iconPath(name, size, match);
}

void ZefIconThemeNode::queryIcons(
    QStringList *result, int size, ZefIconLoader::Context context) const
{
    *result += theme->queryIcons(size, context);
}

void ZefIconThemeNode::queryIconsByContext(
    QStringList *result, int size, ZefIconLoader::Context context) const
{
    *result += theme->queryIconsByContext(size, context);
}
