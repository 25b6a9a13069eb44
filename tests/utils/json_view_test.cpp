/*
 * Holds JsonViewDocument to JsonIo::parse, the general reader, which serves as the reference. The
 * tests climb from whether a text is accepted at all, through single texts, numbers and keys, to
 * whole records that T::fromJson builds from either reader. Records are compared as dumped JSON,
 * and a refusal becomes a string with the key in it, so success and failure go through the same
 * comparison. The last test repeats lookups on one parsed view, because an earlier find must not
 * change what a later one returns.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "models/banking.h"
#include "models/business_document.h"
#include "models/inventory_item.h"
#include "models/online_order.h"
#include "models/party.h"
#include "models/payment_record.h"
#include "models/stock_adjustment.h"
#include "utils/clock.h"
#include "utils/json_io.h"
#include "utils/json_view.h"

namespace {
// Stays in the unnamed namespace: json_text_share_test.cpp has a TextCase with other members, and
// two such types with external linkage would break the one-definition rule.
struct TextCase {
    const char* name;
    // A std::string and not a const char*, because some cases carry a NUL byte that would end a C
    // string early.
    std::string text;
};
std::ostream& operator<<(std::ostream& os, const TextCase& c) { return os << c.name; }

// What the general reader accepts, the view accepts, and the other way round.
class JsonViewParse : public ::testing::TestWithParam<TextCase> {};

TEST_P(JsonViewParse, AcceptsExactlyWhatTheGeneralReaderAccepts) {
    JsonViewDocument view;
    // The table holds no expected outcome. The general reader decides it, so a case name such as
    // "utf8_ok" is a description that nothing checks.
    const bool general = JsonIo::parse(GetParam().text).has_value();
    EXPECT_EQ(view.parse(GetParam().text), general) << GetParam().text;
}

// Limits come in neighbouring pairs: 512 and 513 nested lists, and 18446744073709551615, the
// largest unsigned 64-bit number, next to the one above it. The NUL cases pass their length, since
// the text would otherwise stop at the NUL: seven bytes of object, the NUL, four of junk and the
// literal's own closing NUL make 13.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonViewParse,
    ::testing::Values(TextCase{"object", R"({"a":1,"b":[true,false,null],"c":{"d":"e"}})"},
                      TextCase{"spaces", " \n\t{ \"a\" : [ 1 , 2 ] }\r\n"}, TextCase{"empty_object", "{}"},
                      TextCase{"empty_list", "[]"}, TextCase{"escapes", R"(["\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00"])"},
                      TextCase{"numbers", "[0,-0,5,-5,5.25,-1e3,2E+2,18446744073709551615,18446744073709551616,-9223372036854775809]"},
                      TextCase{"cut_short", R"({"a":1)"}, TextCase{"trailing_comma", "[1,]"}, TextCase{"bare_word", "[tru]"},
                      TextCase{"bad_escape", R"(["\x"])"}, TextCase{"lone_surrogate", R"(["\ud800"])"},
                      TextCase{"low_surrogate_first", R"(["\udc00\ud800"])"}, TextCase{"leading_zero", "[01]"},
                      TextCase{"bare_point", "[1.]"}, TextCase{"bare_exponent", "[1e]"},
                      TextCase{"control_character", std::string("[\"a\x01b\"]")}, TextCase{"text_after", "{} {}"},
                      TextCase{"key_not_text", "{1:2}"}, TextCase{"missing_colon", R"({"a" 1})"}, TextCase{"nothing", ""},
                      TextCase{"too_deep", std::string(600, '[') + std::string(600, ']')},
                      TextCase{"deepest_allowed", std::string(512, '[') + std::string(512, ']')},
                      TextCase{"one_too_deep", std::string(513, '[') + std::string(513, ']')},
                      TextCase{"deep", std::string(300, '[') + std::string(300, ']')},
                      // Both refuse text that is not well-formed UTF-8 and anything after the value.
                      TextCase{"utf8_ok", "[\"\xE0\xA4\x95\xF0\x9F\x98\x80\"]"},
                      TextCase{"utf8_stray_continuation", "[\"a\x80\"]"},
                      TextCase{"utf8_cut_short", "[\"\xE0\xA4\"]"},
                      TextCase{"utf8_overlong", "[\"\xC0\xAF\"]"},
                      TextCase{"utf8_surrogate", "[\"\xED\xA0\x80\"]"},
                      TextCase{"utf8_beyond_last", "[\"\xF4\x90\x80\x80\"]"},
                      TextCase{"utf8_in_key", "{\"n\xFFme\":1}"},
                      TextCase{"nul_after", std::string("{\"a\":1}\0junk", 13)},
                      TextCase{"nul_alone_after", std::string("[1]\0", 4)},
                      TextCase{"byte_order_mark", "\xEF\xBB\xBF{}"},
                      TextCase{"beyond_double", "[1e400]"}, TextCase{"beyond_double_negative", "[-1.5e309]"},
                      TextCase{"below_double", "[1e-400]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonView, ReadsWhatTheGeneralReaderReadsFromOddButValidText) {
    // A key written with escapes is the same key; a number too small for a double is zero, with its sign.
    const std::string text = R"({"n\u0061me":"Asha","tiny":-1e-400,"small":1e-400,"name":"Bala","n\u0061me":"Gopal"})";
    JsonViewDocument view;
    ASSERT_TRUE(view.parse(text));
    const auto general = JsonIo::parse(text);
    ASSERT_TRUE(general);
    ASSERT_TRUE(view.root().find("name"));
    // The key occurs three times, twice with an escaped letter, and the last one wins, so both
    // readers must give "Gopal". A view that compared the raw bytes of keys would stop at "Bala".
    EXPECT_EQ(view.root().find("name")->text().toStdString(), (*general)["name"].get<std::string>());
    // Compared as dumped text because -0.0 == 0.0 holds for doubles, so comparing the numbers
    // would not notice a lost sign.
    EXPECT_EQ(JsonIo::dump(Json(view.root().find("tiny")->real())), JsonIo::dump((*general)["tiny"]));
    EXPECT_EQ(JsonIo::dump(Json(view.root().find("tiny")->real())), "-0.0");
    EXPECT_EQ(JsonIo::dump(Json(view.root().find("small")->real())), "0.0");
}

TEST(JsonView, ReadsTextsNumbersAndKeysAsTheGeneralReader) {
    JsonViewDocument doc;
    // The raw string leaves the backslashes to the JSON reader. "big" is 2^64, one more than an
    // unsigned 64-bit integer can hold, and is therefore expected as a floating-point number.
    ASSERT_TRUE(doc.parse(R"({"t":"a\"b\u00e9\ud83d\ude00","u":7,"i":-7,"r":7.5,"big":18446744073709551616,"k\n":1,"t":"last"})"));
    const JsonView& root = doc.root();
    ASSERT_TRUE(root.is_object());
    EXPECT_EQ(root.find("t")->text(), QStringLiteral("last"));  // the last of equal keys counts
    EXPECT_TRUE(root.find("u")->is_number_unsigned());
    EXPECT_EQ(root.find("u")->unsignedInteger(), 7u);
    EXPECT_TRUE(root.find("i")->is_number_integer());
    EXPECT_FALSE(root.find("i")->is_number_unsigned());
    EXPECT_EQ(root.find("i")->integer(), -7);
    EXPECT_TRUE(root.find("r")->is_number_float());
    EXPECT_TRUE(root.find("big")->is_number_float());
    // Positions count every member as written, from zero, and the first "t" keeps its place
    // although find() passes over it: t, u, i, r, big, then this key at 5.
    EXPECT_EQ(root.key(5), QStringLiteral("k\n"));
    // A missing key gives end(), so callers must compare with that before they follow the pointer.
    EXPECT_EQ(root.find("missing"), root.end());
    // The escaped text above is hidden by the later "t", so it is parsed again on its own. The
    // document is used again here, and root is not touched after this point.
    ASSERT_TRUE(doc.parse(R"(["a\"b\u00e9\ud83d\ude00"])"));
    // The surrogate pair d83d de00 has to join into one character: 0x10000 + 0x3D * 0x400 + 0x200
    // = 0x1F600.
    EXPECT_EQ(doc.root().element(0).text(), QString::fromUtf8("a\"b\u00e9\U0001F600"));
}

// Every record read through the view equals the one the general reader makes, and a record the
// general reader refuses is refused naming the same key.
template <class T>
void expectSameRecord(const std::string& text) {
    // ASSERT leaves only this helper, so after a failure the calling test still goes on to its
    // next record.
    const auto general = JsonIo::parse(text);
    ASSERT_TRUE(general) << text;
    JsonViewDocument view;
    ASSERT_TRUE(view.parse(text)) << text;
    // Each ends up as either the dumped record or "refused: " with the key. One comparison then
    // catches a differing field, a refusal by one reader only, and refusals over different keys.
    std::string generalResult, viewResult;
    try {
        generalResult = JsonIo::dump(T::fromJson(*general).toJson());
    } catch (const RecordReadError& e) {
        generalResult = "refused: " + e.key();
    }
    try {
        // Written out with the same toJson and dump as the other record, so a difference can only
        // come from the reading. The view and the text it was parsed from both stay alive until
        // then.
        viewResult = JsonIo::dump(T::fromJson(view.root()).toJson());
    } catch (const RecordReadError& e) {
        viewResult = "refused: " + e.key();
    }
    EXPECT_EQ(viewResult, generalResult) << text;
}

// Fixes the time AppClock gives for as long as the object lives. The destructor hands over an
// empty value in its place, also when an assertion leaves the test early, so the fixed time does
// not stay behind for later tests.
struct PinnedClock {
    PinnedClock() { AppClock::setForTesting([] { return DateTime::local(2026, 4, 10, 11, 30); }); }
    ~PinnedClock() { AppClock::setForTesting({}); }
};
}  // namespace

TEST(JsonViewRecords, EveryViewReaderMatchesTheGeneralOne) {
    // Must be a named object: a temporary would be destroyed at the end of this line. Each record
    // is read twice, and whatever asks AppClock during the two readings gets the same time.
    PinnedClock clock;
    // A full bill and a nearly empty one come first, then records with one odd value each: text
    // for a number, a list holding a number, an object for a list, a fraction, and
    // 9223372036854775808, one more than a signed 64-bit integer can hold.
    const std::vector<std::string> documents = {
        R"({"id":"d1","firmId":"f","docType":"posBill","date":"2026-02-02T10:30:00.000","dueDate":null,"partyId":"p\u00e9",
            "items":[{"id":"l1","itemId":"it","qty":2,"rate":100.5,"gstRate":18,"serialNumbers":["s1","s2"],"expiryDate":"2027-01-01T00:00:00.000Z"}],
            "additionalCharges":[{"name":"Freight","amount":50}],"splitPayments":{"Cash":10,"UPI":5.5},"isRecurring":true,
            "loyaltyPointsEarned":3,"eWayBillDate":"2026-02-03"})",
        R"({"id":"d2"})",
        R"({"id":"d3","docType":"unknownKind","items":null})",
        R"({"id":"d4","grandTotal":"12"})",
        R"({"id":"d5","items":[1]})",
        R"({"id":"d6","items":{"a":1}})",
        R"({"id":"d7","loyaltyPointsEarned":1.5})",
        R"({"id":"d8","loyaltyPointsEarned":9223372036854775808})",
        R"({"id":"d9","isInterState":"yes"})",
        R"({"id":"d10","date":12})",
        R"({"id":"d11","splitPayments":{"Cash":"x"}})"};
    for (const auto& text : documents) expectSameRecord<BusinessDocument>(text);
    expectSameRecord<PaymentRecord>(
        R"({"id":"pay","type":"payment_in","partyId":"p","amount":100,"date":"2026-02-03T11:00:00.000Z","linkedDocIds":{"d1":40,"d2":60.5}})");
    // A list where the record above has an object, so the two readers must also agree on a
    // container of the wrong kind.
    expectSameRecord<PaymentRecord>(R"({"id":"pay","linkedDocIds":[1]})");
    expectSameRecord<InventoryItem>(
        R"({"id":"it","name":"Rice \"basmati\"","godownStock":{"gd_1":4,"gd_2":-1.5},"batches":[{"batchNo":"B1","qty":3,"expiryDate":"2027-01-01T00:00:00.000"}],
            "serials":[{"serialNo":"S1","status":"sold"}],"onlinePrice":null,"currentStock":12.5})");
    expectSameRecord<InventoryItem>(R"({"id":"it","onlinePrice":"free"})");
    expectSameRecord<Party>(R"({"id":"p","name":"Ravi","customFields":{"Route":"North","Day":"Mon"},"loyaltyPoints":12,"createdAt":"2026-01-01T00:00:00.000"})");
    // The wrong type sits inside the nested object here, so the key named in a refusal is compared
    // for an inner value too.
    expectSameRecord<Party>(R"({"id":"p","customFields":{"Route":1}})");
    // A key written with escapes is read by both (damaged UTF-8 is refused by both, see the texts above).
    expectSameRecord<Party>(R"({"id":"p","n\u0061me":"Ravi"})");
    expectSameRecord<StockAdjustment>(R"({"id":"sa","itemId":"it","type":"transfer","qty":2,"date":"2026-02-01T09:00:00.000"})");
    expectSameRecord<OnlineOrder>(R"({"id":"oo","customerName":"Meena","items":[{"id":"l","qty":1}],"grandTotal":99.5})");
    expectSameRecord<ChequeRecord>(R"({"id":"c","direction":"issued","dueDate":"2026-05-01T00:00:00.000","amount":10})");
    expectSameRecord<CashAdjustment>(R"({"id":"ca","type":"reduce","amount":5})");
    // The amount is a whole number written with an exponent, and both readers have to arrive at
    // the same value in the dump.
    expectSameRecord<BankTransfer>(R"({"id":"bt","fromAccountId":"a","toAccountId":"b","amount":1e2})");
}

// A key written twice: the last one counts, wherever the two sit and however the object is read.
TEST(JsonView, TheLastOfEqualKeysCountsInObjectsOfAnySize) {
    struct Case {
        std::string text;
        const char* key;
        std::int64_t expected;
    };
    std::string many = "{";
    for (int i = 0; i < 200; ++i) many += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    // Repeats k5 as the 201st member, far from its first place as the sixth, so a search that
    // stops at the first match would give 5 and not -5.
    many += "\"k5\":-5}";
    std::string unique = "{";
    // The comma goes before each member but the first, so none is left hanging before the closing
    // brace. No key repeats here, which covers a larger object without duplicates.
    for (int i = 0; i < 60; ++i) unique += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    unique += "}";
    // totalCgst and totalSgst have the same length and differ in one letter, so a match on length
    // or on the first letters would mix them up. The escaped key stands once before and once
    // behind the plain one, as both spellings must count as equal.
    const std::vector<Case> cases = {
        {R"({"a":1,"b":2,"c":3,"a":4})", "a", 4},
        {R"({"a":1,"b":2,"c":3,"a":4})", "c", 3},
        {R"({"totalCgst":1,"totalSgst":2,"totalCgst":3})", "totalCgst", 3},
        {R"({"totalCgst":1,"totalSgst":2,"totalCgst":3})", "totalSgst", 2},
        {R"({"a":1,"\u0061":2})", "a", 2},
        {R"({"\u0061":1,"a":2,"b":5})", "a", 2},
        {many, "k5", -5},
        {many, "k199", 199},
        {unique, "k0", 0},
        {unique, "k59", 59},
    };
    for (const auto& c : cases) {
        // One view serves all the lookups of a case, so whatever an earlier find left behind is
        // still there for the next; a new view per lookup would test nothing of that.
        JsonViewDocument view;
        ASSERT_TRUE(view.parse(c.text)) << c.text;
        const auto general = JsonIo::parse(c.text);
        ASSERT_TRUE(general);
        // Read in order, out of order and twice: the hint that follows the reads must not matter.
        for (const char* before : {"", "b", "k3", c.key}) {
            // The empty text means no read beforehand. The others may be absent from the object,
            // as "k3" is from the small ones, so a lookup that found nothing is also followed by a
            // real one. The last, c.key itself, reads the same key twice.
            if (*before) (void)view.root().find(before);
            const JsonView* found = view.root().find(c.key);
            ASSERT_TRUE(found) << c.text << " " << c.key;
            // The text is cut to 60 characters to keep the message short for the object with 201
            // members.
            EXPECT_EQ(found->integer(), c.expected) << c.text.substr(0, 60) << " " << c.key;
            EXPECT_EQ(found->integer(), (*general)[c.key].get<std::int64_t>());
        }
    }
}
