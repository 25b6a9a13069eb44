/*
 * Lays out the counter and connects its widgets to a PosModel, which holds the cart, texts and
 * choices; the widgets are brought into line with it by the refresh methods. A user's action
 * changes the model first and then refreshes the part it affects, while a change in the store
 * refreshes the whole screen. The refreshing_ flag marks values written by the refresh, so they
 * are not taken for the user's input. Checkout runs in a fixed order: the model stores the bill,
 * the receipt is shown if asked for, and then the model is released for the next bill.
 */
#include "screens/pos/pos_screen.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QStackedWidget>
#include <QButtonGroup>
#include <QVBoxLayout>

#include "screens/entry_points.h"
#include "screens/pos/pos_item_models.h"
#include "screens/pos/pos_parts.h"
#include "screens/shell/module_registry.h"
#include "screens/shell/shell_navigation.h"
#include "state/app_store.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "utils/app_formatters.h"
#include "widgets/app_icon.h"
#include "widgets/empty_state_view.h"
#include "widgets/message_bar.h"
#include "widgets/premium_card.h"

namespace {

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // The tone and variant properties are set before the widget is first shown, where a style
    // sheet can pick them up.
    label->setProperty("tone", "muted");
    label->setFont(AppTheme::font(12, 600));
    return label;
}

QLineEdit* amountField(const QString& name, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    // The hint only steers on-screen keyboards. Other text can still be typed, which is why the
    // model keeps the raw text and the refresh tests whether it is readable.
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The same text as the model's starting value, so the first refresh finds nothing to change.
    field->setText(QStringLiteral("0"));
    return field;
}

// A caption over a field.
QWidget* labelled(const QString& text, QWidget* field, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(caption(text, box));
    // Adding the field to the layout makes the box its parent, so callers may pass a field created
    // without one.
    column->addWidget(field);
    return box;
}

// Shared by the discount and the split fields, since unreadable text counts as 0 in both.
const QString notANumber = QStringLiteral("Enter a number; this counts as 0.");

}  // namespace

PosScreen::PosScreen(AppStore& store, QWidget* parent)
    : QWidget(parent), store_(store), backend_(store), model_(std::make_unique<PosModel>(backend_)) {
    // The model keeps a reference to backend_, so backend_ has to be constructed before model_ and
    // outlive it. The three item models in turn read from the model and are owned by this widget.
    setObjectName(QStringLiteral("posScreen"));
    catalogueModel_ = new PosCatalogModel(*model_, this);
    chipModel_ = new PosChipModel(*model_, this);
    cartModel_ = new PosCartModel(*model_, this);

    auto* page = new QVBoxLayout(this);
    page_ = page;
    page->setContentsMargins(16, 12, 16, 12);
    page->setSpacing(10);
    tabRow_ = new QWidget(this);
    tabRow_->setObjectName(QStringLiteral("posTabs"));
    auto* tabLine = new QHBoxLayout(tabRow_);
    tabLine->setContentsMargins(0, 0, 0, 0);
    tabLine->setSpacing(8);
    auto* tabGroup = new QButtonGroup(tabRow_);
    int tabIndex = 0;
    // The group ids follow this order, 0 for the items and 1 for the cart, and are passed straight
    // to showTab, so the order must not change.
    for (auto** tab : {&gridTab_, &cartTab_}) {
        *tab = new QPushButton(tabRow_);
        (*tab)->setProperty("variant", "chip");
        (*tab)->setCheckable(true);
        (*tab)->setMinimumHeight(36);
        tabGroup->addButton(*tab, tabIndex++);
        tabLine->addWidget(*tab, 1);
    }
    gridTab_->setObjectName(QStringLiteral("posGridTab"));
    cartTab_->setObjectName(QStringLiteral("posCartTab"));
    gridTab_->setChecked(true);
    connect(tabGroup, &QButtonGroup::idClicked, this, &PosScreen::showTab);
    tabRow_->hide();
    page->addWidget(tabRow_);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(16);
    catalogue_ = buildCatalogue();
    cartPanel_ = buildCart();
    // The catalogue takes the spare width; the cart panel's own width is set in applyWidth.
    body->addWidget(catalogue_, 1);
    body->addWidget(cartPanel_);
    page->addLayout(body, 1);

    // Runs once both columns are in the page, because the tab order can only link widgets that
    // exist and share a window.
    wireFocusOrder();
    connect(&store_, &AppStore::changed, this, &PosScreen::refresh);
    // No resize event has arrived yet, so the layout for the starting width is chosen by hand
    // before the first refresh fills it.
    applyWidth(width());
    refresh();
    // A barcode scanner types like a keyboard, so the search field has to hold the focus from the
    // start.
    search_->setFocus(Qt::OtherFocusReason);
}

PosScreen::~PosScreen() = default;

// ---- Building

QWidget* PosScreen::buildCatalogue() {
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("posCatalogueColumn"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    search_ = new QLineEdit(column);
    search_->setObjectName(QStringLiteral("posSearch"));
    search_->setPlaceholderText(QStringLiteral("Scan barcode or search item name / SKU (Enter to quick-add)..."));
    search_->addAction(AppIcons::icon(AppIcon::Search, AppPalette::muted(this), 18), QLineEdit::LeadingPosition);
    search_->setMinimumHeight(42);
    search_->setClearButtonEnabled(true);
    // textChanged, unlike textEdited, also fires for the clear() after a scanned code, so the
    // model's search and the grid follow that too.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (refreshing_) return;
        model_->setSearch(text);
        refreshCatalogue();
    });
    connect(search_, &QLineEdit::returnPressed, this, [this] {
        // The model is given the field's present text before it decides what Enter means.
        model_->setSearch(search_->text());
        const auto result = model_->enterSearch();
        // Nothing was added, so the text stays as typed for the cashier to correct.
        if (result == PosModel::EntryResult::nothing) return;
        // The model has emptied its own search after a code match, and the field must follow, or
        // the next scan would be appended to this code. A first visible match keeps its text, so
        // Enter can add the same item again.
        if (result == PosModel::EntryResult::addedByCode) search_->clear();
        afterAdd();
    });
    top->addWidget(search_, 1);
    resume_ = new QPushButton(column);
    resume_->setObjectName(QStringLiteral("posResumeHeld"));
    resume_->setProperty("variant", "outlined");
    // Outside a dialog a push button does not take Enter by default; autoDefault lets Enter as
    // well as Space press the one with the focus.
    resume_->setAutoDefault(true);
    connect(resume_, &QPushButton::clicked, this, [this] {
        model_->resumeHeld();
        afterAdd();
    });
    top->addWidget(resume_);
    layout->addLayout(top);

    chips_ = new PosListView(column);
    chips_->setObjectName(QStringLiteral("posCategoryChips"));
    chips_->setFlow(QListView::LeftToRight);
    // The chips stay on one line and scroll sideways. The fixed height of 46 leaves 12 beyond the
    // 34 of a chip, room for the scroll bar.
    chips_->setWrapping(false);
    chips_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    chips_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chips_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    chips_->setFixedHeight(46);
    chips_->viewport()->setAutoFillBackground(false);
    chips_->setItemDelegate(new PosChipDelegate(chips_));
    chips_->setModel(chipModel_);
    connect(chips_, &PosListView::chosen, this, [this](const QModelIndex& index) {
        // The category comes from the row's place in the chip model, so it is read before the
        // reload. The reload then moves the highlight and the grid is filtered anew; the cart is
        // not touched.
        model_->setCategory(chipModel_->category(index.row()));
        chipModel_->reload();
        refreshCatalogue();
    });

    catalogueStack_ = new QStackedWidget(column);
    grid_ = new PosCatalogView(catalogueStack_);
    grid_->setObjectName(QStringLiteral("posCatalogue"));
    grid_->setModel(catalogueModel_);
    connect(grid_, &PosListView::chosen, this, [this](const QModelIndex& index) {
        // A row without an item adds nothing. Otherwise the item goes into the cart, and afterAdd
        // updates the tile's badge along with the totals.
        if (const auto item = catalogueModel_->item(index.row())) {
            model_->addItem(*item);
            afterAdd();
        }
    });
    noMatches_ = new EmptyStateView(AppIcon::Search, QStringLiteral("No Matching Items"),
                                    QStringLiteral("Try clearing your search or category filter."), std::nullopt, {},
                                    catalogueStack_);
    noMatches_->setObjectName(QStringLiteral("posNoMatches"));
    // Shown when the firm has no items whatever the filter says, so this state offers the way to
    // the inventory in place of advice about the search.
    noItems_ = new EmptyStateView(
        AppIcon::Inventory, QStringLiteral("No Items in Catalog Yet"),
        QStringLiteral("Add items in Inventory first, then tap or scan barcodes here to generate quick POS bills."),
        QStringLiteral("Go to Inventory"), [this] { store_.setNavIndex(navIndexOf(ModuleId::Items)); }, catalogueStack_);
    noItems_->setObjectName(QStringLiteral("posNoItems"));
    catalogueStack_->addWidget(grid_);
    catalogueStack_->addWidget(noMatches_);
    catalogueStack_->addWidget(noItems_);
    // The chips and the tiles share one card.
    auto* shelf = new QVBoxLayout;
    shelf->setSpacing(6);
    shelf->addWidget(chips_);
    shelf->addWidget(catalogueStack_, 1);
    auto* card = new PremiumCard(shelf, PremiumCard::Style{QMargins(10, 10, 10, 10), std::nullopt}, column);
    card->setObjectName(QStringLiteral("posCatalogueCard"));
    layout->addWidget(card, 1);
    return column;
}

QWidget* PosScreen::buildCart() {
    // Widgets created below without a parent get one when the card takes over this layout at the
    // end.
    auto* content = new QVBoxLayout;
    content->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    auto* title = new QLabel(QStringLiteral("POS Counter Cart"));
    title->setFont(AppTheme::font(16, 800));
    title->setMinimumHeight(42);  // as tall as the Hold button, so the panel does not jump
    header->addWidget(title, 1);
    hold_ = new QPushButton(QStringLiteral("Hold"));
    hold_->setObjectName(QStringLiteral("posHold"));
    hold_->setProperty("variant", "outlined");
    hold_->setAutoDefault(true);
    connect(hold_, &QPushButton::clicked, this, [this] {
        model_->hold();
        afterAdd();
    });
    header->addWidget(hold_);
    clear_ = new QPushButton;
    clear_->setObjectName(QStringLiteral("posClearCart"));
    clear_->setProperty("variant", "text");
    clear_->setToolTip(QStringLiteral("Clear Cart"));
    clear_->setAccessibleName(QStringLiteral("Clear Cart"));
    clear_->setAutoDefault(true);
    connect(clear_, &QPushButton::clicked, this, [this] {
        model_->clearCart();
        afterAdd();
    });
    header->addWidget(clear_);
    content->addLayout(header);

    customer_ = new QComboBox;
    customer_->setObjectName(QStringLiteral("posCustomer"));
    // A current index of -1 shows this text, so having no customer chosen reads as a walk-in sale.
    customer_->setPlaceholderText(PosModel::walkInCustomer);
    // activated fires for the user's choice and not for setCurrentIndex, so refreshing the list
    // cannot overwrite the model's customer. The index is looked up in customerIds_, which runs
    // parallel to the shown names.
    connect(customer_, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < customerIds_.size()) model_->setCustomerId(customerIds_[index]);
    });
    content->addWidget(labelled(QStringLiteral("Customer (Optional)"), customer_, nullptr));

    cartStack_ = new QStackedWidget;
    cartList_ = new PosListView(cartStack_);
    cartList_->setObjectName(QStringLiteral("posCart"));
    cartList_->viewport()->setAutoFillBackground(false);
    cartList_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    auto* lineDelegate = new PosCartDelegate(cartList_);
    cartList_->setItemDelegate(lineDelegate);
    cartList_->setModel(cartModel_);
    // Two rows, 116 pixels, stay visible however little height the panel has.
    cartList_->setMinimumHeight(PosCartDelegate::rowHeight * 2);
    connect(lineDelegate, &PosCartDelegate::qtyStep, this, [this](int row, int delta) {
        // The row may vanish when its quantity reaches 0, so the refresh in afterAdd follows at
        // once and the list does not keep showing a line that the cart no longer has.
        model_->changeQty(std::size_t(row), delta);
        afterAdd();
    });
    auto* empty = new QWidget(cartStack_);
    empty->setObjectName(QStringLiteral("posCartEmpty"));
    auto* emptyLayout = new QVBoxLayout(empty);
    emptyLayout->addStretch();
    auto* emptyTitle = new QLabel(QStringLiteral("Cart is Empty"), empty);
    emptyTitle->setFont(AppTheme::font(14.5, 700));
    emptyTitle->setAlignment(Qt::AlignCenter);
    auto* emptyText = new QLabel(QStringLiteral("Tap any item or scan its barcode to bill."), empty);
    emptyText->setProperty("tone", "muted");
    emptyText->setAlignment(Qt::AlignCenter);
    emptyText->setWordWrap(true);
    emptyLayout->addWidget(emptyTitle);
    emptyLayout->addWidget(emptyText);
    emptyLayout->addStretch();
    // The refresh picks these pages by number, 0 for the lines and 1 for the empty notice, so they
    // must be added in this order.
    cartStack_->addWidget(cartList_);
    cartStack_->addWidget(empty);
    content->addWidget(cartStack_, 1);

    auto* payRow = new QHBoxLayout;
    payRow->setSpacing(10);
    discount_ = amountField(QStringLiteral("posDiscount"), nullptr);
    // textEdited is silent when the refresh sets the text, so no guard is needed here. The text is
    // stored as typed, and half-finished input is not rewritten.
    connect(discount_, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_->discountText = text;
        refreshCart();
    });
    payMode_ = new QComboBox;
    payMode_->setObjectName(QStringLiteral("posPayMode"));
    // The entries follow posPayModes, which lets an index be turned back into a mode. They are
    // added before the connection, so filling the list does not count as a choice.
    for (const PosPayMode mode : posPayModes()) payMode_->addItem(posPayModeName(mode));
    connect(payMode_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // This signal also fires when the refresh sets the index, which the flag filters out;
        // otherwise the refresh would start itself again.
        if (refreshing_ || index < 0) return;
        model_->payMode = posPayModes()[std::size_t(index)];
        refreshCart();
    });
    payRow->addWidget(labelled(QStringLiteral("Discount ₹"), discount_, nullptr), 1);
    payRow->addWidget(labelled(QStringLiteral("Pay Mode"), payMode_, nullptr), 1);
    content->addLayout(payRow);
    discountHint_ = new QLabel(notANumber);
    discountHint_->setProperty("tone", "error");
    discountHint_->setFont(AppTheme::font(11.5, 500));
    content->addWidget(discountHint_);

    splitRow_ = new QWidget;
    auto* split = new QVBoxLayout(splitRow_);
    split->setContentsMargins(0, 0, 0, 0);
    split->setSpacing(4);
    auto* splitFields = new QHBoxLayout;
    splitFields->setSpacing(10);
    splitCash_ = amountField(QStringLiteral("posSplitCash"), splitRow_);
    splitUpi_ = amountField(QStringLiteral("posSplitUpi"), splitRow_);
    // Both amounts go to the model as text, and the refresh then judges the pair against the bill.
    connect(splitCash_, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_->splitCashText = text;
        refreshCart();
    });
    connect(splitUpi_, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_->splitUpiText = text;
        refreshCart();
    });
    splitFields->addWidget(labelled(QStringLiteral("Cash ₹"), splitCash_, splitRow_), 1);
    splitFields->addWidget(labelled(QStringLiteral("UPI ₹"), splitUpi_, splitRow_), 1);
    split->addLayout(splitFields);
    splitHint_ = new QLabel(splitRow_);
    splitHint_->setObjectName(QStringLiteral("posSplitHint"));
    splitHint_->setProperty("tone", "error");
    splitHint_->setFont(AppTheme::font(11.5, 500));
    splitHint_->setWordWrap(true);
    split->addWidget(splitHint_);
    content->addWidget(splitRow_);

    qrRow_ = new QWidget;
    auto* qrLayout = new QHBoxLayout(qrRow_);
    qrLayout->setContentsMargins(0, 0, 0, 0);
    qrLayout->setSpacing(10);
    qr_ = new PosQrView(qrRow_);
    qr_->setObjectName(QStringLiteral("posUpiQr"));
    qrText_ = new QLabel(qrRow_);
    qrText_->setObjectName(QStringLiteral("posUpiText"));
    // The label includes the firm's UPI id, which is shown literally and never interpreted as
    // markup.
    qrText_->setTextFormat(Qt::PlainText);
    qrText_->setWordWrap(true);
    qrText_->setFont(AppTheme::font(12.5, 600));
    qrLayout->addWidget(qr_);
    qrLayout->addWidget(qrText_, 1);
    content->addWidget(qrRow_);

    auto* payableRow = new QHBoxLayout;
    payableTitle_ = new QLabel;
    payableTitle_->setObjectName(QStringLiteral("posPayableTitle"));
    payableTitle_->setProperty("tone", "muted");
    payableTitle_->setFont(AppTheme::font(12.5, 800));
    payable_ = new QLabel;
    payable_->setObjectName(QStringLiteral("posPayable"));
    payable_->setProperty("tone", "brand");
    payable_->setFont(AppTheme::tabular(AppTheme::font(24, 800)));
    payableRow->addWidget(payableTitle_, 1);
    payableRow->addWidget(payable_);
    content->addLayout(payableRow);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    saveBill_ = new QPushButton(QStringLiteral("Save Bill"));
    saveBill_->setObjectName(QStringLiteral("posSaveBill"));
    saveBill_->setProperty("variant", "outlined");
    saveBill_->setAutoDefault(true);
    saveBill_->setMinimumHeight(44);
    // A single ampersand in a button's text would mark a shortcut letter, so it is doubled to show
    // one; the tooltip needs no doubling.
    billPrint_ = new QPushButton(QStringLiteral("Bill && Thermal Print"));
    billPrint_->setObjectName(QStringLiteral("posBillPrint"));
    billPrint_->setProperty("variant", "filled");
    billPrint_->setAutoDefault(true);
    billPrint_->setMinimumHeight(44);
    // Both buttons store the bill the same way; the flag only decides whether the receipt preview
    // follows.
    connect(saveBill_, &QPushButton::clicked, this, [this] { checkout(false); });
    connect(billPrint_, &QPushButton::clicked, this, [this] { checkout(true); });
    // The counter's keys are the editor's: the bill is finished from the scan field without
    // walking the cart by Tab. A key acts only when its button could be pressed.
    saveBill_->setToolTip(QStringLiteral("Save Bill (Ctrl+S)"));
    billPrint_->setToolTip(QStringLiteral("Bill & Thermal Print (Ctrl+P)"));
    for (const auto& [keys, button] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_S), saveBill_},
                                       std::pair{QKeySequence(Qt::CTRL | Qt::Key_P), billPrint_}}) {
        auto* shortcut = new QShortcut(keys, this);
        // The keys work while the focus is on this screen or one of its children, so they do not
        // act from elsewhere in the window.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, button, [button] {
            // isVisible is false when a parent is hidden, so on a narrow counter the keys do
            // nothing while the items tab is in front. Clicking the button keeps the key and the
            // mouse on one path.
            if (button->isVisible() && button->isEnabled()) button->click();
        });
    }
    // F4 takes the keyboard to the pay mode from anywhere on the counter; on the pay mode it opens its list.
    payMode_->setToolTip(QStringLiteral("Pay Mode (F4)"));
    auto* payModeKey = new QShortcut(QKeySequence(Qt::Key_F4), this);
    payModeKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(payModeKey, &QShortcut::activated, payMode_, [this] {
        // On a narrow counter the pay mode is on the cart tab.
        if (tabs_ && tab_ != 1) showTab(1);
        if (!payMode_->isVisible() || !payMode_->isEnabled()) return;
        if (payMode_->hasFocus()) payMode_->showPopup();
        else payMode_->setFocus(Qt::ShortcutFocusReason);
    });
    buttons->addWidget(saveBill_, 1);
    buttons->addWidget(billPrint_, 2);
    content->addLayout(buttons);
    noBilling_ = new QLabel(PosModel::noBillingMessage);
    noBilling_->setObjectName(QStringLiteral("posNoBilling"));
    noBilling_->setProperty("tone", "muted");
    noBilling_->setWordWrap(true);
    content->addWidget(noBilling_);

    auto* card = new PremiumCard(content, PremiumCard::Style{QMargins(16, 16, 16, 16), std::nullopt}, this);
    card->setObjectName(QStringLiteral("posCartPanel"));
    return card;
}

void PosScreen::wireFocusOrder() {
    // A bill is rung up along the checkout: from the scan field Tab goes to the cart, the pay mode, the
    // amounts of a split payment and the checkout buttons; the rarer controls (discount, customer, hold,
    // the catalogue) follow after them.
    const QList<QWidget*> order = {gridTab_,   cartTab_,  search_,    cartList_, payMode_, splitCash_, splitUpi_,
                                   saveBill_,  billPrint_, discount_, customer_, hold_,    clear_,     resume_,
                                   chips_,     grid_};
    // Links neighbours into one chain. Tab passes over hidden and disabled widgets, so the split
    // fields can stay in the list when another pay mode is chosen.
    for (int i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
}

// ---- Layout

void PosScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The width comes from the event, which carries the size just applied.
    applyWidth(event->size().width());
}

void PosScreen::applyWidth(int width) {
    // The compact shell's floating button sits over the bottom right corner.
    page_->setContentsMargins(16, 12, 16, width < ShellBreakpoints::rail ? 84 : 12);
    const bool tabs = width < tabsBelow;
    // Nothing to do while the layout stays the same. The width test lets the first wide call
    // through even if tabs_ is already false, since the cart panel has not been given its fixed
    // width by then.
    if (tabs == tabs_ && (tabs || cartPanel_->maximumWidth() == cartPanelWidth)) return;
    // Stored before showTab is called, as showTab hides a column only when this is true.
    tabs_ = tabs;
    tabRow_->setVisible(tabs);
    if (tabs) {
        // A fixed width sets both the minimum and the maximum, so both are released to let the
        // panel fill the narrow screen.
        cartPanel_->setMinimumWidth(0);
        cartPanel_->setMaximumWidth(QWIDGETSIZE_MAX);
        showTab(tab_);
    } else {
        cartPanel_->setFixedWidth(cartPanelWidth);
        // The tab layout may have left one column hidden, so both are shown again.
        catalogue_->show();
        cartPanel_->show();
    }
}

void PosScreen::showTab(int tab) {
    // Any value other than 1 means the items tab.
    tab_ = tab == 1 ? 1 : 0;
    (tab_ == 1 ? cartTab_ : gridTab_)->setChecked(true);
    // On a wide counter both columns stay visible, and the tab is only remembered for the moment
    // the screen becomes narrow.
    if (!tabs_) return;
    catalogue_->setVisible(tab != 1);
    cartPanel_->setVisible(tab == 1);
}

// ---- Refresh

void PosScreen::refresh() {
    // A change in the store can alter categories, items, customers, prices and permissions, so
    // everything is read again. The user's own actions call the narrower refreshes.
    chipModel_->reload();
    refreshCatalogue();
    refreshCustomers();
    refreshCart();
}

void PosScreen::refreshCatalogue() {
    catalogueModel_->reload();
    // Counts the firm's items before filtering, which tells an empty catalogue from a search
    // without matches: 40 items and no match show noMatches_, no items at all show noItems_.
    const bool anyItems = model_->catalogueSize() > 0;
    catalogueStack_->setCurrentWidget(catalogueModel_->rowCount() > 0 ? static_cast<QWidget*>(grid_)
                                      : anyItems                       ? static_cast<QWidget*>(noMatches_)
                                                                       : static_cast<QWidget*>(noItems_));
    // The tab shows the size of the whole catalogue, so the figure does not move while the user
    // types a search.
    gridTab_->setText(QStringLiteral("Items Grid (") + QString::number(model_->catalogueSize()) +
                               QStringLiteral(")"));
}

void PosScreen::refreshCustomers() {
    QStringList ids, names;
    for (const auto& party : model_->customers()) {
        ids.push_back(party->id);
        names.push_back(party->name);
    }
    // The names are compared as well as the ids, so a renamed customer is noticed. When neither
    // differs, the box is not emptied and refilled.
    QStringList shown;
    for (int i = 0; i < customer_->count(); ++i) shown.push_back(customer_->itemText(i));
    if (ids != customerIds_ || names != shown) {
        customerIds_ = ids;
        customer_->clear();
        customer_->addItems(names);
    }
    const auto& chosen = model_->customerId();
    // Refilling the box loses its position, so the index is set from the model each time. An id
    // that is not among the customers gives -1, which shows the walk-in text.
    customer_->setCurrentIndex(chosen ? int(customerIds_.indexOf(*chosen)) : -1);
}

void PosScreen::refreshCart() {
    // Stays set until the end of the method, so the signals caused by the writes below are ignored
    // by the handlers that test it. An early return added in between would leave them deaf.
    refreshing_ = true;
    cartModel_->reload();
    // Only the cart badges on the tiles change here, so the filtered item list is kept and not
    // reloaded.
    catalogueModel_->cartChanged();
    const bool hasLines = !model_->cart().empty();
    cartStack_->setCurrentIndex(hasLines ? 0 : 1);
    hold_->setVisible(hasLines);
    clear_->setVisible(hasLines);
    // These icons are drawn in a given colour, so they are made again on each refresh to follow
    // the theme.
    clear_->setIcon(AppIcons::icon(AppIcon::Close, AppPalette::muted(this), 18));
    billPrint_->setIcon(AppIcons::icon(AppIcon::Print, AppPalette::isDark(this) ? AppPalette::bg(this) : Qt::white, 18));
    resume_->setVisible(model_->heldCount() > 0);
    resume_->setText(QStringLiteral("Resume Held (") + QString::number(model_->heldCount()) + QStringLiteral(")"));

    // One bill supplies the amount for the QR text, the total and the cart tab, so these figures
    // agree with one another.
    const BusinessDocument bill = model_->computedBill();
    const double payable = bill.grandTotal;
    const FirmProfile firm = model_->firm();
    payMode_->setCurrentIndex(int(std::find(posPayModes().begin(), posPayModes().end(), model_->payMode) -
                                  posPayModes().begin()));
    // Written only when they differ, because setText moves the cursor to the end. While the user
    // types, the model already holds the same text and the cursor stays where it is.
    if (discount_->text() != model_->discountText) discount_->setText(model_->discountText);
    if (splitCash_->text() != model_->splitCashText) splitCash_->setText(model_->splitCashText);
    if (splitUpi_->text() != model_->splitUpiText) splitUpi_->setText(model_->splitUpiText);
    discountHint_->setVisible(!PosModel::readable(model_->discountText));

    const bool split = model_->payMode == PosPayMode::split;
    splitRow_->setVisible(split);
    QString splitNote;
    if (split) {
        // An unreadable number is reported first, since it would count as 0 and make any complaint
        // about the sum misleading. With an empty cart there is nothing to split, so no problem is
        // shown.
        if (!PosModel::readable(model_->splitCashText) || !PosModel::readable(model_->splitUpiText)) splitNote = notANumber;
        else if (hasLines) splitNote = model_->splitProblem().value_or(QString());
    }
    splitHint_->setText(splitNote);
    splitHint_->setVisible(!splitNote.isEmpty());

    const QString link = model_->upiLink();
    // A code is offered for UPI payment of a positive amount when the model can form a link. In
    // the other cases the row is hidden and the widget keeps its last link unseen.
    const bool showQr = model_->payMode == PosPayMode::upi && payable > 0 && !link.isEmpty();
    qrRow_->setVisible(showQr);
    if (showQr) {
        qr_->setLink(link);
        qrText_->setText(QStringLiteral("Dynamic UPI QR ready for ") + PosText::rupees(payable) + QStringLiteral(" (") +
                         firm.upiId + QStringLiteral(")"));
    }

    // This counts units, while the cart tab below counts lines: three of one item read as 3 items
    // here and Cart (1) there.
    payableTitle_->setText(QStringLiteral("PAYABLE (") + PosText::wholeNumber(model_->cartUnits()) +
                           QStringLiteral(" items)"));
    payable_->setText(AppFormatters::currency(payable));
    // The buttons stay disabled from the stored bill until finishCheckout, so a second press
    // cannot start another checkout while the receipt is open.
    const bool canCheckout = hasLines && !model_->isCheckingOut();
    saveBill_->setEnabled(canCheckout);
    billPrint_->setEnabled(canCheckout);
    // A member without the billing key is not offered the checkout at all.
    const bool mayBill = model_->mayBill();
    // The role decides whether the buttons are shown, and the cart decides whether they are
    // enabled; the notice takes their place when billing is not allowed.
    saveBill_->setVisible(mayBill);
    billPrint_->setVisible(mayBill);
    noBilling_->setVisible(!mayBill);
    cartTab_->setText(QStringLiteral("Cart (") + QString::number(model_->cart().size()) + QStringLiteral(") • ") +
                               PosText::rupees(payable));
    refreshing_ = false;
}

// ---- Actions

void PosScreen::afterAdd() {
    // Runs after any cart action, not just an added item: holding, resuming, clearing and stepping
    // a quantity also end here. The focus goes back to the search field, so the next scan does not
    // land on a button.
    refreshCart();
    search_->setFocus(Qt::OtherFocusReason);
}

void PosScreen::showMessage(const QString& text) {
    // The last text is kept because the message on screen is only transient.
    lastMessage_ = text;
    MessageBar::showTransient(this, text);
}

void PosScreen::checkout(bool print) {
    // The model decides everything about the bill; this method acts on the outcome alone. An
    // ignored press shows nothing.
    const PosCheckoutOutcome outcome = model_->checkout();
    if (outcome.kind == PosCheckoutOutcome::Kind::ignored) return;
    // Both kinds of refusal return without finishCheckout, so this relies on the model not leaving
    // a refused checkout under way.
    if (outcome.kind == PosCheckoutOutcome::Kind::refused) {
        if (outcome.offerBankAccount) {
            // Set by hand, because this path uses a notice with a button and does not go through
            // showMessage.
            lastMessage_ = outcome.message;
            // The notice's button may be pressed after the screen has been destroyed; the pointer
            // is then null and the action does nothing.
            QPointer<PosScreen> self(this);
            MessageBar::showNotice(this, outcome.message, AppPalette::danger(this), QStringLiteral("Add Bank Account"),
                                   [self] {
                                       if (self) EntryPoints::showAddBankAccount(self, self->store_);
                                   });
            return;
        }
        showMessage(outcome.message);
        return;
    }
    // The bill is stored and the model has moved on to the next one, so the screen is updated
    // before the preview opens. The checkout is still under way, which keeps both buttons disabled
    // behind it.
    refreshCart();
    showMessage(outcome.message);
    if (print) {
        // Events are handled while the preview is open, and the screen may be destroyed in that
        // time. The outcome is a local copy, so its stored bill does not depend on the screen.
        QPointer<PosScreen> self(this);
        // The preview stays open until the cashier closes it; the counter waits for it.
        EntryPoints::showInvoicePreview(this, *outcome.stored, store_);
        // No member may be used from here on if the screen is gone, and that includes the model.
        if (!self) return;
    }
    // Released before the refresh, because the refresh reads this state to set the buttons.
    model_->finishCheckout();
    refreshCart();
    // A narrow counter returns to the items for the next customer; a wide one only records the
    // tab.
    showTab(0);
    search_->setFocus(Qt::OtherFocusReason);
    // The next customer's first scan replaces what was typed for the last one instead of joining it.
    search_->selectAll();
}
