/*
 * Builds the tax reports as ReportTable values: rows, a title, a subtitle and summary cards. Each
 * builder walks the documents that periodDocuments returns for the query, picks those it needs by
 * kind or by a filled field, and adds up their amounts as it goes. Totals are summed unrounded and
 * rounded to paise once at the end. The builders share no state and leave the books unchanged, so
 * they can run in any order.
 */
#include "state/reports/gst_reports.h"

#include <QHash>

#include "state/reports/report_cells.h"
#include "gst/gst_calculator.h"

using namespace ReportCells;

namespace GstReports {
namespace {
// The narrower test, used directly by gstr3b and hsnSummary; gstr1 goes through isOutward, which
// takes credit notes as well.
bool isSale(const BusinessDocument& d) { return d.docType == DocType::saleInvoice || d.docType == DocType::posBill; }
bool isOutward(const BusinessDocument& d) { return isSale(d) || d.docType == DocType::creditNote; }
}  // namespace

// Collects the outward documents first because the list is used twice: for the rows on screen and
// for the JSON export, so both cover the same documents in the same order. books.firm must be set,
// as its GSTIN and the export are read from it.
ReportTable gstr1(const ReportBooks& books, const ReportQuery& query) {
    std::vector<RecordPtr<BusinessDocument>> outward;
    for (const auto& d : periodDocuments(books, query.from))
        if (isOutward(*d)) outward.push_back(d);

    ReportTable t;
    DateCells dates;
    double taxable = 0, cgst = 0, sgst = 0, igst = 0;
    for (const auto& d : outward) {
        t.rows.push_back({text(d->docNumber), dates(d->date), text(d->partyName),
                          text(d->partyGstin.isEmpty() ? QStringLiteral("URP / B2C") : d->partyGstin),
                          text(d->placeOfSupply), money(d->totalTaxable), money(d->totalCgst), money(d->totalSgst),
                          money(d->totalIgst)});
        // Credit notes are added like invoices: the cards sum the rows as listed.
        taxable += d->totalTaxable;
        cgst += d->totalCgst;
        sgst += d->totalSgst;
        igst += d->totalIgst;
    }
    // The period's own end date picks the month filed; the calculator's fixed default would stamp
    // every period with one month whatever its dates.
    const Json json = GstCalculator::buildGstr1Json(*books.firm, outward, query.at.toLocal());
    // The export travels inside the table as text, indented by two spaces, so whoever saves it
    // needs no second pass over the books.
    t.gstr1Json = QString::fromStdString(JsonIo::dump(json, 2));
    t.title = QStringLiteral("GSTR-1 Outward Supplies Return");
    t.subtitle = QStringLiteral("GSTIN: ") + books.firm->gstin + QStringLiteral(" \u2022 Official JSON Export Ready");
    t.summaryCards = {moneyCard("Taxable: ", Money::roundPaise(taxable)), moneyCard("CGST: ", Money::roundPaise(cgst)),
                      moneyCard("SGST: ", Money::roundPaise(sgst)), moneyCard("IGST: ", Money::roundPaise(igst))};
    return t;
}

// Takes purchase bills only. gstr3b counts expenses as input too, so the input tax of the two
// reports can differ for one period.
ReportTable gstr2(const ReportBooks& books, const ReportQuery& query) {
    ReportTable t;
    DateCells dates;
    double taxable = 0, tax = 0;
    for (const auto& d : periodDocuments(books, query.from)) {
        if (d->docType != DocType::purchaseBill) continue;
        t.rows.push_back({text(d->docNumber), dates(d->date), text(d->partyName),
                          text(d->partyGstin.isEmpty() ? QStringLiteral("URP") : d->partyGstin),
                          money(d->totalTaxable), money(taxOf(*d))});
        taxable += d->totalTaxable;
        tax += taxOf(*d);
    }
    t.title = QStringLiteral("GSTR-2 / Eligible Input Tax Credit (ITC)");
    t.subtitle = QString::number(t.rows.size()) + QStringLiteral(" inward bills");
    t.summaryCards = {moneyCard("Inward Taxable: ", Money::roundPaise(taxable)),
                      moneyCard("Total ITC: ", Money::roundPaise(tax))};
    return t;
}

// Sums the period into two pairs, outward and inward, each a taxable value and its tax. A document
// falls into at most one pair, and kinds that belong to neither are passed over.
ReportTable gstr3b(const ReportBooks& books, const ReportQuery& query) {
    double outTaxable = 0, outTax = 0, inTaxable = 0, inTax = 0;
    for (const auto& d : periodDocuments(books, query.from)) {
        if (isSale(*d)) {
            outTaxable += d->totalTaxable;
            outTax += taxOf(*d);
        } else if (d->docType == DocType::purchaseBill || d->docType == DocType::expense) {
            inTaxable += d->totalTaxable;
            inTax += taxOf(*d);
        }
    }
    // Rounding comes before the subtraction below, so the net figure is the difference of the very
    // amounts shown in the rows and cards.
    outTaxable = Money::roundPaise(outTaxable);
    outTax = Money::roundPaise(outTax);
    inTaxable = Money::roundPaise(inTaxable);
    inTax = Money::roundPaise(inTax);
    // Held at 0 when input tax exceeds output tax: 1800 out and 1200 in give 600, while 1800 out
    // and 2000 in give 0, with the excess of 200 not shown in the table.
    const double payable = std::max(0.0, Money::roundPaise(outTax - inTax));

    ReportTable t;
    t.title = QStringLiteral("GSTR-3B Consolidated Summary");
    t.subtitle = QStringLiteral("GST output & input tax summary by HSN/SAC code");
    t.rows = {{text("3.1 Outward Taxable / Exempt Supplies"), money(outTaxable), money(outTax)},
              {text("4. Eligible Input Tax Credit (ITC)"), money(inTaxable), money(inTax)}};
    t.summaryCards = {moneyCard("Output Tax: ", outTax), moneyCard("Eligible ITC: ", inTax),
                      moneyCard("Net Tax Payable: ", payable)};
    return t;
}

// Groups the lines of sales by code. The sums sit in a vector, so rows come out in the order each
// code is first met, and the hash only maps a code to its position there; QHash alone would give
// no dependable order.
ReportTable hsnSummary(const ReportBooks& books, const ReportQuery& query) {
    struct Sums {
        QString key;
        double qty = 0, taxable = 0, tax = 0;
    };
    std::vector<Sums> sums;
    QHash<QString, std::size_t> index;
    for (const auto& d : periodDocuments(books, query.from)) {
        if (!isSale(*d)) continue;
        // Shares are matched to lines by position, so lineShares has to give one entry per item,
        // in the order of items.
        const auto shares = GstCalculator::lineShares(*d);
        for (std::size_t l = 0; l < d->items.size(); ++l) {
            const DocLineItem& line = d->items[l];
            const GstCalculator::LineShare& share = shares[l];
            // Codes are kept as typed: two codes that differ by a blank are two codes.
            const QString key = line.hsnSac.isEmpty() ? QStringLiteral("4901") : line.hsnSac;
            auto it = index.constFind(key);
            if (it == index.constEnd()) {
                // Stores the position the new entry is about to take, so sums.size() must be read
                // before the push_back. The iterator is replaced by the one insert returns, since
                // the old one was the end.
                it = index.insert(key, sums.size());
                sums.push_back({key});
            }
            // Taken only after a possible push_back, which may move the vector's elements and
            // leave an earlier reference dangling. Two lines under one code with quantities 2 and
            // 3 thus meet in one entry holding 5.
            Sums& s = sums[*it];
            s.qty += line.qty;
            s.taxable += share.taxable;
            s.tax += share.cgst + share.sgst + share.igst + share.cess;
        }
    }
    ReportTable t;
    t.title = QStringLiteral("HSN-Wise Summary of Outward Supplies");
    t.subtitle = QStringLiteral("Taxable value & GST breakdown by HSN/SAC code");
    for (const auto& s : sums)
        t.rows.push_back({text(s.key), whole(s.qty), money(s.taxable), money(s.tax)});
    t.summaryCards = {countCard("HSN Codes: ", qint64(sums.size()))};
    return t;
}

// Serves two registers, chosen by whether the report's name contains "IRN" in capitals. Changing a
// report's name can therefore change which documents it lists.
ReportTable complianceRegister(const ReportBooks& books, const ReportQuery& query) {
    const bool irn = query.reportName.contains(QLatin1String("IRN"));
    ReportTable t;
    DateCells dates;
    for (const auto& d : periodDocuments(books, query.from)) {
        // The field tested and the field shown differ for the IRN register: a document is listed
        // for having an irn, but its row shows ackNo. The other register tests and shows
        // eWayBillNo.
        if ((irn ? d->irn : d->eWayBillNo).isEmpty()) continue;
        t.rows.push_back({text(d->docNumber), dates(d->date), text(d->partyName), text(irn ? d->ackNo : d->eWayBillNo),
                          money(d->grandTotal)});
    }
    t.title = query.reportName;
    t.subtitle = QString::number(t.rows.size()) + QStringLiteral(" compliance records");
    t.summaryCards = {countCard("Total Documents: ", qint64(t.rows.size()))};
    return t;
}

ReportTable tcsTds(const ReportBooks& books, const ReportQuery& query) {
    ReportTable t;
    double tcs = 0, tds = 0;
    for (const auto& d : periodDocuments(books, query.from)) {
        // A document is listed when either amount is positive, so one with 50 of TCS and no TDS
        // still gets a row with both columns. Both tests are negated comparisons, which also drops
        // NaN.
        if (!(d->tcsAmount > 0) && !(d->tdsAmount > 0)) continue;
        t.rows.push_back({text(d->docNumber), text(d->partyName), money(d->totalTaxable), money(d->tcsAmount),
                          money(d->tdsAmount)});
        tcs += d->tcsAmount;
        tds += d->tdsAmount;
    }
    t.title = QStringLiteral("TCS / TDS Summary");
    t.subtitle = QString::number(t.rows.size()) + QStringLiteral(" documents with TCS/TDS");
    t.summaryCards = {moneyCard("Total TCS: ", Money::roundPaise(tcs)), moneyCard("Total TDS: ", Money::roundPaise(tds))};
    return t;
}
}  // namespace GstReports
