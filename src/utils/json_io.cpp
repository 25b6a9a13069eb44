/*
 * Reads typed values out of stored JSON objects by key and turns values back into JSON for saving.
 * A key reader first calls lookup, which folds a missing key and a null into one null pointer,
 * then checks the kind of value and either converts it or throws through fail. The readers exist
 * twice, over the Json tree and over JsonView, and each pair must change together so that both
 * accept the same records. Text comes in through parse, which checks the nesting before it builds
 * a tree, and goes out through dump.
 */
#include "utils/json_io.h"

#include <limits>

#include "utils/clock.h"

// The expected part ends the sentence, as in: Stored value under "qty" is not a number. Callers
// therefore pass it with its article.
RecordReadError::RecordReadError(const std::string& key, const std::string& expected)
    : std::runtime_error("Stored value under \"" + key + "\" is not " + expected), key_(key) {}

namespace JsonIo {
namespace {
// A j that is not an object counts as one without the key. The pointer refers into j, so it holds
// only while j lives unchanged.
const Json* lookup(const Json& j, std::string_view key) {
    if (!j.is_object()) return nullptr;
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) return nullptr;
    return &*it;
}
// The noreturn mark lets numberOf and intOf end in a call to this without a return value.
[[noreturn]] void fail(std::string_view key, const char* expected) { throw RecordReadError(std::string(key), expected); }

double numberOf(const Json& v, std::string_view key) {
    if (v.is_number_float()) return v.get<double>();
    // is_number_integer is true for unsigned values too, so this test must come first: read as a
    // signed integer, 18446744073709551615 would become -1. Integers above 2^53 may be rounded to
    // the nearest double.
    if (v.is_number_unsigned()) return static_cast<double>(v.get<std::uint64_t>());
    if (v.is_number_integer()) return static_cast<double>(v.get<std::int64_t>());
    fail(key, "a number");
}

// Reals are refused even when they are whole: 5 reads, 5.0 throws.
qint64 intOf(const Json& v, std::string_view key) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        // 9223372036854775807 still passes; one more throws instead of turning negative in the
        // cast.
        if (u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) fail(key, "a 64-bit integer");
        return static_cast<qint64>(u);
    }
    if (v.is_number_integer()) return v.get<std::int64_t>();
    fail(key, "an integer");
}
}  // namespace

// An empty text counts as present and comes back empty, not as the fallback.
QString readText(const Json& j, std::string_view key, const QString& fallback) {
    const Json* v = lookup(j, key);
    if (!v) return fallback;
    if (!v->is_string()) fail(key, "text");
    return qstr(v->get_ref<const std::string&>());
}

bool readBool(const Json& j, std::string_view key, bool fallback) {
    const Json* v = lookup(j, key);
    if (!v) return fallback;
    if (!v->is_boolean()) fail(key, "a yes/no value");
    return v->get<bool>();
}

double readNumber(const Json& j, std::string_view key, double fallback) {
    const Json* v = lookup(j, key);
    return v ? numberOf(*v, key) : fallback;
}

qint64 readInt(const Json& j, std::string_view key, qint64 fallback) {
    const Json* v = lookup(j, key);
    return v ? intOf(*v, key) : fallback;
}

std::optional<double> readOptionalNumber(const Json& j, std::string_view key) {
    const Json* v = lookup(j, key);
    if (!v) return std::nullopt;
    return numberOf(*v, key);
}

std::optional<DateTime> readOptionalDate(const Json& j, std::string_view key) {
    const Json* v = lookup(j, key);
    if (!v) return std::nullopt;
    if (!v->is_string()) fail(key, "date text");
    // An empty result does not tell a missing date from text that failed to parse.
    return DateTime::parse(qstr(v->get_ref<const std::string&>()));
}

DateTime readDate(const Json& j, std::string_view key) {
    const auto value = readOptionalDate(j, key);
    // The clock is asked anew on each fallback, so two reads of the same missing date can differ
    // unless a test has pinned AppClock.
    return value ? *value : AppClock::now();
}

QStringList readTextList(const Json& j, std::string_view key) {
    QStringList out;
    const Json* v = lookup(j, key);
    if (!v) return out;
    if (!v->is_array()) fail(key, "a list of texts");
    for (const auto& e : *v) {
        // A null element fails the whole list, whereas a null under the key itself gives an empty
        // list.
        if (!e.is_string()) fail(key, "a list of texts");
        out.push_back(qstr(e.get_ref<const std::string&>()));
    }
    return out;
}

// Shared body of the map readers: valueOf converts one entry or throws, and entries are inserted
// in their stored order. V appears only in the result, so callers must name it.
template <class V, class F>
static OrderedMap<QString, V> readMap(const Json& j, std::string_view key, F valueOf) {
    OrderedMap<QString, V> out;
    const Json* v = lookup(j, key);
    if (!v) return out;
    if (!v->is_object()) fail(key, "a map");
    for (auto it = v->begin(); it != v->end(); ++it) out.insert(qstr(it.key()), valueOf(it.value()));
    return out;
}

OrderedMap<QString, double> readNumberMap(const Json& j, std::string_view key) {
    // The captured key is the map's own, so an error names the map and not the entry that was
    // wrong.
    return readMap<double>(j, key, [&](const Json& e) { return numberOf(e, key); });
}

OrderedMap<QString, QString> readTextMap(const Json& j, std::string_view key) {
    return readMap<QString>(j, key, [&](const Json& e) {
        if (!e.is_string()) fail(key, "a map of texts");
        return qstr(e.get_ref<const std::string&>());
    });
}

OrderedMap<QString, qint64> readIntMap(const Json& j, std::string_view key) {
    return readMap<qint64>(j, key, [&](const Json& e) { return intOf(e, key); });
}

const Json& readObject(const Json& j, std::string_view key) {
    // The result is a reference, so the empty object has to outlive the call; all callers share
    // this one. Otherwise the reference points into j and lasts no longer than j does.
    static const Json empty = Json::object();
    const Json* v = lookup(j, key);
    if (!v) return empty;
    if (!v->is_object()) fail(key, "a map");
    return *v;
}

// ---------------------------------------------------------------- over a parsed view

namespace {
const JsonView* lookup(const JsonView& j, std::string_view key) {
    // find already answers with a pointer here, so only a stored null is left to fold into the
    // missing case.
    const JsonView* v = j.find(key);
    if (!v || v->is_null()) return nullptr;
    return v;
}

// Keeps the order of tests of the Json overload, so that both convert a number alike.
double numberOf(const JsonView& v, std::string_view key) {
    if (v.is_number_float()) return v.real();
    if (v.is_number_unsigned()) return static_cast<double>(v.unsignedInteger());
    if (v.is_number_integer()) return static_cast<double>(v.integer());
    fail(key, "a number");
}

qint64 intOf(const JsonView& v, std::string_view key) {
    if (v.is_number_unsigned()) {
        // Tested before the cast, which would make 9223372036854775808 negative.
        if (v.unsignedInteger() > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) fail(key, "a 64-bit integer");
        return static_cast<qint64>(v.unsignedInteger());
    }
    if (v.is_number_integer()) return v.integer();
    fail(key, "an integer");
}

template <class V, class F>
OrderedMap<QString, V> readViewMap(const JsonView& j, std::string_view key, F valueOf) {
    OrderedMap<QString, V> out;
    const JsonView* v = lookup(j, key);
    if (!v) return out;
    if (!v->is_object()) fail(key, "a map");
    // The same index must be used for key and value, as together they form one entry.
    for (std::size_t i = 0; i < v->size(); ++i) out.insert(v->key(i), valueOf(v->value(i)));
    return out;
}
}  // namespace

QString readText(const JsonView& j, std::string_view key, const QString& fallback) {
    const JsonView* v = lookup(j, key);
    if (!v) return fallback;
    if (!v->is_string()) fail(key, "text");
    return v->text();
}

bool readBool(const JsonView& j, std::string_view key, bool fallback) {
    const JsonView* v = lookup(j, key);
    if (!v) return fallback;
    if (!v->is_boolean()) fail(key, "a yes/no value");
    return v->boolean();
}

double readNumber(const JsonView& j, std::string_view key, double fallback) {
    const JsonView* v = lookup(j, key);
    return v ? numberOf(*v, key) : fallback;
}

qint64 readInt(const JsonView& j, std::string_view key, qint64 fallback) {
    const JsonView* v = lookup(j, key);
    return v ? intOf(*v, key) : fallback;
}

std::optional<double> readOptionalNumber(const JsonView& j, std::string_view key) {
    const JsonView* v = lookup(j, key);
    if (!v) return std::nullopt;
    return numberOf(*v, key);
}

std::optional<DateTime> readOptionalDate(const JsonView& j, std::string_view key) {
    const JsonView* v = lookup(j, key);
    if (!v) return std::nullopt;
    if (!v->is_string()) fail(key, "date text");
    // Straight from the stored bytes: a date is rarely repeated, and needs no text of its own.
    if (const auto plain = v->plainText()) return DateTime::parseUtf8(*plain);
    // Taken when plainText yields nothing; parseUtf8 falls back to the same parse, so both routes
    // accept the same date forms.
    return DateTime::parse(v->text());
}

DateTime readDate(const JsonView& j, std::string_view key) {
    const auto value = readOptionalDate(j, key);
    return value ? *value : AppClock::now();
}

QStringList readTextList(const JsonView& j, std::string_view key) {
    QStringList out;
    const JsonView* v = lookup(j, key);
    if (!v) return out;
    if (!v->is_array()) fail(key, "a list of texts");
    for (std::size_t i = 0; i < v->size(); ++i) {
        const JsonView& e = v->element(i);
        if (!e.is_string()) fail(key, "a list of texts");
        out.push_back(e.text());
    }
    return out;
}

OrderedMap<QString, double> readNumberMap(const JsonView& j, std::string_view key) {
    return readViewMap<double>(j, key, [&](const JsonView& e) { return numberOf(e, key); });
}

OrderedMap<QString, QString> readTextMap(const JsonView& j, std::string_view key) {
    return readViewMap<QString>(j, key, [&](const JsonView& e) {
        if (!e.is_string()) fail(key, "a map of texts");
        return e.text();
    });
}

OrderedMap<QString, qint64> readIntMap(const JsonView& j, std::string_view key) {
    return readViewMap<qint64>(j, key, [&](const JsonView& e) { return intOf(e, key); });
}

// A local 1 April 2026, 09:30 is written as "2026-04-01T09:30:00.000"; the null reads back as no
// date through readOptionalDate.
Json dateOrNull(const std::optional<DateTime>& value) { return value ? Json(str(value->toIso())) : Json(nullptr); }

// Only an absent number becomes null; a zero is written as a number.
Json numberOrNull(const std::optional<double>& value) { return value ? Json(*value) : Json(nullptr); }

Json textList(const QStringList& values) {
    // Starting from an array makes an empty list save as [] and not as null.
    Json out = Json::array();
    for (const auto& v : values) out.push_back(str(v));
    return out;
}

Json numberMap(const OrderedMap<QString, double>& values) {
    Json out = Json::object();
    // A new key is added at the end, so the saved object keeps the order of the map.
    for (const auto& [k, v] : values) out[str(k)] = v;
    return out;
}

Json textMap(const OrderedMap<QString, QString>& values) {
    Json out = Json::object();
    for (const auto& [k, v] : values) out[str(k)] = str(v);
    return out;
}

Json intMap(const OrderedMap<QString, qint64>& values) {
    Json out = Json::object();
    // qint64 and std::int64_t may be distinct types of the same width; the cast picks the integer
    // type Json stores.
    for (const auto& [k, v] : values) out[str(k)] = static_cast<std::int64_t>(v);
    return out;
}

// An indent of -1 writes everything on one line, and the false leaves non-ASCII characters
// unescaped.
std::string dump(const Json& j, int indent) { return j.dump(indent, ' ', false, Json::error_handler_t::replace); }

// One pass with a counter and no recursion, so the check itself cannot exhaust the stack. With
// limit 1, "[[1]]" gives true at the second bracket and "[1]" gives false.
bool nestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string and brackets after
            // it are not counted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            // Stray closing brackets can take the depth below zero; such text is not valid JSON,
            // and Json::parse rejects it.
            --depth;
        }
    }
    return false;
}

std::optional<Json> parse(std::string_view text) {
    // Has to run before Json::parse, so that text nested too deeply never becomes a tree.
    if (nestsDeeperThan(text, kMaxDepth)) return std::nullopt;
    // The parser takes a NUL byte for the end of the text and skips a leading byte order mark;
    // neither belongs to JSON text, and the books' reader refuses both.
    if (text.find('\0') != std::string_view::npos || text.starts_with("\xEF\xBB\xBF")) return std::nullopt;
    // The false turns exceptions off: bad text gives a discarded value, which the next line turns
    // into nothing.
    Json out = Json::parse(text, nullptr, false);
    if (out.is_discarded()) return std::nullopt;
    return out;
}
}  // namespace JsonIo
