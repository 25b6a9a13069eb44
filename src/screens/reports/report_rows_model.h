#pragma once
#include <QAbstractTableModel>

#include "state/reports/report_shim.h"

// The rows of a report the table lays out: at most `limit` of them, amounts and counts aligned
// right. The model copies nothing: it keeps the report it was given.
class ReportRowsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ReportRowsModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void setReport(const ReportTable& report, int limit);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    ReportTable report_;
    int limit_ = 0;
};

#include <QStyledItemDelegate>

// Cells inset like the headers above them, so a figure aligned right never touches the text of
// the next column; row backgrounds and the selection still fill the whole cell.
class ReportCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int inset = 8;
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(2 * inset, 0);
    }
};
