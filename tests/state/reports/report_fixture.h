/*
 * Builds the records as a DataSet, writes them as snapshot text and imports that into an AppStore,
 * from which the tests take their ReportBooks. Small builders fill the common fields, and rarer
 * ones are then set on the document added last. Totals stand beside their lines and are not
 * computed from them, and linked records refer to one another by id. A change in one place must
 * therefore be carried through by hand, into the expected tables as well.
 */
#pragma once
// Two firms' books across March and April 2026, the clock pinned at 20 April 2026, 15:00: sales,
// a POS bill with a split payment, a credit note, purchases, a debit note, expenses, a quotation,
// a cancelled invoice, payments in and out, cheques (one cleared, one open), two bank accounts,
// a transfer to the drawer, a cash addition, loans, items with stock moves. The report tables in
// the tests were worked out by hand from these records.
#include <memory>

#include "platform/memory_preferences_store.h"
#include "platform/one_shot_timer.h"
#include "state/offline_sync_service.h"
#include "state/app_store.h"
#include "state/reports/report_books.h"
#include "state/snapshot.h"
#include "utils/clock.h"

namespace report_fixture {
// Periods are measured from here: today starts at midnight on 20 April, and the last 30 days at
// 15:00 on 21 March.
inline DateTime now() { return DateTime::local(2026, 4, 20, 15, 0); }

struct LineSpec {
    const char* name;
    const char* hsn;
    // Taxable value and taxes are for the whole line, unitCost is for one unit. INV-006 uses this
    // to give one Novel away: taxable 0 against a cost of 200, a sale that loses 200.
    double qty, rate, taxable, cgst, sgst, igst, unitCost;
    bool service = false;
};

struct DocSpec {
    const char* id;
    const char* firm;
    DocType type;
    const char* number;
    DateTime date;
    const char* partyId;
    const char* partyName;
    // The grand total is stated, not derived, because it can hold more than taxable value and GST:
    // INV-003 adds 4.19 of TCS and PB-002 takes off 20 of TDS.
    double taxable, cgst, sgst, igst, grand, paid;
    const char* mode;
    const char* bank = "";
};

inline BusinessDocument makeDoc(const DocSpec& s, std::vector<LineSpec> lines = {}) {
    BusinessDocument d;
    d.id = s.id;
    d.firmId = s.firm;
    d.docNumber = s.number;
    d.docType = s.type;
    d.date = s.date;
    d.partyId = s.partyId;
    d.partyName = s.partyName;
    // Supply within the state is the default. INV-003, a sale to another state, overrides both
    // fields and sets isInterState as well.
    d.placeOfSupply = "27-Maharashtra";
    d.partyState = "Maharashtra";
    d.totalTaxable = s.taxable;
    d.totalCgst = s.cgst;
    d.totalSgst = s.sgst;
    d.totalIgst = s.igst;
    d.grandTotal = s.grand;
    d.subtotal = s.taxable;
    d.paidAmount = s.paid;
    d.paymentMode = s.mode;
    d.bankAccountId = s.bank;
    // INV-001 with 3150 of 3150 becomes paid, INV-004 with 2000 of 5250 partial, and a document
    // with nothing paid unpaid. The check for a total above zero keeps INV-006 at unpaid, where 0
    // >= 0 would otherwise count as paid. Cancelled and open are not derived here; they are
    // written over this value later.
    d.status = s.paid >= s.grand && s.grand > 0 ? "paid" : s.paid > 0 ? "partial" : "unpaid";
    int n = 0;
    for (const auto& l : lines) {
        DocLineItem line;
        // Ids start again at line_1 in each document, so they tell lines apart only within one
        // document.
        line.id = QStringLiteral("line_%1").arg(++n);
        line.name = l.name;
        line.hsnSac = l.hsn;
        line.qty = l.qty;
        line.rate = l.rate;
        line.taxableAmount = l.taxable;
        line.cgst = l.cgst;
        line.sgst = l.sgst;
        line.igst = l.igst;
        line.lineTotal = l.taxable + l.cgst + l.sgst + l.igst;
        line.purchaseCostAtSale = l.unitCost;
        line.isService = l.service;
        d.items.push_back(line);
    }
    return d;
}

inline DataSet dataSet() {
    DataSet data;
    data.needsOnboarding = false;
    data.settings.activeFirmId = "firm_1";

    FirmProfile lotus;
    lotus.id = "firm_1";
    lotus.name = "Lotus Books";
    lotus.gstin = "27LOTUS1234A1Z5";
    // The second firm has its own party, item, sale, payment and bank account. Amounts such as
    // 4000, 90000 and 123456 would stand out if they got into a report on firm_1.
    FirmProfile other;
    other.id = "firm_2";
    other.name = "Second Branch";
    data.firms = RecordTable<FirmProfile>({std::make_shared<const FirmProfile>(lotus),
                                           std::make_shared<const FirmProfile>(other)});

    auto party = [](const char* id, const char* firm, const char* name, const char* type, const char* group,
                    const char* state, const char* phone, double opening) {
        Party p;
        p.id = id;
        p.firmId = firm;
        p.name = name;
        p.type = type;
        p.group = group;
        p.state = state;
        p.phone = phone;
        p.openingBalance = opening;
        p.createdAt = DateTime::local(2026, 3, 1, 9, 0);
        return std::make_shared<const Party>(p);
    };
    // The opening balances include zero, a positive, a negative and 0.005, which is half a paisa
    // and so less than a report can print with two decimals.
    data.parties = RecordTable<Party>({
        party("p_asha", "firm_1", "Asha Traders", "customer", "Retail", "Maharashtra", "9800000001", 0),
        party("p_bina", "firm_1", "Bina Stores", "customer", "", "Karnataka", "9800000002", 500),
        party("p_chetan", "firm_1", "Chetan Paper Mills", "supplier", "", "Maharashtra", "", 0),
        party("p_dev", "firm_1", "Dev Prints", "both", "", "", "", 0.005),
        party("p_esha", "firm_1", "Esha Inks", "supplier", "", "", "", -250.40),
        party("p_x", "firm_2", "Other Firm Party", "customer", "", "", "", 4000),
    });

    auto item = [](const char* id, const char* firm, const char* code, const char* name, const char* category,
                   double stock, double minAlert, double sale, double purchase, bool inclusive, double gst,
                   bool service = false, const char* unit = "PCS") {
        InventoryItem i;
        i.id = id;
        i.firmId = firm;
        i.itemCode = code;
        i.name = name;
        i.category = category;
        i.currentStock = stock;
        i.minStockAlert = minAlert;
        i.salePrice = sale;
        i.purchasePrice = purchase;
        i.purchasePriceIncludesTax = inclusive;
        i.gstRate = gst;
        i.isService = service;
        i.baseUnit = unit;
        return std::make_shared<const InventoryItem>(i);
    };
    // Several items sit on an edge. Atlas has stock equal to its alert level, and its category
    // differs from Books by spaces alone. Pen has a fractional stock and no category, Binding is a
    // service without stock, and Damaged Lot stands at -3. The price of Atlas includes tax: 118 at
    // 18% is 100 before tax, the same unit cost as on its line in INV-003.
    data.items = RecordTable<InventoryItem>({
        item("it_novel", "firm_1", "BK-1", "Novel", "Books", 40, 5, 300, 200, false, 5),
        item("it_atlas", "firm_1", "BK-2", "Atlas", " Books ", 5, 5, 150, 118, true, 18),
        item("it_pen", "firm_1", "ST-1", "Pen", "", 2.9, 10, 20, 10, false, 18),
        item("it_bind", "firm_1", "SV-1", "Binding", "Services", 0, 5, 100, 0, false, 18, true, "JOB"),
        item("it_damaged", "firm_1", "BK-9", "Damaged Lot", "Books", -3, 5, 50, 20, false, 5),
        item("it_x", "firm_2", "X-1", "Other Firm Item", "Books", 100, 5, 10, 10, false, 5),
    });

    // This is the one stock move, 10 Novels into gd_1, while the item holds 40. The other 30 have
    // no move that places them in a godown.
    StockAdjustment move;
    move.id = "adj_1";
    move.firmId = "firm_1";
    move.itemId = "it_novel";
    move.godownId = "gd_1";
    move.date = DateTime::local(2026, 4, 1, 10, 0);
    move.type = "add";
    move.qty = 10;
    move.reason = "New print batch received";
    data.stockAdjustments = RecordTable<StockAdjustment>({std::make_shared<const StockAdjustment>(move)});

    const char* f1 = "firm_1";
    auto d = [](int month, int day, int hour = 10, int minute = 0) { return DateTime::local(2026, month, day, hour, minute); };
    std::vector<BusinessDocument> docs;
    // Settings made through docs.back() belong to the document pushed just before, so a new
    // document must not come between the two. The list is not in date order: INV-002 of 25 March
    // stands before POS-001 of 21 March.
    docs.push_back(makeDoc({"d_s1", f1, DocType::saleInvoice, "INV-001", d(3, 5), "p_asha", "Asha Traders", 3000, 75, 75, 0,
                            3150, 3150, "Cash"},
                           {{"Novel", "4901", 10, 300, 3000, 75, 75, 0, 200}}));
    docs.back().partyGstin = "27ASHAX1234A1Z1";
    // No lines are given, so a report that works from lines finds nothing here. Of 10500, 5000 is
    // paid, which leaves 5500 open.
    docs.push_back(makeDoc({"d_p1", f1, DocType::purchaseBill, "PB-001", d(3, 10), "p_chetan", "Chetan Paper Mills", 10000,
                            250, 250, 0, 10500, 5000, "Bank Transfer", "bank_hdfc"}));
    docs.back().partyGstin = "27CHETN1234A1Z2";
    docs.push_back(makeDoc({"d_e1", f1, DocType::expense, "EXP-001", d(3, 15), "", "Landlord", 8000, 720, 720, 0, 9440,
                            9440, "Cash"}));
    docs.back().expenseCategory = "Rent";
    docs.push_back(makeDoc({"d_s_cancel", f1, DocType::saleInvoice, "INV-002", d(3, 25), "p_asha", "Asha Traders", 999, 0,
                            0, 0, 999, 999, "Cash"},
                           {{"Novel", "4901", 3, 333, 999, 0, 0, 0, 200}}));
    // Replaces the paid that makeDoc derived from 999 of 999. The discount, IRN and TCS set below
    // would show up in any report that forgot to leave cancelled documents out.
    docs.back().status = "cancelled";
    docs.back().totalDiscount = 50;
    docs.back().irn = "cancelledirn";
    docs.back().tcsAmount = 9;
    // 30 days before now, an hour earlier in the day: outside "Last 30 Days".
    docs.push_back(makeDoc({"d_s2", f1, DocType::posBill, "POS-001", d(3, 21, 14), "", "Walk-in Reader", 600, 15, 15, 0,
                            630, 630, "UPI", "bank_hdfc"},
                           {{"Novel", "4901", 2, 300, 600, 15, 15, 0, 200}}));
    // 30 days before now, an hour later in the day: inside "Last 30 Days".
    docs.push_back(makeDoc({"d_s3", f1, DocType::saleInvoice, "INV-003", d(3, 21, 16), "p_bina", "Bina Stores", 380, 0, 0,
                            39.15, 423.34, 0, "Credit"},
                           {{"Atlas", "4901", 1.5, 150, 225, 0, 0, 11.25, 100},
                            {"Pen", "", 2.75, 20, 55, 0, 0, 9.9, 10},
                            {"Binding", "9988 ", 1, 100, 100, 0, 0, 18, 0, true}}));
    // The three lines add up to the totals: 225 + 55 + 100 = 380 taxable and 11.25 + 9.9 + 18 =
    // 39.15 IGST. Pen has an empty HSN here and Binding's ends in a space, so grouping by HSN
    // meets both.
    docs.back().isInterState = true;
    docs.back().placeOfSupply = "29-Karnataka";
    docs.back().partyState = "Karnataka";
    // 380 + 39.15 + 4.19 is the grand total of 423.34, so TCS is already inside it.
    docs.back().tcsAmount = 4.19;
    docs.back().subtotal = 400;
    docs.back().totalDiscount = 20;
    docs.back().eWayBillNo = "311122223333";
    docs.push_back(makeDoc({"d_s4", f1, DocType::saleInvoice, "INV-004", d(4, 2), "p_asha", "Asha Traders", 5000, 125, 125,
                            0, 5250, 2000, "UPI", "bank_hdfc"},
                           {{"Novel", "4901", 20, 250, 5000, 125, 125, 0, 200}}));
    docs.back().partyGstin = "27ASHAX1234A1Z1";
    // 6000 less the discount of 1000 gives back the taxable 5000.
    docs.back().subtotal = 6000;
    docs.back().totalDiscount = 1000;
    docs.back().irn = "9f2c0e5d";
    docs.back().ackNo = "112233445566778";
    // The credit note holds positive amounts and quantities; its type alone says that they count
    // as a return.
    docs.push_back(makeDoc({"d_cn1", f1, DocType::creditNote, "CN-001", d(4, 5), "p_asha", "Asha Traders", 1000, 25, 25, 0,
                            1050, 0, "Credit"},
                           {{"Novel", "4901", 4, 250, 1000, 25, 25, 0, 200}}));
    docs.back().partyGstin = "27ASHAX1234A1Z1";
    docs.push_back(makeDoc({"d_db1", f1, DocType::debitNote, "DN-001", d(4, 8), "p_chetan", "Chetan Paper Mills", 1000, 25,
                            25, 0, 1050, 0, "Credit"}));
    docs.push_back(makeDoc({"d_p2", f1, DocType::purchaseBill, "PB-002", d(4, 10), "", "Unregistered Supplier", 2000, 180,
                            180, 0, 2340, 2340, "Cash"}));
    // 2000 + 360 of tax less this 20 is the 2340 in the grand total, all of it paid.
    docs.back().tdsAmount = 20;
    docs.push_back(makeDoc({"d_e2", f1, DocType::expense, "EXP-002", d(4, 12), "", "Power Co", 1000, 0, 0, 0, 1000, 1000,
                            "UPI", "bank_hdfc"}));
    docs.back().expenseCategory = "Electricity";
    docs.push_back(makeDoc({"d_q1", f1, DocType::estimate, "QT-001", d(4, 15), "p_bina", "Bina Stores", 800, 0, 0, 0, 800,
                            0, "Cash"}));
    docs.back().subtotal = 840;
    docs.back().totalDiscount = 40;
    // Replaces the unpaid that makeDoc derives from a paid amount of 0.
    docs.back().status = "open";
    // Exactly at midnight today: inside "Today".
    docs.push_back(makeDoc({"d_s5", f1, DocType::posBill, "POS-002", d(4, 20, 0), "p_bina", "Bina Stores", 1000, 25, 25, 0,
                            1050, 1050, "Split", "bank_hdfc"},
                           {{"Novel", "4901", 4, 250, 1000, 25, 25, 0, 200}}));
    // The two parts, 500 and 550, must add up to the paid 1050, since the mode Split by itself
    // does not say where the money went.
    docs.back().splitPayments.insert("Cash", 500);
    docs.back().splitPayments.insert("UPI", 550);
    // Yesterday at 23:59: outside "Today".
    docs.push_back(makeDoc({"d_s6", f1, DocType::saleInvoice, "INV-005", d(4, 19, 23, 59), "p_asha", "Asha Traders", 200, 5,
                            5, 0, 210, 210, "Cash"},
                           {{"Pen", "9608", 10, 20, 200, 5, 5, 0, 10}}));
    docs.back().partyGstin = "27ASHAX1234A1Z1";
    // Next week: in every period.
    docs.push_back(makeDoc({"d_s7", f1, DocType::saleInvoice, "INV-006", d(4, 27), "p_dev", "Dev Prints", 0, 0, 0, 0, 0, 0,
                            "Credit"},
                           {{"Novel", "4901", 1, 0, 0, 0, 0, 0, 200}}));
    // Dated today and paid in cash, so neither period nor mode keeps this sale out of a report on
    // firm_1; its firm id has to.
    docs.push_back(makeDoc({"d_x1", "firm_2", DocType::saleInvoice, "X-001", d(4, 20), "p_x", "Other Firm Party", 90000,
                            0, 0, 0, 99999, 99999, "Cash"},
                           {{"Other Firm Item", "4901", 1, 90000, 90000, 0, 0, 0, 1}}));
    docs.back().irn = "otherfirm";
    docs.back().totalDiscount = 5;
    std::vector<RecordPtr<BusinessDocument>> docPtrs;
    // Each document is copied into a const record, so changes made to docs after this loop would
    // not reach the table.
    for (auto& doc : docs) docPtrs.push_back(std::make_shared<const BusinessDocument>(doc));
    data.documents = RecordTable<BusinessDocument>(std::move(docPtrs));

    auto pay = [](const char* id, const char* firm, const char* number, const char* type, const char* partyId,
                  const char* partyName, DateTime date, double amount, const char* mode, const char* bank) {
        PaymentRecord p;
        p.id = id;
        p.firmId = firm;
        p.recordNumber = number;
        p.type = type;
        p.partyId = partyId;
        p.partyName = partyName;
        p.date = date;
        p.amount = amount;
        p.paymentMode = mode;
        p.bankAccountId = bank;
        return std::make_shared<const PaymentRecord>(p);
    };
    // pay_1 at 9:00 today and pay_2 at 18:00 yesterday lie on either side of midnight, and pay_3
    // of 18 March falls before the last 30 days. pay_2 and pay_4 are the payments by cheque, which
    // the cheque records refer to by id.
    data.payments = RecordTable<PaymentRecord>({
        pay("pay_1", f1, "PIN-001", "payment_in", "p_asha", "Asha Traders", d(4, 20, 9), 1000, "Cash", ""),
        pay("pay_2", f1, "POUT-001", "payment_out", "p_chetan", "Chetan Paper Mills", d(4, 19, 18), 3000, "Cheque",
            "bank_hdfc"),
        pay("pay_3", f1, "PIN-002", "payment_in", "p_bina", "Bina Stores", d(3, 18), 500, "UPI", "bank_hdfc"),
        pay("pay_4", f1, "PIN-003", "payment_in", "p_bina", "Bina Stores", d(4, 3), 300, "Cheque", "bank_hdfc"),
        pay("pay_x", "firm_2", "PIN-X", "payment_in", "p_x", "Other Firm Party", d(4, 20, 9), 777, "Cash", ""),
    });

    auto cheque = [](const char* id, const char* paymentId, const char* status, double amount) {
        ChequeRecord c;
        c.id = id;
        c.firmId = "firm_1";
        c.bankAccountId = "bank_hdfc";
        c.linkedPaymentId = paymentId;
        c.status = status;
        c.amount = amount;
        return std::make_shared<const ChequeRecord>(c);
    };
    // Each cheque repeats the amount of its payment. Since the 300 of pay_4 has not cleared, a
    // bank balance that counts cleared cheques alone differs by 300 from one that counts both
    // payments.
    data.cheques = RecordTable<ChequeRecord>({cheque("chq_1", "pay_2", "cleared", 3000), cheque("chq_2", "pay_4", "open", 300)});

    auto bank = [](const char* id, const char* firm, double opening) {
        BankAccount b;
        b.id = id;
        b.firmId = firm;
        b.accountName = id;
        b.openingBalance = opening;
        return std::make_shared<const BankAccount>(b);
    };
    data.bankAccounts = RecordTable<BankAccount>(
        {bank("bank_hdfc", f1, 50000), bank("bank_sbi", f1, 30000), bank("bank_x", "firm_2", 123456)});

    BankTransfer toDrawer;
    toDrawer.id = "bt_1";
    toDrawer.firmId = f1;
    toDrawer.date = d(4, 1);
    toDrawer.fromAccountId = "bank_hdfc";
    // The drawer is named by the word cash, which is not the id of any bank account above, so a
    // lookup among the accounts finds no target.
    toDrawer.toAccountId = "cash";
    toDrawer.amount = 2000;
    data.bankTransfers = RecordTable<BankTransfer>({std::make_shared<const BankTransfer>(toDrawer)});

    CashAdjustment opening;
    opening.id = "ca_opening";
    opening.firmId = f1;
    // Earlier than every document and payment, so the 5000 is in the drawer before the first cash
    // sale on 5 March.
    opening.date = d(3, 1);
    opening.type = "add";
    opening.amount = 5000;
    data.cashAdjustments = RecordTable<CashAdjustment>({std::make_shared<const CashAdjustment>(opening)});

    auto loan = [](const char* id, double principal, double principalPaid) {
        LoanAccount l;
        l.id = id;
        l.firmId = "firm_1";
        l.accountName = id;
        l.principalAmount = principal;
        LoanPaymentRecord emi;
        emi.id = QString(id) + "_emi";
        emi.principalPaid = principalPaid;
        // loan_1 repays 20000 and bears 1000 of interest, which leaves 80000 of its principal
        // owed; the 6000 of loan_2 bears none.
        emi.interestPaid = principalPaid > 10000 ? 1000 : 0;
        emi.bankAccountId = "bank_sbi";
        l.payments = {emi};
        return std::make_shared<const LoanAccount>(l);
    };
    // The second loan was repaid beyond its principal: it owes nothing, not a negative amount.
    data.loans = RecordTable<LoanAccount>({loan("loan_1", 100000, 20000), loan("loan_2", 5000, 6000)});
    return data;
}

// A store holding the fixture, firm_1 active, with the clock pinned at `now()` while it lives.
struct Books {
    std::unique_ptr<AppStore> store;

    Books() {
        // The clock is pinned first, so that whatever reads it while the store is made and loaded
        // already gets the fixed time.
        AppClock::setForTesting([] { return now(); });
        AppStoreServices s;
        s.preferences = std::make_unique<MemoryPreferencesStore>();
        s.sync = std::make_unique<OfflineSyncService>();
        s.timers = std::make_unique<QtTimerFactory>();
        store = std::make_unique<AppStore>(std::move(s));
        store->init();
        // The records travel as backup text, so a field that the snapshot did not carry would be
        // lost here and show up as a wrong report.
        const auto text = Snapshot::writeText(dataSet(), now());
        // Throwing stops the test here; with the records not loaded, its comparisons would fail
        // for reasons that point elsewhere.
        if (!store->importBackupJson(QString::fromStdString(text))) throw std::runtime_error("fixture did not load");
    }
    // An empty function lifts the pin. The clock is shared, so two Books must not overlap: the
    // first to go would unpin it for the other.
    ~Books() { AppClock::setForTesting({}); }
    ReportBooks books() const { return ReportBooks::of(*store); }
};
}  // namespace report_fixture
