#pragma once

#include "services/pdf/invoice_themes.h"
#include "services/pdf/pdf_layout.h"
#include "utils/ordered_map.h"

struct AppSettings;
struct BusinessDocument;
struct FirmProfile;

namespace pdf {

// One row of the HSN summary: the sums of the lines sharing a code and a GST rate.
struct HsnRow {
    QString hsn;  // "N/A" for lines without a code
    double rate = 0;
    double taxable = 0, cgst = 0, sgst = 0, igst = 0, cess = 0;
};

// Rows keyed by code and rate ("4901_5.0"), in the order the lines first bring them.
OrderedMap<QString, HsnRow> accumulateHsn(const BusinessDocument& doc);

QByteArray buildA4Invoice(const BusinessDocument& doc, const FirmProfile& firm, const AppSettings& settings,
                          const QString& copyLabel, const InvoiceThemeStyle& style, const FontTheme& theme);

}  // namespace pdf
