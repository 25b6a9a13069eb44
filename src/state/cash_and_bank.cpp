/*
 * Works out the cash drawer and each bank account from the records themselves. The payment mode
 * decides which side a document or payment lands on, and `cashInHand` and `bankBalances` must keep
 * matching tests so that no amount lands on both. The `cashMovedBy` and `bankMovedBy` functions
 * give the unrounded effect of a single record by the same rules, so a change to a rule in the
 * loops belongs there too.
 */
#include "state/cash_and_bank.h"

#include <QSet>

#include "utils/money.h"

namespace CashAndBank {
namespace {
// +1 for kinds that bring money in, -1 for kinds that pay it out, 0 for kinds that move none.
int moneyDirection(DocType type) {
    switch (type) {
    case DocType::saleInvoice:
    case DocType::posBill:
    case DocType::debitNote: return 1;
    case DocType::purchaseBill:
    case DocType::creditNote:
    case DocType::expense: return -1;
    default: return 0;
    }
}

// A split on any other kind of document moves nothing, in cash or bank. Both kinds named here
// bring money in, which is why shares are added without asking `moneyDirection`.
bool takesSplitShares(const BusinessDocument& doc) {
    return doc.docType == DocType::posBill || doc.docType == DocType::saleInvoice;
}

bool counts(const BusinessDocument& doc) {
    return doc.status != QLatin1String("cancelled") && moneyDirection(doc.docType) != 0;
}

const QString cash = QStringLiteral("Cash");
const QString cheque = QStringLiteral("Cheque");
const QString split = QStringLiteral("Split");
}  // namespace

double cashInHand(const MoneyRecords& records, const AllocationIndex& allocations) {
    double total = 0;
    // Any type other than "add" is taken out of the drawer.
    for (const auto& a : records.cashAdjustments) total += a->type == QLatin1String("add") ? a->amount : -a->amount;
    for (const auto& d : records.documents) {
        if (!counts(*d)) continue;
        if (d->paymentMode == cash) {
            total += moneyDirection(d->docType) * PartyBooks::directPaidOnDoc(*d, allocations);
        } else if (d->paymentMode == split && takesSplitShares(*d)) {
            // Of a split with 300 Cash and 200 UPI, the drawer gets 300 here and `bankBalances`
            // gives the other 200 to the bill's account. A missing cash share reads as 0.
            const double share = d->splitPayments.value(cash, 0.0);
            if (share > 0) total += share;
        }
    }
    for (const auto& p : records.payments)
        if (p->paymentMode == cash) total += p->isPaymentIn() ? p->amount : -p->amount;
    for (const auto& t : records.transfers) {
        // Two separate tests, not an either-or: a transfer naming the drawer on both sides cancels
        // out.
        if (t->toAccountId == cashAccountId) total += t->amount;
        if (t->fromAccountId == cashAccountId) total -= t->amount;
    }
    return Money::roundPaise(total);
}

QHash<QString, double> bankBalances(const MoneyRecords& records, const AllocationIndex& allocations) {
    QHash<QString, double> sums;
    // When two accounts share an id, the first one's opening balance stands.
    for (const auto& a : records.bankAccounts)
        if (!sums.contains(a->id)) sums.insert(a->id, a->openingBalance);
    // The drawer is no bank account, even if an account were saved under its id.
    sums.remove(cashAccountId);
    // An amount for an id not in `sums` is dropped, so accounts must be entered before anything is
    // added. This also lets transfers pass both their ends without checking for the drawer, which
    // was removed above.
    const auto add = [&](const QString& accountId, double amount) {
        const auto it = sums.find(accountId);
        if (it != sums.end()) *it += amount;
    };

    for (const auto& d : records.documents) {
        // A document paid by cheque adds nothing itself; cheque money comes in through the
        // payments below.
        if (!counts(*d) || d->paymentMode == cash || d->paymentMode == cheque) continue;
        if (d->paymentMode == split) {
            // What the counter took other than cash (the UPI share) went to the account the bill names.
            if (!takesSplitShares(*d)) continue;
            for (const auto& [mode, share] : d->splitPayments)
                if (mode != cash && share > 0) add(d->bankAccountId, share);
            continue;
        }
        add(d->bankAccountId, moneyDirection(d->docType) * PartyBooks::directPaidOnDoc(*d, allocations));
    }

    // A cheque payment reaches its account when its cheque clears, and only then.
    QSet<QString> clearedChequePayments;
    // Collected before the payments are walked, so each one needs a single lookup. A cheque
    // payment of 5000 counts as 0 until a cheque linked to it is "cleared", then as 5000 in or
    // out.
    for (const auto& c : records.cheques)
        if (c->status == QLatin1String("cleared") && !c->linkedPaymentId.isEmpty())
            clearedChequePayments.insert(c->linkedPaymentId);
    for (const auto& p : records.payments) {
        if (p->paymentMode == cash) continue;
        if (p->paymentMode == cheque && !clearedChequePayments.contains(p->id)) continue;
        add(p->bankAccountId, p->isPaymentIn() ? p->amount : -p->amount);
    }

    for (const auto& t : records.transfers) {
        add(t->toAccountId, t->amount);
        add(t->fromAccountId, -t->amount);
    }
    // An instalment leaves the account whole: 900 principal and 100 interest take out 1000.
    for (const auto& loan : records.loans)
        for (const auto& instalment : loan->payments)
            add(instalment.bankAccountId, -(instalment.principalPaid + instalment.interestPaid));

    for (auto it = sums.begin(); it != sums.end(); ++it) *it = Money::roundPaise(*it);
    return sums;
}

namespace detail {
// Opens the file-local rules to other files. The `CashAndBank::` prefix is needed, since the bare
// name would find this very function and recurse.
int moneyDirection(DocType type) { return CashAndBank::moneyDirection(type); }
bool counts(const BusinessDocument& doc) { return CashAndBank::counts(doc); }
bool takesSplitShares(const BusinessDocument& doc) { return CashAndBank::takesSplitShares(doc); }
}  // namespace detail

// One document's term of `cashInHand`; 0 also when it is cancelled or paid another way.
double cashMovedBy(const BusinessDocument& d, const AllocationIndex& allocations) {
    if (!counts(d)) return 0;
    if (d.paymentMode == cash) return moneyDirection(d.docType) * PartyBooks::directPaidOnDoc(d, allocations);
    if (d.paymentMode == split && takesSplitShares(d)) {
        const double share = d.splitPayments.value(cash, 0.0);
        if (share > 0) return share;
    }
    return 0;
}

double cashMovedBy(const PaymentRecord& p) {
    if (p.paymentMode != cash) return 0;
    return p.isPaymentIn() ? p.amount : -p.amount;
}

// No value means the payment touches no bank account, unlike an amount of 0. The caller finds out
// whether the linked cheque has cleared, which `bankBalances` reads from the cheques.
std::optional<double> bankMovedBy(const PaymentRecord& p, bool chequeCleared) {
    if (p.paymentMode == cash || (p.paymentMode == cheque && !chequeCleared)) return std::nullopt;
    return p.isPaymentIn() ? p.amount : -p.amount;
}

double cashMovedBy(const CashAdjustment& a) { return a.type == QLatin1String("add") ? a.amount : -a.amount; }
}  // namespace CashAndBank
