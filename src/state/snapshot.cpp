/*
 * Converts a data set to its saved JSON and back, either through a whole document tree or directly
 * as text. Both readers fill a fresh DataSet, throw RecordReadError when a part has the wrong
 * form, and finish by supplying built-in records for empty firms, staff and godowns. The readers
 * and writers walk the lists through forEachList, which ties each JSON key to its table. The text
 * reader first splits the object into members, then parses list elements one by one, and finally
 * checks the members it did not use.
 */
#include "state/snapshot.h"

#include "state/built_in_records.h"
#include "state/snapshot_scanner.h"
#include "utils/json_view.h"


namespace {
// The snapshot's lists, in the order of the saved text.
constexpr const char* kFirms = "firms";
constexpr const char* kStaff = "staff";
constexpr const char* kGodowns = "godowns";
constexpr const char* kParties = "parties";
constexpr const char* kItems = "items";
constexpr const char* kStockAdjustments = "stockAdjustments";
constexpr const char* kDocuments = "documents";
constexpr const char* kPayments = "payments";
constexpr const char* kBankAccounts = "bankAccounts";
constexpr const char* kCheques = "cheques";
constexpr const char* kLoans = "loans";
constexpr const char* kCashAdjustments = "cashAdjustments";
constexpr const char* kBankTransfers = "bankTransfers";
constexpr const char* kOnlineOrders = "onlineOrders";

// Calls `f(key, table)` for each list of a data set, in snapshot order.
template <class DataSetRef, class F>
void forEachList(DataSetRef& d, F&& f) {
    // The order of these calls is the order of the lists in the written text. A list left out here
    // would be neither saved nor loaded. DataSetRef is deduced as const for the writers and
    // mutable for the readers.
    f(kFirms, d.firms);
    f(kStaff, d.staff);
    f(kGodowns, d.godowns);
    f(kParties, d.parties);
    f(kItems, d.items);
    f(kStockAdjustments, d.stockAdjustments);
    f(kDocuments, d.documents);
    f(kPayments, d.payments);
    f(kBankAccounts, d.bankAccounts);
    f(kCheques, d.cheques);
    f(kLoans, d.loans);
    f(kCashAdjustments, d.cashAdjustments);
    f(kBankTransfers, d.bankTransfers);
    f(kOnlineOrders, d.onlineOrders);
}

template <class T>
RecordPtr<T> readRecord(const Json& element, const char* key) {
    // The check comes before fromJson so that an element such as a number or null is reported
    // under its list's key.
    if (!element.is_object()) throw RecordReadError(key, "a list of maps");
    return std::make_shared<const T>(T::fromJson(element));
}

// A missing key and a null both give an empty table; any other value that is not an array throws.
// The rows are collected locally and assigned at the end, so a bad element leaves the table
// untouched.
template <class T>
void readTable(const Json& snapshot, const char* key, RecordTable<T>& table) {
    typename RecordTable<T>::Rows rows;
    const auto it = snapshot.find(key);
    if (it != snapshot.end() && !it->is_null()) {
        if (!it->is_array()) throw RecordReadError(key, "a list");
        rows.reserve(it->size());
        for (const auto& element : *it) rows.push_back(readRecord<T>(element, key));
    }
    table.assign(std::move(rows));
}

// One list element: the records that run to many thousands read through the reusable parsed
// view, as the books read them, the others through the general reader.
template <class T>
RecordPtr<T> readElement(std::string_view text, const char* key) {
    // Chosen at compile time: a record type whose fromJson accepts a JsonView takes the first
    // branch, and giving a type such an overload is enough to switch it over.
    if constexpr (requires(const JsonView& v) { T::fromJson(v); }) {
        // One parser for each thread and record type is kept between calls. The next parse reuses
        // it, so the record is built from the view before this function returns.
        thread_local JsonViewDocument document;
        if (!document.parse(text) || !document.root().is_object()) throw RecordReadError(key, "a list of maps");
        return std::make_shared<const T>(T::fromJson(document.root()));
    } else {
        const auto parsed = JsonIo::parse(text);
        if (!parsed) throw RecordReadError(key, "a list of maps");
        return readRecord<T>(*parsed, key);
    }
}

template <class T>
void readTable(std::string_view valueText, const char* key, RecordTable<T>& table,
               std::atomic<std::int64_t>* recordsRead) {
    typename RecordTable<T>::Rows rows;
    // A list's records repeat their names, states and units: one copy of each is kept.
    const JsonTextShare share;
    if (!SnapshotScanner::isNull(valueText)) {
        // Emptiness is tested first because front() on an empty view is undefined.
        if (valueText.empty() || valueText.front() != '[') throw RecordReadError(key, "a list");
        const auto elements = SnapshotScanner::elements(valueText);
        rows.reserve(elements.size());
        for (const auto element : elements) {
            rows.push_back(readElement<T>(element, key));
            // Relaxed order is enough for a progress count: it publishes no other data, so a
            // watching thread must not take it as a sign that records are ready.
            if (recordsRead) recordsRead->fetch_add(1, std::memory_order_relaxed);
        }
    }
    table.assign(std::move(rows));
}

// Null counts as false, but 0 or the text "false" throws instead of being converted.
bool readOnboardingFlag(const Json& value) {
    if (value.is_null()) return false;
    if (!value.is_boolean()) throw RecordReadError("needsOnboarding", "a flag");
    return value.get<bool>();
}

AppSettings readSettings(const Json& value) {
    if (value.is_null()) return AppSettings();
    if (!value.is_object()) throw RecordReadError("settings", "a map");
    return AppSettings::fromJson(value);
}

// An empty firms, staff or godowns list gets its built-in record, so a loaded data set always
// has a firm, an owner and a godown.
void fillEmptyLists(DataSet& d) {
    // Has to run after the lists are read, since a missing, null or empty list all arrive here as
    // an empty table.
    if (d.firms.empty()) d.firms.append(std::make_shared<const FirmProfile>(BuiltInRecords::loadFirm()));
    if (d.staff.empty()) d.staff.append(std::make_shared<const StaffMember>(BuiltInRecords::owner()));
    if (d.godowns.empty()) d.godowns.append(std::make_shared<const Godown>(BuiltInRecords::godown()));
}

template <class T>
void appendList(std::string& out, const char* key, const RecordTable<T>& table) {
    // The leading comma relies on a member already standing before the list; writeText writes the
    // settings first. The key goes out unescaped, which suits the plain constants above.
    out += ",\"";
    out += key;
    out += "\":[";
    bool first = true;
    for (const auto& record : table) {
        if (!first) out += ',';
        first = false;
        out += JsonIo::dump(record->toJson());
    }
    out += ']';
}

}  // namespace

namespace Snapshot {
DataSet readDataSet(const Json& snapshot) {
    if (!snapshot.is_object()) throw RecordReadError("snapshot", "a map");
    DataSet d;
    // An absent flag or settings member keeps what a new DataSet starts with, whereas a null one
    // goes through the helper and becomes false or default settings.
    if (const auto it = snapshot.find("needsOnboarding"); it != snapshot.end()) d.needsOnboarding = readOnboardingFlag(*it);
    if (const auto it = snapshot.find("settings"); it != snapshot.end()) d.settings = readSettings(*it);
    forEachList(d, [&](const char* key, auto& table) { readTable(snapshot, key, table); });
    fillEmptyLists(d);
    return d;
}

DataSet readDataSet(std::string_view snapshotText, std::atomic<std::int64_t>* recordsRead, std::optional<DateTime>* exportedAt) {
    const auto members = SnapshotScanner::members(snapshotText);
    // Marks the members that get parsed below, so that the check at the end covers just the rest.
    std::vector<bool> read(members.size(), false);
    // The last occurrence of a key counts, as with a whole-document parse.
    auto valueOf = [&](const char* key) -> std::optional<std::string_view> {
        // The index is unsigned, so it is tested before being lowered: three members are visited
        // as 2, 1, 0. With a duplicate key only the last is marked as read, and the earlier ones
        // are left to the final check.
        for (std::size_t i = members.size(); i-- > 0;)
            if (members[i].key == key) {
                read[i] = true;
                return members[i].value;
            }
        return std::nullopt;
    };
    auto parseValue = [](std::string_view text, const char* key) {
        auto parsed = JsonIo::parse(text);
        if (!parsed) throw RecordReadError(key, "JSON");
        return std::move(*parsed);
    };
    DataSet d;
    if (const auto v = valueOf("needsOnboarding")) d.needsOnboarding = readOnboardingFlag(parseValue(*v, "needsOnboarding"));
    if (const auto v = valueOf("settings")) d.settings = readSettings(parseValue(*v, "settings"));
    if (const auto v = valueOf("exportedAt")) {
        // Parsed even when the caller wants no time, because valueOf has marked the member as read
        // and the final check will skip it.
        const Json at = parseValue(*v, "exportedAt");
        if (exportedAt && at.is_string()) *exportedAt = DateTime::parse(QString::fromStdString(at.get<std::string>()));
    }
    forEachList(d, [&](const char* key, auto& table) {
        if (const auto v = valueOf(key)) readTable(*v, key, table, recordsRead);
    });
    // The scanner only matched the brackets of what is not read; it must still be JSON.
    JsonViewDocument unread;
    // "version" is one such member: nothing above asks for it, so its text is parsed here only to
    // prove that it is JSON.
    for (std::size_t i = 0; i < members.size(); ++i)
        if (!read[i] && !unread.parse(members[i].value)) throw RecordReadError(members[i].key, "JSON");
    fillEmptyLists(d);
    return d;
}

std::string writeIndentedText(const DataSet& data, const DateTime& exportedAt) {
    // Each record is dumped on its own and shifted to its depth: texts never hold a raw line break.
    auto append = [](std::string& out, const std::string& dumped, std::string_view pad) {
        // The padding follows each line break inside a dumped record. A list record starts at four
        // spaces, so a field the dump indents by two ends up at six.
        for (const char c : dumped) {
            out += c;
            if (c == '\n') out += pad;
        }
    };
    std::string out;
    // The version number is written here, in writeText and in toJson, and the three must change
    // together.
    out += "{\n  \"version\": 2,\n  \"needsOnboarding\": ";
    out += data.needsOnboarding ? "true" : "false";
    out += ",\n  \"exportedAt\": ";
    out += JsonIo::dump(Json(JsonIo::str(exportedAt.toIso())));
    out += ",\n  \"settings\": ";
    append(out, JsonIo::dump(data.settings.toJson(), 2), "  ");
    forEachList(data, [&](const char* key, const auto& table) {
        out += ",\n  \"";
        out += key;
        out += "\": [";
        // An empty list stays as [] on its key's line, to match the indented dump of toJson.
        if (table.empty()) {
            out += ']';
            return;
        }
        bool first = true;
        for (const auto& record : table) {
            // The separator carries the line break and the first line's indentation, since append
            // pads only the lines after it.
            out += first ? "\n    " : ",\n    ";
            first = false;
            append(out, JsonIo::dump(record->toJson(), 2), "    ");
        }
        out += "\n  ]";
    });
    out += "\n}";
    return out;
}

// The members before the lists are written by hand, in the same order as in toJson; a member added
// to one writer has to be added to the others.
std::string writeText(const DataSet& data, const DateTime& exportedAt) {
    std::string out;
    out += "{\"version\":2,\"needsOnboarding\":";
    out += data.needsOnboarding ? "true" : "false";
    out += ",\"exportedAt\":";
    out += JsonIo::dump(Json(JsonIo::str(exportedAt.toIso())));
    out += ",\"settings\":";
    out += JsonIo::dump(data.settings.toJson());
    forEachList(data, [&](const char* key, const auto& table) { appendList(out, key, table); });
    out += '}';
    return out;
}

// Builds the whole document in memory, so its cost grows with the data set; the text writers hold
// the tree of one record at a time.
Json toJson(const DataSet& data, const DateTime& exportedAt) {
    Json j = Json::object();
    j["version"] = 2;
    j["needsOnboarding"] = data.needsOnboarding;
    j["exportedAt"] = JsonIo::str(exportedAt.toIso());
    j["settings"] = data.settings.toJson();
    forEachList(data, [&](const char* key, const auto& table) {
        Json list = Json::array();
        for (const auto& record : table) list.push_back(record->toJson());
        // Moved, so that the finished array is not copied into the document.
        j[key] = std::move(list);
    });
    return j;
}

}  // namespace Snapshot
