// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "index/zeficonnametable_p.h"

// Gives each distinct byte string a small integer id, its position in the name vector. A new name
// puts its bytes in the pool and its id in the first empty slot from its home; a known one gets
// its old id back. Growing rebuilds only the slots from the stored hashes, so ids stay valid.
int ZefIconNameTable::intern(const char *name, int length)
{
    const quint32 nameHash = hash(name, length);
    const int found = find(name, length, nameHash);
    if (found >= 0)
        return found;
    // Stays under three quarters full, so that a probe always meets an empty slot: with 1024
    // slots, the 768th name doubles them first. The empty table grows here too, as 4 >= 0.
    if ((mNames.size() + 1) * 4 >= mSlots.size() * 3)
        grow();
    const int id = int(mNames.size());
    mNames.push_back({quint32(mPool.size()), quint32(length), nameHash, {}});
    mPool.append(name, length);
    mSlots[vacancy(nameHash)] = id;
    return id;
}

size_t ZefIconNameTable::vacancy(quint32 nameHash) const
{
    return zefProbeVacancy(mSlots.data(), mSlots.size(), home(nameHash), -1);
}

void ZefIconNameTable::grow()
{
    // The size stays a power of two because home() masks with size - 1.
    const size_t size = mSlots.empty() ? 1024 : mSlots.size() * 2;
    mSlots.assign(size, -1);
    for (size_t id = 0; id < mNames.size(); ++id)
        mSlots[vacancy(mNames[id].hash)] = qint32(id);
}

qint64 ZefIconNameTable::memoryUsage() const
{
    qint64 bytes = mPool.capacity() + qint64(mSlots.capacity()) * 4
        + qint64(mNames.capacity()) * sizeof(ZefIndexedName);
    for (const ZefIndexedName &name : mNames) {
        if (name.postings.capacity() > 2)
            bytes += name.postings.capacity() * qint64(sizeof(ZefPosting));
    }
    return bytes;
}
