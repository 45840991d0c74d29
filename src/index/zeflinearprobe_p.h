// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFLINEARPROBE_P_H
#define ZEFLINEARPROBE_P_H

#include <cstddef>

// Internal to ZefIconThemes, never installed.

// The walk of every open-addressing table of the index, in memory and in the stored listings:
// from the slot a name's hash chooses, one slot on at a time and round at the end, up to the
// first empty slot. Each table keeps its own way from hash to first slot, since a stored one
// must find what earlier processes filed.

/// The slot among the @p count at @p slots where a walk from @p home stops: the first that
/// holds @p empty or a value @p matches(value) takes. @p count when a whole round meets
/// neither, which only a damaged stored table can do.
template <typename Slot, typename Matches>
size_t zefProbe(const Slot *slots, size_t count, size_t home, Slot empty, Matches matches)
{
    size_t at = home;
    for (size_t step = 0; step < count; ++step) {
        if (slots[at] == empty || matches(slots[at]))
            return at;
        at = at + 1 == count ? 0 : at + 1;
    }
    return count;
}

/// The first slot holding @p empty from @p home on, where a new value goes; the table has one.
template <typename Slot>
size_t zefProbeVacancy(const Slot *slots, size_t count, size_t home, Slot empty)
{
    return zefProbe(slots, count, home, empty, [](Slot) { return false; });
}

#endif
