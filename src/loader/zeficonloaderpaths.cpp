// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Turning icon names into file paths: the chain walk with the forms of a name, the fallback
// folders, the application pictures, and the icon queries.
#include "loader/zeficonloader_p.h"
#include "zeficonloader.h"

#include "core/zeficonfile_p.h"
#include "core/zeficonname_p.h"
#include "core/zeficonthemes_debug.h"
#include "core/zeficonvocabulary_p.h"
#include "index/zeficondirindex_p.h"
#include "index/zeficonpathmemo_p.h"
#include "index/zeflookupscope_p.h"
#include "lookup/zefdatalocations_p.h"
#include "lookup/zefgenericicons_p.h"
#include "lookup/zeficonnameforms_p.h"
#include "lookup/zeficontheme_p.h"
#include "zeficontheme.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QSet>
#include <QStandardPaths>

#include <climits>
#include <iterator>

int zeficonloader_ms_between_checks = 5000;

namespace {

QString fileInFallbackFoldersInScope(
    ZefLookupScope &scope, const QString &name, const QStringList &folders)
{
    if (folders.isEmpty())
        return QString();
    // Which file names are GTK's bitmaps rests on the name alone, not on the folder.
    bool gtkBitmap[std::size(kZefIconSuffixes)];
    for (std::size_t i = 0; i < std::size(kZefIconSuffixes); ++i)
        gtkBitmap[i] = zefIsGtkSymbolicPng(name, QLatin1String(kZefIconSuffixes[i]));
    for (const QString &folder : folders) {
        for (std::size_t i = 0; i < std::size(kZefIconSuffixes); ++i) {
            if (gtkBitmap[i])
                continue;
            const QString path
                = folder + QLatin1Char('/') + name + QLatin1String(kZefIconSuffixes[i]);
            if (ZefIconDirIndex::isFileInScope(scope, path))
                return path;
        }
    }
    return QString();
}

// Each theme asked for every form of the name in turn (ZefIconNameForms); then Qt's fallback
// folders @p fallbackFolders.
QString walkChainInScope(ZefLookupScope &scope, const ZefIconThemeChain &chain, const QString &name,
    int size, qreal scale, Qt::LayoutDirection direction, const QStringList &fallbackFolders)
{
    ZefIconNameForms forms(name, direction);
    QString form;
    for (const ZefIconTheme *node : chain) {
        const ZefIconThemePrivate *theme = ZefIconThemePrivate::get(node);
        forms.nextTheme();
        while (forms.next(&form)) {
            // The forms GTK adds are looked for in the formats GTK reads. A GTK cache does not
            // know .svgz files: where it stands for a folder, a .svgz form is a disk check.
            const QStringList &extensions
                = forms.isAddedForm() ? theme->mGtkExtensions : theme->mExtensions;
            const QString path = theme->pathByNameInScope(
                scope, form, extensions, size, ZefIconLoader::MatchBest, scale);
            if (!path.isEmpty())
                return path;
        }
    }
    return fileInFallbackFoldersInScope(scope, name, fallbackFolders);
}

// The folders the pictures are looked for in: the relative folders of @p searchPaths below
// each of @p roots, the others as they are.
QStringList pictureFoldersInScope(
    ZefLookupScope &scope, const QStringList &searchPaths, const QStringList &roots)
{
    QStringList folders;
    for (const QString &dir : searchPaths) {
        // Whether "prefix:folder" is relative rests on QDir's search paths, which can change
        // between two lookups without the index seeing it.
        if (dir.contains(QLatin1Char(':')))
            scope.noteUncertain();
        if (!QDir::isRelativePath(dir)) {
            folders.append(dir);
            continue;
        }
        for (const QString &root : roots)
            folders.append(root + QLatin1Char('/') + dir);
    }
    return folders;
}

// The first of @p folders that holds @p fileName, with its checks from memory. Only a regular
// file is a picture, whatever folder it is in.
QString locateInScope(ZefLookupScope &scope, const QString &fileName, const QStringList &folders)
{
    if (zefIsGtkSymbolicPng(fileName, QString()))
        return QString();
    for (const QString &folder : folders) {
        const QString path = folder + QLatin1Char('/') + fileName;
        if (ZefIconDirIndex::isFileInScope(scope, path))
            return path;
    }
    return QString();
}

} // namespace

QString ZefIconLoaderPrivate::removeIconExtension(const QString &name) const
{
    // Most names carry no extension; one look for the dot settles them.
    const int length = name.length();
    if ((length < 4 || name.at(length - 4) != QLatin1Char('.'))
        && (length < 5 || name.at(length - 5) != QLatin1Char('.')))
        return name;
    if (name.endsWith(QLatin1String(".png")) || name.endsWith(QLatin1String(".xpm"))
        || name.endsWith(QLatin1String(".svg")))
        return name.left(name.length() - 4);
    if (name.endsWith(QLatin1String(".svgz")))
        return name.left(name.length() - 5);
    return name;
}

QString ZefIconLoaderPrivate::locate(const QString &fileName) const
{
    ZefLookupScope &scope = lookupScopeLocked();
    return locateInScope(
        scope, fileName, pictureFoldersInScope(scope, mSearchPaths, zefGenericDataLocations()));
}

Qt::LayoutDirection ZefIconLoaderPrivate::layoutDirection()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        ? QGuiApplication::layoutDirection()
        : Qt::LeftToRight;
}

QString ZefIconLoaderPrivate::findMatchingIcon(const QString &name, int size, qreal scale) const
{
    const QStringList fallbackFolders = QIcon::fallbackSearchPaths();
    const Qt::LayoutDirection direction = layoutDirection();
    ZefLookupScope &scope = lookupScopeLocked();
    ZefIconPathMemo::Step step(&mPathMemo, scope, ZefIconPathMemo::ChainWalk, name, size, scale,
        direction, fallbackFolders);
    QString path;
    if (step.found(&path))
        return path;
    path = walkChainInScope(scope, mChain, name, size, scale, direction, fallbackFolders);
    step.keep(path);
    return path;
}

QString ZefIconLoaderPrivate::findMatchingIconWithGenericFallbacks(
    const QString &name, int size, qreal scale) const
{
    const QString path = findMatchingIcon(name, size, scale);
    if (!path.isEmpty())
        return path;
    const QString generic = ZefGenericIcons::self()->genericIconFor(name);
    return generic.isEmpty() ? QString() : findMatchingIcon(generic, size, scale);
}

QString ZefIconLoaderPrivate::unknownIconPath(int size, qreal scale) const
{
    const QString path = findMatchingIcon(QStringLiteral("unknown"), size, scale);
    if (path.isEmpty())
        qCDebug(ZEFICONTHEMES) << "Warning: could not find \"unknown\" icon for size" << size
                               << "at scale" << scale;
    return path;
}

bool ZefIconLoaderPrivate::shouldCheckForUnknownIcons()
{
    if (mLastUnknownIconCheck.isValid()
        && mLastUnknownIconCheck.elapsed() < zeficonloader_ms_between_checks)
        return false;
    mLastUnknownIconCheck.start();
    return true;
}

QString ZefIconLoaderPrivate::preferredIconPath(const QString &name)
{
    const Lock lock(this);
    const QPair<QString, int> key(name, layoutDirection());
    const auto remembered = mIconAvailability.constFind(key);
    if (remembered != mIconAvailability.constEnd()) {
        if (!remembered->isEmpty())
            return *remembered;
        if (!shouldCheckForUnknownIcons())
            return QString();
    }
    const QString path = q->iconPath(name, ZefIconLoader::Desktop, true);
    mIconAvailability.insert(key, path);
    return path;
}

bool ZefIconLoaderPrivate::sizeForGroupOrSize(int group_or_size, int *size) const
{
    if (!zefCheckGroup(group_or_size, ZefGroupRange::OrSize, QtDebugMsg, ZefGroupText::NumberOnly))
        return false;
    if (group_or_size >= 0)
        *size = q->currentSize(ZefIconLoader::Group(group_or_size));
    else // -INT_MIN does not exist; the largest size stands in for it.
        *size = group_or_size == INT_MIN ? INT_MAX : -group_or_size;
    return true;
}

QString ZefIconLoaderPrivate::locateUserIcon(const QString &name) const
{
    const QStringList roots = zefGenericDataLocations();
    // The pictures are named as asked for, in either direction.
    ZefLookupScope &scope = lookupScopeLocked();
    ZefIconPathMemo::Step step(&mPathMemo, scope, ZefIconPathMemo::PictureSearch, name, 0, 0.0,
        Qt::LeftToRight, mSearchPaths, roots);
    QString path;
    if (step.found(&path))
        return path;
    const QStringList folders = pictureFoldersInScope(scope, mSearchPaths, roots);
    for (const char *extension : kZefPreferredIconSuffixes) {
        path = locateInScope(scope, name + QLatin1String(extension), folders);
        if (!path.isEmpty())
            break;
    }
    step.keep(path);
    return path;
}

QStringList ZefIconLoaderPrivate::queryFromChain(int group_or_size,
    QStringList (ZefIconTheme::*query)(int, ZefIconLoader::Context) const,
    ZefIconLoader::Context context) const
{
    int size = 0;
    if (!sizeForGroupOrSize(group_or_size, &size))
        return QStringList();
    QStringList all;
    for (const ZefIconTheme *theme : mChain)
        all += (theme->*query)(size, context);

    // An icon of an earlier theme hides the same icon of a later one.
    QStringList result;
    QSet<QString> seen;
    for (const QString &path : qAsConst(all)) {
        const QString iconName
            = removeIconExtension(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
        if (!seen.contains(iconName)) {
            seen.insert(iconName);
            result.append(path);
        }
    }
    return result;
}

QString ZefIconLoader::iconPath(
    const QString &_name, int group_or_size, bool canReturnNull, qreal scale) const
{
    const ZefIconLoaderPrivate::Lock lock(d.get());
    if (!zefIsUsableIconName(_name))
        return QString();
    // Absolute paths, resources and "prefix:" search paths are already files.
    if (_name.isEmpty() || !QDir::isRelativePath(_name))
        return _name;

    const QString name = d->removeIconExtension(_name);
    if (group_or_size == ZefIconLoader::User)
        return d->locateUserIcon(name);

    int size = 0;
    if (!d->sizeForGroupOrSize(group_or_size, &size))
        return QString();
    QString path = d->findMatchingIconWithGenericFallbacks(name, size, scale);
    // A full call, not locateUserIcon(): it strips one more extension, so "logo.png.png"
    // finds the picture "logo.png".
    if (path.isEmpty())
        path = iconPath(name, ZefIconLoader::User, true);
    if (path.isEmpty() && !canReturnNull)
        path = d->unknownIconPath(size, scale);
    return path;
}

QString ZefIconLoader::iconPath(const QString &name, int group_or_size, bool canReturnNull) const
{
    return iconPath(name, group_or_size, canReturnNull, 1.0);
}

bool ZefIconLoader::hasIcon(const QString &name) const
{
    return !d->preferredIconPath(name).isEmpty();
}

QStringList ZefIconLoader::queryIcons(int group_or_size, ZefIconLoader::Context context) const
{
    const ZefIconLoaderPrivate::Lock lock(d.get());
    return d->queryFromChain(group_or_size, &ZefIconTheme::queryIcons, context);
}

QStringList ZefIconLoader::queryIconsByContext(
    int group_or_size, ZefIconLoader::Context context) const
{
    const ZefIconLoaderPrivate::Lock lock(d.get());
    return d->queryFromChain(group_or_size, &ZefIconTheme::queryIconsByContext, context);
}

QStringList ZefIconLoader::queryIconsByDir(const QString &iconsDir) const
{
    const QFileInfoList files
        = QDir(iconsDir).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    QStringList paths;
    for (const QFileInfo &file : files) {
        // QDir::Files keeps a link to a device or a pipe too.
        if (zefIsIconFileName(file.fileName()) && file.isFile())
            paths.append(iconsDir + QLatin1Char('/') + file.fileName());
    }
    return paths;
}
