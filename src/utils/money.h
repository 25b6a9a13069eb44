#pragma once
#include <QString>

namespace Money {
// Rupees to paise, halves away from zero. Non-finite values pass through unchanged.
double roundPaise(double rupees);
// Rupees to whole rupees, halves away from zero.
double roundRupees(double rupees);
// Fixed-decimal text of the exact binary value, halves away from zero (printf rounds exact ties to even).
// NaN gives "NaN", infinities "Infinity" / "-Infinity".
QString toFixedHalfAway(double value, int decimals);
// True when the value is finite and fits a 64-bit integer after truncation.
bool fitsInt64(double value);
}  // namespace Money
