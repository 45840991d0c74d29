// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "core/zeficonvocabulary_p.h"

#include "core/zeficonthemes_debug.h"

#include <QDebug>

namespace {

// Every range accepts the theme groups, and the wider ones add to them. NoGroup and User are
// compared by name because zefIsThemeGroup() covers only 0 up to LastGroup.
bool inRange(int group, ZefGroupRange range)
{
    switch (range) {
    case ZefGroupRange::ThemeGroups:
        return zefIsThemeGroup(group);
    case ZefGroupRange::OrNoGroup:
        return group == ZefIconLoader::NoGroup || zefIsThemeGroup(group);
    case ZefGroupRange::OrNoGroupOrUser:
        return group == ZefIconLoader::NoGroup || group == ZefIconLoader::User
            || zefIsThemeGroup(group);
    case ZefGroupRange::OrSize:
        // There is no lower bound, so -48 passes here, while zefIsThemeGroup(-48) wraps to a huge
        // unsigned value and fails.
        return group < ZefIconLoader::LastGroup;
    }
    return false;
}

} // namespace

bool zefCheckState(int state)
{
    if (zefIsIconState(state))
        return true;
    qCWarning(ZEFICONTHEMES) << "Invalid icon state:" << state
                             << ", should be one of ZefIconLoader::States";
    return false;
}

bool zefCheckGroup(int group, ZefGroupRange range, QtMsgType level, ZefGroupText text)
{
    if (inRange(group, range))
        return true;
    // The level is known only at run time, whereas qCWarning() and qCDebug() each fix theirs, so
    // the category is checked by hand.
    const QLoggingCategory &category = ZEFICONTHEMES();
    if (!category.isEnabled(level))
        return false;
    QMessageLogger logger(
        QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC, category.categoryName());
    // QDebug sends its text when destroyed, so the pieces streamed below leave as one message on
    // return.
    QDebug out = level == QtWarningMsg ? logger.warning() : logger.debug();
    // QDebug adds a blank after each item, so the wide text's own trailing blank makes two.
    out << (text == ZefGroupText::NamedWideColon ? "Invalid icon group: " : "Invalid icon group:");
    if (text == ZefGroupText::Numbered || text == ZefGroupText::NumberOnly)
        out << group;
    else
        out << ZefIconLoader::Group(group);
    if (text != ZefGroupText::NumberOnly)
        out << ", should be one of ZefIconLoader::Group";
    return false;
}
