/*
 * Checks how a payment is shared out over the documents it was asked to settle. The plan takes the
 * requests in order and limits each share to the document's balance and to what is left of the
 * payment; unusedAmount then gives the remainder.
 */
#include <gtest/gtest.h>

#include <map>

#include "money_fixtures.h"
#include "state/payment_allocation.h"

using namespace money_fixtures;

namespace {
struct AllocationCase {
    const char* name;
    double amount;
    OrderedMap<QString, double> asked;
    OrderedMap<QString, double> settled;
    double unused;
};
std::ostream& operator<<(std::ostream& os, const AllocationCase& c) { return os << c.name; }

// The open balances are 700, 500 and, after the 100 already paid on c, 200.
const std::map<QString, BusinessDocument> documents = {
    {"a", doc("a", DocType::saleInvoice, 700, 0)},
    {"b", doc("b", DocType::saleInvoice, 500, 0)},
    {"c", doc("c", DocType::saleInvoice, 300, 100)},
};
// Returns null for an unknown id, which the missing-document case relies on.
const BusinessDocument* find(const QString& id) {
    const auto it = documents.find(id);
    return it == documents.end() ? nullptr : &it->second;
}

class PlanAllocation : public ::testing::TestWithParam<AllocationCase> {};
}  // namespace

TEST_P(PlanAllocation, NeverSettlesMoreThanThePaymentBrought) {
    const auto& c = GetParam();
    const auto plan = PaymentAllocation::plan(c.amount, c.asked, find);
    // Must stop the test on a difference, since the loop moves through both lists together.
    ASSERT_EQ(plan.size(), c.settled.size());
    auto expected = c.settled.begin();
    for (const auto& [id, share] : plan) {
        EXPECT_EQ(id, expected->first);
        EXPECT_DOUBLE_EQ(share, expected->second);
        ++expected;
    }
    EXPECT_DOUBLE_EQ(PaymentAllocation::unusedAmount(c.amount, plan), c.unused);
}

// With 1000 to share, a takes 700, b the remaining 300, and c gets no entry at all. An unknown
// document has no balance to limit it, so 250 asked is cut to the payment's 100.
INSTANTIATE_TEST_SUITE_P(
    Payments, PlanAllocation,
    ::testing::Values(
        AllocationCase{"nothing_ticked", 1000, {}, {}, 1000},
        AllocationCase{"shares_within_the_amount", 1000, {{"a", 600}, {"b", 300}}, {{"a", 600}, {"b", 300}}, 100},
        AllocationCase{"balances_beyond_the_amount_filled_in_order", 1000, {{"a", 700}, {"b", 500}, {"c", 200}},
                       {{"a", 700}, {"b", 300}}, 0},
        AllocationCase{"share_above_a_balance_takes_the_balance", 1000, {{"c", 900}}, {{"c", 200}}, 800},
        AllocationCase{"missing_document_kept_within_the_amount", 100, {{"gone", 250}}, {{"gone", 100}}, 0},
        AllocationCase{"negative_share_ignored", 100, {{"a", -50}, {"b", 40}}, {{"b", 40}}, 60}),
    [](const auto& info) { return std::string(info.param.name); });
