// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFRAWSTORE_H
#define ZEFRAWSTORE_H

// Test helpers: stored folder listings ("icon-folders.index", format 2) laid out by hand, for
// files that no writer makes.

#include <QByteArray>

#include <cstring>
#include <vector>

#include <zlib.h>

/// Every byte of a store as given, in this machine's byte order; only the checksum is made
/// to fit, so that what a reader refuses it refuses for the parts themselves.
struct ZefRawStore
{
    struct Folder
    {
        quint64 dev;
        quint64 ino;
        qint64 mtimeNs;
        qint64 ctimeNs;
    };
    static constexpr int kHeaderSize = 104;
    static constexpr int kChecksumAt = 24;

    std::vector<Folder> folders;
    std::vector<QByteArray> names;
    /// Per name, its holders: folder << 4 | kind.
    std::vector<std::vector<quint32>> postings;
    /// 0 empty, else the low eight bits of the name's hash above its id + 1.
    std::vector<quint32> slots;
    quint64 key[2] = {1, 2};
    quint32 version = 2;

    QByteArray bytes() const
    {
        QByteArray file(kHeaderSize, '\0');
        const auto put
            = [&file](int at, auto value) { std::memcpy(file.data() + at, &value, sizeof value); };
        const auto section = [&file](const void *data, size_t size) {
            file.append(QByteArray((8 - file.size() % 8) % 8, '\0'));
            const quint64 at = quint64(file.size());
            file.append(static_cast<const char *>(data), int(size));
            return at;
        };
        std::vector<quint32> names;
        std::vector<quint32> flat;
        QByteArray pool;
        for (size_t i = 0; i < this->names.size(); ++i) {
            names.push_back(quint32(pool.size()));
            names.push_back(quint32(flat.size()));
            pool += this->names[i];
            if (i < postings.size())
                flat.insert(flat.end(), postings[i].begin(), postings[i].end());
        }
        names.push_back(quint32(pool.size()));
        names.push_back(quint32(flat.size()));
        std::memcpy(file.data(), "ZEFFOLD2", 8);
        put(8, quint32(0x01020304));
        put(12, version);
        put(28, quint32(folders.size()));
        put(32, key[0]);
        put(40, key[1]);
        put(48, quint32(this->names.size()));
        put(52, quint32(slots.size()));
        put(56, quint32(flat.size()));
        put(60, quint32(pool.size()));
        put(64, section(folders.data(), folders.size() * sizeof(Folder)));
        put(72, section(names.data(), names.size() * 4));
        put(80, section(slots.data(), slots.size() * 4));
        put(88, section(flat.data(), flat.size() * 4));
        put(96, quint64(file.size()));
        file += pool;
        put(16, quint64(file.size()));
        seal(&file);
        return file;
    }

    /// Makes the checksum of @p file fit its bytes again.
    static void seal(QByteArray *file)
    {
        if (file->size() < kChecksumAt + 4)
            return;
        const int from = kChecksumAt + 4;
        const quint32 sum = quint32(crc32(0,
            reinterpret_cast<const Bytef *>(file->constData() + from), uInt(file->size() - from)));
        file->replace(kChecksumAt, 4, reinterpret_cast<const char *>(&sum), 4);
    }
};

#endif
