#pragma once
// Small documents whose HSN summaries must add up to their own taxable value and tax, to the
// paisa, wherever a summary is built (the A4 invoice, the HSN-wise report, the GSTR-1 "hsn").
#include <ostream>
#include <vector>

#include "gst/gst_calculator.h"
#include "utils/money.h"

namespace hsn_documents {

struct LineIn {
    const char* hsn;
    double qty, rate, gstRate;
    double cessRate = 0;
};

struct DocCase {
    const char* name;
    bool interState;
    bool pricesIncludeTax;
    std::vector<LineIn> lines;
    double extraDiscount;
    // The document's own figures, worked out by hand.
    double taxable, tax;
    std::size_t hsnRows;  // distinct codes
};
inline std::ostream& operator<<(std::ostream& os, const DocCase& c) { return os << c.name; }

inline FirmProfile firm() {
    FirmProfile f;
    f.id = QStringLiteral("firm_1");
    f.name = QStringLiteral("Sums Traders");
    f.gstin = QStringLiteral("27AAAPL1234C1Z5");
    f.state = QStringLiteral("Maharashtra");
    f.stateCode = QStringLiteral("27");
    f.gstRegType = QStringLiteral("Regular");
    f.enableRoundOff = true;
    return f;
}

inline BusinessDocument document(const DocCase& c) {
    BusinessDocument doc;
    doc.id = QStringLiteral("doc_1");
    doc.firmId = QStringLiteral("firm_1");
    doc.docNumber = QStringLiteral("INV-0001");
    doc.docType = DocType::saleInvoice;
    doc.date = DateTime::local(2026, 4, 10, 11, 0);
    doc.partyName = QStringLiteral("Counter buyer");
    doc.partyState = c.interState ? QStringLiteral("Karnataka") : QStringLiteral("Maharashtra");
    doc.isInterState = c.interState;
    doc.status = QStringLiteral("unpaid");
    doc.extraDiscount = c.extraDiscount;
    int n = 0;
    for (const LineIn& in : c.lines) {
        DocLineItem line;
        line.id = QStringLiteral("line_%1").arg(++n);
        line.name = QStringLiteral("Item %1").arg(n);
        line.hsnSac = QString::fromUtf8(in.hsn);
        line.unit = QStringLiteral("PCS");
        line.qty = in.qty;
        line.rate = in.rate;
        line.gstRate = in.gstRate;
        line.cessRate = in.cessRate;
        doc.items.push_back(GstCalculator::calculateLine(line, c.interState, c.pricesIncludeTax));
    }
    return GstCalculator::recalculateDocument(doc, firm());
}

inline double taxOf(const BusinessDocument& d) {
    return Money::roundPaise(d.totalCgst + d.totalSgst + d.totalIgst + d.totalCess);
}

// clang-format off
inline const std::vector<DocCase>& cases() {
    static const std::vector<DocCase> all = {
        // 1000 at 18 % (90.00 + 90.00) and 999.99 at 5 % (25.00 + 25.00).
        {"no_discount", false, false, {{"6302", 2, 500, 18}, {"4901", 3, 333.33, 5}}, 0, 1999.99, 230.00, 2},
        // Lines 1000, 666.66 and 0.50 (tax 180, 80, 0.02); 100 off the bill keeps 0.940018 of
        // the line tax: 122.21 + 122.21.
        {"extra_discount", false, false, {{"6302", 1, 1000, 18}, {"4901", 2, 333.33, 12}, {"9983", 1, 0.5, 5}},
         100, 1567.16, 244.42, 3},
        // 1180 and 105 with tax in them: 1000 + 180 and 100 + 5; 33.33 off 1100 keeps 89.70 + 89.70.
        {"tax_inclusive", false, true, {{"6302", 2, 590, 18}, {"6302", 1, 105, 5}}, 33.33, 1066.67, 179.40, 1},
        // One code at three rates, 7 off 301: 100 @5, 100 @12, 101 @0.
        {"mixed_rates", false, false, {{"6302", 1, 100, 5}, {"6302", 1, 100, 12}, {"6302", 1, 101, 0}}, 7, 294.00,
         16.60, 1},
        // Inter-state: 999.99 @5 (50.00) and 1499 @18 (269.82); 250 off 2498.99.
        {"igst", true, false, {{"4901", 3, 333.33, 5}, {"6302", 1, 1499, 18}}, 250, 2248.99, 287.83, 2},
        // Cess rides with the discount too: 1000 @28 + 12 % cess and 10 @5, 10 off: 138.86 twice + 118.81.
        {"cess", false, false, {{"8703", 1, 1000, 28, 12}, {"6302", 1, 10, 5}}, 10, 1000.00, 396.53, 2},
        // A discount larger than the lines leaves nothing to tax.
        {"discount_beyond_the_lines", false, false, {{"6302", 1, 50, 18}}, 80, 0, 0, 1},
    };
    return all;
}
// clang-format on

}  // namespace hsn_documents
