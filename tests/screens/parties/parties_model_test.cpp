// The parties module's rules on small fixtures: the filter segments and search, the reminder,
// the credit use, the ledger rows as the detail lists them, and the party editor's values and save.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <functional>

#include "screens/parties/app_store_parties_backend.h"
#include "screens/parties/parties_fixture.h"
#include "screens/parties/parties_model.h"
#include "screens/parties/party_editor_model.h"
#include "screens/parties/party_list_models.h"
#include "screens/screen_test_store.h"
#include "utils/app_formatters.h"

namespace {

using namespace parties_fixture;

// ---- Filters

struct FilterCase {
    // Doubles as the suffix of the test's name, where gtest accepts only letters, digits and
    // underscores.
    const char* name;
    PartySegment segment;
    const char* query;
    // The ids expected to pass, in the order of the input list, as the comparison is of whole
    // lists.
    QStringList ids;
};
// gtest prints the parameter through this operator when a case fails. Without it the struct would
// be shown as raw bytes.
std::ostream& operator<<(std::ostream& os, const FilterCase& c) { return os << c.name; }

class PartyFilter : public ::testing::TestWithParam<FilterCase> {};

// Tests the filter rule alone, with balances handed in, so no store or ledger takes part. The
// query and the segment both have to let a party through.
TEST_P(PartyFilter, ListsThePartiesThatPass) {
    const auto& c = GetParam();
    std::vector<RecordPtr<Party>> parties;
    for (const Party& p : {party("p_ravi", "Ravi Kumar", "customer", 0), party("p_asha", "Asha Traders", "customer", 0),
                           party("p_press", "Deccan Paper Mills", "supplier", 0),
                           party("p_kiran", "Kiran Stationers", "both", 0),
                           party("p_depot", "Bengaluru Book Depot", "Customer", 0, "Karnataka")})
        parties.push_back(std::make_shared<const Party>(p));
    // Records are shared as const, so the depot is copied, edited and put back as a new record.
    // Its phone and group give the searches something that no other party has, and its address is
    // there to show that it is not searched.
    auto depot = *parties[4];
    depot.phone = "080 2222";
    depot.billingAddress = "MG Road";
    depot.group = "Distributor";
    parties[4] = std::make_shared<const Party>(depot);
    // The balances lie on both sides of the 0.01 bound: 0.01 and -0.01 count as settled, 0.02 is
    // owed. The depot therefore passes "To Receive" although its type, "Customer", puts it in
    // neither kind.
    const QHash<QString, double> balances = {
        {"p_ravi", 300}, {"p_asha", 0.01}, {"p_press", -1500}, {"p_kiran", -0.01}, {"p_depot", 0.02}};

    QStringList ids;
    for (const auto& p : parties)
        if (PartyRules::passes(*p, balances.value(p->id), c.segment, c.query)) ids << p->id;
    EXPECT_EQ(ids, c.ids);
}

// The case names become test names through the lambda at the end. For "MAHA" the match ignores
// case and is found in the state, so the four parties in Maharashtra pass and the depot in
// Karnataka does not.
INSTANTIATE_TEST_SUITE_P(
    Segments, PartyFilter,
    ::testing::Values(
        FilterCase{"all_in_store_order", PartySegment::All, "", {"p_ravi", "p_asha", "p_press", "p_kiran", "p_depot"}},
        // "Customer" with a capital is neither kind.
        FilterCase{"customers_take_both", PartySegment::Customers, "", {"p_ravi", "p_asha", "p_kiran"}},
        FilterCase{"suppliers_take_both", PartySegment::Suppliers, "", {"p_press", "p_kiran"}},
        FilterCase{"a_paisa_owed_is_settled", PartySegment::ToReceive, "", {"p_ravi", "p_depot"}},
        FilterCase{"a_paisa_due_is_settled", PartySegment::ToPay, "", {"p_press"}},
        FilterCase{"upper_case_state", PartySegment::All, "MAHA", {"p_ravi", "p_asha", "p_press", "p_kiran"}},
        FilterCase{"by_phone", PartySegment::All, "080", {"p_depot"}},
        FilterCase{"by_group", PartySegment::All, "distrib", {"p_depot"}},
        FilterCase{"address_is_not_searched", PartySegment::All, "MG Road", {}},
        FilterCase{"query_is_not_trimmed", PartySegment::All, " ravi", {}},
        FilterCase{"segment_and_search_together", PartySegment::Suppliers, "kiran", {"p_kiran"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The list's proxy over the store: the segment and the search together, in the store's order.
TEST(PartyListTable, FiltersTheStoresParties) {
    // The balances come from the imported books. Ravi's is 1,000 invoiced, less 200 paid on the
    // invoice, less the payment of 500, so 300. Kiran's 4,200 is an opening balance, and Asha's
    // 0.01 counts as settled.
    auto store = loadedStore();
    ASSERT_TRUE(store->importBackupJson(books()));
    AppStorePartiesBackend backend(*store);
    QObject owner;
    PartyListTable table(*store, backend, &owner);
    // Declared after the table, so it is destroyed before the proxy it watches. It checks the
    // proxy again on the changes that the filters and the payment cause.
    QAbstractItemModelTester tester(table.proxy(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Reads the table anew at each call, so the same lambda serves after every change of filter.
    const auto ids = [&] {
        QStringList out;
        for (const auto& p : table.listed()) out << p->id;
        return out;
    };
    EXPECT_EQ(ids(), (QStringList{"p_ravi", "p_asha", "p_press", "p_kiran", "p_depot"}));
    table.setSegment(PartySegment::ToReceive);
    EXPECT_EQ(ids(), (QStringList{"p_ravi", "p_kiran"}));
    // The segment set before stays in force: Kiran passes both the search and "To Receive".
    table.setQuery("KIR");
    EXPECT_EQ(ids(), QStringList{"p_kiran"});
    table.setSegment(PartySegment::All);
    table.setQuery("maha");
    EXPECT_EQ(ids(), (QStringList{"p_ravi", "p_asha", "p_press", "p_kiran"}));

    // A payment that settles Ravi moves him out of "To Receive" without touching the parties.
    table.setQuery("");
    table.setSegment(PartySegment::ToReceive);
    AppStore::PaymentRequest pay;
    pay.type = "payment_in";
    pay.partyId = "p_ravi";
    pay.amount = 300;
    pay.paymentMode = "Cash";
    // Brings Ravi from 300 to 0. The party records do not change, so the list has to follow the
    // balances as well as the parties.
    store->recordPayment(pay);
    EXPECT_EQ(ids(), QStringList{"p_kiran"});
    // This is the source model and not the proxy, so it still has a row for each party in store
    // order: Ravi at 0, the press at 2. Balances are shown without a sign, so -1,500 reads
    // "₹1,500.00" and the side column tells the direction.
    const auto* model = table.model();
    EXPECT_EQ(model->data(model->index(0, PartyListTable::BalanceColumn)).toString(), QString::fromUtf8("₹0.00"));
    EXPECT_EQ(model->data(model->index(2, PartyListTable::BalanceColumn)).toString(), QString::fromUtf8("₹1,500.00"));
    EXPECT_EQ(model->data(model->index(2, PartyListTable::SideColumn)).toString(), "To Pay");
}

// The comparison is of pointers: the result must be the very record from the list. An id that is
// not listed and an empty id both give the first party, and an empty list gives null, which a
// caller has to handle.
TEST(PartyShown, FallsBackToTheFirstListedParty) {
    const auto a = std::make_shared<const Party>(party("a", "A", "customer", 0));
    const auto b = std::make_shared<const Party>(party("b", "B", "customer", 0));
    EXPECT_EQ(PartyRules::shownParty({a, b}, "b"), b);
    EXPECT_EQ(PartyRules::shownParty({a, b}, "gone"), a);
    EXPECT_EQ(PartyRules::shownParty({a, b}, ""), a);
    EXPECT_EQ(PartyRules::shownParty({}, "b"), nullptr);
}

// The bounds belong to the settled side, so exactly 0.01 either way is settled and 0.011 is not.
// The label and the caption are separate texts, the caption in capitals.
TEST(PartySide, BoundsCountAsSettled) {
    EXPECT_EQ(PartyRules::sideOf(0.01), BalanceSide::Settled);
    EXPECT_EQ(PartyRules::sideOf(-0.01), BalanceSide::Settled);
    EXPECT_EQ(PartyRules::sideOf(0.011), BalanceSide::ToReceive);
    EXPECT_EQ(PartyRules::sideOf(-0.011), BalanceSide::ToPay);
    EXPECT_EQ(PartyRules::sideLabel(BalanceSide::Settled), "Settled");
    EXPECT_EQ(PartyRules::sideCaption(BalanceSide::ToReceive), "TO RECEIVE");
}

// ---- Reminder

struct ReminderCase {
    const char* name;
    const char* templ;
    const char* partyName;
    // Signed as in the books: positive when the party owes the firm. The text shows the magnitude.
    double balance;
    const char* upi;
    const char* expected;
};
std::ostream& operator<<(std::ostream& os, const ReminderCase& c) { return os << c.name; }

class PartyReminder : public ::testing::TestWithParam<ReminderCase> {};

// The template, the balance and the firm are passed in, so a case needs no store. The expected
// text holds the rupee sign in UTF-8 and is decoded as such.
TEST_P(PartyReminder, FillsTheTemplate) {
    const auto& c = GetParam();
    EXPECT_EQ(PartyRules::reminderText(c.templ, party("p", c.partyName, "customer", 0), c.balance, firm(c.upi)),
              QString::fromUtf8(c.expected));
}

// The first case shows the two forms of one amount: ₹1,234.50 with a comma for the reader, and
// am=1234.50 without it in the link. In the link "@" becomes %40 and a blank %20. An empty UPI id
// leaves nothing in place of {upi}, while an id of two blanks is put in as it stands, which is why
// three blanks come before the full stop.
INSTANTIATE_TEST_SUITE_P(
    Texts, PartyReminder,
    ::testing::Values(
        ReminderCase{"every_placeholder", "Dear {party}, {amount} to {firm}: {upi}", "Ravi", 1234.5, "shop@upi",
                     "Dear Ravi, ₹1,234.50 to Sri Lakshmi Book House: upi://pay?pa=shop%40upi&pn=Sri%20Lakshmi%20Book%20House"
                     "&tn=Payment%20for%20LEDGER&am=1234.50&cu=INR"},
        ReminderCase{"negative_balance_as_magnitude", "{amount}", "Ravi", -1500, "", "₹1,500.00"},
        ReminderCase{"every_occurrence", "{party}/{party}", "Ravi", 1, "", "Ravi/Ravi"},
        // A name holding a later placeholder is filled by the later step.
        ReminderCase{"in_the_given_order", "{party}", "{firm} Fan Club", 1, "", "Sri Lakshmi Book House Fan Club"},
        ReminderCase{"no_upi_placeholder_no_link", "Pay {amount}", "Ravi", 10, "shop@upi", "Pay ₹10.00"},
        ReminderCase{"no_upi_id_empty_link", "Pay via {upi}.", "Ravi", 10, "", "Pay via ."},
        ReminderCase{"blank_upi_id_kept_as_stored", "Pay via {upi}.", "Ravi", 10, "  ", "Pay via   ."}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain TEST can share the name PartyReminder, because the parameterised cases run under
// Texts/PartyReminder and so form another suite.
TEST(PartyReminder, SaysForWhomItWasCopied) {
    EXPECT_EQ(PartyRules::reminderCopied("Ravi Kumar"), "WhatsApp payment reminder copied for Ravi Kumar");
}

// ---- Credit use

struct CreditCase {
    const char* name;
    // Both in rupees. A limit of 0 stands for no limit set.
    double limit, balance;
    const char* used;
    // Whether the use counts as high, which the case names call red.
    bool high;
};
std::ostream& operator<<(std::ostream& os, const CreditCase& c) { return os << c.name; }

class PartyCredit : public ::testing::TestWithParam<CreditCase> {};

// The same use value feeds both the text and the colour, so the two can be compared for one input.
TEST_P(PartyCredit, ShowsTheShareInUse) {
    const auto& c = GetParam();
    const double use = PartyRules::creditUse(c.limit, c.balance);
    EXPECT_EQ(PartyRules::creditUsedText(use), c.used);
    EXPECT_EQ(PartyRules::creditUseHigh(use), c.high);
}

// The colour is decided on the exact share and not on the rounded text: 8,540 of 10,000 is 85.4%
// and high, 8,500 is 85% and not, yet both read "85% used". The share is held between 0 and 100,
// and a limit of 0 gives 0 and no division by zero.
INSTANTIATE_TEST_SUITE_P(
    Limits, PartyCredit,
    ::testing::Values(CreditCase{"above_85_is_red", 10000, 8540, "85% used", true},
                      CreditCase{"at_85_is_blue", 10000, 8500, "85% used", false},
                      CreditCase{"over_the_limit_is_full", 10000, 12000, "100% used", true},
                      CreditCase{"negative_balance_is_empty", 10000, -500, "0% used", false},
                      CreditCase{"no_limit", 0, 500, "0% used", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The badge takes the first letter in upper case and falls back to "P" for an empty name. The
// GSTIN line is empty until the party has a GSTIN, even though state and code are known.
// supplierOnly() compares the type exactly, so "both" and "Supplier" are not suppliers only.
TEST(PartyDetailTexts, ReadAsTheSummaryShowsThem) {
    auto p = party("p", "ravi", "customer", 0);
    p.creditLimit = 10000;
    p.creditDays = 15;
    EXPECT_EQ(PartyRules::creditLine(p), QString::fromUtf8("Credit Limit: ₹10,000.00 (15 days)"));
    EXPECT_EQ(PartyRules::badgeLetter(p.name), "R");
    EXPECT_EQ(PartyRules::badgeLetter(""), "P");
    EXPECT_EQ(PartyRules::gstinLine(p), "");
    p.gstin = "27AAAPL1234C1Z5";
    EXPECT_EQ(PartyRules::gstinLine(p), QString::fromUtf8("GSTIN: 27AAAPL1234C1Z5 • State: Maharashtra (27)"));
    EXPECT_EQ(PartyRules::rowSubtitle(p), QString::fromUtf8("Retail • Maharashtra • 98200 11223"));
    EXPECT_TRUE(PartyRules::supplierOnly(party("s", "S", "supplier", 0)));
    EXPECT_FALSE(PartyRules::supplierOnly(party("b", "B", "both", 0)));
    EXPECT_FALSE(PartyRules::supplierOnly(party("x", "X", "Supplier", 0)));
}

// ---- The ledger as the detail lists it

TEST(PartyLedgerView, ListsTheExampleNewestFirst) {
    auto store = loadedStore();
    ASSERT_TRUE(store->importBackupJson(books()));
    AppStorePartiesBackend backend(*store);

    QObject owner;
    PartyLedgerTable ledger(&owner);
    auto& model = *ledger.model();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The table does not look documents up itself. The callback tells it which ids still exist,
    // and docIdAt() gives an id only for a row whose document does.
    ledger.setRows(backend.partyLedger("p_ravi"), [&](const QString& id) { return backend.document(id).has_value(); });
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(PartyLedgerText::heading(ledger.size()), "Party Transaction Ledger (2)");

    const auto at = [&](int row, int column) { return model.data(model.index(row, column)).toString(); };
    // Row 0 is the payment of 5 March, the newer entry. It is linked to the invoice but is not a
    // document of its own, so there is nothing to open and docIdAt() is empty.
    EXPECT_EQ(at(0, PartyLedgerTable::HeadingColumn), QString::fromUtf8("Payment In • PAY-IN-001"));
    EXPECT_EQ(at(0, PartyLedgerTable::DetailColumn), QString::fromUtf8("05 Mar 2026 • UPI • 4471"));
    EXPECT_EQ(at(0, PartyLedgerTable::DebitColumn), "");
    EXPECT_EQ(at(0, PartyLedgerTable::CreditColumn), QString::fromUtf8("-₹500.00 Cr"));
    EXPECT_EQ(at(0, PartyLedgerTable::BalanceColumn), QString::fromUtf8("Bal: ₹300.00 Dr"));
    EXPECT_EQ(ledger.docIdAt(0), "");

    // The invoice is credited with 200 and not with its paid amount of 700, because 500 of that is
    // the allocated payment, which has its own row. Counting it in both would take it off twice.
    // The running balance goes 1,000 - 200 = 800, then 800 - 500 = 300.
    EXPECT_EQ(at(1, PartyLedgerTable::HeadingColumn), QString::fromUtf8("Tax Invoice • INV-001"));
    EXPECT_EQ(at(1, PartyLedgerTable::DetailColumn), QString::fromUtf8("02 Mar 2026 • 3 items • PARTIAL"));
    EXPECT_EQ(at(1, PartyLedgerTable::DebitColumn), QString::fromUtf8("+₹1,000.00 Dr"));
    EXPECT_EQ(at(1, PartyLedgerTable::CreditColumn), QString::fromUtf8("-₹200.00 Cr"));
    EXPECT_EQ(at(1, PartyLedgerTable::BalanceColumn), QString::fromUtf8("Bal: ₹800.00 Dr"));
    EXPECT_EQ(ledger.docIdAt(1), "inv_1");
    // The single balance and the map of balances must agree with each other and with the last
    // running balance in the ledger.
    EXPECT_DOUBLE_EQ(backend.partyBalance("p_ravi"), 300);
    EXPECT_DOUBLE_EQ(backend.balances().value("p_ravi"), 300);

    // The statement takes the rows oldest first, as the store gives them.
    ASSERT_EQ(ledger.oldestFirst().size(), 2u);
    EXPECT_EQ(ledger.oldestFirst().front().ref, "INV-001");
}

// Two reasons for an empty docIdAt(): the opening balance carries no document id, and the invoice
// carries one that the callback says is gone.
TEST(PartyLedgerView, RowsOfGoneDocumentsDoNotOpen) {
    LedgerEntry opening{DateTime::local(2026, 1, 1, 9, 0), "OPENING", "Opening Balance", "To Pay", 0, 500, -500, {}};
    LedgerEntry gone{DateTime::local(2026, 1, 2, 9, 0), "INV-9", "Tax Invoice", "1 items • UNPAID", 500, 0, 0,
                     QString("inv_gone")};
    QObject owner;
    PartyLedgerTable ledger(&owner);
    // The entries go in oldest first and are shown newest first, so row 0 is the invoice. Its
    // debit of 500 against the opening -500 gives the running balance of 0.
    ledger.setRows({opening, gone}, [](const QString&) { return false; });
    EXPECT_EQ(ledger.docIdAt(0), "");
    EXPECT_EQ(ledger.docIdAt(1), "");
    // A running balance of 0 reads as Dr, a negative one as Cr.
    const auto& model = *ledger.model();
    EXPECT_EQ(model.data(model.index(0, PartyLedgerTable::BalanceColumn)).toString(), QString::fromUtf8("Bal: ₹0.00 Dr"));
    EXPECT_EQ(model.data(model.index(1, PartyLedgerTable::BalanceColumn)).toString(), QString::fromUtf8("Bal: ₹500.00 Cr"));
}

// ---- Party editor

// A backend over plain lists; `duringSave` runs inside the save, where a second press could land.
class FakePartiesBackend : public PartiesBackend {
public:
    // The member has the same name as the fixture's function and hides it inside the class, hence
    // the qualified call.
    FirmProfile firm = parties_fixture::firm();
    // Keeps one entry for each save that gets through, so a double save shows up as a second
    // entry.
    std::vector<Party> saved;
    std::function<void()> duringSave;

    FirmProfile activeFirm() const override { return firm; }
    QString reminderTemplate() const override { return {}; }
    RecordView<Party> parties() const override { return {}; }
    QHash<QString, double> balances() const override { return {}; }
    double partyBalance(const QString&) const override { return 0; }
    std::vector<LedgerEntry> partyLedger(const QString&) const override { return {}; }
    std::optional<BusinessDocument> document(const QString&) const override { return std::nullopt; }
    bool may(PermissionKey) const override { return true; }
    // The hook runs before the party is recorded, so a press made from it lands while the first
    // save is unfinished. Returning no value is the answer the editor takes as success.
    std::optional<QString> saveParty(const Party& party) override {
        if (duringSave) duringSave();
        saved.push_back(party);
        return std::nullopt;
    }
};

// A new party takes its state from the firm, so the firm is moved to Karnataka before the model is
// built. The amounts are held as text, as in the input fields, and turned into numbers on saving.
TEST(PartyEditor, StartsANewPartyOnTheFirmsTerms) {
    FakePartiesBackend backend;
    backend.firm.state = "Karnataka";
    PartyEditorModel model(backend, std::nullopt);
    EXPECT_EQ(model.title(), "Add New Party");
    EXPECT_EQ(model.openingBalance, "0");
    EXPECT_EQ(model.creditLimit, "25000");
    EXPECT_EQ(model.creditDays, "15");
    EXPECT_EQ(model.type, "customer");
    EXPECT_EQ(model.group, "Retail");
    EXPECT_EQ(PartyEditorModel::states()[std::size_t(model.stateIndex())].value, "Karnataka");
    EXPECT_EQ(PartyEditorModel::states().front().label, "01 - Jammu & Kashmir");
}

struct GstinCase {
    const char* name;
    const char* gstin;
    const char* state;
};
std::ostream& operator<<(std::ostream& os, const GstinCase& c) { return os << c.name; }

class PartyGstin : public ::testing::TestWithParam<GstinCase> {};

// The firm's state, Goa, is what a new party starts with, so a case that expects Goa shows that
// the GSTIN changed nothing. A name is set before build() because a party without one is not
// saved.
TEST_P(PartyGstin, SwitchesTheStateItNames) {
    const auto& c = GetParam();
    FakePartiesBackend backend;
    backend.firm.state = "Goa";
    PartyEditorModel model(backend, std::nullopt);
    model.setGstin(c.gstin);
    EXPECT_EQ(model.state, c.state);
    model.name = "X";
    const auto built = model.build();
    ASSERT_TRUE(built);
    EXPECT_EQ(built->gstin, QString(c.gstin).trimmed().toUpper());
    // The code is derived from the state and not copied from the GSTIN: for "99XYZ" the state
    // stays Goa, and so does its code.
    EXPECT_EQ(built->stateCode, AppFormatters::stateCodeForName(c.state));
}

// The first two characters after trimming are looked up as a state code: "  33abcde" gives 33 and
// so Tamil Nadu, and the GSTIN is stored as "33ABCDE". Fewer than two characters, or a pair that
// is no known code, leave the state alone.
INSTANTIATE_TEST_SUITE_P(Codes, PartyGstin,
                         ::testing::Values(GstinCase{"code_27", "27AAAPL1234C1Z5", "Maharashtra"},
                                           GstinCase{"two_characters_are_enough", "29", "Karnataka"},
                                           GstinCase{"trimmed_and_upper_cased", "  33abcde", "Tamil Nadu"},
                                           GstinCase{"one_character_changes_nothing", "2", "Goa"},
                                           GstinCase{"no_such_code_changes_nothing", "99XYZ", "Goa"},
                                           GstinCase{"letters_change_nothing", "AB123", "Goa"}),
                         [](const auto& info) { return std::string(info.param.name); });

// An existing party whose group and state are not in the editor's pickers, with values such as the
// custom field, the points and the creation time that the test leaves untouched. If the editor
// built a fresh record on saving, these would be lost.
Party storedParty() {
    Party p = party("p_old", "Old Name", "supplier", 2468.70);
    p.creditLimit = 2468.70;
    p.creditDays = 45;
    p.group = "Institution";
    p.state = "Atlantis";
    p.pan = "AAAPL1234C";
    p.notes = "Pays on Fridays";
    p.customFields.insert("Route", "North");
    p.loyaltyPoints = 77;
    p.createdAt = DateTime::local(2025, 6, 1, 10, 0);
    p.email = "old@example.com";
    return p;
}

TEST(PartyEditor, UntouchedSaveKeepsEveryAmountAndHiddenField) {
    FakePartiesBackend backend;
    const Party old = storedParty();
    PartyEditorModel model(backend, old);
    EXPECT_EQ(model.title(), "Edit Old Name");
    // The text drops the trailing zero, but reading it back gives the same number, so an untouched
    // amount is saved unchanged.
    EXPECT_EQ(model.openingBalance, "2468.7");
    EXPECT_EQ(model.creditLimit, "2468.7");
    // Pickers show a default for values they do not list; the stored values are saved.
    EXPECT_EQ(PartyEditorModel::priceGroups()[model.groupIndex()], "Retail");
    EXPECT_EQ(PartyEditorModel::states()[std::size_t(model.stateIndex())].value, "Andhra Pradesh");
    EXPECT_EQ(model.save(), PartyEditorModel::SaveResult::Saved);
    ASSERT_EQ(backend.saved.size(), 1u);
    const Party& p = backend.saved.front();
    EXPECT_EQ(p.id, "p_old");
    EXPECT_DOUBLE_EQ(p.openingBalance, 2468.70);
    EXPECT_DOUBLE_EQ(p.creditLimit, 2468.70);
    EXPECT_EQ(p.creditDays, 45);
    EXPECT_EQ(p.group, "Institution");
    EXPECT_EQ(p.state, "Atlantis");
    EXPECT_EQ(p.type, "supplier");
    EXPECT_EQ(p.pan, "AAAPL1234C");
    EXPECT_EQ(p.notes, "Pays on Fridays");
    EXPECT_EQ(p.customFields.value("Route"), "North");
    EXPECT_EQ(p.loyaltyPoints, 77);
    EXPECT_EQ(p.createdAt, old.createdAt);
    EXPECT_EQ(p.email, "old@example.com");
}

struct NumberCase {
    const char* name;
    const char* opening;
    const char* limit;
    const char* days;
    // What has to be saved, also when the text cannot be read as a number.
    double savedOpening, savedLimit;
    qint64 savedDays;
};
std::ostream& operator<<(std::ostream& os, const NumberCase& c) { return os << c.name; }

class PartyEditorNumbers : public ::testing::TestWithParam<NumberCase> {};

// Goes through save() and reads the party the backend received, so it covers the parsing and the
// defaults together. The name and address are trimmed, the shipping address of a new party is
// taken from the billing address, and the new id begins with "p_".
TEST_P(PartyEditorNumbers, ReadsFiniteNumbersOnly) {
    const auto& c = GetParam();
    FakePartiesBackend backend;
    PartyEditorModel model(backend, std::nullopt);
    model.name = "  Ravi  ";
    model.billingAddress = " 12 Tilak Road ";
    model.openingBalance = c.opening;
    model.creditLimit = c.limit;
    model.creditDays = c.days;
    ASSERT_EQ(model.save(), PartyEditorModel::SaveResult::Saved);
    const Party& p = backend.saved.front();
    EXPECT_EQ(p.name, "Ravi");
    EXPECT_TRUE(p.id.startsWith("p_"));
    EXPECT_EQ(p.shippingAddress, "12 Tilak Road");
    EXPECT_EQ(p.billingAddress, "12 Tilak Road");
    EXPECT_DOUBLE_EQ(p.openingBalance, c.savedOpening);
    EXPECT_DOUBLE_EQ(p.creditLimit, c.savedLimit);
    EXPECT_EQ(p.creditDays, c.savedDays);
    EXPECT_EQ(p.loyaltyPoints, 0);
    EXPECT_TRUE(p.pan.isEmpty());
}

// Text that is not a finite number gives 0 for an amount and 15 for the days. A cleared credit
// limit therefore saves 0 and not the 25,000 the form started with. 1e999 is beyond the range of a
// double, 99999999999 beyond that of a 32-bit integer, and 12.5 days is refused and not cut to 12.
INSTANTIATE_TEST_SUITE_P(
    Fields, PartyEditorNumbers,
    ::testing::Values(NumberCase{"typed", "-1500", " 5000.50 ", "30", -1500, 5000.5, 30},
                      NumberCase{"cleared", "", "", "", 0, 0, 15},
                      NumberCase{"words", "abc", "ten", "many", 0, 0, 15},
                      NumberCase{"not_finite", "inf", "nan", "1e999", 0, 0, 15},
                      NumberCase{"overflow", "1e999", "-inf", "99999999999", 0, 0, 15},
                      NumberCase{"fractional_days", "0", "0", "12.5", 0, 0, 15}),
    [](const auto& info) { return std::string(info.param.name); });

// A name of blanks counts as empty. The editor is not marked done, so it can still be used once a
// name is typed.
TEST(PartyEditor, BlankNameSavesNothing) {
    FakePartiesBackend backend;
    PartyEditorModel model(backend, std::nullopt);
    model.name = "   ";
    EXPECT_EQ(model.save(), PartyEditorModel::SaveResult::NothingToSave);
    EXPECT_TRUE(backend.saved.empty());
    EXPECT_FALSE(model.isDone());
}

TEST(PartyEditor, SecondPressAddsNoSecondParty) {
    FakePartiesBackend backend;
    PartyEditorModel model(backend, std::nullopt);
    model.name = "Ravi";
    PartyEditorModel::SaveResult inner{};
    // Presses save again from inside the first save. If the model did not refuse it, the inner
    // save would reach the backend and this hook again, and so on without end.
    backend.duringSave = [&] { inner = model.save(); };
    EXPECT_EQ(model.save(), PartyEditorModel::SaveResult::Saved);
    EXPECT_EQ(inner, PartyEditorModel::SaveResult::Busy);
    // After a finished save the model stays closed to further ones, so a late press cannot add the
    // party twice either.
    EXPECT_EQ(model.save(), PartyEditorModel::SaveResult::Busy);
    EXPECT_EQ(backend.saved.size(), 1u);
    EXPECT_EQ(model.savedId(), backend.saved.front().id);
}

// Saving an edited party replaces the record with the same id: the count stays at five and the
// press keeps its place at index 2. The opening balance passes through the editor as text, and the
// unchanged -1,500 shows that its sign survives.
TEST(PartyEditor, SavesThroughTheStoreInPlace) {
    auto store = loadedStore();
    ASSERT_TRUE(store->importBackupJson(books()));
    AppStorePartiesBackend backend(*store);
    PartyEditorModel model(backend, *store->partyById("p_press"));
    model.phone = "020 5555";
    ASSERT_EQ(model.save(), PartyEditorModel::SaveResult::Saved);
    ASSERT_EQ(store->parties().size(), 5u);
    EXPECT_EQ(store->parties()[2]->id, "p_press");
    EXPECT_EQ(store->parties()[2]->phone, "020 5555");
    EXPECT_DOUBLE_EQ(store->partyBalance("p_press"), -1500);
}

}  // namespace
