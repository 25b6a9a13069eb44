/*
 * Shows a searchable, category-filtered list of items and passes the chosen ones to a callback.
 * The constructor builds the widgets and ends in refill(); each later change of search text or
 * category stores the new filter and runs refill() again, which rebuilds listed_ and the visible
 * rows together. Row n of list_ thus stands for listed_[n], and picking and highlighting rely on
 * that. The mouse path hands over one item and closes, while the keyboard path, caught by an event
 * filter on the search field, hands over and stays open.
 */
#include "screens/documents/item_picker_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <set>

#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "utils/app_formatters.h"
#include "widgets/app_icon.h"

// The body reads items_, because the parameter has already been moved from.
ItemPickerDialog::ItemPickerDialog(RecordView<InventoryItem> items, bool showPurchasePrice,
                                   std::function<void(const InventoryItem&)> onPick, QWidget* parent)
    : QDialog(parent), items_(std::move(items)), showPurchasePrice_(showPurchasePrice), onPick_(std::move(onPick)) {
    setWindowTitle(QStringLiteral("Item Catalog"));
    resize(720, 580);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(12);

    auto* titleRow = new QHBoxLayout;
    // The book sign is painted: an emoji needs a font this machine may not have.
    auto* sign = new QLabel;
    sign->setPixmap(AppIcons::icon(AppIcon::Book, AppPalette::primaryAccent(this), 24).pixmap(24, 24));
    titleRow->addWidget(sign);
    auto* title = new QLabel(QStringLiteral("Item Catalog (%1)").arg(items_.size()));
    title->setObjectName(QStringLiteral("pickerTitle"));
    title->setFont(AppTheme::font(18, 800));
    titleRow->addWidget(title, 1);
    auto* close = new QPushButton(QStringLiteral("✕"));
    close->setProperty("variant", "text");
    close->setObjectName(QStringLiteral("pickerClose"));
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter could press one.
    // It is turned off here, on the chips and on the "Add" buttons.
    close->setAutoDefault(false);
    close->setToolTip(QStringLiteral("Close (Esc)"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    titleRow->addWidget(close);
    column->addLayout(titleRow);

    searchField_ = new QLineEdit;
    searchField_->setPlaceholderText(QStringLiteral("Search by item name, SKU, or barcode..."));
    searchField_->setObjectName(QStringLiteral("pickerSearch"));
    // setSearch() ends in refill(), which uses list_ and empty_. Both are created further down, so
    // the field's text must not be set before they exist.
    connect(searchField_, &QLineEdit::textChanged, this, &ItemPickerDialog::setSearch);
    searchField_->installEventFilter(this);
    column->addWidget(searchField_);
    added_ = new QLabel;
    added_->setObjectName(QStringLiteral("pickerAdded"));
    added_->setProperty("tone", "muted");
    added_->setWordWrap(true);
    added_->hide();
    column->addWidget(added_);

    auto* chipHost = new QWidget;
    chips_ = new QHBoxLayout(chipHost);
    chips_->setContentsMargins(0, 0, 0, 0);
    chips_->setSpacing(8);
    QStringList names = {allCategories};
    names += categories(items_);
    for (const QString& name : names) {
        auto* chip = new QPushButton(name == allCategories ? QStringLiteral("All (%1)").arg(items_.size()) : name);
        chip->setProperty("variant", "chip");
        chip->setCheckable(true);
        // category_ starts as allCategories, so the first chip opens checked.
        chip->setChecked(name == category_);
        // The plain name is kept as a property because the first chip's label also carries a
        // count. setCategory() compares this property, not the label.
        chip->setProperty("category", name);
        chip->setAutoDefault(false);
        connect(chip, &QPushButton::clicked, this, [this, name] { setCategory(name); });
        chips_->addWidget(chip);
    }
    chips_->addStretch();
    auto* chipScroll = new QScrollArea;
    chipScroll->setWidget(chipHost);
    chipScroll->setWidgetResizable(true);
    chipScroll->setFrameShape(QFrame::NoFrame);
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height is taken once the chips are in the layout; measured earlier, it would not allow
    // for them.
    chipScroll->setFixedHeight(chipHost->sizeHint().height() + 6);
    column->addWidget(chipScroll);

    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("pickerList"));
    list_->setFrameShape(QFrame::NoFrame);
    // Rows wrap their texts to the dialog's width: nothing needs a sideways scroll.
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setResizeMode(QListView::Adjust);
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* row) { pick(std::size_t(list_->row(row))); });
    column->addWidget(list_, 1);
    empty_ = new QLabel;
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setWordWrap(true);
    empty_->setProperty("tone", "muted");
    column->addWidget(empty_, 1);
    // The first fill has to wait until both list_ and empty_ exist, since it shows one and hides
    // the other.
    refill();
    searchField_->setFocus();
}

// The set both removes duplicates and sorts. Names are compared after trimming but with their case
// kept: " Paint" and "Paint" give one entry, "paint" a second.
QStringList ItemPickerDialog::categories(const RecordView<InventoryItem>& items) {
    std::set<QString> distinct;
    for (const auto& item : items) {
        const QString c = item->category.trimmed();
        if (!c.isEmpty()) distinct.insert(c);
    }
    return QStringList(distinct.begin(), distinct.end());
}

// The category must match exactly after trimming, as categories() produced it. The search is a
// case-insensitive substring test on name, code, barcode and also category, so "pai" finds an item
// filed under "Paint". An empty search lets the whole category through.
bool ItemPickerDialog::matches(const InventoryItem& item, const QString& search, const QString& category) {
    if (category != allCategories && item.category.trimmed() != category) return false;
    if (search.isEmpty()) return true;
    const QString wanted = search.toLower();
    return item.name.toLower().contains(wanted) || item.itemCode.toLower().contains(wanted) ||
           item.barcode.toLower().contains(wanted) || item.category.toLower().contains(wanted);
}

void ItemPickerDialog::setSearch(const QString& text) {
    search_ = text;
    refill();
}

// A checkable button toggles itself when clicked, so a click on the chosen chip would leave it
// unchecked. Setting each chip from category_ puts that right and unchecks the previous one. The
// trailing stretch has no widget, and the cast skips it.
void ItemPickerDialog::setCategory(const QString& category) {
    category_ = category;
    for (int i = 0; i < chips_->count(); ++i)
        if (auto* chip = qobject_cast<QPushButton*>(chips_->itemAt(i)->widget()))
            chip->setChecked(chip->property("category").toString() == category_);
    refill();
}

// The choice rests on the whole inventory, not on listed_, so a search without hits is not
// reported as an empty inventory.
QString ItemPickerDialog::emptyText() const {
    return items_.empty() ? QStringLiteral("Your inventory is empty. Close this dialog and tap \"Custom Line\", or add "
                                           "items under Inventory first.")
                          : QStringLiteral("No matching items found.");
}

void ItemPickerDialog::pick(std::size_t listedIndex) {
    if (listedIndex >= listed_.size()) return;
    const auto item = listed_[listedIndex];
    // The callback runs while the dialog is still open; accept() closes it afterwards.
    if (onPick_) onPick_(*item);
    accept();
}

int ItemPickerDialog::highlighted() const { return list_->currentRow(); }

void ItemPickerDialog::moveHighlight(int step) {
    if (listed_.empty()) return;
    const int last = int(listed_.size()) - 1;
    // With no current row, Down starts at the first row and Up at the last. Otherwise the step is
    // clamped without wrapping: with 5 rows, a step of 1 from row 4 stays on row 4.
    const int at = list_->currentRow() < 0 ? (step > 0 ? 0 : last) : std::clamp(list_->currentRow() + step, 0, last);
    list_->setCurrentRow(at);
    list_->scrollToItem(list_->item(at));
}

bool ItemPickerDialog::addHighlighted() {
    int at = list_->currentRow();
    // Refilling the list drops its current row, so after a new search `at` is -1 until a row is
    // highlighted. A single match is then taken at once, for example after a full barcode was
    // typed.
    if (at < 0 && listed_.size() == 1) at = 0;
    if (at < 0 || at >= int(listed_.size())) {
        // Several matches and none chosen yet: the first is offered, a second Enter takes it.
        moveHighlight(1);
        return false;
    }
    // The record pointer is copied out before the callback, so the name shown below does not
    // depend on listed_, which refill() empties.
    const auto item = listed_[std::size_t(at)];
    if (onPick_) onPick_(*item);
    added_->setText(QStringLiteral("Added: ") + item->name);
    added_->show();
    // Typing the next search replaces this one.
    searchField_->selectAll();
    searchField_->setFocus(Qt::OtherFocusReason);
    return true;
}

void ItemPickerDialog::fitInside(QWidget* window) {
    if (!window) return;
    const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
    // Leaves 12 pixels on each side but never goes below 300 by 320, even over a smaller window. A
    // 500 by 400 window gives 476 by 376; one 200 wide still gives 300.
    const int w = std::min(720, std::max(300, area.width() - 24));
    const int h = std::min(580, std::max(320, area.height() - 24));
    resize(w, h);
    move(area.center().x() - w / 2, area.center().y() - h / 2);
}

// Returning true consumes the key, so neither the line edit nor the dialog's own Enter handling
// sees it. Other keys, Esc among them, take the normal path.
bool ItemPickerDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == searchField_ && event->type() == QEvent::KeyPress) {
        const auto key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            moveHighlight(key == Qt::Key_Down ? 1 : -1);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The result is ignored on purpose of the key: Enter is consumed even when it has only
            // highlighted a row or found nothing to add.
            addHighlighted();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Replaces the rows from scratch. listed_ is filled before the widgets because the rows, their
// "Add" buttons and the empty text are all derived from it.
void ItemPickerDialog::refill() {
    listed_.clear();
    for (const auto& item : items_)
        if (matches(*item, search_, category_)) listed_.push_back(item);
    list_->clear();
    for (std::size_t i = 0; i < listed_.size(); ++i) {
        const auto& item = *listed_[i];
        auto* row = new QWidget;
        auto* rowColumn = new QVBoxLayout(row);
        rowColumn->setContentsMargins(0, 0, 0, 0);
        rowColumn->setSpacing(0);
        auto* line = new QHBoxLayout;
        line->setContentsMargins(8, 8, 8, 8);
        rowColumn->addLayout(line);
        if (i + 1 < listed_.size()) {
            // A thin divider between rows, as between the editor's lines.
            auto* divider = new QFrame;
            divider->setFrameShape(QFrame::HLine);
            rowColumn->addWidget(divider);
        }
        auto* texts = new QVBoxLayout;
        auto* name = new QLabel(item.name);
        name->setWordWrap(true);
        name->setFont(AppTheme::font(14, 700));
        texts->addWidget(name);
        // The stock is cut toward zero, not rounded: 12.7 reads "12".
        auto* detail = new QLabel(item.itemCode + QStringLiteral(" • ") + item.category + QStringLiteral(" • Stock: ") +
                                  QString::number(std::trunc(item.currentStock), 'f', 0) + QLatin1Char(' ') + item.baseUnit);
        detail->setProperty("tone", "muted");
        detail->setWordWrap(true);
        texts->addWidget(detail);
        line->addLayout(texts, 1);
        auto* price = new QLabel(AppFormatters::currency(showPurchasePrice_ ? item.purchasePrice : item.salePrice));
        price->setFont(AppTheme::tabular(AppTheme::font(14, 700)));
        line->addWidget(price);
        auto* add = new QPushButton(QStringLiteral("Add"));
        add->setProperty("variant", "filled");
        add->setAutoDefault(false);
        // The captured index stays valid because the button belongs to this row, and the next
        // refill removes the row along with the old numbering.
        connect(add, &QPushButton::clicked, this, [this, i] { pick(i); });
        line->addWidget(add);
        // Constructing the entry with list_ appends it, so its row number equals i.
        auto* entry = new QListWidgetItem(list_);
        // The view gives the row its own width; the row asks only for its height.
        entry->setSizeHint(QSize(0, row->sizeHint().height()));
        list_->setItemWidget(entry, row);
    }
    const bool none = listed_.empty();
    // The list and the message share the same stretch of the column, so one is hidden whenever the
    // other shows.
    list_->setVisible(!none);
    empty_->setVisible(none);
    empty_->setText(none ? emptyText() : QString());
}
