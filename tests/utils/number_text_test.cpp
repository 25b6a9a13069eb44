/*
 * Checks both directions between text and numbers. One table feeds strings to the reader and
 * compares its optional result, where an empty optional means the text was refused. The other
 * formats a value with a given number of decimals, compares the text, then passes it back to the
 * reader and expects the same value. A table row is named by its first field, which becomes part
 * of the test name.
 */
#include <gtest/gtest.h>

#include <limits>

#include "utils/number_text.h"

namespace {

struct ReadCase {
    const char* name;
    const char* text;
    std::optional<double> expected;
};
std::ostream& operator<<(std::ostream& os, const ReadCase& c) { return os << c.name; }

class NumberTextRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(NumberTextRead, ReadsFiniteNumbersOnly) {
    const auto& c = GetParam();
    EXPECT_EQ(NumberText::read(QString::fromUtf8(c.text)), c.expected);
}

// Names must be unique and made of letters, digits or underscores, as gtest builds test names from
// them. "1e999" is well formed but exceeds the largest double, about 1.8e308, so it is refused
// like the spelled-out infinities.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberTextRead,
    ::testing::Values(ReadCase{"Whole", "12", 12.0}, ReadCase{"Decimal", "12.50", 12.5},
                      ReadCase{"SurroundingBlanks", "  3.25 ", 3.25}, ReadCase{"Negative", "-2", -2.0},
                      ReadCase{"LeadingPlus", "+4", 4.0}, ReadCase{"LeadingDot", ".5", 0.5},
                      ReadCase{"Exponent", "1e3", 1000.0}, ReadCase{"Empty", "", std::nullopt},
                      ReadCase{"Blanks", "   ", std::nullopt}, ReadCase{"Word", "abc", std::nullopt},
                      ReadCase{"TrailingText", "12abc", std::nullopt}, ReadCase{"Inf", "inf", std::nullopt},
                      ReadCase{"Infinity", "Infinity", std::nullopt}, ReadCase{"MinusInf", "-inf", std::nullopt},
                      ReadCase{"Nan", "nan", std::nullopt}, ReadCase{"Overflow", "1e999", std::nullopt},
                      ReadCase{"DoublePlus", "++1", std::nullopt}, ReadCase{"Comma", "1,000", std::nullopt},
                      ReadCase{"Hex", "0x10", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NumberTextRead, FallbackForTextThatDoesNotParse) {
    // "nan" counts as unreadable, so the fallback 0 comes back; "7" parses, so its fallback 1 is
    // ignored.
    EXPECT_EQ(NumberText::readOr("nan", 0), 0);
    EXPECT_EQ(NumberText::readOr("x", 1), 1);
    EXPECT_EQ(NumberText::readOr("7", 1), 7);
}

struct ExactCase {
    const char* name;
    double value;
    int decimals;
    const char* text;
};
std::ostream& operator<<(std::ostream& os, const ExactCase& c) { return os << c.name; }

class NumberTextExact : public ::testing::TestWithParam<ExactCase> {};

TEST_P(NumberTextExact, ShownTextReadsBackUnchanged) {
    const auto& c = GetParam();
    const QString shown = NumberText::exact(c.value, c.decimals);
    EXPECT_EQ(shown, QString::fromUtf8(c.text));
    // Compared without tolerance: a digit lost while formatting would show up here.
    EXPECT_EQ(NumberText::read(shown), c.value);
}

// The decimals act as a minimum and not as a rounding width: 1180 with 2 is padded to "1180.00",
// while 0.075 with 1 keeps its three digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberTextExact,
    ::testing::Values(ExactCase{"WholeDiscount", 50, 0, "50"}, ExactCase{"HalfRupeeKept", 12.5, 0, "12.5"},
                      ExactCase{"PaidTwoDecimals", 1180, 2, "1180.00"},
                      ExactCase{"TcsOneDecimal", 1, 1, "1.0"}, ExactCase{"TcsQuarterKept", 0.075, 1, "0.075"},
                      ExactCase{"Paise", 99.99, 2, "99.99"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
