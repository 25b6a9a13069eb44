#pragma once
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "utils/date_time.h"
#include "utils/json_view.h"
#include "utils/ordered_map.h"

// Stored forms keep keys in field order and tell integers from reals, which Qt's JSON classes do not.
using Json = nlohmann::ordered_json;

// A stored value of the wrong kind: the whole record read fails, naming the key.
class RecordReadError : public std::runtime_error {
public:
    RecordReadError(const std::string& key, const std::string& expected);
    const std::string& key() const { return key_; }

private:
    std::string key_;
};

namespace JsonIo {
inline std::string str(const QString& s) { return s.toStdString(); }
inline QString qstr(const std::string& s) { return QString::fromStdString(s); }

// Each reader: missing key or null gives the fallback; any other kind of value throws RecordReadError.
QString readText(const Json& j, std::string_view key, const QString& fallback = {});
bool readBool(const Json& j, std::string_view key, bool fallback = false);
double readNumber(const Json& j, std::string_view key, double fallback = 0);  // integer or real
qint64 readInt(const Json& j, std::string_view key, qint64 fallback = 0);     // integers only
// A number that may be absent: missing or null gives nothing.
std::optional<double> readOptionalNumber(const Json& j, std::string_view key);
// A date that does not parse gives nothing; a value that is not text throws.
std::optional<DateTime> readOptionalDate(const Json& j, std::string_view key);
// Missing, null or unparseable text gives the current time; a value that is not text throws.
DateTime readDate(const Json& j, std::string_view key);
QStringList readTextList(const Json& j, std::string_view key);
OrderedMap<QString, double> readNumberMap(const Json& j, std::string_view key);
OrderedMap<QString, QString> readTextMap(const Json& j, std::string_view key);
OrderedMap<QString, qint64> readIntMap(const Json& j, std::string_view key);
// The object stored under a key (an empty object when missing or null); anything else throws.
const Json& readObject(const Json& j, std::string_view key);

// A list of records, each element an object read with `read`; missing or null gives an empty list.
template <class T, class ReadFn>
std::vector<T> readList(const Json& j, std::string_view key, ReadFn read) {
    std::vector<T> out;
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) return out;
    if (!it->is_array()) throw RecordReadError(std::string(key), "a list");
    out.reserve(it->size());
    for (const auto& element : *it) {
        if (!element.is_object()) throw RecordReadError(std::string(key), "a list of maps");
        out.push_back(read(element));
    }
    return out;
}

// The same readers over a parsed view, with the same results and failures.
QString readText(const JsonView& j, std::string_view key, const QString& fallback = {});
bool readBool(const JsonView& j, std::string_view key, bool fallback = false);
double readNumber(const JsonView& j, std::string_view key, double fallback = 0);
qint64 readInt(const JsonView& j, std::string_view key, qint64 fallback = 0);
std::optional<double> readOptionalNumber(const JsonView& j, std::string_view key);
std::optional<DateTime> readOptionalDate(const JsonView& j, std::string_view key);
DateTime readDate(const JsonView& j, std::string_view key);
QStringList readTextList(const JsonView& j, std::string_view key);
OrderedMap<QString, double> readNumberMap(const JsonView& j, std::string_view key);
OrderedMap<QString, QString> readTextMap(const JsonView& j, std::string_view key);
OrderedMap<QString, qint64> readIntMap(const JsonView& j, std::string_view key);

template <class T, class ReadFn>
std::vector<T> readList(const JsonView& j, std::string_view key, ReadFn read) {
    std::vector<T> out;
    const JsonView* it = j.find(key);
    if (!it || it->is_null()) return out;
    if (!it->is_array()) throw RecordReadError(std::string(key), "a list");
    out.reserve(it->size());
    for (std::size_t i = 0; i < it->size(); ++i) {
        const JsonView& element = it->element(i);
        if (!element.is_object()) throw RecordReadError(std::string(key), "a list of maps");
        out.push_back(read(element));
    }
    return out;
}

Json dateOrNull(const std::optional<DateTime>& value);
Json numberOrNull(const std::optional<double>& value);
// A list of records, each written with its own toJson.
template <class T>
Json recordList(const std::vector<T>& records) {
    Json out = Json::array();
    for (const auto& r : records) out.push_back(r.toJson());
    return out;
}
Json textList(const QStringList& values);
Json numberMap(const OrderedMap<QString, double>& values);
Json textMap(const OrderedMap<QString, QString>& values);
Json intMap(const OrderedMap<QString, qint64>& values);

// Dump that never throws on text that is not valid UTF-8 (it is replaced), so a save cannot fail on it.
std::string dump(const Json& j, int indent = -1);
// Deepest nesting of arrays and objects that `parse` accepts: copying, dumping or reading a deeper
// value recurses once a level, so a hostile text could otherwise overflow the stack.
inline constexpr int kMaxDepth = 512;
// Whether arrays and objects in `text` nest deeper than `limit` (strings are skipped; the text need not be valid).
bool nestsDeeperThan(std::string_view text, int limit);
// Parse; nothing when the text is not one JSON value (in well-formed UTF-8, with nothing but white
// space around it) or nests deeper than `kMaxDepth`. The books' parsed view takes exactly the same texts.
std::optional<Json> parse(std::string_view text);
}  // namespace JsonIo
