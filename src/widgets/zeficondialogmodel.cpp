// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "widgets/zeficondialogmodel_p.h"

#include "render/zefinflatedsvg_p.h"

#include <zefcompressiondevice.h>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// Files of a custom folder are outside input: a few bytes can declare a size whose decoding
// would take gigabytes. No icon comes near this (64 MiB at 32 bits per pixel).
constexpr qint64 kMaxPixels = qint64(4096) * 4096;

bool fitsLimit(const QSize &size)
{
    return size.isValid() && qint64(size.width()) * size.height() <= kMaxPixels;
}

bool isSvg(const QString &path)
{
    return path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)
        || path.endsWith(QLatin1String(".svgz"), Qt::CaseInsensitive);
}

// The renderer would inflate an svgz without bound and read a plain file of any length; both
// stop here at the size a decompressed icon may reach.
QByteArray svgBytes(const QString &path)
{
    if (path.endsWith(QLatin1String(".svgz"), Qt::CaseInsensitive))
        return zefInflatedSvg(path);
    QFile file(path);
    if (file.size() > ZefCompressionDevice::maxDecompressedSize || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QSize shrunkSize(const QSize &own, const QSize &box)
{
    const int w = own.width();
    const int h = own.height();
    const int W = box.width();
    const int H = box.height();
    // Single precision on purpose: 100 by 50 into 48 by 48 must give 48 by 24, not 48 by 23.
    const float rW = float(w) / float(W);
    const float rH = float(h) / float(H);
    if (rW > rH)
        return QSize(W, int(float(h) * (float(W) / float(w))));
    return QSize(int(float(w) * (float(H) / float(h))), H);
}

QImage centred(const QImage &image, const QSize &box)
{
    const qreal ratio = image.devicePixelRatio();
    QImage canvas(
        int(ratio * box.width()), int(ratio * box.height()), QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(0);
    QPainter painter(&canvas);
    painter.drawImage(
        QPoint((box.width() - image.width()) / 2, (box.height() - image.height()) / 2), image);
    return canvas;
}

} // namespace

ZefIconDialogModel::ZefIconDialogModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

void ZefIconDialogModel::load(const QStringList &paths)
{
    beginResetModel();
    mData.clear();
    mData.reserve(paths.size());
    for (const QString &path : paths)
        mData.append({QFileInfo(path).completeBaseName(), path, QPixmap()});
    endResetModel();
}

int ZefIconDialogModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : mData.size();
}

QVariant ZefIconDialogModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return QVariant();
    const ZefIconDialogModelData &row = mData.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return row.name;
    case Qt::DecorationRole:
        if (row.pixmap.isNull())
            loadPixmap(index);
        return mData.at(index.row()).pixmap;
    case Qt::UserRole:
        return row.path;
    default:
        return QVariant();
    }
}

QSize ZefIconDialogModel::iconSize() const { return mIconSize; }

void ZefIconDialogModel::setIconSize(const QSize &size) { mIconSize = size; }

qreal ZefIconDialogModel::devicePixelRatio() const { return mDpr; }

void ZefIconDialogModel::setDevicePixelRatio(qreal ratio) { mDpr = ratio; }

void ZefIconDialogModel::loadPixmap(const QModelIndex &index) const
{
    ZefIconDialogModelData &row = mData[index.row()];
    // Opening a FIFO or a device would block the painting thread, or never end.
    if (!QFileInfo(row.path).isFile())
        return;
    const QImage image = isSvg(row.path) ? renderSvg(row.path) : renderRaster(row.path);
    if (!image.isNull())
        row.pixmap = QPixmap::fromImage(image);
}

QImage ZefIconDialogModel::renderSvg(const QString &path) const
{
    const QSize pixels(int(mIconSize.width() * mDpr), int(mIconSize.height() * mDpr));
    if (pixels.isEmpty() || !fitsLimit(pixels))
        return QImage();
    QSvgRenderer renderer(svgBytes(path));
    if (!renderer.isValid())
        return QImage();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(mDpr);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), mIconSize));
    return image;
}

QImage ZefIconDialogModel::renderRaster(const QString &path) const
{
    if (mIconSize.isEmpty())
        return QImage();
    QImageReader reader(path);
    // A reader that cannot tell the size before decoding gets no benefit of the doubt.
    if (!fitsLimit(reader.size()))
        return QImage();
    QImage image = reader.read();
    if (image.isNull())
        return image;
    if (image.width() > mIconSize.width() || image.height() > mIconSize.height())
        image = image.scaled(
            shrunkSize(image.size(), mIconSize), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (image.size() != mIconSize)
        image = centred(image, mIconSize);
    return image;
}

bool zefSortByFileName(const QString &path1, const QString &path2)
{
    const QStringView name1 = QStringView(path1).mid(path1.lastIndexOf(QLatin1Char('/')) + 1);
    const QStringView name2 = QStringView(path2).mid(path2.lastIndexOf(QLatin1Char('/')) + 1);
    return name1.compare(name2, Qt::CaseInsensitive) < 0;
}
