#pragma once
#include <QString>
#include <optional>

#include "utils/date_time.h"
#include "utils/ordered_map.h"

// The texts every screen, PDF, CSV export and clipboard text shows for amounts, quantities and dates,
// and the GST state-code table. Fixed rules: nothing here depends on the operating system's locale.
class AppFormatters {
public:
    AppFormatters() = delete;

    // "₹23,45,678.91" (or "₹23,45,679" without decimals); "-₹2,345.50" for negatives.
    // NaN and infinities give "₹0.00" either way.
    static QString currency(double amount, bool decimals = true);
    // "₹999", "₹1.3K", "₹2.50L", "₹2.35Cr".
    static QString compactCurrency(double amount);
    static QString date(const DateTime& value);       // "05 Mar 2026"
    static QString dateTime(const DateTime& value);   // "05 Mar 26, 02:07 PM"
    static QString shortDate(const DateTime& value);  // "05/03/26"
    static QString qty(double quantity, const QString& unit);  // "2 PCS", "2.50 PCS", "1.23"
    // "Twenty Three Lakh ... Rupees and Ninety One Paise Only".
    static QString amountInWords(double amount);
    static QString csvEscape(const QString& field);

    // Two-digit GST state code to state name, in the order the pickers list them.
    static const OrderedMap<QString, QString>& gstStateCodes();
    // Code of a state name (case and surrounding blanks ignored); "27" when no state matches.
    static QString stateCodeForName(const QString& stateName);
    // State named by a GSTIN's first two characters, or nothing when they are no state's code.
    static std::optional<QString> stateFromGstin(const QString& gstin);
};
