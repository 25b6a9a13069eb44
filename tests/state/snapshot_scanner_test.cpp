/*
 * Tests the splitting of a snapshot's JSON text into raw pieces. Malformed texts must make
 * SnapshotScanner::members throw; a well-formed object goes through members, one of its values
 * goes on through elements, and the pieces are compared as text.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "state/snapshot_scanner.h"

struct BadText {
    const char* name;
    const char* text;
};
// googletest prints a parameter through this operator; without it, the struct would be shown as
// raw bytes.
std::ostream& operator<<(std::ostream& os, const BadText& c) { return os << c.name; }

class ScannerRejects : public ::testing::TestWithParam<BadText> {};

TEST_P(ScannerRejects, TextThatIsNotOneObject) {
    EXPECT_THROW(SnapshotScanner::members(GetParam().text), SnapshotScanner::Error);
}

// The faults lie before, inside and after the object: trailing text follows a complete one, so the
// scan may not stop at the closing brace.
INSTANTIATE_TEST_SUITE_P(Snapshot, ScannerRejects,
                         ::testing::Values(BadText{"empty", ""}, BadText{"array", "[1,2]"},
                                           BadText{"not json", "hello"}, BadText{"cut short", "{\"firms\":[{\"id\":1}"},
                                           BadText{"missing colon", "{\"a\" 1}"}, BadText{"two values", "{\"a\":1 2}"},
                                           BadText{"trailing text", "{\"a\":1} x"}, BadText{"unquoted key", "{a:1}"},
                                           BadText{"unterminated text", "{\"a\":\"abc}"},
                                           BadText{"mismatched brackets", "{\"a\":[1}]}"},
                                           BadText{"trailing comma", "{\"a\":1,}"}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // Test names take no blanks, so "not json" becomes not_json. Case
                             // names must stay different after this replacement.
                             for (auto& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(SnapshotScanner, SplitsMembersAndListElementsWithoutParsingThem) {
    // Commas, brackets and an escaped quote stand inside strings, where they must not end a
    // member.
    const auto members = SnapshotScanner::members(
        " {\"version\":2, \"na\\\"me\" : \"a,}]\" ,\"firms\":[ {\"id\":\"f,1\",\"x\":[1,{\"y\":\"]\"}]} , {} ],\"n\":null}\n");
    ASSERT_EQ(members.size(), 4u);
    EXPECT_EQ(members[0].key, "version");
    EXPECT_EQ(members[0].value, "2");
    // The key is unescaped, while a value keeps its source text, quotes included.
    EXPECT_EQ(members[1].key, "na\"me");
    EXPECT_EQ(members[1].value, "\"a,}]\"");
    EXPECT_EQ(members[2].key, "firms");
    const auto elements = SnapshotScanner::elements(members[2].value);
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0], "{\"id\":\"f,1\",\"x\":[1,{\"y\":\"]\"}]}");
    EXPECT_EQ(elements[1], "{}");
    EXPECT_TRUE(SnapshotScanner::isNull(members[3].value));
    EXPECT_TRUE(SnapshotScanner::elements("[]").empty());
    // An empty list is valid, but an empty place between two commas is not.
    EXPECT_THROW(SnapshotScanner::elements("[1,,2]"), SnapshotScanner::Error);
}
