// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFGTKCACHEFILE_H
#define ZEFGTKCACHEFILE_H

// Test helpers: GTK icon-theme.cache files written byte by byte, and dated folders.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QtEndian>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

/// Writes a GTK icon cache: one folder per entry of @p dirs, @p icons maps a name to
/// (folder index, suffix flags) pairs. Layout: header, folder list, hash, icons, images, texts.
inline QByteArray gtkCache(
    const QStringList &dirs, const QList<QPair<QByteArray, QList<QPair<int, int>>>> &icons)
{
    QByteArray out(12, '\0');
    QByteArray texts;
    const auto be16 = [](QByteArray *b, quint16 v) {
        char bytes[2];
        qToBigEndian(v, bytes);
        b->append(bytes, 2);
    };
    const auto be32 = [](QByteArray *b, quint32 v) {
        char bytes[4];
        qToBigEndian(v, bytes);
        b->append(bytes, 4);
    };
    const auto put32 = [](QByteArray *b, int at, quint32 v) { qToBigEndian(v, b->data() + at); };
    // Everything is laid out in one pass with the texts at the end, so offsets are known.
    const int dirList = out.size();
    const int hash = dirList + 4 + 4 * dirs.size();
    const int buckets = 1; // one chain holds every icon
    int iconsAt = hash + 4 + 4 * buckets;
    int imagesAt = iconsAt + 12 * icons.size();
    int imagesSize = 0;
    for (const auto &icon : icons)
        imagesSize += 4 + 8 * icon.second.size();
    const int textsAt = imagesAt + imagesSize;
    put32(&out, 0, 0x00010000); // version 1.0
    put32(&out, 4, quint32(hash));
    put32(&out, 8, quint32(dirList));
    be32(&out, quint32(dirs.size()));
    for (const QString &dir : dirs) {
        be32(&out, quint32(textsAt + texts.size()));
        texts += dir.toUtf8() + '\0';
    }
    be32(&out, buckets);
    be32(&out, icons.isEmpty() ? 0xffffffffu : quint32(iconsAt));
    int image = imagesAt;
    for (int i = 0; i < icons.size(); ++i) {
        be32(&out, i + 1 < icons.size() ? quint32(iconsAt + 12 * (i + 1)) : 0xffffffffu);
        be32(&out, quint32(textsAt + texts.size()));
        texts += icons[i].first + '\0';
        be32(&out, quint32(image));
        image += 4 + 8 * icons[i].second.size();
    }
    for (const auto &icon : icons) {
        be32(&out, quint32(icon.second.size()));
        for (const auto &entry : icon.second) {
            be16(&out, quint16(entry.first));
            be16(&out, quint16(entry.second));
            be32(&out, 0);
        }
    }
    Q_ASSERT(out.size() == textsAt);
    return out + texts;
}

/// Dates @p path (a link itself, not its target) @p secondsAgo seconds back.
inline void setTime(const QString &path, qint64 secondsAgo)
{
    const QByteArray native = QFile::encodeName(path);
    timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= secondsAgo;
    times[1] = times[0];
    utimensat(AT_FDCWD, native.constData(), times, AT_SYMLINK_NOFOLLOW);
}

#endif
