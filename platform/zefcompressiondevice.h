// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFCOMPRESSIONDEVICE_H
#define ZEFCOMPRESSIONDEVICE_H

#include "zefplatform_export.h"

#include <QIODevice>

#include <memory>

class ZefCompressionDevicePrivate;

/// A read-only, sequential device that yields the decompressed bytes of a compressed file.
///
/// Concatenated gzip members read as one stream; anything else after a member is corrupt data.
/// A truncated or corrupt file ends the reading with an error: read() returns -1, errorString()
/// says why and atEnd() becomes true. So that a small file cannot expand without bound, more
/// than maxDecompressedSize bytes of output are an error too.
class ZEFPLATFORM_EXPORT ZefCompressionDevice : public QIODevice
{
    Q_OBJECT

public:
    enum CompressionType {
        GZip,
    };
    Q_ENUM(CompressionType)

    /// Output bytes after which reading fails (8 MiB): forty times the largest icon of the
    /// common themes, and about half a second of SVG parsing.
    static constexpr qint64 maxDecompressedSize = 8 * 1024 * 1024;

    /// Reads @p fileName, compressed as @p type, once opened.
    ZefCompressionDevice(const QString &fileName, CompressionType type, QObject *parent = nullptr);
    ~ZefCompressionDevice() override;

    /// Opens the file for reading; false, with errorString() set, for any mode but ReadOnly,
    /// for a device that is already open and for a file that cannot be opened.
    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override;
    /// True once the stream has ended, or failed, and every byte read so far has been taken.
    bool atEnd() const override;
    /// True once reading ended with an error, so that what was read must not be used.
    bool hasFailed() const;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    /// Always -1: the device cannot be written.
    qint64 writeData(const char *data, qint64 size) override;

private:
    friend class ZefCompressionDevicePrivate;
    const std::unique_ptr<ZefCompressionDevicePrivate> d;
};

#endif
