/*
 * Checks the onboarding form's rules as plain functions from text to value, with no widget or
 * store. Amounts, capitals, field errors and the state lookup are tested one at a time, and the
 * last test passes a whole set of texts through details(), which combines trimming, upper case and
 * the amount. The error functions return an optional: empty means the text is accepted, otherwise
 * it holds the message to show.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "screens/onboarding/onboarding_form.h"

namespace {

struct CashCase {
    const char* name;
    const char* text;
    double amount;
};
// GoogleTest prints parameters through this operator, so a failing case is reported by its name.
std::ostream& operator<<(std::ostream& os, const CashCase& c) { return os << c.name; }

class OpeningCash : public ::testing::TestWithParam<CashCase> {};

TEST_P(OpeningCash, ReadsTheTypedAmount) {
    EXPECT_DOUBLE_EQ(OnboardingForm::openingCash(QString::fromUtf8(GetParam().text)), GetParam().amount);
}

// The amount is always a usable number: text that can't be read and negatives give 0, and anything
// above 100000000000 is cut to that limit. "1e400" is too big for a double, yet it ends at the
// limit rather than at 0; "NaN" must give 0. The case names become parts of test names, so they
// have to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Onboarding, OpeningCash,
    ::testing::Values(CashCase{"zero", "0", 0}, CashCase{"empty", "", 0}, CashCase{"negativeGivesZero", "-250", 0},
                      CashCase{"notANumber", "five hundred", 0}, CashCase{"groupedDigitsAreNoNumber", "1,500", 0},
                      CashCase{"paise", " 1500.50 ", 1500.5}, CashCase{"exponent", "2e3", 2000},
                      CashCase{"aboveTheLimitIsClamped", "250000000000", 100000000000.0},
                      CashCase{"infinityIsClamped", "Infinity", 100000000000.0},
                      CashCase{"overflowIsClamped", "1e400", 100000000000.0},
                      CashCase{"negativeInfinityGivesZero", "-Infinity", 0},
                      CashCase{"notANumberWordCountsZeroNotTheMaximum", "NaN", 0},
                      CashCase{"leadingDot", ".5", 0.5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OnboardingValidation, OpeningCashThatIsNoNumberIsRefused) {
    // Blank text is accepted here and counts as 0, so the opening cash may be left out.
    for (const char* fine : {"", "  ", "0", "5000", " 1500.50 ", "2e3", ".5"})
        EXPECT_FALSE(OnboardingForm::openingCashError(QString::fromUtf8(fine))) << fine;
    // Stricter than openingCash(): "Infinity" and "1e400" are clamped to the limit there but
    // refused here, so an accepted text and a readable amount are separate questions.
    for (const char* bad : {"abc", "five hundred", "12abc", "1,500", "Infinity", "NaN", "1e400"})
        EXPECT_EQ(OnboardingForm::openingCashError(QString::fromUtf8(bad)),
                  QStringLiteral("Enter the opening cash in digits, e.g. 5000"))
            << bad;
    // A negative amount is a proper number, so it gets its own message instead of the one about
    // digits.
    EXPECT_EQ(OnboardingForm::openingCashError(QStringLiteral("-250")), QStringLiteral("Opening cash cannot be below 0"));
}

TEST(OnboardingCapitals, NamesTakeACapitalAtEachWordAndTheGstinEveryLetter) {
    struct Case {
        const char* typed;
        const char* words;
        const char* letters;
    };
    // Just the first character of a word is raised and the rest stays as typed: "mcDonald" keeps
    // its inner D, and the apostrophe in "o'neil" doesn't start a new word. A word that begins
    // with a digit is left alone, and repeated blanks are kept, so the text never changes length.
    for (const Case& c : {Case{"sri test traders", "Sri Test Traders", "SRI TEST TRADERS"},
                          Case{"  two  spaces", "  Two  Spaces", "  TWO  SPACES"},
                          Case{"mcDonald o'neil", "McDonald O'neil", "MCDONALD O'NEIL"},
                          Case{"27aapfu0939f1zv", "27aapfu0939f1zv", "27AAPFU0939F1ZV"},
                          Case{"", "", ""}}) {
        EXPECT_EQ(OnboardingForm::capitalisedWords(QString::fromUtf8(c.typed)).toStdString(), c.words);
        EXPECT_EQ(OnboardingForm::capitalisedLetters(QString::fromUtf8(c.typed)).toStdString(), c.letters);
    }
    // Full Unicode upper case turns ß into SS, which would make this 7 characters; the function
    // has to work letter by letter to stay at 6.
    EXPECT_EQ(OnboardingForm::capitalisedLetters(QStringLiteral("straße")).size(), 6);  // same length: the cursor stays
}

TEST(OnboardingValidation, BusinessNameOfBlanksIsRefused) {
    EXPECT_EQ(OnboardingForm::businessNameError(QStringLiteral("   ")), QStringLiteral("Enter your business name"));
    EXPECT_FALSE(OnboardingForm::businessNameError(QStringLiteral("Anu")).has_value());
}

TEST(OnboardingValidation, EmailNeedsOneAtAndADotAfterItWithoutBlanks) {
    EXPECT_EQ(OnboardingForm::emailError(QStringLiteral("  ")), QStringLiteral("Enter your email ID"));
    // One broken rule for each text: no dot after the at sign, two at signs, a blank inside, a dot
    // at the very end, and nothing before the at sign.
    for (const char* bad : {"owner@shop", "a@b@c.in", "own er@shop.in", "owner@shop.", "@shop.in"})
        EXPECT_EQ(OnboardingForm::emailError(QString::fromUtf8(bad)), QStringLiteral("Enter a valid email ID")) << bad;
    // Blanks around the address don't count against it; details() trims them before the value is
    // used.
    EXPECT_FALSE(OnboardingForm::emailError(QStringLiteral(" owner@shop.in ")).has_value());
}

TEST(OnboardingStates, SortedPlainlyWithoutDuplicates) {
    const QStringList names = OnboardingForm::stateNames();
    EXPECT_EQ(names.size(), 37);
    const int ap = int(names.indexOf(QStringLiteral("Andhra Pradesh")));
    // indexOf gives -1 when the name is absent, and ap + 1 would then quietly read the first
    // entry.
    ASSERT_GE(ap, 0);
    EXPECT_EQ(names.value(ap + 1), QStringLiteral("Andhra Pradesh (Old)"));
    // Plain QString order, by character code and not by locale. A name that is a prefix of another
    // comes first, which is why the "(Old)" entry directly follows.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

TEST(OnboardingStates, GstinPicksTheStateOnlyForAKnownCode) {
    // The first two digits decide, so "28" is enough before the rest is typed. An unlisted code
    // such as 25, or a single digit, gives no state, and the caller can then keep the present
    // choice.
    EXPECT_EQ(OnboardingForm::stateForGstin(QStringLiteral("36ABCDE")), QStringLiteral("Telangana"));
    EXPECT_EQ(OnboardingForm::stateForGstin(QStringLiteral("28")), QStringLiteral("Andhra Pradesh (Old)"));
    EXPECT_FALSE(OnboardingForm::stateForGstin(QStringLiteral("25ABC")).has_value());
    EXPECT_FALSE(OnboardingForm::stateForGstin(QStringLiteral("3")).has_value());
}

TEST(OnboardingDetails, TextsAreTrimmedAndTheGstinUpperCased) {
    OnboardingForm::Texts t;
    t.businessName = QStringLiteral("  Sri Lakshmi Traders & Co. ");
    t.gstin = QStringLiteral(" 36abcde1234f1z5");
    t.email = QStringLiteral(" owner@shop.in ");
    t.ownerName = QStringLiteral(" Anu ");
    t.openingCash = QStringLiteral("5000");
    t.state = QStringLiteral("Telangana");
    const auto d = OnboardingForm::details(t);
    EXPECT_EQ(d.businessName, QStringLiteral("Sri Lakshmi Traders & Co."));
    EXPECT_EQ(d.gstin, QStringLiteral("36ABCDE1234F1Z5"));
    EXPECT_EQ(d.email, QStringLiteral("owner@shop.in"));
    EXPECT_EQ(d.ownerName, QStringLiteral("Anu"));
    EXPECT_DOUBLE_EQ(d.openingCash, 5000);
    // The test sets neither a tagline nor a business type, so these two values are the defaults.
    EXPECT_EQ(d.tagline, QStringLiteral("GST Billing, Inventory & Accounting"));
    EXPECT_EQ(d.businessType, QStringLiteral("Retail & Wholesale Store"));
    EXPECT_EQ(d.state, QStringLiteral("Telangana"));
}

}  // namespace
