/*
 * Draws a report cell in two passes, the style's background first and the inset text on top, and
 * measures cells with the same font choice. Both methods fill a copy of the option from the model
 * first, because the alignment found there decides the font.
 */
#include "screens/reports/report_cell_delegate.h"

#include <QApplication>
#include <QPainter>

#include "theme/app_theme.h"

namespace {
// Right alignment is the sole mark of a figure, so call this only after initStyleOption.
bool isFigure(const QStyleOptionViewItem& opt) { return opt.displayAlignment.testFlag(Qt::AlignRight); }
QFont figureFont() { return AppTheme::tabular(AppTheme::font(13, 600)); }
}  // namespace

void ReportCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QString text = opt.text;
    // With its text emptied, the style paints background and selection only; the text follows
    // inside the inset.
    opt.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const QRect box = option.rect.adjusted(inset, 0, -inset, 0);
    const QFont font = isFigure(opt) ? figureFont() : opt.font;
    painter->save();
    painter->setFont(font);
    painter->setPen(opt.palette.color(opt.state.testFlag(QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                 : QPalette::Text));
    painter->drawText(box, int(opt.displayAlignment), QFontMetrics(font).elidedText(text, Qt::ElideRight, box.width()));
    painter->restore();
}

QSize ReportCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QFont font = isFigure(opt) ? figureFont() : opt.font;
    // Text 50 wide asks for 50 + 16 + 4 = 70; paint then has 54, so nothing is elided.
    return QSize(QFontMetrics(font).horizontalAdvance(opt.text) + 2 * inset + 4,
                 QStyledItemDelegate::sizeHint(option, index).height());
}
