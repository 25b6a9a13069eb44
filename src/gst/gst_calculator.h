#pragma once
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "models/business_document.h"
#include "models/firm_profile.h"
#include "utils/date_time.h"
#include "utils/json_io.h"

// Line and document tax, and the GST texts that leave the system. Every operation is pure: it
// changes nothing, keeps no state and raises nothing of its own, so callers need not catch.
class GstCalculator {
public:
    GstCalculator() = delete;

    // The line with its discount, taxable value, CGST/SGST or IGST, cess and line total worked out.
    // A negative gross yields a zero line rather than an error.
    static DocLineItem calculateLine(const DocLineItem& line, bool isInterState, bool pricesIncludeTax);
    // The document with its totals, TCS, TDS, round-off, grand total and status derived from its
    // lines as they stand (lines are not recomputed) and its extra charges.
    static BusinessDocument recalculateDocument(const BusinessDocument& document, const FirmProfile& firm);

    // One line's part of its document's taxable value and tax once the bill-level (extra) discount
    // is spread over the lines in proportion to their taxable value. Each column adds up over the
    // lines, to the paisa, to the document's own line figure: taxable to the taxable value less the
    // discount, each tax to the line tax the document keeps. Without a discount each line is as it
    // stands. HSN summaries are built from these, so they agree with the document.
    struct LineShare {
        double taxable = 0, cgst = 0, sgst = 0, igst = 0, cess = 0;
        double value = 0;  // taxable + taxes
    };
    static std::vector<LineShare> lineShares(const BusinessDocument& document);

    // GSTR-1 return of outward supplies. `period` is any moment of the month being exported; without
    // one the return is filed for "032026".
    static Json buildGstr1Json(const FirmProfile& firm, const std::vector<BusinessDocument>& documents,
                               const std::optional<DateTime>& period = std::nullopt);
    static Json buildGstr1Json(const FirmProfile& firm,
                               const std::vector<std::shared_ptr<const BusinessDocument>>& documents,
                               const std::optional<DateTime>& period = std::nullopt);
    // E-invoice in schema 1.1; a missing IRN, acknowledgement number or date is filled in the map only.
    static Json buildEInvoiceJson(const BusinessDocument& document, const FirmProfile& firm);

    // Locally generated numbers shaped like the portals' own; the same document data always gives
    // the same number, on every machine.
    static QString generateIrnHash(const BusinessDocument& document, const FirmProfile& firm);  // 64 hex digits
    static QString generateAckNumber(const BusinessDocument& document);   // 15 digits, starts with 1
    static QString generateEWayBillNo(const BusinessDocument& document);  // 12 digits, starts with 3

    // "upi://pay?pa=...&pn=...&tn=Payment%20for%20<note>[&am=...]&cu=INR"; empty without a UPI id.
    static QString buildUpiLink(const FirmProfile& firm, const QString& note, double amount);
};
