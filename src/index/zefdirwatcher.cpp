// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "index/zefdirwatcher_p.h"

#include <cerrno>
#include <climits>
#include <cstring>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Entry changes only: asking for attribute changes as well makes the kernel mark every
// cached entry of the folder, which costs as much as reading a large folder. A folder's own
// mode is watched through its parent instead, whose entries are few.
constexpr uint32_t kEntryMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF
    | IN_MOVE_SELF | IN_ONLYDIR | IN_MASK_ADD;
constexpr uint32_t kAttributeMask
    = IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_MASK_ADD;

} // namespace

ZefDirWatcher::ZefDirWatcher()
    : mFd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{ }

ZefDirWatcher::~ZefDirWatcher()
{
    if (mFd >= 0)
        close(mFd);
}

int ZefDirWatcher::addWatch(const QByteArray &path, int *error)
{
    if (mFd < 0) {
        *error = ENOSYS;
        return -1;
    }
    const int wd = inotify_add_watch(mFd, path.constData(), kEntryMask);
    *error = wd < 0 ? errno : 0;
    return wd;
}

int ZefDirWatcher::addAttributeWatch(const QByteArray &path)
{
    return mFd < 0 ? -1 : inotify_add_watch(mFd, path.constData(), kAttributeMask);
}

bool ZefDirWatcher::drain(std::vector<ZefDirEvent> *events)
{
    if (mFd < 0)
        return true;
    alignas(struct inotify_event) char buffer[64 * 1024];
    bool complete = true;
    for (;;) {
        const ssize_t length = read(mFd, buffer, sizeof buffer);
        if (length <= 0)
            break; // EAGAIN: nothing (more) happened
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= length;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            const char *name = buffer + at + sizeof(inotify_event);
            at += sizeof(inotify_event) + event.len;
            if (event.mask & IN_Q_OVERFLOW)
                complete = false;
            else if (event.wd >= 0 && (event.mask & IN_ATTRIB) && event.len > 0)
                events->push_back(
                    {event.wd, QByteArray(name, int(qstrnlen(name, event.len))), false});
            else if (event.wd >= 0)
                events->push_back({event.wd, QByteArray(),
                    (event.mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) != 0});
        }
        if (size_t(length) < sizeof buffer - sizeof(inotify_event) - NAME_MAX - 1)
            break; // a short read took all there was
    }
    return complete;
}
