// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeficonloader.h"
#include "loader/zeficonloader_p.h"

#include "core/zeficonthemes_debug.h"
#include "core/zeficonvocabulary_p.h"
#include "lookup/zefgenericicons_p.h"
#include "lookup/zeficonchangelistener_p.h"
#include "lookup/zeficontheme_p.h"
#include "lookup/zeficonthemeregistry_p.h"
#include "lookup/zefmissingtheme_p.h"
#include "zeficontheme.h"

#include <zefconfig.h>
#include <zefshareddatacache.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QStandardPaths>

namespace {

// Builds, extends and tears down what a loader finds icons with: the theme chain, the search
// paths, the group sizes and the caches. The constructor subscribes to change notifications and
// then runs init(), which has initIconThemes() put the current theme first and defer its base
// themes; application and desktop themes join the chain later. reconfigure() empties the shared
// cache and goes through clear() and init() again on the same object. The private functions here
// take no lock themselves, so their callers hold it, except during construction and destruction.
constexpr unsigned kSharedCacheSize = 10 * 1024 * 1024;
constexpr int kPixmapCacheCost = 10 * 1024 * 1024;

} // namespace

// Built by the first global() call; once it has been destroyed at exit, global() returns null.
Q_GLOBAL_STATIC(ZefIconLoader, sGlobalLoader)

ZefIconLoaderPrivate::ZefIconLoaderPrivate(ZefIconLoader *qq)
    : q(qq)
    , mChain([](const QString &name, const QString &appName) {
        return std::unique_ptr<ZefIconTheme>(new ZefIconTheme(name, appName, QString()));
    })
    , mExtraDesktopIconsLoaded(false)
    , mIconThemeInited(false)
{ }

ZefIconLoaderPrivate::~ZefIconLoaderPrivate() { clear(); }

ZefIconLoaderPrivate *ZefIconLoaderPrivate::get(ZefIconLoader *loader) { return loader->d.get(); }

// Resets the flags but not the chain, so a loader already in use goes through clear() first, as in
// reconfigure(); otherwise the new themes would land behind the old ones.
void ZefIconLoaderPrivate::init(const QString &appname, const QStringList &extraSearchPaths)
{
    mExtraDesktopIconsLoaded = false;
    mIconThemeInited = false;
    mThemeRoot = nullptr;
    mSearchPaths = extraSearchPaths;
    mAppName = appname.isEmpty() ? QCoreApplication::applicationName() : appname;

    mCaches.mIconCache.reset(
        new ZefSharedDataCache(QStringLiteral("icon-cache"), kSharedCacheSize, 0));
    mCaches.mPixmapCache.setMaxCost(kPixmapCacheCost);

    const ZefSharedConfigPtr config = ZefSharedConfig::openConfig();
    initIconThemes();

    // Read only after initIconThemes() has filled the chain. It is null when not even the default
    // theme was found, and a group without a configured size then stays at 0.
    const ZefIconTheme *sizeSource = mChain.front();
    for (int i = 0; i < ZefIconLoader::LastGroup; ++i) {
        const ZefConfigGroup group(
            config, QLatin1String(zefGroupNames[i]) + QLatin1String("Icons"));
        mGroups[i].mSize = group.readEntry(QStringLiteral("Size"), 0);
        if (mGroups[i].mSize == 0 && sizeSource)
            mGroups[i].mSize = sizeSource->defaultSize(ZefIconLoader::Group(i));
    }
}

void ZefIconLoaderPrivate::initIconThemes()
{
    if (mIconThemeInited)
        return;
    // Set first, so a failed build is not retried on every lookup.
    mIconThemeInited = true;

    const ZefCurrentTheme current = zefCurrentTheme();
    std::unique_ptr<ZefIconTheme> theme(new ZefIconTheme(current.name, mAppName, QString()));
    if (!theme->isValid()) {
        qCDebug(ZEFICONTHEMES) << "Couldn't find current icon theme, falling back to default.";
        theme.reset(new ZefIconTheme(ZefIconTheme::defaultThemeName(), mAppName, QString()));
        // Called after the default theme has replaced the missing one, so the second argument
        // tells whether the fallback worked.
        zefWarnMissingTheme(current, theme->isValid());
        if (!theme->isValid()) {
            qCDebug(ZEFICONTHEMES)
                << "Standard icon theme" << ZefIconTheme::defaultThemeName() << "not found!";
            return;
        }
    }

    // Key and pointer are both taken before the move empties theme. The chain owns the object from
    // then on; mThemeRoot only points into it.
    const QString rootKey = theme->internalName();
    mThemeRoot = theme.get();
    appendTheme(std::move(theme), rootKey);
    // The rest is built when a walk first gets past the themes before it: most lookups end in
    // the first theme, and the last one, hicolor, is the costliest to read.
    mChain.deferBaseThemes(*mThemeRoot, mAppName);

    // The caller's extra paths stay in front: with "/opt/pics" and the application "foo" the order
    // is "/opt/pics", "foo/pics", "icons", "pixmaps".
    mSearchPaths << mAppName + QLatin1String("/pics") << QStringLiteral("icons")
                 << QStringLiteral("pixmaps");
}

void ZefIconLoaderPrivate::appendTheme(std::unique_ptr<ZefIconTheme> theme, const QString &key)
{
    mChain.push_back(std::move(theme), key);
    // Remembered walks include those that found nothing, which the new theme might now answer.
    mPathMemo.clear();
}

void ZefIconLoaderPrivate::addAppThemes(const QString &appname, const QString &themeBaseDir)
{
    // The deferred base themes have to be in place first, so that the application's theme comes
    // after them.
    mChain.complete();
    // The application's themes live in its own "hicolor" folders; the default theme is that
    // same "hicolor", so it is taken as it is, valid or not.
    std::unique_ptr<ZefIconTheme> theme(
        new ZefIconTheme(ZefIconTheme::defaultThemeName(), appname, themeBaseDir));
    const ZefIconTheme *added = theme.get();
    // The key is the application's name because these themes all carry the default theme's name; a
    // second call for the same application appends no second theme.
    if (!mChain.contains(appname))
        appendTheme(std::move(theme), appname);
    // A theme that was not appended still brings its base themes, and is dropped afterwards.
    mChain.addBaseThemes(*added, appname);
    // Needed even after appendTheme(): the base themes may have lengthened the chain since, or
    // without it.
    mPathMemo.clear();
}

void ZefIconLoaderPrivate::addExtraDesktopThemes()
{
    if (mExtraDesktopIconsLoaded)
        return;

    QStringList names;
    const QStringList iconRoots = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
        QStringLiteral("icons"), QStandardPaths::LocateDirectory);
    for (const QString &root : iconRoots) {
        const QFileInfoList entries
            = QDir(root).entryInfoList(QStringList {QStringLiteral("default.*")},
                QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo &entry : entries) {
            if (!zefHasThemeIndex(entry.filePath()) || !entry.isSymLink())
                continue;
            // The theme is named by the link's target: "default.foo" pointing to
            // "/usr/share/icons/bar" gives "bar". Links in several roots to the same name count
            // once, at the first one's place.
            const QString name = QDir(entry.symLinkTarget()).dirName();
            if (!names.contains(name))
                names.append(name);
        }
    }

    for (const QString &name : qAsConst(names)) {
        // This compares the target's name, not the link's, so a link called "default.zef" that
        // points to "bar" still adds "bar".
        if (name != QLatin1String("default.zef") && name != QLatin1String("default.zef4")) {
            mChain.addTheme(name, QString());
            mPathMemo.clear();
        }
    }
    mExtraDesktopIconsLoaded = true;
}

// The effect and the custom palette are not touched, so they survive reconfigure().
void ZefIconLoaderPrivate::clear()
{
    mChain.clear();
    mPathMemo.clear();
    // The chain owned this theme, so the pointer must not outlive the chain's contents.
    mThemeRoot = nullptr;
    mGroups = {};
    // Only this process's handle closes; the shared contents stay for the others.
    mCaches.mIconCache.reset();
    mCaches.mPixmapCache.clear();
    mAppName.clear();
    mSearchPaths.clear();
    mIconThemeInited = false;
}

ZefIconLoader::ZefIconLoader(
    const QString &appname, const QStringList &extraSearchPaths, QObject *parent)
    : QObject(parent)
    , d(new ZefIconLoaderPrivate(this))
{
    d->mAppName = appname;
    // The generic-icons table is read now rather than during the first lookup, and before the
    // subscription. The loader as context ends the connection with it.
    ZefGenericIcons::self();
    connect(ZefIconChangeListener::self(), &ZefIconChangeListener::iconChanged, this,
        [this](int group) { d->_k_refreshIcons(group); });
    // Passed straight on as the loader's own signal, without the rebuild that _k_refreshIcons()
    // does.
    connect(ZefIconChangeListener::self(), &ZefIconChangeListener::alsoChanged, this,
        &ZefIconLoader::iconChanged);
    d->init(d->mAppName, extraSearchPaths);
    // newIconLoader() hands this name back to reconfigure(); an empty one becomes the
    // application's name again in init().
    setObjectName(appname);
}

ZefIconLoader::~ZefIconLoader() = default;

ZefIconLoader *ZefIconLoader::global() { return sGlobalLoader(); }

void ZefIconLoader::addAppDir(const QString &appname, const QString &themeBaseDir)
{
    const ZefIconLoaderPrivate::Lock lock(d.get());
    d->mSearchPaths.append(appname + QLatin1String("/pics"));
    d->addAppThemes(appname, themeBaseDir);
}

// Whatever addAppDir() added is dropped with the old chain and search paths, and has to be added
// again.
void ZefIconLoader::reconfigure(const QString &appname, const QStringList &extraSearchPaths)
{
    const ZefIconLoaderPrivate::Lock lock(d.get());
    // Has to come before clear(), which closes the handle and leaves the shared contents as they
    // are.
    if (d->mCaches.mIconCache)
        d->mCaches.mIconCache->clear();
    d->clear();
    d->init(appname, extraSearchPaths);
}

QStringList ZefIconLoader::searchPaths() const
{
    const ZefIconLoaderPrivate::Lock lock(d.get());
    return d->mSearchPaths;
}

int ZefIconLoader::currentSize(ZefIconLoader::Group group) const
{
    // Also guards the index below, as mGroups holds LastGroup entries.
    if (!zefCheckGroup(group, ZefGroupRange::ThemeGroups, QtDebugMsg, ZefGroupText::Named))
        return -1;
    const ZefIconLoaderPrivate::Lock lock(d.get());
    return d->mGroups[group].mSize;
}

bool ZefIconLoader::alphaBlending(ZefIconLoader::Group group) const
{
    return zefCheckGroup(group, ZefGroupRange::ThemeGroups, QtDebugMsg, ZefGroupText::Named);
}

bool ZefIconLoader::hasContext(ZefIconLoader::Context context) const
{
    const ZefIconLoaderPrivate::Lock lock(d.get());
    // Walking past the first theme can build the deferred ones, so even this query changes the
    // chain and needs the lock.
    for (const ZefIconTheme *theme : d->mChain) {
        if (theme->hasContext(context))
            return true;
    }
    return false;
}

// The chain keeps ownership: the pointer is null when no theme was found, and dangles after
// reconfigure() or a change notification has rebuilt the chain.
ZefIconTheme *ZefIconLoader::theme() const
{
    const ZefIconLoaderPrivate::Lock lock(d.get());
    return d->mThemeRoot;
}

ZefIconEffect *ZefIconLoader::iconEffect() const { return &d->mEffect; }

int IconSize(ZefIconLoader::Group group) { return ZefIconLoader::global()->currentSize(group); }
