/*
 * Keeps running sums behind the home screen and adjusts them as records change, instead of
 * counting all documents again for each refresh. What a document or payment contributes is worked
 * out once as a part, added to the sums and kept by id, so that the same amounts can be taken out
 * when the record changes. `rebuild` starts from nothing, `follow` applies one change notice and
 * falls back to `rebuild` when it cannot, and `overview` builds the screen from the sums. The
 * store's revisions, notice serial and firm id tell whether the sums still match it.
 */
#include "state/dashboard_tally.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "state/app_store.h"
#include "state/business_figures.h"
#include "state/cash_and_bank.h"
#include "state/party_ledger.h"
#include "utils/clock.h"
#include "utils/money.h"

namespace DashboardFigures {
namespace {
// Declared early because `partOf` needs it. The four slots are sales, purchases, expenses and net
// profit, in that order, and `rounded` reads them back the same way.
std::array<ExactSum, 4> sumsOf(const BusinessFigures::Totals& t);

const QString cancelled = QStringLiteral("cancelled");

bool isSale(DocType t) { return t == DocType::saleInvoice || t == DocType::posBill; }

MixSegment segmentOf(const QString& mode) {
    for (const auto s : mixSegments)
        if (mode == mixLabel(s)) return s;
    return MixSegment::BankTransfer;
}

// `BusinessDocument::isOverdue` without the clock: the due date from which the document counts
// as overdue, when it ever does.
std::optional<qint64> overdueAfter(const BusinessDocument& d) {
    if (d.status == cancelled || !DocTypeMeta::of(d.docType).affectsLedger || !d.dueDate) return std::nullopt;
    // A balance that rounds to 0.5 or less does not count as overdue, whatever its due date.
    if (!(Money::roundPaise(d.balanceDue()) > 0.5)) return std::nullopt;
    return d.dueDate->microsSinceEpoch();
}

// Keys whose sum returns to zero are dropped: adding 500 and later taking out 500 leaves no entry.
// Readers use `value()`, which gives an empty sum for a missing key, so a dropped key reads the
// same as a zero one.
void addTo(QHash<QString, ExactSum>& sums, const QString& key, const ExactSum& amount, int sign) {
    if (amount.isZero()) return;
    auto it = sums.find(key);
    if (it == sums.end()) it = sums.insert(key, ExactSum());
    if (sign > 0) *it += amount;
    else *it -= amount;
    if (it->isZero()) sums.erase(it);
}
}  // namespace

// The result depends on `allocations` as well as on the document, so a part must be made again
// when a payment linked to the document changes, even if the document itself did not.
Tally::DocPart Tally::partOf(const BusinessDocument& d, const AllocationIndex& allocations) const {
    DocPart part;
    part.partyId = d.partyId;
    if (PartyBooks::postsToLedger(d)) part.ledger = ExactSum::of(PartyBooks::docEffect(d, allocations));
    part.totals = sumsOf(BusinessFigures::termsOf(d));
    if (isSale(d.docType) && d.status != cancelled) {
        if (d.paidAmount > 0) part.mix[std::size_t(segmentOf(d.paymentMode))] = ExactSum::of(d.paidAmount);
        const double due = std::max(0.0, d.grandTotal - d.paidAmount);
        // Adds rather than assigns, because a payment mode spelled "Credit / Due" has already put
        // the paid part in this slot.
        if (due > 0) part.mix[std::size_t(MixSegment::CreditDue)] += ExactSum::of(due);
    }
    part.cash = ExactSum::of(CashAndBank::cashMovedBy(d, allocations));
    part.bankAccountId = d.bankAccountId;
    // A split document calls back once for each share that is not cash, so the amounts are summed.
    CashAndBank::bankMovesBy(d, allocations, [&](double amount) { part.bank += ExactSum::of(amount); });
    part.overdueAfter = overdueAfter(d);
    part.date = d.date.microsSinceEpoch();
    return part;
}

Tally::PaymentPart Tally::partOf(const PaymentRecord& p) const {
    PaymentPart part;
    part.partyId = p.partyId;
    part.ledger = ExactSum::of(PartyBooks::paymentEffect(p));
    part.cash = ExactSum::of(CashAndBank::cashMovedBy(p));
    part.bankAccountId = p.bankAccountId;
    // `clearedCheques_` is keyed by payment id and has to be filled before any payment part is
    // made, or a cleared cheque's money would be left out of its account.
    if (const auto bank = CashAndBank::bankMovedBy(p, clearedCheques_.contains(p.id))) part.bank = ExactSum::of(*bank);
    // The ids are kept in the part so that, once the payment is changed or deleted, the documents
    // it used to be linked to can still be found.
    for (const auto& [docId, amount] : p.linkedDocIds) part.linkedDocIds.push_back(docId);
    return part;
}

// A sign of +1 puts a part in and -1 takes it out. Taking out needs the very part that was put in,
// not one worked out from the record as it is now, or the sums would drift.
void Tally::count(const DocPart& part, int sign) {
    const auto apply = [sign](ExactSum& to, const ExactSum& amount) {
        if (sign > 0) to += amount;
        else to -= amount;
    };
    addTo(partySums_, part.partyId, part.ledger, sign);
    // Period sums are kept only while a period start is set; until then `periodTotals` has yet to
    // count them.
    const bool inPeriod = periodFrom_ && part.date >= *periodFrom_;
    for (std::size_t i = 0; i < 4; ++i) {
        apply(totals_[i], part.totals[i]);
        if (inPeriod) apply(periodSums_[i], part.totals[i]);
        apply(mix_[i], part.mix[i]);
    }
    apply(cash_, part.cash);
    addTo(bankSums_, part.bankAccountId, part.bank, sign);
    if (part.overdueAfter) {
        if (sign > 0) {
            // The list stays sorted because `overview` searches it by halves. Several documents
            // may share a due date, and the date is then held once for each.
            overdueDates_.insert(std::upper_bound(overdueDates_.begin(), overdueDates_.end(), *part.overdueAfter),
                                 *part.overdueAfter);
        } else {
            // Erases a single copy, so other documents due at the same moment stay counted.
            const auto it = std::lower_bound(overdueDates_.begin(), overdueDates_.end(), *part.overdueAfter);
            if (it != overdueDates_.end() && *it == *part.overdueAfter) overdueDates_.erase(it);
        }
    }
}

void Tally::count(const PaymentPart& part, int sign) {
    addTo(partySums_, part.partyId, part.ledger, sign);
    if (sign > 0) cash_ += part.cash;
    else cash_ -= part.cash;
    addTo(bankSums_, part.bankAccountId, part.bank, sign);
}

// These lists are counted whole each time into sums of their own, which are cleared first. Calling
// this again therefore neither doubles them nor disturbs what documents and payments added.
void Tally::countOthers(const AppStore& store) {
    otherCash_ = ExactSum();
    otherBank_.clear();
    for (const auto& a : store.cashAdjustments()) otherCash_ += ExactSum::of(CashAndBank::cashMovedBy(*a));
    for (const auto& t : store.bankTransfers()) {
        const auto amount = ExactSum::of(t->amount);
        if (t->toAccountId == CashAndBank::cashAccountId) otherCash_ += amount;
        if (t->fromAccountId == CashAndBank::cashAccountId) otherCash_ -= amount;
        // The drawer's id gets an entry here too: moving 1000 from cash to account A takes 1000
        // off `otherCash_`, adds 1000 to A and leaves -1000 under "cash", which `read` does not
        // use for any balance.
        otherBank_[t->toAccountId] += amount;
        otherBank_[t->fromAccountId] -= amount;
    }
    for (const auto& loan : store.loans())
        for (const auto& instalment : loan->payments)
            otherBank_[instalment.bankAccountId] -= ExactSum::of(instalment.principalPaid + instalment.interestPaid);
}

// Call this once the sums match the store. The six revisions must be listed in the same order as
// in `inStep`, which compares them by position.
void Tally::remember(const AppStore& store) {
    const DataSet& d = store.data();
    revisions_ = {d.documents.revision(),     d.payments.revision(),        d.cheques.revision(),
                  d.loans.revision(),         d.cashAdjustments.revision(), d.bankTransfers.revision()};
    serial_ = store.noticeSerial();
    firmId_ = store.firmId();
}

// With `toFollow` false the parts are not stored, so the sums can be read but not adjusted, and
// `followable_` stays false.
void Tally::rebuild(const AppStore& store, bool toFollow) {
    ++rebuilds_;
    shownKey_.reset();
    // With no period start, `count` leaves the period sums alone during the rebuild, and the next
    // read that has a period start fills them.
    periodFrom_.reset();
    periodSums_ = {};
    docs_.clear();
    payments_.clear();
    clearedCheques_.clear();
    partySums_.clear();
    totals_ = {};
    mix_ = {};
    cash_ = ExactSum();
    bankSums_.clear();
    overdueDates_.clear();
    followable_ = toFollow;

    // A cheque payment reaches its account when its cheque clears, and only then.
    for (const auto& c : store.cheques())
        if (c->status == QLatin1String("cleared") && !c->linkedPaymentId.isEmpty()) clearedCheques_.insert(c->linkedPaymentId, true);

    const AllocationIndex& allocations = store.allocations();
    const auto documents = store.documents();
    if (toFollow) docs_.reserve(qsizetype(documents.size()));
    std::vector<qint64> overdue;
    for (const auto& d : documents) {
        // Followed by id: an id met twice in the firm cannot be.
        if (followable_ && docs_.contains(d->id)) followable_ = false;
        DocPart part = partOf(*d, allocations);
        // The due dates are sorted once at the end rather than inserted in order one by one.
        const auto due = std::exchange(part.overdueAfter, std::nullopt);
        count(part, +1);
        // Put back after `count` has skipped it, so that a later removal finds this date in the
        // sorted list.
        part.overdueAfter = due;
        if (due) overdue.push_back(*due);
        if (toFollow) docs_.insert(d->id, std::move(part));
    }
    std::sort(overdue.begin(), overdue.end());
    overdueDates_ = std::move(overdue);
    const auto payments = store.payments();
    if (toFollow) payments_.reserve(qsizetype(payments.size()));
    for (const auto& p : payments) {
        if (followable_ && payments_.contains(p->id)) followable_ = false;
        PaymentPart part = partOf(*p);
        count(part, +1);
        if (toFollow) payments_.insert(p->id, std::move(part));
    }
    countOthers(store);
    remember(store);
    valid_ = true;
}

// Takes out the old part, if there is one, and puts in a new one. This covers added, changed and
// deleted documents alike: a document that is gone or belongs to another firm is just taken out.
void Tally::recount(const AppStore& store, const QString& docId, const AllocationIndex& allocations) {
    const auto it = docs_.find(docId);
    if (it != docs_.end()) {
        count(*it, -1);
        docs_.erase(it);
    }
    const auto doc = store.data().documents.find(docId);
    if (!doc || doc->firmId != firmId_) return;
    DocPart part = partOf(*doc, allocations);
    count(part, +1);
    docs_.insert(docId, std::move(part));
}

// Collects the documents linked before and after the change. If a payment moves from bill A to
// bill B, both have a different amount paid directly and both need a recount.
void Tally::recountPayment(const AppStore& store, const QString& paymentId, std::vector<QString>& touchedDocs) {
    const auto it = payments_.find(paymentId);
    if (it != payments_.end()) {
        count(*it, -1);
        // The ids are copied before the erase, which destroys the part that holds them.
        touchedDocs.insert(touchedDocs.end(), it->linkedDocIds.begin(), it->linkedDocIds.end());
        payments_.erase(it);
    }
    const auto payment = store.data().payments.find(paymentId);
    if (!payment || payment->firmId != firmId_) return;
    PaymentPart part = partOf(*payment);
    count(part, +1);
    touchedDocs.insert(touchedDocs.end(), part.linkedDocIds.begin(), part.linkedDocIds.end());
    payments_.insert(paymentId, std::move(part));
}

// Payments are handled before documents because they add to the set of documents to recount.
void Tally::follow(const AppStore& store, const StoreChange& change) {
    const auto& documents = change[StoreList::documents];
    const auto& payments = change[StoreList::payments];
    const auto& cheques = change[StoreList::cheques];
    // Notices must arrive without a gap: a tally at serial 7 accepts 8, while 9 means that one was
    // missed.
    const bool missed = !valid_ || change.serial != serial_ + 1;
    // A change to cheques can alter what an untouched payment moved in the bank, and only
    // `rebuild` refills `clearedCheques_`, so it leads to a full count.
    if (missed || !followable_ || change.firmSwitched || documents.reset || payments.reset || !cheques.empty() ||
        store.firmId() != firmId_) {
        rebuild(store);
        return;
    }
    if (!payments.empty() || !documents.empty()) {
        const AllocationIndex& allocations = store.allocations();
        std::vector<QString> touched;
        for (const auto* ids : {&payments.removed, &payments.changed, &payments.added})
            for (const auto& id : *ids) recountPayment(store, id, touched);
        // What a payment allocates to a document changes what was paid on it directly.
        for (const auto* ids : {&documents.removed, &documents.changed, &documents.added})
            touched.insert(touched.end(), ids->begin(), ids->end());
        // `unique` drops only neighbouring duplicates, hence the sort. A document named by two
        // payments and by its own change is recounted once.
        std::sort(touched.begin(), touched.end());
        touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
        for (const auto& id : touched) recount(store, id, allocations);
    }
    if (change.touches({StoreList::loans, StoreList::cashAdjustments, StoreList::bankTransfers})) countOthers(store);
    remember(store);
    // A list the notice names as unchanged that changed all the same, or a record the store's
    // lookup by id did not lead to (ids are the store's own, one record each): count afresh.
    if (!inStep(store) || std::size_t(docs_.size()) != store.documents().size() ||
        std::size_t(payments_.size()) != store.payments().size())
        rebuild(store);
}

bool Tally::inStep(const AppStore& store) const {
    if (!valid_ || serial_ != store.noticeSerial() || firmId_ != store.firmId()) return false;
    const DataSet& d = store.data();
    const std::array<std::uint64_t, 6> now = {d.documents.revision(),     d.payments.revision(),
                                              d.cheques.revision(),       d.loans.revision(),
                                              d.cashAdjustments.revision(), d.bankTransfers.revision()};
    return now == revisions_;
}

// Names everything the cached overview depends on. It covers more lists than `inStep`, since
// parties, items and bank accounts are read afresh in `read` and are not part of the running sums.
Tally::Key Tally::keyOf(const AppStore& store, Period period, const DateTime& now) {
    Key key;
    key.serial = store.noticeSerial();
    const DataSet& d = store.data();
    key.revisions = {d.firms.revision(),           d.staff.revision(),         d.godowns.revision(),
                     d.parties.revision(),         d.items.revision(),         d.stockAdjustments.revision(),
                     d.documents.revision(),       d.payments.revision(),      d.bankAccounts.revision(),
                     d.cheques.revision(),         d.loans.revision(),         d.cashAdjustments.revision(),
                     d.bankTransfers.revision(),   d.onlineOrders.revision()};
    key.firmId = store.firmId();
    key.period = period;
    // For the last seven days the start moves with `now`, so a later `now` gives a new key and a
    // fresh read. For all time it is left unset.
    if (const auto from = periodStart(period, now)) key.from = from->microsSinceEpoch();
    // The seven-day chart shifts at local midnight, even when the period's start stays the same.
    key.midnight = now.toLocal().startOfDay().microsSinceEpoch();
    return key;
}

Overview Tally::overview(const AppStore& store, Period period, const DateTime& now) {
    if (!inStep(store)) rebuild(store);
    const Key key = keyOf(store, period, now);
    if (!shownKey_ || !(*shownKey_ == key)) {
        shown_ = read(store, period, now);
        shownKey_ = key;
        ++reads_;
    }
    // The count is set on a copy because the cached overview may be reused when time has moved on.
    // It is the number of due dates strictly before the clock: with dates 10, 20, 20 and a clock
    // of 20 it is 1.
    Overview o = shown_;
    // The one figure that moves with the clock alone: a due date passing.
    o.overdueCount = std::size_t(std::lower_bound(overdueDates_.begin(), overdueDates_.end(),
                                                  AppClock::now().microsSinceEpoch()) -
                                 overdueDates_.begin());
    return o;
}

namespace {
std::array<ExactSum, 4> sumsOf(const BusinessFigures::Totals& t) {
    return {ExactSum::of(t.sales), ExactSum::of(t.purchases), ExactSum::of(t.expenses), ExactSum::of(t.netProfit)};
}

// Rounding happens here, after summing, so the rounding of single documents does not pile up in
// the total.
BusinessFigures::Totals rounded(const std::array<ExactSum, 4>& sums) {
    BusinessFigures::Totals t;
    t.sales = Money::roundPaise(sums[0].value());
    t.purchases = Money::roundPaise(sums[1].value());
    t.expenses = Money::roundPaise(sums[2].value());
    t.netProfit = Money::roundPaise(sums[3].value());
    return t;
}
}  // namespace

BusinessFigures::Totals Tally::periodTotals(const AppStore& store, qint64 from) {
    // An unset `periodFrom_` compares unequal to any start, so the first call after a rebuild
    // counts too.
    if (periodFrom_ != from) {
        // Newest first: the period's documents are the ones before the first dated earlier.
        const auto documents = store.documents();
        const auto& docs = documents.rows();
        const auto end = std::partition_point(docs.begin(), docs.end(), [&](const RecordPtr<BusinessDocument>& d) {
            return d->date.microsSinceEpoch() >= from;
        });
        periodSums_ = {};
        for (auto it = docs.begin(); it != end; ++it) {
            const auto sums = sumsOf(BusinessFigures::termsOf(**it));
            for (std::size_t i = 0; i < 4; ++i) periodSums_[i] += sums[i];
        }
        // From here on `count` keeps the period sums up to date, and asking again for the same
        // start needs no second pass over the documents.
        periodFrom_ = from;
    }
    return rounded(periodSums_);
}

Overview Tally::read(const AppStore& store, Period period, const DateTime& now) {
    Overview o;
    o.period = period;
    const auto documents = store.documents();
    const auto parties = store.parties();
    const auto items = store.items();
    const Documents& docs = documents.rows();

    // Each party's balance: its opening balance and what its documents and payments moved.
    QHash<QString, double> balances;
    balances.reserve(qsizetype(parties.size()));
    for (const auto& p : parties) {
        // If an id is listed twice, the first entry's opening balance is the one used.
        if (balances.contains(p->id)) continue;
        balances.insert(p->id, Money::roundPaise((ExactSum::of(p->openingBalance) + partySums_.value(p->id)).value()));
    }
    // The two sides are not set off against each other: balances of 400 and -150 give 400
    // receivable and 150 payable.
    for (const auto& p : parties) {
        const double b = balances.value(p->id);
        if (b > 0) o.receivable += b;
        else if (b < 0) o.payable += -b;
    }
    // Bills of buyers with no party on file (online orders) are owed all the same.
    ExactSum elsewhere;
    // Unlike the parties on file, these are netted together first and then land on one side as a
    // single figure.
    for (auto it = partySums_.cbegin(); it != partySums_.cend(); ++it)
        if (!balances.contains(it.key())) elsewhere += it.value();
    const double notOnFile = Money::roundPaise(elsewhere.value());
    if (notOnFile > 0) o.receivable += notOnFile;
    else if (notOnFile < 0) o.payable += -notOnFile;
    o.toCollect = partiesToCollect(parties.rows(), balances);

    const BusinessFigures::Totals all = rounded(totals_);
    // All time has no start, so the running totals serve directly.
    if (const auto from = periodStart(period, now)) o.periodTotals = periodTotals(store, from->microsSinceEpoch());
    else o.periodTotals = all;
    o.allTimeSales = all.sales;

    const ExactSum cash = cash_ + otherCash_;
    o.cashInHand = Money::roundPaise(cash.value());
    // Per account as listed; the drawer is no bank account, even if one were saved under its id.
    QHash<QString, double> bank;
    for (const auto& a : store.bankAccounts()) {
        if (bank.contains(a->id)) continue;
        const double value = a->id == CashAndBank::cashAccountId
                                 ? 0.0
                                 : Money::roundPaise((ExactSum::of(a->openingBalance) + bankSums_.value(a->id) +
                                                      otherBank_.value(a->id))
                                                         .value());
        bank.insert(a->id, value);
    }
    for (const auto& a : store.bankAccounts()) o.bankTotal += bank.value(a->id);

    o.stockValue = BusinessFigures::stockValue(items.rows());
    o.itemCount = items.size();
    o.lowStock = BusinessFigures::lowStock(items.rows());
    // `docs` is newest first, and the minimum keeps the end within range when there are fewer than
    // six.
    o.recent.assign(docs.begin(), docs.begin() + std::ptrdiff_t(std::min(recentCount, docs.size())));
    o.series = sevenDaySeriesOfNewestFirst(docs, now);
    for (std::size_t i = 0; i < 4; ++i) o.mix[i] = mix_[i].value();
    o.pulse = categoryPulse(items.rows());
    return o;
}

// Uses a throwaway tally that keeps no parts, as no change will be applied to it. The `rebuild`
// call must come first: otherwise `overview` would find the tally out of step and rebuild it with
// its own arguments.
Overview gather(const AppStore& store, Period period, const DateTime& now) {
    Tally tally;
    tally.rebuild(store, false);
    return tally.overview(store, period, now);
}
}  // namespace DashboardFigures
