// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONIMAGEEDIT_P_H
#define ZEFICONIMAGEEDIT_P_H

#include <QImage>
#include <QVector>

// Internal to ZefIconThemes, never installed.

/// One flat array of colour values to rewrite, whatever the kind of image: the pixels of a
/// 32-bit image, or the colour table of an indexed one (written back on destruction).
class ZefIEImgEdit
{
public:
    explicit ZefIEImgEdit(QImage &image);
    ~ZefIEImgEdit();

    QImage &mImg;
    QVector<QRgb> mColors;
    QRgb *mData;
    unsigned int mPixels;

private:
    Q_DISABLE_COPY(ZefIEImgEdit)
};

#endif
