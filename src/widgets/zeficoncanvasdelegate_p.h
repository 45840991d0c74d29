// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONCANVASDELEGATE_P_H
#define ZEFICONCANVASDELEGATE_P_H

#include "zeficonthemes_export.h"

#include <QAbstractItemDelegate>

// Internal to ZefIconThemes, never installed.

class QListView;

/// Fits each item of the icon dialog's grid into its cell, with room for three lines of
/// wrapped, centred text, and leaves the drawing to the view's own delegate.
class ZEFICONTHEMES_TESTS_EXPORT ZefIconCanvasDelegate : public QAbstractItemDelegate
{
    Q_OBJECT

public:
    /// @p parent owns this delegate; @p defaultDelegate stays owned by the view and must
    /// outlive this one. The view needs a grid; without one items are drawn as the default
    /// delegate would draw them.
    ZefIconCanvasDelegate(QListView *parent, QAbstractItemDelegate *defaultDelegate);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QSize gridSize() const;

    QAbstractItemDelegate *mDefaultDelegate; // the view's, not owned
};

#endif
