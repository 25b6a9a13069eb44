/*
 * Fills a loaded store through its own save calls: parties first, then the bank account, then the
 * documents, all stamped with the store's firm. The list and screen tests spell out these ids,
 * amounts and names, so changing a row here changes what they expect. Every document has its own
 * day, from 2 to 15, which leaves no ties in a newest-first order.
 */
#pragma once
// A small data set for the payment dialog and the transaction lists: two customers, a supplier,
// a bank account, documents of every kind and a few payments, all in the store's active firm.
#include "screen_test_store.h"
#include "state/money_fixtures.h"

inline void seedTransactionBooks(AppStore& store) {
    using namespace money_fixtures;
    const QString firm = store.firmId();
    struct P {
        const char* id;
        const char* name;
        const char* type;
    };
    for (const P& p : {P{"p_1", "Sunrise Books", "customer"}, P{"p_2", "Lotus Traders", "customer"},
                       P{"s_1", "Paper Mill Pvt Ltd", "supplier"}}) {
        // The qualified name is needed: within its own initializer the local variable already
        // hides the fixture function of the same name. The result is copied, so the edits below
        // stay local.
        auto party = *money_fixtures::party(p.id);
        party.firmId = firm;
        party.name = p.name;
        party.type = p.type;
        store.saveParty(party);
    }
    auto account = *bank("ba_1");
    account.firmId = firm;
    account.accountName = "HDFC Current";
    store.saveBankAccount(account);

    struct D {
        const char* id;
        const char* number;
        DocType type;
        double total, paid;
        // Empty for walk-in sales and the expense: they carry a display name but link to no party.
        const char* party;
        const char* partyName;
        int day;
        bool recurring;
    };
    const D docs[] = {
        {"inv_1", "INV-0001", DocType::saleInvoice, 700, 0, "p_1", "Sunrise Books", 2, false},
        {"inv_2", "INV-0002", DocType::saleInvoice, 600, 0, "p_1", "Sunrise Books", 8, false},
        {"inv_3", "INV-0003", DocType::saleInvoice, 1180, 1180, "p_2", "Lotus Traders", 9, true},
        {"inv_4", "INV-0004", DocType::saleInvoice, 450, 0, "", "Walk-in Customer", 10, false},
        {"pos_1", "POS-0001", DocType::posBill, 236, 236, "", "Walk-in Customer", 11, false},
        {"est_1", "EST-0001", DocType::estimate, 2500, 0, "p_2", "Lotus Traders", 12, false},
        {"so_1", "SO-0001", DocType::saleOrder, 900, 0, "p_2", "Lotus Traders", 3, false},
        {"dc_1", "DC-0001", DocType::deliveryChallan, 300, 0, "p_1", "Sunrise Books", 4, false},
        {"pf_1", "PF-0001", DocType::proforma, 1500, 0, "p_1", "Sunrise Books", 5, false},
        {"cn_1", "CN-0001", DocType::creditNote, 500, 0, "p_1", "Sunrise Books", 13, false},
        {"pb_1", "PB-0001", DocType::purchaseBill, 4200, 1000, "s_1", "Paper Mill Pvt Ltd", 6, true},
        {"po_1", "PO-0001", DocType::purchaseOrder, 3000, 0, "s_1", "Paper Mill Pvt Ltd", 7, false},
        {"dn_1", "DN-0001", DocType::debitNote, 250, 0, "s_1", "Paper Mill Pvt Ltd", 14, false},
        {"exp_1", "EXP-0001", DocType::expense, 1200, 1200, "", "Office Vendor", 15, false},
    };
    for (const D& d : docs) {
        // Anything paid makes the mode "Cash", even in part: pb_1 with 1000 of 4200 paid is
        // "Cash", inv_1 with 0 is "Credit".
        auto doc = money_fixtures::doc(d.id, d.type, d.total, d.paid, d.paid > 0 ? "Cash" : "Credit", d.party, at(d.day));
        doc.firmId = firm;
        doc.docNumber = d.number;
        doc.partyName = d.partyName;
        doc.isRecurring = d.recurring;
        // Reached by inv_3 and pb_1, the two that the screen test expects one run of the auto
        // bills to pick up.
        if (d.recurring) doc.nextRecurringDate = at(28).addDays(60);
        // Conversion is offered by status as well as by kind, so convertible documents start out
        // open.
        if (DocTypeMeta::of(d.type).isConvertible) doc.status = "open";
        store.saveDocument(doc);
    }
}
