#pragma once

#include <QStyledItemDelegate>

// Draws a status cell of a list as the status pill of its word (`TableRoles::Status`, with
// `TableRoles::Overdue`), through the one mapping `StatusPill::lookForDocStatus`; the cell's
// selection and hover look stay the view's.
class StatusPillDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit StatusPillDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
