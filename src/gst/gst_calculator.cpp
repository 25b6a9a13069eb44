#include "gst/gst_calculator.h"

#include <algorithm>

#include "utils/money.h"

using Money::roundPaise;

DocLineItem GstCalculator::calculateLine(const DocLineItem& line, bool isInterState, bool pricesIncludeTax) {
    double gross = line.qty * line.rate;
    const double includedRate = line.gstRate + line.cessRate;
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
    out.lineTotal = roundPaise(taxable + cgst + sgst + igst + cess);
    return out;
}

namespace {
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
    if (lineTaxable > 0 && extraDiscount > 0) factor = std::clamp((lineTaxable - extraDiscount) / lineTaxable, 0.0, 1.0);

    out.totalCgst = roundPaise(lineCgst * factor + chargeCgst);
    out.totalSgst = roundPaise(lineSgst * factor + chargeSgst);
    out.totalIgst = roundPaise(lineIgst * factor + chargeIgst);
    out.totalCess = roundPaise(lineCess * factor);

    const double invoiceValue = out.totalTaxable + out.totalCgst + out.totalSgst + out.totalIgst + out.totalCess;
    out.tcsAmount = document.tcsPercent > 0 ? roundPaise(document.tcsPercent / 100 * invoiceValue) : 0;
    out.tdsAmount = document.tdsPercent > 0 ? roundPaise(document.tdsPercent / 100 * out.totalTaxable) : 0;
    const double total = invoiceValue + out.tcsAmount - out.tdsAmount;

    if (firm.enableRoundOff) {
        out.grandTotal = Money::roundRupees(total);
        out.roundOff = roundPaise(out.grandTotal - total);
    } else {
        out.grandTotal = roundPaise(total);
        out.roundOff = 0;
    }

    if (document.status == QStringLiteral("converted") || document.status == QStringLiteral("cancelled")) {
        out.status = document.status;
    } else if (!takesPaymentStatus(document.docType)) {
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
