/*
 * Builds one screen that serves either sales or purchases and keeps it in step with the store. The
 * tab chips and the search field hand their choice to TransactionLists, which works out the rows;
 * updateShown then brings up the document list, the payment list or the empty page. Row changes in
 * either table lead there too, gathered into one later call. selected_ remembers the current
 * document across reloads so its card can be found again. The buttons hand over to the payment
 * dialog, the document editor or the store, and new rows come back through the tables.
 */
#include "screens/transactions/transactions_screen.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "screens/entry_points.h"
#include "screens/payments/payment_dialog.h"
#include "screens/transactions/document_card.h"
#include "screens/transactions/transaction_lists.h"
#include "state/app_store.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/empty_state_view.h"
#include "widgets/flow_layout.h"
#include "widgets/message_bar.h"
#include "widgets/chip_row_keys.h"

namespace TM = TransactionsModel;

// The order of the steps matters. lists_ comes first because buildTabs reads its filter and the
// two views take its models; the signals are connected once the widgets they reach exist, and
// updateShown runs after that because it uses the header button, the views and the stack.
TransactionsScreen::TransactionsScreen(AppStore& store, bool purchaseMode, QWidget* parent)
    : QWidget(parent), store_(store), purchaseMode_(purchaseMode) {
    setObjectName(purchaseMode ? QStringLiteral("purchasesScreen") : QStringLiteral("salesScreen"));
    lists_ = new TransactionLists(store, purchaseMode, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(12);
    buildHeader(column);

    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("searchField"));
    search_->setPlaceholderText(QStringLiteral("Search by invoice number, party name..."));
    search_->setAccessibleName(QStringLiteral("Search"));
    search_->setClearButtonEnabled(true);
    searchIcon_ = search_->addAction(AppIcons::icon(AppIcon::Search, AppPalette::muted(this), 18), QLineEdit::LeadingPosition);
    column->addWidget(search_);
    buildTabs(column);

    stack_ = new QStackedWidget(this);
    actions_ = new DocumentActions(store, this);
    TransactionLists* lists = lists_;
    AppStore* held = &store_;
    documents_ = new DocumentCardList([lists](int row) { return lists->documentAt(row); },
                                      [held] { return DocumentActions::mayDelete(*held); }, this);
    documents_->setObjectName(QStringLiteral("documentList"));
    documents_->setModel(&lists_->documentModel());
    payments_ = new PaymentTileList([lists](int row) { return lists->paymentAt(row); }, this);
    payments_->setObjectName(QStringLiteral("paymentList"));
    payments_->setModel(&lists_->paymentModel());
    emptyHost_ = new QWidget(this);
    auto* emptyLayout = new QVBoxLayout(emptyHost_);
    emptyLayout->setContentsMargins(0, 0, 0, 0);
    stack_->addWidget(documents_);
    stack_->addWidget(payments_);
    stack_->addWidget(emptyHost_);
    column->addWidget(stack_, 1);

    connect(search_, &QLineEdit::textChanged, this, &TransactionsScreen::setSearchText);
    connect(documents_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& now) {
        // An index that gives no document leaves selected_ as it was. updateShown needs that older
        // document to find the card again after the rows were replaced.
        if (auto doc = lists_->documentAt(now.row())) selected_ = std::move(doc);
    });
    connect(documents_, &QListView::activated, this, [this](const QModelIndex& index) {
        actions_->trigger(lists_->documentAt(index.row()), DocumentCardAction::ViewPdf);
    });
    connect(documents_, &DocumentCardList::actionRequested, actions_, &DocumentActions::trigger);
    // The rows change after every store change, tab and search, at once or a few at a time: the
    // empty page and the current card follow.
    for (QAbstractItemModel* model : {static_cast<QAbstractItemModel*>(&lists_->documentModel()),
                                      static_cast<QAbstractItemModel*>(&lists_->paymentModel())}) {
        // One change may send many of these signals, and the flag lets the first of them queue a
        // single update. The zero timer runs it back in the event loop, when the model has
        // finished its change and the views have handled it. With this as context, the call is
        // dropped if the screen is gone by then.
        auto queue = [this] {
            if (updateQueued_) return;
            updateQueued_ = true;
            QTimer::singleShot(0, this, [this] {
                updateQueued_ = false;
                updateShown();
            });
        };
        connect(model, &QAbstractItemModel::modelReset, this, queue);
        connect(model, &QAbstractItemModel::rowsInserted, this, queue);
        connect(model, &QAbstractItemModel::rowsRemoved, this, queue);
        connect(model, &QAbstractItemModel::layoutChanged, this, queue);
    }
    // Sets the first page directly, since no model signal has to arrive after the connections were
    // made.
    updateShown();
    // The search texts are made while the user reads the list, so the first letter typed is as
    // quick as the next ones; the first frame is not held up for them.
    QTimer::singleShot(searchWarmUpMs, lists_, [lists = lists_] { lists->prepareSearch(); });
}

void TransactionsScreen::buildHeader(QBoxLayout* column) {
    auto* header = new QWidget(this);
    auto* flow = new FlowLayout(header, 12, 10);
    flow->setContentsMargins(0, 0, 0, 0);
    auto* titles = new QWidget(header);
    auto* titleColumn = new QVBoxLayout(titles);
    titleColumn->setContentsMargins(0, 0, 16, 0);
    titleColumn->setSpacing(2);
    auto* title = new QLabel(TM::title(purchaseMode_), titles);
    title->setObjectName(QStringLiteral("screenTitle"));
    title->setFont(AppTheme::font(22, 800));
    auto* subtitle = new QLabel(TM::subtitle(purchaseMode_), titles);
    subtitle->setProperty("tone", "muted");
    titleColumn->addWidget(title);
    titleColumn->addWidget(subtitle);
    flow->addWidget(titles);

    autoBills_ = new QPushButton(QStringLiteral("Run Due Auto-Bills"), header);
    autoBills_->setObjectName(QStringLiteral("runAutoBillsButton"));
    autoBills_->setProperty("variant", "outlined");
    flow->addWidget(autoBills_);
    auto* payment = new QPushButton(purchaseMode_ ? QStringLiteral("Payment Out") : QStringLiteral("Payment In"), header);
    payment->setObjectName(QStringLiteral("paymentButton"));
    payment->setProperty("variant", "outlined");
    payment_ = payment;
    flow->addWidget(payment);
    auto* create = new QPushButton(purchaseMode_ ? QStringLiteral("New Purchase / Expense") : QStringLiteral("New Sale / Quote"),
                                   header);
    create->setObjectName(QStringLiteral("newDocumentButton"));
    create->setProperty("variant", "filled");
    create_ = create;
    // Must come after autoBills_, payment_ and create_ are set, because refreshIcons uses all
    // three unchecked. The search field does not exist yet at this point, which is why its icon is
    // tested there.
    refreshIcons();
    flow->addWidget(create);
    column->addWidget(header);

    connect(autoBills_, &QPushButton::clicked, this, &TransactionsScreen::runDueAutoBills);
    connect(payment, &QPushButton::clicked, this, &TransactionsScreen::openPaymentDialog);
    connect(create, &QPushButton::clicked, this, &TransactionsScreen::openNewDocument);
}

void TransactionsScreen::buildTabs(QBoxLayout* column) {
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("tabChips"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Made without a parent: setWidget below hands the row to the scroll area, which then owns it
    // and its chips.
    auto* row = new QWidget;
    auto* chips = new QHBoxLayout(row);
    chips->setContentsMargins(0, 0, 0, 4);
    chips->setSpacing(8);
    const auto& tabs = TM::tabsFor(purchaseMode_);
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        auto* chip = new QPushButton(TM::tabName(tabs[i]), row);
        chip->setObjectName(QStringLiteral("tabChip%1").arg(i));
        chip->setProperty("variant", "chip");
        chip->setCheckable(true);
        chip->setChecked(tabs[i] == lists_->filter().tab);
        chip->setCursor(Qt::PointingHandCursor);
        chips->addWidget(chip);
        // Chips are kept in the order of tabsFor, so chips_[i] belongs to tabs[i]; selectTab
        // relies on it.
        chips_.push_back(chip);
        // Connected to clicked rather than toggled: setChecked in selectTab does not send clicked,
        // so updating the chips does not call selectTab again.
        connect(chip, &QPushButton::clicked, this, [this, tab = tabs[i]] { selectTab(tab); });
    }
    chips->addStretch();
    // The row is one Tab stop, walked by the arrows; the scroll area around it is none.
    ChipRowKeys::attach(row);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(row);
    // The height follows the chips' own hint, so a hint of 36 gives 50. The extra 14 pixels matter
    // because the horizontal bar takes its space from this height and the row cannot be scrolled
    // vertically.
    scroll->setFixedHeight(row->sizeHint().height() + 14);
    column->addWidget(scroll);
}

// The filter is changed first, since updateShown reads the tab and the row count from lists_.
void TransactionsScreen::selectTab(TransactionTab tab) {
    lists_->setTab(tab);
    const auto& tabs = TM::tabsFor(purchaseMode_);
    // Sets every chip, the clicked one included: clicking a chip that is already checked unchecks
    // it, and this checks it again. Exactly one chip stays checked.
    for (std::size_t i = 0; i < tabs.size(); ++i) chips_[i]->setChecked(tabs[i] == tab);
    autoBills_->setVisible(!purchaseMode_ && tab == TransactionTab::Recurring);
    updateShown();
}

// Serves both typing and calls from code. A text that differs from the field's goes into the field
// first, and the textChanged that follows brings it back equal, so field and filter agree and the
// list is searched once.
void TransactionsScreen::setSearchText(const QString& text) {
    if (search_->text() != text) {
        search_->setText(text);  // comes back here through textChanged
        return;
    }
    lists_->setSearch(text);
    updateShown();
}

// A row outside the document table is ignored. Otherwise the card becomes current, which also
// stores its document in selected_ through currentRowChanged.
void TransactionsScreen::selectRow(int row) {
    if (row < 0 || row >= lists_->documentModel().rowCount()) return;
    const QModelIndex index = lists_->documentModel().index(row, 0);
    documents_->setCurrentIndex(index);
    documents_->scrollTo(index);
}

// Gives null under a payment tab even if the hidden document list still has a current card, so a
// caller does not act on a document the user cannot see.
RecordPtr<BusinessDocument> TransactionsScreen::currentDocument() const {
    if (lists_->showsPayments()) return nullptr;
    const QModelIndex current = documents_->currentIndex();
    return current.isValid() ? lists_->documentAt(current.row()) : nullptr;
}

// Reads everything from lists_ and may be called at any time after construction, also when nothing
// changed: the stack, the button and the empty page are then left as they are.
void TransactionsScreen::updateShown() {
    const bool payments = lists_->showsPayments();
    const int count = lists_->shownCount();
    autoBills_->setVisible(!purchaseMode_ && lists_->filter().tab == TransactionTab::Recurring);
    if (count == 0) {
        const auto& filter = lists_->filter();
        // The empty page names the tab, so it is made for the tab it stands in.
        const QString title = TM::emptyTitle(filter);
        // The page is made again only when its wording changes. Typing further letters without a
        // match keeps it; going from an empty Quotations tab to an empty Proforma tab replaces it.
        if (!empty_ || empty_->title() != title || empty_->actionButton()->text() != TM::emptyAction(filter)) {
            // Deleting the old page also takes it out of the host's layout, so the new one stands
            // there alone. On the first pass empty_ is null and this does nothing.
            delete empty_;
            auto action = payments ? std::function<void()>([this] { openPaymentDialog(); })
                                   : std::function<void()>([this] { openNewDocument(); });
            empty_ = new EmptyStateView(payments ? AppIcon::Wallet : AppIcon::Receipt, title, TM::emptyMessage(filter),
                                        TM::emptyAction(filter), action, emptyHost_);
            empty_->setObjectName(QStringLiteral("emptyList"));
            emptyHost_->layout()->addWidget(empty_);
        }
        stack_->setCurrentWidget(emptyHost_);
    } else {
        stack_->setCurrentWidget(payments ? static_cast<QWidget*>(payments_) : static_cast<QWidget*>(documents_));
    }
    // A valid current card is left alone, so a choice of the user is not overridden; this only
    // restores one that was lost.
    if (!payments && count > 0 && !documents_->currentIndex().isValid() && selected_) {
        // After the rows were read again the current card stays on its document while the list holds it.
        const int row = lists_->rowOfDocument(selected_);
        // A document that was filtered out gives -1 and no card becomes current. selected_ is
        // kept, so the card returns once a later tab or search shows it again.
        if (row >= 0) {
            const QModelIndex index = lists_->documentModel().index(row, 0);
            // Making the row current runs the currentRowChanged handler, which replaces selected_
            // with the record now in the list, such as the edited version.
            documents_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        }
    }
}

void TransactionsScreen::runDueAutoBills() {
    // The store's work can set off other code before it returns. If the screen is destroyed
    // meanwhile, the pointer turns null and no member is touched afterwards. A run that made
    // nothing still reports "Generated 0 recurring invoice(s)".
    QPointer<TransactionsScreen> alive(this);
    const int made = store_.generateDueRecurringInvoices();
    if (alive) showMessage(TM::generatedMessage(made));
}

void TransactionsScreen::showMessage(const QString& text) {
    lastMessage_ = text;
    MessageBar::showTransient(this, text);
}

// Nothing is read back from the dialog: a new payment shows up when the payment table changes. The
// kind follows the screen's mode, not the selected tab.
void TransactionsScreen::openPaymentDialog() {
    EntryPoints::showPaymentDialog(window(), store_, TM::paymentType(purchaseMode_));
}

void TransactionsScreen::openNewDocument() {
    EntryPoints::openDocumentEditor(window(), TM::newDocumentKind(purchaseMode_), store_);
}

// Runs once while the header is built and again at each palette or style change. The search icon
// is tested because the first run comes before the search field is made.
void TransactionsScreen::refreshIcons() {
    autoBills_->setIcon(AppIcons::icon(AppIcon::Sync, AppPalette::primaryAccent(this), 18));
    payment_->setIcon(PaymentDialog::directionIcon(!purchaseMode_, 18));
    // The filled button draws its label in the palette's bright text in both themes.
    create_->setIcon(AppIcons::icon(AppIcon::Add, palette().color(QPalette::BrightText), 18));
    if (searchIcon_) searchIcon_->setIcon(AppIcons::icon(AppIcon::Search, AppPalette::muted(this), 18));
}

void TransactionsScreen::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Icons are drawn in the palette's colours: a theme change draws them anew.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) refreshIcons();
}

