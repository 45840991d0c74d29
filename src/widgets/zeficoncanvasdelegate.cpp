// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "widgets/zeficoncanvasdelegate_p.h"

#include <QListView>

namespace {

// Free space on each side of a cell. paint() and sizeHint() both take it off twice, so the width
// asked for and the width drawn agree: a grid of 100 gives 94 in both.
constexpr int kEdgePad = 3;

} // namespace

ZefIconCanvasDelegate::ZefIconCanvasDelegate(
    QListView *parent, QAbstractItemDelegate *defaultDelegate)
    : QAbstractItemDelegate(parent)
    , mDefaultDelegate(defaultDelegate)
{ }

void ZefIconCanvasDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int gridWidth = gridSize().width();
    if (gridWidth <= 0) {
        mDefaultDelegate->paint(painter, option, index);
        return;
    }
    // The integer division below snaps the item to the start of its column: with a grid of 100, a
    // left edge of 253 becomes 200, plus the padding 203.
    QStyleOptionViewItem cell = option;
    cell.displayAlignment = Qt::AlignHCenter | Qt::AlignTop;
    cell.features |= QStyleOptionViewItem::WrapText;
    // The view places items by their size hint; the grid column decides where they really go.
    cell.rect
        = QRect(option.rect.left() / gridWidth * gridWidth + kEdgePad, option.rect.top() + kEdgePad,
            gridWidth - 2 * kEdgePad, option.rect.height() - 2 * kEdgePad);
    mDefaultDelegate->paint(painter, cell, index);
}

QSize ZefIconCanvasDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    const QSize grid = gridSize();
    return QSize(
        grid.width() - 2 * kEdgePad, grid.height() + 3 * QFontMetrics(option.font).height());
}

QSize ZefIconCanvasDelegate::gridSize() const
{
    // The cast holds because the constructor accepts only a list view as parent; giving this
    // delegate another parent later would break it.
    return static_cast<QListView *>(parent())->gridSize();
}
