// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONPATHMEMO_P_H
#define ZEFICONPATHMEMO_P_H

#include "zeficonthemes_export.h"

#include <QHash>
#include <QMutex>
#include <QStringList>

class ZefLookupScope;

// Internal to ZefIconThemes, never installed.

/// One loader's remembered answers of whole lookup steps (a walk along the theme chain, a
/// search of the picture folders), each under its name, size, scale and layout direction. An
/// answer is kept only when every check behind it came from the folder index and the index
/// itself knows the path found to be a file in a watched folder, and is given back only while
/// the index has not moved and the inputs it was worked out from are the same. So a check that
/// asked the disk without counting itself may cost a walk, but cannot make a path found
/// through it outlive the file. Thread-safe.
class ZEFICONTHEMES_TESTS_EXPORT ZefIconPathMemo
{
public:
    enum Kind { ChainWalk, PictureSearch, KindCount };

private:
    struct Key
    {
        QString name;
        int size;
        qreal scale;
        Qt::LayoutDirection direction;
        bool operator==(const Key &other) const
        {
            return size == other.size && scale == other.scale && direction == other.direction
                && name == other.name;
        }
    };
    friend uint qHash(const Key &key, uint seed)
    {
        return qHash(key.name, seed) ^ uint(key.size) * 31u ^ qHash(key.scale, seed)
            ^ uint(key.direction) * 0x9e3779b9u;
    }
    struct Table
    {
        quint64 generation = 0;
        QStringList inputs;
        QStringList moreInputs;
        QHash<Key, QString> answers;
    };

public:
    /// One step of the lookup of @p scope, which also holds every check of the step, so that
    /// the changes made before the lookup began are known. Either found() gives the answer,
    /// or the step works it out and hands it to keep().
    class Step
    {
    public:
        /// @p inputs and @p moreInputs: what the answer depends on besides the index and the
        /// theme chain.
        Step(ZefIconPathMemo *memo, ZefLookupScope &scope, Kind kind, const QString &name, int size,
            qreal scale, Qt::LayoutDirection direction, const QStringList &inputs,
            const QStringList &moreInputs = QStringList());

        bool found(QString *path);
        /// Remembers @p path unless a check behind it asked the file system, the index does not
        /// know it as a file in a watched folder, or the index or the memo moved while it was
        /// worked out.
        void keep(const QString &path);

    private:
        Q_DISABLE_COPY(Step)
        bool isCurrent(const Table &table) const;

        ZefIconPathMemo *const mMemo;
        ZefLookupScope &mScope;
        const Kind mKind;
        const Key mKey;
        const QStringList mInputs;
        const QStringList mMoreInputs;
        const bool mUsable;
        const quint64 mGeneration;
        const quint64 mUncertain;
        quint64 mEpoch = 0;
    };

    /// Forgets every answer; for the changes it cannot see (the loader's theme chain).
    void clear();

    /// Off: nothing is remembered in the process (for measuring the walk itself and for tests).
    static void setEnabledForTests(bool enabled);
    /// How many answers of the process came from memory so far.
    static quint64 answersGivenForTests();

private:
    QMutex mMutex;
    quint64 mEpoch = 0;
    Table mTables[KindCount];
};

#endif
