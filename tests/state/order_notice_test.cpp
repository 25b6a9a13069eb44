/*
 * Feeds raw JSON order rows to noticeForNewOrder, with a callback that says whether an order id is
 * already in the books. A row either yields a notice with the expected text and order id, or none
 * at all.
 */
#include <gtest/gtest.h>

#include "state/order_notice.h"

namespace {

struct NoticeCase {
    const char* name;
    const char* row;
    bool inBooks;
    const char* text;  // null: no notice
};

class NewOrderNotice : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(NewOrderNotice, OnlyForAnOrderThatWaitsAndIsNewToTheBooks) {
    const NoticeCase c = GetParam();
    const Json row = Json::parse(c.row);
    // Answers yes for ord_1 alone, so the alreadyInTheBooks case passes only if the lookup is made
    // with the row's own id.
    const auto notice = noticeForNewOrder(row, [&](const QString& id) { return c.inBooks && id == "ord_1"; });
    if (!c.text) {
        EXPECT_FALSE(notice.has_value());
        return;
    }
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(notice->text, QString::fromUtf8(c.text));
    EXPECT_EQ(notice->orderId, "ord_1");
}

// A missing status counts as waiting, a null customer name becomes "Customer" and a missing total
// prints as 0. Decimals show only when there are some: 1180 against 1180.5.
INSTANTIATE_TEST_SUITE_P(
    Rows, NewOrderNotice,
    ::testing::Values(
        NoticeCase{"pending", R"({"id":"ord_1","status":"pending","customer_name":"Meera","grand_total":1180})", false,
                   "New Online Order from Meera (₹1180)!"},
        NoticeCase{"noStatus", R"({"id":"ord_1","customer_name":"Meera","grand_total":1180.5})", false,
                   "New Online Order from Meera (₹1180.5)!"},
        NoticeCase{"noCustomer", R"({"id":"ord_1","status":"pending","customer_name":null})", false,
                   "New Online Order from Customer (₹0)!"},
        NoticeCase{"converted", R"({"id":"ord_1","status":"converted","customer_name":"Meera","grand_total":1180})",
                   false, nullptr},
        NoticeCase{"anyOtherStatus", R"({"id":"ord_1","status":"cancelled","customer_name":"Meera"})", false, nullptr},
        NoticeCase{"alreadyInTheBooks", R"({"id":"ord_1","status":"pending","customer_name":"Meera"})", true, nullptr},
        NoticeCase{"notAnObject", R"([1,2])", false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
