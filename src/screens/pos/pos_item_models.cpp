/*
 * Feeds the counter's list views from copies of the rows taken out of one PosModel. Each reload
 * compares the fresh rows with the copy and signals the views only on a difference. Catalogue
 * badges are the exception: they are read from the cart at paint time, so cartChanged has to be
 * called after the cart changes.
 */
#include "screens/pos/pos_item_models.h"

#include "utils/app_formatters.h"
#include "utils/money.h"

namespace PosText {
QString wholeNumber(double value) { return Money::toFixedHalfAway(value, 0); }
QString rupees(double amount) { return AppFormatters::currency(amount, false); }
QString allChip(std::size_t count) { return QStringLiteral("All (") + QString::number(count) + QStringLiteral(")"); }
}  // namespace PosText

// ---- Catalogue

PosCatalogModel::PosCatalogModel(const PosModel& pos, QObject* parent) : QAbstractListModel(parent), pos_(pos) {
    reload();
}

void PosCatalogModel::reload() {
    auto rows = pos_.visibleItems();
    // Without this return each refresh would reset the view and lose its scroll position.
    if (rows == rows_) return;
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void PosCatalogModel::cartChanged() {
    // The guard matters because an empty list has no first or last index to name. Only the two
    // cart roles are announced, as the other tile texts do not depend on the cart.
    if (!rows_.empty()) emit dataChanged(index(0), index(int(rows_.size()) - 1), {CartQtyRole, InCartRole});
}

RecordPtr<InventoryItem> PosCatalogModel::item(int row) const {
    // Rows outside the list give null, which data() turns into an empty value.
    return row >= 0 && std::size_t(row) < rows_.size() ? rows_[std::size_t(row)] : nullptr;
}

// A flat list: a valid parent is a row, and rows have no children.
int PosCatalogModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant PosCatalogModel::data(const QModelIndex& index, int role) const {
    const auto item = this->item(index.row());
    if (!item) return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole: return item->name;
        case CodeRole: return item->itemCode;
        case StockRole: return PosText::wholeNumber(item->currentStock) + QStringLiteral(" left");
        case PriceRole: return PosText::rupees(item->salePrice);
        case CategoryRole: return item->category;
        case CartQtyRole: return PosText::wholeNumber(pos_.cartQtyOf(item->id));
        case InCartRole: return pos_.cartQtyOf(item->id) > 0;
        default: return {};
    }
}

// ---- Chips

PosChipModel::PosChipModel(const PosModel& pos, QObject* parent) : QAbstractListModel(parent), pos_(pos) { reload(); }

void PosChipModel::reload() {
    // The "all" entry sits in row 0 of both lists, and labels start as a copy, so one row number
    // fits both. Only the label carries the count; category() still returns the plain key.
    QStringList categories = {PosModel::allCategories};
    categories += pos_.categories();
    QStringList labels = categories;
    labels[0] = PosText::allChip(pos_.catalogueSize());
    if (categories == categories_ && labels == labels_) {
        // A new selection alone repaints the chips instead of resetting them. selected_ is a copy,
        // so the highlight moves only after a reload.
        if (selected_ != pos_.category()) {
            selected_ = pos_.category();
            emit dataChanged(index(0), index(int(labels_.size()) - 1), {SelectedRole});
        }
        return;
    }
    beginResetModel();
    categories_ = categories;
    labels_ = labels;
    selected_ = pos_.category();
    endResetModel();
}

QString PosChipModel::category(int row) const { return row >= 0 && row < categories_.size() ? categories_[row] : QString(); }

int PosChipModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(labels_.size()); }

QVariant PosChipModel::data(const QModelIndex& index, int role) const {
    const int row = index.row();
    if (row < 0 || row >= labels_.size()) return {};
    switch (role) {
        case Qt::DisplayRole: return labels_[row];
        case CategoryRole: return categories_[row];
        case SelectedRole: return categories_[row] == selected_;
        default: return {};
    }
}

// ---- Cart

namespace {
// Compares the fields that change when a quantity or price does. The line id tells apart two lines
// of the same item made at different times.
bool sameLines(const std::vector<DocLineItem>& a, const std::vector<DocLineItem>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].id != b[i].id || a[i].qty != b[i].qty || a[i].rate != b[i].rate || a[i].lineTotal != b[i].lineTotal)
            return false;
    return true;
}
}  // namespace

PosCartModel::PosCartModel(const PosModel& pos, QObject* parent) : QAbstractListModel(parent), pos_(pos) { reload(); }

void PosCartModel::reload() {
    const auto& cart = pos_.cart();
    if (sameLines(cart, rows_)) return;
    // An equal count is enough for an update in place, even if the lines themselves differ,
    // because dataChanged makes the view read every row again. Only a changed number of rows needs
    // the reset below.
    if (cart.size() == rows_.size()) {
        // Same lines, new quantities: keep the view where it is.
        rows_ = cart;
        if (!rows_.empty()) emit dataChanged(index(0), index(int(rows_.size()) - 1));
        return;
    }
    beginResetModel();
    rows_ = cart;
    endResetModel();
}

int PosCartModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant PosCartModel::data(const QModelIndex& index, int role) const {
    const int row = index.row();
    if (row < 0 || std::size_t(row) >= rows_.size()) return {};
    const DocLineItem& line = rows_[std::size_t(row)];
    switch (role) {
        case Qt::DisplayRole: return line.name;
        // A line of 2 at a rate of 118 shows the rate, then " x ", then 2, both without decimals.
        case RateQtyRole: return PosText::rupees(line.rate) + QStringLiteral(" x ") + PosText::wholeNumber(line.qty);
        case QtyRole: return PosText::wholeNumber(line.qty);
        case TotalRole: return PosText::rupees(line.lineTotal);
        default: return {};
    }
}
