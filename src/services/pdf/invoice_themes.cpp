/*
 * Answers what an invoice theme id means from fixed tables and plain comparisons, with no state
 * that changes after first use. Callers ask thermalWidthMm first; a width of 0 sends them on to
 * invoiceThemeStyle for an A4 page. The ids offered in the option table are matched again as
 * literals below, so a changed id must be changed in both places or it falls through to the
 * default look.
 */
#include "services/pdf/invoice_themes.h"

#include "services/pdf/pdf_palette.h"

const std::vector<InvoiceThemeOption>& InvoiceThemeOption::all() {
    // Built on the first call and kept for the process, so the returned reference stays valid.
    static const std::vector<InvoiceThemeOption> themes{
        {"tamberlo_signature", "Tamberlo Aurora", "Signature teal & sapphire accent", false},
        {"executive_slate", "Executive Slate", "Clean modern fintech header", false},
        {"royal_sapphire", "Royal Sapphire", "Deep cobalt SaaS frame", false},
        {"tally_grid", "Classic Grid", "Full bordered tax ledger", false},
        {"minimal_boutique", "Minimal Boutique", "Airy luxury typography", false},
        {"corporate_duotone", "Corporate Duotone", "Split banner header", false},
        {"gst_pro_detailed", "GST Pro Detailed", "Compliance-first layout", false},
        {"emerald_ledger", "Emerald Ledger", "Fresh teal-emerald accent", false},
        {"thermal_80mm", "Thermal 80mm (3\")", "POS roll receipt", true},
        {"thermal_58mm", "Thermal 58mm (2\")", "Compact mini roll", true},
    };
    return themes;
}

const QStringList& invoiceCopyLabels() {
    static const QStringList labels{"ORIGINAL FOR RECIPIENT", "DUPLICATE FOR TRANSPORTER", "TRIPLICATE FOR SUPPLIER",
                                    "EXTRA COPY"};
    return labels;
}

// The result doubles as the test for a receipt theme: non-zero means a roll.
int thermalWidthMm(const QString& themeId) {
    if (themeId == QLatin1String("thermal_80mm")) return 80;
    if (themeId == QLatin1String("thermal_58mm")) return 58;
    return 0;
}

InvoiceThemeStyle invoiceThemeStyle(const QString& themeId, quint32 accentHex) {
    using H = InvoiceThemeStyle::Header;
    using R = InvoiceThemeStyle::Rules;
    // Only the themes without an accent of their own use this colour.
    const QColor given = pdf::palette::color(accentHex);
    if (themeId == QLatin1String("tamberlo_signature")) return {pdf::palette::color(0xFF0D9488), H::Standard, R::Ruled};
    if (themeId == QLatin1String("executive_slate")) return {pdf::palette::color(0xFF0F172A), H::Standard, R::Ruled};
    // "royal_indigo" is an older id of the same look; the preview no longer offers it.
    if (themeId == QLatin1String("royal_sapphire") || themeId == QLatin1String("royal_indigo"))
        return {pdf::palette::color(0xFF0F3D75), H::Standard, R::Ruled};
    if (themeId == QLatin1String("tally_grid")) return {given, H::Standard, R::FullGrid};
    if (themeId == QLatin1String("minimal_boutique")) return {given, H::Minimal, R::Ruled};
    if (themeId == QLatin1String("corporate_duotone")) return {given, H::Duotone, R::Ruled};
    if (themeId == QLatin1String("emerald_ledger")) return {pdf::palette::color(0xFF059669), H::Standard, R::Ruled};
    // "gst_pro_detailed" has no branch above and gets its look here, as an unknown id does.
    return {given, H::Standard, R::Ruled};
}
