// The four tabs of the inventory module.
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "screens/inventory/inventory_delegates.h"
#include "screens/inventory/inventory_widgets.h"
#include "screens/inventory/items_screen.h"
#include "state/app_store.h"
#include "theme/app_palette.h"
#include "utils/app_formatters.h"
#include "widgets/empty_state_view.h"
#include "widgets/premium_card.h"
#include "widgets/section_header.h"
#include "widgets/chip_row_keys.h"

using InventoryWidgets::cardList;
using InventoryWidgets::scrolled;
using InventoryWidgets::tightColumn;

// The page's widgets are handed to members so that code outside this method can fill chips_ and
// switch itemsStack_. Neither is done here: the chip row starts empty and the stack shows its
// first page, the cards.
QWidget* ItemsScreen::buildItemsTab() {
    auto* page = new QWidget;
    auto* column = tightColumn(page);
    column->setContentsMargins(0, 8, 0, 0);
    search_ = new QLineEdit(page);
    search_->setObjectName(QStringLiteral("itemSearch"));
    search_->setPlaceholderText(QStringLiteral("Search item name, SKU, barcode, or category..."));
    search_->addAction(AppIcons::icon(AppIcon::Search, AppPalette::muted(this), 18), QLineEdit::LeadingPosition);
    search_->setClearButtonEnabled(true);
    // The query goes into list_, whose proxy also feeds the rows of the price tab, so a search
    // typed here changes what both tabs list.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) { list_.setQuery(text); });
    column->addWidget(search_);

    auto* chipHost = new QWidget;
    chips_ = new QHBoxLayout(chipHost);
    chips_->setContentsMargins(0, 0, 0, 4);
    chips_->setSpacing(8);
    auto* chipScroll = new QScrollArea(page);
    chipScroll->setObjectName(QStringLiteral("categoryChips"));
    chipScroll->setWidget(chipHost);
    // The host is still empty when it is handed over, so it has to be resizable to grow as chips
    // are added to its layout later.
    chipScroll->setWidgetResizable(true);
    chipScroll->setFrameShape(QFrame::NoFrame);
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setFixedHeight(46);
    // This has to come after setWidget, because QScrollArea turns the background fill of its
    // widget on when it takes it.
    chipHost->setAutoFillBackground(false);
    // One Tab stop for the chips, walked by the arrows; the scroll area around them is none.
    chipScroll->setFocusPolicy(Qt::NoFocus);
    ChipRowKeys::attach(chipHost);
    column->addWidget(chipScroll);

    itemsStack_ = new QStackedWidget(page);
    itemsView_ = cardList(itemsStack_, false);
    itemsView_->setObjectName(QStringLiteral("itemCards"));
    itemsView_->setUniformItemSizes(true);  // every card is as tall: no measuring of each row
    itemsView_->setModel(list_.proxy());
    // The row is a row of the proxy, not of the store. The pointer is only lent: the caller uses
    // it at once, never deletes it, and must expect null for an invalid index.
    const ItemAt itemAt = [this](const QModelIndex& index) -> const InventoryItem* {
        return index.isValid() ? list_.itemAt(index.row()).get() : nullptr;
    };
    cardDelegate_ = new ItemCardDelegate(itemAt, itemsView_);
    itemsView_->setItemDelegate(cardDelegate_);
    // The point is used as a global position, which is what QMenu::popup expects. When itemMenu
    // returns null nothing opens.
    connect(cardDelegate_, &ItemCardDelegate::menuRequested, this, [this](const QModelIndex& index, const QPoint& at) {
        if (QMenu* menu = itemMenu(index.row())) menu->popup(at);
    });
    // Enter on a card opens its menu, for the keyboard.
    connect(itemsView_, &QListView::activated, this, [this](const QModelIndex& index) {
        // visualRect is in the coordinates of the viewport, not of the view, so the corner is
        // mapped through the viewport. The menu then hangs from the bottom left of the card's menu
        // button, near where a click would have opened it.
        if (QMenu* menu = itemMenu(index.row()))
            menu->popup(itemsView_->viewport()->mapToGlobal(ItemCardDelegate::menuButtonRect(itemsView_->visualRect(index)).bottomLeft()));
    });
    noMatches_ = new EmptyStateView(AppIcon::Inventory, QStringLiteral("No Matching Items"),
                                    QStringLiteral("Clear your search text or category filter to see items."));
    noMatches_->setObjectName(QStringLiteral("noMatchingItems"));
    noItems_ = new EmptyStateView(
        AppIcon::Inventory, QStringLiteral("No Items Added Yet"),
        QStringLiteral("Tap \"Add Item / Service\" to add products, prices, GST rates & opening stock."),
        QStringLiteral("Add First Item"), [this] { openItemEditor(); });
    noItems_->setObjectName(QStringLiteral("noItemsYet"));
    // The order fixes the page numbers: 0 for the cards, 1 for no matches, 2 for no items. The
    // price tab adds its pages in the same order, so a change here belongs there too.
    itemsStack_->addWidget(itemsView_);
    itemsStack_->addWidget(noMatches_);
    itemsStack_->addWidget(noItems_);
    column->addWidget(itemsStack_, 1);
    return page;
}

// Godown cards on top and stock movements below share one scrolled page. Both models are asked for
// with the same test for this tab being current, and both join followers_.
QWidget* ItemsScreen::buildGodownsTab() {
    auto* content = new QWidget;
    auto* column = tightColumn(content, 8);
    column->setContentsMargins(0, 10, 0, 16);
    auto* godowns = cardList(content, true);
    godowns->setObjectName(QStringLiteral("godownCards"));
    auto* godownModel = InventoryLists::godownModel(store_, [this] { return currentTab() == GodownsTab; }, godowns);
    followers_.push_back(godownModel);
    godowns->setModel(godownModel);
    // The model pointer is captured by value, since the local variable is gone by the time the
    // view paints. The row reference is used only within the call, and its texts are copied into
    // the CardText.
    godowns->setItemDelegate(new CardRowDelegate(
        CardRowDelegate::Kind::GodownCard,
        [godownModel](const QModelIndex& i) {
            const GodownRow& r = godownModel->row(i.row());
            return CardText{r.name, r.subtitle, AppFormatters::currency(r.value), {}};
        },
        godowns));
    column->addWidget(godowns);

    // A layout made without a widget can be nested with addLayout. It stays empty here and only
    // holds the place of the header between the cards and the movements.
    movementsHeaderHost_ = tightColumn(nullptr);
    column->addLayout(movementsHeaderHost_);

    movementsStack_ = new QStackedWidget(content);
    // The movements scroll in their own list: a long history is laid out only as it scrolls by.
    auto* movements = cardList(movementsStack_, false);
    movements->setObjectName(QStringLiteral("movementRows"));
    movements->setUniformItemSizes(true);
    auto* movementModel = InventoryLists::movementModel(store_, [this] { return currentTab() == GodownsTab; }, movements);
    followers_.push_back(movementModel);
    movements->setModel(movementModel);
    movements->setItemDelegate(new CardRowDelegate(
        CardRowDelegate::Kind::MovementRow,
        [movementModel](const QModelIndex& i) {
            const MovementRow& r = movementModel->row(i.row());
            return CardText{r.title, r.subtitle, {}, {}};
        },
        movements));
    auto* rowsCard = new PremiumCard(movements, PremiumCard::Style{QMargins(0, 4, 0, 4)});
    auto* none = new QLabel(QStringLiteral("No manual stock adjustments recorded yet."));
    none->setProperty("tone", "muted");
    none->setWordWrap(true);
    auto* noneCard = new PremiumCard(none);
    noneCard->setObjectName(QStringLiteral("noMovements"));
    // A stack stretches its page over the whole area. The host takes that stretch, and the spacer
    // below the card keeps the card at its own height at the top.
    auto* noneHost = new QWidget;
    auto* noneColumn = tightColumn(noneHost);
    noneColumn->addWidget(noneCard);
    noneColumn->addStretch(1);
    // Page 0 is the list and page 1 the note. This method does not choose between them, so the
    // list is in front until other code switches.
    movementsStack_->addWidget(rowsCard);
    movementsStack_->addWidget(noneHost);
    // The movements scroll inside a page that scrolls itself, so without a minimum they could be
    // squeezed to a sliver under a long run of godown cards.
    movementsStack_->setMinimumHeight(240);
    column->addWidget(movementsStack_, 1);
    return scrolled(content);
}

// Unlike the other tabs, this one picks its stack page itself, from the row count of its model.
QWidget* ItemsScreen::buildBatchesTab() {
    auto* page = new QWidget;
    auto* column = tightColumn(page);
    column->setContentsMargins(0, 10, 0, 0);
    column->addWidget(new SectionHeader(QStringLiteral("Print Editions, Batches & Serials"),
                                        QStringLiteral("Track print runs, expiry dates, and numbered collector copies")));
    batchesStack_ = new QStackedWidget(page);
    auto* cards = cardList(batchesStack_, false);
    cards->setObjectName(QStringLiteral("batchCards"));
    auto* model = InventoryLists::batchCardModel(store_, [this] { return currentTab() == BatchesTab; }, cards);
    followers_.push_back(model);
    cards->setModel(model);
    cards->setItemDelegate(new CardRowDelegate(
        CardRowDelegate::Kind::LinesCard,
        [model](const QModelIndex& i) {
            const BatchCardRow& r = model->row(i.row());
            return CardText{r.name, {}, {}, r.lines};
        },
        cards));
    auto* empty = new EmptyStateView(AppIcon::Inventory, QStringLiteral("No Batches or Serials Logged"),
                                     QStringLiteral("Use \"Add Batch / Serial\" on any item from the catalog menu to "
                                                    "track batches, expiry dates, or serial numbers."));
    auto* emptyCard = new PremiumCard(empty);
    emptyCard->setObjectName(QStringLiteral("noBatches"));
    auto* emptyHost = new QWidget;
    auto* emptyColumn = tightColumn(emptyHost);
    emptyColumn->addWidget(emptyCard);
    emptyColumn->addStretch(1);
    // The minimum is set on the inner view, so the card around it keeps some height although the
    // spacer below takes the spare room.
    empty->setMinimumHeight(220);
    batchesStack_->addWidget(cards);
    batchesStack_->addWidget(emptyHost);
    column->addWidget(batchesStack_, 1);
    // Three rows give page 0, the cards; no rows give page 1, the empty card. Only modelReset
    // triggers this, so a model that reported its changes as single row inserts or removals would
    // leave the page as it was.
    auto refreshStack = [this, model] { batchesStack_->setCurrentIndex(model->rowCount() > 0 ? 0 : 1); };
    connect(model, &QAbstractItemModel::modelReset, this, refreshStack);
    // The first choice is made by hand, because rows the model already holds were loaded before
    // the signal was connected.
    refreshStack();
    return page;
}

// The rows come from the same proxy as the item cards, so row n here and row n there are the same
// item, under the same search and filter.
QWidget* ItemsScreen::buildPricesTab() {
    auto* page = new QWidget;
    auto* column = tightColumn(page);
    column->setContentsMargins(0, 10, 0, 0);
    pricesStack_ = new QStackedWidget(page);
    auto* rows = cardList(pricesStack_, false);
    rows->setObjectName(QStringLiteral("priceRows"));
    rows->setUniformItemSizes(true);
    rows->setModel(list_.proxy());
    rows->setItemDelegate(new PriceRowDelegate(
        [this](const QModelIndex& index) -> const InventoryItem* {
            return index.isValid() ? list_.itemAt(index.row()).get() : nullptr;
        },
        rows));
    auto* card = new PremiumCard(rows, PremiumCard::Style{QMargins(0, 4, 0, 4)});
    // Both empty pages carry the same title. The message below it and the object name tell a
    // filter without hits from a catalog without items.
    noPriceMatches_ = new EmptyStateView(AppIcon::RequestQuote, QStringLiteral("No Price List Items Yet"),
                                         QStringLiteral("No items match the current filter."));
    noPriceItems_ = new EmptyStateView(AppIcon::RequestQuote, QStringLiteral("No Price List Items Yet"),
                                       QStringLiteral("Add items in Inventory to view retail, wholesale & VIP price tiers."));
    noPriceMatches_->setObjectName(QStringLiteral("noPriceMatches"));
    noPriceItems_->setObjectName(QStringLiteral("noPriceItems"));
    pricesStack_->addWidget(card);
    pricesStack_->addWidget(noPriceMatches_);
    pricesStack_->addWidget(noPriceItems_);
    column->addWidget(pricesStack_, 1);
    column->addSpacing(12);
    return page;
}

