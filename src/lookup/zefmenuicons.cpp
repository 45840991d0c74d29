// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeficontheme.h"

#include <QAction>
#include <QIcon>

#include <initializer_list>

namespace {

// Gives the actions of a text context menu their theme icons, chosen purely by position in the
// list.
struct MenuIcon
{
    int mAction;
    const char *mIcon;
};

void assignIcons(const QList<QAction *> &actions, std::initializer_list<MenuIcon> icons)
{
    for (const MenuIcon &entry : icons) {
        // A null action is skipped, but the index is not checked here: callers must first make
        // sure the list is long enough.
        if (QAction *action = actions[entry.mAction])
            action->setIcon(QIcon::fromTheme(QLatin1String(entry.mIcon)));
    }
}

} // namespace

void ZefIconTheme::assignIconsToContextMenu(ContextMenus type, QList<QAction *> actions)
{
    switch (type) {
    case TextEditor:
        // The highest position used is 9, so a list of nine actions is left untouched and longer
        // ones keep their extras unchanged.
        if (actions.size() < 10)
            return;
        // Actions 2 and 8 are separators.
        assignIcons(actions,
            {{0, "edit-undo"}, {1, "edit-redo"}, {3, "edit-cut"}, {4, "edit-copy"},
                {5, "edit-paste"}, {7, "edit-clear"}, {6, "edit-delete"}, {9, "edit-select-all"}});
        return;
    case ReadOnlyText:
        if (actions.isEmpty())
            return;
        assignIcons(actions, {{0, "edit-copy"}});
        return;
    }
}
