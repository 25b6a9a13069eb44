/*
 * Builds the party, stock and expense tables. Party balances come from `PartyBooks` with the
 * payment allocations, stock lists straight from the items, and sales, expenses, payment modes and
 * discounts from `periodDocuments`. The reports that group records first gather their sums in one
 * pass and then write the rows. `categorySummary` and `paymentModes` keep those sums in a vector
 * with a hash from key to position, because a `QHash` alone has no dependable order. Cells must be
 * pushed in the order of the catalogue's columns.
 */
#include "state/reports/party_stock_reports.h"

#include <QHash>

#include "state/business_figures.h"
#include "state/reports/report_balances.h"
#include "state/reports/report_cells.h"

using namespace ReportCells;

namespace PartyReports {
// A positive balance is due to the firm, a negative one is owed by it. The rows print the amount
// without its sign and leave the direction to the status: -250 shows as 250 with "To Pay".
ReportTable balances(const ReportBooks& books, const ReportQuery& query) {
    const auto& parties = books.parties.rows();
    const AllocationIndex allocations = ReportBalances::allocationsOf(books);
    const auto sums = PartyBooks::balances(parties, books.documents.rows(), books.payments.rows(), allocations);
    ReportTable t;
    t.rows.reserve(parties.size());
    double receivable = 0, payable = 0;
    for (const auto& p : parties) {
        const double b = sums.value(p->id);
        // A balance within 0.01 either way reads as settled, which hides what floating-point sums
        // leave behind. The totals below use no such margin, so a balance of 0.005 still enters
        // the receivable card.
        const QString status = b > 0.01 ? QStringLiteral("To Receive") : b < -0.01 ? QStringLiteral("To Pay")
                                                                                  : QStringLiteral("Settled");
        t.rows.push_back({text(p->name), text(p->group), text(p->state), text(p->phone), money(std::fabs(b)),
                          text(status)});
        // As the store's receivable and payable figures sum them, per party as listed.
        if (b > 0) receivable += b;
        else if (b < 0) payable += -b;
    }
    // One row for what is due on documents whose party is not on file, when anything is.
    const double elsewhere =
        PartyBooks::notOnFileBalance(sums, books.documents.rows(), books.payments.rows(), allocations);
    // The same margin as for the status, so a mere rounding remainder does not bring up the extra
    // row.
    if (std::fabs(elsewhere) > 0.01) {
        t.rows.push_back({text(PartyBooks::notOnFileName), text(QString()), text(QString()), text(QString()),
                          money(std::fabs(elsewhere)),
                          text(elsewhere > 0 ? QStringLiteral("To Receive") : QStringLiteral("To Pay"))});
        // The extra row enters the cards as well, so they cover everything the table lists.
        if (elsewhere > 0) receivable += elsewhere;
        else payable += -elsewhere;
    }
    t.title = query.reportName;
    // Counts the parties on file; the row for those not on file is not included.
    t.subtitle = QString::number(parties.size()) + QStringLiteral(" parties");
    t.summaryCards = {moneyCard("To Receive: ", receivable), moneyCard("To Pay: ", payable)};
    return t;
}

// Lists every party on file, with zeros for one that has no sales in the period. Sales whose party
// id matches no listed party appear in no row.
ReportTable salesAndProfit(const ReportBooks& books, const ReportQuery& query) {
    struct Sums {
        qint64 count = 0;
        double sales = 0, profit = 0;
    };
    // One pass over the documents, not one per party.
    QHash<QString, Sums> byParty;
    for (const auto& d : periodDocuments(books, query.from)) {
        if (d->docType != DocType::saleInvoice && d->docType != DocType::posBill) continue;
        // Indexing with `[]` adds a zeroed entry the first time a party is met. The reference is
        // used only within this turn of the loop, before another insertion can move the entries.
        Sums& s = byParty[d->partyId];
        ++s.count;
        // Sales are the full bill totals, while profit is each document's own estimate, so the two
        // columns do not share a base.
        s.sales += d->grandTotal;
        s.profit += d->estimatedProfit();
    }
    const auto& parties = books.parties.rows();
    ReportTable t;
    t.rows.reserve(parties.size());
    for (const auto& p : parties) {
        // `value` returns zeroed sums for an unknown party without adding an entry, unlike `[]`
        // above.
        const Sums s = byParty.value(p->id);
        t.rows.push_back({text(p->name), count(s.count), money(s.sales), money(s.profit)});
    }
    t.title = QStringLiteral("Party-Wise Sales & Profit");
    t.subtitle = QString::number(parties.size()) + QStringLiteral(" parties");
    t.summaryCards = {moneyCard("Total Profit: ", BusinessFigures::totals(books.documents.rows(), query.from).netProfit)};
    return t;
}
}  // namespace PartyReports

namespace StockReports {
// Serves several catalogue entries with the same columns. The name sets the title, and it changes
// the rows only for the low stock list.
ReportTable stockList(const ReportBooks& books, const ReportQuery& query) {
    // An exact match on the name as selected. If the catalogue's title changes, this text has to
    // change with it, or the report would list every item.
    const bool lowOnly = query.reportName == QLatin1String("Low Stock Summary");
    const auto items = lowOnly ? BusinessFigures::lowStock(books.items.rows()) : books.items.rows();
    ReportTable t;
    t.rows.reserve(items.size());
    for (const auto& i : items) {
        // The column headed "MRP" shows the sale price.
        t.rows.push_back({text(i->itemCode), text(i->name), text(i->category),
                          whole(i->currentStock, u' ' + i->baseUnit),
                          money(i->salePrice, false), money(i->purchasePrice, false), money(i->stockValue())});
    }
    t.title = query.reportName;
    t.subtitle = QString::number(items.size()) + QStringLiteral(" items");
    // Values the whole stock, also when the rows hold only the low items.
    t.summaryCards = {moneyCard("Total Valuation: ", BusinessFigures::stockValue(books.items.rows()))};
    return t;
}

// Groups the items by category, in the order in which each category is first met.
ReportTable categorySummary(const ReportBooks& books, const ReportQuery&) {
    struct Sums {
        QString key;
        qint64 count = 0;
        double qty = 0, value = 0;
    };
    std::vector<Sums> sums;
    QHash<QString, std::size_t> index;
    for (const auto& i : books.items) {
        // Trimming lets " Tools" and "Tools" share a group, while "tools" stays apart because case
        // counts. A blank category joins the items that are filed under "General".
        QString key = i->category.trimmed();
        if (key.isEmpty()) key = QStringLiteral("General");
        auto it = index.constFind(key);
        if (it == index.constEnd()) {
            // The size before the push is the position the new entry is about to take: 0 for the
            // first category, 1 for the second. Pushing first would store a position one too far.
            it = index.insert(key, sums.size());
            sums.push_back({key});
        }
        // Taken only after the push, since a growing vector may move its entries and leave an
        // earlier reference dangling. The stored positions stay valid.
        Sums& s = sums[*it];
        ++s.count;
        s.qty += i->currentStock;  // services and negative stock too
        s.value += i->stockValue();
    }
    ReportTable t;
    for (const auto& s : sums)
        t.rows.push_back({text(s.key), count(s.count), whole(s.qty), money(s.value)});
    t.title = books.firm->name + QStringLiteral(" \u2014 Category-Wise Stock Summary");
    t.subtitle = QString::number(books.items.size()) + QStringLiteral(" total items across ") +
                 QString::number(sums.size()) + QStringLiteral(" categories");
    t.summaryCards = {moneyCard("Total Valuation: ", BusinessFigures::stockValue(books.items.rows()))};
    return t;
}
}  // namespace StockReports

namespace ExpenseReports {
ReportTable expenseRegister(const ReportBooks& books, const ReportQuery& query) {
    ReportTable t;
    DateCells dates;
    for (const auto& d : periodDocuments(books, query.from)) {
        if (d->docType != DocType::expense) continue;
        t.rows.push_back({dates(d->date), text(d->docNumber), text(d->expenseCategory), text(d->partyName),
                          money(d->grandTotal)});
    }
    t.title = QStringLiteral("Expense Report");
    t.subtitle = QString::number(t.rows.size()) + QStringLiteral(" expense entries");
    t.summaryCards = {moneyCard("Total Expense: ", BusinessFigures::totals(books.documents.rows(), query.from).expenses)};
    return t;
}

// Sums the paid amount held on the period's documents of whatever type; the separate payment
// records are not read. Paid amounts of 300 by Cash, 200 by Bank and 100 by Cash give Cash 400,
// then Bank 200.
ReportTable paymentModes(const ReportBooks& books, const ReportQuery& query) {
    std::vector<std::pair<QString, double>> sums;
    QHash<QString, std::size_t> index;
    for (const auto& d : periodDocuments(books, query.from)) {
        // Written as a negated test so that an amount that is not a number is skipped along with
        // zero and negative ones.
        if (!(d->paidAmount > 0)) continue;
        // The mode text as stored: a split payment counts whole under "Split".
        auto it = index.constFind(d->paymentMode);
        // The same scheme as in `categorySummary`: the hash finds the position, the vector keeps
        // the modes in order of first use. The text is not trimmed here, so modes that differ only
        // in spaces get rows of their own.
        if (it == index.constEnd()) {
            it = index.insert(d->paymentMode, sums.size());
            sums.push_back({d->paymentMode, 0.0});
        }
        sums[*it].second += d->paidAmount;
    }
    ReportTable t;
    t.title = QStringLiteral("Payment Mode Breakdown");
    t.subtitle = QStringLiteral("Collections by payment channel");
    for (const auto& [mode, sum] : sums) t.rows.push_back({text(mode), money(sum)});
    return t;
}

ReportTable discounts(const ReportBooks& books, const ReportQuery& query) {
    ReportTable t;
    double total = 0;
    for (const auto& d : periodDocuments(books, query.from)) {
        total += d->totalDiscount;
        // Only documents with a positive discount get a row.
        if (!(d->totalDiscount > 0)) continue;
        t.rows.push_back({text(d->docNumber), text(d->partyName), money(d->subtotal), money(d->totalDiscount),
                          money(d->grandTotal)});
    }
    t.title = QStringLiteral("Discount Report");
    t.subtitle = QStringLiteral("Bill & line-level discounts");
    t.summaryCards = {moneyCard("Total Discount: ", Money::roundPaise(total))};
    return t;
}
}  // namespace ExpenseReports
