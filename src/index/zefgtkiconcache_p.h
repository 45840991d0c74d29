// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFGTKICONCACHE_P_H
#define ZEFGTKICONCACHE_P_H

#include "index/zefmappedfile_p.h"
#include "zeficonthemes_export.h"

#include <QByteArray>
#include <QHash>

#include <memory>

// Internal to ZefIconThemes, never installed.

/// A read-only mapping of the "icon-theme.cache" file that GTK's gtk-update-icon-cache writes
/// into a theme folder: for each icon name the theme folders holding it as a regular .png,
/// .svg or .xpm file. Every offset is checked before use; one bad offset makes the whole file
/// untrusted. Thread-safe once opened: it never changes.
class ZEFICONTHEMES_TESTS_EXPORT ZefGtkIconCache
{
public:
    enum Suffix : quint16 { Xpm = 1, Svg = 2, Png = 4 };

    /// The cache of the theme folder @p themeFolder (without a trailing "/"), or null when it
    /// has none or it is damaged, truncated or of another format version.
    static std::shared_ptr<const ZefGtkIconCache> open(const QByteArray &themeFolder);

    /// Modification time of the file in nanoseconds since the epoch.
    qint64 modifiedNs() const { return mModifiedNs; }
    /// Index of the folder @p relativeDir ("22x22/apps") in the cache, -1 when not listed.
    int directoryIndex(const QByteArray &relativeDir) const { return mDirs.value(relativeDir, -1); }
    /// Calls @p found(directoryIndex, suffixFlags) for each folder holding @p iconName; false
    /// when the entry is damaged (then nothing from this cache may be trusted).
    template <typename F> bool lookup(const QByteArray &iconName, F found) const;
    /// Lets go of the file's pages read so far, which lookups read again as they need them.
    void releasePages() const { mFile.releasePages(); }

private:
    ZefGtkIconCache() = default;
    const uchar *data() const { return reinterpret_cast<const uchar *>(mFile.data()); }
    bool readHeader();
    bool u16(quint32 at, quint16 *out) const;
    bool u32(quint32 at, quint32 *out) const;
    /// The NUL-terminated text at @p at, checked to end inside the file.
    bool text(quint32 at, QByteArray *out) const;
    bool sameText(quint32 at, const QByteArray &expected) const;
    bool firstIcon(const QByteArray &iconName, quint32 *icon) const;

    ZefMappedFile mFile;
    quint32 mSize = 0;
    quint32 mHashOffset = 0;
    quint32 mBucketCount = 0;
    qint64 mModifiedNs = 0;
    QHash<QByteArray, int> mDirs;
};

template <typename F> bool ZefGtkIconCache::lookup(const QByteArray &iconName, F found) const
{
    quint32 icon = 0;
    if (!firstIcon(iconName, &icon))
        return false;
    // A chain longer than the buckets can hold icons is a loop in a damaged file.
    for (quint32 steps = 0; icon != 0xffffffffu; ++steps) {
        quint32 next = 0, name = 0, images = 0, count = 0;
        if (steps > mSize / 12 || !u32(icon, &next) || !u32(icon + 4, &name)
            || !u32(icon + 8, &images))
            return false;
        if (sameText(name, iconName)) {
            if (!u32(images, &count) || count > (mSize - images) / 8)
                return false;
            for (quint32 i = 0; i < count; ++i) {
                quint16 dir = 0, flags = 0;
                if (!u16(images + 4 + 8 * i, &dir) || !u16(images + 6 + 8 * i, &flags))
                    return false;
                found(int(dir), flags);
            }
            return true;
        }
        icon = next;
    }
    return true;
}

#endif
