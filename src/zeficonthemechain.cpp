#include "zeficonthemechain_p.h"

ZefIconThemeChain::const_iterator::const_iterator(const ZefIconThemeChain *chain, size_t at)
    : mChain(chain)
    , mAt(at)
{ }

const ZefIconThemeChain::Node &ZefIconThemeChain::const_iterator::operator*() const
{
    return mChain->mNodes[mAt];
}

ZefIconThemeChain::const_iterator &ZefIconThemeChain::const_iterator::operator++()
{
    ++mAt;
    return *this;
}

bool ZefIconThemeChain::const_iterator::operator!=(const const_iterator &other) const
{
    return atEnd() != other.atEnd() || (!atEnd() && mAt != other.mAt);
}

bool ZefIconThemeChain::const_iterator::atEnd() const
{
    return mAt == size_t(-1) || !mChain->reach(mAt);
}

ZefIconThemeChain::ZefIconThemeChain(Grower grower)
    : mGrower(std::move(grower))
{ }

ZefIconThemeChain::~ZefIconThemeChain() = default;

ZefIconThemeChain::const_iterator ZefIconThemeChain::begin() const { return {this, 0}; }

ZefIconThemeChain::const_iterator ZefIconThemeChain::end() const { return {this, size_t(-1)}; }

bool ZefIconThemeChain::empty() const { return !reach(0); }

const ZefIconThemeChain::Node &ZefIconThemeChain::front() const
{
    reach(0);
    return mNodes.front();
}

void ZefIconThemeChain::push_back(Node node)
{
    complete();
    mNodes.push_back(std::move(node));
}

void ZefIconThemeChain::appendBuilt(Node node) { mNodes.push_back(std::move(node)); }

void ZefIconThemeChain::pop_back()
{
    complete();
    mNodes.pop_back();
}

void ZefIconThemeChain::clear() { mNodes.clear(); }

void ZefIconThemeChain::complete() const
{
    while (mGrower())
        ;
}

bool ZefIconThemeChain::reach(size_t at) const
{
    while (at >= mNodes.size()) {
        if (!mGrower())
            return false;
    }
    return true;
}
