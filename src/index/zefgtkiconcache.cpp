// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "index/zefgtkiconcache_p.h"

#include "index/zeffolderclock_p.h"

#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// GTK's name hash, over signed chars.
quint32 iconNameHash(const QByteArray &name)
{
    // Bytes above 127 count as negative here, and unsigned arithmetic wraps. Each step is h * 31 +
    // byte: "ab" gives 97 * 31 + 98 = 3105. Any other result would send lookups to the wrong
    // bucket.
    const signed char *p = reinterpret_cast<const signed char *>(name.constData());
    quint32 h = quint32(*p);
    if (h) {
        for (++p; *p; ++p)
            h = (h << 5) - h + quint32(*p);
    }
    return h;
}

} // namespace

std::shared_ptr<const ZefGtkIconCache> ZefGtkIconCache::open(const QByteArray &themeFolder)
{
    const QByteArray path = themeFolder + "/icon-theme.cache";
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info;
    // The constructor is private, so std::make_shared cannot call it.
    std::shared_ptr<ZefGtkIconCache> cache(new ZefGtkIconCache);
    // The 12 bytes are the fixed header that readHeader() reads first. The upper limit keeps the
    // size within quint32 and leaves room to add small offsets to a checked position without
    // wrapping.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 12
        && info.st_size < 0x7fffffff) {
        cache->mFile = ZefMappedFile::map(fd, info.st_size);
        cache->mSize = quint32(cache->mFile.size());
        cache->mModifiedNs = zefNanoseconds(info.st_mtim);
    }
    ::close(fd);
    if (cache->mFile.isNull() || !cache->readHeader())
        return nullptr;
    return cache;
}

bool ZefGtkIconCache::readHeader()
{
    quint16 major = 0, minor = 0;
    quint32 dirList = 0, dirCount = 0;
    // The order matters: reading the count at mHashOffset proves that mHashOffset + 4 lies within
    // the file, so the subtraction after it cannot wrap. Dividing the space left avoids overflow
    // in 4 * count: with 100 bytes and an offset of 12, at most 21 buckets pass. Folder counts
    // stop at 0xffff because lookup() reads folder indexes as 16 bits.
    if (!u16(0, &major) || !u16(2, &minor) || major != 1 || minor != 0 || !u32(4, &mHashOffset)
        || !u32(8, &dirList) || !u32(mHashOffset, &mBucketCount) || mBucketCount == 0
        || mBucketCount > (mSize - mHashOffset - 4) / 4 || !u32(dirList, &dirCount)
        || dirCount > (mSize - dirList - 4) / 4 || dirCount > 0xffff)
        return false;
    for (quint32 i = 0; i < dirCount; ++i) {
        quint32 at = 0;
        QByteArray dir;
        if (!u32(dirList + 4 + 4 * i, &at) || !text(at, &dir))
            return false;
        mDirs.insert(dir, int(i));
    }
    return true;
}

bool ZefGtkIconCache::u16(quint32 at, quint16 *out) const
{
    // Compared by subtraction, since at + 2 would wrap to 1 for an offset of 0xffffffff.
    if (at > mSize || mSize - at < 2)
        return false;
    const uchar *bytes = data() + at;
    *out = quint16(bytes[0] << 8 | bytes[1]);
    return true;
}

bool ZefGtkIconCache::u32(quint32 at, quint32 *out) const
{
    if (at > mSize || mSize - at < 4)
        return false;
    const uchar *bytes = data() + at;
    *out = quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8
        | quint32(bytes[3]);
    return true;
}

bool ZefGtkIconCache::text(quint32 at, QByteArray *out) const
{
    if (at >= mSize)
        return false;
    const void *end = std::memchr(data() + at, 0, mSize - at);
    if (!end)
        return false;
    *out = QByteArray(reinterpret_cast<const char *>(data() + at),
        int(static_cast<const uchar *>(end) - (data() + at)));
    return true;
}

bool ZefGtkIconCache::sameText(quint32 at, const QByteArray &expected) const
{
    const quint32 length = quint32(expected.size());
    // Strictly more than length bytes must remain, for the closing NUL. Checking that NUL keeps
    // "edit" from matching "edit-copy".
    return at < mSize && mSize - at > length
        && std::memcmp(data() + at, expected.constData(), length) == 0 && data()[at + length] == 0;
}

bool ZefGtkIconCache::firstIcon(const QByteArray &iconName, quint32 *icon) const
{
    if (iconName.isEmpty()) {
        *icon = 0xffffffffu; // GTK never lists a name without characters
        // True with the end-of-chain value makes lookup() report no folders rather than damage.
        return true;
    }
    const quint32 bucket = iconNameHash(iconName) % mBucketCount;
    return u32(mHashOffset + 4 + 4 * bucket, icon);
}
