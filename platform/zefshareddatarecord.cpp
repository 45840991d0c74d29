// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeflmdbfilecheck_p.h"
#include "zefshareddatarecord_p.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <zlib.h>

#include <cstring>

namespace cacherecord {

using lmdbfile::readNative;

// '#' sorts below the order prefix 'q', so eviction, which scans upward from 'q', never reaches
// this record.
const QByteArray FormatKey = QByteArrayLiteral("#format");
const QByteArray FormatValue = QByteArrayLiteral("ZefSharedDataCache 1");

EntryKey::EntryKey(const QString &key, int maxKeySize)
{
    const QByteArray utf8 = key.toUtf8();
    // The prefix takes one byte: with a limit of 511, a 510-byte UTF-8 key stays plain and a
    // 511-byte one becomes a 33-byte hashed key.
    if (utf8.size() + 1 <= maxKeySize) {
        mEntryKey = QByteArray(1, PlainPrefix) + utf8;
    } else {
        mEntryKey = QByteArray(1, HashedPrefix)
            + QCryptographicHash::hash(utf8, QCryptographicHash::Sha256);
        mStoredKey = utf8;
    }
}

MDB_val toVal(const QByteArray &bytes)
{
    MDB_val val;
    val.mv_size = size_t(bytes.size());
    val.mv_data = const_cast<char *>(bytes.constData());
    return val;
}

QByteArray orderKey(quint64 sequence)
{
    QByteArray key(int(OrderKeySize), OrderPrefix);
    // LMDB compares keys bytewise, so big-endian order is numeric order; in little-endian, 256
    // would sort before 255 and be evicted first.
    qToBigEndian(sequence, key.data() + 1);
    return key;
}

bool recordSequence(const MDB_val &record, quint64 *sequence)
{
    if (record.mv_size < RecordHeaderSize)
        return false;
    *sequence = readNative<quint64>(static_cast<const char *>(record.mv_data) + 8);
    return true;
}

quint32 recordChecksum(const QByteArray &entryKey, const char *record, size_t size)
{
    // Including the entry key makes an intact value found under the wrong key fail. The size must
    // be at least 4, or the subtraction below wraps.
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef *>(entryKey.constData()), uInt(entryKey.size()));
    return quint32(crc32(crc, reinterpret_cast<const Bytef *>(record + 4), uInt(size - 4)));
}

void writeRecord(char *record, size_t recordSize, const EntryKey &entry, quint64 sequence,
    const QByteArray &data)
{
    const quint32 storedKeySize = quint32(entry.mStoredKey.size());
    std::memcpy(record + 4, &storedKeySize, 4);
    std::memcpy(record + 8, &sequence, 8);
    std::memcpy(record + RecordHeaderSize, entry.mStoredKey.constData(), storedKeySize);
    std::memcpy(record + RecordHeaderSize + storedKeySize, data.constData(), size_t(data.size()));
    // The checksum comes last because it covers the lengths, sequence, stored key and data written
    // above.
    const quint32 crc = recordChecksum(entry.mEntryKey, record, recordSize);
    std::memcpy(record, &crc, 4);
}

bool readRecord(const EntryKey &entry, const char *record, size_t size, QByteArray *destination)
{
    const size_t storedKeySize = readNative<quint32>(record + 4);
    // The length tests must precede memcmp to keep it inside the record; the checksum, which reads
    // the whole value, runs last.
    const bool found = storedKeySize == size_t(entry.mStoredKey.size())
        && storedKeySize <= size - RecordHeaderSize
        && std::memcmp(record + RecordHeaderSize, entry.mStoredKey.constData(), storedKeySize) == 0
        && readNative<quint32>(record) == recordChecksum(entry.mEntryKey, record, size);
    if (found && destination) {
        // This copies the bytes out of the map, since find() resets its read transaction right
        // afterwards.
        const size_t at = RecordHeaderSize + storedKeySize;
        *destination = QByteArray(record + at, int(size - at));
    }
    return found;
}

} // namespace cacherecord
