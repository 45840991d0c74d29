// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONDIALOGMODEL_P_H
#define ZEFICONDIALOGMODEL_P_H

#include "zeficonthemes_export.h"

#include <QAbstractListModel>
#include <QPixmap>
#include <QSize>
#include <QStringList>
#include <QVector>

// Internal to ZefIconThemes, never installed.

/// One icon file of the dialog's list.
struct ZefIconDialogModelData
{
    QString name; ///< the file name without folder and last extension
    QString path; ///< the path exactly as given to load()
    QPixmap pixmap; ///< null until the row is first drawn
};

/// The icon files of the dialog. A file is read only when the view first asks for its picture,
/// so loading thousands of paths reads nothing.
///
/// Files are drawn as stored: no theme effects, no recolouring. Files that cannot be read, are
/// no regular files, or declare more than 4096 by 4096 pixels keep a null picture.
class ZEFICONTHEMES_TESTS_EXPORT ZefIconDialogModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit ZefIconDialogModel(QObject *parent = nullptr);

    /// Replaces every row by one row per path, in the given order.
    void load(const QStringList &paths);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    /// The name for the display and tool-tip roles, the path for Qt::UserRole, the picture for
    /// the decoration role (rendered on first request); invalid for anything else.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    /// Size in logical pixels every picture is rendered to. Takes effect for rows not yet drawn.
    QSize iconSize() const;
    void setIconSize(const QSize &size);

    /// Device pixel ratio of SVG pictures; raster files keep their own.
    qreal devicePixelRatio() const;
    void setDevicePixelRatio(qreal ratio);

private:
    void loadPixmap(const QModelIndex &index) const;
    QImage renderSvg(const QString &path) const;
    QImage renderRaster(const QString &path) const;

    // Pictures are drawn from the const data(), on the view's first request.
    mutable QVector<ZefIconDialogModelData> mData;
    qreal mDpr = 1.0;
    QSize mIconSize;
};

/// True when the file name of @p path1 (after its last "/") sorts before that of @p path2,
/// ignoring case; the folders play no part.
ZEFICONTHEMES_TESTS_EXPORT bool zefSortByFileName(const QString &path1, const QString &path2);

#endif
