// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFPIXMAPSEQUENCE_H
#define ZEFPIXMAPSEQUENCE_H

/// @file
/// ZefPixmapSequence, the frames of an animation kept in one image.

#include "zefplatform_export.h"

#include <QPixmap>
#include <QSharedDataPointer>
#include <QSize>
#include <QString>

class ZefPixmapSequencePrivate;

/// The frames of an animation kept in one image: square frames laid out in rows, read left to
/// right and top to bottom. The usual image is a strip one frame wide with the frames stacked
/// one under another.
///
/// The image is read once, when the sequence is made; frames are cut from it on request.
/// Copies share the image. A sequence that could not be made is invalid and has no frames;
/// the reason is reported as a warning on the "zef.platform" category.
class ZEFPLATFORM_EXPORT ZefPixmapSequence
{
public:
    /// An invalid sequence without frames.
    ZefPixmapSequence();
    /// Reads the image at @p fullPath and cuts it into @p frameSize by @p frameSize frames.
    /// Invalid for a frame size below 1, for a file that cannot be read as an image, for an
    /// image of more than 4096 by 4096 pixels, and for one whose width or height is not a
    /// multiple of the frame size. A vector image is drawn one frame wide. Needs a
    /// QGuiApplication.
    ZefPixmapSequence(const QString &fullPath, int frameSize);
    /// A sequence sharing the image of @p other.
    ZefPixmapSequence(const ZefPixmapSequence &other);
    /// Makes this sequence share the image of @p other.
    ZefPixmapSequence &operator=(const ZefPixmapSequence &other);
    ~ZefPixmapSequence();

    /// Whether the sequence has at least one frame.
    bool isValid() const;
    /// The size of one frame; an invalid size for an invalid sequence.
    QSize frameSize() const;
    /// The number of frames; 0 for an invalid sequence.
    int frameCount() const;
    /// The frame at @p index, counted from 0; a null pixmap, with a warning, for an index
    /// outside 0 to frameCount() - 1.
    QPixmap frameAt(int index) const;

private:
    QSharedDataPointer<ZefPixmapSequencePrivate> d;
};

#endif
