// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFSHAREDCACHESTRESS_H
#define ZEFSHAREDCACHESTRESS_H

// Values written by the concurrent cache tests: each carries the SHA-256 of its body in front,
// so any reader can tell an intact value from a torn or mixed one without knowing who wrote it.

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QString>

/// Number of keys each stress worker rewrites in turn.
constexpr int ZefStressSlots = 48;

inline QString zefStressKey(int worker, int slot)
{
    return QStringLiteral("worker-%1/slot-%2").arg(worker).arg(slot);
}

/// A value of 64 to 24 000 bytes that only @p worker writes at @p iteration.
inline QByteArray zefStressValue(int worker, int iteration)
{
    QRandomGenerator random(quint32(worker) * 1000003u + quint32(iteration));
    QByteArray body(64 + int(random.bounded(24000 - 64)), Qt::Uninitialized);
    random.fillRange(reinterpret_cast<quint32 *>(body.data()), body.size() / 4);
    body.append(QByteArray::number(worker) + ':' + QByteArray::number(iteration));
    return QCryptographicHash::hash(body, QCryptographicHash::Sha256) + body;
}

inline bool zefStressValueIntact(const QByteArray &value)
{
    return value.size() > 32
        && QCryptographicHash::hash(value.mid(32), QCryptographicHash::Sha256) == value.left(32);
}

#endif
