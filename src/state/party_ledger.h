#pragma once
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

#include "models/business_document.h"
#include "models/party.h"
#include "models/payment_record.h"
#include "state/exact_sum.h"
#include "state/record_table.h"
#include "utils/date_time.h"

// One row of a party's account. A debit raises what the party owes the firm, a credit lowers it.
struct LedgerEntry {
    DateTime date;
    QString ref;
    QString title;
    QString subtitle;
    double debit = 0;
    double credit = 0;
    double balance = 0;  // running balance after this row, in paise
    std::optional<QString> docId;
};

// What payments allocated to each document, summed once over all payments so that a ledger or a
// balance never scans the payments again for every document. The store keeps it up to date one
// payment at a time; the sums are exact, so that equals summing all payments afresh in any order.
class AllocationIndex {
public:
    AllocationIndex() = default;
    explicit AllocationIndex(const std::vector<RecordPtr<PaymentRecord>>& payments);
    double linkedTo(const QString& docId) const {
        const auto it = sums_.constFind(docId);
        return it == sums_.cend() ? 0.0 : it->value;
    }
    // Counts a payment's allocations in, or takes them back out.
    void add(const PaymentRecord& payment) { apply(payment, 1); }
    void remove(const PaymentRecord& payment) { apply(payment, -1); }
    // Follows the table's edits since `since` for the firm's payments: what a replaced or removed
    // payment counted goes, the new one counts. False (and unchanged) when the table cannot tell.
    bool follow(const RecordTable<PaymentRecord>& table, const RecordMark& since, const QString& firmId);
    bool operator==(const AllocationIndex& other) const { return sums_ == other.sums_; }

private:
    struct Linked {
        ExactSum sum;
        int links = 0;  // the entry goes when the last allocation to the document does
        double value = 0;
        bool operator==(const Linked& o) const { return sum == o.sum && links == o.links; }
    };
    void apply(const PaymentRecord& payment, int sign);
    QHash<QString, Linked> sums_;
};

namespace PartyBooks {
using Documents = std::vector<RecordPtr<BusinessDocument>>;
using Payments = std::vector<RecordPtr<PaymentRecord>>;
using Parties = std::vector<RecordPtr<Party>>;

// The part of a document's paid amount paid on the document itself, not through a payment's
// allocation; within 0 and the grand total (0 for a negative grand total).
double directPaidOnDoc(const BusinessDocument& doc, const AllocationIndex& allocations);

// Not cancelled, of a kind that posts to the party's ledger.
bool postsToLedger(const BusinessDocument& doc);
// What the document moves its party's balance by (debit less credit of its row); 0 when it does
// not post. A payment moves it by `paymentEffect`.
double docEffect(const BusinessDocument& doc, const AllocationIndex& allocations);
double paymentEffect(const PaymentRecord& payment);

// The party's rows oldest first. Rows with equal times keep one order: the opening row, then the
// documents, then the payments, each in the order given.
std::vector<LedgerEntry> ledger(const Party* party, const Documents& documents, const Payments& payments,
                                const AllocationIndex& allocations);
// Rounded to paise; 0 without a party.
double balance(const Party* party, const Documents& documents, const Payments& payments,
               const AllocationIndex& allocations);

inline const QString notOnFileName = QStringLiteral("Customers not on file");

struct Totals {
    double receivable = 0;  // sum of the positive balances
    double payable = 0;     // sum of the magnitudes of the negative balances
};
// Every party's balance in one pass over the documents and payments.
QHash<QString, double> balances(const Parties& parties, const Documents& documents, const Payments& payments,
                                const AllocationIndex& allocations);
// What the documents and payments whose party is not on file (none chosen, as on a bill from an
// online order, or one no longer kept) leave due, net, rounded to paise: positive to receive.
// `balances` is what `balances` returned for the parties on file.
double notOnFileBalance(const QHash<QString, double>& balances, const Documents& documents, const Payments& payments,
                        const AllocationIndex& allocations);
// The receivable and payable of the parties, and of the documents whose party is not on file.
Totals totals(const Parties& parties, const Documents& documents, const Payments& payments,
              const AllocationIndex& allocations);
}  // namespace PartyBooks
