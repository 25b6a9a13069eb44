/*
 * Serves a report to a view as a flat table, cut off at a row limit. setReport swaps the contents
 * inside a model reset; after that the view pulls counts, cells and headings from the stored
 * report. A cell whose sort value is a double counts as a figure, and that one test sets its
 * alignment and font.
 */
#include "screens/reports/report_rows_model.h"

#include <QApplication>
#include <QFont>
#include <QPainter>

#include "theme/app_theme.h"

void ReportRowsModel::setReport(const ReportTable& report, int limit) {
    beginResetModel();
    report_ = report;
    limit_ = limit;
    endResetModel();
}

int ReportRowsModel::rowCount(const QModelIndex& parent) const {
    // The limit is clamped at 0 before the cast, since a negative int would turn into a huge
    // size_t and show every row. With 500 rows, a limit of 200 gives 200 and -1 gives 0.
    return parent.isValid() ? 0 : int(std::min<std::size_t>(report_.rows.size(), std::size_t(std::max(0, limit_))));
}

int ReportRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(report_.headers.size());
}

QVariant ReportRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const auto& row = report_.rows[std::size_t(index.row())];
    // Columns are counted from the headers, so a row may hold fewer cells; the missing ones show
    // empty.
    if (index.column() >= int(row.size())) return {};
    const ReportCell& cell = row[std::size_t(index.column())];
    // The stored type decides, not the text: a sort value held as an int or a string stays
    // left-aligned.
    const bool figure = cell.sortValue.typeId() == QMetaType::Double;
    switch (role) {
    case Qt::DisplayRole: return cell.text;
    case Qt::UserRole: return cell.sortValue;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | (figure ? Qt::AlignRight : Qt::AlignLeft));
    case Qt::FontRole:
        if (figure) return AppTheme::tabular(AppTheme::font(13, 600));
        return {};
    default: return {};
    }
}

QVariant ReportRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers get nothing from here, not even row numbers.
    if (orientation != Qt::Horizontal || section < 0 || section >= int(report_.headers.size())) return {};
    if (role == Qt::DisplayRole) return report_.headers[section];
    if (role == Qt::FontRole) return AppTheme::font(13, 700);
    if (role == Qt::TextAlignmentRole) {
        // Over a column of figures the heading stands right, like the figures.
        const bool figures = !report_.rows.empty() && section < int(report_.rows.front().size()) &&
                             report_.rows.front()[std::size_t(section)].sortValue.typeId() == QMetaType::Double;
        return QVariant::fromValue(Qt::AlignVCenter | (figures ? Qt::AlignRight : Qt::AlignLeft));
    }
    return {};
}

void ReportCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QString text = opt.text;
    // Taken out so the style doesn't draw the text a second time, without the inset.
    opt.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const QRect box = option.rect.adjusted(inset, 0, -inset, 0);
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(opt.state.testFlag(QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                 : QPalette::Text));
    painter->drawText(box, int(opt.displayAlignment), opt.fontMetrics.elidedText(text, Qt::ElideRight, box.width()));
    painter->restore();
}
