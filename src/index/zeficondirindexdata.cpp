// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "index/zeficondirindexdata_p.h"

// Answers of the index start by building a Lock, which takes the mutex, brings the records up to
// date once per lookup scope and marks that scope as the current one until it is let go. The test
// helpers take the bare mutex instead, so they neither number a scope nor drain events.
ZefIconDirIndexData *ZefIconDirIndexData::self()
{
    static ZefIconDirIndexData data;
    return &data;
}

ZefIconDirIndexData::Lock::Lock(ZefIconDirIndexData *data, ZefLookupScope &scope)
    : mData(data)
    , mLock(data->mMutex)
{
    // Must come first: it gives a new scope its number, which would still be 0 in the next line.
    data->takeInChangesLocked(scope);
    data->mRecords.setScope(scope.mNumber);
}

void ZefIconDirIndexData::Lock::unlock()
{
    // The destructor calls this again after an early unlock, when another thread may already have
    // set its own scope.
    if (!mLock.owns_lock())
        return;
    mData->mRecords.setScope(0);
    mLock.unlock();
}

ZefIconDirIndexData::Lock ZefIconDirIndexData::lockInScope(ZefLookupScope &scope)
{
    return Lock(this, scope);
}

// The changes are taken in when the lookup first asks the index, so that a scope held by a
// call that never asks it costs nothing.
void ZefIconDirIndexData::takeInChangesLocked(ZefLookupScope &scope)
{
    if (scope.mNumber != 0)
        return;
    // Counting up before use makes the first scope 1, leaving 0 to mean not yet numbered here and
    // no scope in unlock().
    scope.mNumber = ++mScopes;
    if (mStore.isLost())
        mRecords.invalidateAll();
    mRecords.drain();
}

void ZefIconDirIndexData::setWatchingForTests(bool watching)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mWatches.setWatching(watching);
    mRecords.invalidateAll();
}

int ZefIconDirIndexData::countInForTests(ZefFolderRecord::State state)
{
    // Without a drain, the count shows the records as they were last left, with pending folder
    // changes not yet applied.
    std::lock_guard<std::mutex> lock(mMutex);
    return mRecords.countInForTests(state);
}

ZefFolderRecord::State ZefIconDirIndexData::stateOfForTests(const QByteArray &folder)
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mRecords.stateOfForTests(folder);
}

qint64 ZefIconDirIndexData::memoryUsageForTests()
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mPool.memoryUsage() + mRecords.memoryUsage();
}
