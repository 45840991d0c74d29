// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFMAPPEDFILE_P_H
#define ZEFMAPPEDFILE_P_H

#include "zeficonthemes_export.h"

#include <QtGlobal>

#include <cstddef>

// Internal to ZefIconThemes, never installed.

/// The bytes of a file, read-only in memory: mapped from the file itself, or read into memory
/// of their own. Given back to the system when the mapping goes. Not thread-safe while it
/// moves its bytes (copyInPlace(), zeroInPlace()); reading them is.
class ZEFICONTHEMES_TESTS_EXPORT ZefMappedFile
{
public:
    ZefMappedFile() = default;
    ZefMappedFile(ZefMappedFile &&other) noexcept;
    ZefMappedFile &operator=(ZefMappedFile &&other) noexcept;
    ~ZefMappedFile();

    /// The first @p size bytes of the open file @p fd, mapped shared, so that they stay the
    /// file's own; null when they cannot be mapped.
    static ZefMappedFile map(int fd, qint64 size);
    /// The first @p size bytes of the open file @p fd, read into memory of their own; null when
    /// the file gives fewer or no memory can be had.
    static ZefMappedFile read(int fd, qint64 size);

    bool isNull() const { return !mData; }
    const char *data() const { return mData; }
    qint64 size() const { return mSize; }

    /// Turns the bytes into a copy of their own at the same addresses, so that everything that
    /// points into them stays valid while the file changes; false, and the bytes unchanged,
    /// when no memory can be had.
    bool copyInPlace();
    /// Turns the bytes into zeros at the same addresses, for a file that is no longer as read.
    void zeroInPlace();
    /// Lets go of the pages of a mapped file that were read so far: they are read from the file
    /// again when next used, at no cost to what the bytes are. Bytes of their own are kept.
    void releasePages() const;

private:
    Q_DISABLE_COPY(ZefMappedFile)

    ZefMappedFile(void *data, qint64 size);

    const char *mData = nullptr;
    qint64 mSize = 0;
    size_t mLength = 0; // of the mapping: whole pages
    bool mMapped = false; // of the file itself, not bytes of their own
};

#endif
