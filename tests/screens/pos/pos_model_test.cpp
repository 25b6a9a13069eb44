/*
 * Drives the counter's PosModel without widgets against an in-memory FakePosBackend, and checks
 * what a cashier's steps do to the cart, the payable and the stored bills. Most tests fill the
 * backend's lists, build a model on it, add items, set the pay mode, then call checkout() and
 * compare its outcome with the backend's saved bills and count of numbers taken. The model keeps a
 * reference to that backend, so edits made halfway through a test reach it. After a saved bill
 * finishCheckout() has to run before the next checkout; after a refusal the same cart can be tried
 * again at once. Tables of cases cover scan entry, bank accounts and split shares.
 */
#include <gtest/gtest.h>

#include "screens/pos/pos_model.h"
#include "screens/pos/pos_test_backend.h"
#include "utils/clock.h"

namespace {

// A fixed moment, so that a bill's date can be compared for equality instead of within a
// tolerance.
const DateTime now = DateTime::local(2026, 3, 5, 10, 30);

// Where the counter's UPI and card money lands.
BankAccount shopAccount() {
    // Only the id is set, since that is what a bill records. Tests that take UPI, card or split
    // money without being about accounts put this in the store, because checkout refuses such
    // money when there is no account.
    BankAccount account;
    account.id = "ba_shop";
    return account;
}

class PosCounter : public ::testing::Test {
protected:
    // The override is set through a static call and so outlives the test object. TearDown hands
    // over an empty function to keep the fixed time from leaking into later tests.
    void SetUp() override { AppClock::setForTesting([] { return now; }); }
    void TearDown() override { AppClock::setForTesting({}); }
    // googletest builds a fresh fixture for each test, so saved bills and the allocation count
    // start from nothing every time. Derived fixtures use this member too.
    FakePosBackend store;
};

// ---- Scan and search entry

struct EntryCase {
    // Becomes the last part of the test's name, so it must be unique within the table and hold
    // only letters, digits and underscores.
    const char* name;
    const char* category;
    const char* text;
    const char* addedId;  // "" when nothing is added
    PosModel::EntryResult result;
    // Empty after a hit by code, because the next scan must start on a clean field. Otherwise it
    // is the typed text unchanged, blanks included.
    const char* searchAfter;
};
// Without this operator googletest would print a failing case as raw bytes. The other case types
// here have one for the same reason.
std::ostream& operator<<(std::ostream& os, const EntryCase& c) { return os << c.name; }

// WithParamInterface is mixed in rather than TestWithParam, so the parameterised tests keep the
// fixed clock and the store of PosCounter.
class PosEntry : public PosCounter, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(PosEntry, EnterAddsTheRightItemAndKeepsOrClearsTheText) {
    const auto& c = GetParam();
    auto notebook = posItem("i1", "Notebook A5", 60);
    notebook.category = "Stationery";
    notebook.barcode = "8901234500011";
    notebook.itemCode = "NB-A5";
    auto pen = posItem("i2", "Gel Pen Blue", 20);
    pen.category = "Pens";
    // Differs from the marker's barcode only in letter case. Codes compare without regard to case,
    // so a scan of SKU-77 fits two items and the earlier one, i2, must win.
    pen.itemCode = "SKU-77";
    auto marker = posItem("i3", "Marker", 45);
    marker.category = "Pens";
    marker.barcode = "sku-77";  // the same code as the pen's, later in stored order
    // The stored order is part of the test: it settles both which item wins a shared code and
    // which tile counts as the first visible one.
    store.itemList = {notebook, pen, marker};

    PosModel model(store);
    // The category is chosen before the text is entered. It narrows the match by name, but not the
    // match by full code: with "Pens" chosen, the notebook's barcode still adds i1.
    model.setCategory(c.category);
    model.setSearch(c.text);
    EXPECT_EQ(model.enterSearch(), c.result);
    if (QString(c.addedId).isEmpty()) {
        EXPECT_TRUE(model.cart().empty());
    } else {
        // Fatal on purpose, since the next lines index the cart and would read past its end if
        // nothing had been added.
        ASSERT_EQ(model.cart().size(), 1u);
        EXPECT_EQ(model.cart()[0].itemId, c.addedId);
        EXPECT_DOUBLE_EQ(model.cart()[0].qty, 1);
    }
    EXPECT_EQ(model.search(), c.searchAfter);
}

// A full code, trimmed and in any case, clears the text. Anything less falls back to the first
// visible tile and keeps it: "89012345" is only the start of the notebook's barcode, so i1 is
// added as a visible match and not as a code. Blank text adds nothing, although every item would
// be visible then.
INSTANTIATE_TEST_SUITE_P(
    Codes, PosEntry,
    ::testing::Values(
        EntryCase{"ExactBarcode", "All", "8901234500011", "i1", PosModel::EntryResult::addedByCode, ""},
        EntryCase{"ExactItemCode", "All", "NB-A5", "i1", PosModel::EntryResult::addedByCode, ""},
        EntryCase{"CodeInOtherCase", "All", "nb-a5", "i1", PosModel::EntryResult::addedByCode, ""},
        EntryCase{"CodeWithBlanksAround", "All", "  8901234500011 ", "i1", PosModel::EntryResult::addedByCode, ""},
        EntryCase{"FirstInStoredOrderWins", "All", "SKU-77", "i2", PosModel::EntryResult::addedByCode, ""},
        EntryCase{"BarcodeOutsideTheChosenCategory", "Pens", "8901234500011", "i1",
                  PosModel::EntryResult::addedByCode, ""},
        EntryCase{"PartialNameTakesFirstVisibleAndKeepsText", "All", "pen", "i2",
                  PosModel::EntryResult::addedFirstVisible, "pen"},
        EntryCase{"PartialBarcodeIsNoCode", "All", "89012345", "i1", PosModel::EntryResult::addedFirstVisible,
                  "89012345"},
        EntryCase{"PartialNameWithinTheCategory", "Pens", "mark", "i3", PosModel::EntryResult::addedFirstVisible,
                  "mark"},
        EntryCase{"NoMatchAddsNothing", "All", "stapler", "", PosModel::EntryResult::nothing, "stapler"},
        EntryCase{"BlankAddsNothing", "All", "   ", "", PosModel::EntryResult::nothing, "   "}),
    [](const auto& info) { return std::string(info.param.name); });

// Moves code 111 from the notebook to a new pen between two scans. A lookup still holding the old
// codes would raise the notebook's quantity to 2 and leave one line; the right answer is a second
// line for i2.
TEST_F(PosCounter, CodeLookupFollowsChangesOfTheItems) {
    auto item = posItem("i1", "Notebook", 60);
    item.barcode = "111";
    store.itemList = {item};
    PosModel model(store);
    model.setSearch("111");
    EXPECT_EQ(model.enterSearch(), PosModel::EntryResult::addedByCode);

    store.itemList[0].barcode = "222";
    store.itemList.push_back(posItem("i2", "Pen", 20));
    store.itemList[1].barcode = "111";
    // The list was edited directly, behind the store's back, so the change has to be announced
    // before the model is asked again.
    store.touch();
    model.setSearch("111");
    EXPECT_EQ(model.enterSearch(), PosModel::EntryResult::addedByCode);
    ASSERT_EQ(model.cart().size(), 2u);
    EXPECT_EQ(model.cart()[1].itemId, "i2");
}

// ---- Catalogue

TEST_F(PosCounter, CatalogueFiltersByTrimmedCategoryAndSearchInStoredOrder) {
    // The blanks around this category must not make it a second "Stationery". Item i4 has only
    // blanks as its category and therefore adds no entry to the list of categories.
    auto a = posItem("i1", "Notebook", 60);
    a.category = " Stationery ";
    auto b = posItem("i2", "Pen", 20);
    b.category = "Pens";
    b.barcode = "PEN-BAR";
    auto c = posItem("i3", "Sketch book", 80);
    c.category = "Stationery";
    auto d = posItem("i4", "Loose", 5);
    d.category = "  ";
    store.itemList = {a, b, c, d};
    PosModel model(store);
    // Sorted by name, unlike the items: Stationery comes first in stored order but second here.
    // "All" is not part of this list, although setCategory() takes it.
    EXPECT_EQ(model.categories(), QStringList({"Pens", "Stationery"}));
    model.setCategory("Stationery");
    auto visible = model.visibleItems();
    ASSERT_EQ(visible.size(), 2u);
    EXPECT_EQ(visible[0]->id, "i1");
    EXPECT_EQ(visible[1]->id, "i3");
    model.setCategory("All");
    // Matches inside the name and without regard to case, so both "Notebook" and "Sketch book" are
    // found. The later search for "pen-b" can match only the barcode PEN-BAR, as no name contains
    // it.
    model.setSearch("BOOK");
    visible = model.visibleItems();
    ASSERT_EQ(visible.size(), 2u);
    EXPECT_EQ(visible[0]->id, "i1");
    model.setSearch("pen-b");
    visible = model.visibleItems();
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_EQ(visible[0]->id, "i2");
}

// ---- Lines

TEST_F(PosCounter, InclusivePriceOf118At18PercentBacksOutTheTax) {
    // The price already holds 18% tax: 118 / 1.18 = 100 taxable, and the remaining 18 is shared as
    // 9 CGST and 9 SGST. Adding tax on top instead would give 139.24.
    auto item = posItem("i1", "Tea pack", 118, 18);
    item.salePriceIncludesTax = true;
    store.itemList = {item};
    PosModel model(store);
    model.addItem(item);
    const DocLineItem& line = model.cart().at(0);
    EXPECT_DOUBLE_EQ(line.taxableAmount, 100);
    EXPECT_DOUBLE_EQ(line.cgst, 9);
    EXPECT_DOUBLE_EQ(line.sgst, 9);
    EXPECT_DOUBLE_EQ(line.igst, 0);
    EXPECT_DOUBLE_EQ(line.lineTotal, 118);
    EXPECT_DOUBLE_EQ(model.payable(), 118);
}

TEST_F(PosCounter, NewLineTakesTheItemsDetailsAndNoCess) {
    auto item = posItem("i1", "Cola", 40, 28);
    // Set on the item to show that the line ignores it. With GST of 28% alone the total is 40 +
    // 11.20 = 51.20; a cess of 12% would have added another 4.80.
    item.cessRate = 12;
    // The line is expected to say false all the same: the counter does not carry this flag over.
    item.isService = true;
    item.hsnSac = "2202";
    item.mrp = 45;
    item.baseUnit = "BTL";
    item.purchasePrice = 30;
    // The one godown holding stock of the item, so the line must be booked against it and not
    // against a default.
    item.godownStock.insert("gd_2", 5);
    store.itemList = {item};
    PosModel model(store);
    model.addItem(item);
    const DocLineItem& line = model.cart().at(0);
    EXPECT_TRUE(line.id.startsWith("pos_"));
    EXPECT_DOUBLE_EQ(line.cessRate, 0);
    EXPECT_DOUBLE_EQ(line.cess, 0);
    EXPECT_FALSE(line.isService);
    EXPECT_EQ(line.unit, "BTL");
    EXPECT_EQ(line.hsnSac, "2202");
    EXPECT_DOUBLE_EQ(line.mrp, 45);
    EXPECT_DOUBLE_EQ(line.purchaseCostAtSale, 30);
    EXPECT_EQ(line.godownId, "gd_2");
    EXPECT_DOUBLE_EQ(line.lineTotal, 51.2);
}

// Both steps of the fallback when the item has no godown stock: with no godowns in the store the
// line gets the fixed id gd_1, and with one belonging to the firm it gets that one's id.
TEST_F(PosCounter, LineWithoutGodownStockGoesToTheFirmsFirstGodownElseGd1) {
    const auto item = posItem("i1", "Pen", 20);
    store.itemList = {item};
    {
        // The inner block ends this model before the godown is added, so the second half starts
        // with an empty cart and its first line is again at index 0.
        PosModel model(store);
        model.addItem(item);
        EXPECT_EQ(model.cart()[0].godownId, "gd_1");
    }
    Godown g;
    g.id = "gd_main";
    g.firmId = "firm_1";
    store.godownList = {g};
    PosModel model(store);
    model.addItem(item);
    EXPECT_EQ(model.cart()[0].godownId, "gd_main");
}

// One step of a quantity walk, with the line expected after it. The steps build on each other, so
// their order matters.
struct WholesaleStep {
    int delta;  // 0: a tap on the tile
    double qty; // 0: the line is gone
    double rate;
};

TEST_F(PosCounter, WholesalePriceFromTheMinimumQuantityAndBack) {
    auto item = posItem("i1", "Ream", 100, 0);
    item.wholesalePrice = 90;
    item.wholesaleMinQty = 2;
    store.itemList = {item};
    PosModel model(store);
    // The minimum of 2 is inclusive in both directions: the second tap drops the rate to 90, going
    // from 3 back to 2 keeps it, and going to 1 restores 100. The last step takes the quantity to
    // 0, which removes the line.
    const std::vector<WholesaleStep> steps = {{0, 1, 100}, {0, 2, 90}, {+1, 3, 90}, {-1, 2, 90},
                                              {-1, 1, 100}, {-1, 0, 0}};
    for (const auto& step : steps) {
        // A tap on an item already in the cart raises its line by one instead of adding another,
        // so the line stays at index 0 throughout.
        if (step.delta == 0) model.addItem(item);
        else model.changeQty(0, step.delta);
        // The line is gone, so there is no rate to compare and index 0 must not be read.
        if (step.qty == 0) {
            EXPECT_TRUE(model.cart().empty());
            continue;
        }
        ASSERT_EQ(model.cart().size(), 1u);
        EXPECT_DOUBLE_EQ(model.cart()[0].qty, step.qty);
        EXPECT_DOUBLE_EQ(model.cart()[0].rate, step.rate);
        // Every unit takes the new rate, not just those above the minimum: 3 units cost 3 x 90 =
        // 270.
        EXPECT_DOUBLE_EQ(model.cart()[0].lineTotal, step.qty * step.rate);
    }
}

// The rate is worked out again when the quantity of an existing line changes, not when the line is
// created. That is why the first tap gives 100 and the second 90 although a single unit already
// meets the minimum.
TEST_F(PosCounter, WholesaleNeedsTheFirmSwitchAndAPriceAndANewLineStartsAtSalePrice) {
    auto item = posItem("i1", "Ream", 100, 0);
    item.wholesalePrice = 90;
    item.wholesaleMinQty = 1;
    store.itemList = {item};
    PosModel model(store);
    model.addItem(item);
    EXPECT_DOUBLE_EQ(model.cart()[0].rate, 100);  // even with a minimum of 1
    model.addItem(item);
    EXPECT_DOUBLE_EQ(model.cart()[0].rate, 90);
    // With the firm's switch off, the next change of quantity puts the line back to the sale
    // price, even though 3 units are well above the minimum.
    store.firm.enableWholesalePricing = false;
    model.changeQty(0, +1);
    EXPECT_DOUBLE_EQ(model.cart()[0].rate, 100);
}

// With the item gone there is no price to look up, so the line goes on with the rate it has: 2 x
// 100 = 200. Quantities must still be changeable, or the cashier would be stuck with the line.
TEST_F(PosCounter, ALineWhoseItemWasDeletedKeepsItsRate) {
    auto item = posItem("i1", "Ream", 100, 0);
    store.itemList = {item};
    PosModel model(store);
    model.addItem(item);
    store.itemList.clear();
    store.touch();
    model.changeQty(0, +1);
    EXPECT_DOUBLE_EQ(model.cart()[0].qty, 2);
    EXPECT_DOUBLE_EQ(model.cart()[0].lineTotal, 200);
}

// ---- Held carts

std::vector<QString> idsOf(const std::vector<DocLineItem>& cart) {
    // Reduces a cart to its item ids in line order, so that whole carts can be compared in one
    // expectation.
    std::vector<QString> ids;
    for (const auto& line : cart) ids.push_back(line.itemId);
    return ids;
}

// Held carts form a queue. Holding a and then b, and resuming with c in the cart, brings back a
// and puts c at the end, which leaves b, c. Resuming must not drop the cart in progress.
TEST_F(PosCounter, HeldCartsComeBackOldestFirst) {
    const auto a = posItem("a", "A", 10), b = posItem("b", "B", 10), c = posItem("c", "C", 10);
    store.itemList = {a, b, c};
    PosModel model(store);
    model.addItem(a);
    model.hold();
    model.addItem(b);
    model.hold();
    EXPECT_TRUE(model.cart().empty());
    model.addItem(c);
    model.resumeHeld();
    EXPECT_EQ(idsOf(model.cart()), std::vector<QString>{"a"});
    ASSERT_EQ(model.heldCount(), 2u);
    EXPECT_EQ(idsOf(model.heldCarts()[0]), std::vector<QString>{"b"});
    EXPECT_EQ(idsOf(model.heldCarts()[1]), std::vector<QString>{"c"});
}

TEST_F(PosCounter, OneHeldCartAndACartSwapAndAnEmptyCartIsNotHeld) {
    const auto a = posItem("a", "A", 10), b = posItem("b", "B", 10);
    store.itemList = {a, b};
    PosModel model(store);
    // Nothing is in the cart yet. Holding it would queue an empty cart, which a later resume would
    // bring back in place of real work.
    model.hold();
    EXPECT_EQ(model.heldCount(), 0u);
    model.addItem(a);
    model.hold();
    model.addItem(b);
    model.resumeHeld();
    EXPECT_EQ(idsOf(model.cart()), std::vector<QString>{"a"});
    ASSERT_EQ(model.heldCount(), 1u);
    EXPECT_EQ(idsOf(model.heldCarts()[0]), std::vector<QString>{"b"});
    // With one cart held and one in progress, each resume swaps the two, so a second one returns
    // to where the cashier was.
    model.resumeHeld();
    EXPECT_EQ(idsOf(model.cart()), std::vector<QString>{"b"});
}

// ---- Customer

TEST_F(PosCounter, StartsWithTheWalkInPartyOfAnyTypeElseNone) {
    store.partyList = {posParty("p1", "Asha Traders"), posParty("p2", "WALK-IN Desk", "supplier")};
    // A temporary model for each expectation, because the starting customer is picked for a new
    // model. The name is matched in any letter case and the party's type is not looked at, so the
    // supplier p2 is chosen.
    EXPECT_EQ(PosModel(store).customerId(), std::optional<QString>("p2"));
    store.partyList = {posParty("p1", "Asha Traders")};
    store.touch();
    EXPECT_FALSE(PosModel(store).customerId());
}

// ---- Payable, split and checkout

TEST_F(PosCounter, PayableFollowsTheFirmsRoundOff) {
    // A price with half a rupee and no tax makes rounding visible: 99.50 stays as it is with
    // round-off disabled and becomes 100 with it enabled.
    const auto item = posItem("i1", "Biscuits", 99.5, 0);
    store.itemList = {item};
    store.firm.enableRoundOff = false;
    PosModel model(store);
    model.addItem(item);
    EXPECT_DOUBLE_EQ(model.payable(), 99.5);
    model.payMode = PosPayMode::cash;
    const auto outcome = model.checkout();
    ASSERT_TRUE(outcome.stored);
    EXPECT_DOUBLE_EQ(outcome.stored->grandTotal, 99.5);
    EXPECT_DOUBLE_EQ(outcome.stored->paidAmount, 99.5);
    EXPECT_EQ(outcome.stored->status, "paid");
    EXPECT_EQ(outcome.message, "POS Receipt POS-1001 saved (₹99.50)");

    store.firm.enableRoundOff = true;
    // Ends the saved checkout. Until this call further checkouts are ignored, whatever is in the
    // cart.
    model.finishCheckout();
    model.addItem(item);
    EXPECT_DOUBLE_EQ(model.payable(), 100);
    // More than the whole bill: the payable stops at 0 and does not turn negative.
    model.discountText = "150";
    EXPECT_DOUBLE_EQ(model.payable(), 0);
}

TEST_F(PosCounter, BillDiscountGivesOneFigureForPayableQrPaidAndTotal) {
    auto item = posItem("i1", "Tea pack", 118, 18);
    item.salePriceIncludesTax = true;
    store.itemList = {item};
    store.firm.upiId = "shop@upi";
    store.firm.name = "Shop";
    PosModel model(store);
    model.addItem(item);
    // The discount comes off the taxable amount, before tax: 100 - 18 = 82, plus twice 7.38 tax
    // makes 96.76, rounded to 97. Taking 18 off the total of 118 would give 100.
    model.discountText = "18";
    model.payMode = PosPayMode::cash;
    EXPECT_DOUBLE_EQ(model.payable(), 97);
    // Asked for before checkout, because a saved bill empties the cart and the link is built from
    // the current payable.
    EXPECT_TRUE(model.upiLink().contains("&am=97.00&"));
    const auto outcome = model.checkout();
    ASSERT_EQ(outcome.kind, PosCheckoutOutcome::Kind::saved);
    const BusinessDocument& bill = *outcome.stored;
    EXPECT_DOUBLE_EQ(bill.totalTaxable, 82);
    EXPECT_DOUBLE_EQ(bill.totalCgst, 7.38);
    EXPECT_DOUBLE_EQ(bill.totalSgst, 7.38);
    EXPECT_DOUBLE_EQ(bill.grandTotal, 97);
    EXPECT_DOUBLE_EQ(bill.paidAmount, 97);
    EXPECT_DOUBLE_EQ(bill.balanceDue(), 0);
    EXPECT_EQ(bill.status, "paid");
    EXPECT_EQ(outcome.message, "POS Receipt POS-1001 saved (₹97.00)");
}

TEST_F(PosCounter, WalkInBillAndCustomerBill) {
    const auto item = posItem("i1", "Pen", 100, 18);
    store.itemList = {item};
    store.partyList = {posParty("p1", "Asha Traders")};
    store.firm.state = "Maharashtra";
    store.firm.stateCode = "27";
    PosModel model(store);
    model.addItem(item);
    // The second tap on the same item is meant to give one line of quantity 2, not two lines.
    model.addItem(item);
    model.payMode = PosPayMode::cash;
    // Copied, not bound by reference: the outcome is a temporary and is gone at the end of this
    // statement.
    auto bill = *model.checkout().stored;
    EXPECT_EQ(bill.docType, DocType::posBill);
    EXPECT_TRUE(bill.id.startsWith("pos_"));
    EXPECT_EQ(bill.firmId, "firm_1");
    EXPECT_EQ(bill.partyId, "");
    EXPECT_EQ(bill.partyName, "Walk-in Customer");
    EXPECT_EQ(bill.partyPhone, "");
    EXPECT_EQ(bill.partyState, "Maharashtra");
    EXPECT_EQ(bill.placeOfSupply, "27-Maharashtra");
    EXPECT_FALSE(bill.isInterState);
    EXPECT_EQ(bill.date, now);
    ASSERT_EQ(bill.items.size(), 1u);
    EXPECT_DOUBLE_EQ(bill.items[0].qty, 2);
    EXPECT_DOUBLE_EQ(bill.totalIgst, 0);

    model.finishCheckout();
    model.setCustomerId(QString("p1"));
    model.addItem(item);
    bill = *model.checkout().stored;
    EXPECT_EQ(bill.partyId, "p1");
    EXPECT_EQ(bill.partyName, "Asha Traders");
    EXPECT_EQ(bill.partyPhone, "98450 00000");
    EXPECT_EQ(bill.partyState, "Karnataka");
    // The goods change hands at the counter, so the place of supply stays the firm's state
    // although this customer is from Karnataka. The bill therefore remains within the state and
    // carries no IGST.
    EXPECT_EQ(bill.placeOfSupply, "27-Maharashtra");
    EXPECT_FALSE(bill.isInterState);
    EXPECT_DOUBLE_EQ(bill.totalIgst, 0);

    model.finishCheckout();
    // An id that matches no party, as after a deletion. The sale goes through as a walk-in bill
    // instead of failing.
    model.setCustomerId(QString("gone"));
    model.addItem(item);
    EXPECT_EQ(model.checkout().stored->partyName, "Walk-in Customer");
}

TEST_F(PosCounter, BillsAreNumberedOnInTheFirmsPosSeries) {
    const auto item = posItem("i1", "Pen", 10, 0);
    store.itemList = {item};
    PosModel model(store);
    model.payMode = PosPayMode::cash;
    model.addItem(item);
    EXPECT_EQ(model.checkout().stored->docNumber, "POS-1001");
    model.finishCheckout();
    model.addItem(item);
    EXPECT_EQ(model.checkout().stored->docNumber, "POS-1002");
    // One number for each saved bill. Refused and ignored checkouts must leave this count alone,
    // or the series would have gaps.
    EXPECT_EQ(store.allocations, 2);
}

struct BankCase {
    const char* name;
    PosPayMode mode;
    bool withAccounts;
    // The account id expected on the bill; "" for cash, which goes to no account.
    const char* accountId;
};
std::ostream& operator<<(std::ostream& os, const BankCase& c) { return os << c.name; }
class PosBankAccount : public PosCounter, public ::testing::WithParamInterface<BankCase> {};

TEST_P(PosBankAccount, CashNamesNoAccountOtherModesTheFirstOne) {
    const auto& c = GetParam();
    const auto item = posItem("i1", "Pen", 10, 0);
    store.itemList = {item};
    if (c.withAccounts) {
        // Two accounts, so that the test shows the first is taken and not merely the only one.
        BankAccount first, second;
        first.id = "ba_1";
        second.id = "ba_2";
        store.accountList = {first, second};
    }
    PosModel model(store);
    model.payMode = c.mode;
    // Covers the whole payable of 10, so the Split case passes the check of its shares. The other
    // modes do not read this text.
    model.splitCashText = "10";
    model.addItem(item);
    const auto bill = *model.checkout().stored;
    EXPECT_EQ(bill.bankAccountId, c.accountId);
    EXPECT_EQ(bill.paymentMode, posPayModeName(c.mode));
}

// The cash and upi texts matter for the split rows only; the others carry "0" as filler.
struct NoBankCase {
    const char* name;
    PosPayMode mode;
    const char* cash;
    const char* upi;
    bool refused;
};
std::ostream& operator<<(std::ostream& os, const NoBankCase& c) { return os << c.name; }
class PosWithoutBankAccount : public PosCounter, public ::testing::WithParamInterface<NoBankCase> {};

// A firm without a bank account: money that would go to the bank would count in no balance.
TEST_P(PosWithoutBankAccount, NonCashMoneyIsRefusedAndTheBankDialogOffered) {
    const auto& c = GetParam();
    const auto item = posItem("i1", "Pen", 2285, 0);
    store.itemList = {item};
    PosModel model(store);
    model.payMode = c.mode;
    model.splitCashText = c.cash;
    model.splitUpiText = c.upi;
    model.addItem(item);
    const auto outcome = model.checkout();
    // The account is checked before a bill number is taken. A refusal therefore costs no number,
    // keeps the cart and leaves the model ready, so the second checkout below works without
    // finishCheckout() or any retyping.
    if (c.refused) {
        EXPECT_EQ(outcome.kind, PosCheckoutOutcome::Kind::refused);
        EXPECT_EQ(outcome.message, "Add a bank account in Cash & Bank to take UPI, card or bank payments.");
        EXPECT_TRUE(outcome.offerBankAccount);
        EXPECT_TRUE(store.saved.empty());
        EXPECT_EQ(store.allocations, 0);  // no number taken
        EXPECT_EQ(model.cart().size(), 1u);
        EXPECT_FALSE(model.isCheckingOut());
        // With an account the same bill goes through.
        BankAccount account;
        account.id = "ba_1";
        store.accountList = {account};
        const auto again = model.checkout();
        ASSERT_EQ(again.kind, PosCheckoutOutcome::Kind::saved);
        EXPECT_EQ(again.stored->bankAccountId, "ba_1");
        return;
    }
    ASSERT_EQ(outcome.kind, PosCheckoutOutcome::Kind::saved);
    EXPECT_FALSE(outcome.offerBankAccount);
}

// What decides is where the money goes, not the mode alone. A split of 1000 cash and 1285 UPI
// needs an account; a split with all 2285 in cash needs none.
INSTANTIATE_TEST_SUITE_P(Modes, PosWithoutBankAccount,
                         ::testing::Values(NoBankCase{"Upi", PosPayMode::upi, "0", "0", true},
                                           NoBankCase{"Card", PosPayMode::card, "0", "0", true},
                                           NoBankCase{"SplitWithUpi", PosPayMode::split, "1000", "1285", true},
                                           NoBankCase{"SplitAllCash", PosPayMode::split, "2285", "0", false},
                                           NoBankCase{"Cash", PosPayMode::cash, "0", "0", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PosCounter, AStaleSplitIsRefusedOnTheNextBillNeverRecorded) {
    const auto lamp = posItem("i1", "Lamp", 200, 0), pen = posItem("i2", "Pen", 50, 0);
    store.itemList = {lamp, pen};
    // The first bill takes 50 by UPI and would be refused without an account, before the shares
    // are put to the test.
    BankAccount account;
    account.id = "ba_1";
    store.accountList = {account};
    PosModel model(store);
    model.payMode = PosPayMode::split;
    model.addItem(lamp);
    model.splitCashText = "150";
    model.splitUpiText = "50";
    ASSERT_EQ(model.checkout().kind, PosCheckoutOutcome::Kind::saved);
    model.finishCheckout();
    // The same shares for a bill of 50 do not add up: refused, and nothing stored.
    model.addItem(pen);
    EXPECT_EQ(model.splitCashText, "150");
    // The shares still say 150 + 50 = 200 against a payable of 50. Keeping them between bills is
    // harmless only because every split checkout compares them with the current payable.
    const auto stale = model.checkout();
    EXPECT_EQ(stale.kind, PosCheckoutOutcome::Kind::refused);
    EXPECT_TRUE(stale.message.contains("must add up to the payable"));
    EXPECT_EQ(store.saved.size(), 1u);
    model.splitCashText = "50";
    model.splitUpiText = "0";
    ASSERT_EQ(model.checkout().kind, PosCheckoutOutcome::Kind::saved);
    EXPECT_DOUBLE_EQ(store.saved.back().splitPayments.value("Cash"), 50);
}

// The chosen customer must be in the list the field is filled from, or the field would have no
// entry to show. So customers() adds the walk-in party even when it is a supplier, and leaves out
// other suppliers such as p3.
TEST_F(PosCounter, AWalkInPartyThatIsNoCustomerIsListedByItsName) {
    store.partyList = {posParty("p1", "Asha Traders"), posParty("p2", "Walk-in Desk", "supplier"),
                       posParty("p3", "Paper Mill", "supplier")};
    PosModel model(store);
    ASSERT_EQ(model.customerId(), std::optional<QString>("p2"));
    const auto customers = model.customers();
    ASSERT_EQ(customers.size(), 2u);
    EXPECT_EQ(customers[0]->id, "p1");
    EXPECT_EQ(customers[1]->name, "Walk-in Desk");
    // Choosing someone else keeps the walk-in party on offer; another supplier is never offered.
    model.setCustomerId(QString("p1"));
    ASSERT_EQ(model.customers().size(), 2u);
    EXPECT_EQ(model.customers()[1]->id, "p2");
}

// The Split row pays all 10 in cash and still names ba_1: the account follows the mode, even if no
// share goes to the bank.
INSTANTIATE_TEST_SUITE_P(Modes, PosBankAccount,
                         ::testing::Values(BankCase{"Cash", PosPayMode::cash, true, ""},
                                           BankCase{"Upi", PosPayMode::upi, true, "ba_1"},
                                           BankCase{"Card", PosPayMode::card, true, "ba_1"},
                                           BankCase{"Split", PosPayMode::split, true, "ba_1"},
                                           BankCase{"CashWithoutAccounts", PosPayMode::cash, false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SplitCase {
    const char* name;
    const char* cash;
    const char* upi;
    bool accepted;
    // Compared only when accepted is true; refused rows carry zeros that no expectation reads.
    double storedCash, storedUpi;
};
std::ostream& operator<<(std::ostream& os, const SplitCase& c) { return os << c.name; }
class PosSplit : public PosCounter, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(PosSplit, SharesMustAddUpToThePayable) {
    const auto& c = GetParam();
    const auto item = posItem("i1", "Lamp", 236, 18);  // 236 + 42.48 GST = 278.48, rounded to 278
    store.itemList = {item};
    // Rules out a refusal for want of an account, so each refused row fails on its shares alone.
    store.accountList = {shopAccount()};
    PosModel model(store);
    model.addItem(item);
    model.payMode = PosPayMode::split;
    model.splitCashText = c.cash;
    model.splitUpiText = c.upi;
    // Fatal, because all the shares in the table are chosen against 278. With another payable the
    // rows would test something else.
    ASSERT_DOUBLE_EQ(model.payable(), 278);
    const auto outcome = model.checkout();
    if (!c.accepted) {
        EXPECT_EQ(outcome.kind, PosCheckoutOutcome::Kind::refused);
        EXPECT_FALSE(outcome.message.isEmpty());
        EXPECT_EQ(store.allocations, 0);
        EXPECT_TRUE(store.saved.empty());
        EXPECT_EQ(model.cart().size(), 1u);
        EXPECT_EQ(model.splitCashText, c.cash);  // nothing typed is lost
        EXPECT_FALSE(model.isCheckingOut());
        return;
    }
    ASSERT_EQ(outcome.kind, PosCheckoutOutcome::Kind::saved);
    const auto& split = outcome.stored->splitPayments;
    // Both shares are stored even if one is 0, and cash comes first.
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split.begin()->first, "Cash");
    EXPECT_DOUBLE_EQ(split.value("Cash"), c.storedCash);
    EXPECT_DOUBLE_EQ(split.value("UPI"), c.storedUpi);
    EXPECT_EQ(outcome.stored->paymentMode, "Split");
    EXPECT_DOUBLE_EQ(outcome.stored->paidAmount, 278);
    // The shares stay for the next bill, and so does the mode.
    EXPECT_EQ(model.splitCashText, c.cash);
    EXPECT_EQ(model.splitUpiText, c.upi);
    EXPECT_EQ(model.payMode, PosPayMode::split);
}

// NegativeShare adds up, 300 - 22 = 278, and is refused all the same, so the sum is not the only
// condition. Unreadable text counts as 0: "abc" beside 278 passes, while "inf" beside 0 leaves
// nothing paid and fails.
INSTANTIATE_TEST_SUITE_P(
    Shares, PosSplit,
    ::testing::Values(SplitCase{"AddsUp", "200", "78", true, 200, 78},
                      SplitCase{"AllCash", "278", "0", true, 278, 0},
                      SplitCase{"PaiseAddUp", "100.25", "177.75", true, 100.25, 177.75},
                      SplitCase{"UnreadableCountsZero", "278", "abc", true, 278, 0},
                      SplitCase{"ThreeHundredCashAndNothingElse", "300", "0", false, 0, 0},
                      SplitCase{"Short", "200", "77", false, 0, 0},
                      SplitCase{"BothZero", "0", "0", false, 0, 0},
                      SplitCase{"NegativeShare", "300", "-22", false, 0, 0},
                      SplitCase{"InfinityDoesNotRead", "inf", "0", false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PosCounter, OtherModesStoreNoSplit) {
    const auto item = posItem("i1", "Pen", 10, 0);
    store.itemList = {item};
    store.accountList = {shopAccount()};
    PosModel model(store);
    // A leftover share that would fail the split check. In UPI mode it must neither block the bill
    // nor be recorded on it.
    model.splitCashText = "999";
    model.payMode = PosPayMode::upi;
    model.addItem(item);
    const auto outcome = model.checkout();
    ASSERT_TRUE(outcome.stored);
    EXPECT_TRUE(outcome.stored->splitPayments.empty());
}

// A saved bill resets what belongs to that sale, the cart and the discount, and keeps what belongs
// to the counter: customer, pay mode and held carts. The stored total shows that the discount was
// applied before it was reset: 100 - 10 = 90.
TEST_F(PosCounter, CheckoutEmptiesCartAndDiscountKeepsCustomerModeAndHeldCarts) {
    const auto a = posItem("a", "A", 100, 0), b = posItem("b", "B", 10, 0);
    store.itemList = {a, b};
    store.accountList = {shopAccount()};
    store.partyList = {posParty("p1", "Walk-in")};
    PosModel model(store);
    model.addItem(b);
    model.hold();
    model.addItem(a);
    model.discountText = "10";
    model.payMode = PosPayMode::card;
    ASSERT_TRUE(model.checkout().stored);
    EXPECT_TRUE(model.cart().empty());
    EXPECT_EQ(model.discountText, "0");
    EXPECT_EQ(model.customerId(), std::optional<QString>("p1"));
    EXPECT_EQ(model.payMode, PosPayMode::card);
    EXPECT_EQ(model.heldCount(), 1u);
    EXPECT_DOUBLE_EQ(store.saved.at(0).extraDiscount, 10);
    EXPECT_DOUBLE_EQ(store.saved.at(0).grandTotal, 90);
}

TEST_F(PosCounter, ADoublePressSavesOneBill) {
    const auto item = posItem("i1", "Pen", 10, 0);
    store.itemList = {item};
    PosModel model(store);
    model.payMode = PosPayMode::cash;
    model.addItem(item);
    PosCheckoutOutcome during;
    // Runs from inside the backend's save, so the nested checkout meets the first one halfway. It
    // has to be turned away before it takes a number or stores a second bill.
    store.duringSave = [&] {
        model.addItem(item);  // a tap while the bill is being saved
        during = model.checkout();
    };
    const auto first = model.checkout();
    // The hook would otherwise run again for the later bill in this test and overwrite the outcome
    // kept in during.
    store.duringSave = {};
    // The first bill is stored, but finishCheckout() has not been called yet, so this press is
    // ignored as well.
    const auto second = model.checkout();
    EXPECT_EQ(first.kind, PosCheckoutOutcome::Kind::saved);
    EXPECT_EQ(during.kind, PosCheckoutOutcome::Kind::ignored);
    EXPECT_EQ(second.kind, PosCheckoutOutcome::Kind::ignored);
    EXPECT_EQ(store.saved.size(), 1u);
    EXPECT_EQ(store.allocations, 1);
    model.finishCheckout();
    model.addItem(item);
    EXPECT_EQ(model.checkout().kind, PosCheckoutOutcome::Kind::saved);
    EXPECT_EQ(store.saved.size(), 2u);
}

// Refused with a message, unlike a press that is ignored, since the cashier needs to know why. The
// cart stays, so someone with the right can finish the sale.
TEST_F(PosCounter, AMemberWithoutTheBillingKeyIsRefused) {
    const auto item = posItem("i1", "Pen", 10, 0);
    store.itemList = {item};
    store.billing = false;
    PosModel model(store);
    model.addItem(item);
    const auto outcome = model.checkout();
    EXPECT_EQ(outcome.kind, PosCheckoutOutcome::Kind::refused);
    EXPECT_EQ(outcome.message, PosModel::noBillingMessage);
    EXPECT_EQ(store.allocations, 0);
    EXPECT_EQ(model.cart().size(), 1u);
}

TEST_F(PosCounter, AnEmptyCartIsNotCheckedOut) {
    PosModel model(store);
    EXPECT_EQ(model.checkout().kind, PosCheckoutOutcome::Kind::ignored);
    EXPECT_EQ(store.allocations, 0);
    // An ignored press on an empty cart must not start a checkout, because nothing would end it
    // and the counter would stay blocked.
    EXPECT_FALSE(model.isCheckingOut());
}

TEST_F(PosCounter, UnreadableDiscountCountsZeroAndIsFlagged) {
    const auto item = posItem("i1", "Pen", 100, 0);
    store.itemList = {item};
    PosModel model(store);
    model.addItem(item);
    // Three ways to be no number: 1e999 is beyond the range of a double, nan is not finite, and
    // ten is a word. Each leaves the payable at 100, so a slip of the keyboard cannot spoil the
    // total.
    for (const char* text : {"1e999", "nan", "ten"}) {
        model.discountText = text;
        EXPECT_FALSE(PosModel::readable(model.discountText)) << text;
        EXPECT_DOUBLE_EQ(model.payable(), 100) << text;
    }
    // Blank is how an untouched or cleared field looks, so it is not flagged.
    EXPECT_TRUE(PosModel::readable(" "));
    EXPECT_TRUE(PosModel::readable("12.5"));
}

}  // namespace
