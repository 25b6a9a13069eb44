/*
 * Builds records with fixed values and turns them into the JSON snapshot text that a test can
 * import into a store. The small builders fill in one record each, and books() combines them into
 * a firm with its parties, documents and items. They all use the id "firm_1", which the settings
 * also name as the active firm. Expected figures in the tests are derived from these numbers, so a
 * change to an amount, date or stock here changes them.
 */
#pragma once
// A small firm for the dashboard's screen tests: a week of sales and purchases, customers who
// owe money, a supplier the firm owes, items in a few categories with two running low.
#include <memory>
#include <vector>

#include "models/business_document.h"
#include "models/firm_profile.h"
#include "models/inventory_item.h"
#include "models/party.h"
#include "models/payment_record.h"
#include "utils/clock.h"
#include "utils/json_io.h"

namespace dashboard_fixture {
// Tuesday 10 March 2026, 14:30 local time.
inline DateTime now() { return DateTime::local(2026, 3, 10, 14, 30); }

// Each party gets the type "customer", the supplier included; what the firm owes comes from an
// unpaid purchase bill. A positive opening balance is money the party owes: Asha's 250 and her
// open invoice of 1200 make 1450 pending.
inline Party party(const char* id, const char* name, double opening = 0) {
    Party p;
    p.id = id;
    p.firmId = "firm_1";
    p.name = name;
    p.type = "customer";
    p.openingBalance = opening;
    p.createdAt = DateTime::local(2026, 1, 1, 9, 0);
    return p;
}

inline BusinessDocument doc(const char* id, DocType type, const char* partyId, const char* partyName, double total,
                            double paid, const char* mode, DateTime date, int lines = 1) {
    BusinessDocument d;
    d.id = id;
    d.firmId = "firm_1";
    // The number is the id in capitals, so "inv-107" is shown as INV-107.
    d.docNumber = QString(id).toUpper();
    d.docType = type;
    d.date = date;
    // Fifteen days to pay. An invoice of 4 March is due on 19 March and is not yet late at now().
    d.dueDate = date.addDays(15);
    d.partyId = partyId;
    d.partyName = partyName;
    // The three totals are equal, so the documents carry no tax and the sums in the tests stay
    // easy to follow.
    d.grandTotal = total;
    d.totalTaxable = total;
    d.subtotal = total;
    d.paidAmount = paid;
    d.paymentMode = mode;
    // Full payment is tested first, so a total of 0 counts as paid. With 1000 paid of 4720 the
    // result is "partial", with 0 paid "unpaid".
    d.status = paid >= total ? "paid" : paid > 0 ? "partial" : "unpaid";
    for (int i = 0; i < lines; ++i) {
        DocLineItem line;
        line.id = QStringLiteral("line_%1").arg(i);
        line.name = "Goods";
        // Shares the total equally. The number of lines matters for the item count shown in the
        // recent list.
        line.rate = total / lines;
        line.taxableAmount = total / lines;
        line.lineTotal = total / lines;
        d.items.push_back(line);
    }
    return d;
}

// Every item costs 100 to buy, so the stock value is 100 times the units: 237.9 units in books()
// give 23,790. With an alert level of 5, the stocks of 3 and 2.9 are the two that run low.
inline InventoryItem item(const char* id, const char* name, const char* category, double stock, double alert = 5) {
    InventoryItem i;
    i.id = id;
    i.firmId = "firm_1";
    i.name = name;
    i.category = category;
    i.currentStock = stock;
    i.minStockAlert = alert;
    i.purchasePrice = 100;
    i.salePrice = 150;
    return i;
}

inline FirmProfile firm(const char* upi = "lakshmibooks@upi") {
    FirmProfile f;
    f.id = "firm_1";
    f.name = "Sri Lakshmi Book House";
    f.tagline = "Books, stationery & more";
    f.upiId = upi;
    return f;
}

// The snapshot text of the books; `empty` gives the firm alone.
inline QString books(bool empty = false) {
    const auto at = [](int day, int hour, int minute = 0) { return DateTime::local(2026, 3, day, hour, minute); };
    std::vector<Party> parties = {party("p_ravi", "Ravi Kumar"), party("p_asha", "Asha Traders", 250),
                                  party("p_supplier", "Deccan Paper Mills"), party("p_settled", "Meena Stores")};
    // Listed from newest to oldest. The estimate of 8000 is there to be left out of sales and
    // dues, and the settled customer to be left out of the list of those who owe.
    std::vector<BusinessDocument> docs = {
        doc("inv-107", DocType::saleInvoice, "p_ravi", "Ravi Kumar", 4720, 1000, "Card", at(10, 11), 3),
        doc("pos-44", DocType::posBill, "", "Walk-in Customer", 590, 590, "UPI", at(10, 9)),
        doc("pur-12", DocType::purchaseBill, "p_supplier", "Deccan Paper Mills", 9800, 0, "Credit", at(9, 16), 4),
        doc("inv-106", DocType::saleInvoice, "p_asha", "Asha Traders", 2360, 2360, "Cash", at(9, 12), 2),
        doc("exp-3", DocType::expense, "", "Electricity Board", 1450, 1450, "Cash", at(8, 10)),
        doc("inv-105", DocType::saleInvoice, "p_settled", "Meena Stores", 1180, 1180, "Bank Transfer", at(6, 15)),
        doc("est-9", DocType::estimate, "p_ravi", "Ravi Kumar", 8000, 0, "Cash", at(5, 10)),
        doc("inv-104", DocType::saleInvoice, "p_ravi", "Ravi Kumar", 3540, 0, "Credit", at(4, 12), 2),
        doc("inv-101", DocType::saleInvoice, "p_asha", "Asha Traders", 1200, 0, "Credit", DateTime::local(2026, 2, 1, 10), 1),
    };
    // Relies on inv-101 being the last entry. Due on 16 February, it is the one overdue invoice at
    // now().
    docs.back().dueDate = DateTime::local(2026, 2, 16);
    // The atlas has no category, and the pen has a fractional stock to show how part units are
    // displayed.
    std::vector<InventoryItem> items = {
        item("i_1", "Ponniyin Selvan (Set of 5)", "Novels", 24), item("i_2", "Wings of Fire", "Biographies", 3),
        item("i_3", "Classmate Notebook 200p", "Stationery", 140), item("i_4", "Parker Vector Pen", "Stationery", 2.9),
        item("i_5", "The Guide", "Novels", 12), item("i_6", "Atlas of India", "", 8),
        item("i_7", "Gitanjali", "Novels", 18), item("i_8", "Poster colours", "Art Supplies", 30)};
    Json j = Json::object();
    j["needsOnboarding"] = false;
    j["settings"] = Json{{"activeFirmId", "firm_1"}, {"themeMode", "light"}};
    j["firms"] = Json::array({firm().toJson()});
    j["parties"] = Json::array();
    j["documents"] = Json::array();
    j["items"] = Json::array();
    // The arrays are created above in either case, so an empty snapshot has the same keys as a
    // full one.
    if (!empty) {
        for (const auto& p : parties) j["parties"].push_back(p.toJson());
        for (const auto& d : docs) j["documents"].push_back(d.toJson());
        for (const auto& i : items) j["items"].push_back(i.toJson());
    }
    return QString::fromStdString(j.dump());
}
}  // namespace dashboard_fixture
