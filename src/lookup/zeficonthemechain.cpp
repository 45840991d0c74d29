// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "lookup/zeficonthemechain_p.h"

#include "zeficontheme.h"

ZefIconThemeChain::const_iterator::const_iterator(const ZefIconThemeChain *chain, size_t at)
    : mChain(chain)
    , mAt(at)
    , mNode(chain ? chain->reach(at) : nullptr)
{ }

ZefIconThemeChain::const_iterator &ZefIconThemeChain::const_iterator::operator++()
{
    mNode = mChain->reach(++mAt);
    return *this;
}

ZefIconThemeChain::ZefIconThemeChain(Grower grower)
    : mGrower(std::move(grower))
{ }

ZefIconThemeChain::~ZefIconThemeChain() = default;

ZefIconThemeChain::const_iterator ZefIconThemeChain::begin() const { return {this, 0}; }

ZefIconThemeChain::const_iterator ZefIconThemeChain::end() const { return {nullptr, 0}; }

bool ZefIconThemeChain::empty() const { return !reach(0); }

ZefIconTheme *ZefIconThemeChain::front() const { return reach(0); }

void ZefIconThemeChain::push_back(Node node)
{
    QMutexLocker lock(&mMutex);
    complete();
    mNodes.push_back(std::move(node));
}

void ZefIconThemeChain::appendBuilt(Node node)
{
    QMutexLocker lock(&mMutex);
    mNodes.push_back(std::move(node));
}

void ZefIconThemeChain::clear()
{
    QMutexLocker lock(&mMutex);
    mNodes.clear();
}

void ZefIconThemeChain::complete() const
{
    QMutexLocker lock(&mMutex);
    while (mGrower())
        ;
}

ZefIconTheme *ZefIconThemeChain::reach(size_t at) const
{
    QMutexLocker lock(&mMutex);
    while (at >= mNodes.size()) {
        if (!mGrower())
            return nullptr;
    }
    return mNodes[at].get();
}
