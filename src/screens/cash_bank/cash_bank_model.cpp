/*
 * Turns the backend's records into cards for the cash and bank lists and tells the views what
 * changed. CashBankModel::refresh hands three lists finished rows and gives the reconciliation
 * list a source whose cards are made when first read. Both ways end in replace, which finds the
 * one stretch where old and new rows differ and announces just that. Views see the first shown_
 * rows, and fetchMore adds pages. Clearing a cheque or toggling a payment only calls the backend;
 * the lists take up the result at the next refresh.
 */
#include "screens/cash_bank/cash_bank_model.h"

#include <QLocale>
#include <QScopedValueRollback>
#include <algorithm>

#include "state/cash_and_bank.h"
#include "utils/app_formatters.h"

namespace {
constexpr QRgb cashGreen = 0xFF047857;
constexpr QRgb bankBlue = 0xFF1D4FB8;
constexpr QRgb loanTeal = 0xFF0A847A;
}  // namespace

// ---- MoneyCardListModel

MoneyCardListModel::~MoneyCardListModel() = default;

// Rows are compared by value, so a refresh that yields equal cards signals no change to the view.
void MoneyCardListModel::setRows(std::vector<MoneyCardRow> rows) {
    std::vector<Card> cards;
    cards.reserve(rows.size());
    for (auto& r : rows) cards.push_back(std::make_shared<const MoneyCardRow>(std::move(r)));
    // A card not made yet (the list came from a source before) counts as changed.
    replace(std::move(cards), nullptr, [this](int i, int j, const std::vector<Card>& next) {
        const auto& card = cards_[std::size_t(i)];
        return card && *card == *next[std::size_t(j)];
    });
}

// Starts with empty slots, one per row, to be filled as rows are read. Rows are matched by key
// instead of content, so comparing makes no cards.
void MoneyCardListModel::setSource(std::shared_ptr<const MoneyCardSource> source, bool everyCardChanged) {
    std::vector<Card> cards(source ? source->size() : 0);
    // Without an earlier source, or when every card is to change, this is null and no row matches.
    // Bare pointers are enough, because replace keeps both sources alive while it compares.
    const MoneyCardSource* before = everyCardChanged ? nullptr : source_.get();
    const MoneyCardSource* after = source.get();
    replace(std::move(cards), std::move(source), [before, after](int i, int j, const std::vector<Card>&) {
        if (!before) return false;
        // A null key matches nothing, so such a row counts as changed.
        const void* key = before->key(std::size_t(i));
        return key != nullptr && key == after->key(std::size_t(j));
    });
}

// Compares from both ends, carries over the cards of unchanged rows, and reports the middle as
// rows changed in place plus rows inserted or removed. Going from A B C D to A X D gives head 1,
// tail 1, before 2 and after 1: one row changed, one removed.
template <class Same>
void MoneyCardListModel::replace(std::vector<Card> cards, std::shared_ptr<const MoneyCardSource> source, Same same) {
    // A view asking for more while it hears of this change gets it when it asks again.
    const QScopedValueRollback<bool> changing(changing_, true);
    // The full copy kept for rows() describes the old list from here on.
    everyMade_ = false;
    every_.clear();
    const int oldTotal = int(cards_.size());
    const int newTotal = int(cards.size());
    // Where the rows differ: the same rows at both ends, `before` rows at `head` become `after`.
    int head = 0;
    while (head < oldTotal && head < newTotal && same(head, head, cards)) ++head;
    int tail = 0;
    // Subtracting head keeps the two runs from overlapping. From A A to A, head is 1 and no new
    // row is left for the tail, so one old row counts as removed.
    while (tail < oldTotal - head && tail < newTotal - head && same(oldTotal - 1 - tail, newTotal - 1 - tail, cards))
        ++tail;
    const int before = oldTotal - head - tail;
    const int after = newTotal - head - tail;
    // While the view hears of the change it may read any row it has: those are made now, the
    // old ones from the old source and the new ones from the new.
    for (int i = 0; i < std::min(shown_, oldTotal); ++i) (void)row(i);
    // Rows that stayed keep the cards already made for them.
    for (int i = 0; i < head; ++i) cards[std::size_t(i)] = cards_[std::size_t(i)];
    for (int i = 0; i < tail; ++i)
        cards[std::size_t(newTotal - 1 - i)] = cards_[std::size_t(oldTotal - 1 - i)];
    // Every row matched, so cards_ stays as it is, with any slots still empty.
    if (before == 0 && after == 0) {
        // Nothing a view shows changed; a new source still stands for the same cards.
        if (source) source_ = std::move(source);
        return;
    }

    // What of that the view sees: rows past what it fetched change nothing it shows. A first
    // look gets one page.
    const int shown = shown_;
    // How many rows of the changed stretch lie within the shown part, before and after the change.
    int oldSeen = 0, newSeen = 0;
    if (shown == 0) {
        newSeen = std::min(newTotal, pageSize);
    } else if (head < shown) {
        oldSeen = std::min(before, shown - head);
        // A stretch that ends inside the shown part brings in all its new rows and shown_ moves
        // with it. One that crosses the edge is cut there: with 50 shown, head 48, before 5 and
        // after 3, both counts are 2.
        newSeen = head + before <= shown ? after : std::min(after, shown - head);
    }
    // This many rows are replaced in place and reported as changed, so the view keeps its
    // selection and position on them.
    const int common = std::min(oldSeen, newSeen);
    // row() cannot be used for new rows yet, since source_ is still the old one.
    const auto make = [&](int j) {
        auto& card = cards[std::size_t(j)];
        if (!card && source) {
            card = std::make_shared<const MoneyCardRow>(source->card(std::size_t(j)));
            ++made_;
        }
    };
    if (oldSeen > newSeen) {
        // The last row is inclusive. The cards must go between the begin and end calls, as a view
        // may read the list on either side of them.
        beginRemoveRows({}, head + common, head + oldSeen - 1);
        cards_.erase(cards_.begin() + head + common, cards_.begin() + head + oldSeen);
        shown_ -= oldSeen - common;
        endRemoveRows();
    } else if (newSeen > oldSeen) {
        // With head 10, before 1 and after 3, rows 11 and 12 are inserted here and row 10 is
        // reported as changed further down.
        beginInsertRows({}, head + common, head + newSeen - 1);
        for (int j = head + common; j < head + newSeen; ++j) make(j);
        cards_.insert(cards_.begin() + head + common, cards.begin() + head + common, cards.begin() + head + newSeen);
        shown_ += newSeen - common;
        endInsertRows();
    }
    // The full new list and its source take over together, because an empty slot can only be
    // filled from the source it belongs to. Rows past the shown part change here without a signal.
    cards_ = std::move(cards);
    source_ = std::move(source);
    // Sent after the swap so that a view reading these rows gets the new cards.
    if (common > 0) emit dataChanged(index(head), index(head + common - 1));
    // A view left with less than half a page takes more at once.
    const int least = std::min(newTotal, pageSize / 2);
    if (shown_ < least) {
        beginInsertRows({}, shown_, least - 1);
        shown_ = least;
        endInsertRows();
    }
}

// Makes the card on first use and keeps it. `i` may lie past the shown rows but must be below the
// total. Hold the reference no longer than until the list is next replaced.
const MoneyCardRow& MoneyCardListModel::row(int i) const {
    auto& card = cards_[std::size_t(i)];
    if (!card) {
        card = std::make_shared<const MoneyCardRow>(source_->card(std::size_t(i)));
        ++made_;
    }
    return *card;
}

// Makes every card, giving up the saving of a lazy source, and caches the copy until the next
// replace.
const std::vector<MoneyCardRow>& MoneyCardListModel::rows() const {
    if (!everyMade_) {
        every_.clear();
        every_.reserve(cards_.size());
        for (int i = 0; i < total(); ++i) every_.push_back(row(i));
        everyMade_ = true;
    }
    return every_;
}

// Searches all rows, shown or not, and makes each card it passes. Returns -1 if the id is absent.
int MoneyCardListModel::find(const QString& id) const {
    for (int i = 0; i < total(); ++i)
        if (row(i).id == id) return i;
    return -1;
}

bool MoneyCardListModel::canFetchMore(const QModelIndex& parent) const {
    // changing_ holds back a view that asks for a page in the middle of an announced change, since
    // begin and end calls must not be nested.
    return !parent.isValid() && !changing_ && shown_ < int(cards_.size());
}

void MoneyCardListModel::fetchMore(const QModelIndex& parent) {
    // Guards against a direct call with nothing left, which would announce an empty range.
    if (!canFetchMore(parent)) return;
    const QScopedValueRollback<bool> changing(changing_, true);
    const int next = std::min(int(cards_.size()), shown_ + pageSize);
    beginInsertRows({}, shown_, next - 1);
    shown_ = next;
    endInsertRows();
}

QVariant MoneyCardListModel::data(const QModelIndex& index, int role) const {
    // Rows not fetched yet give nothing, even though row() could make them.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const auto& r = row(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
        // The account cards break their subtitle over two lines; here it becomes one spoken or
        // searchable line.
        QStringList words{r.title, QString(r.subtitle).replace(QLatin1Char('\n'), QLatin1Char(' '))};
        if (!r.caption.isEmpty()) words << r.caption;
        if (!r.amount.isEmpty()) words << r.amount;
        return words.join(QStringLiteral(", "));
    }
    case Qt::CheckStateRole:
        // A card that cannot be checked returns no value below, so a view draws no check box for
        // it.
        if (r.checkable) return r.checked ? Qt::Checked : Qt::Unchecked;
        return {};
    default: return {};
    }
}

// ---- CashBankModel

CashBankModel::CashBankModel(CashBankBackend& backend, QObject* parent) : QObject(parent), backend_(backend) {
    refresh();
}

QString CashBankModel::liquidityText() const {
    return QStringLiteral("Total Liquidity: ") +
           AppFormatters::currency(backend_.cashInHand() + backend_.totalBankBalance());
}

QString CashBankModel::chequesTabLabel() const {
    return QStringLiteral("Cheques (%1)").arg(backend_.cheques().size());
}

QString CashBankModel::loansTabLabel() const { return QStringLiteral("Loans & EMI (%1)").arg(backend_.loans().size()); }

QString CashBankModel::rateText(double rate) {
    // The shortest digits that read back as the same number. A rate of 10 becomes "10.0", 10.5
    // stays as it is, and exponent forms, infinities and NaN get no ".0".
    QString text = QString::number(rate, 'g', QLocale::FloatingPointShortest);
    if (std::isfinite(rate) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

// Returns true once the request has gone to the backend. An id already in clearing_ is turned
// away, so a second press does not send it again.
bool CashBankModel::clearCheque(const QString& chequeId) {
    if (!mayManage_ || clearing_.contains(chequeId)) return false;
    const int at = cheques_.find(chequeId);
    // The card's action already sums up status and permission as of the last refresh, so a cleared
    // cheque stops here.
    if (at < 0 || cheques_.row(at).action != MoneyCardRow::Action::ClearCheque) return false;
    // Marked before the call, so a refresh that runs during it already leaves out the Clear
    // button.
    clearing_.insert(chequeId);
    backend_.updateChequeStatus(chequeId);
    return true;
}

// Checks the permission only. Each call is passed on, so two calls in a row ask for two toggles.
bool CashBankModel::toggleReconciled(const QString& paymentId) {
    if (!mayManage_) return false;
    backend_.togglePaymentReconciled(paymentId);
    return true;
}

void CashBankModel::refresh() {
    // Read first, because the row builders below use it to decide which actions to offer.
    mayManage_ = backend_.mayManageBanking();
    // Forgets cheques that are now cleared or gone and keeps those still waiting. It must run
    // before chequeRows, which hides the action for ids left in the set.
    for (auto it = clearing_.begin(); it != clearing_.end();) {
        bool open = false;
        for (const auto& c : backend_.cheques())
            if (c->id == *it && c->status != QLatin1String("cleared")) open = true;
        it = open ? std::next(it) : clearing_.erase(it);
    }
    accounts_.setRows(accountRows());
    cheques_.setRows(chequeRows());
    loans_.setRows(loanRows());
    const auto payments = backend_.payments();
    // Rebuilding the payment list is skipped while neither the payments nor the permission has
    // changed.
    if (!reconciledBuilt_ || !payments.sameRows(reconciledFrom_) || reconciledMayManage_ != mayManage_) {
        // Keys are the records themselves and stay equal when only the permission changes, yet
        // checkEnabled on each card does change; the flag forces all cards to be made anew.
        reconciliation_.setSource(reconciliationSource(payments), reconciledBuilt_ && reconciledMayManage_ != mayManage_);
        reconciledFrom_ = payments;
        reconciledMayManage_ = mayManage_;
        reconciledBuilt_ = true;
    }
    emit changed();
}

std::vector<MoneyCardRow> CashBankModel::accountRows() const {
    std::vector<MoneyCardRow> rows;
    MoneyCardRow cash;
    // The drawer has no record of its own, so it borrows the fixed id that transfers also use for
    // cash.
    cash.id = CashAndBank::cashAccountId;
    cash.icon = AppIcon::CashRegister;
    cash.iconColor = cashGreen;
    cash.title = QStringLiteral("Cash Drawer (Cash in Hand)");
    cash.subtitle = QStringLiteral("Live cash drawer including counter bills & adjustments");
    cash.amount = AppFormatters::currency(backend_.cashInHand());
    cash.amountColor = cashGreen;
    if (mayManage_) {
        cash.action = MoneyCardRow::Action::AdjustCash;
        cash.actionLabel = QStringLiteral("Adjust");
    }
    rows.push_back(cash);
    for (const auto& a : backend_.bankAccounts()) {
        MoneyCardRow r;
        r.id = a->id;
        r.icon = AppIcon::Bank;
        r.iconColor = bankBlue;
        r.title = a->accountName;
        r.subtitle = a->bankName + QStringLiteral(" • A/C: ") + a->accountNumber + QStringLiteral(" • IFSC: ") +
                     a->ifscCode + QStringLiteral("\nUPI: ") + a->upiId;
        r.amount = AppFormatters::currency(backend_.bankBalance(a->id));
        r.amountColor = bankBlue;
        rows.push_back(r);
    }
    return rows;
}

std::vector<MoneyCardRow> CashBankModel::chequeRows() const {
    std::vector<MoneyCardRow> rows;
    for (const auto& c : backend_.cheques()) {
        MoneyCardRow r;
        r.id = c->id;
        r.title = QStringLiteral("Cheque #") + c->chequeNo + QStringLiteral(" • ") + c->partyName;
        r.subtitle = c->direction.toUpper() + QStringLiteral(" • ") + c->bankName + QStringLiteral(" • Due: ") +
                     AppFormatters::date(c->dueDate);
        r.amount = AppFormatters::currency(c->amount);
        r.pill = MoneyCardRow::Pill::DocStatus;
        r.status = c->status;
        // A cheque being cleared loses its button while its status still reads as before.
        if (c->status != QLatin1String("cleared") && mayManage_ && !clearing_.contains(c->id)) {
            r.action = MoneyCardRow::Action::ClearCheque;
            r.actionLabel = QStringLiteral("Clear");
        }
        rows.push_back(r);
    }
    return rows;
}

std::vector<MoneyCardRow> CashBankModel::loanRows() const {
    std::vector<MoneyCardRow> rows;
    for (const auto& l : backend_.loans()) {
        MoneyCardRow r;
        r.id = l->id;
        r.title = l->accountName;
        // Reads like "Lender • 10.5% p.a. • 24 months".
        r.subtitle = l->lenderName + QStringLiteral(" • ") + rateText(l->interestRateAnnual) +
                     QStringLiteral("% p.a. • ") + QString::number(l->tenureMonths) + QStringLiteral(" months");
        r.caption = QStringLiteral("Outstanding");
        r.amount = AppFormatters::currency(l->currentOutstanding());
        r.amountColor = loanTeal;
        if (mayManage_) {
            r.action = MoneyCardRow::Action::RecordEmi;
            r.actionLabel = QStringLiteral("Record EMI Payment");
        }
        rows.push_back(r);
    }
    return rows;
}

namespace {
// The bank payments' cards, each made when the list shows it; a payment's record is its key (an
// edit replaces the record, so a changed payment has a new key).
class ReconciliationCards : public MoneyCardSource {
public:
    ReconciliationCards(const RecordView<PaymentRecord>& payments, bool mayManage)
        : payments_(payments), mayManage_(mayManage) {
        rows_.reserve(payments.size());
        for (const auto& p : payments)
            if (p->paymentMode != QLatin1String("Cash")) rows_.push_back(p.get());  // case-sensitive on purpose: "cash" is listed
    }

    std::size_t size() const override { return rows_.size(); }
    // Comparing addresses works because the old source is still alive during the comparison and
    // holds its records, so a new record cannot sit at an old one's address.
    const void* key(std::size_t i) const override { return rows_[i]; }
    MoneyCardRow card(std::size_t i) const override {
        const PaymentRecord& p = *rows_[i];
        MoneyCardRow r;
        r.id = p.id;
        r.title = p.recordNumber + QStringLiteral(" • ") + p.partyName + QStringLiteral(" (") +
                  AppFormatters::currency(p.amount) + QStringLiteral(")");
        r.subtitle = AppFormatters::date(p.date) + QStringLiteral(" • ") + p.paymentMode + QStringLiteral(" • Ref: ") +
                     p.referenceNo;
        r.pill = p.isReconciled ? MoneyCardRow::Pill::Reconciled : MoneyCardRow::Pill::Pending;
        r.checkable = true;
        r.checked = p.isReconciled;
        // Without the permission the tick still shows the state but is marked as not changeable.
        r.checkEnabled = mayManage_;
        return r;
    }

private:
    RecordView<PaymentRecord> payments_;  // keeps the records the keys point at alive
    bool mayManage_;
    std::vector<const PaymentRecord*> rows_;
};
}  // namespace

// The permission is fixed into the source here, so a later change needs a new source, which
// refresh asks for.
std::shared_ptr<const MoneyCardSource> CashBankModel::reconciliationSource(const RecordView<PaymentRecord>& payments) const {
    return std::make_shared<const ReconciliationCards>(payments, mayManage_);
}
