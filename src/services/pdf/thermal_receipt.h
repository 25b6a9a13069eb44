#pragma once

#include "services/pdf/pdf_layout.h"

struct BusinessDocument;
struct FirmProfile;

namespace pdf {

inline constexpr double kPointsPerMm = 72.0 / 25.4;

// The receipt for a roll printer `widthMm` wide (80 or 58): one page exactly as long as its
// content, all in black. The QR symbol is printed only when `showUpiQr` and the firm has a UPI id.
QByteArray buildThermalReceipt(const BusinessDocument& doc, const FirmProfile& firm, bool showUpiQr,
                               const FontTheme& theme, double widthMm);

// One summary row: the label at the left, the amount as currency at the right edge.
ElementPtr thermalLine(const QString& label, double amount);

// "1.50 KG x ₹120.00 (GST 5%)": quantity, rate and the whole-number part of the GST rate.
QString thermalRateNote(double qty, const QString& unit, double rate, double gstRate);

}  // namespace pdf
