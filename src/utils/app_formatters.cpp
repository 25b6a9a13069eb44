/*
 * Turns numbers, dates and text into the strings the program shows or exports, and maps state
 * codes to names and back. Rupee amounts take one of two paths: below 10^12 an integer count is
 * written digit by digit, and above that a decimal string is grouped afterwards. Amounts in words
 * are built from decimal text split into Indian groups, from the right. The helpers expect
 * non-negative input, so callers take the sign off first and put it back in front. The only shared
 * state is constant tables, so calls can come in any order.
 */
#include "utils/app_formatters.h"

#include <array>
#include <cmath>
#include <string>

#include "utils/money.h"

namespace {

const QString kRupee = QStringLiteral("₹");

// "1234567.89" -> "12,34,567.89": the last three digits form one group, the rest groups of two.
QString groupIndian(const QString& unsignedFixed) {
    // The fraction keeps its point and is reattached untouched; without a point it is empty, so
    // whole rupees take the same route.
    const qsizetype point = unsignedFixed.indexOf(u'.');
    const QString whole = point < 0 ? unsignedFixed : unsignedFixed.left(point);
    const QString fraction = point < 0 ? QString() : unsignedFixed.mid(point);
    if (whole.size() <= 3) return whole + fraction;
    QString head = whole.left(whole.size() - 3);
    QString grouped = whole.right(3);
    // For "1234567", grouped starts as "567" and head as "1234". One pass gives "34,567" and "12",
    // then the last prepend gives "12,34,567". Stopping at two digits leaves head non-empty, so no
    // comma can lead the result.
    while (head.size() > 2) {
        grouped.prepend(u',').prepend(head.right(2));
        head.chop(2);
    }
    grouped.prepend(u',').prepend(head);
    return grouped + fraction;
}

// "₹12,34,567.89" from 123456789 paise (or "₹12,34,567" from rupees), written in one buffer.
QString groupedUnits(qint64 units, bool decimals, bool negative) {
    // Filled from the end backwards, because digits come out lowest first. The longest qint64 with
    // its commas, point, symbol and sign needs fewer than 30 places.
    char16_t buffer[40];
    int at = 40;
    // Units must not be negative: the remainders below would then be negative and give characters
    // that are not digits. The sign arrives separately.
    qint64 whole = units;
    if (decimals) {
        const int paise = int(units % 100);
        whole = units / 100;
        buffer[--at] = char16_t(u'0' + paise % 10);
        buffer[--at] = char16_t(u'0' + paise / 10);
        buffer[--at] = u'.';
    }
    int digits = 0;
    // The body runs at least once, so 5 paise reads "₹0.05" with a zero before the point.
    do {
        // A comma goes in once 3, 5, 7 and so on digits are written, which puts it between groups
        // and never at the far left.
        if (digits == 3 || (digits > 3 && (digits - 3) % 2 == 0)) buffer[--at] = u',';
        buffer[--at] = char16_t(u'0' + whole % 10);
        whole /= 10;
        ++digits;
    } while (whole > 0);
    buffer[--at] = u'\u20B9';
    if (negative) buffer[--at] = u'-';
    // The QString copies the characters, so it outlives the local buffer.
    return QString(reinterpret_cast<const QChar*>(buffer + at), 40 - at);
}

QString twoDigits(int n) { return QString::number(n).rightJustified(2, u'0'); }

const std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Months count from 1 and the array from 0; month must be 1 to 12.
QString monthAbbrev(int month) { return QString::fromLatin1(kMonths[static_cast<std::size_t>(month - 1)]); }

// Indexed by the number itself. Values up to nineteen are listed whole because their names don't
// follow the tens and units pattern.
const std::array<const char*, 20> kUnits = {"",        "One",     "Two",       "Three",    "Four",
                                            "Five",    "Six",     "Seven",     "Eight",    "Nine",
                                            "Ten",     "Eleven",  "Twelve",    "Thirteen", "Fourteen",
                                            "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
const std::array<const char*, 10> kTens = {"", "", "Twenty", "Thirty", "Forty", "Fifty",
                                           "Sixty", "Seventy", "Eighty", "Ninety"};

// Takes 0 to 999 and returns an empty string for 0, so callers decide what zero reads as. 342
// becomes "Three Hundred Forty Two", and 300 ends without a trailing space.
QString wordsBelowThousand(int x) {
    QString out;
    if (x > 99) {
        out += QString::fromLatin1(kUnits[static_cast<std::size_t>(x / 100)]) + QStringLiteral(" Hundred");
        if (x % 100 > 0) out += u' ';
        x %= 100;
    }
    if (x > 19) {
        out += QString::fromLatin1(kTens[static_cast<std::size_t>(x / 10)]);
        if (x % 10 > 0) out += u' ' + QString::fromLatin1(kUnits[static_cast<std::size_t>(x % 10)]);
    } else if (x > 0) {
        out += QString::fromLatin1(kUnits[static_cast<std::size_t>(x)]);
    }
    return out;
}

int smallNumber(const std::string& digits) {
    int n = 0;
    for (char c : digits) n = n * 10 + (c - '0');
    return n;
}

// Works on decimal digits rather than an integer type, so amounts far beyond 64 bits still read out.
QString wordsForWhole(std::string digits) {
    const auto firstNonZero = digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos) return QStringLiteral("Zero");
    digits.erase(0, firstNonZero);

    // Cuts up to count digits off the right end and shortens digits itself, so the order of the
    // calls below decides which group each gets. When digits run out it returns an empty string,
    // which smallNumber turns into 0.
    auto take = [&digits](std::size_t count) {
        const std::size_t n = std::min(count, digits.size());
        std::string part = digits.substr(digits.size() - n);
        digits.erase(digits.size() - n);
        return part;
    };
    // "1234567" splits into 567, 34 and 12, read as "Twelve Lakh Thirty Four Thousand Five Hundred
    // Sixty Seven".
    const int hundreds = smallNumber(take(3));
    const int thousands = smallNumber(take(2));
    const int lakhs = smallNumber(take(2));
    const std::string crores = digits;

    QStringList parts;
    // Whatever is left counts crores and may itself be long, so it is read by the same function;
    // each level drops seven digits, so this ends. The test keeps "Zero Crore" out of smaller
    // amounts.
    if (crores.find_first_not_of('0') != std::string::npos) parts << wordsForWhole(crores) + QStringLiteral(" Crore");
    if (lakhs > 0) parts << wordsBelowThousand(lakhs) + QStringLiteral(" Lakh");
    if (thousands > 0) parts << wordsBelowThousand(thousands) + QStringLiteral(" Thousand");
    if (hundreds > 0) parts << wordsBelowThousand(hundreds);
    return parts.join(u' ');
}

}  // namespace

QString AppFormatters::currency(double amount, bool decimals) {
    if (!std::isfinite(amount)) return kRupee + QStringLiteral("0.00");
    const double rounded = decimals ? Money::roundPaise(amount) : Money::roundRupees(amount);
    // Below 10^12 rupees the rounded amount is a whole number of paise to well within half a
    // paisa, so its text is that count written out; reports write tens of thousands of these.
    if (std::fabs(rounded) < 1e12) {
        // Multiplying can land just under the whole number, as 1.15 * 100 does in binary, so it is
        // rounded again rather than cut off.
        const qint64 units = std::llround(std::fabs(rounded) * (decimals ? 100 : 1));
        // A count of zero drops the sign, so "-₹0.00" is not produced.
        return groupedUnits(units, decimals, rounded < 0 && units != 0);
    }
    QString text = Money::toFixedHalfAway(rounded, decimals ? 2 : 0);
    const bool negative = text.startsWith(u'-');
    // groupIndian counts characters, so a minus left in place would turn "-123" into "-,123".
    if (negative) text.remove(0, 1);
    return (negative ? QStringLiteral("-") : QString()) + kRupee + groupIndian(text);
}

QString AppFormatters::compactCurrency(double amount) {
    if (!std::isfinite(amount)) amount = 0;  // nothing sensible to abbreviate
    const QString sign = amount < 0 ? QStringLiteral("-") : QString();
    const double a = std::fabs(amount);
    // Largest unit first, since a crore also passes the tests below it. 150000 reads "₹1.50L".
    if (a >= 10'000'000) return sign + kRupee + Money::toFixedHalfAway(a / 10'000'000, 2) + QStringLiteral("Cr");
    if (a >= 100'000) return sign + kRupee + Money::toFixedHalfAway(a / 100'000, 2) + QStringLiteral("L");
    if (a >= 1'000) return sign + kRupee + Money::toFixedHalfAway(a / 1'000, 1) + QStringLiteral("K");
    return sign + kRupee + Money::toFixedHalfAway(a, 0);
}

QString AppFormatters::date(const DateTime& value) {
    const QDate d = value.date();
    return twoDigits(d.day()) + u' ' + monthAbbrev(d.month()) + u' ' + QString::number(d.year()).rightJustified(4, u'0');
}

QString AppFormatters::dateTime(const DateTime& value) {
    const QDateTime wall = value.toQDateTime();  // one zone conversion for all the fields
    const QDate d = wall.date();
    const int hour = wall.time().hour();
    // Hours 0 and 12 both read as 12, and 13 reads as 1; AM or PM tells them apart.
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    return twoDigits(d.day()) + u' ' + monthAbbrev(d.month()) + u' ' + twoDigits(d.year() % 100) +
           QStringLiteral(", ") + twoDigits(hour12) + u':' + twoDigits(wall.time().minute()) + u' ' +
           (hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QString AppFormatters::shortDate(const DateTime& value) {
    const QDate d = value.date();
    return twoDigits(d.day()) + u'/' + twoDigits(d.month()) + u'/' + twoDigits(d.year() % 100);
}

QString AppFormatters::qty(double quantity, const QString& unit) {
    if (!std::isfinite(quantity)) quantity = 0;
    // Whole quantities lose their decimals: 3 stays "3", while 2.5 becomes "2.50".
    const bool whole = quantity == std::round(quantity);
    QString text = Money::toFixedHalfAway(quantity, whole ? 0 : 2);
    if (!unit.isEmpty()) text += u' ' + unit;
    return text;
}

QString AppFormatters::amountInWords(double amount) {
    // NaN compares false with everything, so it is caught here as well as the infinities.
    if (!std::isfinite(amount) || amount <= 0) return QStringLiteral("Zero Rupees Only");
    double rupees = std::floor(amount);
    // 1234.5 gives 1234 rupees and 50 paise. An amount such as 0.001 rounds to no paise and reads
    // "Zero Rupees Only".
    const double paiseValue = std::round((amount - rupees) * 100);  // 0 to 100
    int paise = Money::fitsInt64(paiseValue) ? static_cast<int>(paiseValue) : 0;
    if (paise >= 100) {  // 0.999 is one rupee, not a hundred paise
        rupees += 1;
        paise = 0;
    }
    // Zero decimals leave only digits in the text, which wordsForWhole requires.
    QString out = wordsForWhole(Money::toFixedHalfAway(rupees, 0).toStdString()) + QStringLiteral(" Rupees");
    if (paise < 1) return out + QStringLiteral(" Only");
    return out + QStringLiteral(" and ") + wordsBelowThousand(paise) + QStringLiteral(" Paise Only");
}

QString AppFormatters::csvEscape(const QString& field) {
    if (!field.contains(u',') && !field.contains(u'"') && !field.contains(u'\n')) return field;
    QString quoted = field;
    // Quotes inside the field are doubled before the outer pair is added, so a reader can tell
    // them from the closing one.
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

const OrderedMap<QString, QString>& AppFormatters::gstStateCodes() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Codes are text to keep the leading zero.
    static const OrderedMap<QString, QString> table = {
        {"01", "Jammu & Kashmir"},
        {"02", "Himachal Pradesh"},
        {"03", "Punjab"},
        {"04", "Chandigarh"},
        {"05", "Uttarakhand"},
        {"06", "Haryana"},
        {"07", "Delhi"},
        {"08", "Rajasthan"},
        {"09", "Uttar Pradesh"},
        {"10", "Bihar"},
        {"11", "Sikkim"},
        {"12", "Arunachal Pradesh"},
        {"13", "Nagaland"},
        {"14", "Manipur"},
        {"15", "Mizoram"},
        {"16", "Tripura"},
        {"17", "Meghalaya"},
        {"18", "Assam"},
        {"19", "West Bengal"},
        {"20", "Jharkhand"},
        {"21", "Odisha"},
        {"22", "Chhattisgarh"},
        {"23", "Madhya Pradesh"},
        {"24", "Gujarat"},
        {"26", "Dadra & Nagar Haveli and Daman & Diu"},
        {"27", "Maharashtra"},
        {"28", "Andhra Pradesh (Old)"},
        {"29", "Karnataka"},
        {"30", "Goa"},
        {"31", "Lakshadweep"},
        {"32", "Kerala"},
        {"33", "Tamil Nadu"},
        {"34", "Puducherry"},
        {"35", "Andaman & Nicobar Islands"},
        {"36", "Telangana"},
        {"37", "Andhra Pradesh"},
        {"38", "Ladakh"},
    };
    return table;
}

QString AppFormatters::stateCodeForName(const QString& stateName) {
    const QString wanted = stateName.trimmed();
    for (const auto& [code, name] : gstStateCodes()) {
        // The whole name must match, ignoring case, so "Andhra Pradesh" finds 37 and not the
        // "(Old)" entry, 28.
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) return code;
    }
    // An unknown or empty name gets Maharashtra's code, so the result alone doesn't show whether a
    // match was found.
    return QStringLiteral("27");
}

std::optional<QString> AppFormatters::stateFromGstin(const QString& gstin) {
    const QString text = gstin.trimmed().toUpper();
    if (text.size() < 2) return std::nullopt;
    // Only the first two characters are looked up; the rest of the number is not checked. A prefix
    // missing from the table, such as "25", gives nullopt.
    const auto it = gstStateCodes().find(text.left(2));
    if (it == gstStateCodes().end()) return std::nullopt;
    return it->second;
}
