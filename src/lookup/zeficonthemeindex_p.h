// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONTHEMEINDEX_P_H
#define ZEFICONTHEMEINDEX_P_H

#include "index/zefencodedname_p.h"
#include "zeficonthemes_export.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <QVector>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class ZefEncodedName;
class ZefFolderRecords;
class ZefGtkIconCache;
class ZefLookupScope;
struct ZefStoredListing;
class ZefIconThemeDir;

// Internal to ZefIconThemes, never installed.

/// Which directories of a theme hold one file: known to hold it, or to be asked on disk.
class ZEFICONTHEMES_TESTS_EXPORT ZefDirPresence
{
public:
    /// Every directory to be asked, as without the index.
    static ZefDirPresence askAll(int count);
    /// Of no directory.
    ZefDirPresence() = default;
    explicit ZefDirPresence(int count);

    bool has(int dir) const { return test(mYes, dir); }
    bool mustAsk(int dir) const { return test(mAsk, dir); }
    /// False when no directory can hold the file: the walk over them is then pointless.
    bool any() const;
    /// any() among the @p count directories from @p first on.
    bool anyIn(int first, int count) const;
    void setHas(int dir) { set(&mYes, dir); }
    void setMustAsk(int dir) { set(&mAsk, dir); }

private:
    // On the stack up to 512 directories: hicolor has over 300, and every name of a lookup is
    // asked of it.
    using Bits = QVarLengthArray<quint64, 8>;
    static bool test(const Bits &bits, int i) { return bits[i / 64] >> (i % 64) & 1; }
    static void set(Bits *bits, int i) { (*bits)[i / 64] |= quint64(1) << (i % 64); }
    Bits mYes;
    Bits mAsk;
};

/// A file name asked of the folders of one walk, spelled for the file system once, when the
/// first of them is asked.
class ZefAskedFileName
{
public:
    explicit ZefAskedFileName(const QString &text)
        : mText(text)
    { }
    const QString &text() const { return mText; }
    /// The bytes of the name; none for one the index does not ask (a path, a NUL).
    const ZefEncodedName *spelled();

private:
    const QString &mText;
    std::optional<ZefEncodedName> mSpelled;
    bool mTried = false;
};

/// One theme's view of the process-wide folder index: answers, with one probe of the index,
/// which of the theme's directories hold a file name. Seeds the folders of a base folder from
/// its GTK "icon-theme.cache" when that is younger than every one of them. Thread-safe.
class ZEFICONTHEMES_TESTS_EXPORT ZefIconThemeIndex
{
public:
    /// @p dirs in the theme's order: unscaled directories first, then the scaled ones. They
    /// belong to the theme and must outlive every call.
    explicit ZefIconThemeIndex(const QVector<const ZefIconThemeDir *> &dirs);
    ~ZefIconThemeIndex();

    /// The directories that hold @p fileName; none for GTK's bitmaps of symbolic drawings,
    /// which are no icons (zefIsGtkSymbolicPng()).
    ZefDirPresence presenceInScope(ZefLookupScope &scope, const QString &fileName);
    /// presenceInScope() of the file name @p stem followed by each of @p extensions, in their
    /// order, with one look at the index for them all.
    QVarLengthArray<ZefDirPresence, 4> presencesInScope(
        ZefLookupScope &scope, const QString &stem, const QStringList &extensions);
    /// What the index can tell of the file @p fileName in directory @p dir, one that a
    /// presence said must be asked: the index asks a folder it follows itself, once, and
    /// remembers the answer. Unknown where it cannot: the caller then asks the disk.
    enum class Asked { Yes, No, Unknown };
    Asked askInScope(ZefLookupScope &scope, int dir, ZefAskedFileName &fileName);
    /// ZefIconThemeDir::iconList() of directory @p dir, from memory once its folder is read.
    QStringList iconListInScope(ZefLookupScope &scope, int dir);

private:
    // Large themes have a hundred thousand of these: the base folder's spelling is shared,
    // the folder's own is made only to find its record.
    struct Dir
    {
        const ZefIconThemeDir *source = nullptr;
        QByteArray base;
        int folderLength = 0;
        int record = -1;
    };
    struct CacheUse
    {
        std::shared_ptr<const ZefGtkIconCache> cache;
        QHash<int, QVarLengthArray<int, 2>> dirsOfCacheDir;
    };

    // Each reads the folder index through @p records, which only its held lock gives.
    void nameDirs(ZefFolderRecords &records);
    int unreadFolders(const ZefFolderRecords &records) const;
    void syncIfMoved(ZefFolderRecords &records, const ZefLookupScope &scope);
    void sync(ZefFolderRecords &records, const ZefLookupScope &scope);
    void seedFromCaches(ZefFolderRecords &records);
    /// Marks the directories that the listings, the store and the caches know to hold @p name.
    void answer(ZefFolderRecords &records, const ZefEncodedName &name, ZefDirPresence *presence);
    void answerFromStore(
        ZefFolderRecords &records, const ZefEncodedName &name, ZefDirPresence *presence);
    void markPresent(
        int dir, const ZefEncodedName &name, bool resolved, ZefDirPresence *presence) const;
    void answerFromCaches(
        ZefFolderRecords &records, const QByteArray &name, ZefDirPresence *presence);
    void markCached(ZefFolderRecords &records, const QByteArray &name, quint16 suffix,
        ZefDirPresence *presence);
    void distrust(ZefFolderRecords &records, const ZefGtkIconCache *cache);
    QStringList listedIcons(ZefFolderRecords &records, int dir, int listing);
    QStringList storedIcons(ZefLookupScope &scope, int dir, const ZefStoredListing &listing) const;
    QString pathOf(int dir, const QByteArray &bytes) const;

    QVector<Dir> mDirs;
    bool mNamed = false;
    bool mSeeded = false;
    int mSeededAnswers = 0;
    bool mByTime = false;
    quint64 mStamp = 0;
    quint64 mScope = 0;
    /// (listing, directory) for the listed directories, sorted: one pair each, where a hash
    /// took a node and a small array each for the hundred thousand folders of a large theme.
    /// The stored directories are kept alike, by their folder in the store.
    using ListingDirs = std::vector<std::pair<int, int>>;
    static std::pair<ListingDirs::const_iterator, ListingDirs::const_iterator> dirsOf(
        const ListingDirs &pairs, int listing);
    ListingDirs mDirsOfListing;
    ListingDirs mDirsOfStored;
    QVector<int> mAskDirs;
    QVector<int> mSeededDirs;
    std::vector<CacheUse> mCaches;
};

#endif
