// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFFULLFILESYSTEM_H
#define ZEFFULLFILESYSTEM_H

#include <QFile>
#include <QTemporaryDir>

#include <sys/mount.h>

/// A tmpfs of 64 KiB, filled to the last block, mounted for one scope; unmounted() when this
/// process may not mount file systems.
struct FullFileSystem
{
    FullFileSystem()
    {
        mMounted
            = ::mount("tmpfs", QFile::encodeName(mDir.path()).constData(), "tmpfs", 0, "size=64k")
            == 0;
        if (!mMounted)
            return;
        QFile fill(mDir.path() + QLatin1String("/fill"));
        if (fill.open(QIODevice::WriteOnly)) {
            const QByteArray block(4096, 'f');
            while (fill.write(block) == block.size() && fill.flush()) { }
        }
    }
    ~FullFileSystem()
    {
        if (mMounted)
            ::umount(QFile::encodeName(mDir.path()).constData());
    }
    bool unmounted() const { return !mMounted; }
    QString path() const { return mDir.path(); }

    QTemporaryDir mDir;
    bool mMounted = false;
};

#endif
