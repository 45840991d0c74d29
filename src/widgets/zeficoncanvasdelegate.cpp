// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "widgets/zeficoncanvasdelegate_p.h"

#include <QListView>

namespace {

constexpr int s_edgePad = 3;

} // namespace

ZefIconCanvasDelegate::ZefIconCanvasDelegate(
    QListView *parent, QAbstractItemDelegate *defaultDelegate)
    : QAbstractItemDelegate(parent)
    , m_defaultDelegate(defaultDelegate)
{ }

void ZefIconCanvasDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int gridWidth = gridSize().width();
    if (gridWidth <= 0) {
        m_defaultDelegate->paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem cell = option;
    cell.displayAlignment = Qt::AlignHCenter | Qt::AlignTop;
    cell.features |= QStyleOptionViewItem::WrapText;
    // The view places items by their size hint; the grid column decides where they really go.
    cell.rect = QRect(option.rect.left() / gridWidth * gridWidth + s_edgePad,
        option.rect.top() + s_edgePad, gridWidth - 2 * s_edgePad,
        option.rect.height() - 2 * s_edgePad);
    m_defaultDelegate->paint(painter, cell, index);
}

QSize ZefIconCanvasDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    const QSize grid = gridSize();
    return QSize(
        grid.width() - 2 * s_edgePad, grid.height() + 3 * QFontMetrics(option.font).height());
}

QSize ZefIconCanvasDelegate::gridSize() const
{
    return static_cast<QListView *>(parent())->gridSize();
}
