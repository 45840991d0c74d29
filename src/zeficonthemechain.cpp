/*
 * Grows a list of nodes on demand: reading an index runs the grower until that node exists or the
 * grower returns false. Iterators keep an index, so growth during a walk does not invalidate them.
 */
#include "zeficonthemechain_p.h"

ZefIconThemeChain::const_iterator::const_iterator(const ZefIconThemeChain *chain, size_t at)
    : mChain(chain)
    , mAt(at)
{ }

ZefIconThemeNode *ZefIconThemeChain::const_iterator::operator*() const
{
    return mChain->reach(mAt);
}

ZefIconThemeChain::const_iterator &ZefIconThemeChain::const_iterator::operator++()
{
    ++mAt;
    return *this;
}

// With three nodes, an iterator at 3 equals end(), since reach(3) gives null; comparing can
// therefore grow the chain.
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

ZefIconThemeNode *ZefIconThemeChain::front() const { return reach(0); }

void ZefIconThemeChain::push_back(Node node)
{
    QMutexLocker lock(&mMutex);
    // Growing first keeps the new node behind all grown ones. complete() locks mMutex again, so it
    // must be recursive.
    complete();
    mNodes.push_back(std::move(node));
}

// Skips complete(), so a call from inside the grower does not start it again.
void ZefIconThemeChain::appendBuilt(Node node)
{
    QMutexLocker lock(&mMutex);
    mNodes.push_back(std::move(node));
}

void ZefIconThemeChain::pop_back()
{
    QMutexLocker lock(&mMutex);
    complete();
    mNodes.pop_back();
}

void ZefIconThemeChain::clear()
{
    // The grower stays, so a later read calls it again.
    QMutexLocker lock(&mMutex);
    mNodes.clear();
}

void ZefIconThemeChain::complete() const
{
    QMutexLocker lock(&mMutex);
    while (mGrower())
        ;
}

ZefIconThemeNode *ZefIconThemeChain::reach(size_t at) const
{
    QMutexLocker lock(&mMutex);
    while (at >= mNodes.size()) {
        if (!mGrower())
            return nullptr;
    }
    return mNodes[at].get();
}
