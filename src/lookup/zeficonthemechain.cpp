// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "lookup/zeficonthemechain_p.h"

#include "zeficontheme.h"

#include <QIcon>

ZefIconThemeChain::const_iterator::const_iterator(const ZefIconThemeChain *chain, size_t at)
    : mChain(chain)
    , mAt(at)
    , mTheme(chain ? chain->reach(at) : nullptr)
{ }

ZefIconThemeChain::const_iterator &ZefIconThemeChain::const_iterator::operator++()
{
    mTheme = mChain->reach(++mAt);
    return *this;
}

ZefIconThemeChain::ZefIconThemeChain(Builder builder)
    : mBuilder(std::move(builder))
{ }

ZefIconThemeChain::~ZefIconThemeChain() = default;

ZefIconThemeChain::const_iterator ZefIconThemeChain::begin() const { return {this, 0}; }

ZefIconThemeChain::const_iterator ZefIconThemeChain::end() const { return {nullptr, 0}; }

bool ZefIconThemeChain::empty() const { return !reach(0); }

ZefIconTheme *ZefIconThemeChain::front() const { return reach(0); }

bool ZefIconThemeChain::contains(const QString &key) const
{
    QMutexLocker lock(&mMutex);
    return mKeys.contains(key);
}

void ZefIconThemeChain::push_back(Theme theme, const QString &key)
{
    QMutexLocker lock(&mMutex);
    // The key counts before the rest is built: a queued theme of the same key is left out.
    mKeys.append(key);
    complete();
    mThemes.push_back(std::move(theme));
}

void ZefIconThemeChain::deferBaseThemes(const ZefIconTheme &theme, const QString &appName)
{
    QMutexLocker lock(&mMutex);
    // Taken from the back: the theme's parents first, then Qt's fallback theme, then hicolor.
    mDeferred.push_back({ZefIconTheme::defaultThemeName(), appName});
    mDeferred.push_back({QIcon::fallbackThemeName(), appName});
    deferInheritedThemes(theme, appName);
}

void ZefIconThemeChain::addBaseThemes(const ZefIconTheme &theme, const QString &appName)
{
    QMutexLocker lock(&mMutex);
    complete();
    deferBaseThemes(theme, appName);
    complete();
}

void ZefIconThemeChain::addTheme(const QString &name, const QString &appName)
{
    QMutexLocker lock(&mMutex);
    complete();
    mDeferred.push_back({name, appName});
    complete();
}

void ZefIconThemeChain::clear()
{
    QMutexLocker lock(&mMutex);
    mThemes.clear();
    mDeferred.clear();
    mKeys.clear();
}

void ZefIconThemeChain::complete() const
{
    QMutexLocker lock(&mMutex);
    while (buildNext())
        ;
}

ZefIconTheme *ZefIconThemeChain::reach(size_t at) const
{
    QMutexLocker lock(&mMutex);
    while (at >= mThemes.size()) {
        if (!buildNext())
            return nullptr;
    }
    return mThemes[at].get();
}

bool ZefIconThemeChain::buildNext() const
{
    // In the order of a depth-first walk of the inheritance, as if built all at once.
    while (!mDeferred.empty()) {
        const Deferred next = mDeferred.back();
        mDeferred.pop_back();
        if (const ZefIconTheme *added = build(next.mName, next.mAppName)) {
            deferInheritedThemes(*added, next.mAppName);
            return true;
        }
    }
    return false;
}

ZefIconTheme *ZefIconThemeChain::build(const QString &name, const QString &appName) const
{
    const QString key = name + appName;
    if (mKeys.contains(key))
        return nullptr;
    Theme theme = mBuilder(name, appName);
    if (!theme->isValid())
        return nullptr;
    ZefIconTheme *added = theme.get();
    // The key is recorded before the parents are taken, which ends inheritance cycles.
    mKeys.append(key);
    mThemes.push_back(std::move(theme));
    return added;
}

void ZefIconThemeChain::deferInheritedThemes(
    const ZefIconTheme &theme, const QString &appName) const
{
    // hicolor is added once, last, by deferBaseThemes().
    const QStringList parents = theme.inherits();
    for (auto parent = parents.crbegin(); parent != parents.crend(); ++parent) {
        if (*parent != ZefIconTheme::defaultThemeName())
            mDeferred.push_back({*parent, appName});
    }
}
