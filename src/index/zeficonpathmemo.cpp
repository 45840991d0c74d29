// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "index/zeficonpathmemo_p.h"

#include "index/zeficondirindex_p.h"
#include "index/zeflookupscope_p.h"

#include <atomic>

namespace {

std::atomic<bool> sEnabled {true};
std::atomic<quint64> sAnswersGiven {0};
// Per kind of step: a few hundred icons of an application many times over, and a bound on
// what a stream of ever new names can cost.
constexpr int kCapacity = 2048;

} // namespace

ZefIconPathMemo::Step::Step(ZefIconPathMemo *memo, ZefLookupScope &scope, Kind kind,
    const QString &name, int size, qreal scale, Qt::LayoutDirection direction,
    const QStringList &inputs, const QStringList &moreInputs)
    : mMemo(memo)
    , mScope(scope)
    , mKind(kind)
    , mKey {name, size, scale, direction}
    , mInputs(inputs)
    , mMoreInputs(moreInputs)
    , mUsable(sEnabled && ZefIconDirIndex::isEnabled())
    , mGeneration(ZefIconDirIndex::generationInScope(scope))
    , mUncertain(scope.uncertainChecks())
{ }

bool ZefIconPathMemo::Step::isCurrent(const Table &table) const
{
    // Lists that are shared copies compare by pointer; the loader's own edits unshare them.
    return table.generation == mGeneration && table.inputs == mInputs
        && table.moreInputs == mMoreInputs;
}

bool ZefIconPathMemo::Step::found(QString *path)
{
    if (!mUsable)
        return false;
    QMutexLocker lock(&mMemo->mMutex);
    mEpoch = mMemo->mEpoch;
    Table &table = mMemo->mTables[mKind];
    if (!isCurrent(table)) {
        table.answers.clear();
        table.generation = mGeneration;
        table.inputs = mInputs;
        table.moreInputs = mMoreInputs;
        return false;
    }
    const auto remembered = table.answers.constFind(mKey);
    if (remembered == table.answers.constEnd())
        return false;
    *path = *remembered;
    ++sAnswersGiven;
    return true;
}

void ZefIconPathMemo::Step::keep(const QString &path)
{
    // The path found is vouched for by the index itself, not by the checks that found it: one
    // that forgot to count itself cannot make a path outlive its file. The index may read the
    // path's folder for it, which moves the generation: then the next walk keeps its answer.
    if (!mUsable || (!path.isEmpty() && !ZefIconDirIndex::isKnownFileInScope(mScope, path))
        || mScope.uncertainChecks() != mUncertain
        || ZefIconDirIndex::generationInScope(mScope) != mGeneration)
        return;
    QMutexLocker lock(&mMemo->mMutex);
    Table &table = mMemo->mTables[mKind];
    if (mMemo->mEpoch != mEpoch || !isCurrent(table))
        return;
    if (table.answers.size() >= kCapacity)
        table.answers.clear();
    table.answers.insert(mKey, path);
}

void ZefIconPathMemo::clear()
{
    QMutexLocker lock(&mMutex);
    ++mEpoch;
    for (Table &table : mTables)
        table.answers.clear();
}

void ZefIconPathMemo::setEnabledForTests(bool enabled) { sEnabled = enabled; }

quint64 ZefIconPathMemo::answersGivenForTests() { return sAnswersGiven; }
