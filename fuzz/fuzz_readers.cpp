// The books' reader (the parsed view) and the general reader take exactly the same texts and read
// the same values and records from them; the backup reader's snapshot text reads as the whole
// document does. Any difference stops the run.
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "models/banking.h"
#include "models/business_document.h"
#include "models/doc_line_item.h"
#include "models/inventory_item.h"
#include "models/online_order.h"
#include "models/party.h"
#include "models/payment_record.h"
#include "models/stock_adjustment.h"
#include "state/snapshot.h"
#include "utils/clock.h"
#include "utils/date_time.h"
#include "utils/json_io.h"
#include "utils/json_view.h"

namespace {
[[noreturn]] void differ(const char* what, const std::string& a, const std::string& b) {
    std::fprintf(stderr, "readers differ on %s:\n  books:   %s\n  general: %s\n", what, a.c_str(), b.c_str());
    std::abort();
}

// The view's value as the general reader's tree, duplicate keys kept as its parser keeps them.
Json treeOf(const JsonView& v) {
    switch (v.kind()) {
    case JsonView::Kind::Null: return nullptr;
    case JsonView::Kind::Boolean: return v.boolean();
    case JsonView::Kind::Integer: return v.integer();
    case JsonView::Kind::Unsigned: return v.unsignedInteger();
    case JsonView::Kind::Real: return v.real();
    case JsonView::Kind::Text: return v.text().toStdString();
    case JsonView::Kind::Array: {
        Json out = Json::array();
        for (std::size_t i = 0; i < v.size(); ++i) out.push_back(treeOf(v.element(i)));
        return out;
    }
    case JsonView::Kind::Object: {
        Json out = Json::object();
        for (std::size_t i = 0; i < v.size(); ++i) out[v.key(i).toStdString()] = treeOf(v.value(i));
        return out;
    }
    }
    return nullptr;
}

// The general tree as the program sees it: every text and key through QString, as both readers
// hand texts out (which, for one, drops a leading U+FEFF from either).
Json asSeen(const Json& j) {
    if (j.is_string()) return QString::fromStdString(j.get<std::string>()).toStdString();
    if (j.is_array()) {
        Json out = Json::array();
        for (const auto& e : j) out.push_back(asSeen(e));
        return out;
    }
    if (j.is_object()) {
        Json out = Json::object();
        for (auto it = j.begin(); it != j.end(); ++it) out[QString::fromStdString(it.key()).toStdString()] = asSeen(it.value());
        return out;
    }
    return j;
}

template <class Source>
std::string readAs(const Source& source, auto read) {
    try {
        return JsonIo::dump(read(source).toJson());
    } catch (const std::exception& e) {
        return std::string("refused: ") + e.what();
    }
}

template <class T>
void sameRecord(const char* name, const JsonView& view, const Json& tree) {
    const std::string a = readAs(view, [](const JsonView& j) { return T::fromJson(j); });
    const std::string b = readAs(tree, [](const Json& j) { return T::fromJson(j); });
    if (a != b) differ(name, a, b);
}

std::string snapshotOf(auto read) {
    try {
        return Snapshot::writeText(read(), DateTime::fromMicrosSinceEpoch(0, true));
    } catch (const std::exception&) {
        return "refused";
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Defaults that are "now" must be the same moment for both readers.
    static const bool pinned = (AppClock::setForTesting([] { return DateTime::fromMicrosSinceEpoch(0, true); }), true);
    (void)pinned;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static JsonViewDocument document;
    const bool viewed = document.parse(text);
    const auto tree = JsonIo::parse(text);
    if (viewed != tree.has_value()) differ("whether the text is JSON", viewed ? "read" : "refused", tree ? "read" : "refused");
    if (tree) {
        const std::string a = JsonIo::dump(treeOf(document.root()));
        const std::string b = JsonIo::dump(asSeen(*tree));
        if (a != b) differ("the value", a, b);
    }
    // The snapshot text reader, which scans the members and reads each record by itself.
    const std::string fromText = snapshotOf([&] { return Snapshot::readDataSet(text); });
    const std::string fromTree = tree && tree->is_object() ? snapshotOf([&] { return Snapshot::readDataSet(*tree); })
                                                           : std::string("refused");
    if (fromText != fromTree) differ("the snapshot", fromText, fromTree);
    if (!tree || !tree->is_object()) return 0;
    const JsonView& root = document.root();
    sameRecord<BankTransfer>("BankTransfer", root, *tree);
    sameRecord<CashAdjustment>("CashAdjustment", root, *tree);
    sameRecord<ChequeRecord>("ChequeRecord", root, *tree);
    sameRecord<BusinessDocument>("BusinessDocument", root, *tree);
    sameRecord<DocLineItem>("DocLineItem", root, *tree);
    sameRecord<AdditionalCharge>("AdditionalCharge", root, *tree);
    sameRecord<ItemBatch>("ItemBatch", root, *tree);
    sameRecord<ItemSerial>("ItemSerial", root, *tree);
    sameRecord<InventoryItem>("InventoryItem", root, *tree);
    sameRecord<OnlineOrder>("OnlineOrder", root, *tree);
    sameRecord<Party>("Party", root, *tree);
    sameRecord<PaymentRecord>("PaymentRecord", root, *tree);
    sameRecord<StockAdjustment>("StockAdjustment", root, *tree);
    return 0;
}
