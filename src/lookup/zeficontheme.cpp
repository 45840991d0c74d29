// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeficontheme.h"

#include "core/zeficonthemes_debug.h"
#include "core/zeficonvocabulary_p.h"
#include "index/zeffolderchecks_p.h"
#include "index/zeficondirindex_p.h"
#include "index/zeflookupscope_p.h"
#include "lookup/zeficontheme_p.h"
#include "lookup/zeficonthemedir_p.h"
#include "lookup/zeficonthemeindex_p.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Folders of the application's own icons; only the fallback themes look there.
QStringList appFolders(const QString &name, const QString &appName, const QString &basePathHint)
{
    QStringList folders;
    // Without an application name, or for another theme, there are no such folders and the theme
    // is built from the icon roots alone.
    if (appName.isEmpty() || (name != QLatin1String("hicolor") && name != QLatin1String("locolor")))
        return folders;
    const QString suffix
        = QLatin1Char('/') + appName + QLatin1String("/icons/") + name + QLatin1Char('/');
    const QStringList locations
        = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString &location : locations) {
        if (QFileInfo::exists(location + suffix))
            folders << location + suffix;
    }
    // Unlike the data locations above, the hint is added without asking whether the folder exists;
    // buildDirectories() checks the section folders below it.
    if (!basePathHint.isEmpty())
        folders << basePathHint + QLatin1Char('/') + name + QLatin1Char('/');
    return folders;
}

// Sizes and scales come from index files and callers: the arithmetic of the matching is done
// in 64 bits so that extreme values cannot overflow.
qint64 sizeDistance(const ZefIconThemeDir &dir, qint64 size)
{
    // The result is signed: positive when the directory's icons are larger than asked, negative
    // when they are smaller, 0 when the size is served. A Threshold directory of size 22 and
    // threshold 2 covers 20 to 24, so asking for 16 gives 4 and asking for 32 gives -8.
    switch (dir.type()) {
    case ZefIconLoader::Fixed:
        return dir.size() - size;
    case ZefIconLoader::Scalable:
        if (size < dir.minSize())
            return dir.minSize() - size;
        if (size > dir.maxSize())
            return dir.maxSize() - size;
        return 0;
    case ZefIconLoader::Threshold:
        if (size < qint64(dir.size()) - dir.threshold())
            return qint64(dir.size()) - dir.threshold() - size;
        if (size > qint64(dir.size()) + dir.threshold())
            return qint64(dir.size()) + dir.threshold() - size;
        return 0;
    }
    return 0;
}

// MatchExact is inclusive at the threshold, queryIcons strict.
bool servesSize(const ZefIconThemeDir &dir, int size, bool strictThreshold)
{
    switch (dir.type()) {
    case ZefIconLoader::Fixed:
        return dir.size() == size;
    case ZefIconLoader::Scalable:
        return dir.minSize() <= size && size <= dir.maxSize();
    case ZefIconLoader::Threshold: {
        const qint64 distance = std::abs(qint64(dir.size()) - size);
        // With size 22 and threshold 2, a request for 24 has distance 2: it is served in the
        // inclusive case and refused in the strict one.
        return strictThreshold ? distance < dir.threshold() : distance <= dir.threshold();
    }
    }
    return false;
}

int clampToInt(qreal value)
{
    // Written as a negated comparison so that NaN, which fails every ordered comparison, ends here
    // too and does not reach the cast. Converting a value outside the range of int is undefined
    // behaviour; a size of 2000000000 at scale 2 becomes 2147483647 instead.
    if (!(value > std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (value >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return int(value);
}

QStringList preferredSuffixes()
{
    QStringList suffixes;
    for (const char *suffix : kZefPreferredIconSuffixes)
        suffixes.append(QLatin1String(suffix));
    return suffixes;
}

bool contextMatches(const ZefIconThemeDir &dir, ZefIconLoader::Context context)
{
    return context == ZefIconLoader::Any || dir.context() == context;
}

// Which of the @p existing @p folders are the first of their path: one directory per folder,
// however often its section is listed. Sorted by hash rather than put in a set: a theme index
// may list a hundred thousand sections.
std::vector<bool> firstUses(const QVector<QString> &folders, const QVector<bool> &existing)
{
    // Pairs of path hash and list position. Folders that do not exist get no pair, so their entry
    // in the result stays false.
    std::vector<std::pair<uint, int>> order;
    order.reserve(size_t(folders.size()));
    for (int i = 0; i < folders.size(); ++i) {
        if (existing[i])
            order.emplace_back(qHash(folders[i]), i);
    }
    // Pairs of equal hash are ordered by position, which keeps list order within a run. For the
    // folders A, B, A the positions 0 and 2 become neighbours, and the result is true, true,
    // false.
    std::sort(order.begin(), order.end());
    std::vector<bool> used(size_t(folders.size()), false);
    for (size_t run = 0, end = 0; run < order.size(); run = end) {
        while (end < order.size() && order[end].first == order[run].first)
            ++end;
        // Within a run of one hash, in list order: the first of each path is used.
        for (size_t i = run; i < end; ++i) {
            const QString &folder = folders[order[i].second];
            size_t earlier = run;
            // Equal hashes do not prove equal paths, so the paths themselves are compared. The
            // search reaches i only when no earlier entry of the run has the same path.
            while (earlier < i && folders[order[earlier].second] != folder)
                ++earlier;
            used[size_t(order[i].second)] = earlier == i;
        }
    }
    return used;
}

// Guards the indexing of mIconGroups in defaultSize() and querySizes(), which must not be reached
// with a group outside the array.
bool isValidGroup(ZefIconLoader::Group group)
{
    return zefCheckGroup(group, ZefGroupRange::ThemeGroups, QtWarningMsg, ZefGroupText::Named);
}

} // namespace

QStringList zefIconRoots()
{
    QStringList roots = {QStringLiteral(":/icons")};
    // standardLocations and locateAll order folders by priority, the user's own first. The
    // ZefIconTheme constructor relies on the order of the roots, because the first index file it
    // finds describes the theme.
    for (const char *folder : {"icons", "pixmaps"})
        roots << QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
            QLatin1String(folder), QStandardPaths::LocateDirectory);
    return roots;
}

bool zefHasThemeIndex(const QString &folder)
{
    return QFileInfo::exists(folder + QLatin1String("/index.desktop"))
        || QFileInfo::exists(folder + QLatin1String("/index.theme"));
}

// The entries must stand in the order of the group values, since defaultSize() and querySizes()
// use the group as the array index. The sizes given here hold until readGroups() finds others in
// the theme's index.
ZefIconThemePrivate::ZefIconThemePrivate()
    : mIconGroups {{
        {ZefIconLoader::Desktop, zefGroupNames[ZefIconLoader::Desktop], 32, {}},
        {ZefIconLoader::Toolbar, zefGroupNames[ZefIconLoader::Toolbar], 22, {}},
        {ZefIconLoader::MainToolbar, zefGroupNames[ZefIconLoader::MainToolbar], 22, {}},
        {ZefIconLoader::Small, zefGroupNames[ZefIconLoader::Small], 16, {}},
        {ZefIconLoader::Panel, zefGroupNames[ZefIconLoader::Panel], 48, {}},
        {ZefIconLoader::Dialog, zefGroupNames[ZefIconLoader::Dialog], 32, {}},
    }}
    , mFollowsColorScheme(false)
{ }

// Defined here, where ZefIconThemeDir and ZefIconThemeIndex are complete types: the unique_ptr
// members need that to delete them.
ZefIconThemePrivate::~ZefIconThemePrivate() = default;

// Needs mSharedConfig open and mInternalName set. Meant for one call per object, as mGtkExtensions
// is appended to without being cleared.
void ZefIconThemePrivate::readMainGroup(const QString &mainGroup)
{
    const ZefConfigGroup group(mSharedConfig, mainGroup);
    mName = group.readEntry("Name", QString());
    mDesc = group.readEntry("Comment", QString());
    mDepth = group.readEntry("DisplayDepth", 32);
    mInherits = group.readEntry("Inherits", QStringList());
    // "default" is the user's choice of theme; a theme inheriting it means the fallback.
    if (mInternalName != QLatin1String("hicolor")) {
        // hicolor itself is left out of this replacement, which would otherwise make it its own
        // parent.
        for (QString &parent : mInherits) {
            if (parent == QLatin1String("default"))
                parent = QStringLiteral("hicolor");
        }
    }
    mHidden = group.readEntry("Hidden", false);
    mFollowsColorScheme = group.readEntry("FollowsColorScheme", false);
    mExample = group.readPathEntry("Example", QString());
    mScreenshot = group.readPathEntry("ScreenShot", QString());
    mExtensions = group.readEntry("ZEF-Extensions", preferredSuffixes());
    for (const QString &extension : qAsConst(mExtensions)) {
        if (extension == QLatin1String(".png") || extension == QLatin1String(".svg")
            || extension == QLatin1String(".xpm"))
            mGtkExtensions.append(extension);
    }
}

// Makes one directory object for each section and base folder whose path exists and was not seen
// before. The scale read from the section, not the list that names it, decides between mDirs and
// mScaledDirs. The base folders must end in a slash, as the section is appended directly.
void ZefIconThemePrivate::buildDirectories(const QString &mainGroup, const QStringList &baseFolders)
{
    const ZefConfigGroup group(mSharedConfig, mainGroup);
    const QStringList sections = group.readPathEntry("Directories", QStringList())
        + group.readPathEntry("ScaledDirectories", QStringList());
    QVector<QString> folders;
    folders.reserve(sections.size() * baseFolders.size());
    for (const QString &section : sections) {
        for (const QString &base : baseFolders)
            folders.append(base + section + QLatin1Char('/'));
    }
    // Asked all at once: hundreds of sections lie below a few dozen size folders.
    const std::vector<bool> used = firstUses(folders, zefAreFolders(folders));
    // Counts through the folders in the nesting used to fill them: with two sections and bases A
    // and B, positions 0 and 1 are the first section in A and B, 2 and 3 the second. Changing one
    // loop order means changing both.
    int at = 0;
    for (const QString &section : sections) {
        const ZefConfigGroup sectionGroup(mSharedConfig, section);
        for (const QString &base : baseFolders) {
            // The counter moves on before the entry is skipped; otherwise every later section
            // would read the flag of another folder.
            if (!used[size_t(at++)])
                continue;
            // The group's own name, equal to the section's: the list of sections goes after this.
            auto dir = std::make_unique<ZefIconThemeDir>(base, sectionGroup.name(), sectionGroup);
            if (!dir->isValid())
                continue;
            (dir->scale() > 1 ? mScaledDirs : mDirs).push_back(std::move(dir));
        }
    }
}

void ZefIconThemePrivate::readGroups(const QString &mainGroup)
{
    const ZefConfigGroup group(mSharedConfig, mainGroup);
    for (ZefIconGroupInfo &info : mIconGroups) {
        // The present value is the fallback, so a group that the theme does not mention keeps the
        // size set in the constructor.
        info.mDefaultSize = group.readEntry(
            QLatin1String(info.mName) + QLatin1String("Default"), info.mDefaultSize);
        info.mAvailableSizes
            = group.readEntry(QLatin1String(info.mName) + QLatin1String("Sizes"), QList<int>());
    }
}

QString ZefIconThemePrivate::lookupInScope(ZefLookupScope &scope, const QString &name, int size,
    ZefIconLoader::MatchType match, qreal scale, const ZefDirPresence &present) const
{
    // A directory drawn for this scale first; else an unscaled icon at the physical size,
    // so that it is not blurred by scaling up. Scaled directories serve scales above 1 only.
    if (clampToInt(std::ceil(scale)) > 1) {
        // This stage asks for an exact match whatever the caller wanted, so that a poor fit among
        // scaled directories does not keep the second stage from running.
        const QString scaled = iconPathInScope(
            scope, mScaledDirs, name, size, scale, ZefIconLoader::MatchExact, present);
        if (!scaled.isEmpty())
            return scaled;
    }
    // For size 16 at scale 1.5, the first stage looks for size 16 in directories of scale 2; this
    // one looks for size 24 at scale 1.
    return iconPathInScope(scope, mDirs, name, clampToInt(size * scale), 1.0, match, present);
}

QString ZefIconThemePrivate::iconPathInScope(ZefLookupScope &scope, const ZefIconThemeDirs &dirs,
    const QString &name, int size, qreal scale, ZefIconLoader::MatchType match,
    const ZefDirPresence &present) const
{
    // Compares addresses, so the caller must pass mDirs or mScaledDirs itself and not a copy.
    // Numbers in the index run through mDirs first, hence the offset for scaled directories.
    const int first = &dirs == &mScaledDirs ? int(mDirs.size()) : 0;
    // A file that none of these directories holds needs no walk.
    if (!present.anyIn(first, int(dirs.size())))
        return QString();
    const int integerScale = clampToInt(std::ceil(scale));
    // Stands for an icon that is far too small, so that a first real candidate replaces it.
    qint64 delta = -std::numeric_limits<int>::max();
    QString path;
    ZefAskedFileName asked(name);
    for (int i = 0; i < int(dirs.size()); ++i) {
        const ZefIconThemeDir *dir = dirs[i].get();
        if (dir->scale() != integerScale)
            continue;
        if (match == ZefIconLoader::MatchExact) {
            if (!servesSize(*dir, size, false))
                continue;
            const QString candidate = fileOfDirInScope(scope, *dir, first + i, present, asked);
            if (!candidate.isEmpty())
                return candidate;
            continue;
        }
        const qint64 dw = sizeDistance(*dir, size);
        // A larger icon, scaled down, beats a smaller one, scaled up, however far it is.
        if (std::abs(dw) >= std::abs(delta) && (dw < 0 || delta > 0))
            continue;
        const QString candidate = fileOfDirInScope(scope, *dir, first + i, present, asked);
        // The distance is recorded only after the file was found, so a well-fitting directory
        // without the icon does not shut out the others.
        if (candidate.isEmpty())
            continue;
        path = candidate;
        // No directory can fit better than distance 0, so the rest need not be looked at.
        if (dw == 0)
            return path;
        delta = dw;
    }
    return path;
}

QString ZefIconThemePrivate::fileOfDirInScope(ZefLookupScope &scope, const ZefIconThemeDir &dir,
    int index, const ZefDirPresence &present, ZefAskedFileName &name) const
{
    // What is known in advance settles most of the outcome: a directory known to hold the file
    // gives its path, and one that neither holds it nor must be asked gives an empty string. Only
    // the remaining ones are put to the index.
    if (present.has(index))
        return dir.existingIconPathInScope(scope, name.text());
    if (!present.mustAsk(index))
        return QString();
    switch (mIndex->askInScope(scope, index, name)) {
    case ZefIconThemeIndex::Asked::Yes:
        return dir.existingIconPathInScope(scope, name.text());
    case ZefIconThemeIndex::Asked::No:
        return QString();
    case ZefIconThemeIndex::Asked::Unknown:
        break;
    }
    // The index could not tell, so the directory's own lookup decides.
    return dir.iconPathInScope(scope, name.text());
}

QString ZefIconThemePrivate::pathByNameInScope(ZefLookupScope &scope, const QString &iconName,
    const QStringList &extensions, int size, ZefIconLoader::MatchType match, qreal scale) const
{
    // Extensions outermost: the theme's preferred format wins over a better size. The file
    // name is put together only where some directory may hold it.
    const auto presences = mIndex->presencesInScope(scope, iconName, extensions);
    // presences[i] belongs to extensions.at(i). With ".png" before ".svg" and an inexact match, a
    // 16 pixel PNG is returned for a request of 48 even if a scalable SVG would fit exactly.
    for (int i = 0; i < presences.size(); ++i) {
        if (!presences[i].any())
            continue;
        const QString path
            = lookupInScope(scope, iconName + extensions.at(i), size, match, scale, presences[i]);
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

// Must run after the directory lists are final: the index is given plain pointers to directories
// that the lists own. The order, mDirs before mScaledDirs, is the numbering that
// iconPathInScope(), queryIcons() and queryIconsByContext() count by.
void ZefIconThemePrivate::buildIndex()
{
    QVector<const ZefIconThemeDir *> all;
    all.reserve(mDirs.size() + mScaledDirs.size());
    for (const auto *dirs : {&mDirs, &mScaledDirs}) {
        for (const auto &dir : *dirs)
            all.append(dir.get());
    }
    mIndex.reset(new ZefIconThemeIndex(all));
}

ZefIconTheme::ZefIconTheme(const QString &name, const QString &appName, const QString &basePathHint)
    : d(new ZefIconThemePrivate)
{
    d->mInternalName = name;
    // The application's folders come ahead of the theme folders, so within a section their
    // directories are listed first and win where the fit is equal.
    QStringList baseFolders = appFolders(name, appName, basePathHint);
    QString indexFile;
    QString mainGroup;
    const QStringList roots = zefIconRoots();
    for (const QString &root : roots) {
        const QString folder = root + QLatin1Char('/') + name + QLatin1Char('/');
        if (!zefIsFolder(folder))
            continue;
        // Every root that has a folder for this theme contributes icons, even though one index
        // file describes them all.
        baseFolders << folder;
        if (!indexFile.isEmpty())
            continue;
        // Within one folder "index.theme" is preferred to "theme.desktop", but an earlier root
        // wins over a later one whichever of the two it has. The main group's name depends on the
        // file chosen.
        if (QFileInfo::exists(folder + QLatin1String("index.theme"))) {
            indexFile = folder + QLatin1String("index.theme");
            mainGroup = QStringLiteral("Icon Theme");
        } else if (QFileInfo::exists(folder + QLatin1String("theme.desktop"))) {
            indexFile = folder + QLatin1String("theme.desktop");
            mainGroup = QStringLiteral("ZEF Icon Theme");
        }
        if (!indexFile.isEmpty())
            d->mDir = folder;
    }
    if (indexFile.isEmpty()) {
        qCDebug(ZEFICONTHEMES) << "Icon theme" << name << "not found.";
        // The lookups use mIndex without a null check, so a theme that was not found gets an index
        // too, over no directories.
        d->buildIndex();
        return;
    }
    d->mSharedConfig = ZefSharedConfig::openConfig(indexFile, ZefConfig::SimpleConfig);
    // The config must be open before these readers run, and the index comes last because it is
    // built over the directories they create.
    d->readMainGroup(mainGroup);
    d->buildDirectories(mainGroup, baseFolders);
    d->readGroups(mainGroup);
    d->buildIndex();
}

ZefIconTheme::~ZefIconTheme() = default;

QString ZefIconTheme::name() const { return d->mName; }

QString ZefIconTheme::internalName() const { return d->mInternalName; }

QString ZefIconTheme::description() const { return d->mDesc; }

QString ZefIconTheme::example() const { return d->mExample; }

QString ZefIconTheme::screenshot() const { return d->mScreenshot; }

QString ZefIconTheme::dir() const { return d->mDir; }

QStringList ZefIconTheme::inherits() const { return d->mInherits; }

// Depends on usable directories, not on the index file: a theme whose sections have no existing
// folder is invalid although its name and description were read.
bool ZefIconTheme::isValid() const { return !d->mDirs.empty() || !d->mScaledDirs.empty(); }

bool ZefIconTheme::isHidden() const { return d->mHidden; }

int ZefIconTheme::depth() const { return d->mDepth; }

bool ZefIconTheme::followsColorScheme() const { return d->mFollowsColorScheme; }

int ZefIconTheme::defaultSize(ZefIconLoader::Group group) const
{
    if (!isValidGroup(group))
        return -1;
    return d->mIconGroups[group].mDefaultSize;
}

QList<int> ZefIconTheme::querySizes(ZefIconLoader::Group group) const
{
    if (!isValidGroup(group))
        return QList<int>();
    return d->mIconGroups[group].mAvailableSizes;
}

// Looks for a complete file name, extension included; iconPathByName() is the one that adds
// extensions.
QString ZefIconTheme::iconPath(
    const QString &name, int size, ZefIconLoader::MatchType match, qreal scale) const
{
    ZefLookupScope scope;
    // Asked once for the directories of both stages.
    return d->lookupInScope(
        scope, name, size, match, scale, d->mIndex->presenceInScope(scope, name));
}

QString ZefIconTheme::iconPath(const QString &name, int size, ZefIconLoader::MatchType match) const
{
    return iconPath(name, size, match, 1.0);
}

QString ZefIconTheme::iconPathByName(
    const QString &iconName, int size, ZefIconLoader::MatchType match, qreal scale) const
{
    ZefLookupScope scope;
    return d->pathByNameInScope(scope, iconName, d->mExtensions, size, match, scale);
}

QString ZefIconTheme::iconPathByName(
    const QString &iconName, int size, ZefIconLoader::MatchType match) const
{
    return iconPathByName(iconName, size, match, 1.0);
}

QStringList ZefIconTheme::queryIcons(int size, ZefIconLoader::Context context) const
{
    // One look at the folder changes for the whole listing.
    ZefLookupScope scope;
    QStringList result;
    // Must count every directory, also those passed over, because it is the number by which the
    // index knows them.
    int index = 0;
    for (const auto *dirs : {&d->mDirs, &d->mScaledDirs}) {
        for (const auto &dir : *dirs) {
            if (contextMatches(*dir, context) && servesSize(*dir, size, true))
                result += d->mIndex->iconListInScope(scope, index);
            ++index;
        }
    }
    return result;
}

QStringList ZefIconTheme::queryIconsByContext(int size, ZefIconLoader::Context context) const
{
    ZefLookupScope scope;
    // One list per distance in pixels, which sorts without comparing. Distances of 127 and more
    // share the last list: for a request of 32, a directory of 48 goes to list 16 and one of 256,
    // at distance 224, to list 127.
    constexpr int bucketCount = 128;
    std::array<QStringList, bucketCount> buckets;
    int index = 0;
    for (const auto *dirs : {&d->mDirs, &d->mScaledDirs}) {
        for (const auto &dir : *dirs) {
            if (contextMatches(*dir, context)) {
                const qint64 distance = std::abs(qint64(dir->size()) - size);
                buckets[std::min<qint64>(distance, bucketCount - 1)]
                    += d->mIndex->iconListInScope(scope, index);
            }
            ++index;
        }
    }
    QStringList result;
    // Joined from the smallest distance up, so the icons nearest to the requested size come first;
    // at equal distance the order of the directories is kept.
    for (const QStringList &bucket : buckets)
        result += bucket;
    return result;
}

bool ZefIconTheme::hasContext(ZefIconLoader::Context context) const
{
    for (const auto *dirs : {&d->mDirs, &d->mScaledDirs}) {
        for (const auto &dir : *dirs) {
            // For the context Any, a single directory is enough to give true; a theme without
            // directories gives false.
            if (contextMatches(*dir, context))
                return true;
        }
    }
    return false;
}
