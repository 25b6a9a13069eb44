/*
 * Drives DocumentEditorModel against a FakeEditorBackend, with the application clock pinned to one
 * moment so that date results are exact. A typical test fills the store's parties, items, accounts
 * or firm settings, constructs a model on it, edits through setters and text fields, then reads
 * the result from buildComputedDoc() or save(). The order matters for defaults: the first party
 * and first bank account are picked while the model is being constructed, so they must be in the
 * store by then. After a save, the store's saved documents and allocation count show whether
 * anything was written or a document number was spent. Parameterised suites hold the cases where
 * one rule has several inputs, and the layout thresholds are checked with neither store nor clock.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "screens/documents/document_editor_model.h"
#include "screens/documents/editor_test_backend.h"
#include "utils/clock.h"

namespace {

// The pinned "now". Date expectations are written as offsets from it, so changing it needs no
// other edits as long as those offsets are kept.
const DateTime today = DateTime::local(2026, 3, 5, 10, 30);

// GoogleTest builds a new fixture object for each test, so every test starts with its own store:
// changes to the firm, the saved list or the allocation count do not reach the next one.
class EditorModel : public ::testing::Test {
protected:
    // Runs before the test body, so a model constructed there already sees the pinned time when it
    // sets its date and due date.
    void SetUp() override { AppClock::setForTesting([] { return today; }); }
    // Passing an empty value drops the lambda set above. Without this the pinned clock would stay
    // in force for later tests in the same program.
    void TearDown() override { AppClock::setForTesting({}); }
    FakeEditorBackend store;
};

// The withParties flag serves twice: it decides whether the store gets parties, and it is the
// expected answer to whether the model has a party id.
struct DefaultPartyCase {
    const char* name;
    DocType type;
    bool withParties;
    const char* billingName;
    qint64 dueInDays;
};
// GoogleTest uses this to print the parameter in failure output. Without it the struct would be
// dumped as raw bytes, pointers included. The other case structs have an operator for the same
// reason.
std::ostream& operator<<(std::ostream& os, const DefaultPartyCase& c) { return os << c.name; }

// WithParamInterface is mixed in because EditorModel already derives from ::testing::Test;
// TestWithParam would bring in a second Test base.
class EditorDefaultParty : public EditorModel, public ::testing::WithParamInterface<DefaultPartyCase> {};

TEST_P(EditorDefaultParty, TakesTheFirstFittingPartyOrTheWalkInName) {
    const auto& c = GetParam();
    if (c.withParties) {
        // The supplier stands first in the list, so a sale invoice that ends up with the customer
        // proves selection by kind and not by position. The different credit days, 45 and 7, let
        // the due date confirm which party was taken.
        auto supplier = makeParty("p_s", "Paper Mills", "supplier");
        supplier.creditDays = 45;
        auto customer = makeParty("p_c", "City School", "customer");
        customer.creditDays = 7;
        store.partyList = {supplier, customer};
    }
    DocumentEditorModel model(store, c.type);
    EXPECT_EQ(model.billingName, c.billingName);
    EXPECT_EQ(model.partyId().has_value(), c.withParties);
    EXPECT_EQ(model.dueDate(), today.addDays(c.dueInDays));
    EXPECT_EQ(model.date(), today);
}

// With no party the due date falls back to 15 days after the document date, and only the expense
// uses "Office Vendor" as its name. With parties, an expense takes the customer, like a sale,
// while purchase bills and debit notes take the supplier. The lambda turns each name into part of
// the test name, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EditorDefaultParty,
    ::testing::Values(DefaultPartyCase{"SaleInvoiceNoParties", DocType::saleInvoice, false, "Walk-in Reader", 15},
                      DefaultPartyCase{"QuotationNoParties", DocType::estimate, false, "Walk-in Reader", 15},
                      DefaultPartyCase{"PurchaseBillNoParties", DocType::purchaseBill, false, "Walk-in Reader", 15},
                      DefaultPartyCase{"ExpenseNoParties", DocType::expense, false, "Office Vendor", 15},
                      DefaultPartyCase{"SaleInvoiceFirstCustomer", DocType::saleInvoice, true, "City School", 7},
                      DefaultPartyCase{"ExpenseFirstCustomer", DocType::expense, true, "City School", 7},
                      DefaultPartyCase{"PurchaseBillFirstSupplier", DocType::purchaseBill, true, "Paper Mills", 45},
                      DefaultPartyCase{"DebitNoteFirstSupplier", DocType::debitNote, true, "Paper Mills", 45}),
    [](const auto& info) { return std::string(info.param.name); });

// A party of kind "both" fits a sale invoice. Once a party is chosen its own credit terms count,
// so having none means due the same day and not the 15 days used when there is no party.
TEST_F(EditorModel, PartyWithNoCreditDaysIsDueOnTheDocumentDate) {
    store.partyList = {makeParty("p1", "Asha", "both")};
    DocumentEditorModel model(store, DocType::saleInvoice);
    EXPECT_EQ(model.dueDate(), model.date());
}

TEST_F(EditorModel, NewDocumentPreviewsTheNumberWithoutMovingTheCounter) {
    DocumentEditorModel model(store, DocType::saleInvoice);
    // The expected number is read from the firm's counter without advancing it, just as the
    // model's preview should do.
    EXPECT_EQ(model.docNumber(), store.firm.nextDocNumber("saleInvoice"));
    EXPECT_EQ(model.title(false), "New Sale Invoice");
    EXPECT_EQ(model.title(true), "New Tax Invoice");
    // Switching the kind must preview again from the new kind's counter. The allocation count
    // stays at zero because numbers are only taken during a save.
    model.setDocType(DocType::purchaseBill);
    EXPECT_EQ(model.docNumber(), store.firm.nextDocNumber("purchaseBill"));
    EXPECT_EQ(store.allocations, 0);
}

struct InterStateCase {
    const char* name;
    const char* firmState;
    const char* partyState;
    bool interState;
};
std::ostream& operator<<(std::ostream& os, const InterStateCase& c) { return os << c.name; }

class EditorInterState : public EditorModel, public ::testing::WithParamInterface<InterStateCase> {};

// The party's state reaches the model as the place of supply when the first party is picked. The
// check is made on the model and on the built document, because both must give the same answer or
// the screen and the stored taxes would disagree.
TEST_P(EditorInterState, DecidedByThePlaceOfSupplyNameAlone) {
    const auto& c = GetParam();
    store.firm.state = c.firmState;
    store.partyList = {makeParty("p1", "Buyer", "customer", c.partyState)};
    DocumentEditorModel model(store, DocType::saleInvoice);
    EXPECT_EQ(model.isInterState(), c.interState);
    EXPECT_EQ(model.buildComputedDoc().isInterState, c.interState);
}

// The comparison ignores case and surrounding blanks, so "maharashtra " equals "Maharashtra". Two
// empty states also count as equal, which makes the sale an intra-state one.
INSTANTIATE_TEST_SUITE_P(
    States, EditorInterState,
    ::testing::Values(InterStateCase{"SameState", "Maharashtra", "Maharashtra", false},
                      InterStateCase{"CaseAndTrailingBlank", "Maharashtra", "maharashtra ", false},
                      InterStateCase{"OtherState", "Maharashtra", "Karnataka", true},
                      InterStateCase{"BothEmpty", "", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The line is added before the state changes, so this shows that existing lines are recalculated
// and not only later ones. On 100 at 18% the tax is first split, with 9 as CGST; after the move
// CGST is 0 and the full 18 is IGST.
TEST_F(EditorModel, ChangingThePlaceOfSupplyMovesEveryLineToIgst) {
    store.itemList = {makeItem("i1", "Notebook", 100)};
    DocumentEditorModel model(store, DocType::saleInvoice);
    model.addCatalogItem(store.itemList[0]);
    EXPECT_DOUBLE_EQ(model.lines()[0].cgst, 9);
    model.setPlaceOfSupply("Karnataka");
    EXPECT_EQ(model.taxPill(false), "IGST (Inter-State)");
    EXPECT_DOUBLE_EQ(model.lines()[0].cgst, 0);
    EXPECT_DOUBLE_EQ(model.lines()[0].igst, 18);
}

TEST_F(EditorModel, CustomLineOnAnExpenseIsAServiceAtEighteenPercent) {
    DocumentEditorModel model(store, DocType::expense);
    // Starts from the defaults of the expense kind and changes only the description, so the code
    // 9983, the 18% rate, quantity 1 and rate 100 checked below all come from defaultsFor(). The
    // total follows as 100 + 18 = 118.
    auto input = CustomLineInput::defaultsFor(DocType::expense);
    // The surrounding blanks are deliberate: the stored line name must come out trimmed.
    input.description = "  Courier charges ";
    ASSERT_TRUE(model.addCustomLine(input));
    const auto& line = model.lines().at(0);
    EXPECT_EQ(line.name, "Courier charges");
    EXPECT_EQ(line.hsnSac, "9983");
    EXPECT_DOUBLE_EQ(line.gstRate, 18);
    EXPECT_TRUE(line.isService);
    EXPECT_DOUBLE_EQ(line.qty, 1);
    EXPECT_DOUBLE_EQ(line.rate, 100);
    EXPECT_EQ(line.unit, "PCS");
    EXPECT_DOUBLE_EQ(line.lineTotal, 118);
    EXPECT_TRUE(line.id.startsWith("line_"));
}

// Counterpart of the expense case: the defaults depend on the document kind, so tests that add a
// custom line to a sale invoice get no tax unless they set gstRate themselves.
TEST_F(EditorModel, CustomLineOnASaleInvoiceIsGoodsAtZeroPercent) {
    const auto input = CustomLineInput::defaultsFor(DocType::saleInvoice);
    EXPECT_EQ(input.hsnSac, "4901");
    EXPECT_DOUBLE_EQ(input.gstRate, 0);
}

// A refused custom line returns false and leaves the model without a new line. A description of
// blanks counts as empty, and a quantity that reads as a number but is negative is refused as
// well.
TEST_F(EditorModel, CustomLineRefusesBlankDescriptionAndNegativeAmount) {
    DocumentEditorModel model(store, DocType::saleInvoice);
    auto input = CustomLineInput::defaultsFor(DocType::saleInvoice);
    input.description = "   ";
    EXPECT_FALSE(model.addCustomLine(input));
    input.description = "Binding";
    input.qty = "-2";
    EXPECT_FALSE(model.addCustomLine(input));
    // The add form is more lenient than the line fields: here unreadable text falls back to 1,
    // while setLineQty() keeps the old figure and marks the field as invalid.
    input.qty = "inf";  // counts as text that does not parse: one piece
    EXPECT_TRUE(model.addCustomLine(input));
    EXPECT_DOUBLE_EQ(model.lines().at(0).qty, 1);
}

// The check for lines has to come before a number is allocated, otherwise each refused attempt
// would leave a gap in the invoice numbering. The saving flag must also be off again so that the
// user can add a line and retry.
TEST_F(EditorModel, SaveWithoutLinesIsRefusedAndSpendsNoNumber) {
    DocumentEditorModel model(store, DocType::saleInvoice);
    const auto outcome = model.save();
    EXPECT_EQ(outcome.kind, SaveOutcome::Kind::refused);
    EXPECT_EQ(outcome.message, "Please add at least one item line");
    EXPECT_EQ(store.allocations, 0);
    EXPECT_EQ(store.firm.nextDocNumber("saleInvoice"), "INV-0101");
    EXPECT_TRUE(store.saved.empty());
    EXPECT_FALSE(model.isSaving());
}

TEST_F(EditorModel, NewDocumentIsStoredUnderTheAllocatedNumber) {
    store.firm.nextNumbers.insert("saleInvoice", 101);
    DocumentEditorModel model(store, DocType::saleInvoice);
    // A typed number does not count for a new document: the save replaces it with the allocated
    // INV-0101 and moves the counter to INV-0102. Only an edited document keeps what was typed.
    model.setDocNumber("TYPED-9");
    auto input = CustomLineInput::defaultsFor(DocType::saleInvoice);
    input.description = "Binding";
    model.addCustomLine(input);
    const auto outcome = model.save();
    ASSERT_EQ(outcome.kind, SaveOutcome::Kind::saved);
    EXPECT_EQ(outcome.stored->docNumber, "INV-0101");
    EXPECT_EQ(store.firm.nextDocNumber("saleInvoice"), "INV-0102");
    EXPECT_TRUE(outcome.stored->id.startsWith("doc_"));
    EXPECT_EQ(outcome.stored->partyName, "Walk-in Reader");
    EXPECT_EQ(outcome.stored->firmId, "firm_1");
}

// The second call comes after the first has returned, so a successful save leaves the model closed
// to further saves. This differs from a refused save, after which the same model can be saved
// again.
TEST_F(EditorModel, SecondPressDuringASaveMakesNoSecondDocument) {
    DocumentEditorModel model(store, DocType::saleInvoice);
    auto input = CustomLineInput::defaultsFor(DocType::saleInvoice);
    input.description = "Binding";
    model.addCustomLine(input);
    EXPECT_EQ(model.save().kind, SaveOutcome::Kind::saved);
    EXPECT_EQ(model.save().kind, SaveOutcome::Kind::ignored);
    EXPECT_EQ(store.saved.size(), 1u);
    EXPECT_EQ(store.allocations, 1);
}

TEST_F(EditorModel, EditedDocumentKeepsTheTypedNumber) {
    BusinessDocument doc;
    doc.id = "doc_1";
    doc.docNumber = "INV-0007";
    // One default line is enough here; with an empty list the save would be refused before the
    // number could be checked.
    doc.items = {DocLineItem{}};
    // Passing an existing document puts the model in edit mode: the title shows its number, the id
    // is kept and no new number is allocated, even when the typed number differs from the stored
    // one.
    DocumentEditorModel model(store, DocType::saleInvoice, doc);
    EXPECT_EQ(model.title(false), "Edit INV-0007");
    model.setDocNumber("INV-0007A");
    const auto outcome = model.save();
    EXPECT_EQ(outcome.stored->docNumber, "INV-0007A");
    EXPECT_EQ(outcome.stored->id, "doc_1");
    EXPECT_EQ(store.allocations, 0);
}

// Builds an invoice with many optional fields filled, for the tests that save an edit without
// touching anything. The store is used only for its firm, which the recalculation needs.
BusinessDocument storedInvoice(FakeEditorBackend& store) {
    DocLineItem line;
    line.id = "line_1";
    line.name = "Gold ring";
    line.qty = 1;
    line.rate = 1000;
    line.gstRate = 3;
    // Line amounts are worked out by the same calculator as the totals, so the document is
    // consistent before the editor opens it: 1000 at 3% carries 30 of tax before any discount.
    line = GstCalculator::calculateLine(line, false, false);
    BusinessDocument doc;
    doc.id = "doc_9";
    doc.firmId = "firm_1";
    doc.docNumber = "INV-0009";
    doc.date = today.addDays(-3);
    doc.dueDate = today.addDays(12);
    doc.partyName = "Asha";
    doc.partyState = "Maharashtra";
    doc.items = {line};
    // These figures have fractions on purpose. Percentages such as 0.075 would not survive a pass
    // through text with two decimals, so any rounding on the way through the editor becomes
    // visible.
    doc.extraDiscount = 12.5;
    doc.tcsPercent = 0.075;
    doc.tdsPercent = 0.25;
    doc.paidAmount = 500.25;
    doc.paymentMode = "Split";
    // The two parts add up to the paid amount: 300 + 200.25 = 500.25.
    doc.splitPayments.insert("Cash", 300);
    doc.splitPayments.insert("UPI", 200.25);
    doc.convertedFromId = "doc_q1";
    doc.irn = "abc123";
    doc.ackNo = "112345678901234";
    doc.ackDate = today.addDays(-2);
    doc.eWayBillNo = "312345678901";
    doc.eWayBillDate = today.addDays(-2);
    doc.loyaltyPointsRedeemed = 10;
    // Totals and the TCS and TDS amounts are computed last, after all their inputs are set, so the
    // tests can compare a saved edit against them.
    return GstCalculator::recalculateDocument(doc, store.firm);
}

// Opening a document and saving it unchanged must give back the same figures. The extra discount
// passes through a text field on the way, shown as "12.5" with no padding, and the dates must stay
// as stored and not be derived again from today or from a party.
TEST_F(EditorModel, UntouchedEditChangesNoAmount) {
    const auto doc = storedInvoice(store);
    DocumentEditorModel model(store, DocType::saleInvoice, doc);
    EXPECT_EQ(model.extraDiscount, "12.5");
    const auto stored = *model.save().stored;
    EXPECT_DOUBLE_EQ(stored.extraDiscount, 12.5);
    EXPECT_DOUBLE_EQ(stored.tcsPercent, 0.075);
    EXPECT_DOUBLE_EQ(stored.tdsPercent, 0.25);
    EXPECT_DOUBLE_EQ(stored.paidAmount, 500.25);
    EXPECT_DOUBLE_EQ(stored.grandTotal, doc.grandTotal);
    EXPECT_DOUBLE_EQ(stored.tcsAmount, doc.tcsAmount);
    EXPECT_DOUBLE_EQ(stored.tdsAmount, doc.tdsAmount);
    EXPECT_DOUBLE_EQ(stored.items.at(0).gstRate, 3);
    EXPECT_DOUBLE_EQ(stored.totalCgst, doc.totalCgst);
    EXPECT_EQ(stored.dueDate, doc.dueDate);
    EXPECT_EQ(stored.date, doc.date);
}

// A save has to start from the original document and lay the edited fields over it. If it were
// assembled from the editor's fields alone, the conversion link, the IRN and acknowledgement, the
// e-way bill date and the split payments would be lost.
TEST_F(EditorModel, EditKeepsWhatTheEditorDoesNotShow) {
    const auto doc = storedInvoice(store);
    // The stored document is copied out within this statement, since the temporary model and the
    // outcome are both destroyed at its end.
    const auto stored = *DocumentEditorModel(store, DocType::saleInvoice, doc).save().stored;
    EXPECT_EQ(stored.convertedFromId, "doc_q1");
    EXPECT_EQ(stored.irn, "abc123");
    EXPECT_EQ(stored.ackNo, "112345678901234");
    EXPECT_EQ(stored.ackDate, doc.ackDate);
    EXPECT_EQ(stored.eWayBillDate, doc.eWayBillDate);
    EXPECT_EQ(stored.splitPayments.value("Cash"), 300);
    EXPECT_EQ(stored.splitPayments.value("UPI"), 200.25);
    EXPECT_EQ(stored.loyaltyPointsRedeemed, 10);
}

struct KeptStatusCase {
    const char* name;
    DocType type;
    const char* status;
};
std::ostream& operator<<(std::ostream& os, const KeptStatusCase& c) { return os << c.name; }

class EditorKeptStatus : public EditorModel, public ::testing::WithParamInterface<KeptStatusCase> {};

// These two statuses are set by events outside the editor's amounts, so a save must not replace
// them with one derived from what is paid or due. The link to the follow-up document has to
// survive with them.
TEST_P(EditorKeptStatus, ConvertedAndCancelledSurviveAnEdit) {
    const auto& c = GetParam();
    auto doc = storedInvoice(store);
    // storedInvoice() leaves the kind at its default, so it is set here to agree with the kind
    // given to the model.
    doc.docType = c.type;
    doc.status = c.status;
    doc.convertedToId = "doc_next";
    const auto stored = *DocumentEditorModel(store, c.type, doc).save().stored;
    EXPECT_EQ(stored.status, c.status);
    EXPECT_EQ(stored.convertedToId, "doc_next");
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, EditorKeptStatus,
    ::testing::Values(KeptStatusCase{"ConvertedQuotation", DocType::estimate, "converted"},
                      KeptStatusCase{"CancelledInvoice", DocType::saleInvoice, "cancelled"}),
    [](const auto& info) { return std::string(info.param.name); });

// The two expectations are separate because keeping the account on the document and showing the
// choice on screen do not always go together.
struct BankCase {
    const char* name;
    const char* mode;
    bool keepsAccount;
    bool showsChoice;
};
std::ostream& operator<<(std::ostream& os, const BankCase& c) { return os << c.name; }

class EditorBankAccount : public EditorModel, public ::testing::WithParamInterface<BankCase> {};

TEST_P(EditorBankAccount, OnlyCashNamesNoAccountAndCreditHidesTheChoice) {
    const auto& c = GetParam();
    BankAccount account;
    account.id = "ba_1";
    account.accountName = "HDFC Current";
    store.accountList = {account};
    DocumentEditorModel model(store, DocType::saleInvoice);
    // The first account is preselected at construction, before any payment mode is chosen in the
    // test.
    EXPECT_EQ(model.bankAccountId, "ba_1");
    model.paymentMode = c.mode;
    // The mode is a plain field, so its effect on the account appears when the document is built:
    // "Cash" leaves the id empty and the other modes tested keep it.
    EXPECT_EQ(model.buildComputedDoc().bankAccountId, c.keepsAccount ? "ba_1" : "");
    EXPECT_EQ(model.showsBankChoice(), c.showsChoice);
}

// Credit is the case that separates the two flags: the document keeps the account id although the
// choice is hidden.
INSTANTIATE_TEST_SUITE_P(Modes, EditorBankAccount,
                         ::testing::Values(BankCase{"Cash", "Cash", false, false}, BankCase{"Credit", "Credit", true, false},
                                           BankCase{"Upi", "UPI", true, true}, BankCase{"Cheque", "Cheque", true, true},
                                           BankCase{"BankTransfer", "Bank Transfer", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Rates that are not whole numbers must pass through unrounded. Half of 3% on 1000 is 15 and half
// of 0.25% is 1.25; a rate cut to an integer would make the second one 0.
TEST_F(EditorModel, DecimalGstRateIsKeptAndOffered) {
    DocumentEditorModel model(store, DocType::saleInvoice);
    auto item = makeItem("i1", "Gold coin", 1000, 3);
    store.itemList = {item};
    model.addCatalogItem(item);
    auto quarter = makeItem("i2", "Rough diamond", 1000, 0.25);
    store.itemList.push_back(quarter);
    model.addCatalogItem(quarter);
    EXPECT_DOUBLE_EQ(model.lines()[0].gstRate, 3);
    EXPECT_DOUBLE_EQ(model.lines()[0].cgst, 15);
    EXPECT_DOUBLE_EQ(model.lines()[1].cgst, 1.25);
    // The line's own rate has to be among the choices, otherwise a selector built from them could
    // not show the current value.
    const auto choices = model.gstChoicesFor(model.lines()[1]);
    EXPECT_NE(std::find(choices.begin(), choices.end(), 0.25), choices.end());
    EXPECT_TRUE(model.lineSubtitle(model.lines()[1]).contains("GST 0.25%"));
    EXPECT_TRUE(model.lineSubtitle(model.lines()[0]).contains("GST 3%"));
}

// A point is worth one rupee and 5000 are available, but the document comes to only 100 + 18 =
// 118, so 118 are used. The limit is taken from the total before redemption; measured after it,
// the discount would shrink its own limit.
TEST_F(EditorModel, RedemptionStopsAtTheGrandTotalBeforeRedemption) {
    auto party = makeParty("p1", "Asha", "customer");
    party.loyaltyPoints = 5000;
    store.partyList = {party};
    auto item = makeItem("i1", "Notebook", 100);
    store.itemList = {item};
    DocumentEditorModel model(store, DocType::saleInvoice);
    model.addCatalogItem(item);
    ASSERT_TRUE(model.showsLoyaltyRow());
    model.toggleRedeem();
    EXPECT_EQ(model.redeemPoints(), 118);
    const auto doc = model.buildComputedDoc();
    EXPECT_EQ(doc.loyaltyPointsRedeemed, 118);
    // Redeemed points have no separate deduction: they are added to the document's extra discount,
    // while the count is kept in its own field.
    EXPECT_DOUBLE_EQ(doc.extraDiscount, 118);
    // A second toggle takes the redemption back, so the points in use return to zero.
    model.toggleRedeem();
    EXPECT_EQ(model.redeemPoints(), 0);
}

// The total of 1000 leaves room for all 120 points, so the limit plays no part and the document's
// discount is the typed 50 + 120 = 170.
TEST_F(EditorModel, RedemptionAddsToTheExtraDiscount) {
    auto party = makeParty("p1", "Asha", "customer");
    party.loyaltyPoints = 120;
    store.partyList = {party};
    DocumentEditorModel model(store, DocType::saleInvoice);
    auto input = CustomLineInput::defaultsFor(DocType::saleInvoice);
    input.description = "Binding";
    input.rate = "1000";
    model.addCustomLine(input);
    model.extraDiscount = "50";
    model.toggleRedeem();
    const auto doc = model.buildComputedDoc();
    EXPECT_DOUBLE_EQ(doc.extraDiscount, 170);
    EXPECT_EQ(doc.loyaltyPointsRedeemed, 120);
}

TEST_F(EditorModel, CatalogPricingFollowsGroupsAndIncludedTax) {
    auto item = makeItem("i1", "Pen", 118, 18);
    item.salePriceIncludesTax = true;
    item.vipPrice = 90;
    item.wholesalePrice = 80;
    item.purchasePrice = 59;
    item.purchasePriceIncludesTax = true;
    store.itemList = {item};
    DocumentEditorModel walkIn(store, DocType::saleInvoice);
    // The price includes 18% tax, so the taxable rate is 118 / 1.18 = 100. The purchase cost is
    // treated in the same way: 59 / 1.18 = 50.
    EXPECT_NEAR(walkIn.catalogLine(item).rate, 100, 1e-9);
    EXPECT_NEAR(walkIn.catalogLine(item).purchaseCostAtSale, 50, 1e-9);
    auto cess = item;
    cess.cessRate = 12;
    // Cess is part of the included tax, so both rates are added before dividing: 18 + 12 = 30%,
    // giving 118 / 1.30, about 90.77.
    EXPECT_NEAR(walkIn.catalogLine(cess).rate, 118 / 1.30, 1e-9);
    auto zero = cess;
    zero.gstRate = 0;
    // With a GST rate of zero nothing is taken out of the price, even though the cess rate is
    // still 12.
    EXPECT_DOUBLE_EQ(walkIn.catalogLine(zero).rate, 118);

    auto vip = makeParty("p_v", "Vip", "customer");
    vip.group = "VIP";
    auto wholesale = makeParty("p_w", "Trader", "customer");
    wholesale.group = "Wholesale";
    store.partyList = {vip, wholesale};
    // The empty third argument makes this a new document, and the fourth chooses the party by id
    // in place of the first fitting one.
    DocumentEditorModel forVip(store, DocType::saleInvoice, std::nullopt, QString("p_v"));
    // Group prices are used as they stand: 90 and 80 are not divided by 1.18, although the item's
    // sale price is marked as including tax.
    EXPECT_DOUBLE_EQ(forVip.catalogLine(item).rate, 90);
    DocumentEditorModel forTrader(store, DocType::saleInvoice, std::nullopt, QString("p_w"));
    EXPECT_DOUBLE_EQ(forTrader.catalogLine(item).rate, 80);
    // With wholesale pricing switched off for the firm, the same trader gets the ordinary price
    // again, 118 / 1.18 = 100. A new model is made after the change so that it starts from the new
    // setting.
    store.firm.enableWholesalePricing = false;
    DocumentEditorModel traderNoSwitch(store, DocType::saleInvoice, std::nullopt, QString("p_w"));
    EXPECT_NEAR(traderNoSwitch.catalogLine(item).rate, 100, 1e-9);
    // A purchase bill prices from the purchase side, so the included tax comes out of 59 and not
    // out of 118.
    DocumentEditorModel purchase(store, DocType::purchaseBill);
    EXPECT_NEAR(purchase.catalogLine(item).rate, 50, 1e-9);
}

// The minimum is inclusive: 9 pieces cost 100 each and 10 cost 80. The change goes one way, since
// dropping back to 9 keeps 80 and does not restore the first rate.
TEST_F(EditorModel, WholesaleRateFromTheMinimumQuantityAndKeptBelowIt) {
    auto item = makeItem("i1", "Pen", 100, 0);
    item.wholesalePrice = 80;
    item.wholesaleMinQty = 10;
    store.itemList = {item};
    DocumentEditorModel model(store, DocType::saleInvoice);
    model.addCatalogItem(item);
    model.setLineQty(0, "9");
    EXPECT_DOUBLE_EQ(model.lines()[0].rate, 100);
    model.setLineQty(0, "10");
    EXPECT_DOUBLE_EQ(model.lines()[0].rate, 80);
    model.setLineQty(0, "9");
    EXPECT_DOUBLE_EQ(model.lines()[0].rate, 80);

    // The wholesale price is for sales only. No purchase price is set on this item, so its rate is
    // 0 and stays so even though 12 is above the minimum of 10.
    DocumentEditorModel purchase(store, DocType::purchaseBill);
    purchase.addCatalogItem(item);
    purchase.setLineQty(0, "12");
    EXPECT_DOUBLE_EQ(purchase.lines()[0].rate, 0);
}

// A negative quantity is a readable number but is not accepted, so both the quantity and the line
// total stay at their earlier values.
TEST_F(EditorModel, NegativeQuantityLeavesTheLineAsItWas) {
    auto item = makeItem("i1", "Pen", 100);
    store.itemList = {item};
    DocumentEditorModel model(store, DocType::saleInvoice);
    model.addCatalogItem(item);
    const double before = model.lines()[0].lineTotal;
    model.setLineQty(0, "-2");
    EXPECT_DOUBLE_EQ(model.lines()[0].qty, 1);
    EXPECT_DOUBLE_EQ(model.lines()[0].lineTotal, before);
    // Text that is no number is never guessed into one: the line keeps its figures and the field is marked.
    model.setLineQty(0, "nan");
    EXPECT_DOUBLE_EQ(model.lines()[0].qty, 1);
    EXPECT_TRUE(model.lineFieldInvalid(0, DocumentEditorModel::LineField::qty));
}

// The namedField text is the start of the expected refusal message: the field's label followed by
// the line number, which counts from 1 although the model's index starts at 0.
struct UnreadableCase {
    const char* name;
    DocumentEditorModel::LineField field;
    const char* text;
    const char* namedField;
};
std::ostream& operator<<(std::ostream& os, const UnreadableCase& c) { return os << c.name; }

class EditorUnreadableNumber : public EditorModel, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(EditorUnreadableNumber, KeepsTheLineMarksTheFieldAndRefusesTheSave) {
    const auto& c = GetParam();
    auto item = makeItem("i1", "Pen", 100);
    store.itemList = {item};
    DocumentEditorModel model(store, DocType::saleInvoice);
    model.addCatalogItem(item);
    // A copy, because the setters below work on the model's own line and a reference would compare
    // the line with itself.
    const DocLineItem before = model.lines()[0];
    using Field = DocumentEditorModel::LineField;
    // Exactly one of the three branches runs for a case, so the other two fields stay readable and
    // the refusal can only be about the field under test.
    if (c.field == Field::qty) model.setLineQty(0, c.text);
    if (c.field == Field::rate) model.setLineRate(0, c.text);
    if (c.field == Field::discount) model.setLineDiscount(0, c.text);
    EXPECT_DOUBLE_EQ(model.lines()[0].qty, before.qty);
    EXPECT_DOUBLE_EQ(model.lines()[0].rate, before.rate);
    EXPECT_DOUBLE_EQ(model.lines()[0].lineTotal, before.lineTotal);
    EXPECT_TRUE(model.lineFieldInvalid(0, c.field));
    const SaveOutcome refused = model.save();
    EXPECT_EQ(refused.kind, SaveOutcome::Kind::refused);
    // The label can contain the rupee sign, which takes several bytes in UTF-8, so the text is
    // decoded explicitly before the comparison.
    EXPECT_TRUE(refused.message.startsWith(QString::fromUtf8(c.namedField))) << refused.message.toStdString();
    EXPECT_TRUE(store.saved.empty());
    // Mended, the field reads again and the save goes through.
    if (c.field == Field::qty) model.setLineQty(0, "2");
    if (c.field == Field::rate) model.setLineRate(0, "1500.50");
    if (c.field == Field::discount) model.setLineDiscount(0, "5");
    // A readable value clears the mark, and the same model then saves. The earlier refusal must
    // therefore not have left it in the saving state.
    EXPECT_FALSE(model.lineFieldInvalid(0, c.field));
    EXPECT_EQ(model.save().kind, SaveOutcome::Kind::saved);
}

// "1,500" is refused and not read as 1500 or 1, since digit grouping is not understood. "1e999" is
// too large for a double, and "inf" is refused although many number parsers accept it.
INSTANTIATE_TEST_SUITE_P(
    Editor, EditorUnreadableNumber,
    ::testing::Values(UnreadableCase{"qty_word", DocumentEditorModel::LineField::qty, "abc", "Qty of line 1"},
                      UnreadableCase{"rate_grouped", DocumentEditorModel::LineField::rate, "1,500", "Rate ₹ of line 1"},
                      UnreadableCase{"rate_overflow", DocumentEditorModel::LineField::rate, "1e999", "Rate ₹ of line 1"},
                      UnreadableCase{"discount_infinity", DocumentEditorModel::LineField::discount, "inf", "Disc % of line 1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Summary fields are plain text and are judged when asked for, unlike line fields, which are
// checked in their setters. Empty text is valid and counts as zero; other unreadable text refuses
// the save.
TEST_F(EditorModel, UnreadableSummaryNumbersRefuseTheSaveAndAnEmptyOneCountsAsZero) {
    auto item = makeItem("i1", "Pen", 100);
    store.itemList = {item};
    DocumentEditorModel model(store, DocType::saleInvoice);
    model.addCatalogItem(item);
    model.extraDiscount = "";
    EXPECT_TRUE(model.invalidNumberFields().isEmpty());
    model.extraDiscount = "ten";
    model.paidAmount = "1e999";
    // The list comparison depends on order, so the extra discount must be reported before the paid
    // amount. The extra parentheses keep the macro from splitting its arguments at the comma
    // inside the braces.
    EXPECT_EQ(model.invalidNumberFields(), (QStringList{"Extra Disc ₹", model.paidLabel()}));
    EXPECT_EQ(model.save().kind, SaveOutcome::Kind::refused);
}

// One BOX holds 12 PCS, so choosing it turns the rate of 25 into 25 × 12 = 300 and sets the factor
// to 12. Going back to PCS restores 25 and a factor of 1, so switching units back and forth does
// not pile up multiplications.
TEST_F(EditorModel, SecondaryUnitSetsConversionAndRate) {
    auto item = makeItem("i1", "Pencil", 25, 0);
    item.secondaryUnit = "BOX";
    item.conversionFactor = 12;
    store.itemList = {item};
    DocumentEditorModel model(store, DocType::saleInvoice);
    model.addCatalogItem(item);
    ASSERT_TRUE(model.showsUnitChoice(model.lines()[0]));
    model.setLineUnit(0, "BOX");
    EXPECT_DOUBLE_EQ(model.lines()[0].rate, 300);
    EXPECT_DOUBLE_EQ(model.lines()[0].conversionToBase, 12);
    model.setLineUnit(0, "PCS");
    EXPECT_DOUBLE_EQ(model.lines()[0].rate, 25);
    EXPECT_DOUBLE_EQ(model.lines()[0].conversionToBase, 1);
}

// Repeated picks are not merged into a larger quantity. The ids must differ even though the clock
// stands still here, so the pinned time alone would not make them unique.
TEST_F(EditorModel, TwoPicksOfOneItemMakeTwoLines) {
    auto item = makeItem("i1", "Pen", 100);
    DocumentEditorModel model(store, DocType::saleInvoice);
    model.addCatalogItem(item);
    model.addCatalogItem(item);
    ASSERT_EQ(model.lines().size(), 2u);
    EXPECT_NE(model.lines()[0].id, model.lines()[1].id);
}

// The warning adds the party's balance to the part of this document still unpaid: 9000 + 1500 =
// 10500 is over 10000. With 1000 paid only 500 is new, and 9500 is within the limit, so there is
// no warning.
TEST_F(EditorModel, CreditLimitWarningCountsWhatIsLeftDue) {
    auto party = makeParty("p1", "Asha", "customer");
    party.creditLimit = 10000;
    store.partyList = {party};
    // Balances are looked up by party id, so the key has to match the id given to makeParty.
    store.balances["p1"] = 9000;
    DocumentEditorModel model(store, DocType::saleInvoice);
    auto input = CustomLineInput::defaultsFor(DocType::saleInvoice);
    input.description = "Books";
    input.rate = "1500";
    model.addCustomLine(input);
    const auto warning = model.creditLimitWarning(model.buildComputedDoc());
    ASSERT_TRUE(warning);
    EXPECT_EQ(*warning, "Credit Limit Warning: Asha balance (₹9,000.00) + new due (₹1,500.00) exceeds limit of ₹10,000.00.");
    model.paidAmount = "1000";
    EXPECT_FALSE(model.creditLimitWarning(model.buildComputedDoc()));
}

TEST_F(EditorModel, AssemblyTrimsAndCodesThePlaceOfSupply) {
    DocumentEditorModel model(store, DocType::saleInvoice);
    // Clearing the name to blanks gives "Walk-in Customer", which is not the "Walk-in Reader" a
    // new document starts with.
    model.billingName = "   ";
    model.partyGstin = " 27abcde1234f1z5 ";
    model.setPlaceOfSupply("Andhra Pradesh");
    auto doc = model.buildComputedDoc();
    EXPECT_EQ(doc.partyName, "Walk-in Customer");
    EXPECT_EQ(doc.partyGstin, "27ABCDE1234F1Z5");
    // The document stores the state with its code in front, while the model is given the bare
    // name. A name that is not a known state is kept as typed and gets the code 27.
    EXPECT_EQ(doc.placeOfSupply, "37-Andhra Pradesh");
    model.setPlaceOfSupply("Atlantis");
    EXPECT_EQ(model.buildComputedDoc().placeOfSupply, "27-Atlantis");
    EXPECT_TRUE(model.buildComputedDoc().expenseCategory.isEmpty());
}

TEST_F(EditorModel, RecurringDocumentIsNextDueFromTheDayOfTheSave) {
    DocumentEditorModel model(store, DocType::saleInvoice);
    // The document date is 31 days back so that the two possible starting points give different
    // results: counted from it, the next date would be yesterday instead of 30 days from today.
    model.setDate(today.addDays(-31));
    model.isRecurring = true;
    // The interval has not been touched yet, so this is the default one. Intervals are fixed
    // numbers of days, 30, 7 and 90, and not calendar months.
    EXPECT_EQ(model.buildComputedDoc().nextRecurringDate, today.addDays(30));
    model.recurringInterval = "weekly";
    EXPECT_EQ(model.buildComputedDoc().nextRecurringDate, today.addDays(7));
    model.recurringInterval = "quarterly";
    EXPECT_EQ(model.buildComputedDoc().nextRecurringDate, today.addDays(90));
    model.isRecurring = false;
    // Switching recurrence off leaves the date empty, even though an interval is still selected.
    EXPECT_FALSE(model.buildComputedDoc().nextRecurringDate);
}

// The label follows the direction of the money as the kind defines it. Estimates and purchase
// orders take no payment, so the whole payment part is hidden for them.
TEST_F(EditorModel, PaymentPartByKind) {
    EXPECT_EQ(DocumentEditorModel(store, DocType::expense).paidLabel(), "Paid Amount ₹");
    EXPECT_EQ(DocumentEditorModel(store, DocType::creditNote).paidLabel(), "Received Amount ₹");
    EXPECT_TRUE(DocumentEditorModel(store, DocType::expense).showsPayment());
    EXPECT_FALSE(DocumentEditorModel(store, DocType::estimate).showsPayment());
    EXPECT_FALSE(DocumentEditorModel(store, DocType::purchaseOrder).showsPayment());
}

// The payment is filled from the total with tax, 1000 + 180 = 1180, and written as text with two
// decimals. Reading that text back must leave a balance of exactly zero.
TEST_F(EditorModel, FullFillsTheGrandTotal) {
    DocumentEditorModel model(store, DocType::saleInvoice);
    auto input = CustomLineInput::defaultsFor(DocType::saleInvoice);
    input.description = "Books";
    input.rate = "1000";
    input.gstRate = 18;
    model.addCustomLine(input);
    model.fillFullPayment();
    EXPECT_EQ(model.paidAmount, "1180.00");
    EXPECT_DOUBLE_EQ(model.buildComputedDoc().balanceDue(), 0);
}

// Each call adds a separate charge of 50 and does not raise an existing one, so removing index 0
// leaves one charge at its full amount.
TEST_F(EditorModel, CourierChargesAddAndRemoveOneAtATime) {
    DocumentEditorModel model(store, DocType::saleInvoice);
    model.addCourierCharge();
    model.addCourierCharge();
    model.removeCharge(0);
    ASSERT_EQ(model.charges().size(), 1u);
    EXPECT_EQ(model.charges()[0].label, "Packaging / Courier");
    EXPECT_DOUBLE_EQ(model.charges()[0].amount, 50);
}

struct LayoutCase {
    const char* name;
    int window;
    int body;
    bool compact;
    bool side;
    bool full;
};
std::ostream& operator<<(std::ostream& os, const LayoutCase& c) { return os << c.name; }

// Uses TestWithParam directly: forWidths() is a static function of two numbers and needs neither
// the store nor the pinned clock.
class EditorLayoutByWidth : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(EditorLayoutByWidth, Thresholds) {
    const auto& c = GetParam();
    const auto layout = EditorLayout::forWidths(c.window, c.body);
    EXPECT_EQ(layout.compactTitle, c.compact);
    EXPECT_EQ(layout.sidePanel, c.side);
    EXPECT_EQ(layout.fullWidthFields, c.full);
}

// The neighbouring cases fix the title limit exactly: 759 is compact and 760 is not. The side
// panel is still absent at 979 and present at 1280, and full-width fields apply at 400 but no
// longer at 759.
INSTANTIATE_TEST_SUITE_P(Widths, EditorLayoutByWidth,
                         ::testing::Values(LayoutCase{"Phone", 400, 400, true, false, true},
                                           LayoutCase{"JustNarrow", 759, 759, true, false, false},
                                           LayoutCase{"Tablet", 760, 760, false, false, false},
                                           LayoutCase{"JustBelowPanel", 979, 979, false, false, false},
                                           LayoutCase{"Desktop", 1280, 1280, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {
// The paid amount is text because it goes into the model's paidAmount field just as a user would
// type it.
struct PaidCase {
    const char* name;
    const char* mode;
    const char* paid;
    bool refused;
};
std::ostream& operator<<(std::ostream& os, const PaidCase& c) { return os << c.name; }
}  // namespace

class EditorPaidWithoutBankAccount : public EditorModel, public ::testing::WithParamInterface<PaidCase> {};

// The fixture's firm has no bank account.
TEST_P(EditorPaidWithoutBankAccount, NonCashMoneyIsRefusedAndTheBankDialogOffered) {
    const auto& c = GetParam();
    // States the condition the whole test rests on: with an account in the store, the refusals
    // below would have no cause.
    ASSERT_TRUE(store.accountList.empty());
    DocumentEditorModel model(store, DocType::saleInvoice);
    auto input = CustomLineInput::defaultsFor(DocType::saleInvoice);
    input.description = "Binding";
    input.rate = "2285";
    model.addCustomLine(input);
    model.paymentMode = c.mode;
    model.paidAmount = c.paid;
    const auto outcome = model.save();
    if (!c.refused) {
        EXPECT_EQ(outcome.kind, SaveOutcome::Kind::saved);
        return;
    }
    EXPECT_EQ(outcome.kind, SaveOutcome::Kind::refused);
    EXPECT_EQ(outcome.message, "Add a bank account in Cash & Bank to take UPI, card or bank payments.");
    EXPECT_TRUE(outcome.offerBankAccount);
    EXPECT_TRUE(store.saved.empty());
    // The refusal comes before allocation, so no invoice number is used up while the user goes off
    // to add an account.
    EXPECT_EQ(store.allocations, 0);
    EXPECT_FALSE(model.isSaving());
    BankAccount account;
    account.id = "ba_1";
    // The account is added behind an open model, and the same model is saved again. The save
    // therefore has to look at the store's current accounts, since none could be preselected when
    // the model was constructed.
    store.accountList = {account};
    const auto saved = model.save();
    ASSERT_EQ(saved.kind, SaveOutcome::Kind::saved);
    // The account added after the editor opened is where the money lands.
    EXPECT_EQ(saved.stored->bankAccountId, "ba_1");
}

// What matters is money received by a mode other than cash, not the mode alone: UPI with "0"
// saves, while a part payment such as 1285 of 2285 is refused just like the full amount.
INSTANTIATE_TEST_SUITE_P(Modes, EditorPaidWithoutBankAccount,
                         ::testing::Values(PaidCase{"CashPaid", "Cash", "2285", false},
                                           PaidCase{"UpiPaid", "UPI", "1285", true},
                                           PaidCase{"CardPaid", "Card", "2285", true},
                                           PaidCase{"BankTransferPaid", "Bank Transfer", "100", true},
                                           PaidCase{"UpiNothingPaid", "UPI", "0", false},
                                           PaidCase{"CreditNothingPaid", "Credit", "0", false}),
                         [](const auto& info) { return std::string(info.param.name); });
