/*
 * Lays out the cash, bank, cheque and loan screen and turns presses on it into model calls or
 * dialogs. A store change makes the model refresh, and the model's own signal then runs update(),
 * which writes labels, button visibility and empty states back into the widgets. Presses go the
 * other way: a card's delegate reports a row, onAction() reads the card there, and either the
 * model acts or an opener shows a dialog. The tab bar and the page stack share one index order,
 * and build() has to finish before the first update().
 */
#include "screens/cash_bank/cash_bank_screen.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "screens/cash_bank/cash_bank_cards.h"
#include "screens/cash_bank/cash_bank_dialogs.h"
#include "state/app_store.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/empty_state_view.h"
#include "widgets/flow_layout.h"
#include "widgets/premium_card.h"
#include "widgets/section_header.h"

// ---- MoneyTabBar

QSize MoneyTabBar::tabSizeHint(int index) const {
    // Measured at weight 700 for every tab, although paintEvent() draws the current one at 800 and
    // the rest at 600, so the tabs keep their widths when the selection moves. The 32 is spare
    // room for both sides: a label 100 wide gets a tab 132 wide.
    const QFontMetrics fm(AppTheme::font(13.5, 700));
    return {fm.horizontalAdvance(shownText(index)) + 32, 42};
}

// Tab texts are stored with "&&" because QTabBar reads a single "&" as a shortcut mark. tabText()
// returns a copy, so the stored text keeps its escape: "Cash && Bank Accounts" is measured and
// drawn as "Cash & Bank Accounts".
QString MoneyTabBar::shownText(int index) const { return tabText(index).replace(QStringLiteral("&&"), QStringLiteral("&")); }

// Paints the whole bar itself and never calls the base, so anything a style would add, such as
// hover or disabled looks, has to be drawn here.
void MoneyTabBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(0, height() - 1, width(), 1), AppPalette::border(this));
    const QColor accent = AppPalette::primaryAccent(this);
    for (int i = 0; i < count(); ++i) {
        const QRect r = tabRect(i);
        if (!r.intersects(rect())) continue;
        const bool current = i == currentIndex();
        p.setFont(AppTheme::font(13.5, current ? 800 : 600));
        p.setPen(current ? AppPalette::text(this) : AppPalette::muted(this));
        p.drawText(r, Qt::AlignCenter, shownText(i));
        if (current) {
            p.setPen(Qt::NoPen);
            p.setBrush(accent);
            // QRect::bottom() is top + height - 1, so for a tab 42 high at y 0 the bar runs from
            // 39 to 42, the tab's last three pixels, over the border line drawn first.
            p.drawRoundedRect(QRectF(r.left() + 10, r.bottom() - 2, r.width() - 20, 3), 1.5, 1.5);
        }
        if (hasFocus() && current) {
            p.setPen(QPen(AppPalette::withOpacity(accent, 0.7), 1.2));
            // The brush still holds the accent from the underline; without this reset the focus
            // ring would be filled and cover the label.
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(r).adjusted(3, 4, -3, -6), 8, 8);
        }
    }
}

namespace {
// The icon is not set here, only remembered as an int property: its colour depends on the theme,
// so paintIcons() reads this property and the variant each time it draws.
QPushButton* iconButton(const QString& text, AppIcon icon, const char* variant, const QString& name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setProperty("variant", variant);
    b->setProperty("cashBankIcon", int(icon));
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoDefault(false);
    return b;
}
}  // namespace

// The model keeps a plain reference to *backend_, so the backend must be made before the model and
// outlive it. update() reads widgets that build() creates, hence their order.
CashBankScreen::CashBankScreen(AppStore& store, QWidget* parent)
    : QWidget(parent), backend_(std::make_shared<AppStoreCashBankBackend>(store)),
      model_(std::make_unique<CashBankModel>(*backend_)) {
    setObjectName(QStringLiteral("cashBankScreen"));
    connect(&store, &AppStore::changed, model_.get(), &CashBankModel::refresh);
    connect(model_.get(), &CashBankModel::changed, this, &CashBankScreen::update);
    build();
    update();
}

// Defined here because deleting model_ through its unique_ptr needs the full CashBankModel type.
CashBankScreen::~CashBankScreen() = default;

// The same pointer the openers test before they open another dialog.
MoneyFormDialog* CashBankScreen::openDialog() const { return dialog_.data(); }

void CashBankScreen::build() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 12);
    column->setSpacing(14);

    // Header: the title and the liquidity figure, with the two buttons beside or under them.
    auto* headerBox = new QWidget(this);
    auto* heading = new QWidget(headerBox);
    auto* titles = new QVBoxLayout(heading);
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(2);
    auto* title = new QLabel(CashBankModel::title, heading);
    title->setObjectName(QStringLiteral("cashBankTitle"));
    title->setFont(AppTheme::font(21, 800));
    title->setWordWrap(true);
    liquidity_ = new QLabel(heading);
    liquidity_->setObjectName(QStringLiteral("liquidityLabel"));
    liquidity_->setFont(AppTheme::tabular(AppTheme::font(14, 600)));
    liquidity_->setProperty("tone", "muted");
    titles->addWidget(title);
    titles->addWidget(liquidity_);
    auto* buttons = new QWidget(headerBox);
    // The two buttons wrap onto two lines on a narrow window rather than being cut.
    auto* buttonRow = new FlowLayout(buttons, 8, 8);
    transferButton_ = iconButton(QStringLiteral("Contra / Transfer"), AppIcon::Sync, "outlined",
                                 QStringLiteral("transferButton"), buttons);
    addBankButton_ = iconButton(QStringLiteral("Add Bank Account"), AppIcon::Add, "filled",
                                QStringLiteral("addBankButton"), buttons);
    buttonRow->addWidget(transferButton_);
    buttonRow->addWidget(addBankButton_);
    new SectionHeaderLayout(heading, buttons, headerBox);
    column->addWidget(headerBox);

    // Tabs
    tabs_ = new MoneyTabBar(this);
    tabs_->setObjectName(QStringLiteral("cashBankTabs"));
    tabs_->setExpanding(false);
    tabs_->setUsesScrollButtons(false);
    tabs_->setDrawBase(false);
    tabs_->setElideMode(Qt::ElideNone);
    // The order of the tabs is the order in which the pages are added below: 0 accounts, 1
    // cheques, 2 loans, 3 reconciliation. update() also addresses tabs 1 and 2 by number, so a new
    // tab in between shifts all three places.
    tabs_->addTab(QStringLiteral("Cash && Bank Accounts"));
    tabs_->addTab(model_->chequesTabLabel());
    tabs_->addTab(QString(model_->loansTabLabel()).replace(QLatin1Char('&'), QStringLiteral("&&")));
    tabs_->addTab(QStringLiteral("Bank Reconciliation"));
    // On a narrow window the tabs scroll sideways under a thin bar instead of being squeezed.
    tabScroll_ = new QScrollArea(this);
    tabScroll_->setObjectName(QStringLiteral("cashBankTabScroll"));
    tabScroll_->setFrameShape(QFrame::NoFrame);
    tabScroll_->setFocusPolicy(Qt::NoFocus);  // the tab bar inside is the stop
    tabScroll_->setWidgetResizable(true);
    tabScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The extra 12 leaves height for the horizontal scroll bar, so it does not cover the tabs when
    // it appears.
    tabScroll_->setFixedHeight(tabs_->sizeHint().height() + 12);
    tabScroll_->setWidget(tabs_);
    tabScroll_->viewport()->setAutoFillBackground(false);
    column->addWidget(tabScroll_);

    pages_ = new QStackedWidget(this);
    accountsList_ = new MoneyCardList(model_->accounts(), this);
    accountsList_->setObjectName(QStringLiteral("accountsList"));
    pages_->addWidget(accountsList_);

    addChequeButton_ = iconButton(QStringLiteral("Add Cheque"), AppIcon::Add, "outlined",
                                  QStringLiteral("addChequeButton"), this);
    chequesList_ = new MoneyCardList(model_->cheques(), this);
    chequesList_->setObjectName(QStringLiteral("chequesList"));
    chequesStack_ = new QStackedWidget(this);
    pages_->addWidget(buildPage(QStringLiteral("Cheque & PDC Register"),
                                QStringLiteral("Deposit, clear, or bounce cheques with auto-ledger sync"),
                                addChequeButton_, chequesList_, chequesStack_));

    addLoanButton_ = iconButton(QStringLiteral("Add Loan"), AppIcon::Add, "outlined", QStringLiteral("addLoanButton"), this);
    loansList_ = new MoneyCardList(model_->loans(), this);
    loansList_->setObjectName(QStringLiteral("loansList"));
    loansStack_ = new QStackedWidget(this);
    pages_->addWidget(buildPage(QStringLiteral("Business Loans & EMI Tracker"),
                                QStringLiteral("Track principal, interest & monthly repayments"), addLoanButton_,
                                loansList_, loansStack_));

    // This page passes neither a button nor a stack, so its list goes straight into the page and
    // stays visible when it has no rows.
    reconciliationList_ = new MoneyCardList(model_->reconciliation(), this);
    reconciliationList_->setObjectName(QStringLiteral("reconciliationList"));
    pages_->addWidget(buildPage(QStringLiteral("Bank Statement Reconciliation"),
                                QStringLiteral("Match bank payments against your bank passbook"), nullptr,
                                reconciliationList_, nullptr));
    column->addWidget(pages_, 1);
    // Called only now because each stack must already hold its list at index 0; the empty state
    // then lands at index 1, which update() relies on.
    rebuildEmptyStates();

    // Connected after the tabs and pages exist, so the signal sent when the first tab was added
    // does not reach a missing page stack. Both start at index 0 and agree without it.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int at) {
        pages_->setCurrentIndex(at);
        const QRect r = tabs_->tabRect(at);
        // Centre plus half the width plus 8 brings the whole tab into view with a small margin: a
        // tab from 200 to 331 has its centre at 265 and asks for 191 to 339.
        tabScroll_->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 8, 0);
    });
    connect(transferButton_, &QPushButton::clicked, this, &CashBankScreen::openTransferDialog);
    connect(addBankButton_, &QPushButton::clicked, this, &CashBankScreen::openAddBankDialog);
    connect(addChequeButton_, &QPushButton::clicked, this, &CashBankScreen::openAddChequeDialog);
    connect(addLoanButton_, &QPushButton::clicked, this, &CashBankScreen::openAddLoanDialog);
    for (auto* list : {accountsList_, chequesList_, loansList_, reconciliationList_}) {
        connect(list->cardDelegate(), &MoneyCardDelegate::actionPressed, this,
                [this, list](int row) { onAction(list, row); });
    }
    connect(reconciliationList_->cardDelegate(), &MoneyCardDelegate::checkToggled, this, [this](int row) {
        if (row < reconciliationList_->cards()->rowCount())
            model_->toggleReconciled(reconciliationList_->cards()->row(row).id);
    });
}

// With a stack passed as `empty`, the list becomes its page 0 and the stack takes the list's place
// in the column. qobject_cast gives null for a null pointer, so a page without an empty state
// takes the other branch.
QWidget* CashBankScreen::buildPage(const QString& title, const QString& subtitle, QPushButton* action,
                                   MoneyCardList* list, QWidget* empty) {
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(10);
    column->addWidget(new SectionHeader(title, subtitle, action, page));
    if (auto* stack = qobject_cast<QStackedWidget*>(empty)) {
        stack->addWidget(list);
        column->addWidget(stack, 1);
    } else {
        column->addWidget(list, 1);
    }
    return page;
}

// Reads emptyStatesOffer_, which the caller must set first: only when it is true does the view get
// a button that calls `open`. The holder has no parent until the stack adopts it, and its stretch
// keeps the card at the top instead of filling the page.
QWidget* CashBankScreen::emptyState(AppIcon icon, const QString& title, const QString& message, const QString& action,
                                    void (CashBankScreen::*open)()) {
    auto* view = emptyStatesOffer_
                     ? new EmptyStateView(icon, title, message, action, [this, open] { (this->*open)(); })
                     : new EmptyStateView(icon, title, message);
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new PremiumCard(view), 0);
    column->addStretch(1);
    return holder;
}

void CashBankScreen::rebuildEmptyStates() {
    // Recorded before the views are made, since emptyState() reads it, and compared by update()
    // later to tell whether they still match the permission.
    emptyStatesOffer_ = model_->mayManage();
    for (auto* stack : {chequesStack_, loansStack_}) {
        // Index 0 is the list and stays. removeWidget() does not delete, so the old view is
        // deleted separately, and later, in case one of its own handlers is still running. On the
        // first call there is nothing to remove.
        while (stack->count() > 1) {
            QWidget* old = stack->widget(1);
            stack->removeWidget(old);
            old->deleteLater();
        }
    }
    auto* noCheques = emptyState(AppIcon::Receipt, QStringLiteral("No Cheques Recorded"),
                                 QStringLiteral("Add received or issued cheques to track clearing dates."),
                                 QStringLiteral("Add Cheque"), &CashBankScreen::openAddChequeDialog);
    noCheques->setObjectName(QStringLiteral("noChequesState"));
    chequesStack_->addWidget(noCheques);
    auto* noLoans = emptyState(AppIcon::Wallet, QStringLiteral("No Active Loans"),
                               QStringLiteral("Add any business loan or credit facility to track EMIs."),
                               QStringLiteral("Add Loan"), &CashBankScreen::openAddLoanDialog);
    noLoans->setObjectName(QStringLiteral("noLoansState"));
    loansStack_->addWidget(noLoans);
}

void CashBankScreen::paintIcons() {
    // Drawn again whenever the theme changes, so the glyphs follow light and dark.
    for (auto* b : {transferButton_, addBankButton_, addChequeButton_, addLoanButton_}) {
        const bool filled = b->property("variant").toString() == QLatin1String("filled");
        b->setIcon(AppIcons::icon(AppIcon(b->property("cashBankIcon").toInt()),
                                  filled ? QColor(Qt::white) : AppPalette::primaryAccent(this), 18));
    }
}

// A finished icon keeps the colour it was drawn with, so a palette or style change has to draw the
// icons anew.
void CashBankScreen::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if ((event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) && transferButton_)
        paintIcons();
}

void CashBankScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Under 700 the shell floats its quick-create button over the lower right corner.
    const int room = width() < 700 ? 76 : 0;
    // Lists on hidden pages get the room too, so changing tabs needs no new calculation. At a
    // width of 699 each gets 76, at 700 none.
    for (auto* list : {accountsList_, chequesList_, loansList_, reconciliationList_}) list->setBottomRoom(room);
}

// Runs after every model change and may be repeated freely. It hides QWidget::update(), so calling
// update() on this class refreshes the contents rather than just scheduling a repaint.
void CashBankScreen::update() {
    liquidity_->setText(model_->liquidityText());
    tabs_->setTabText(1, model_->chequesTabLabel());
    tabs_->setTabText(2, QString(model_->loansTabLabel()).replace(QLatin1Char('&'), QStringLiteral("&&")));
    // The scroll area fits the bar to its viewport; this minimum holds it at the width its labels
    // need, so a narrow window scrolls. It is taken after both labels are set, because a new count
    // or figure can change their width.
    tabs_->setMinimumWidth(tabs_->sizeHint().width());
    paintIcons();
    const bool may = model_->mayManage();
    transferButton_->setVisible(may);
    addBankButton_->setVisible(may);
    addChequeButton_->setVisible(may);
    addLoanButton_->setVisible(may);
    // Only a changed permission rebuilds the empty states. This comes before the indexes are set,
    // because removing a visible empty state makes the stack show another page.
    if (may != emptyStatesOffer_) rebuildEmptyStates();
    chequesStack_->setCurrentIndex(model_->cheques()->rowCount() == 0 ? 1 : 0);
    loansStack_->setCurrentIndex(model_->loans()->rowCount() == 0 ? 1 : 0);
}

void CashBankScreen::onAction(MoneyCardList* list, int row) {
    // rowCount() covers only the rows fetched so far: with 450 cheques and one page of 200
    // fetched, rows 0 to 199 are accepted.
    if (row < 0 || row >= list->cards()->rowCount()) return;
    // A copy, because clearing a cheque can change the store and refresh the list, replacing the
    // row while its id is still in use.
    const MoneyCardRow card = list->cards()->row(row);
    switch (card.action) {
    case MoneyCardRow::Action::AdjustCash: openCashAdjustDialog(); return;
    case MoneyCardRow::Action::ClearCheque: model_->clearCheque(card.id); return;
    case MoneyCardRow::Action::RecordEmi: openRecordEmiDialog(card.id); return;
    case MoneyCardRow::Action::None: return;
    }
}

// Each opener returns at once; a dialog already open keeps the keyboard, so no second one opens.
void CashBankScreen::openTransferDialog() {
    // The permission is tested here as well as by hiding the buttons, since card actions and
    // empty-state buttons lead to openers too.
    if (!model_->mayManage() || dialog_) return;
    dialog_ = CashBankDialogs::openTransfer(this, backend_);
}

void CashBankScreen::openAddBankDialog() {
    if (!model_->mayManage() || dialog_) return;
    dialog_ = CashBankDialogs::openAddBank(this, backend_);
}

void CashBankScreen::openCashAdjustDialog() {
    if (!model_->mayManage() || dialog_) return;
    dialog_ = CashBankDialogs::openCashAdjust(this, backend_);
}

void CashBankScreen::openAddChequeDialog() {
    if (!model_->mayManage() || dialog_) return;
    dialog_ = CashBankDialogs::openAddCheque(this, backend_);
}

void CashBankScreen::openAddLoanDialog() {
    if (!model_->mayManage() || dialog_) return;
    dialog_ = CashBankDialogs::openAddLoan(this, backend_);
}

void CashBankScreen::openRecordEmiDialog(const QString& loanId) {
    if (!model_->mayManage() || dialog_) return;
    // Looks the loan up afresh, as the card carries only its id. If no loan has that id any more,
    // nothing opens.
    for (const auto& loan : backend_->loans())
        if (loan->id == loanId) {
            dialog_ = CashBankDialogs::openRecordEmi(this, backend_, *loan);
            return;
        }
}
