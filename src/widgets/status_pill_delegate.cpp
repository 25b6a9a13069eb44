/*
 * Draws a cell in two passes: the style paints it without its text, then the status pill goes on
 * top, placed by the model's alignment. Painting and measuring take the look from the same item
 * roles and the font from StatusPill::pillFont, so a column sized by sizeHint has room for the
 * whole pill.
 */
#include "widgets/status_pill_delegate.h"

#include <QApplication>
#include <QPainter>

#include "theme/app_palette.h"
#include "widgets/status_pill.h"
#include "widgets/table_roles.h"

namespace {

constexpr int cellPadding = 8;

StatusPillLook lookOf(const QModelIndex& index) {
    return StatusPill::lookForDocStatus(index.data(TableRoles::Status).toString(),
                                        index.data(TableRoles::Overdue).toBool());
}

}  // namespace

StatusPillDelegate::StatusPillDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void StatusPillDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The cell without its text: background, selection, focus.
    QStyleOptionViewItem cell = option;
    // This fills in the text from the model, so the text has to be cleared after it; otherwise the
    // word would show behind the pill.
    initStyleOption(&cell, index);
    cell.text.clear();
    const QStyle* style = cell.widget != nullptr ? cell.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);

    const StatusPillLook look = lookOf(index);
    const QFont font = StatusPill::pillFont();
    const QRect area = option.rect.adjusted(cellPadding, 0, -cellPadding, 0);
    // The background is already drawn by now, so a cell 16 pixels wide or less still shows its
    // selection, just without a pill.
    if (area.width() <= 0 || area.height() <= 0) return;
    // The pill shrinks to the space there is, and StatusPill::paint then elides the label.
    QSize size = StatusPill::sizeFor(look, font);
    size.setWidth(std::min(size.width(), area.width()));
    size.setHeight(std::min(size.height(), area.height()));
    // A model that gives no alignment yields 0, which means left. With an area 100 wide from x =
    // 8, a pill 60 wide starts at 8 on the left, 28 centred and 48 on the right.
    const Qt::Alignment align = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
    int x = area.left();
    if (align & Qt::AlignRight) x = area.right() + 1 - size.width();
    else if (align & Qt::AlignHCenter) x = area.left() + (area.width() - size.width()) / 2;
    const QRect pill(x, area.top() + (area.height() - size.height()) / 2, size.width(), size.height());
    if (option.state & QStyle::State_Selected) {
        // On the selection colour the tinted fill would vanish: the pill keeps its card behind it.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(AppPalette::surface(option.widget));
        const qreal radius = pill.height() / 2.0;
        painter->drawRoundedRect(QRectF(pill).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        painter->restore();
    }
    StatusPill::paint(*painter, pill, look, font);
}

QSize StatusPillDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QSize pill = StatusPill::sizeFor(lookOf(index), StatusPill::pillFont());
    const QSize text = QStyledItemDelegate::sizeHint(option, index);
    // The 6 leaves 3 pixels above and below the pill; the text height keeps the row no lower than
    // a plain one.
    return {pill.width() + 2 * cellPadding, std::max(pill.height() + 6, text.height())};
}
