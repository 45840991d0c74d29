// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONTHEMECHAIN_P_H
#define ZEFICONTHEMECHAIN_P_H

#include "zeficonthemes_export.h"

#include <QRecursiveMutex>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class ZefIconTheme;

// Internal to ZefIconThemes, never installed.

/// A loader's theme chain in walk order, built as far as it has been walked: the themes still
/// to come wait in a queue, and iterating past the last built theme builds the next one. Every
/// operation that looks at the whole chain, or changes it, first builds the rest. Walks from
/// several threads at once are safe; changes come one at a time, under the loader's lock.
class ZEFICONTHEMES_TESTS_EXPORT ZefIconThemeChain
{
public:
    using Theme = std::unique_ptr<ZefIconTheme>;
    /// Makes the theme @p name for the application @p appName; the chain keeps it only when it
    /// is valid. Runs under the chain's lock.
    using Builder = std::function<Theme(const QString &name, const QString &appName)>;

    class const_iterator
    {
    public:
        /// At theme @p at of @p chain, built if need be; past the last theme, or without a
        /// chain, it is the end.
        const_iterator(const ZefIconThemeChain *chain, size_t at);
        /// The theme itself, which stays where it is while the chain grows.
        ZefIconTheme *operator*() const { return mTheme; }
        const_iterator &operator++();
        bool operator!=(const const_iterator &other) const { return mTheme != other.mTheme; }

    private:
        const ZefIconThemeChain *mChain;
        size_t mAt;
        ZefIconTheme *mTheme;
    };

    explicit ZefIconThemeChain(Builder builder);
    ~ZefIconThemeChain();

    const_iterator begin() const;
    const_iterator end() const;
    bool empty() const;
    ZefIconTheme *front() const;
    /// Whether a theme was appended or built under @p key.
    bool contains(const QString &key) const;

    /// Appends @p theme after the whole chain, under @p key.
    void push_back(Theme theme, const QString &key);
    /// Queues the parents of @p theme, then Qt's fallback theme, then hicolor, each with its
    /// parents, to be built when a walk gets past the themes before them.
    void deferBaseThemes(const ZefIconTheme &theme, const QString &appName);
    /// Appends, now, what deferBaseThemes() queues.
    void addBaseThemes(const ZefIconTheme &theme, const QString &appName);
    /// Appends, now, the theme @p name and its parents, unless the chain has it.
    void addTheme(const QString &name, const QString &appName);
    /// Drops the themes, the queue and the keys.
    void clear();
    /// Builds every theme that is still to come.
    void complete() const;

private:
    Q_DISABLE_COPY(ZefIconThemeChain)
    /// A theme still to be built.
    struct Deferred
    {
        QString mName;
        QString mAppName;
    };

    /// Theme @p at, building up to it if need be; null past the end.
    ZefIconTheme *reach(size_t at) const;
    /// Builds queued themes until one joins the chain; false when the queue runs out first.
    bool buildNext() const;
    /// Appends the theme @p name if it is valid and not in the chain yet.
    ZefIconTheme *build(const QString &name, const QString &appName) const;
    void deferInheritedThemes(const ZefIconTheme &theme, const QString &appName) const;

    const Builder mBuilder;
    // Recursive: building appends, and complete() runs inside push_back().
    mutable QRecursiveMutex mMutex;
    // Walks are const and grow the chain; what a walk finds stays the same, only how much of
    // it is built changes.
    mutable std::vector<Theme> mThemes;
    /// The themes still to be built, the next one last.
    mutable std::vector<Deferred> mDeferred;
    /// The keys of the themes appended or built, which ends inheritance cycles.
    mutable QStringList mKeys;
};

#endif
