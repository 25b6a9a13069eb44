/*
 * Changes cheques, bank accounts, loans, cash adjustments and transfers by building a new record
 * and putting it into its list in the data set, since stored records are never edited in place.
 * Each operation that changes something ends in `commit`, which saves and notifies. Clearing a
 * cheque can also go through `recordPayment`, which saves for itself, so that path saves twice.
 */
#include "state/app_store.h"
#include "state/payment_allocation.h"
#include "utils/clock.h"
#include "utils/id_source.h"

// The link to a payment decides whether money still has to move. Once the link is stored, clearing
// the same cheque again only rewrites its status and records no second payment.
void AppStore::updateChequeStatus(const QString& id) {
    const auto at = data_.cheques.indexOf(id);
    if (at < 0) return;
    const auto cheque = data_.cheques[std::size_t(at)];
    data_.cheques.replaceAt(std::size_t(at),
                            std::make_shared<const ChequeRecord>(cheque->copyWith({.status = QStringLiteral("cleared")})));
    // A cheque that came with its payment has moved its money already; one entered alone moves
    // it now, through a payment of its own.
    if (!cheque->linkedPaymentId.isEmpty() || cheque->partyId.isEmpty()) {
        commit();
        return;
    }
    // The money settles the party's open documents, oldest first, as far as it goes.
    const bool in = cheque->direction == QLatin1String("received");
    // These pointers are borrowed from the active firm's records and stay good only because no
    // document changes before the shares are worked out.
    std::vector<const BusinessDocument*> candidates;
    for (const auto& doc : documents()) candidates.push_back(doc.get());
    const auto linked = PaymentAllocation::oldestFirst(candidates, cheque->partyId, in);
    // The mode is a bank transfer because a payment in cheque mode would open another cheque for
    // the same money.
    const auto payment = recordPayment({
        .type = in ? QStringLiteral("payment_in") : QStringLiteral("payment_out"),
        .partyId = cheque->partyId,
        .amount = cheque->amount,
        .paymentMode = QStringLiteral("Bank Transfer"),
        .bankAccountId = cheque->bankAccountId,
        .referenceNo = QStringLiteral("CHQ #") + cheque->chequeNo,
        .notes = QStringLiteral("Cleared cheque ") + cheque->chequeNo,
        .linkedDocIds = linked,
    });
    // Recording the payment saves and notifies, so the position is looked up again. The copy
    // starts from the record stored now; starting from `cheque` would bring back the status it had
    // before clearing.
    const auto now = data_.cheques.indexOf(id);
    if (now < 0) return;
    data_.cheques.replaceAt(std::size_t(now), std::make_shared<const ChequeRecord>(
                                                  data_.cheques[std::size_t(now)]->copyWith({.linkedPaymentId = payment->id})));
    commit();
}

namespace {
template <class T>
T withFirm(const T& record, const QString& firmId) {
    return record.firmId.isEmpty() ? record.copyWith({.firmId = firmId}) : record;
}
}  // namespace

void AppStore::saveCheque(const ChequeRecord& cheque) {
    data_.cheques.replaceOrAppend(withFirm(cheque, firmId()));
    commit();
}

void AppStore::saveBankAccount(const BankAccount& account) {
    data_.bankAccounts.replaceOrAppend(withFirm(account, firmId()));
    commit();
}

void AppStore::saveLoan(const LoanAccount& loan) {
    data_.loans.replaceOrAppend(withFirm(loan, firmId()));
    commit();
}

void AppStore::recordLoanPayment(const QString& loanId, const LoanPaymentRecord& instalment) {
    const auto at = data_.loans.indexOf(loanId);
    if (at < 0) return;
    const auto& loan = *data_.loans[std::size_t(at)];
    // The stored loan is constant, so the list is copied before the instalment goes at its end.
    auto instalments = loan.payments;
    instalments.push_back(instalment);
    data_.loans.replaceAt(std::size_t(at), std::make_shared<const LoanAccount>(loan.copyWith({.payments = instalments})));
    commit();
}

void AppStore::addCashAdjustment(const QString& type, double amount, const QString& description) {
    CashAdjustment adjustment;
    adjustment.id = IdSource::millis(QStringLiteral("ca_"));
    adjustment.firmId = firmId();
    adjustment.date = AppClock::now();
    adjustment.type = type;
    adjustment.amount = amount;
    adjustment.description = description;
    data_.cashAdjustments.append(std::make_shared<const CashAdjustment>(adjustment));
    commit();
}

// Neither account record is touched; the transfer is stored as a record of its own.
void AppStore::recordBankTransfer(const QString& fromAccountId, const QString& toAccountId, double amount,
                                  const QString& referenceNo) {
    BankTransfer transfer;
    transfer.id = IdSource::millis(QStringLiteral("bt_"));
    transfer.firmId = firmId();
    transfer.date = AppClock::now();
    transfer.fromAccountId = fromAccountId;
    transfer.toAccountId = toAccountId;
    transfer.amount = amount;
    transfer.referenceNo = referenceNo;
    data_.bankTransfers.append(std::make_shared<const BankTransfer>(transfer));
    commit();
}
