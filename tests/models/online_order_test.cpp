/*
 * Checks the JSON form of online orders, the moment an order takes as its date, and the copy made
 * when an order is converted. Cases for the shared parameterised suites come first, each pairing
 * readWrite for OnlineOrder with JSON text and, where needed, a key and an expected value. Two
 * plain tests follow: one swaps the application clock around construction, the other compares
 * copies with hand-edited JSON. The storefront order constant serves both the round trip and the
 * copy test, so changing it affects both.
 */
#include <gtest/gtest.h>

#include "models/online_order.h"
#include "record_test_support.h"

using namespace JsonIo;
using RecordTest::readWrite;

namespace {
// The amounts are consistent: 2 x 450.5 = 901, line totals 946.05 + 10 give the subtotal 956.05,
// and the 40 delivery fee brings 996.05. The first lineTotal is 901 x 1.05; adding the two rounded
// tax halves of 22.53 would give 946.06, so a reader that rebuilt totals that way would fail the
// round trip. The \n in the address sits in a raw string, so it reaches the JSON parser as an
// escape and becomes a line break there.
constexpr const char* storefrontOrder = R"({"id": "ord_1766000000000", "firmId": "firm_2",
    "orderNumber": "WEB-1766000", "customerName": "Anil Kumar", "customerPhone": "98450 11111",
    "customerAddress": "Flat 4, Indiranagar\nBengaluru", "date": "2026-03-31T23:59:59.999001", "items": [
        {"id": "web_it_4", "itemId": "it_4", "name": "Gita Press Ramayan", "hsnSac": "4901", "isService": false,
         "qty": 2.0, "unit": "PCS", "conversionToBase": 1.0, "rate": 450.5, "mrp": 499.0, "discountPercent": 0.0,
         "discountAmount": 0.0, "gstRate": 5.0, "cessRate": 0.0, "taxableAmount": 901.0, "cgst": 22.53,
         "sgst": 22.53, "igst": 0.0, "cess": 0.0, "lineTotal": 946.05, "purchaseCostAtSale": 0.0, "batchNo": "",
         "expiryDate": null, "serialNumbers": [], "godownId": ""},
        {"id": "web_it_1", "itemId": "it_1", "name": "Bookmark", "hsnSac": "", "isService": false, "qty": 1.0,
         "unit": "PCS", "conversionToBase": 1.0, "rate": 10.0, "mrp": 0.0, "discountPercent": 0.0,
         "discountAmount": 0.0, "gstRate": 0.0, "cessRate": 0.0, "taxableAmount": 10.0, "cgst": 0.0, "sgst": 0.0,
         "igst": 0.0, "cess": 0.0, "lineTotal": 10.0, "purchaseCostAtSale": 0.0, "batchNo": "",
         "expiryDate": null, "serialNumbers": [], "godownId": ""}],
    "subtotal": 956.05, "deliveryFee": 40.0, "grandTotal": 996.05, "status": "pending", "convertedDocId": "",
    "notes": ""})";
}  // namespace

// The second order stores an empty firmId, which must come back empty; only a missing one turns
// into firm_1. Its date ends in Z and has to stay in UTC, while the first order's date is local
// and keeps its microseconds.
INSTANTIATE_TEST_SUITE_P(Orders, StoredFormRoundTrip, ::testing::Values(
    FormCase{"storefront order with two lines", readWrite<OnlineOrder>(), storefrontOrder},
    FormCase{"converted test order placed in UTC", readWrite<OnlineOrder>(), R"({"id": "ord_2", "firmId": "",
        "orderNumber": "WEB-2", "customerName": "", "customerPhone": "", "customerAddress": "",
        "date": "2026-04-01T04:00:00.250Z", "items": [], "subtotal": 0.0, "deliveryFee": 0.0, "grandTotal": 0.0,
        "status": "converted", "convertedDocId": "doc_9", "notes": "Call first"})"}),
    RecordTest::caseName<FormCase>);

// An order without a date is taken as placed now, which the clock used for these cases puts at
// 09:30 on 1 April 2026.
INSTANTIATE_TEST_SUITE_P(Orders, EmptyMapDefaults, ::testing::Values(
    DefaultsCase{"pending order of firm_1 placed now", readWrite<OnlineOrder>(), R"({"id": "", "firmId": "firm_1",
        "orderNumber": "", "customerName": "", "customerPhone": "", "customerAddress": "",
        "date": "2026-04-01T09:30:00.000", "items": [], "subtotal": 0.0, "deliveryFee": 0.0, "grandTotal": 0.0,
        "status": "pending", "convertedDocId": "", "notes": ""})"}),
    RecordTest::caseName<DefaultsCase>);

// A line that is not a map is blamed on items, while a line with a text quantity is blamed on qty,
// the key inside it. A numeric date fails outright, unlike unreadable date text, which falls back
// to now.
INSTANTIATE_TEST_SUITE_P(Orders, WrongKindFailsRead, ::testing::Values(
    WrongKindCase{"numeric customer phone", readWrite<OnlineOrder>(), R"({"customerPhone": 9845011111})",
                  "customerPhone"},
    WrongKindCase{"grand total in text", readWrite<OnlineOrder>(), R"({"grandTotal": "996.05"})", "grandTotal"},
    WrongKindCase{"delivery fee as a flag", readWrite<OnlineOrder>(), R"({"deliveryFee": false})", "deliveryFee"},
    WrongKindCase{"date as a number", readWrite<OnlineOrder>(), R"({"date": 1766000000000})", "date"},
    WrongKindCase{"items as a map", readWrite<OnlineOrder>(), R"({"items": {"id": "web_1"}})", "items"},
    WrongKindCase{"line that is not a map", readWrite<OnlineOrder>(), R"({"items": [5]})", "items"},
    WrongKindCase{"bad line inside the order", readWrite<OnlineOrder>(), R"({"items": [{"qty": "2"}]})", "qty"},
    WrongKindCase{"status as a number", readWrite<OnlineOrder>(), R"({"status": 1})", "status"}),
    RecordTest::caseName<WrongKindCase>);

// A null status behaves like a missing one and gives pending. Expected strings include their JSON
// quotes because they are compared as dumped text.
INSTANTIATE_TEST_SUITE_P(Orders, StoredValueReadsAs, ::testing::Values(
    ReadsAsCase{"integer subtotal is a real", readWrite<OnlineOrder>(), R"({"subtotal": 500})", "subtotal", "500.0"},
    ReadsAsCase{"date that is no date is now", readWrite<OnlineOrder>(), R"({"date": "tomorrow"})", "date",
                "\"2026-04-01T09:30:00.000\""},
    ReadsAsCase{"null status is pending", readWrite<OnlineOrder>(), R"({"status": null})", "status",
                "\"pending\""}),
    RecordTest::caseName<ReadsAsCase>);

// The date must be fixed when the object is built, not when it is first written or read.
TEST(OnlineOrderDate, BuiltWithoutADateCarriesItsConstructionMoment) {
    const DateTime moment = DateTime::local(2026, 5, 6, 7, 8, 9, 10, 11);
    AppClock::setForTesting([&] { return moment; });
    OnlineOrder order;
    // The clock jumps to 2030 after construction, so a date looked up late, in toJson or fromJson,
    // would show the wrong year.
    AppClock::setForTesting([] { return DateTime::local(2030, 1, 1); });
    const OnlineOrder back = OnlineOrder::fromJson(order.toJson());
    // Clears the override before the checks, as the first lambda refers to a local variable that
    // must not be used once the test ends.
    AppClock::setForTesting({});
    EXPECT_TRUE(order.date.sameAs(moment));
    EXPECT_TRUE(back.date.sameAs(moment));
    // Counts the keys of an order in JSON, items included; a new stored field has to raise this
    // number.
    EXPECT_EQ(order.toJson().size(), 14u);
}

// An empty change set must reproduce the order exactly, including both lines and the microseconds
// of its date.
TEST(OnlineOrderCopyWith, ConvertingChangesOnlyStatusAndInvoice) {
    RecordTest::PinnedClock clock;
    const OnlineOrder before = OnlineOrder::fromJson(RecordTest::form(storefrontOrder));
    EXPECT_EQ(dump(before.copyWith({}).toJson()), dump(before.toJson()));
    Json expected = before.toJson();
    expected["status"] = "converted";
    expected["convertedDocId"] = "doc_9";
    EXPECT_EQ(dump(before.copyWith({.status = QStringLiteral("converted"), .convertedDocId = QStringLiteral("doc_9")})
                       .toJson()),
              dump(expected));
    // Builds on the JSON already edited above, so this copy is expected to carry all three
    // changes, though it starts again from the untouched order.
    expected["firmId"] = "firm_7";
    EXPECT_EQ(dump(before.copyWith({.firmId = QStringLiteral("firm_7"), .status = QStringLiteral("converted"),
                                    .convertedDocId = QStringLiteral("doc_9")})
                       .toJson()),
              dump(expected));
}
