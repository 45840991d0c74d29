// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFFOLDERSTOREFORMAT_P_H
#define ZEFFOLDERSTOREFORMAT_P_H

#include "index/zeffolderstore_p.h"

#include <algorithm>

// Internal to ZefIconThemes, never installed: the layout of the folder store's file, shared by
// its reader and its writer.

namespace ZefFolderFormat {

constexpr char kMagic[8] = {'Z', 'E', 'F', 'F', 'O', 'L', 'D', '2'};
// Written in the machine's own byte order; a file from another order fails this mark.
constexpr quint32 kByteOrderMark = 0x01020304;
// 2: a checksum, a hash key, and names without their hash. Older files are not read, and the
// next write replaces them.
constexpr quint32 kVersion = 2;
// Far above any set of themes; a larger file is not someone's icon folders.
constexpr qint64 kMaxFileSize = 256 * 1024 * 1024;
// Postings keep the folder above four bits of kind.
constexpr quint32 kMaxFolders = 1u << 27;
// A slot keeps a name's id + 1 in its low 24 bits and the low eight bits of the name's hash
// above them, which tell most other names apart without reading them; the hash's high bits
// choose the slot.
constexpr quint32 kMaxSlots = 1u << 24;
constexpr int kTagShift = 24;
// Linux's NAME_MAX.
constexpr quint32 kMaxNameLength = 255;
// The bounds of an honest table at half load, with room: its longest probe run is about 60
// slots for four million names, and a miss probes 2.5 slots on average.
constexpr quint32 kMaxProbeRun = 128;
constexpr quint64 kMaxMeanMissProbes = 4;
// A writer whose table breaks them (about never) draws another key.
constexpr int kKeyAttempts = 8;

// The slot of @p hash among @p slotCount: its high bits scaled, so that the table needs no
// power of two and takes twice the names, not up to four times.
inline quint32 homeSlot(quint32 hash, quint32 slotCount)
{
    return quint32((quint64(hash) * slotCount) >> 32);
}

inline quint32 slotValue(quint32 hash, quint32 id) { return (hash & 0xff) << kTagShift | (id + 1); }

inline quint64 aligned(quint64 offset) { return (offset + 7) & ~quint64(7); }

// The probe runs of @p slots, each ended by an empty slot: none longer than an honest table
// may have, misses as cheap on average as there, and no more names than the file has. A slot
// of a name past them is skipped by every probe.
inline bool slotsWithinBounds(const quint32 *slots, quint32 slotCount, quint32 nameCount)
{
    const quint32 *end = slots + slotCount;
    const quint32 *empty = std::find(slots, end, 0u);
    if (empty == end)
        return false;
    // A miss that starts at the k-th slot of a run probes the rest of the run and its end:
    // over all starts, each occupied slot counts once for every slot before it in its run,
    // and once for itself. Walked from an empty slot round to it, so that a run across the
    // end counts as one; without branches, since runs end at random.
    quint64 occupied = 0;
    quint64 missProbes = 0;
    quint64 longest = 0;
    quint64 run = 0;
    const auto walk = [&](const quint32 *from, const quint32 *to) {
        for (const quint32 *at = from; at != to; ++at) {
            const quint64 taken = *at != 0;
            run = (run + 1) & (0 - taken);
            missProbes += run;
            longest = std::max(longest, run);
            occupied += taken;
        }
    };
    walk(empty + 1, end);
    walk(slots, empty + 1);
    return occupied == nameCount && longest <= kMaxProbeRun
        && missProbes <= (kMaxMeanMissProbes - 1) * slotCount;
}

} // namespace ZefFolderFormat

struct ZefFolderStore::Header
{
    char magic[8];
    quint32 byteOrder;
    quint32 version;
    quint64 fileSize;
    quint32 checksum; // CRC-32 of every byte after it
    quint32 folderCount;
    quint64 key[2];
    quint32 nameCount;
    quint32 slotCount;
    quint32 postingCount;
    quint32 poolSize;
    quint64 folders;
    quint64 names; // nameCount + 1 of them, the last marking where the others end
    quint64 slots; // 0 empty, else slotValue()
    quint64 postings;
    quint64 pool;
};

#endif
