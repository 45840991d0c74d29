// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFDIRLISTING_P_H
#define ZEFDIRLISTING_P_H

#include <QtGlobal>

#include <cstddef>
#include <cstring>

#include <sys/syscall.h>
#include <unistd.h>

// Internal to ZefIconThemes, never installed.

/// The fixed head of one record that getdents64() writes, the kernel's struct linux_dirent64
/// without its name: the NUL-terminated name follows @c type.
struct ZefLinuxDirent
{
    quint64 inode;
    qint64 offset;
    unsigned short reclen;
    unsigned char type;
};

/// Whether the entry @p name of @p length bytes is "." or "..".
inline bool zefIsDotEntry(const char *name, size_t length)
{
    return (length == 1 && name[0] == '.') || (length == 2 && name[0] == '.' && name[1] == '.');
}

/// Reads the whole of the open folder @p fd with getdents64(), @p size bytes of @p buffer at a
/// time, and calls @p entry(name, length, type) for each entry, "." and ".." included, in the
/// kernel's order: the name points into @p buffer and is valid during the call only, @p type is
/// a DT_ value. False when the kernel reports an error, after the entries read until then.
/// A template, so that each caller's loop compiles as if written out in place.
template <typename Entry> bool zefReadDirListing(int fd, char *buffer, size_t size, Entry entry)
{
    for (;;) {
        const long length = syscall(SYS_getdents64, fd, buffer, size);
        if (length == 0)
            return true;
        if (length < 0)
            return false;
        for (long at = 0; at < length;) {
            ZefLinuxDirent head;
            std::memcpy(&head, buffer + at, sizeof head);
            const char *name = buffer + at + offsetof(ZefLinuxDirent, type) + 1;
            at += head.reclen;
            entry(name, strnlen(name, head.reclen), head.type);
        }
    }
}

#endif
