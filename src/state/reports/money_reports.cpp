/*
 * Computes the purchase register, profit and loss, bill-wise profit, cash flow and balance sheet
 * from the books. The figures bound to a period come from two sources with the same start date: a
 * walk over `periodDocuments`, which has already dropped cancelled documents, and the shared sums
 * of `BusinessFigures::totals`. Cash, bank, party, loan and stock figures are the current ones
 * whatever the period. The functions keep no state between calls and leave the columns empty, so
 * the cells of each row must stand in the order of the columns that the catalogue adds afterwards.
 */
#include "state/reports/money_reports.h"

#include "state/business_figures.h"
#include "state/reports/report_balances.h"
#include "state/reports/report_cells.h"
#include "utils/money.h"

using namespace ReportCells;

namespace MoneyReports {
namespace {
// Decides what counts as a sale for both `profitAndLoss` and `billWiseProfit`, so the two cover
// the same bills. Credit notes are not sales here; only `profitAndLoss` takes them in, as returns.
bool isSale(const BusinessDocument& d) { return d.docType == DocType::saleInvoice || d.docType == DocType::posBill; }

// Two cells, to fit the two-column layouts of the profit and loss and cash flow reports.
ReportRow labelled(const QString& label, double amount) { return {text(label), money(amount)}; }
}  // namespace

ReportTable purchaseRegister(const ReportBooks& books, const ReportQuery& query) {
    ReportTable t;
    DateCells dates;
    for (const auto& d : periodDocuments(books, query.from)) {
        if (d->docType != DocType::purchaseBill && d->docType != DocType::debitNote) continue;
        t.rows.push_back({dates(d->date), text(d->docNumber), text(d->partyName), money(d->totalTaxable),
                          money(taxOf(*d)), money(d->grandTotal), money(d->paidAmount)});
    }
    t.title = QStringLiteral("Purchase Report");
    t.subtitle = QString::number(t.rows.size()) + QStringLiteral(" bills \u2022 ") + query.periodName();
    // Comes from the shared totals, not from adding up the rows, where debit notes stand with
    // their stored sign.
    t.summaryCards = {
        moneyCard("Net Purchases: ", BusinessFigures::totals(books.documents.rows(), query.from).purchases)};
    return t;
}

// Sales less returns and cost give the gross profit, and expenses taken from that give the net.
// With revenue 1000, returns 100, cost 600 and expenses 200, gross is 300 and net is 100. The
// deductions are printed negated, so the column can be added downwards.
ReportTable profitAndLoss(const ReportBooks& books, const ReportQuery& query) {
    double revenue = 0, returns = 0, cost = 0;
    for (const auto& d : periodDocuments(books, query.from)) {
        if (isSale(*d)) {
            revenue += d->totalTaxable;
            cost += d->estimatedCost();
        } else if (d->docType == DocType::creditNote) {
            returns += d->totalTaxable;  // the cost of goods taken back is not subtracted here
        }
    }
    // Rounded before they are subtracted, so that gross profit follows from the same three figures
    // that the rows print.
    revenue = Money::roundPaise(revenue);
    returns = Money::roundPaise(returns);
    cost = Money::roundPaise(cost);
    const double expenses = BusinessFigures::totals(books.documents.rows(), query.from).expenses;
    // The value of the items as they stand now, not at the start of the period. It is shown for
    // information and enters neither gross nor net.
    const double stock = BusinessFigures::stockValue(books.items.rows());
    const double gross = Money::roundPaise(revenue - returns - cost);
    const double net = Money::roundPaise(gross - expenses);

    ReportTable t;
    t.title = QStringLiteral("Profit & Loss Statement");
    t.subtitle = query.periodName() + QStringLiteral(" \u2022 ") + books.firm->name;
    t.rows = {labelled("Sale Revenue (Taxable)", revenue),
              labelled("Less: Sale Returns", negated(returns)),
              labelled("Less: Cost of Goods Sold (COGS)", negated(cost)),
              labelled("Gross Profit", gross),
              labelled("Less: Operating Expenses", negated(expenses)),
              labelled("Net Profit / (Loss)", net),
              labelled("Closing Book Inventory Value", stock)};
    t.summaryCards = {moneyCard("Gross Profit: ", gross), moneyCard("Net Profit: ", net),
                      moneyCard("Closing Stock: ", stock)};
    return t;
}

ReportTable billWiseProfit(const ReportBooks& books, const ReportQuery& query) {
    ReportTable t;
    DateCells dates;
    double totalProfit = 0;
    for (const auto& d : periodDocuments(books, query.from)) {
        if (!isSale(*d)) continue;
        const double cost = d->estimatedCost();
        const double profit = d->totalTaxable - cost;
        // Profit as a share of the taxable value: 250 on 1000 gives 25. A bill with a zero or
        // negative taxable value gets 0 instead of a division.
        const double margin = d->totalTaxable > 0 ? profit / d->totalTaxable * 100 : 0.0;
        // Keeps an infinite or not-a-number result out of both the text and the number of the
        // cell.
        const double shown = std::isfinite(margin) ? margin : 0.0;
        t.rows.push_back({dates(d->date), text(d->docNumber), text(d->partyName), money(d->totalTaxable), money(cost),
                          money(profit), {Money::toFixedHalfAway(shown, 1) + QStringLiteral("%"), shown}});
        // Summed unrounded and rounded once for the card, so rounding errors do not pile up over
        // many bills.
        totalProfit += profit;
    }
    t.title = QStringLiteral("Bill-Wise Profit & Margin");
    t.subtitle = QString::number(t.rows.size()) + QStringLiteral(" sales bills");
    t.summaryCards = {moneyCard("Total Profit: ", Money::roundPaise(totalProfit))};
    return t;
}

ReportTable cashFlow(const ReportBooks& books, const ReportQuery& query) {
    double receipts = 0, paidOut = 0;
    for (const auto& p : books.payments) {
        // Payments do not pass through `periodDocuments`, so the period is applied here. A payment
        // dated exactly at the start counts.
        if (query.from && p->date < *query.from) continue;
        (p->isPaymentIn() ? receipts : paidOut) += p->amount;
    }
    const double expenses = BusinessFigures::totals(books.documents.rows(), query.from).expenses;
    // Built once and handed to both balance functions, so that they work from the same allocations
    // and the payments are indexed only once.
    const auto allocations = ReportBalances::allocationsOf(books);
    const double cash = ReportBalances::cashInHand(books, allocations);
    const double bank = ReportBalances::totalBankBalance(books, allocations);

    ReportTable t;
    t.title = QStringLiteral("Cash Flow Statement");
    t.subtitle = books.firm->name;
    // Balances and movements stand side by side: the first two rows and the last are current, the
    // two between cover the period. Cash 500 and bank 1500 give 2000 liquid funds whatever the
    // receipts and outflows are.
    t.rows = {labelled("Cash Counter Balance", cash),
              labelled("Total Bank Balances", bank),
              labelled("Receipts Recorded (Payment In)", Money::roundPaise(receipts)),
              labelled("Outflows (Payment Out + Expenses)", Money::roundPaise(paidOut + expenses)),
              labelled("Total Liquid Funds", Money::roundPaise(cash + bank))};
    t.summaryCards = {moneyCard("Cash in Hand: ", cash), moneyCard("Bank Balance: ", bank)};
    return t;
}

ReportTable balanceSheet(const ReportBooks& books, const ReportQuery& query) {
    const auto allocations = ReportBalances::allocationsOf(books);
    const double cash = ReportBalances::cashInHand(books, allocations);
    const double bank = ReportBalances::totalBankBalance(books, allocations);
    const auto parties =
        PartyBooks::totals(books.parties.rows(), books.documents.rows(), books.payments.rows(), allocations);
    const double stock = BusinessFigures::stockValue(books.items.rows());
    double loans = 0;
    for (const auto& l : books.loans) loans += l->currentOutstanding();
    loans = Money::roundPaise(loans);
    const double assets = Money::roundPaise(cash + bank + parties.receivable + stock);
    const double liabilities = Money::roundPaise(parties.payable + loans);
    // Equity is the remainder, so the sheet balances by construction. Cash 500, bank 1500,
    // receivable 800 and stock 1200 make assets of 4000; payable 700 and loans 1300 make
    // liabilities of 2000, which leaves 2000. A change in any other head therefore moves this one
    // too.
    const double equity = Money::roundPaise(assets - liabilities);

    auto row = [](const char* head, const char* category, double amount) -> ReportRow {
        return {text(head), text(category), money(amount)};
    };
    ReportTable t;
    t.title = query.reportName;
    t.subtitle = books.firm->name;
    t.rows = {row("Cash in Hand", "Current Asset", cash),
              row("Bank Balances", "Current Asset", bank),
              row("Accounts Receivable", "Current Asset", parties.receivable),
              row("Closing Book Inventory", "Current Asset", stock),
              row("Accounts Payable", "Current Liability", parties.payable),
              row("Loans Outstanding", "Long-Term Liability", loans),
              row("Net Capital / Equity", "Equity", equity)};
    t.summaryCards = {moneyCard("Total Assets: ", assets), moneyCard("Total Liabilities: ", liabilities),
                      moneyCard("Owner Equity: ", equity)};
    return t;
}
}  // namespace MoneyReports
