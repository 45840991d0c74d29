// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zefpixmapsequence.h"

#include "zefcompressiondevice.h"
#include "zefplatform_debug.h"

#include <QBuffer>
#include <QImageReader>
#include <QSharedData>

namespace {

// Decoders allocate the whole image before a frame is cut from it, so a small file that
// declares a huge size would take gigabytes. No animation comes near this.
constexpr qint64 kMaxPixels = qint64(4096) * 4096;

bool tooLarge(const QSize &size) { return qint64(size.width()) * size.height() > kMaxPixels; }

// A vector image has no size of its own that could fit the frames; it is drawn one frame
// wide, its height following its aspect ratio.
void scaleVectorImage(QImageReader &reader, int side)
{
    const QSize own = reader.size();
    if (!reader.format().startsWith("svg") || own.isEmpty())
        return;
    const qreal height = qreal(own.height()) * side / own.width();
    reader.setScaledSize(QSize(side, qRound(qBound(1.0, height, qreal(kMaxPixels)))));
}

// The image at @p path, or null with a warning.
QImage readStrip(const QString &path, int side)
{
    QBuffer inflated;
    QImageReader reader;
    if (path.endsWith(QLatin1String(".svgz"))) {
        // Qt's own svgz reading inflates without a limit; the capped device bounds the memory.
        ZefCompressionDevice device(path, ZefCompressionDevice::GZip);
        if (device.open(QIODevice::ReadOnly))
            inflated.setData(device.readAll());
        reader.setDevice(&inflated);
    } else {
        reader.setFileName(path);
    }
    if (!reader.canRead()) {
        qCWarning(ZEFPLATFORM) << "Cannot read the frames of" << path << ":"
                               << reader.errorString();
        return QImage();
    }
    scaleVectorImage(reader, side);
    const QSize decoded = reader.scaledSize().isValid() ? reader.scaledSize() : reader.size();
    if (tooLarge(decoded)) {
        qCWarning(ZEFPLATFORM) << "Not reading the frames of" << path << "of" << decoded
                               << "pixels: larger than any animation";
        return QImage();
    }
    const QImage image = reader.read();
    if (image.isNull())
        qCWarning(ZEFPLATFORM) << "Cannot read the frames of" << path << ":"
                               << reader.errorString();
    return image;
}

} // namespace

/// The frames of one sequence, as one image laid out in rows of square frames.
class ZefPixmapSequencePrivate : public QSharedData
{
public:
    QPixmap mStrip;
    int mSide = 0;
    int mColumns = 0;
    int mCount = 0;
};

ZefPixmapSequence::ZefPixmapSequence()
    : d(new ZefPixmapSequencePrivate)
{ }

ZefPixmapSequence::ZefPixmapSequence(const QString &fullPath, int frameSize)
    : d(new ZefPixmapSequencePrivate)
{
    if (frameSize < 1) {
        qCWarning(ZEFPLATFORM) << "Invalid frame size" << frameSize << "for" << fullPath;
        return;
    }
    const QImage image = readStrip(fullPath, frameSize);
    if (image.isNull())
        return;
    // A reader that could not tell its size beforehand has allocated it by now; the frames
    // are refused all the same, so every large image is treated alike.
    if (tooLarge(image.size())) {
        qCWarning(ZEFPLATFORM) << "Not using the frames of" << fullPath << "of" << image.size()
                               << "pixels: larger than any animation";
        return;
    }
    if (image.width() % frameSize != 0 || image.height() % frameSize != 0) {
        qCWarning(ZEFPLATFORM) << "The image" << fullPath << "of" << image.size()
                               << "does not divide into frames of" << frameSize << "pixels";
        return;
    }
    d->mStrip = QPixmap::fromImage(image);
    d->mSide = frameSize;
    d->mColumns = image.width() / frameSize;
    d->mCount = d->mColumns * (image.height() / frameSize);
}

ZefPixmapSequence::ZefPixmapSequence(const ZefPixmapSequence &other) = default;
ZefPixmapSequence &ZefPixmapSequence::operator=(const ZefPixmapSequence &other) = default;
ZefPixmapSequence::~ZefPixmapSequence() = default;

bool ZefPixmapSequence::isValid() const { return d->mCount > 0; }

QSize ZefPixmapSequence::frameSize() const
{
    return isValid() ? QSize(d->mSide, d->mSide) : QSize();
}

int ZefPixmapSequence::frameCount() const { return d->mCount; }

QPixmap ZefPixmapSequence::frameAt(int index) const
{
    if (index < 0 || index >= d->mCount) {
        qCWarning(ZEFPLATFORM) << "No frame" << index << "in a sequence of" << d->mCount
                               << "frames";
        return QPixmap();
    }
    const int x = index % d->mColumns * d->mSide;
    const int y = index / d->mColumns * d->mSide;
    return d->mStrip.copy(x, y, d->mSide, d->mSide);
}
