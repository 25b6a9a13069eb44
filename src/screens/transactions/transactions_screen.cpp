#include "screens/transactions/transactions_screen.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "screens/entry_points.h"
#include "screens/payments/payment_dialog.h"
#include "screens/transactions/document_card.h"
#include "screens/transactions/transaction_lists.h"
#include "state/app_store.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/amount_delegate.h"
#include "widgets/empty_state_view.h"
#include "widgets/flow_layout.h"
#include "widgets/message_bar.h"
#include "widgets/status_pill_delegate.h"

namespace TM = TransactionsModel;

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
    documents_ = makeTable("documentTable");
    documents_->setModel(&lists_->documentModel());
    documents_->setItemDelegateForColumn(TransactionLists::StatusColumn, new StatusPillDelegate(documents_));
    documents_->setItemDelegateForColumn(TransactionLists::TotalColumn, new AmountDelegate(documents_));
    documents_->setItemDelegateForColumn(TransactionLists::DueColumn, new AmountDelegate(documents_));
    payments_ = makeTable("paymentTable");
    payments_->setModel(&lists_->paymentModel());
    payments_->setItemDelegateForColumn(TransactionLists::PayAmountColumn, new AmountDelegate(payments_));
    emptyHost_ = new QWidget(this);
    auto* emptyLayout = new QVBoxLayout(emptyHost_);
    emptyLayout->setContentsMargins(0, 0, 0, 0);
    stack_->addWidget(documents_);
    stack_->addWidget(payments_);
    stack_->addWidget(emptyHost_);

    card_ = new DocumentCard(store, this);
    body_ = new QBoxLayout(QBoxLayout::TopToBottom);
    body_->setSpacing(12);
    body_->addWidget(stack_, 1);
    body_->addWidget(card_, 0, Qt::AlignTop);
    column->addLayout(body_, 1);

    connect(search_, &QLineEdit::textChanged, this, &TransactionsScreen::setSearchText);
    connect(documents_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& now) {
        if (auto doc = lists_->documentAt(now.row())) selected_ = std::move(doc);
        updateCard();
    });
    connect(documents_, &QTableView::activated, this, [this](const QModelIndex& index) {
        selectRow(index.row());
        card_->viewPdf();
    });
    // The proxies change after every store change, tab and search: the card and the empty page follow.
    for (QAbstractItemModel* model : {static_cast<QAbstractItemModel*>(&lists_->documentModel()),
                                      static_cast<QAbstractItemModel*>(&lists_->paymentModel())}) {
        auto queue = [this] {
            if (updateQueued_) return;
            updateQueued_ = true;
            QTimer::singleShot(0, this, [this] {
                updateQueued_ = false;
                updateShown();
            });
        };
        connect(model, &QAbstractItemModel::modelReset, this, queue);
    }
    updateShown();
    applyWidth();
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
        chips_.push_back(chip);
        connect(chip, &QPushButton::clicked, this, [this, tab = tabs[i]] { selectTab(tab); });
    }
    chips->addStretch();
    scroll->setWidget(row);
    scroll->setFixedHeight(row->sizeHint().height() + 14);
    column->addWidget(scroll);
}

QTableView* TransactionsScreen::makeTable(const char* name) {
    auto* table = new QTableView(this);
    table->setObjectName(QLatin1String(name));
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setShowGrid(false);
    table->setAlternatingRowColors(true);
    table->setWordWrap(false);
    table->setTextElideMode(Qt::ElideRight);
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setDefaultSectionSize(40);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->horizontalHeader()->setHighlightSections(false);
    table->horizontalHeader()->setStretchLastSection(false);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table->setFrameShape(QFrame::NoFrame);
    return table;
}

void TransactionsScreen::selectTab(TransactionTab tab) {
    lists_->setTab(tab);
    const auto& tabs = TM::tabsFor(purchaseMode_);
    for (std::size_t i = 0; i < tabs.size(); ++i) chips_[i]->setChecked(tabs[i] == tab);
    autoBills_->setVisible(!purchaseMode_ && tab == TransactionTab::Recurring);
    updateShown();
}

void TransactionsScreen::setSearchText(const QString& text) {
    if (search_->text() != text) {
        search_->setText(text);  // comes back here through textChanged
        return;
    }
    lists_->setSearch(text);
    updateShown();
}

void TransactionsScreen::selectRow(int row) {
    if (row < 0 || row >= lists_->documentModel().rowCount()) return;
    documents_->setCurrentIndex(lists_->documentModel().index(row, 0));
    updateCard();
}

void TransactionsScreen::updateShown() {
    const bool payments = lists_->showsPayments();
    const int count = lists_->shownCount();
    autoBills_->setVisible(!purchaseMode_ && lists_->filter().tab == TransactionTab::Recurring);
    if (count == 0) {
        const auto& filter = lists_->filter();
        // The empty page names the tab, so it is made for the tab it stands in.
        const QString title = TM::emptyTitle(filter);
        if (!empty_ || empty_->title() != title || empty_->actionButton()->text() != TM::emptyAction(filter)) {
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
        stack_->setCurrentWidget(payments ? payments_ : documents_);
    }
    if (!payments && count > 0 && !documents_->currentIndex().isValid()) {
        // After the rows were read again the card stays on its document while the list holds it.
        const int row = selected_ ? lists_->rowOfDocument(selected_) : -1;
        documents_->setCurrentIndex(lists_->documentModel().index(std::max(row, 0), 0));
    }
    updateCard();
}

void TransactionsScreen::updateCard() {
    if (lists_->showsPayments() || lists_->shownCount() == 0) {
        card_->setDocument(nullptr);
        return;
    }
    const QModelIndex current = documents_->currentIndex();
    card_->setDocument(lists_->documentAt(current.isValid() ? current.row() : 0));
}

void TransactionsScreen::runDueAutoBills() {
    QPointer<TransactionsScreen> alive(this);
    const int made = store_.generateDueRecurringInvoices();
    if (alive) showMessage(TM::generatedMessage(made));
}

void TransactionsScreen::showMessage(const QString& text) {
    lastMessage_ = text;
    MessageBar::showTransient(this, text);
}

void TransactionsScreen::openPaymentDialog() {
    EntryPoints::showPaymentDialog(window(), store_, TM::paymentType(purchaseMode_));
}

void TransactionsScreen::openNewDocument() {
    EntryPoints::openDocumentEditor(window(), TM::newDocumentKind(purchaseMode_), store_);
}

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

void TransactionsScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyWidth();
}

void TransactionsScreen::applyWidth() {
    const int w = width();
    const int band = w < narrowWidth ? 0 : w < sideCardWidth ? 1 : 2;
    if (band == layoutWidth_) return;
    layoutWidth_ = band;
    body_->setDirection(band == 2 ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    card_->setFixedWidth(band == 2 ? 380 : QWIDGETSIZE_MAX);
    if (band != 2) card_->setMinimumWidth(0);
    // Narrow windows keep the columns that tell documents apart.
    using L = TransactionLists;
    documents_->setColumnHidden(L::TypeColumn, band == 0);
    documents_->setColumnHidden(L::ItemsColumn, band < 2);
    documents_->setColumnHidden(L::DateColumn, band == 0);
    documents_->setColumnHidden(L::DueColumn, band == 0);  // the card under the list shows it
    payments_->setColumnHidden(L::PayReferenceColumn, band == 0);
    payments_->setColumnHidden(L::PayModeColumn, band == 0);
    auto* header = documents_->horizontalHeader();
    header->setSectionResizeMode(L::PartyColumn, QHeaderView::Stretch);
    payments_->horizontalHeader()->setSectionResizeMode(L::PayPartyColumn, QHeaderView::Stretch);
}
