#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Splits a snapshot text into its top-level members and a list into its elements without
// building the whole document tree, which for a large data set would take several times the
// text's size in memory. Only the boundaries are found here; each piece is then parsed (and so
// validated) on its own.
namespace SnapshotScanner {
struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Member {
    std::string key;
    std::string_view value;  // the raw JSON text of the value
};

// The members of the top-level object; throws Error when the text is not one JSON object.
std::vector<Member> members(std::string_view text);
// The raw elements of a JSON array text; throws Error when it is not an array.
std::vector<std::string_view> elements(std::string_view arrayText);
bool isNull(std::string_view valueText);
}  // namespace SnapshotScanner
