/*
 * Computes the sale report and the day book from the books in one pass over each source, adding
 * rows and running totals together. Subtitles and cards are written last because they need the
 * final row count and sums. The columns are left empty here, so the order of cells in a row must
 * match the column order the catalogue gives that report.
 */
#include "state/reports/transaction_reports.h"

#include "state/business_figures.h"
#include "utils/app_formatters.h"

namespace {

double taxOf(const BusinessDocument& d) { return d.totalCgst + d.totalSgst + d.totalIgst + d.totalCess; }

QString kindLabel(DocType type) { return DocTypeMeta::of(type).shortLabel; }

// The noun brings its own spaces and bullet, so 12 rows give "12 invoices • " followed by the
// period name; fromUtf8 is needed because the bullet is not ASCII.
QString countLine(std::size_t count, const char* noun, const ReportQuery& query) {
    return QString::number(count) + QString::fromUtf8(noun) + query.periodName();
}

}  // namespace

namespace TransactionReports {

ReportTable saleReport(const ReportBooks& books, const ReportQuery& query) {
    ReportTable t;
    t.title = QStringLiteral("Sale Report");
    double netSales = 0, totalGst = 0, received = 0;
    // The period is already applied by periodDocuments; the loop only picks the document types.
    for (const auto& d : periodDocuments(books, query.from)) {
        if (d->docType != DocType::saleInvoice && d->docType != DocType::posBill && d->docType != DocType::creditNote)
            continue;
        const double tax = taxOf(*d);
        // A credit note lowers net sales although its row shows the amount as positive: an invoice
        // of 1,000 and a credit note of 200 give 800.
        netSales += d->docType == DocType::creditNote ? -d->grandTotal : d->grandTotal;
        totalGst += tax;
        received += d->paidAmount;
        t.rows.push_back({ReportCell::date(d->date), ReportCell::of(d->docNumber), ReportCell::of(kindLabel(d->docType)),
                          ReportCell::of(d->partyName), ReportCell::amount(d->totalTaxable), ReportCell::amount(tax),
                          ReportCell::amount(d->grandTotal), ReportCell::of(d->status.toUpper())});
    }
    t.subtitle = countLine(t.rows.size(), " invoices • ", query);
    t.summaryCards = {QStringLiteral("Net Sales: ") + AppFormatters::currency(netSales),
                      QStringLiteral("Total GST: ") + AppFormatters::currency(totalGst),
                      QStringLiteral("Received: ") + AppFormatters::currency(received)};
    return t;
}

ReportTable dayBook(const ReportBooks& books, const ReportQuery& query) {
    ReportTable t;
    t.title = query.reportName;
    // Two blocks, not merged by date: the documents, then the payments.
    for (const auto& d : periodDocuments(books, query.from))
        t.rows.push_back({ReportCell::date(d->date), ReportCell::of(d->docNumber), ReportCell::of(kindLabel(d->docType)),
                          ReportCell::of(d->partyName), ReportCell::amount(d->grandTotal), ReportCell::of(d->paymentMode)});
    for (const auto& p : books.payments) {
        // A payment dated exactly at the start is kept, and without a start every payment is.
        if (query.from && p->date.isBefore(*query.from)) continue;
        t.rows.push_back({ReportCell::date(p->date), ReportCell::of(p->recordNumber),
                          ReportCell::of(p->isPaymentIn() ? QStringLiteral("Payment In") : QStringLiteral("Payment Out")),
                          ReportCell::of(p->partyName), ReportCell::amount(p->amount), ReportCell::of(p->paymentMode)});
    }
    // Counted after both blocks, so payments are entries too: 3 documents and 2 payments give 5.
    t.subtitle = countLine(t.rows.size(), " entries • ", query);
    // The sales figure comes from the shared business totals with the same start, not from the
    // rows above, which mix document kinds and payments.
    const double sales = BusinessFigures::totals(books.documents.rows(), query.from).sales;
    t.summaryCards = {QStringLiteral("Total Entries: ") + QString::number(t.rows.size()),
                      QStringLiteral("Sales: ") + AppFormatters::currency(sales)};
    return t;
}

}  // namespace TransactionReports
