// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "index/zeffolderwatches_p.h"

#include <sys/stat.h>

// Watches before the folder is read or dated: a change in between is then seen twice rather
// than never.
int ZefFolderWatches::watch(const QByteArray &folder, int *error)
{
    if (!mWatching)
        return -1;
    if (!mWatcher)
        mWatcher = std::make_unique<ZefDirWatcher>();
    return mWatcher->addWatch(folder, error);
}

ZefFolderWatches::Attached ZefFolderWatches::attach(int record, const QByteArray &folder, int wd)
{
    const int parentWd = wd >= 0 && folder != "/" ? parentWatch(zefParentFolder(folder)) : -1;
    // Where the parent cannot tell, the folder's own watch takes its mode too, at the price of
    // marking the folder's own cached entries once.
    const bool modeWatched
        = parentWd >= 0 || (wd >= 0 && mWatcher->addAttributeWatch(folder) == wd);
    if (wd >= 0)
        mWatchRecords[wd].append(record);
    if (parentWd >= 0)
        mChildRecords[parentWd].append(record);
    return {parentWd, modeWatched};
}

void ZefFolderWatches::detach(int record, int wd, int parentWd)
{
    forget(&mWatchRecords, wd, record);
    forget(&mChildRecords, parentWd, record);
}

bool ZefFolderWatches::takeEvents(std::vector<ZefDirEvent> *events)
{
    return !mWatcher || mWatcher->drain(events);
}

// The folder's own mode decides whether its names can be reached; it is seen through the
// parent's attribute watch. That watch makes the kernel mark every cached entry of the
// parent, so a large parent (a user's home, /tmp, a theme of thousands of sections) is not
// watched.
int ZefFolderWatches::parentWatch(const QByteArray &parent)
{
    const auto known = mParentWatches.constFind(parent);
    if (known != mParentWatches.constEnd())
        return *known;
    struct stat info;
    const bool small = stat(parent.constData(), &info) == 0 && info.st_size <= kZefSmallFolderBytes;
    const int wd = small ? mWatcher->addAttributeWatch(parent) : -1;
    mParentWatches.insert(parent, wd);
    return wd;
}

ZefWatchedRecords ZefFolderWatches::forgetParent(int wd)
{
    for (auto it = mParentWatches.begin(); it != mParentWatches.end();) {
        if (*it == wd)
            it = mParentWatches.erase(it);
        else
            ++it;
    }
    return mChildRecords.value(wd);
}

void ZefFolderWatches::forget(QHash<int, ZefWatchedRecords> *watches, int wd, int record)
{
    auto found = watches->find(wd);
    if (found == watches->end())
        return;
    for (int i = 0; i < found->size(); ++i) {
        if (found->at(i) == record) {
            found->remove(i);
            break;
        }
    }
    if (found->isEmpty())
        watches->erase(found);
}
