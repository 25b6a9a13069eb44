/*
 * Styles amount cells just before they are drawn, taking the value and the red flag from the
 * model's roles and leaving the text alone.
 */
#include "widgets/amount_delegate.h"

#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/table_roles.h"

AmountDelegate::AmountDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void AmountDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    // The base fills the option from the model, so it runs first; later it could overwrite these
    // settings.
    QStyledItemDelegate::initStyleOption(option, index);
    option->font = AppTheme::tabular(option->font);
    option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    const QVariant amount = index.data(TableRoles::Amount);
    if (amount.isValid() && amount.toDouble() < 0 && index.data(TableRoles::NegativeInRed).toBool()) {
        const QColor red = AppPalette::danger(option->widget);
        option->palette.setColor(QPalette::Text, red);
        option->palette.setColor(QPalette::WindowText, red);
    }
}
