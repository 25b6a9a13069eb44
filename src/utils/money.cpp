#include "utils/money.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace Money {

double roundPaise(double rupees) {
    if (!std::isfinite(rupees)) return rupees;
    // From 2^52 on every double is whole; scaling by 100 could only overflow to infinity.
    if (std::fabs(rupees) >= 4503599627370496.0) return rupees;
    return std::round(rupees * 100) / 100;
}

double roundRupees(double rupees) {
    if (!std::isfinite(rupees)) return rupees;
    return std::round(rupees);
}

namespace {
std::string fixed(double value, int decimals) {
    const int n = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    std::string out(static_cast<std::size_t>(n), '\0');
    std::snprintf(out.data(), out.size() + 1, "%.*f", decimals, value);
    return out;
}

// Adds one unit in the last place of a fixed-decimal magnitude text ("12.99" -> "13.00").
std::string bumpLastDigit(std::string digits) {
    int i = static_cast<int>(digits.size()) - 1;
    for (; i >= 0; --i) {
        char& c = digits[static_cast<std::size_t>(i)];
        if (c == '.') continue;
        if (c == '9') {
            c = '0';
            continue;
        }
        ++c;
        return digits;
    }
    return "1" + digits;
}
}  // namespace

QString toFixedHalfAway(double value, int decimals) {
    if (std::isnan(value)) return QStringLiteral("NaN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (decimals < 0) decimals = 0;
    const bool negative = std::signbit(value) && value != 0;
    const double magnitude = std::fabs(value);
    std::string result = fixed(magnitude, decimals);
    // Only an exact tie can round the wrong way; one more digit tells whether it may be one.
    const std::string longer = fixed(magnitude, decimals + 1);
    if (!longer.empty() && longer.back() == '5') {
        const std::string exact = fixed(magnitude, 1100);  // every double's expansion fits
        const std::size_t point = exact.find('.');
        const std::size_t tieDigit = point + 1 + static_cast<std::size_t>(decimals);
        bool isTie = exact[tieDigit] == '5';
        for (std::size_t k = tieDigit + 1; isTie && k < exact.size(); ++k) isTie = exact[k] == '0';
        if (isTie) {
            std::string truncated = exact.substr(0, decimals == 0 ? point : tieDigit);
            result = bumpLastDigit(truncated);
        }
    }
    QString text = QString::fromStdString(result);
    if (negative) {
        bool allZero = true;
        for (QChar c : text) allZero = allZero && (c == u'0' || c == u'.');
        if (!allZero) text.prepend(u'-');
    }
    return text;
}

bool fitsInt64(double value) {
    return std::isfinite(value) && value > -9223372036854775808.0 && value < 9223372036854775808.0;
}

}  // namespace Money
