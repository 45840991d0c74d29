// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONTHEMECHAIN_P_H
#define ZEFICONTHEMECHAIN_P_H

#include "zeficonthemes_export.h"

#include <QRecursiveMutex>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class ZefIconTheme;

// Internal to ZefIconThemes, never installed.

/// A loader's theme chain in walk order, built as far as it has been walked: iterating past
/// the last built node asks the grower for the next one. Every operation that looks at the
/// whole chain, or changes it, first builds the rest. Walks from several threads at once are
/// safe; changing the chain is for the loader's thread alone.
class ZEFICONTHEMES_TESTS_EXPORT ZefIconThemeChain
{
public:
    using Node = std::unique_ptr<ZefIconTheme>;
    /// Appends the next node of the chain, or returns false when there is none. Runs under
    /// the chain's lock.
    using Grower = std::function<bool()>;

    class const_iterator
    {
    public:
        /// At node @p at of @p chain, built if need be; past the last node, or without a
        /// chain, it is the end.
        const_iterator(const ZefIconThemeChain *chain, size_t at);
        /// The theme itself, which stays where it is while the chain grows.
        ZefIconTheme *operator*() const { return mNode; }
        const_iterator &operator++();
        bool operator!=(const const_iterator &other) const { return mNode != other.mNode; }

    private:
        const ZefIconThemeChain *mChain;
        size_t mAt;
        ZefIconTheme *mNode;
    };

    explicit ZefIconThemeChain(Grower grower);
    ~ZefIconThemeChain();

    const_iterator begin() const;
    const_iterator end() const;
    bool empty() const;
    ZefIconTheme *front() const;

    /// Appends @p node after the whole chain.
    void push_back(Node node);
    /// Appends @p node after the nodes built so far; for the grower.
    void appendBuilt(Node node);
    void clear();
    /// Builds every node that is still to come.
    void complete() const;

private:
    Q_DISABLE_COPY(ZefIconThemeChain)
    /// Node @p at, building up to it if need be; null past the end.
    ZefIconTheme *reach(size_t at) const;

    Grower mGrower;
    // Recursive: the grower appends, and complete() runs inside push_back().
    mutable QRecursiveMutex mMutex;
    std::vector<Node> mNodes;
};

#endif
