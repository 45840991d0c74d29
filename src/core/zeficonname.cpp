// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "core/zeficonname_p.h"

#include "core/zeficonthemes_debug.h"

namespace {

// Real icon names stay below 100 characters; a path may be as long as the system allows.
constexpr int kLongestName = 1024;

// Walks the UTF-16 units once and stops at the first bad one; an empty name passes.
bool spellable(const QString &name)
{
    const QChar *chars = name.constData();
    const int size = name.size();
    for (int i = 0; i < size; ++i) {
        const QChar c = chars[i];
        if (c.isNull())
            return false;
        // A high surrogate followed by a low one is a single character, so the low half is skipped
        // here; otherwise the next round would reject it as lone.
        if (c.isHighSurrogate() && i + 1 < size && chars[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return false;
    }
    return true;
}

} // namespace

bool zefIsUsableIconName(const QString &name)
{
    // Paths escape the length limit but not the spelling check. Without a leading slash, 1024
    // units pass and 1025 fail.
    const bool path = name.startsWith(QLatin1Char('/'));
    if (!path && name.size() > kLongestName) {
        qCDebug(ZEFICONTHEMES) << "Not an icon name: longer than" << kLongestName
                               << "characters:" << name.left(64);
        return false;
    }
    if (!spellable(name)) {
        qCDebug(ZEFICONTHEMES) << "Not an icon name: it holds a NUL or a lone surrogate:"
                               << name.left(64);
        return false;
    }
    return true;
}
