// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "index/zefstorehandle_p.h"

#include "index/zeficondirindexdata_p.h"

const std::shared_ptr<const ZefFolderStore> &ZefStoreHandle::get(quint64 scope)
{
    if (!mOpened) {
        mOpened = true;
        mPath = mPersistent ? zefFolderStorePath() : QByteArray();
        if (!mPath.isEmpty()) {
            mStore = ZefFolderStore::open(mPath);
            zefPersistAtExit();
        }
    }
    // Once a lookup: it lasts far less than the kernel holds a writer off.
    if (mStore && (mCheckedScope != scope || scope == 0)) {
        mCheckedScope = scope;
        mStore->keepReadable();
    }
    return mStore;
}

void ZefStoreHandle::reset()
{
    mStore.reset();
    mOpened = false;
}
