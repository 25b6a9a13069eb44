#pragma once
#include <QHash>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "state/dashboard_figures.h"
#include "state/exact_sum.h"
#include "state/party_ledger.h"
#include "state/store_change.h"

class AppStore;

namespace DashboardFigures {
using ::ExactSum;


// The home screen's figures that read every document and payment of the active firm, kept up to
// date from the store's notices: a change takes back what the records it names counted for and
// counts them again, so a new sale costs the same on any size of books. Everything else (the
// parties', items' and accounts' own figures, the period and the week, which read only the
// newest documents) is read from the store when asked. `overview` equals `gather` exactly.
class Tally {
public:
    // Counts the active firm's books afresh. Without `toFollow` the records' parts are not kept
    // (a count read once): the next notice counts afresh again.
    void rebuild(const AppStore& store, bool toFollow = true);
    // Follows one notice of the store; counts afresh when it cannot follow (another firm, a list
    // replaced, a notice missed).
    void follow(const AppStore& store, const StoreChange& change);
    // Whether the tally counts the books as they stand now.
    bool inStep(const AppStore& store) const;
    // Everything the dashboard shows; counts afresh first when not in step. Asked again with
    // nothing changed (the same books, period, day and period start), it hands back what it gave.
    Overview overview(const AppStore& store, Period period, const DateTime& now);
    // How many times the books were counted afresh.
    int rebuilds() const { return rebuilds_; }
    // How many times an overview was read from the store rather than handed back.
    int reads() const { return reads_; }

private:
    struct DocPart {
        QString partyId;
        ExactSum ledger;  // what it moves its party's balance by
        std::array<ExactSum, 4> totals;  // sales, purchases, expenses, net profit (all time)
        std::array<ExactSum, 4> mix;     // by MixSegment
        ExactSum cash;
        QString bankAccountId;
        ExactSum bank;
        std::optional<qint64> overdueAfter;  // its due date, when it is overdue once that passed
        qint64 date = 0;
    };
    struct PaymentPart {
        QString partyId;
        ExactSum ledger;
        ExactSum cash;
        QString bankAccountId;
        ExactSum bank;
        std::vector<QString> linkedDocIds;
    };

    DocPart partOf(const BusinessDocument& doc, const AllocationIndex& allocations) const;
    PaymentPart partOf(const PaymentRecord& payment) const;
    void count(const DocPart& part, int sign);
    void count(const PaymentPart& part, int sign);
    void countOthers(const AppStore& store);
    // Takes back the document's part (if it had one) and counts it as it stands now.
    void recount(const AppStore& store, const QString& docId, const AllocationIndex& allocations);
    void recountPayment(const AppStore& store, const QString& paymentId, std::vector<QString>& touchedDocs);
    void remember(const AppStore& store);
    Overview read(const AppStore& store, Period period, const DateTime& now);
    BusinessFigures::Totals periodTotals(const AppStore& store, qint64 from);

    // What the last overview was read from, and the overview itself.
    struct Key {
        std::uint64_t serial = 0;
        std::array<std::uint64_t, storeListCount> revisions{};
        QString firmId;
        Period period = initialPeriod;
        std::optional<qint64> from;
        qint64 midnight = 0;
        bool operator==(const Key&) const = default;
    };
    static Key keyOf(const AppStore& store, Period period, const DateTime& now);
    std::optional<Key> shownKey_;
    Overview shown_;

    bool valid_ = false;
    int rebuilds_ = 0;
    int reads_ = 0;
    QString firmId_;
    std::uint64_t serial_ = 0;
    std::array<std::uint64_t, 6> revisions_{};  // documents, payments, cheques, loans, cash adjustments, transfers

    QHash<QString, DocPart> docs_;
    QHash<QString, PaymentPart> payments_;
    QHash<QString, bool> clearedCheques_;  // payment ids of the firm's cleared cheques
    bool followable_ = false;  // false when ids repeat: then every change counts afresh

    QHash<QString, ExactSum> partySums_;  // documents and payments by party id, whether on file or not
    std::array<ExactSum, 4> totals_;
    std::array<ExactSum, 4> mix_;
    ExactSum cash_;
    QHash<QString, ExactSum> bankSums_;  // by account id, documents and payments
    ExactSum otherCash_;                  // cash adjustments and transfers
    QHash<QString, ExactSum> otherBank_;  // transfers and loan instalments
    std::vector<qint64> overdueDates_;    // due dates of the documents that are overdue once past, sorted
    // The totals of the documents dated from `periodFrom_` on, kept up to date like the rest
    // until another start is asked for.
    std::optional<qint64> periodFrom_;
    std::array<ExactSum, 4> periodSums_;
};
}  // namespace DashboardFigures
