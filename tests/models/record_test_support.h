#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "utils/clock.h"
#include "utils/json_io.h"

// Every record form is checked through the same three tables: a full stored form read and written
// back unchanged, the form written for an empty map, and stored values of the wrong kind.
namespace RecordTest {
using ReadWrite = std::function<Json(const Json&)>;

template <class T>
ReadWrite readWrite() {
    return [](const Json& j) { return T::fromJson(j).toJson(); };
}

// The pinned "now" of these tests, as the forms write it.
inline constexpr const char* nowText = "2026-04-01T09:30:00.000";

// Stored-form text with the build's default PINs put in for @STAFF_PIN@ and @LOCK_PIN@.
Json form(const char* text);

// A test-name-safe version of a case's description.
std::string identifier(const std::string& name);

template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return identifier(info.param.name);
}

class PinnedClock {
public:
    PinnedClock();
    ~PinnedClock();
};
}  // namespace RecordTest

struct FormCase {
    const char* name;
    RecordTest::ReadWrite readWrite;
    const char* stored;  // every key in field order, values unlike the reading defaults
};
inline std::ostream& operator<<(std::ostream& os, const FormCase& c) { return os << c.name; }

struct DefaultsCase {
    const char* name;
    RecordTest::ReadWrite readWrite;
    const char* written;  // what an empty map is written back as
};
inline std::ostream& operator<<(std::ostream& os, const DefaultsCase& c) { return os << c.name; }

struct WrongKindCase {
    const char* name;
    RecordTest::ReadWrite readWrite;
    const char* stored;
    const char* key;  // the key the failure must name
};
inline std::ostream& operator<<(std::ostream& os, const WrongKindCase& c) { return os << c.name; }

// A stored value that reads, and how its key is then written back.
struct ReadsAsCase {
    const char* name;
    RecordTest::ReadWrite readWrite;
    const char* stored;
    const char* key;
    const char* written;
};
inline std::ostream& operator<<(std::ostream& os, const ReadsAsCase& c) { return os << c.name; }

class StoredFormRoundTrip : public ::testing::TestWithParam<FormCase> {
    RecordTest::PinnedClock clock_;
};
class EmptyMapDefaults : public ::testing::TestWithParam<DefaultsCase> {
    RecordTest::PinnedClock clock_;
};
class WrongKindFailsRead : public ::testing::TestWithParam<WrongKindCase> {
    RecordTest::PinnedClock clock_;
};
class StoredValueReadsAs : public ::testing::TestWithParam<ReadsAsCase> {
    RecordTest::PinnedClock clock_;
};
