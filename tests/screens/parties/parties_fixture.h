#pragma once
// A small firm for the parties module's tests: customers and suppliers on every side of zero,
// a party of both kinds, and the ledger of an invoice of 1,000 with 200 paid on it and a payment
// in of 500 allocated to it.
#include "models/business_document.h"
#include "models/firm_profile.h"
#include "models/party.h"
#include "models/payment_record.h"
#include "utils/json_io.h"

namespace parties_fixture {

inline Party party(const char* id, const char* name, const char* type, double opening, const char* state = "Maharashtra") {
    Party p;
    p.id = id;
    p.firmId = "firm_1";
    p.name = name;
    p.type = type;
    p.group = "Retail";
    p.state = state;
    p.stateCode = "27";
    p.phone = "98200 11223";
    p.openingBalance = opening;
    p.createdAt = DateTime::local(2026, 1, 1, 9, 0);
    return p;
}

inline FirmProfile firm(const char* upi = "lakshmibooks@upi") {
    FirmProfile f;
    f.id = "firm_1";
    f.name = "Sri Lakshmi Book House";
    f.upiId = upi;
    return f;
}

// The invoice of the ledger example: 1,000 with 700 paid, 500 of it by the allocated payment.
inline BusinessDocument exampleInvoice() {
    BusinessDocument d;
    d.id = "inv_1";
    d.firmId = "firm_1";
    d.docNumber = "INV-001";
    d.docType = DocType::saleInvoice;
    d.date = DateTime::local(2026, 3, 2, 11, 0);
    d.dueDate = d.date.addDays(15);
    d.partyId = "p_ravi";
    d.partyName = "Ravi Kumar";
    d.grandTotal = 1000;
    d.subtotal = 1000;
    d.totalTaxable = 1000;
    d.paidAmount = 700;
    d.paymentMode = "Cash";
    d.status = "partial";
    for (int i = 0; i < 3; ++i) {
        DocLineItem line;
        line.id = QStringLiteral("line_%1").arg(i);
        line.name = "Goods";
        d.items.push_back(line);
    }
    return d;
}

inline PaymentRecord examplePayment() {
    PaymentRecord p;
    p.id = "pay_1";
    p.firmId = "firm_1";
    p.recordNumber = "PAY-IN-001";
    p.type = "payment_in";
    p.partyId = "p_ravi";
    p.partyName = "Ravi Kumar";
    p.date = DateTime::local(2026, 3, 5, 16, 0);
    p.amount = 500;
    p.paymentMode = "UPI";
    p.referenceNo = "4471";
    p.linkedDocIds.insert("inv_1", 500);
    return p;
}

// Ravi owes 300 after the example; Asha owes 0.01 (settled); the press is owed 1,500; Kiran deals
// both ways and owes 4,200; the depot in Karnataka owes nothing.
inline QString books() {
    std::vector<Party> parties = {
        party("p_ravi", "Ravi Kumar", "customer", 0),
        party("p_asha", "Asha Traders", "customer", 0.01),
        party("p_press", "Deccan Paper Mills", "supplier", -1500),
        party("p_kiran", "Kiran Stationers", "both", 4200),
        party("p_depot", "Bengaluru Book Depot", "customer", 0, "Karnataka"),
    };
    parties[0].gstin = "27AAAPL1234C1Z5";
    parties[0].billingAddress = "12 Tilak Road, Pune";
    parties[0].creditLimit = 1000;
    parties[0].creditDays = 30;
    parties[0].loyaltyPoints = 120;
    parties[0].group = "Wholesale";
    parties[3].creditLimit = 5000;
    Json j = Json::object();
    j["needsOnboarding"] = false;
    j["settings"] = Json{{"activeFirmId", "firm_1"}, {"themeMode", "light"}};
    j["firms"] = Json::array({firm().toJson()});
    j["parties"] = Json::array();
    for (const auto& p : parties) j["parties"].push_back(p.toJson());
    j["documents"] = Json::array({exampleInvoice().toJson()});
    j["payments"] = Json::array({examplePayment().toJson()});
    return QString::fromStdString(j.dump());
}

}  // namespace parties_fixture
