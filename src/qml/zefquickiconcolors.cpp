// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zefquickiconcolors.h"

#include <zeficoncolors.h>

#include <algorithm>

// Holds one optional replacement colour per role, an invalid QColor meaning that the role is not
// replaced, and reports real changes through one shared signal. applyTo() lays just the valid
// colours over a ZefIconColors.
ZefQuickIconColors::ZefQuickIconColors(QObject *parent)
    : QObject(parent)
{ }

void ZefQuickIconColors::setColor(Role role, const QColor &color)
{
    if (role < 0 || role >= RoleCount || mColors[role] == color)
        return;
    mColors[role] = color;
    Q_EMIT changed();
}

bool ZefQuickIconColors::overridesAny() const
{
    return std::any_of(
        mColors.cbegin(), mColors.cend(), [](const QColor &c) { return c.isValid(); });
}

void ZefQuickIconColors::applyTo(ZefIconColors &colors) const
{
    using Setter = void (ZefIconColors::*)(const QColor &);
    // Indexed by Role, so the order must follow the enum: Highlight is 2 and setHighlight is entry
    // 2. A role added without a setter would leave a null member pointer here.
    static constexpr std::array<Setter, RoleCount> sSetters
        = {&ZefIconColors::setText, &ZefIconColors::setBackground, &ZefIconColors::setHighlight,
            &ZefIconColors::setHighlightedText, &ZefIconColors::setPositiveText,
            &ZefIconColors::setNeutralText, &ZefIconColors::setNegativeText,
            &ZefIconColors::setActiveText};
    for (int role = 0; role < RoleCount; ++role) {
        if (mColors[role].isValid())
            (colors.*sSetters[role])(mColors[role]);
    }
}
