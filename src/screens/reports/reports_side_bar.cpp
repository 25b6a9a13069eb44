/*
 * Lists the offered reports under their group headings and passes the name the user picks to a
 * callback. The model flattens the groups into one run of rows, the delegate paints each row from
 * the model's heading and selected roles, and the side bar joins the two in a list view. Picking a
 * row does not move the highlight by itself: the owner answers the callback by calling
 * setSelected, which updates the model and then the view's current row.
 */
#include "screens/reports/reports_side_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/app_icon.h"
#include "widgets/premium_card.h"
#include "widgets/pro_badge.h"
#include "widgets/focus_ring.h"

void ReportCatalogueModel::setGroups(const std::vector<OfferedReportGroup>& groups) {
    beginResetModel();
    entries_.clear();
    for (const auto& g : groups) {
        // A group with two reports takes three rows: the heading in capitals, then the reports in
        // their given order.
        entries_.push_back({g.name.toUpper(), true});
        for (const auto& name : g.reports) entries_.push_back({name, false});
    }
    endResetModel();
}

void ReportCatalogueModel::setSelected(const QString& reportName) {
    // The old row has to be found before selected_ is overwritten. Both rows are then repainted,
    // one to lose the highlight and one to gain it; a name that is not listed gives -1 and is
    // skipped.
    const int before = rowOf(selected_);
    selected_ = reportName;
    const int after = rowOf(selected_);
    for (int row : {before, after})
        if (row >= 0) emit dataChanged(index(row), index(row), {IsSelectedRole});
}

QString ReportCatalogueModel::reportAt(int row) const {
    // Headings and rows out of range give an empty name, which the side bar's handler takes as
    // nothing chosen.
    if (row < 0 || row >= int(entries_.size()) || entries_[std::size_t(row)].heading) return {};
    return entries_[std::size_t(row)].text;
}

int ReportCatalogueModel::rowOf(const QString& reportName) const {
    // Headings are passed over, so a group whose capitalised name equals a report title is not
    // taken for that report.
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (!entries_[i].heading && entries_[i].text == reportName) return int(i);
    return -1;
}

// A flat list: rows exist only under the invalid root index, and an entry has no children.
int ReportCatalogueModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(entries_.size()); }

QVariant ReportCatalogueModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(entries_.size())) return {};
    const Entry& e = entries_[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return e.text;
    case IsHeadingRole: return e.heading;
    case IsSelectedRole: return !e.heading && e.text == selected_;
    default: return {};
    }
}

Qt::ItemFlags ReportCatalogueModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Enabled keeps a heading from being drawn or treated as disabled, while leaving out the
    // selectable flag keeps it out of the selection.
    if (entries_[std::size_t(index.row())].heading) return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void ReportCatalogueDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* view = qobject_cast<const QWidget*>(option.widget);
    const QString text = index.data(Qt::DisplayRole).toString();
    // The view uses one painter for many rows, so the font, pen and render hint set here are
    // undone at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (index.data(ReportCatalogueModel::IsHeadingRole).toBool()) {
        painter->setFont(AppTheme::font(11, 800));
        painter->setPen(AppPalette::muted(view));
        const QRect r = option.rect.adjusted(14, 10, -8, -2);
        painter->drawText(r, Qt::AlignLeft | Qt::AlignBottom, text);
    } else {
        // Taken from the model, not from the view's selection state, so the fill marks the report
        // the owner has set, even when the keyboard has moved to another row.
        const bool selected = index.data(ReportCatalogueModel::IsSelectedRole).toBool();
        const bool hovered = option.state.testFlag(QStyle::State_MouseOver);
        const QRectF box = QRectF(option.rect).adjusted(6, 1, -6, -1);
        if (selected || hovered) {
            QPainterPath path;
            path.addRoundedRect(box, 10, 10);
            const QColor accent = AppPalette::primaryAccent(view);
            // Selection wins over hovering when both apply.
            painter->fillPath(path, selected ? AppPalette::withOpacity(accent, 0.14) : AppPalette::surfaceAlt(view));
        }
        FocusRing::paintIfWanted(*painter, option, box, 10, view);
        painter->setFont(AppTheme::font(13, selected ? 700 : 500));
        painter->setPen(selected ? AppPalette::primaryAccent(view) : AppPalette::text(view));
        const QRect r = option.rect.adjusted(18, 0, -10, 0);
        // The text is measured with the font set above, as the heavier weight of a selected row
        // may need an earlier cut. A row 200 wide leaves 172 for the name.
        painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(painter->font()).elidedText(text, Qt::ElideRight, r.width()));
    }
    painter->restore();
}

QSize ReportCatalogueDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    return {ReportsSideBar::barWidth - 40, index.data(ReportCatalogueModel::IsHeadingRole).toBool() ? 34 : 36};
}

ReportsSideBar::ReportsSideBar(std::function<void(const QString&)> onChoose, QWidget* parent)
    : QWidget(parent), onChoose_(std::move(onChoose)) {
    setObjectName(QStringLiteral("reportsSideBar"));
    setFixedWidth(barWidth);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 16, 0, 16);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(8);
    outer->addWidget(new PremiumCard(column, PremiumCardStyle{QMargins(4, 12, 4, 8)}));

    auto* head = new QHBoxLayout;
    head->setContentsMargins(10, 0, 6, 0);
    head->setSpacing(8);
    auto* icon = new QLabel;
    icon->setPixmap(AppIcons::icon(AppIcon::Analytics, AppPalette::primaryAccent(this), 22).pixmap(22, 22));
    auto* title = new QLabel(QStringLiteral("Reports & GST"));
    title->setFont(AppTheme::font(16, 800));
    head->addWidget(icon);
    head->addWidget(title);
    head->addWidget(new ProBadge(QStringLiteral("ALL")));
    head->addStretch();
    column->addLayout(head);

    model_ = new ReportCatalogueModel(this);
    list_ = new QListView;
    list_->setObjectName(QStringLiteral("reportsCatalogue"));
    list_->setModel(model_);
    list_->setItemDelegate(new ReportCatalogueDelegate(list_));
    // Mouse moves are wanted without a pressed button, for the hover fill.
    list_->setMouseTracking(true);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Headings are 34 high and reports 36, so the view must not assume one size for all rows.
    list_->setUniformItemSizes(false);
    column->addWidget(list_, 1);

    auto choose = [this](const QModelIndex& index) {
        const QString name = model_->reportAt(index.row());
        if (!name.isEmpty() && onChoose_) onChoose_(name);
    };
    // Where a single click also activates, one click runs the handler twice. The second call
    // changes nothing, since ReportsModel::select refuses the report already chosen.
    connect(list_, &QListView::clicked, this, choose);
    connect(list_, &QListView::activated, this, choose);
}

void ReportsSideBar::setGroups(const std::vector<OfferedReportGroup>& groups) { model_->setGroups(groups); }

void ReportsSideBar::setSelected(const QString& reportName) {
    model_->setSelected(reportName);
    const int row = model_->rowOf(reportName);
    // Arrow keys then start from the chosen report. Setting the current row emits neither clicked
    // nor activated, so the callback is not called again.
    if (row >= 0) list_->setCurrentIndex(model_->index(row));
}
