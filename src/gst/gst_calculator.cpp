/*
 * Prices sale lines, totals documents and splits a bill-level discount back over the lines.
 * Amounts flow one way: calculateLine fills in a line, then recalculateDocument adds up the stored
 * line amounts without pricing them again, so the lines must be worked out first. lineShares
 * starts from the same stored lines and repeats the document's discount factor and rounding, so
 * any change to one of the two has to be made in the other. Nothing is shared between calls, and
 * inputs are copied, never altered.
 */
#include "gst/gst_calculator.h"

#include <algorithm>

#include "utils/money.h"

using Money::roundPaise;

DocLineItem GstCalculator::calculateLine(const DocLineItem& line, bool isInterState, bool pricesIncludeTax) {
    double gross = line.qty * line.rate;
    const double includedRate = line.gstRate + line.cessRate;
    // GST and cess sit on the same base, so both rates come out in one division: 2 x 590 at 18%
    // included is 1180 / 1.18 = 1000 before tax.
    if (pricesIncludeTax && includedRate > 0) gross = gross / (1 + includedRate / 100);

    DocLineItem out = line;
    // A negative (or unreadable) gross prices nothing; callers do not catch, so no error either.
    if (!(gross >= 0)) {
        out.discountAmount = 0;
        out.taxableAmount = 0;
        out.cgst = 0;
        out.sgst = 0;
        out.igst = 0;
        out.cess = 0;
        out.lineTotal = 0;
        return out;
    }

    // A percentage above zero replaces the fixed amount rather than adding to it. The clamp keeps
    // a discount from going negative or past the gross, and needs the gross >= 0 check above,
    // since std::clamp requires its low bound not to exceed its high one.
    double discount = line.discountAmount;
    if (line.discountPercent > 0) discount = line.discountPercent / 100 * gross;
    discount = std::clamp(discount, 0.0, gross);

    const double taxable = std::max(gross - discount, 0.0);

    double cgst = 0, sgst = 0, igst = 0;
    if (line.gstRate > 0) {
        const double tax = taxable * line.gstRate / 100;
        if (isInterState) {
            igst = tax;
        } else {
            // The halves stay unrounded here. With 900 taxable at 18%, tax is 162 and each half
            // 81.
            cgst = tax / 2;
            sgst = tax / 2;
        }
    }
    const double cess = line.cessRate > 0 ? taxable * line.cessRate / 100 : 0;

    out.discountAmount = roundPaise(discount);
    out.taxableAmount = roundPaise(taxable);
    out.cgst = roundPaise(cgst);
    out.sgst = roundPaise(sgst);
    out.igst = roundPaise(igst);
    out.cess = roundPaise(cess);
    // The total is rounded from the exact amounts, not from the rounded fields, so it can differ
    // from their sum by a paisa: 10.15 at 5% gives 10.6575, hence 10.66, while 10.15 + 0.25 + 0.25
    // is 10.65.
    out.lineTotal = roundPaise(taxable + cgst + sgst + igst + cess);
    return out;
}

namespace {
// Kinds outside this list have no paid or unpaid state; recalculateDocument marks them "open"
// whatever their paid amount.
bool takesPaymentStatus(DocType kind) {
    switch (kind) {
        case DocType::saleInvoice:
        case DocType::posBill:
        case DocType::creditNote:
        case DocType::purchaseBill:
        case DocType::debitNote:
        case DocType::expense:
            return true;
        default:
            return false;
    }
}
}  // namespace

BusinessDocument GstCalculator::recalculateDocument(const BusinessDocument& document, const FirmProfile& firm) {
    // This governs the tax on extra charges alone. The charge itself still counts towards the
    // taxable total, and line taxes are summed as stored.
    const bool chargeGstApplies = firm.gstRegType == QStringLiteral("Regular") &&
                                  document.docType != DocType::deliveryChallan;

    double lineTaxable = 0, lineDiscount = 0, preDiscount = 0;
    double lineCgst = 0, lineSgst = 0, lineIgst = 0, lineCess = 0;
    for (const DocLineItem& line : document.items) {
        lineTaxable += line.taxableAmount;
        lineDiscount += line.discountAmount;
        preDiscount += line.taxableAmount + line.discountAmount;
        lineCgst += line.cgst;
        lineSgst += line.sgst;
        lineIgst += line.igst;
        lineCess += line.cess;
    }

    double charges = 0, chargeCgst = 0, chargeSgst = 0, chargeIgst = 0;
    for (const AdditionalCharge& charge : document.additionalCharges) {
        charges += charge.amount;
        if (!chargeGstApplies || !(charge.gstRate > 0)) continue;
        const double tax = charge.amount * charge.gstRate / 100;
        if (document.isInterState) {
            chargeIgst += tax;
        } else {
            chargeCgst += tax / 2;
            chargeSgst += tax / 2;
        }
    }

    const double extraDiscount = document.extraDiscount;
    BusinessDocument out = document;
    out.subtotal = roundPaise(preDiscount);
    out.totalDiscount = roundPaise(lineDiscount + extraDiscount);
    out.totalTaxable = roundPaise(std::max(charges + lineTaxable - extraDiscount, 0.0));

    double factor = 1;
    // The share of line tax that survives the extra discount: 1000 taxable less 100 gives 0.9, so
    // a line CGST of 90 becomes 81. Tax on charges is added after scaling and is not reduced.
    // Without taxable lines the factor stays 1, which avoids dividing by zero.
    if (lineTaxable > 0 && extraDiscount > 0) factor = std::clamp((lineTaxable - extraDiscount) / lineTaxable, 0.0, 1.0);

    out.totalCgst = roundPaise(lineCgst * factor + chargeCgst);
    out.totalSgst = roundPaise(lineSgst * factor + chargeSgst);
    out.totalIgst = roundPaise(lineIgst * factor + chargeIgst);
    out.totalCess = roundPaise(lineCess * factor);

    // Built from the rounded totals, so the invoice value agrees with the figures stored beside
    // it. TCS is taken on this value with tax, TDS on the taxable total alone; one is added and
    // the other subtracted.
    const double invoiceValue = out.totalTaxable + out.totalCgst + out.totalSgst + out.totalIgst + out.totalCess;
    out.tcsAmount = document.tcsPercent > 0 ? roundPaise(document.tcsPercent / 100 * invoiceValue) : 0;
    out.tdsAmount = document.tdsPercent > 0 ? roundPaise(document.tdsPercent / 100 * out.totalTaxable) : 0;
    const double total = invoiceValue + out.tcsAmount - out.tdsAmount;

    if (firm.enableRoundOff) {
        out.grandTotal = Money::roundRupees(total);
        // The signed difference that leads from the exact total to whole rupees: 1062.40 becomes
        // 1062 with a round-off of -0.40.
        out.roundOff = roundPaise(out.grandTotal - total);
    } else {
        out.grandTotal = roundPaise(total);
        out.roundOff = 0;
    }

    // These two states are set elsewhere and must survive a recalculation, so they are tested
    // before anything derived from payments.
    if (document.status == QStringLiteral("converted") || document.status == QStringLiteral("cancelled")) {
        out.status = document.status;
    } else if (!takesPaymentStatus(document.docType)) {
        // The 0.01 tolerance absorbs floating-point residue in the paid amount. A total of zero is
        // not "paid" by this test, and with nothing received it ends as "unpaid".
        out.status = QStringLiteral("open");
    } else if (document.paidAmount >= out.grandTotal - 0.01 && out.grandTotal > 0) {
        out.status = QStringLiteral("paid");
    } else if (document.paidAmount > 0.01) {
        out.status = QStringLiteral("partial");
    } else {
        out.status = QStringLiteral("unpaid");
    }
    return out;
}

namespace {
// Parts of `total` (whole paise, between 0 and the weights' sum) in proportion to the weights: each
// line's part rounded to paise, and the line `last` taking what rounding left. Should that leave
// `last` outside 0 to its own weight (many tiny parts all rounded the same way), the parts are the
// steps of the rounded running sum instead, which always stay within their weights.
std::vector<double> spreadPaise(double total, const std::vector<double>& weights, std::size_t last) {
    std::vector<double> parts(weights.size(), 0.0);
    double sum = 0;
    for (const double w : weights) sum += w;
    // A column with no weight, such as IGST on a sale within the state, gets zero parts instead of
    // a division by zero.
    if (!(sum > 0) || weights.empty()) return parts;
    double others = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (i == last) continue;
        parts[i] = roundPaise(total * weights[i] / sum);
        others += parts[i];
    }
    // Example: 1.00 over three equal weights gives the others 0.33 each and `last` 0.34.
    parts[last] = roundPaise(total - others);
    if (parts[last] >= 0 && parts[last] <= weights[last] + 0.001) return parts;

    double running = 0, before = 0;
    std::size_t visited = 0;
    // Example: 0.03 over five weights of 0.01 rounds each part up to 0.01, leaving `last` at
    // -0.01. The rounded running sums 0.01, 0.01, 0.02, 0.02, 0.03 give parts 0.01, 0, 0.01, 0,
    // 0.01 instead. The final step uses `total` itself, so the parts still add up to it.
    const auto step = [&](std::size_t i) {
        running += weights[i];
        const double upTo = ++visited == weights.size() ? total : roundPaise(total * running / sum);
        parts[i] = roundPaise(upTo - before);
        before = upTo;
    };
    for (std::size_t i = 0; i < weights.size(); ++i)
        if (i != last) step(i);
    step(last);
    return parts;
}
}  // namespace

std::vector<GstCalculator::LineShare> GstCalculator::lineShares(const BusinessDocument& document) {
    const auto& items = document.items;
    std::vector<LineShare> out(items.size());

    // The same sums, in the same order, as the document's own totals.
    double lineTaxable = 0, lineCgst = 0, lineSgst = 0, lineIgst = 0, lineCess = 0;
    for (const DocLineItem& line : items) {
        lineTaxable += line.taxableAmount;
        lineCgst += line.cgst;
        lineSgst += line.sgst;
        lineIgst += line.igst;
        lineCess += line.cess;
    }
    const double extraDiscount = document.extraDiscount;
    if (!(lineTaxable > 0 && extraDiscount > 0)) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            const DocLineItem& line = items[i];
            out[i] = {line.taxableAmount, line.cgst, line.sgst, line.igst, line.cess, line.lineTotal};
        }
        return out;
    }
    const double factor = std::clamp((lineTaxable - extraDiscount) / lineTaxable, 0.0, 1.0);

    // The paisa that rounding leaves over lands on the largest line.
    std::size_t largest = 0;
    // The strict comparison keeps the first of equal lines, so the choice is repeatable.
    for (std::size_t i = 1; i < items.size(); ++i)
        if (items[i].taxableAmount > items[largest].taxableAmount) largest = i;

    std::vector<double> weights(items.size());
    // Refills the shared buffer and returns a copy of it. Negative amounts weigh nothing, as
    // spreadPaise expects weights of zero or more.
    const auto column = [&](double DocLineItem::*field) {
        for (std::size_t i = 0; i < items.size(); ++i) weights[i] = std::max(items[i].*field, 0.0);
        return weights;
    };
    // The discount, as far as the lines carry it, spread by taxable value.
    const double taxable = roundPaise(std::max(lineTaxable - extraDiscount, 0.0));
    // Example: lines of 600 and 400 with an extra discount of 100 give up 60 and 40, leaving 540
    // and 360.
    const auto discounts = spreadPaise(roundPaise(lineTaxable - taxable), column(&DocLineItem::taxableAmount), largest);
    // Each tax as the document keeps it: the lines' sum times the kept share, rounded once.
    const auto keep = [&](double lineTotal, double DocLineItem::*field, double LineShare::*into) {
        const auto parts = spreadPaise(roundPaise(lineTotal * factor), column(field), largest);
        for (std::size_t i = 0; i < items.size(); ++i) out[i].*into = parts[i];
    };
    keep(lineCgst, &DocLineItem::cgst, &LineShare::cgst);
    keep(lineSgst, &DocLineItem::sgst, &LineShare::sgst);
    keep(lineIgst, &DocLineItem::igst, &LineShare::igst);
    keep(lineCess, &DocLineItem::cess, &LineShare::cess);
    for (std::size_t i = 0; i < items.size(); ++i) {
        LineShare& share = out[i];
        share.taxable = roundPaise(items[i].taxableAmount - discounts[i]);
        // Added from the rounded shares, so a discounted line's value matches its own columns to
        // the paisa.
        share.value = roundPaise(share.taxable + share.cgst + share.sgst + share.igst + share.cess);
    }
    return out;
}
