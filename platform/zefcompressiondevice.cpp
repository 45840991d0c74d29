// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zefcompressiondevice.h"

#include <QFile>

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace {

// 15 window bits plus 16: the stream must carry a gzip header and trailer.
constexpr int kGzipWindowBits = 15 + 16;
constexpr qint64 kInputChunk = 16 * 1024;

} // namespace

// Carries the zlib stream and the compressed file for the device. refill() loads compressed bytes
// into mInput, and inflateInto() expands them straight into the reader's buffer.
class ZefCompressionDevicePrivate
{
public:
    // start() leads from Closed to Reading, which ends in Ended or Failed; stop() leads back to
    // Closed. The zlib stream stays allocated in every state but Closed.
    enum State {
        Closed,
        Reading,
        Ended,
        Failed,
    };

    ZefCompressionDevicePrivate(ZefCompressionDevice *qq, const QString &fileName)
        : q(qq)
        , mFile(fileName)
    { }

    bool start();
    void stop();
    qint64 inflateInto(char *data, qint64 maxSize);
    bool refill();
    qint64 failAtInputEnd();
    qint64 fail(const QString &reason);

    ZefCompressionDevice *const q;
    QFile mFile;
    z_stream mStream = {};
    char mInput[kInputChunk];
    // Output bytes since start(), counted across all gzip members, so that the cap holds for the
    // file as a whole.
    qint64 mProduced = 0;
    State mState = Closed;
};

bool ZefCompressionDevicePrivate::start()
{
    // Clears input left over from an earlier opening, so the first read starts with a refill; null
    // allocator fields make zlib use its own.
    mStream = {};
    if (inflateInit2(&mStream, kGzipWindowBits) != Z_OK) {
        q->setErrorString(QStringLiteral("Could not set up gzip decompression"));
        return false;
    }
    mProduced = 0;
    mState = Reading;
    return true;
}

void ZefCompressionDevicePrivate::stop()
{
    // inflateEnd() may only follow a successful inflateInit2(), and start() leaves Closed only
    // then. A second stop(), as from the destructor after close(), finds Closed and skips it.
    if (mState != Closed)
        inflateEnd(&mStream);
    mState = Closed;
    mFile.close();
}

qint64 ZefCompressionDevicePrivate::fail(const QString &reason)
{
    mState = Failed;
    q->setErrorString(reason);
    return -1;
}

bool ZefCompressionDevicePrivate::refill()
{
    const qint64 got = mFile.read(mInput, kInputChunk);
    // Covers both the end of the file and a read error; callers tell them apart by mFile.error().
    if (got <= 0)
        return false;
    mStream.next_in = reinterpret_cast<Bytef *>(mInput);
    mStream.avail_in = uInt(got);
    return true;
}

qint64 ZefCompressionDevicePrivate::failAtInputEnd()
{
    if (mFile.error() != QFileDevice::NoError)
        return fail(
            QStringLiteral("Could not read %1: %2").arg(mFile.fileName(), mFile.errorString()));
    return fail(QStringLiteral("Unexpected end of gzip data in %1").arg(mFile.fileName()));
}

// Fills data until room is used up or the last member ends, and returns the bytes written. A
// failure gives -1 even when this call had already written some.
qint64 ZefCompressionDevicePrivate::inflateInto(char *data, qint64 maxSize)
{
    // One byte beyond the cap is asked for, so that output past it is seen as such.
    const qint64 room
        = std::min({maxSize, ZefCompressionDevice::maxDecompressedSize - mProduced + 1,
            qint64(std::numeric_limits<uInt>::max())});
    mStream.next_out = reinterpret_cast<Bytef *>(data);
    mStream.avail_out = uInt(room);
    while (mStream.avail_out > 0) {
        if (mStream.avail_in == 0 && !refill())
            return failAtInputEnd();
        const int result = inflate(&mStream, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            // A finished member is followed by another one or by the end of the file.
            if (mStream.avail_in == 0 && !refill()) {
                if (mFile.error() != QFileDevice::NoError)
                    return failAtInputEnd();
                mState = Ended;
                break;
            }
            // Keeps the unread input, so the next member's header is parsed from where this one
            // stopped.
            inflateReset(&mStream);
        } else if (result != Z_OK) {
            const char *message = mStream.msg ? mStream.msg : "unknown error";
            return fail(QStringLiteral("Corrupt gzip data in %1: %2")
                            .arg(mFile.fileName(), QLatin1String(message)));
        }
    }
    const qint64 written = room - mStream.avail_out;
    mProduced += written;
    // The cap is 8388608 bytes: with 8388600 produced, room is at most 9; 8 more bytes pass, the
    // ninth fails.
    if (mProduced > ZefCompressionDevice::maxDecompressedSize)
        return fail(QStringLiteral("Decompressed data of %1 exceeds %2 bytes")
                        .arg(mFile.fileName())
                        .arg(ZefCompressionDevice::maxDecompressedSize));
    return written;
}

ZefCompressionDevice::ZefCompressionDevice(
    const QString &fileName, CompressionType type, QObject *parent)
    : QIODevice(parent)
    , d(std::make_unique<ZefCompressionDevicePrivate>(this, fileName))
{
    // GZip is the only type so far; the window bits would depend on it.
    Q_UNUSED(type)
}

ZefCompressionDevice::~ZefCompressionDevice() { d->stop(); }

bool ZefCompressionDevice::open(OpenMode mode)
{
    if (isOpen()) {
        setErrorString(QStringLiteral("The device is already open"));
        return false;
    }
    // Compared for equality, so ReadOnly combined with a flag such as Text is refused too.
    if (mode != ReadOnly) {
        setErrorString(QStringLiteral("A compressed file can only be opened for reading"));
        return false;
    }
    if (!d->mFile.open(QIODevice::ReadOnly)) {
        setErrorString(d->mFile.errorString());
        return false;
    }
    if (!d->start()) {
        d->mFile.close();
        return false;
    }
    // Comes last, so that isOpen() is true only once file and stream are ready.
    return QIODevice::open(mode);
}

void ZefCompressionDevice::close()
{
    QIODevice::close();
    d->stop();
}

bool ZefCompressionDevice::hasFailed() const
{
    // close() resets the state, so a failure must be asked for before closing.
    return d->mState == ZefCompressionDevicePrivate::Failed;
}

bool ZefCompressionDevice::isSequential() const { return true; }

bool ZefCompressionDevice::atEnd() const
{
    if (!isOpen())
        return true;
    const bool finished = d->mState == ZefCompressionDevicePrivate::Ended
        || d->mState == ZefCompressionDevicePrivate::Failed;
    // QIODevice may have read ahead; bytes waiting in its buffer still have to be taken.
    return finished && QIODevice::bytesAvailable() == 0;
}

qint64 ZefCompressionDevice::readData(char *data, qint64 maxSize)
{
    switch (d->mState) {
    case ZefCompressionDevicePrivate::Reading:
        return d->inflateInto(data, maxSize);
    case ZefCompressionDevicePrivate::Ended:
        return 0;
    case ZefCompressionDevicePrivate::Closed:
    case ZefCompressionDevicePrivate::Failed:
        break;
    }
    return -1;
}

qint64 ZefCompressionDevice::writeData(const char *data, qint64 size)
{
    Q_UNUSED(data)
    Q_UNUSED(size)
    return -1;
}
