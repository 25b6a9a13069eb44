/*
 * Pins the exact text AppFormatters returns for rupee amounts, dates, quantities, amounts in
 * words, CSV fields and GST state codes. A row of the table pairs a call with its expected text,
 * and one parameterised test makes the call and compares the two. The calls are stored as
 * functions and run only inside the test body, which the date rows depend on. Beside the table
 * stand a check of the state code list, one of Money::roundPaise near the top of the double range,
 * and a seeded sweep that holds currency() to the digits Money itself produces.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include <QRegularExpression>

#include "utils/app_formatters.h"
#include "utils/money.h"

namespace {

// At namespace scope, so the lambdas in the table can use it without a capture; a capture would
// stop them converting to a function pointer.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Makes a missing state visible as text. A case compares plain text only, so without the marker an
// absent state could not be told from an empty one.
QString orNone(const std::optional<QString>& value) { return value ? *value : QStringLiteral("<none>"); }

// Built on use: the test main pins the time zone only after static initialisation.
DateTime afternoon() { return DateTime::local(2026, 3, 5, 14, 7); }

struct FormatCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    // A plain function pointer, so only a lambda without captures fits. It also delays the call:
    // building the table during static initialisation stores an address and formats nothing.
    QString (*format)();
    // Matched against the UTF-8 bytes of the result, so this source must be compiled as UTF-8 for
    // the rupee sign to agree.
    const char* expected;  // UTF-8
};
// GoogleTest prints the parameter of a failed test through this; without it the message would show
// the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const FormatCase& c) { return os << c.name; }

class Formats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Formats, GiveTheFixedText) {
    // A std::string against a const char* compares contents, not addresses, and both sides print
    // readably when they differ.
    EXPECT_EQ(GetParam().format().toStdString(), GetParam().expected);
}

using F = AppFormatters;

// The rows sit where rounding, grouping or the unit changes. Grouping takes three digits from the
// right and then pairs, so 2345678.912 becomes 23,45,678.91. A compact amount is expected to take
// its unit before it is rounded: 999.5 is below 1000, gets no unit and still prints as 1000, while
// 99999 is 99.999 thousands and prints as 100.0K. In words, 99.999 leaves 99 rupees and 100 paise,
// which must carry into One Hundred. A double holds 2.675 slightly below the tie, yet 2.68 is
// expected. An unmatched state name gives 27.
INSTANTIATE_TEST_SUITE_P(AppFormatters, Formats, ::testing::Values(
    // Rupee amounts, Indian grouping.
    FormatCase{"currency_zero", [] { return F::currency(0); }, "₹0.00"},
    FormatCase{"currency_zero_no_decimals", [] { return F::currency(0, false); }, "₹0"},
    FormatCase{"currency_half_rupee_keeps_paise", [] { return F::currency(999.5); }, "₹999.50"},
    FormatCase{"currency_half_rupee_rounds_up_without_decimals", [] { return F::currency(999.5, false); }, "₹1,000"},
    FormatCase{"currency_groups_lakhs", [] { return F::currency(2345678.912); }, "₹23,45,678.91"},
    FormatCase{"currency_groups_lakhs_no_decimals", [] { return F::currency(2345678.912, false); }, "₹23,45,679"},
    FormatCase{"currency_groups_crores", [] { return F::currency(987654321); }, "₹98,76,54,321.00"},
    FormatCase{"currency_groups_crores_no_decimals", [] { return F::currency(987654321, false); }, "₹98,76,54,321"},
    FormatCase{"currency_thousand", [] { return F::currency(1000); }, "₹1,000.00"},
    FormatCase{"currency_below_thousand_has_no_comma", [] { return F::currency(100); }, "₹100.00"},
    FormatCase{"currency_negative_sign_before_rupee", [] { return F::currency(-2345.5); }, "-₹2,345.50"},
    FormatCase{"currency_negative_no_decimals_rounds_away", [] { return F::currency(-2345.5, false); }, "-₹2,346"},
    FormatCase{"currency_negative_that_rounds_to_zero_has_no_sign", [] { return F::currency(-0.001); }, "₹0.00"},
    FormatCase{"currency_rounds_paise_like_the_totals", [] { return F::currency(2.675); }, "₹2.68"},
    FormatCase{"currency_nan", [] { return F::currency(kNaN); }, "₹0.00"},
    FormatCase{"currency_nan_no_decimals", [] { return F::currency(kNaN, false); }, "₹0.00"},
    FormatCase{"currency_infinity", [] { return F::currency(kInf); }, "₹0.00"},
    FormatCase{"currency_minus_infinity_no_decimals", [] { return F::currency(-kInf, false); }, "₹0.00"},
    FormatCase{"currency_beyond_64_bits", [] { return F::currency(1e20); }, "₹10,00,00,00,00,00,00,00,00,000.00"},
    FormatCase{"currency_largest_double_stays_finite",
               [] { return F::currency(std::numeric_limits<double>::max(), false).left(5); }, "₹17,9"},
    // Short amounts.
    FormatCase{"compact_zero", [] { return F::compactCurrency(0); }, "₹0"},
    FormatCase{"compact_below_half_rupee", [] { return F::compactCurrency(999.4); }, "₹999"},
    FormatCase{"compact_rounds_into_thousand_without_unit", [] { return F::compactCurrency(999.5); }, "₹1000"},
    FormatCase{"compact_999_99", [] { return F::compactCurrency(999.99); }, "₹1000"},
    FormatCase{"compact_thousand", [] { return F::compactCurrency(1000); }, "₹1.0K"},
    FormatCase{"compact_1250_tie_rounds_away", [] { return F::compactCurrency(1250); }, "₹1.3K"},
    FormatCase{"compact_99999_stays_in_thousands", [] { return F::compactCurrency(99999); }, "₹100.0K"},
    FormatCase{"compact_lakh", [] { return F::compactCurrency(250000); }, "₹2.50L"},
    FormatCase{"compact_negative_lakh", [] { return F::compactCurrency(-250000); }, "-₹2.50L"},
    FormatCase{"compact_9999999_stays_in_lakhs", [] { return F::compactCurrency(9999999); }, "₹100.00L"},
    FormatCase{"compact_crore", [] { return F::compactCurrency(23456789); }, "₹2.35Cr"},
    FormatCase{"compact_nan", [] { return F::compactCurrency(kNaN); }, "₹0"},
    FormatCase{"compact_infinity", [] { return F::compactCurrency(-kInf); }, "₹0"},
    FormatCase{"compact_beyond_64_bits", [] { return F::compactCurrency(1e20); }, "₹10000000000000.00Cr"},
    // Dates, as held in local time.
    FormatCase{"date_pattern", [] { return F::date(afternoon()); }, "05 Mar 2026"},
    FormatCase{"date_time_pattern_12_hour", [] { return F::dateTime(afternoon()); }, "05 Mar 26, 02:07 PM"},
    FormatCase{"date_time_midnight_is_12_am", [] { return F::dateTime(DateTime::local(2026, 12, 31, 0, 5)); },
               "31 Dec 26, 12:05 AM"},
    FormatCase{"date_time_noon_is_12_pm", [] { return F::dateTime(DateTime::local(2026, 1, 9, 12, 0)); },
               "09 Jan 26, 12:00 PM"},
    FormatCase{"short_date_pattern", [] { return F::shortDate(afternoon()); }, "05/03/26"},
    FormatCase{"short_date_from_utc_value_uses_its_own_fields",
               [] { return F::shortDate(DateTime::utc(2026, 4, 1, 20, 0)); }, "01/04/26"},
    // Quantities.
    FormatCase{"qty_whole_with_unit", [] { return F::qty(3.0, "PCS"); }, "3 PCS"},
    FormatCase{"qty_fraction_without_unit", [] { return F::qty(0.333, ""); }, "0.33"},
    FormatCase{"qty_fraction_with_unit", [] { return F::qty(2.5, "PCS"); }, "2.50 PCS"},
    FormatCase{"qty_fraction_truncated_to_two", [] { return F::qty(1.234, ""); }, "1.23"},
    FormatCase{"qty_nan", [] { return F::qty(kNaN, "KG"); }, "0 KG"},
    FormatCase{"qty_beyond_64_bits", [] { return F::qty(1e20, ""); }, "100000000000000000000"},
    // Amount in words, Indian system.
    FormatCase{"words_negative", [] { return F::amountInWords(-50); }, "Zero Rupees Only"},
    FormatCase{"words_only_paise", [] { return F::amountInWords(0.5); }, "Zero Rupees and Fifty Paise Only"},
    FormatCase{"words_one_paise", [] { return F::amountInWords(0.01); }, "Zero Rupees and One Paise Only"},
    FormatCase{"words_one", [] { return F::amountInWords(1); }, "One Rupees Only"},
    FormatCase{"words_hundred_one_has_no_and", [] { return F::amountInWords(101); }, "One Hundred One Rupees Only"},
    FormatCase{"words_thousands_and_paise", [] { return F::amountInWords(2500.75); },
               "Two Thousand Five Hundred Rupees and Seventy Five Paise Only"},
    FormatCase{"words_one_lakh", [] { return F::amountInWords(100000); }, "One Lakh Rupees Only"},
    FormatCase{"words_lakhs", [] { return F::amountInWords(2345678.91); },
               "Twenty Three Lakh Forty Five Thousand Six Hundred Seventy Eight Rupees and Ninety One Paise Only"},
    FormatCase{"words_one_crore", [] { return F::amountInWords(10000000); }, "One Crore Rupees Only"},
    FormatCase{"words_crores", [] { return F::amountInWords(12345678.5); },
               "One Crore Twenty Three Lakh Forty Five Thousand Six Hundred Seventy Eight Rupees and Fifty Paise Only"},
    FormatCase{"words_thousand_crore", [] { return F::amountInWords(1e10); }, "One Thousand Crore Rupees Only"},
    FormatCase{"words_crore_crore", [] { return F::amountInWords(1e14); }, "One Crore Crore Rupees Only"},
    FormatCase{"words_paise_rounding_to_100_carry_into_rupees", [] { return F::amountInWords(0.999); },
               "One Rupees Only"},
    FormatCase{"words_carry_reaches_the_next_hundred", [] { return F::amountInWords(99.999); },
               "One Hundred Rupees Only"},
    FormatCase{"words_beyond_64_bits", [] { return F::amountInWords(1e20); }, "Ten Lakh Crore Crore Rupees Only"},
    FormatCase{"words_nan", [] { return F::amountInWords(kNaN); }, "Zero Rupees Only"},
    FormatCase{"words_infinity", [] { return F::amountInWords(kInf); }, "Zero Rupees Only"},
    // CSV fields.
    FormatCase{"csv_plain_unchanged", [] { return F::csvEscape("Notebook A4"); }, "Notebook A4"},
    FormatCase{"csv_comma_quoted", [] { return F::csvEscape("Pune, MH"); }, "\"Pune, MH\""},
    FormatCase{"csv_quote_without_comma_still_quoted", [] { return F::csvEscape("12\" ruler"); }, "\"12\"\" ruler\""},
    FormatCase{"csv_line_feed_quoted", [] { return F::csvEscape("a\nb"); }, "\"a\nb\""},
    FormatCase{"csv_carriage_return_alone_not_quoted", [] { return F::csvEscape("a\rb"); }, "a\rb"},
    FormatCase{"csv_empty_stays_empty", [] { return F::csvEscape(""); }, ""},
    // GST state codes.
    FormatCase{"state_code_ignores_case_and_blanks", [] { return F::stateCodeForName("  tamil nadu "); }, "33"},
    FormatCase{"state_code_one_word_is_no_match", [] { return F::stateCodeForName("TamilNadu"); }, "27"},
    FormatCase{"state_code_empty_defaults", [] { return F::stateCodeForName(""); }, "27"},
    FormatCase{"state_code_new_andhra", [] { return F::stateCodeForName("Andhra Pradesh"); }, "37"},
    FormatCase{"state_code_old_andhra_in_full", [] { return F::stateCodeForName("andhra pradesh (old)"); }, "28"},
    FormatCase{"state_from_gstin", [] { return orNone(F::stateFromGstin("27AAAPL1234C1Z5")); }, "Maharashtra"},
    FormatCase{"state_from_gstin_leading_blanks", [] { return orNone(F::stateFromGstin("  27AAAPL1234C1Z5")); },
               "Maharashtra"},
    FormatCase{"state_from_gstin_single_character", [] { return orNone(F::stateFromGstin("2")); }, "<none>"},
    FormatCase{"state_from_gstin_code_25_absent", [] { return orNone(F::stateFromGstin("25ABCDE")); }, "<none>"},
    FormatCase{"state_from_gstin_letters", [] { return orNone(F::stateFromGstin("ab12")); }, "<none>"}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// Codes run from 01 to 38 with one left out, which makes 37 rows. The gap also shifts the rows
// behind it: offset 24 is the 25th row and already holds 26.
TEST(GstStateCodes, HoldsThirtySevenRowsInPickerOrder) {
    const auto& table = AppFormatters::gstStateCodes();
    ASSERT_EQ(table.size(), 37u);
    EXPECT_EQ(table.begin()->first, "01");
    EXPECT_EQ(table.begin()->second, "Jammu & Kashmir");
    EXPECT_EQ((table.end() - 1)->first, "38");
    EXPECT_EQ((table.begin() + 24)->first, "26");  // no "25"
    EXPECT_FALSE(table.contains("25"));
    // A null QString sorts before any non-empty text, so the first row passes the comparison too.
    // Being strict, the comparison refuses a code listed twice as well as one out of order. Text
    // order equals number order as long as the codes have two digits.
    QString previous;
    for (const auto& [code, name] : table) {
        EXPECT_LT(previous, code);
        previous = code;
    }
}

// 1e307 times 100 is beyond the largest double, about 1.8e308, so multiplying, rounding and
// dividing back would return infinity. At this size neighbouring doubles lie far more than a paisa
// apart, so the right answer is the amount itself. -1e300 asks the same of a negative amount whose
// paise still fit.
TEST(Money, RoundPaiseKeepsHugeAmountsFinite) {
    EXPECT_EQ(Money::roundPaise(1e307), 1e307);
    EXPECT_EQ(Money::roundPaise(-1e300), -1e300);
}

}  // namespace

// Amounts below 10^12 rupees are written from their count of paise: the digits must be those of the
// exact half-away rounding, for any amount, also just beside a half paisa.
TEST(AppFormattersCurrency, CountOfPaiseMatchesTheExactRounding) {
    // The fixed seed repeats the same amounts on every run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> unit(0, 1);
    // Picked by hand: 1.125 and 123456789.125 are exact ties in binary, 1.005 and 2.675 can only
    // be held slightly below theirs, and 999999999999.995 lies where rounding up reaches 10^12.
    std::vector<double> amounts = {0.005, 0.015, 1.005, 2.675, 1.125, 999999999999.99, 999999999999.995, -0.005,
                                   -1234.565, 1e11 + 0.125, 123456789.125, 0.1 + 0.2};
    for (int i = 0; i < 20000; ++i) {
        // The exponent is uniform, not the amount, so each power of ten from 1 to 10^12 gets an
        // equal share: a draw of 0.5 gives 10^6. Drawing the amount itself would give twelve
        // digits nine times in ten.
        const double magnitude = std::pow(10.0, unit(rng) * 12);
        // Odd rounds are negative, so both signs are met over the whole range; the copy pushed
        // next stays positive.
        amounts.push_back((i % 2 ? -1 : 1) * magnitude);
        amounts.push_back(std::round(magnitude * 1000) / 1000);  // exact ties of half a paisa
    }
    for (const double x : amounts) {
        for (const bool decimals : {true, false}) {
            const double rounded = decimals ? Money::roundPaise(x) : Money::roundRupees(x);
            // The reference digits are written from the absolute value, so the sign can be checked
            // apart from them.
            QString expected = Money::toFixedHalfAway(std::fabs(rounded), decimals ? 2 : 0);
            // A sign is due only when a digit other than zero is left. For -0.005, paise give 0.01
            // with a sign and whole rupees give 0 without one.
            const bool negative = rounded < 0 && expected.contains(QRegularExpression("[1-9]"));
            QString shown = AppFormatters::currency(x, decimals);
            // ASSERT stops at the first mismatch; with EXPECT one wrong rule could report
            // thousands of amounts.
            ASSERT_EQ(shown.startsWith(u'-'), negative) << x;
            // U+20B9 is the rupee sign. Only digits and the point are left after this, so the
            // placing of the commas is checked by the table above and not here.
            shown.remove(u'-').remove(u',').remove(QChar(0x20B9));
            ASSERT_EQ(shown.toStdString(), expected.toStdString()) << x << (decimals ? " with paise" : " in rupees");
        }
    }
}
