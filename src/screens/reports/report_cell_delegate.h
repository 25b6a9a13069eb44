#pragma once
#include <QStyledItemDelegate>

// Report cells inset like the headers above them, so a figure aligned right never touches the
// text of the next column; figures in tabular digits. Row backgrounds and the selection still
// fill the whole cell.
class ReportCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int inset = 8;
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
