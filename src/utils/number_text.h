#pragma once
#include <QString>
#include <optional>

// The one reader of typed numbers shared by every screen. Only finite values count: "inf", "nan"
// and figures too large for a double are text that does not parse, like any other word.
namespace NumberText {
// The number in `text` trimmed of surrounding blanks, or nothing when it is not a finite number.
std::optional<double> read(const QString& text);
// As `read`, with `fallback` for text that does not parse.
double readOr(const QString& text, double fallback = 0);
// `value` with `decimals` decimals when that text reads back as the same number, else the
// shortest text that does, so showing a stored amount and reading it again loses nothing.
QString exact(double value, int decimals);
}  // namespace NumberText
