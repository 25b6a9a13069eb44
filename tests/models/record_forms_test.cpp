/*
 * Turns the text of a record case into Json, sends it through that case's readWrite function and
 * judges what comes back by its dumped text, or by the key a RecordReadError names. The TEST_P
 * bodies name no record type themselves: INSTANTIATE_TEST_SUITE_P feeds each suite, and the
 * suite's fixture keeps the clock pinned for the whole test.
 */
#include "record_test_support.h"

using namespace JsonIo;

namespace RecordTest {
Json form(const char* text) {
    QString t = QString::fromUtf8(text);
    t.replace(QStringLiteral("@STAFF_PIN@"), QStringLiteral(TAMBERLO_DEFAULT_STAFF_PIN));
    t.replace(QStringLiteral("@LOCK_PIN@"), QStringLiteral(TAMBERLO_DEFAULT_LOCK_PIN));
    auto parsed = parse(t.toStdString());
    if (!parsed) ADD_FAILURE() << "test form is not JSON: " << text;
    // The failure above does not end the test, so the caller gets an empty object to go on with.
    return parsed ? *parsed : Json::object();
}

// GoogleTest accepts only letters, digits and underscores in a case name, so other characters are
// dropped and the next letter is raised: "numeric lock pin" gives NumericLockPin.
std::string identifier(const std::string& name) {
    std::string out;
    bool upper = true;
    for (const char ch : name) {
        if (std::isalnum(static_cast<unsigned char>(ch))) {
            out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
            upper = false;
        } else {
            upper = true;
        }
    }
    return out;
}

PinnedClock::PinnedClock() {
    // This moment must agree with nowText.
    AppClock::setForTesting([] { return DateTime::local(2026, 4, 1, 9, 30); });
}
PinnedClock::~PinnedClock() { AppClock::setForTesting({}); }
}  // namespace RecordTest

// The dumped text compares key order and number kinds (1000.0 against 1000) as well as values.
TEST_P(StoredFormRoundTrip, WritesBackEveryKeyInOrder) {
    const Json stored = RecordTest::form(GetParam().stored);
    EXPECT_EQ(dump(GetParam().readWrite(stored), 1), dump(stored, 1));
}

TEST_P(EmptyMapDefaults, ReadsTheReadingDefaults) {
    EXPECT_EQ(dump(GetParam().readWrite(Json::object()), 1), dump(RecordTest::form(GetParam().written), 1));
}

TEST_P(WrongKindFailsRead, ThrowsNamingTheKey) {
    const Json stored = RecordTest::form(GetParam().stored);
    try {
        GetParam().readWrite(stored);
        ADD_FAILURE() << "read did not fail";
    } catch (const RecordReadError& e) {
        EXPECT_EQ(e.key(), GetParam().key);
    }
}

TEST_P(StoredValueReadsAs, WritesTheValueBack) {
    const Json written = GetParam().readWrite(RecordTest::form(GetParam().stored));
    ASSERT_TRUE(written.contains(GetParam().key));
    EXPECT_EQ(dump(written[GetParam().key]), GetParam().written);
}
