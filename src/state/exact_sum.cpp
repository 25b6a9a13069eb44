#include "state/exact_sum.h"

#include <cmath>

namespace {
constexpr long long unitsPerRupee = 1'000'000'000;
// Beyond this many rupees a sum of many amounts could leave what the whole numbers hold.
constexpr double largest = 1e24;
}  // namespace

ExactSum ExactSum::of(double amount) {
    ExactSum s;
    if (std::isnan(amount)) s.notANumber_ = 1;
    else if (amount >= largest) s.above_ = 1;
    else if (amount <= -largest) s.below_ = 1;
    else {
        // The whole rupees exactly, then the fraction (also exact in binary) to the billionth.
        const double whole = std::trunc(amount);
        s.units_ = Units(whole) * unitsPerRupee + Units(std::llround((amount - whole) * double(unitsPerRupee)));
    }
    return s;
}

ExactSum& ExactSum::operator+=(const ExactSum& other) {
    units_ += other.units_;
    notANumber_ += other.notANumber_;
    above_ += other.above_;
    below_ += other.below_;
    return *this;
}

ExactSum& ExactSum::operator-=(const ExactSum& other) {
    units_ -= other.units_;
    notANumber_ -= other.notANumber_;
    above_ -= other.above_;
    below_ -= other.below_;
    return *this;
}

double ExactSum::value() const {
    if (notANumber_ != 0 || (above_ != 0 && below_ != 0)) return std::nan("");
    if (above_ != 0) return HUGE_VAL;
    if (below_ != 0) return -HUGE_VAL;
    const Units whole = units_ / unitsPerRupee;
    const Units rest = units_ % unitsPerRupee;
    return double(whole) + double(rest) / double(unitsPerRupee);
}

