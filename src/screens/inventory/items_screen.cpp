/*
 * Shows the inventory screen: a header with figures and actions above four tabs. The constructor
 * builds the widgets, connects the signals and fills everything through refresh(), which runs
 * again on the store's changed signal. Chips set the filters of list_, and the row count of its
 * proxy decides whether the items and prices tabs show rows or an empty state. Adding, editing,
 * stock changes and deletion go through methods that check the member's right before opening a
 * dialog; deletion calls the store itself, while the others pass backend_ to their dialogs.
 */
#include "screens/inventory/items_screen.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "platform/host_services.h"
#include "screens/entry_points.h"
#include "screens/inventory/inventory_delegates.h"
#include "screens/inventory/inventory_dialogs.h"
#include "screens/inventory/rate_list_print.h"
#include "state/app_store.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "utils/app_formatters.h"
#include "widgets/empty_state_view.h"
#include "widgets/message_bar.h"
#include "widgets/modal_overlay.h"
#include "widgets/premium_card.h"
#include "widgets/pro_badge.h"
#include "widgets/section_header.h"
#include "screens/inventory/inventory_widgets.h"


// The store and host are kept as references, so both must outlive the screen. refresh() uses the
// header, chips, delegate and stacks without null checks, so it has to come after the header and
// all four pages are built.
ItemsScreen::ItemsScreen(AppStore& store, HostServices& host, QWidget* parent)
    : QWidget(parent), store_(store), host_(host), backend_(store), list_(store, this) {
    setObjectName(QStringLiteral("itemsScreen"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(20, 18, 20, 0);
    column_->setSpacing(12);
    buildHeader(column_);

    tabBar_ = new InventoryWidgets::UnderlineTabBar(this);
    tabBar_->setObjectName(QStringLiteral("inventoryTabs"));
    for (const char* name : {"Items & Stock", "Godowns / Racks", "Batches & Serials", "Price Lists & Units"})
        tabBar_->addTab(QString::fromUtf8(name));
    // Narrow screens scroll the tabs sideways rather than squeezing them.
    auto* tabScroll = new QScrollArea(this);
    tabScroll->setFrameShape(QFrame::NoFrame);
    // The tab bar inside takes the keyboard; the strip around it is no stop of its own.
    tabScroll->setFocusPolicy(Qt::NoFocus);
    tabScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabScroll->setWidgetResizable(true);
    tabScroll->setWidget(tabBar_);
    tabScroll->setFixedHeight(tabBar_->sizeHint().height());
    column_->addWidget(tabScroll);
    // The tab's centre with a margin of half its width plus 8 brings the whole tab into view: a
    // tab 112 wide asks for 64 on either side, its own 56 and 8 beyond.
    connect(tabBar_, &QTabBar::currentChanged, tabScroll, [this, tabScroll](int i) {
        const QRect r = tabBar_->tabRect(i);
        tabScroll->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 8, 0);
    });

    pages_ = new QStackedWidget(this);
    // The pages follow the order of the tab labels and of the Tab enum, because the tab index
    // serves directly as page index and showTab() casts the enum to it. A new tab needs the same
    // place in all three.
    pages_->addWidget(buildItemsTab());
    pages_->addWidget(buildGodownsTab());
    pages_->addWidget(buildBatchesTab());
    pages_->addWidget(buildPricesTab());
    column_->addWidget(pages_, 1);
    connect(tabBar_, &QTabBar::currentChanged, this, [this](int index) {
        // A tab that was hidden catches up with the store before it shows.
        for (TableModelBase* model : followers_) model->refresh();
        pages_->setCurrentIndex(index);
    });

    QAbstractItemModel* proxy = list_.proxy();
    // The empty states depend on the number of listed rows, so dataChanged, which alters no row
    // count, needs no connection.
    connect(proxy, &QAbstractItemModel::modelReset, this, &ItemsScreen::updateEmptyStates);
    connect(proxy, &QAbstractItemModel::layoutChanged, this, &ItemsScreen::updateEmptyStates);
    connect(proxy, &QAbstractItemModel::rowsInserted, this, &ItemsScreen::updateEmptyStates);
    connect(proxy, &QAbstractItemModel::rowsRemoved, this, &ItemsScreen::updateEmptyStates);
    // The header, chips and permissions follow the store; the lists follow it through their models.
    connect(&store_, &AppStore::changed, this, &ItemsScreen::refresh);
    refresh();
}

void ItemsScreen::buildHeader(QVBoxLayout* column) {
    auto* heading = new QWidget(this);
    auto* texts = InventoryWidgets::tightColumn(heading, 4);
    titleRow_ = new QHBoxLayout;
    titleRow_->setSpacing(10);
    auto* title = new QLabel(QStringLiteral("Inventory & Catalog"), heading);
    title->setFont(AppTheme::font(22, 800));
    titleRow_->addWidget(title);
    titleRow_->addStretch(1);
    texts->addLayout(titleRow_);
    summary_ = new QLabel(heading);
    summary_->setObjectName(QStringLiteral("inventorySummary"));
    summary_->setProperty("tone", "muted");
    summary_->setWordWrap(true);
    summary_->setFont(AppTheme::tabular(AppTheme::font(13)));
    texts->addWidget(summary_);

    auto* actions = new QWidget(this);
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    printButton_ = new QPushButton(QStringLiteral("Print Rate List"), actions);
    printButton_->setObjectName(QStringLiteral("printRateList"));
    printButton_->setProperty("variant", "outlined");
    printButton_->setIcon(AppIcons::icon(AppIcon::Print, AppPalette::primaryAccent(this), 18));
    addButton_ = new QPushButton(QStringLiteral("Add Item / Service"), actions);
    addButton_->setObjectName(QStringLiteral("addItem"));
    addButton_->setProperty("variant", "filled");
    addButton_->setIcon(AppIcons::icon(AppIcon::Add, Qt::white, 18));
    row->addWidget(printButton_);
    row->addWidget(addButton_);
    connect(printButton_, &QPushButton::clicked, this, [this] {
        const QString problem = printRateList();
        if (!problem.isEmpty()) MessageBar::showTransient(this, problem);
    });
    connect(addButton_, &QPushButton::clicked, this, [this] { openItemEditor(); });

    auto* header = new QWidget(this);
    new SectionHeaderLayout(heading, actions, header);
    column->addWidget(header);
}

void ItemsScreen::showTab(Tab tab) { tabBar_->setCurrentIndex(int(tab)); }

ItemsScreen::Tab ItemsScreen::currentTab() const { return Tab(tabBar_->currentIndex()); }

void ItemsScreen::refresh() {
    const auto items = store_.items();
    summary_->setText(InventoryCatalog::headerLine(items.rows(), store_.totalStockValue()));
    // badgeCount_ starts at -1, so the first call builds a badge even for 0 items; later the badge
    // is replaced only when the count differs.
    if (badgeCount_ != int(items.size())) {
        badgeCount_ = int(items.size());
        delete badge_;
        badge_ = new ProBadge(QString::number(items.size()) + QStringLiteral(" ITEMS"));
        badge_->setObjectName(QStringLiteral("itemCountBadge"));
        // Deleting the old badge also takes it out of the layout, so index 1 is again the place
        // between the title and the stretch.
        titleRow_->insertWidget(1, badge_, 0, Qt::AlignVCenter);
    }
    const bool manage = backend_.allows(InventoryBackend::Action::ManageItems);
    addButton_->setVisible(manage);
    cardDelegate_->setMenuShown(manage);
    if (noItems_->actionButton()) noItems_->actionButton()->setVisible(manage);
    itemsView_->viewport()->update();

    const int movements = int(store_.stockAdjustments().size());
    // As with the badge, -1 forces the first header and an unchanged count keeps the one in place.
    // Page 0 of the stack stands for at least one movement, page 1 for none.
    if (movements != movementsCount_) {
        movementsCount_ = movements;
        delete movementsHeader_;
        movementsHeader_ = new SectionHeader(QStringLiteral("Recent Stock Adjustments & Transfers"),
                                             QString::number(movements) + QStringLiteral(" movements"));
        movementsHeader_->setObjectName(QStringLiteral("movementsHeader"));
        movementsHeaderHost_->addWidget(movementsHeader_);
    }
    movementsStack_->setCurrentIndex(movements > 0 ? 0 : 1);
    rebuildChips();
    updateEmptyStates();
}

// The chips are compared by a key list made from what their labels show. Three low items out of 12
// in Paint and Tools give low:3, all:12, Paint, Tools. A fourth low item changes the first key and
// rebuilds the row, while a mere change of filter keeps the buttons and updates their marks.
void ItemsScreen::rebuildChips() {
    const auto items = store_.items();
    const QStringList categories = InventoryCatalog::categories(items.rows());
    const auto filter = list_.filter();
    QStringList keys{QStringLiteral("low:%1").arg(store_.lowStockItems().size()),
                     QStringLiteral("all:%1").arg(items.size())};
    keys += categories;
    if (keys == chipKeys_) {
        // Same chips: only the marks may have moved.
        for (int i = 0; i < chips_->count(); ++i)
            if (auto* chip = qobject_cast<QPushButton*>(chips_->itemAt(i)->widget())) {
                const QString category = chip->property("category").toString();
                // An empty category marks the low stock chip. Setting its mark can fire toggled,
                // which only hands list_ the value it already has.
                chip->setChecked(category.isEmpty() ? filter.lowStockOnly : category == filter.category);
            }
        return;
    }
    chipKeys_ = keys;
    // takeAt() gives up the layout item but not its widget, so both are deleted here. The closing
    // stretch has a null widget, which delete accepts.
    while (QLayoutItem* old = chips_->takeAt(0)) {
        delete old->widget();
        delete old;
    }
    const auto addChip = [this](const QString& label, const QString& category, bool checked) {
        auto* chip = new QPushButton(label);
        chip->setProperty("variant", "chip");
        chip->setCheckable(true);
        chip->setChecked(checked);
        chip->setAutoDefault(false);
        chip->setProperty("category", category);
        chip->setObjectName(category.isEmpty() ? QStringLiteral("lowStockChip") : QStringLiteral("chip_") + category);
        chips_->addWidget(chip);
        return chip;
    };
    auto* low = addChip(QStringLiteral("Low Stock (%1)").arg(store_.lowStockItems().size()), {}, filter.lowStockOnly);
    // Connected after addChip() has set the mark, so building the chips does not write to the
    // filter.
    connect(low, &QPushButton::toggled, this, [this](bool on) { list_.setLowStockOnly(on); });
    const QString all = InventoryCatalog::allCategories;
    QStringList names{all};
    names += categories;
    for (const QString& name : names) {
        const QString label = name == all ? QStringLiteral("All (%1)").arg(items.size()) : name;
        auto* chip = addChip(label, name, filter.category == name);
        // A chip already chosen stays chosen; only another chip changes the choice.
        connect(chip, &QPushButton::clicked, this, [this, name] { chooseCategory(name); });
    }
    chips_->addStretch(1);
}

// A click on the chosen chip has already unchecked it, and the loop checks it again. setChecked()
// does not emit clicked, so this method is not entered again from here. The low stock chip is left
// alone, so both filters can hold at once.
void ItemsScreen::chooseCategory(const QString& category) {
    list_.setCategory(category);
    for (int i = 0; i < chips_->count(); ++i)
        if (auto* chip = qobject_cast<QPushButton*>(chips_->itemAt(i)->widget())) {
            const QString c = chip->property("category").toString();
            if (!c.isEmpty()) chip->setChecked(c == category);
        }
}

void ItemsScreen::updateEmptyStates() {
    const bool any = !store_.items().empty();
    const bool listed = list_.proxy()->rowCount() > 0;
    // Page 0 shows rows, page 1 means that items exist but the filter leaves none, and page 2 that
    // the catalogue is empty. With 12 items and none listed, both stacks go to page 1.
    itemsStack_->setCurrentIndex(listed ? 0 : any ? 1 : 2);
    pricesStack_->setCurrentIndex(listed ? 0 : any ? 1 : 2);
}

QStringList ItemsScreen::itemMenuEntries() const {
    if (!backend_.allows(InventoryBackend::Action::ManageItems)) return {};
    // itemMenu() pairs these texts with its actions by index, so a change of order here must be
    // made there too.
    return {QStringLiteral("Adjust / Transfer Stock"), QStringLiteral("Add Batch / Serial"), QStringLiteral("Edit Item"),
            QStringLiteral("Delete")};
}

QMenu* ItemsScreen::itemMenu(int listedRow) {
    const QStringList entries = itemMenuEntries();
    if (entries.isEmpty() || listedRow < 0 || listedRow >= list_.proxy()->rowCount()) return nullptr;
    // The actions capture this record rather than the row number, which may mean another item once
    // the list changes.
    const RecordPtr<InventoryItem> item = list_.itemAt(listedRow);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("itemMenu"));
    // The menu deletes itself when closed, so the caller must not delete it or use the pointer
    // afterwards.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The dialogs open after the menu has closed, on the item as it was listed.
    menu->addAction(entries[0], this, [this, item] { openStockAdjustDialog(*item); });
    menu->addAction(entries[1], this, [this, item] { openAddBatchOrSerialDialog(*item); });
    menu->addAction(entries[2], this, [this, item] { openItemEditor(*item); });
    menu->addAction(entries[3], this, [this, item] { askToDeleteItem(*item); });
    return menu;
}

ModalOverlay* ItemsScreen::openItemEditor(const std::optional<InventoryItem>& item) {
    // The right is checked here as well as for the button and the menu, since this method can be
    // called directly. Null tells the caller that no dialog was opened.
    if (!backend_.allows(InventoryBackend::Action::ManageItems)) return nullptr;
    return InventoryDialogs::openItemEditor(this, backend_, item);
}

ModalOverlay* ItemsScreen::askToDeleteItem(const InventoryItem& item) {
    if (!backend_.allows(InventoryBackend::Action::ManageItems)) return nullptr;
    // The dialog is given the window, not this screen, so the screen may be gone by the time it is
    // answered; the self pointer below covers that case.
    auto* dialog = new ModalOverlay(window(), ModalOverlay::Placement::Centre);
    dialog->setObjectName(QStringLiteral("confirmDeleteDialog"));
    dialog->setPadding(24);
    dialog->setPanelWidth(420);
    auto* title = new QLabel(QStringLiteral("Delete Item?"), dialog->panel());
    title->setFont(AppTheme::font(18, 800));
    auto* text = new QLabel(dialog->panel());
    text->setObjectName(QStringLiteral("confirmDeleteText"));
    // As plain text, a name that holds angle brackets is shown as it was typed.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setProperty("tone", "muted");
    text->setText(QStringLiteral("%1 will be deleted from your items. Documents that sold or bought it keep their lines. "
                                 "This cannot be undone.")
                      .arg(item.name));
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog->panel());
    cancel->setObjectName(QStringLiteral("cancelDelete"));
    cancel->setProperty("variant", "text");
    cancel->setAutoDefault(false);
    auto* yes = new QPushButton(QStringLiteral("Delete"), dialog->panel());
    yes->setObjectName(QStringLiteral("confirmDelete"));
    yes->setProperty("variant", "filled");
    actions->addWidget(cancel);
    actions->addWidget(yes);
    dialog->content()->setSpacing(12);
    dialog->content()->addWidget(title);
    dialog->content()->addWidget(text);
    dialog->content()->addLayout(actions);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto done = std::make_shared<bool>(false);
    QPointer<ItemsScreen> self(this);
    // The id is copied, since the item reference need not last until the press. The flag is shared
    // so that the lambda can write to it, and it is set before accept(), so a press during closing
    // returns at once.
    connect(yes, &QPushButton::clicked, dialog, [dialog, self, id = item.id, done] {
        if (*done) return;  // a second press deletes nothing more
        *done = true;
        dialog->accept();
        if (self) self->store_.deleteItem(id);
    });
    dialog->present();
    cancel->setFocus();
    return dialog;
}

ModalOverlay* ItemsScreen::openStockAdjustDialog(const InventoryItem& item) {
    if (!backend_.allows(InventoryBackend::Action::ManageItems)) return nullptr;
    return InventoryDialogs::openStockAdjust(this, backend_, item);
}

ModalOverlay* ItemsScreen::openAddBatchOrSerialDialog(const InventoryItem& item) {
    if (!backend_.allows(InventoryBackend::Action::ManageItems)) return nullptr;
    return InventoryDialogs::openBatchSerial(this, backend_, item);
}

QString ItemsScreen::printRateList() {
    // A long list takes a moment to lay out: show that something is happening.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QByteArray pdf = RateListPrint::build(*store_.activeFirm(), list_.listed());
    // Override cursors stack, so each one set needs its own restore. This one comes before
    // printPdf(), so the wait cursor is gone when the host takes over.
    QApplication::restoreOverrideCursor();
    return host_.printPdf(pdf, RateListPrint::jobName);
}

void ItemsScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // At 699 wide the margins are 12 on the left, top and right; at 700 they are 20, 18 and 20.
    // The bottom stays 0, so the pages reach the lower edge.
    const int side = event->size().width() < InventoryWidgets::narrowScreen ? 12 : 20;
    column_->setContentsMargins(side, side == 12 ? 12 : 18, side, 0);
}

QWidget* createItemsScreen(AppStore& store, QWidget* parent) {
    // The host services are fetched here, so the caller supplies only the store and the parent
    // that will own the screen.
    return new ItemsScreen(store, EntryPoints::hostServices(), parent);
}
