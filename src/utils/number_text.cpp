/*
 * Turns typed text into a finite double, and a double back into text that reads as the same
 * number. Parsing lives in read alone: readOr adds a default to it, and exact calls it to check
 * its own output.
 */
#include "utils/number_text.h"

#include <charconv>
#include <cmath>
#include <string>

namespace NumberText {

std::optional<double> read(const QString& text) {
    const std::string trimmed = text.trimmed().toStdString();
    if (trimmed.empty()) return std::nullopt;
    const char* begin = trimmed.data();
    const char* end = begin + trimmed.size();
    if (*begin == '+') ++begin;  // a leading plus reads as the number itself
    if (begin == end || *begin == '+') return std::nullopt;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    // The ptr test refuses trailing text: "12abc" stops after 12 and gives nothing, not 12.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

double readOr(const QString& text, double fallback) { return read(text).value_or(fallback); }

QString exact(double value, int decimals) {
    if (!std::isfinite(value)) return QStringLiteral("0");
    const QString fixed = QString::number(value, 'f', decimals);
    if (read(fixed) == value) return fixed;
    char buffer[64];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? QString::fromLatin1(buffer, int(ptr - buffer)) : fixed;
}

}  // namespace NumberText
