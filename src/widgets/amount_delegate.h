#pragma once

#include <QStyledItemDelegate>

// Draws an amount cell of a list: right-aligned in tabular figures, so that the digits of a
// column line up, and in the danger red when the amount is negative and the column asks for it
// (`TableRoles::NegativeInRed`). The text is the model's (Indian grouping from `AppFormatters`).
class AmountDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit AmountDelegate(QObject* parent = nullptr);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
