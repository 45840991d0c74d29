// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "index/zeffolderclock_p.h"

#include <linux/magic.h>
#include <sys/vfs.h>

namespace {

// Not in every kernel's headers.
constexpr qint64 kZfsMagic = 0x2fc12fc1;
constexpr qint64 kBcachefsMagic = 0xca451a4e;

} // namespace

bool zefHasFineTimes(qint64 fsType)
{
    // Overlays, network and FUSE file systems keep what lies beneath them: unknown.
    switch (fsType) {
    case EXT4_SUPER_MAGIC: // with small inodes its times are whole seconds, which they show
    case BTRFS_SUPER_MAGIC:
    case XFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
    case F2FS_SUPER_MAGIC:
    case NILFS_SUPER_MAGIC:
    case kZfsMagic:
    case kBcachefsMagic:
        return true;
    default:
        return false;
    }
}

bool ZefFolderClock::isSettled(const QByteArray &path, quint64 dev, qint64 mtimeNs) const
{
    auto known = mTypes.find(dev);
    if (known == mTypes.end()) {
        struct statfs info;
        known = mTypes.insert(dev, statfs(path.constData(), &info) == 0 ? qint64(info.f_type) : 0);
    }
    return zefIsSettled(mtimeNs, zefTimeTickNs(*known, mtimeNs), zefNowNs());
}
