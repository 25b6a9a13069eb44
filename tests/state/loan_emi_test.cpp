// The EMI proposal for one month of a loan, as a table of loans and what they propose.
#include <gtest/gtest.h>

#include <limits>

#include "state/loan_emi.h"

namespace {
struct EmiCase {
    // Used as the test name, so letters, digits and underscores only, and no repeats.
    const char* name;
    double principal;
    double rate;
    qint64 months;
    std::vector<double> repaid;  // principal of each instalment so far
    EmiProposal expected;
};

LoanAccount loanOf(const EmiCase& c) {
    LoanAccount loan;
    loan.id = "loan_1";
    loan.principalAmount = c.principal;
    loan.interestRateAnnual = c.rate;
    loan.tenureMonths = c.months;
    // Repayments reach the loan only as payment records, so the outstanding amount has to be
    // summed from them.
    for (double p : c.repaid) {
        LoanPaymentRecord r;
        r.principalPaid = p;
        loan.payments.push_back(r);
    }
    return loan;
}

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The principal is the whole loan over its months, 120000 / 24 = 5000, however much is repaid. The
// interest is one month on what is still owed: after 60000 repaid, 60000 at 12 % a year gives
// 7200, and a twelfth of that is 600. A debt below zero counts as zero. A result that is not
// finite becomes 0, as when 1e308 times 1e308 overflows.
const EmiCase cases[] = {
    {"BeforeAnyRepayment", 120000, 12, 24, {}, {5000, 1200}},
    {"AfterHalfRepaid", 120000, 12, 24, {30000, 30000}, {5000, 600}},
    {"FullyRepaidOwesNoInterest", 120000, 12, 24, {120000}, {5000, 0}},
    {"OverRepaidNeverNegative", 50000, 12, 10, {80000}, {5000, 0}},
    {"RoundsHalfUp", 1000, 10.5, 3, {}, {333, 9}},  // 333.33 and 8.75
    {"ZeroMonthsProposesNoPrincipal", 120000, 12, 0, {}, {0, 1200}},
    {"NegativeMonthsProposesNoPrincipal", 120000, 12, -6, {}, {0, 1200}},
    {"ZeroRateNoInterest", 24000, 0, 24, {}, {1000, 0}},
    {"InfinitePrincipalProposesZero", inf, 12, 24, {}, {0, 0}},
    {"NanRateProposesNoInterest", 120000, nan, 24, {}, {5000, 0}},
    {"OneMonthBeyondHugeFigures", 1e308, 1e308, 1, {}, {1e308, 0}},
};

class LoanEmiTest : public ::testing::TestWithParam<EmiCase> {};
}  // namespace

TEST_P(LoanEmiTest, Proposes) {
    const auto& c = GetParam();
    const auto got = LoanEmi::propose(loanOf(c));
    // Exact comparison works because the proposals are rounded to whole numbers.
    EXPECT_EQ(got.principal, c.expected.principal);
    EXPECT_EQ(got.interest, c.expected.interest);
}

INSTANTIATE_TEST_SUITE_P(Loans, LoanEmiTest, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });
