// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "index/zefmappedfile_p.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// Rounds up to whole pages, the unit mappings are made and replaced in: with pages of 4096 bytes,
// 5000 gives 8192, 4096 stays and 0 stays 0.
size_t pageRounded(qint64 size)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    return (size_t(size) + page - 1) / page * page;
}

void *anonymousPages(size_t length)
{
    return mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
}

} // namespace

ZefMappedFile::ZefMappedFile(void *data, qint64 size)
    : mData(static_cast<const char *>(data))
    , mSize(size)
    , mLength(pageRounded(size))
{ }

ZefMappedFile::ZefMappedFile(ZefMappedFile &&other) noexcept
    : mData(std::exchange(other.mData, nullptr))
    , mSize(std::exchange(other.mSize, 0))
    , mLength(std::exchange(other.mLength, 0))
    , mMapped(std::exchange(other.mMapped, false))
{ }

// Swapping hands the old mapping to the other object, whose destructor unmaps it.
ZefMappedFile &ZefMappedFile::operator=(ZefMappedFile &&other) noexcept
{
    std::swap(mData, other.mData);
    std::swap(mSize, other.mSize);
    std::swap(mLength, other.mLength);
    std::swap(mMapped, other.mMapped);
    return *this;
}

ZefMappedFile::~ZefMappedFile()
{
    if (mData)
        munmap(const_cast<char *>(mData), mLength);
}

ZefMappedFile ZefMappedFile::map(int fd, qint64 size)
{
    void *data = mmap(nullptr, pageRounded(size), PROT_READ, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED)
        return ZefMappedFile();
    ZefMappedFile file(data, size);
    file.mMapped = true;
    return file;
}

ZefMappedFile ZefMappedFile::read(int fd, qint64 size)
{
    void *data = anonymousPages(pageRounded(size));
    if (data == MAP_FAILED)
        return ZefMappedFile();
    // Owns the pages before the first read, so that each early return below unmaps them.
    ZefMappedFile file(data, size);
    for (qint64 done = 0; done < size;) {
        const ssize_t got = pread(fd, static_cast<char *>(data) + done, size_t(size - done), done);
        if (got < 0 && errno == EINTR)
            continue;
        // 0 means the file ended before the wanted size, which fails like an error; a short read
        // just goes round again from where it stopped.
        if (got <= 0)
            return ZefMappedFile();
        done += got;
    }
    mprotect(data, file.mLength, PROT_READ);
    return file;
}

// Builds the copy elsewhere and makes it read-only first, then moves the finished pages over the
// old range. The address and length stay the same, so the destructor needs no change.
bool ZefMappedFile::copyInPlace()
{
    void *copy = anonymousPages(mLength);
    if (copy == MAP_FAILED)
        return false;
    std::memcpy(copy, mData, size_t(mSize));
    mprotect(copy, mLength, PROT_READ);
    if (mremap(copy, mLength, mLength, MREMAP_MAYMOVE | MREMAP_FIXED, const_cast<char *>(mData))
        == MAP_FAILED) {
        munmap(copy, mLength);
        return false;
    }
    // Keeps releasePages() off these pages from now on: dropped anonymous pages would read back as
    // zeros instead of coming from the file.
    mMapped = false;
    return true;
}

void ZefMappedFile::zeroInPlace()
{
    // MAP_FIXED replaces what is mapped at that address, and untouched anonymous pages read as
    // zeros, so nothing has to be written.
    const int over = MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED;
    mmap(const_cast<char *>(mData), mLength, PROT_READ, over, -1, 0);
    mMapped = false;
}

void ZefMappedFile::releasePages() const
{
    // Bytes of their own would be lost, not let go of.
    if (mMapped)
        madvise(const_cast<char *>(mData), mLength, MADV_DONTNEED);
}
