/*
 * Turns what is typed and ticked in the dialog into one payment request. The chosen party decides
 * which documents land in openDocs_, ticking or Auto-Link fills allocations_ with the shares asked
 * for, and plannedAllocation weighs those shares against the amount typed at that moment for the
 * row texts and the summary. openDocs_ is a snapshot of the backend, so it is loaded again
 * whenever the party changes or refresh is called. A save runs its checks first, then raises
 * saving_ and records; finishSave has to follow before another save gets through.
 */
#include "screens/payments/payment_dialog_model.h"
#include "state/cash_and_bank.h"

#include <algorithm>
#include <cmath>

#include "state/payment_allocation.h"
#include "utils/app_formatters.h"
#include "utils/clock.h"
#include "utils/money.h"
#include "utils/number_text.h"

namespace {

// The two direction sets share no type, so a document is offered either for money in or for money
// out, and other types are not offered at all.
bool settlesIn(DocType type) {
    return type == DocType::saleInvoice || type == DocType::posBill || type == DocType::debitNote;
}
bool settlesOut(DocType type) { return type == DocType::purchaseBill || type == DocType::creditNote; }

// Compared in paise, so a balance of exactly one paisa held as 0.0100000000005 is not "open".
bool hasOpenBalance(const BusinessDocument& doc) { return Money::roundPaise(doc.balanceDue()) > 0.01; }

// The result goes into amountText and is read back by amount(), so it must stay in a form that
// NumberText::read accepts.
QString twoDecimals(double value) { return Money::toFixedHalfAway(Money::roundPaise(value), 2); }

}  // namespace

const QStringList& PaymentDialogModel::paymentModes() {
    // These texts are compared by value elsewhere: "Cash" hides the bank choice and "Cheque"
    // changes the reference label. Changing one here means changing those comparisons too.
    static const QStringList modes{QStringLiteral("Cash"), QStringLiteral("UPI"), QStringLiteral("Bank Transfer"),
                                   QStringLiteral("Card"), QStringLiteral("Cheque")};
    return modes;
}

PaymentDialogModel::PaymentDialogModel(PaymentBackend& backend, const QString& paymentType,
                                       const std::optional<BusinessDocument>& initialDoc,
                                       const std::optional<QString>& initialPartyId)
    : date(AppClock::now()), backend_(backend), paymentType_(paymentType), initialDoc_(initialDoc) {
    const auto accounts = backend_.bankAccounts();
    // With no account on file the id stays empty, and save() fills it in once an account exists.
    if (!accounts.empty()) bankAccountId = accounts.front()->id;

    // The party of the document to settle wins over the party asked for, which wins over the first
    // one on file. With none of the three, partyId_ stays unset and save() refuses.
    if (initialDoc && !initialDoc->partyId.isEmpty()) partyId_ = initialDoc->partyId;
    else if (initialPartyId && !initialPartyId->isEmpty()) partyId_ = *initialPartyId;
    else if (const auto parties = backend_.parties(); !parties.empty()) partyId_ = parties.front()->id;
    // Needs partyId_ and paymentType_ in place, since both filter the documents.
    loadOpenDocs();

    if (initialDoc) {
        // The document to settle is asked for in full even when it is not among this direction's
        // open documents; the store still settles no more than its balance.
        const double due = initialDoc->balanceDue();
        // Inserted directly because setTicked ignores a document that is missing from openDocs_.
        allocations_.insert(initialDoc->id, due);
        amountText = twoDecimals(due);
    }
}

QString PaymentDialogModel::title() const {
    return isIn() ? QStringLiteral("Record Payment In") : QStringLiteral("Record Payment Out");
}

QString PaymentDialogModel::subtitle() const {
    return isIn() ? QStringLiteral("Receive money from customer & settle invoices")
                  : QStringLiteral("Pay supplier & settle purchase bills");
}

QString PaymentDialogModel::saveLabel() const {
    return isIn() ? QStringLiteral("Save Receipt") : QStringLiteral("Save Payment");
}

void PaymentDialogModel::selectParty(const QString& id) {
    partyId_ = id;
    // The shares name documents of the former party and must not be sent with a payment for the
    // new one.
    allocations_.clear();
    loadOpenDocs();
}

std::optional<QString> PaymentDialogModel::balanceLine() const {
    if (!partyId_) return std::nullopt;
    if (!backend_.partyById(*partyId_)) return std::nullopt;
    const double balance = backend_.partyBalance(*partyId_);
    // The sign is told in words: a balance of -250 reads as 250 "To Pay", while 0 counts as "To
    // Receive".
    return QStringLiteral("Current Balance: ") + AppFormatters::currency(std::abs(balance)) + QLatin1Char(' ') +
           (balance >= 0 ? QStringLiteral("To Receive") : QStringLiteral("To Pay"));
}

std::optional<double> PaymentDialogModel::amount() const { return NumberText::read(amountText); }

// A blank field is not an error here; it counts as 0 and is refused only on saving.
bool PaymentDialogModel::amountUnreadable() const { return !amountText.trimmed().isEmpty() && !amount(); }

QString PaymentDialogModel::referenceLabel() const {
    return mode == QLatin1String("Cheque") ? QStringLiteral("Cheque Number") : QStringLiteral("UTR / Reference No.");
}

void PaymentDialogModel::loadOpenDocs() {
    openDocs_.clear();
    if (!partyId_) return;
    const bool in = isIn();
    // Nothing is sorted here: the rows keep the order in which the backend lists its documents,
    // and autoAllocate serves them in that same order.
    for (const auto& doc : backend_.documents()) {
        if (doc->partyId != *partyId_) continue;
        if (!(in ? settlesIn(doc->docType) : settlesOut(doc->docType))) continue;
        if (hasOpenBalance(*doc)) openDocs_.push_back(doc);
    }
}

void PaymentDialogModel::refresh() {
    loadOpenDocs();
    // A share for a document that is no longer open would settle nothing; the one to settle stays.
    OrderedMap<QString, double> kept;
    // Copied in the existing order, because the plan serves shares in the order they were asked
    // for. The share values are carried over as they were, even if a balance has changed since.
    for (const auto& [docId, share] : allocations_) {
        const bool open = std::any_of(openDocs_.begin(), openDocs_.end(), [&](const auto& d) { return d->id == docId; });
        if (open || (initialDoc_ && initialDoc_->id == docId)) kept.insert(docId, share);
    }
    allocations_ = kept;
}

std::vector<OpenDocRow> PaymentDialogModel::openDocRows() const {
    // Planned once for all rows, since the shares compete for the same amount.
    const auto planned = plannedAllocation();
    std::vector<OpenDocRow> rows;
    rows.reserve(openDocs_.size());
    for (const auto& doc : openDocs_) {
        OpenDocRow row;
        row.document = doc;
        row.title = doc->docNumber + QStringLiteral(" • ") + AppFormatters::shortDate(doc->date);
        row.subtitle = QStringLiteral("Total: ") + AppFormatters::currency(doc->grandTotal) + QStringLiteral(" | Due: ") +
                       AppFormatters::currency(doc->balanceDue());
        row.ticked = isTicked(doc->id);
        // A ticked row can settle less than its due. With 500 typed and shares of 600 and 400
        // asked in that order, the first row settles 500 and the second shows 0.
        if (row.ticked) row.subtitle += QStringLiteral(" | Settles: ") + AppFormatters::currency(planned.value(doc->id, 0));
        rows.push_back(std::move(row));
    }
    return rows;
}

QString PaymentDialogModel::openDocsHeading() const {
    return QStringLiteral("Link to Open Invoices (%1)").arg(openDocs_.size());
}

void PaymentDialogModel::autoAllocate() {
    double remainder = amountOrZero();
    allocations_.clear();
    for (const auto& doc : openDocs_) {
        // An amount of 0 or one that cannot be read stops here at once, which leaves every share
        // cleared.
        if (!(remainder > 0)) break;
        // With 1,000 typed and dues of 600 and 700, the first document gets 600, the second the
        // remaining 400, and later ones get no share.
        const double share = std::min(remainder, std::max(0.0, doc->grandTotal - doc->paidAmount));
        allocations_.insert(doc->id, Money::roundPaise(share));
        remainder -= share;
    }
}

void PaymentDialogModel::setTicked(const QString& docId, bool ticked) {
    // Leaves before the sum below, so the typed amount survives an untick and the freed part
    // becomes money on account.
    if (!ticked) {
        allocations_.remove(docId);
        return;
    }
    const auto it = std::find_if(openDocs_.begin(), openDocs_.end(), [&](const auto& d) { return d->id == docId; });
    if (it == openDocs_.end()) return;
    allocations_.insert(docId, (*it)->balanceDue());
    double sum = 0;
    // Sums all shares, including one for the initial document that has no row. A share of 600
    // followed by a tick worth 400 sets the amount to 1,000, replacing whatever was typed.
    for (const auto& [id, share] : allocations_) sum += share;
    amountText = twoDecimals(sum);
}

// A share of 0 counts as not ticked, just like no share.
bool PaymentDialogModel::isTicked(const QString& docId) const { return allocations_.value(docId, 0) > 0; }

RecordPtr<BusinessDocument> PaymentDialogModel::findDocument(const QString& id) const {
    for (const auto& doc : openDocs_)
        if (doc->id == id) return doc;
    // Reached for a document with a share but no row, such as the initial one when it does not
    // settle in this direction.
    return backend_.documentById(id);
}

OrderedMap<QString, double> PaymentDialogModel::plannedAllocation() const {
    // Worked out afresh on each call, so the row texts and the summary follow the amount as it is
    // typed.
    return PaymentAllocation::plan(amountOrZero(), allocations_, [this](const QString& id) {
        // The plan reads the document while it runs; the pointer it keeps alive is the backend's.
        const auto doc = findDocument(id);
        return doc.get();
    });
}

std::optional<QString> PaymentDialogModel::allocationSummary() const {
    if (allocations_.empty()) return std::nullopt;
    const double amount = amountOrZero();
    const auto planned = plannedAllocation();
    double settled = 0;
    for (const auto& [id, share] : planned) settled += share;
    QString text = QStringLiteral("Settles %1 of %2 document(s)")
                       .arg(AppFormatters::currency(settled))
                       .arg(planned.size());
    // With 1,000 typed and a single share of 900, the text reports 900 settled and adds 100 on
    // account.
    const double unused = PaymentAllocation::unusedAmount(amount, planned);
    if (unused > 0) text += QStringLiteral(" · %1 on account").arg(AppFormatters::currency(unused));
    return text;
}

PaymentSaveOutcome PaymentDialogModel::save() {
    PaymentSaveOutcome outcome;
    // The untouched outcome has the kind "ignored", so a second press during a save records
    // nothing.
    if (saving_) return outcome;
    const double value = amountOrZero();
    if (!partyId_ || !(value > 0)) {
        outcome.kind = PaymentSaveOutcome::Kind::refused;
        outcome.message = invalidMessage;
        return outcome;
    }
    // Checked before saving_ is raised, so after a refusal the user can add an account and press
    // save again without finishSave.
    if (CashAndBank::needsBankAccount(mode, value, !backend_.bankAccounts().empty())) {
        outcome.kind = PaymentSaveOutcome::Kind::refused;
        outcome.message = CashAndBank::needsBankAccountMessage;
        outcome.offerBankAccount = true;
        return outcome;
    }
    // An account added after the dialog opened (from the refusal above) is the one the money goes to.
    if (showsBankChoice() && bankAccountId.isEmpty() && !backend_.bankAccounts().empty())
        bankAccountId = backend_.bankAccounts().front()->id;
    saving_ = true;
    AppStore::PaymentRequest request;
    request.type = paymentType_;
    request.partyId = *partyId_;
    request.amount = value;
    request.paymentMode = mode;
    // A cash payment carries no account, even though bankAccountId still holds the one chosen
    // earlier.
    request.bankAccountId = showsBankChoice() ? bankAccountId : QString();
    request.referenceNo = reference.trimmed();
    request.notes = notes.trimmed();
    request.date = date;
    // Sends the shares as asked, not the plan; the amount and the balances limit them when the
    // payment is stored.
    request.linkedDocIds = allocations_;
    outcome.kind = PaymentSaveOutcome::Kind::saved;
    outcome.stored = backend_.recordPayment(request);
    return outcome;
}
