#include "state/snapshot.h"

#include "state/built_in_records.h"
#include "state/snapshot_scanner.h"

#include <unordered_map>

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
    if (!element.is_object()) throw RecordReadError(key, "a list of maps");
    return std::make_shared<const T>(T::fromJson(element));
}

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

template <class T>
void readTable(std::string_view valueText, const char* key, RecordTable<T>& table) {
    typename RecordTable<T>::Rows rows;
    if (!SnapshotScanner::isNull(valueText)) {
        if (valueText.empty() || valueText.front() != '[') throw RecordReadError(key, "a list");
        const auto elements = SnapshotScanner::elements(valueText);
        rows.reserve(elements.size());
        for (const auto element : elements) {
            const auto parsed = JsonIo::parse(element);
            if (!parsed) throw RecordReadError(key, "a list of maps");
            rows.push_back(readRecord<T>(*parsed, key));
        }
    }
    table.assign(std::move(rows));
}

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
    if (d.firms.empty()) d.firms.append(std::make_shared<const FirmProfile>(BuiltInRecords::loadFirm()));
    if (d.staff.empty()) d.staff.append(std::make_shared<const StaffMember>(BuiltInRecords::owner()));
    if (d.godowns.empty()) d.godowns.append(std::make_shared<const Godown>(BuiltInRecords::godown()));
}

// The encoded text of each record of one list, in list order, kept from one write to the next.
template <class T>
struct EncodedList {
    std::uint64_t revision = 0;
    bool valid = false;
    std::unordered_map<const T*, std::pair<RecordPtr<T>, std::shared_ptr<const std::string>>> byRecord;
    std::vector<std::shared_ptr<const std::string>> texts;
    std::size_t bytes = 0;
    std::uint64_t warmRevision = 0;
    std::size_t warmCursor = 0;

    void refresh(const RecordTable<T>& table) {
        if (valid && revision == table.revision()) return;
        decltype(byRecord) next;
        next.reserve(table.size());
        texts.clear();
        texts.reserve(table.size());
        bytes = 0;
        for (const auto& record : table) {
            std::shared_ptr<const std::string> text;
            if (const auto it = byRecord.find(record.get()); it != byRecord.end()) text = it->second.second;
            else text = std::make_shared<const std::string>(JsonIo::dump(record->toJson()));
            // Holding the record keeps its address from being reused by another record.
            next.emplace(record.get(), std::make_pair(record, text));
            bytes += text->size() + 1;
            texts.push_back(std::move(text));
        }
        byRecord = std::move(next);
        revision = table.revision();
        valid = true;
    }
    // Encodes up to `budget` records not encoded yet; true once the whole list is.
    bool warm(const RecordTable<T>& table, std::size_t& budget) {
        if (valid && revision == table.revision()) return true;
        if (warmRevision != table.revision()) {
            warmRevision = table.revision();
            warmCursor = 0;
        }
        while (warmCursor < table.size() && budget > 0) {
            const auto& record = table[warmCursor++];
            if (byRecord.count(record.get())) continue;
            byRecord.emplace(record.get(),
                             std::make_pair(record, std::make_shared<const std::string>(JsonIo::dump(record->toJson()))));
            --budget;
        }
        if (warmCursor < table.size()) return false;
        refresh(table);
        return true;
    }
    void append(std::string& out, const char* key) const {
        out += ",\"";
        out += key;
        out += "\":[";
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (i) out += ',';
            out += *texts[i];
        }
        out += ']';
    }
};

}  // namespace

namespace Snapshot {
DataSet readDataSet(const Json& snapshot) {
    if (!snapshot.is_object()) throw RecordReadError("snapshot", "a map");
    DataSet d;
    if (const auto it = snapshot.find("needsOnboarding"); it != snapshot.end()) d.needsOnboarding = readOnboardingFlag(*it);
    if (const auto it = snapshot.find("settings"); it != snapshot.end()) d.settings = readSettings(*it);
    forEachList(d, [&](const char* key, auto& table) { readTable(snapshot, key, table); });
    fillEmptyLists(d);
    return d;
}

DataSet readDataSet(std::string_view snapshotText) {
    const auto members = SnapshotScanner::members(snapshotText);
    // The last occurrence of a key counts, as with a whole-document parse.
    auto valueOf = [&](const char* key) -> std::optional<std::string_view> {
        for (auto it = members.rbegin(); it != members.rend(); ++it)
            if (it->key == key) return it->value;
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
    // The keys that are written and never read must still be valid JSON.
    for (const auto& m : members)
        if (m.value.front() != '[' && m.value.front() != '{') parseValue(m.value, "snapshot");
    forEachList(d, [&](const char* key, auto& table) {
        if (const auto v = valueOf(key)) readTable(*v, key, table);
    });
    fillEmptyLists(d);
    return d;
}

struct Encoder::Lists {
    EncodedList<FirmProfile> firms;
    EncodedList<StaffMember> staff;
    EncodedList<Godown> godowns;
    EncodedList<Party> parties;
    EncodedList<InventoryItem> items;
    EncodedList<StockAdjustment> stockAdjustments;
    EncodedList<BusinessDocument> documents;
    EncodedList<PaymentRecord> payments;
    EncodedList<BankAccount> bankAccounts;
    EncodedList<ChequeRecord> cheques;
    EncodedList<LoanAccount> loans;
    EncodedList<CashAdjustment> cashAdjustments;
    EncodedList<BankTransfer> bankTransfers;
    EncodedList<OnlineOrder> onlineOrders;
};

Encoder::Encoder() : lists_(std::make_unique<Lists>()) {}
Encoder::~Encoder() = default;

std::string Encoder::writeText(const DataSet& data, const DateTime& exportedAt) {
    std::size_t bytes = 1 << 12;
    const auto refresh = [&](auto& encoded, const auto& table) {
        encoded.refresh(table);
        bytes += encoded.bytes + 24;
    };
    Lists& l = *lists_;
    refresh(l.firms, data.firms);
    refresh(l.staff, data.staff);
    refresh(l.godowns, data.godowns);
    refresh(l.parties, data.parties);
    refresh(l.items, data.items);
    refresh(l.stockAdjustments, data.stockAdjustments);
    refresh(l.documents, data.documents);
    refresh(l.payments, data.payments);
    refresh(l.bankAccounts, data.bankAccounts);
    refresh(l.cheques, data.cheques);
    refresh(l.loans, data.loans);
    refresh(l.cashAdjustments, data.cashAdjustments);
    refresh(l.bankTransfers, data.bankTransfers);
    refresh(l.onlineOrders, data.onlineOrders);

    std::string out;
    out.reserve(bytes);
    out += "{\"version\":2,\"needsOnboarding\":";
    out += data.needsOnboarding ? "true" : "false";
    out += ",\"exportedAt\":";
    out += JsonIo::dump(Json(JsonIo::str(exportedAt.toIso())));
    out += ",\"settings\":";
    out += JsonIo::dump(data.settings.toJson());
    l.firms.append(out, kFirms);
    l.staff.append(out, kStaff);
    l.godowns.append(out, kGodowns);
    l.parties.append(out, kParties);
    l.items.append(out, kItems);
    l.stockAdjustments.append(out, kStockAdjustments);
    l.documents.append(out, kDocuments);
    l.payments.append(out, kPayments);
    l.bankAccounts.append(out, kBankAccounts);
    l.cheques.append(out, kCheques);
    l.loans.append(out, kLoans);
    l.cashAdjustments.append(out, kCashAdjustments);
    l.bankTransfers.append(out, kBankTransfers);
    l.onlineOrders.append(out, kOnlineOrders);
    out += '}';
    return out;
}

bool Encoder::warmUp(const DataSet& data, std::size_t budget) {
    Lists& l = *lists_;
    // Largest lists first: they are what makes a cold save slow.
    return l.documents.warm(data.documents, budget) && l.payments.warm(data.payments, budget) &&
           l.items.warm(data.items, budget) && l.parties.warm(data.parties, budget) &&
           l.stockAdjustments.warm(data.stockAdjustments, budget) && l.onlineOrders.warm(data.onlineOrders, budget) &&
           l.cheques.warm(data.cheques, budget) && l.cashAdjustments.warm(data.cashAdjustments, budget) &&
           l.bankTransfers.warm(data.bankTransfers, budget) && l.loans.warm(data.loans, budget) &&
           l.bankAccounts.warm(data.bankAccounts, budget) && l.godowns.warm(data.godowns, budget) &&
           l.staff.warm(data.staff, budget) && l.firms.warm(data.firms, budget);
}

std::string writeText(const DataSet& data, const DateTime& exportedAt) { return Encoder().writeText(data, exportedAt); }

Json toJson(const DataSet& data, const DateTime& exportedAt) {
    Json j = Json::object();
    j["version"] = 2;
    j["needsOnboarding"] = data.needsOnboarding;
    j["exportedAt"] = JsonIo::str(exportedAt.toIso());
    j["settings"] = data.settings.toJson();
    forEachList(data, [&](const char* key, const auto& table) {
        Json list = Json::array();
        for (const auto& record : table) list.push_back(record->toJson());
        j[key] = std::move(list);
    });
    return j;
}

}  // namespace Snapshot
