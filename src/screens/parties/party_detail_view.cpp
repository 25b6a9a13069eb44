/*
 * Shows one party's summary, credit use and ledger, and starts the actions on that party. The
 * widgets are built once in the constructor; setParty stores a copy of the record, and refresh
 * fills the widgets from that copy and from figures read through the backend. Button handlers read
 * party_ and balance_ when clicked, so they follow a change of party without being connected
 * again. Editing and reminders go out through the two callbacks, while documents, payments and
 * previews go through the entry points. The body's layout must exist before the summary and ledger
 * are built, since each adds its card to it.
 */
#include "screens/parties/party_detail_view.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cmath>
#include <exception>

#include "screens/entry_points.h"
#include "screens/parties/parties_parts.h"
#include "screens/parties/party_list_models.h"
#include "platform/host_services.h"
#include "services/pdf/pdf_invoice_service.h"
#include "state/app_store.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "utils/app_formatters.h"
#include "widgets/flow_layout.h"
#include "widgets/message_bar.h"
#include "widgets/premium_card.h"
#include "widgets/section_header.h"
#include "widgets/status_pill.h"

namespace {

// Plain text keeps names and contact lines from being read as markup. Wrapping is on by default,
// and callers turn it off where a text must stay on one line. The tone property is for the style
// sheet to match.
QLabel* plainLabel(const QString& name, QWidget* parent, qreal size, int weight = 400, bool muted = false) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setFont(AppTheme::font(size, weight));
    label->setWordWrap(true);
    if (muted) label->setProperty("tone", "muted");
    return label;
}

}  // namespace

PartyDetailView::PartyDetailView(AppStore& store, PartiesBackend& backend, std::function<void(const Party&)> onEdit,
                                 std::function<void(const Party&, double)> onReminder, QWidget* parent)
    : QScrollArea(parent), store_(store), backend_(backend), onEdit_(std::move(onEdit)),
      onReminder_(std::move(onReminder)) {
    setObjectName(QStringLiteral("partyDetail"));
    // Tab goes to the buttons and rows inside, which the pane scrolls into view; the pane is no stop.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(this);
    body->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(14);
    buildSummary(body);
    buildLedger(body);
    // Set after the body has its layout, because QScrollArea does not show a widget whose layout
    // arrives later.
    setWidget(body);
    viewport()->setAutoFillBackground(false);
}

// Gives the buttons their common look but no text: two of them change their wording with the
// party, which refresh sets, and the others get theirs at the call.
QPushButton* PartyDetailView::actionButton(const QString& name, AppIcon icon, const QColor& iconColor) {
    auto* button = new QPushButton(this);
    button->setObjectName(name);
    button->setProperty("variant", "outlined");
    button->setIcon(AppIcons::icon(icon, iconColor, 18));
    button->setMinimumHeight(38);
    button->setAutoDefault(true);
    return button;
}

PartyDetailView::~PartyDetailView() = default;

void PartyDetailView::buildSummary(QWidget* body) {
    auto* content = new QVBoxLayout;
    content->setSpacing(10);

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    auto* who = new QVBoxLayout;
    who->setSpacing(6);
    auto* nameRow = new FlowLayout(8, 6);
    name_ = plainLabel(QStringLiteral("partyDetailName"), body, 20, 800);
    name_->setWordWrap(false);
    nameRow->addWidget(name_);
    // A widget of its own for the pills, so refresh can empty and refill its row without
    // disturbing the name beside it.
    pills_ = new QWidget(body);
    auto* pillRow = new QHBoxLayout(pills_);
    pillRow->setContentsMargins(0, 0, 0, 0);
    pillRow->setSpacing(6);
    nameRow->addWidget(pills_);
    who->addLayout(nameRow);
    contact_ = plainLabel(QStringLiteral("partyDetailContact"), body, 12.5, 400, true);
    who->addWidget(contact_);
    gstin_ = plainLabel(QStringLiteral("partyDetailGstin"), body, 12.5, 500, true);
    who->addWidget(gstin_);
    // The stretch gives the name side the spare width; the amount keeps to what it needs.
    top->addLayout(who, 1);

    auto* money = new QVBoxLayout;
    money->setSpacing(2);
    sideCaption_ = plainLabel(QStringLiteral("partyDetailSide"), body, 11, 700, true);
    sideCaption_->setWordWrap(false);
    sideCaption_->setAlignment(Qt::AlignRight);
    amount_ = new ColouredText(body);
    amount_->setObjectName(QStringLiteral("partyDetailAmount"));
    amount_->setFont(AppTheme::tabular(AppTheme::font(24, 800)));
    amount_->setAlignment(Qt::AlignRight);
    money->addWidget(sideCaption_, 0, Qt::AlignRight);
    money->addWidget(amount_, 0, Qt::AlignRight);
    money->addStretch(1);
    top->addLayout(money);
    content->addLayout(top);

    // The line, the percentage and the bar share one box, so a single setVisible hides them
    // together for a party without a credit limit.
    creditBox_ = new QWidget(body);
    auto* credit = new QVBoxLayout(creditBox_);
    credit->setContentsMargins(0, 4, 0, 0);
    credit->setSpacing(6);
    auto* creditRow = new QHBoxLayout;
    creditLine_ = plainLabel(QStringLiteral("partyCreditLine"), creditBox_, 12.5, 600);
    creditUsed_ = plainLabel(QStringLiteral("partyCreditUsed"), creditBox_, 12.5, 700);
    creditUsed_->setWordWrap(false);
    creditUsed_->setFont(AppTheme::tabular(creditUsed_->font()));
    creditRow->addWidget(creditLine_, 1);
    creditRow->addWidget(creditUsed_);
    credit->addLayout(creditRow);
    creditBar_ = new CreditBar(creditBox_);
    creditBar_->setObjectName(QStringLiteral("partyCreditBar"));
    credit->addWidget(creditBar_);
    content->addWidget(creditBox_);

    const QColor accent = AppPalette::primaryAccent(this);
    newDoc_ = actionButton(QStringLiteral("partyNewDocument"), AppIcon::Add, accent);
    // Overrides the outlined look from actionButton, and the icon turns white to show on the
    // filled ground.
    newDoc_->setProperty("variant", "filled");
    newDoc_->setIcon(AppIcons::icon(AppIcon::Add, Qt::white, 18));
    payment_ = actionButton(QStringLiteral("partyPayment"), AppIcon::Wallet, accent);
    reminder_ = actionButton(QStringLiteral("partyReminder"), AppIcon::Chat, QColor::fromRgba(0xFF047857));
    reminder_->setText(QStringLiteral("Reminder"));
    statement_ = actionButton(QStringLiteral("partyStatement"), AppIcon::Print, accent);
    statement_->setText(QStringLiteral("Statement PDF"));
    edit_ = actionButton(QStringLiteral("partyEdit"), AppIcon::Person, accent);
    edit_->setText(QStringLiteral("Edit"));
    // The buttons wrap onto more lines in a narrow pane, and those hidden by refresh leave no
    // hole.
    actions_ = new FlowLayout(8, 8);
    for (auto* b : {newDoc_, payment_, reminder_, statement_, edit_}) actions_->addWidget(b);
    content->addLayout(actions_);

    connect(newDoc_, &QPushButton::clicked, this, [this] {
        // Asked at click time with the same rule refresh uses for the label, so "New Purchase"
        // opens a purchase bill and "New Sale" a sale invoice.
        const bool supplier = PartyRules::supplierOnly(party_);
        EntryPoints::newDocumentForParty(this, supplier ? DocType::purchaseBill : DocType::saleInvoice, party_.id,
                                         store_);
    });
    connect(payment_, &QPushButton::clicked, this, [this] {
        // The same split for money: a party that is only a supplier is paid, any other pays in.
        const bool supplier = PartyRules::supplierOnly(party_);
        EntryPoints::showPaymentDialog(
            this, store_,
            EntryPoints::PaymentRequest{supplier ? QStringLiteral("payment_out") : QStringLiteral("payment_in"),
                                        std::nullopt, party_.id});
    });
    connect(reminder_, &QPushButton::clicked, this, [this] {
        // Passes the balance last read by refresh, the one on show. The callback may be empty, and
        // then the click does nothing.
        if (onReminder_) onReminder_(party_, balance_);
    });
    connect(statement_, &QPushButton::clicked, this, &PartyDetailView::printStatement);
    connect(edit_, &QPushButton::clicked, this, [this] {
        if (onEdit_) onEdit_(party_);
    });

    auto* card = new PremiumCard(content, PremiumCard::Style{}, body);
    card->setObjectName(QStringLiteral("partySummaryCard"));
    body->layout()->addWidget(card);
}

void PartyDetailView::buildLedger(QWidget* body) {
    auto* content = new QVBoxLayout;
    content->setSpacing(10);
    // A fixed place above the rows for the header, which refresh deletes and makes anew; without
    // it the new header would land below the list.
    ledgerHeaderBox_ = new QWidget(body);
    auto* headerLayout = new QVBoxLayout(ledgerHeaderBox_);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    content->addWidget(ledgerHeaderBox_);

    ledgerStack_ = new QStackedWidget(body);
    auto* empty = plainLabel(QStringLiteral("partyLedgerEmpty"), ledgerStack_, 13, 500, true);
    empty->setText(PartyLedgerText::empty);
    empty->setAlignment(Qt::AlignCenter);
    empty->setMinimumHeight(90);
    ledger_ = std::make_unique<PartyLedgerTable>(this);
    ledgerView_ = new PartyListView(ledgerStack_);
    ledgerView_->setObjectName(QStringLiteral("partyLedger"));
    // Ledger rows are 60 or 76 high, so the single size PartyListView assumes would cut off the
    // rows with both a debit and a credit.
    ledgerView_->setUniformItemSizes(false);
    auto* delegate = new LedgerRowDelegate(ledgerView_);
    // The delegate lights up rows by the table's answer, so the table must outlive the painting of
    // this view.
    delegate->opens = [this](int row) { return ledger_->opens(row); };
    ledgerView_->setItemDelegate(delegate);
    ledgerView_->setModel(ledger_->model());
    ledgerView_->setMinimumHeight(320);
    connect(ledgerView_, &PartyListView::chosen, this, [this](const QModelIndex& index) { openLedgerRow(index.row()); });
    // refresh switches by number: 0 is the empty text, 1 the rows.
    ledgerStack_->addWidget(empty);
    ledgerStack_->addWidget(ledgerView_);
    content->addWidget(ledgerStack_, 1);

    auto* card = new PremiumCard(content, PremiumCard::Style{}, body);
    card->setObjectName(QStringLiteral("partyLedgerCard"));
    // The cast is needed because QLayout's own addWidget takes no stretch. The ledger card gets
    // the spare height and the summary keeps its natural one.
    static_cast<QVBoxLayout*>(body->layout())->addWidget(card, 1);
}

// Stores a copy, so the view does not depend on how long the caller's record lives. Changes made
// to that record later appear only after another setParty; refresh alone does not fetch it.
void PartyDetailView::setParty(const Party& party) {
    party_ = party;
    refresh();
}

// Reads balance, rights and ledger again for the stored party. The balance comes first, as the
// side, the colour, the credit use and the reminder button all follow from it.
void PartyDetailView::refresh() {
    balance_ = backend_.partyBalance(party_.id);
    const auto side = PartyRules::sideOf(balance_);
    const bool supplier = PartyRules::supplierOnly(party_);

    name_->setText(party_.name);
    auto* pillRow = static_cast<QHBoxLayout*>(pills_->layout());
    // takeAt hands over the layout item but does not free the pill in it, so both are deleted.
    // Without this, each refresh would add another set of pills.
    while (auto* item = pillRow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The pill colours are deep tones; on a dark surface they are lifted to stay readable.
    const bool isDark = AppPalette::isDark(this);
    // lighter(260) multiplies the HSV value by 2.6: the group pill's strongest channel, 0x54 or
    // 84, comes out near 218. The loyalty tone starts brighter and so needs less lift.
    const auto tone = [isDark](QRgb rgb, int lift) {
        return isDark ? QColor::fromRgba(rgb).lighter(lift) : QColor::fromRgba(rgb);
    };
    pillRow->addWidget(new StatusPill(party_.group, tone(0xFF0B2C54, 260), AppIcon::None, pills_));
    // Zero points show no pill, rather than one that says zero.
    if (party_.loyaltyPoints > 0)
        pillRow->addWidget(new StatusPill(PartyRules::loyaltyLabel(party_.loyaltyPoints), tone(0xFF5B34B8, 170),
                                          AppIcon::Verified, pills_));
    contact_->setText(PartyRules::contactLine(party_));
    const QString gstin = PartyRules::gstinLine(party_);
    gstin_->setText(gstin);
    // Hidden when empty, so the column does not keep a blank line with its spacing.
    gstin_->setVisible(!gstin.isEmpty());
    sideCaption_->setText(PartyRules::sideCaption(side));
    // The sign is dropped, since the caption and the colour tell the side: a balance of -500 is
    // shown as 500.
    amount_->setText(AppFormatters::currency(std::abs(balance_)));
    amount_->setColour(PartyRules::sideColor(side));

    // A limit of zero counts as no limit, and the box goes away. The lines below still fill it, so
    // it is current when a party with a limit follows.
    creditBox_->setVisible(party_.creditLimit > 0);
    const double use = PartyRules::creditUse(party_.creditLimit, balance_);
    creditLine_->setText(PartyRules::creditLine(party_));
    creditUsed_->setText(PartyRules::creditUsedText(use));
    creditBar_->setUse(use);

    newDoc_->setText(supplier ? QStringLiteral("New Purchase") : QStringLiteral("New Sale"));
    // Label and right are chosen by the same test, so the button never offers a sale on the right
    // to make purchases.
    newDoc_->setVisible(offers(backend_, supplier ? PartyAction::NewPurchase : PartyAction::NewSale));
    payment_->setText(supplier ? QStringLiteral("Pay Out") : QStringLiteral("Payment In"));
    payment_->setVisible(offers(backend_, supplier ? PartyAction::PayOut : PartyAction::PaymentIn));
    // Needs both a balance to receive and the right to remind; a settled party or one that is owed
    // money gets no reminder button.
    reminder_->setVisible(side == BalanceSide::ToReceive && offers(backend_, PartyAction::Reminder));
    statement_->setVisible(offers(backend_, PartyAction::Statement));
    edit_->setVisible(offers(backend_, PartyAction::EditParty));

    // The table gets the rows along with a test of whether an id names a document the backend can
    // find.
    ledger_->setRows(backend_.partyLedger(party_.id),
                     [this](const QString& id) { return backend_.document(id).has_value(); });
    const std::size_t rows = ledger_->size();
    // The heading depends on the number of rows alone, so another party with equally many keeps
    // the header. Deleting the old one also takes it out of its layout, and on the first pass
    // deleting a null pointer does nothing.
    if (rows != ledgerRows_) {
        ledgerRows_ = rows;
        delete ledgerHeader_;
        ledgerHeader_ = new SectionHeader(PartyLedgerText::heading(rows), PartyLedgerText::subtitle, nullptr,
                                          ledgerHeaderBox_);
        ledgerHeader_->setObjectName(QStringLiteral("partyLedgerHeader"));
        ledgerHeaderBox_->layout()->addWidget(ledgerHeader_);
    }
    ledgerStack_->setCurrentIndex(rows == 0 ? 0 : 1);
}

// Builds the PDF, then prints it. An empty problem stands for success in both steps, so a failed
// build skips the printing and its message is the one shown.
void PartyDetailView::printStatement() {
    // The rows and balance of what is on show, oldest first.
    const auto rows = ledger_->oldestFirst();
    const double closing = balance_;
    // Disabled until printing returns, so a second click cannot start another statement meanwhile.
    statement_->setEnabled(false);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    QByteArray pdf;
    QString problem;
    try {
        pdf = PdfInvoiceService::buildPartyLedgerPdf(rows, backend_.activeFirm(), party_, closing);
    } catch (const std::exception& e) {
        // A missing font asset must not take the application down with it.
        problem = QStringLiteral("The statement could not be made: ") + QString::fromUtf8(e.what());
    }
    // Reached after success and after a caught exception alike. Override cursors stack, so a
    // missed restore would leave the busy cursor over the whole application.
    QApplication::restoreOverrideCursor();
    if (problem.isEmpty()) problem = EntryPoints::hostServices().printPdf(pdf, QStringLiteral("Document"));
    statement_->setEnabled(true);
    if (!problem.isEmpty()) MessageBar::showTransient(this, problem);
}

// Serves click and keyboard through the view's chosen signal, which fires for rows without a
// document too; those have an empty id and end here. The document is looked up again at this
// moment, so one no longer found opens nothing.
void PartyDetailView::openLedgerRow(int row) {
    const QString docId = ledger_->docIdAt(row);
    if (docId.isEmpty()) return;
    if (const auto doc = backend_.document(docId)) EntryPoints::showInvoicePreview(this, *doc, store_);
}
