// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFSHAREDDATARECORD_P_H
#define ZEFSHAREDDATARECORD_P_H

// Internal to ZefPlatform, never installed, free to change.

#include <QByteArray>
#include <QString>

#include <lmdb.h>

// How the cache lives in LMDB. One unnamed database holds three kinds of keys:
//   "#format"            the format record; a file without it (or with another one) is rebuilt
//   'k' + UTF-8 key      an entry whose key fits LMDB's key limit
//   'l' + SHA-256(key)   an entry with a longer key, which then also stores the full key
//   'q' + sequence (BE)  insertion order: the value is the entry key, eviction walks these first
// An entry's value is: CRC-32 (of the entry key and everything after these 4 bytes), the length
// of the stored full key, the sequence number, the stored full key, then the data.
namespace cacherecord {

extern const QByteArray FormatKey;
extern const QByteArray FormatValue;
constexpr char PlainPrefix = 'k';
constexpr char HashedPrefix = 'l';
constexpr char OrderPrefix = 'q';
constexpr size_t RecordHeaderSize = 16;
constexpr size_t OrderKeySize = 9;

/// The key under which an entry is stored: LMDB refuses keys longer than its limit, so those
/// are replaced by their hash and the full key goes into the value to be compared on lookup.
struct EntryKey
{
    EntryKey(const QString &key, int maxKeySize);
    QByteArray mEntryKey;
    QByteArray mStoredKey; // empty unless the key was hashed
};

/// An LMDB value that points into @p bytes, which must outlive it.
MDB_val toVal(const QByteArray &bytes);
/// The insertion-order key of @p sequence.
QByteArray orderKey(quint64 sequence);
/// The sequence number of an entry's value; false when @p record is too short to hold one.
bool recordSequence(const MDB_val &record, quint64 *sequence);
/// The checksum of the @p size bytes of @p record stored under @p entryKey.
quint32 recordChecksum(const QByteArray &entryKey, const char *record, size_t size);
/// Fills the @p recordSize bytes reserved at @p record with the value of @p entry.
void writeRecord(char *record, size_t recordSize, const EntryKey &entry, quint64 sequence,
    const QByteArray &data);
/// Whether the @p size bytes (at least RecordHeaderSize) at @p record are an intact value of
/// @p entry; if so the data is copied into @p destination when that is not null.
bool readRecord(const EntryKey &entry, const char *record, size_t size, QByteArray *destination);

} // namespace cacherecord

#endif
