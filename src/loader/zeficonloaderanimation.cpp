// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Animations a theme can hold: a frame sequence in one image, a folder of numbered frame
// files, and a movie file.
#include "loader/zeficonloader_p.h"
#include "zeficonloader.h"

#include "core/zeficonname_p.h"
#include "core/zeficonthemes_debug.h"
#include "core/zeficonvocabulary_p.h"
#include "render/zefpixmapthread_p.h"
#include "zeficontheme.h"

#include <QDir>
#include <QMovie>

#include <memory>

namespace {

// The group an animation is looked up for: an invalid group, and NoGroup without a size, mean
// Desktop. User passes only where @p allowUser is set.
ZefIconLoader::Group animationGroup(
    ZefIconLoader::Group group, int size, bool allowUser, ZefGroupText invalidGroupText)
{
    const ZefGroupRange range
        = allowUser ? ZefGroupRange::OrNoGroupOrUser : ZefGroupRange::OrNoGroup;
    if (!zefCheckGroup(group, range, QtDebugMsg, invalidGroupText))
        return ZefIconLoader::Desktop;
    if (size == 0 && group == ZefIconLoader::NoGroup) {
        qCDebug(ZEFICONTHEMES) << "Neither size nor group specified!";
        return ZefIconLoader::Desktop;
    }
    return group;
}

// Frame files are named by four digits from 0001 on; anything after them is free.
bool isFrameFile(const QString &fileName)
{
    if (fileName.size() < 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        const ushort c = fileName.at(i).unicode();
        if (c < '0' || c > '9')
            return false;
    }
    return !fileName.startsWith(QLatin1String("0000"));
}

} // namespace

ZefPixmapSequence ZefIconLoader::loadPixmapSequence(const QString &iconName, int size) const
{
    if (!zefMayMakePixmaps(iconName))
        return ZefPixmapSequence();
    return ZefPixmapSequence(iconPath(iconName, -size), size);
}

QStringList ZefIconLoader::loadAnimated(
    const QString &name, ZefIconLoader::Group group, int size) const
{
    const ZefIconLoaderPrivate::Lock lock(d.get());
    d->initIconThemes();
    if (!zefIsUsableIconName(name))
        return QStringList();
    group = animationGroup(group, size, false, ZefGroupText::NamedWideColon);
    if (size == 0)
        size = d->mGroups[group].mSize;

    const QString firstFrame = d->findMatchingIcon(name + QLatin1String("/0001"), size, 1.0);
    if (firstFrame.isEmpty())
        return QStringList();
    // Cut at the slash rather than a fixed length, so that "0001.svgz" has its folder too.
    const QString folder = firstFrame.left(firstFrame.lastIndexOf(QLatin1Char('/')) + 1);
    QStringList frames;
    const QDir dir(folder);
    if (dir.exists()) {
        const QStringList entries = dir.entryList();
        for (const QString &entry : entries) {
            if (isFrameFile(entry))
                frames.append(folder + entry);
        }
    }
    frames.sort(Qt::CaseSensitive);
    return frames;
}

QString ZefIconLoader::moviePath(const QString &name, ZefIconLoader::Group group, int size) const
{
    const ZefIconLoaderPrivate::Lock lock(d.get());
    if (!zefIsUsableIconName(name))
        return QString();
    group = animationGroup(group, size, true, ZefGroupText::Named);
    const QString file = name + QLatin1String(".mng");
    if (group == ZefIconLoader::User)
        return d->locate(file);
    if (size == 0)
        size = d->mGroups[group].mSize;

    // An exact size anywhere in the chain beats a nearer theme's other size.
    for (const ZefIconLoader::MatchType match : {ZefIconLoader::MatchExact, MatchBest}) {
        for (const ZefIconTheme *theme : d->mChain) {
            const QString path = theme->iconPath(file, size, match);
            if (!path.isEmpty())
                return path;
        }
    }
    return QString();
}

QMovie *ZefIconLoader::loadMovie(
    const QString &name, ZefIconLoader::Group group, int size, QObject *parent) const
{
    // The movie and the still icon are looked up in one and the same chain.
    const ZefIconLoaderPrivate::Lock lock(d.get());
    const QString file = moviePath(name, group, size);
    if (file.isEmpty())
        return nullptr;
    // The still icon is preferred when the theme that has it keeps no movie beside it.
    const QString still = iconPath(name, size == 0 ? int(group) : -size, true);
    const QString movieFolder = file.left(file.lastIndexOf(QLatin1Char('/')) + 1);
    if (!still.isEmpty() && !still.startsWith(movieFolder))
        return nullptr;

    // Owned here until it proves valid; then the caller, or the parent, takes it.
    auto movie = std::make_unique<QMovie>(file, QByteArray(), parent);
    if (!movie->isValid())
        return nullptr;
    return movie.release();
}
