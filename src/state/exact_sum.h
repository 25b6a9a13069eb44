#pragma once
#include <cstdint>

// A sum of money amounts that comes out the same whatever the order the amounts were added and
// taken back in: each amount counts in billionths of a rupee, added as whole numbers. Figures
// kept up to date one record at a time then agree exactly with the same figures summed afresh.
// A value that is not a number, or is too large, makes the sum so until it is taken back.
class ExactSum {
public:
    // 128 bits hold any books' total in billionths; `__extension__` keeps pedantic warnings quiet.
    __extension__ typedef __int128 Units;

    ExactSum() = default;
    static ExactSum of(double amount);

    ExactSum& operator+=(const ExactSum& other);
    ExactSum& operator-=(const ExactSum& other);
    friend ExactSum operator+(ExactSum a, const ExactSum& b) { return a += b; }
    friend ExactSum operator-(ExactSum a, const ExactSum& b) { return a -= b; }
    bool operator==(const ExactSum&) const = default;
    bool isZero() const { return units_ == 0 && notANumber_ == 0 && above_ == 0 && below_ == 0; }
    double value() const;

private:
    Units units_ = 0;
    int notANumber_ = 0;
    int above_ = 0;  // + infinity or beyond what the sum holds
    int below_ = 0;  // - infinity or beyond
};
