#pragma once
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

#include "models/banking.h"
#include "models/business_document.h"
#include "models/payment_record.h"
#include "state/party_ledger.h"
#include "state/record_table.h"

// The active firm's records that move cash and bank money, as the store's getters hand them out.
struct MoneyRecords {
    RecordView<BusinessDocument> documents;
    RecordView<PaymentRecord> payments;
    RecordView<BankAccount> bankAccounts;
    RecordView<BankTransfer> transfers;
    RecordView<CashAdjustment> cashAdjustments;
    RecordView<LoanAccount> loans;
    RecordView<ChequeRecord> cheques;
};

// Each movement counts in at most one place: a document through what was paid on it directly, a
// payment through its own amount, so an allocation counts once, as the payment.
namespace CashAndBank {
inline const QString cashAccountId = QStringLiteral("cash");
inline const QString needsBankAccountMessage =
    QStringLiteral("Add a bank account in Cash & Bank to take UPI, card or bank payments.");

// Money taken in any mode but cash lands in a bank account; in a firm without one it would count
// in no balance at all, so such a payment is refused. `nonCashAmount` is what the payment takes
// other than in cash (a split's cash share does not count).
inline bool needsBankAccount(const QString& paymentMode, double nonCashAmount, bool firmHasBankAccount) {
    return !firmHasBankAccount && paymentMode != QLatin1String("Cash") && nonCashAmount > 0;
}

// Cash in the drawer, in paise.
double cashInHand(const MoneyRecords& records, const AllocationIndex& allocations);
// Every bank account's balance by id, in paise, from one pass over the records.
QHash<QString, double> bankBalances(const MoneyRecords& records, const AllocationIndex& allocations);

// One record's part of the figures above, by the same rules, for whoever keeps them up to date
// record by record. A document's bank movements all go to its own `bankAccountId`, each share
// handed to `add`; a cheque payment reaches its account only once its cheque cleared.
double cashMovedBy(const BusinessDocument& doc, const AllocationIndex& allocations);
template <class Add>
void bankMovesBy(const BusinessDocument& doc, const AllocationIndex& allocations, Add&& add);
double cashMovedBy(const PaymentRecord& payment);
// None when the payment moves no bank money.
std::optional<double> bankMovedBy(const PaymentRecord& payment, bool chequeCleared);
double cashMovedBy(const CashAdjustment& adjustment);
namespace detail {
int moneyDirection(DocType type);
bool counts(const BusinessDocument& doc);
bool takesSplitShares(const BusinessDocument& doc);
}  // namespace detail

template <class Add>
void bankMovesBy(const BusinessDocument& d, const AllocationIndex& allocations, Add&& add) {
    if (!detail::counts(d) || d.paymentMode == QLatin1String("Cash") || d.paymentMode == QLatin1String("Cheque")) return;
    if (d.paymentMode == QLatin1String("Split")) {
        if (!detail::takesSplitShares(d)) return;
        for (const auto& [mode, share] : d.splitPayments)
            if (mode != QLatin1String("Cash") && share > 0) add(share);
        return;
    }
    add(detail::moneyDirection(d.docType) * PartyBooks::directPaidOnDoc(d, allocations));
}
}  // namespace CashAndBank
