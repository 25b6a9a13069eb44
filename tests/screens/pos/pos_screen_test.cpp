// Wiring of the counter screen, a keyboard-only checkout, and pictures of the counter in the shell
// at each shell width in both themes (build/gallery/screens/pos_*.png).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "screens/entry_points.h"
#include "screens/pos/pos_parts.h"
#include "screens/pos/pos_screen.h"
#include "screens/screen_test_store.h"
#include "screens/shell/app_shell.h"
#include "screens/shell/module_registry.h"
#include "theme/app_theme.h"
#include "widgets/empty_state_view.h"

namespace {

// Prices include 18% tax, so the payable for one piece equals the price given here: 118 on the
// item shows as ₹118.00.
InventoryItem shopItem(const QString& id, const QString& name, double price, const QString& category,
                       const QString& barcode, double stock = 24) {
    InventoryItem item;
    item.id = id;
    item.name = name;
    item.salePrice = price;
    item.salePriceIncludesTax = true;
    item.gstRate = 18;
    item.category = category;
    item.barcode = barcode;
    // Drops the first letter of the id, so i1 gets the code SKU-1.
    item.itemCode = "SKU-" + id.mid(1);
    item.currentStock = stock;
    return item;
}

// The common stock of the screen tests. The order of saving matters: i1 is the first tile in the
// grid, and the walk-in party saved here becomes the starting customer unless another one was
// stored before it.
void stockTheShop(AppStore& store, bool withUpi = true) {
    store.saveItem(shopItem("i1", "Classic Tea 250 g", 118, "Grocery", "8901000000011"));
    store.saveItem(shopItem("i2", "Notebook A5 ruled, 200 pages hard bound", 85, "Stationery", "8901000000028"));
    store.saveItem(shopItem("i3", "Gel pen blue", 20, "Stationery", "8901000000035", 3));
    store.saveItem(shopItem("i4", "Steel water bottle 1 litre", 449, "Home", "8901000000042"));
    store.saveItem(shopItem("i5", "Basmati rice 5 kg", 640, "Grocery", "8901000000059"));
    Party walkIn;
    walkIn.id = "p_walk";
    walkIn.name = "Walk-in Customer";
    walkIn.type = "customer";
    store.saveParty(walkIn);
    Party regular;
    regular.id = "p_asha";
    regular.name = "Asha Traders";
    regular.type = "customer";
    store.saveParty(regular);
    BankAccount bank;
    bank.id = "ba_shop";
    bank.accountName = "Shop Current";
    store.saveBankAccount(bank);  // where UPI and card money lands
    // A copy of the active firm is changed and saved back. The store must already have an active
    // firm, as the pointer is not checked.
    FirmProfile firm = *store.activeFirm();
    // Makes the first bill POS-1001, the number the tests below expect.
    firm.nextNumbers.insert("posBill", 1001);
    if (withUpi) firm.upiId = "tamberlo@upi";
    store.saveFirm(firm);
}

// Finds a child widget by object name and type, at any depth. It gives null if either does not
// fit, so the names used here are a contract with the screen: renaming a widget there breaks these
// tests.
template <class T>
T* named(QWidget* root, const char* name) {
    return root->findChild<T*>(QString::fromLatin1(name));
}

// Owns the store and a host window for each test. The screen is a child of the host and refers to
// the store, so the host has to go first.
class PosScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = loadedStore();
        host = std::make_unique<QWidget>();
        AppTheme::applyTo(host.get(), AppTheme::light());
        host->resize(1280, 800);
    }
    void TearDown() override {
        // Deletes the screen with its host while the store still exists.
        host.reset();
        // The handlers are shared by the whole process, and a test may have put in a lambda that
        // captures its local variables. Left in place, it would refer to variables that are gone.
        EntryPoints::resetHandlers();
    }
    // The host owns the returned screen, so the pointer is good until TearDown and must not be
    // deleted by the test.
    PosScreen* openCounter(int width = 1280) {
        auto* screen = new PosScreen(*store, host.get());
        host->resize(width, 800);
        screen->resize(host->size());
        host->show();
        // Qt reports a focus widget only for the active window. Without this the checks on the
        // scan field would see null.
        QApplication::setActiveWindow(host.get());
        settle();
        return screen;
    }
    // Reads the store at each call, so a result taken before a checkout does not show the bill
    // saved by it.
    std::vector<RecordPtr<BusinessDocument>> bills() const {
        std::vector<RecordPtr<BusinessDocument>> out;
        for (const auto& doc : store->documents())
            if (doc->docType == DocType::posBill) out.push_back(doc);
        return out;
    }

    std::unique_ptr<AppStore> store;
    std::unique_ptr<QWidget> host;
};

TEST_F(PosScreenTest, KeyboardOnlyCheckoutScansTabsToSaveAndReturnsToTheScanField) {
    stockTheShop(*store);
    auto* screen = openCounter();
    auto* search = named<QLineEdit>(screen, "posSearch");
    auto* save = named<QPushButton>(screen, "posSaveBill");
    ASSERT_TRUE(search && save);
    EXPECT_EQ(QApplication::focusWidget(), search);
    // There is nothing to save in an empty cart. The button is enabled by the scan below and goes
    // back to disabled once the bill is saved.
    EXPECT_FALSE(save->isEnabled());

    QTest::keyClicks(search, "8901000000011");
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(search->text(), "");
    ASSERT_EQ(screen->model().cart().size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), search);
    EXPECT_EQ(named<QLabel>(screen, "posPayable")->text(), "₹118.00");

    // Sends Tab to whichever widget has the focus, as a keyboard would. The limit of 30 turns a
    // tab order that never reaches the button into a failed assertion instead of an endless loop.
    for (int i = 0; i < 30 && QApplication::focusWidget() != save; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), save);
    QTest::keyClick(save, Qt::Key_Return);

    const auto saved = bills();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]->docNumber, "POS-1001");
    EXPECT_EQ(saved[0]->partyId, "p_walk");
    // No mode was chosen in this test, so this is the one the counter starts with. It needs the
    // bank account that stockTheShop() adds.
    EXPECT_EQ(saved[0]->paymentMode, "UPI");
    EXPECT_DOUBLE_EQ(saved[0]->paidAmount, 118);
    EXPECT_EQ(saved[0]->status, "paid");
    EXPECT_EQ(screen->lastMessage(), "POS Receipt POS-1001 saved (₹118.00)");
    EXPECT_TRUE(screen->model().cart().empty());
    EXPECT_FALSE(save->isEnabled());
    // Back on the scan field, so the next customer's goods can be scanned without touching the
    // mouse.
    EXPECT_EQ(QApplication::focusWidget(), search);
}

TEST_F(PosScreenTest, PartialNameKeepsTheTextAndTileClickAddsAndFocusesTheScanField) {
    stockTheShop(*store);
    auto* screen = openCounter();
    auto* search = named<QLineEdit>(screen, "posSearch");
    QTest::keyClicks(search, "pen");
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(search->text(), "pen");
    ASSERT_EQ(screen->model().cart().size(), 1u);
    EXPECT_EQ(screen->model().cart()[0].itemId, "i3");

    // The text stayed after the partial match and still narrows the grid to one tile. Clearing it
    // brings back all five.
    search->clear();
    auto* grid = named<PosCatalogView>(screen, "posCatalogue");
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->model()->rowCount(), 5);
    // Takes the focus away from the scan field first; otherwise the check at the end would hold
    // even if the click did not move it back.
    grid->setFocus();
    const QRect first = grid->visualRect(grid->model()->index(0, 0));
    // Item views take mouse events on their viewport, and visualRect() is given in its
    // coordinates.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, first.center());
    ASSERT_EQ(screen->model().cart().size(), 2u);
    EXPECT_EQ(screen->model().cart()[1].itemId, "i1");
    EXPECT_EQ(QApplication::focusWidget(), search);
}

TEST_F(PosScreenTest, CategoryChipNarrowsTheTilesAndABarcodeOutsideItStillAdds) {
    stockTheShop(*store);
    auto* screen = openCounter();
    auto* chips = named<PosListView>(screen, "posCategoryChips");
    // "All" and three categories, sorted: Grocery, Home, Stationery. That puts Stationery in row
    // 3.
    ASSERT_EQ(chips->model()->rowCount(), 4);
    EXPECT_EQ(chips->model()->index(0, 0).data().toString(), "All (5)");
    const QModelIndex stationery = chips->model()->index(3, 0);
    EXPECT_EQ(stationery.data().toString(), "Stationery");
    QTest::mouseClick(chips->viewport(), Qt::LeftButton, {}, chips->visualRect(stationery).center());
    EXPECT_EQ(screen->model().category(), "Stationery");
    EXPECT_EQ(named<PosCatalogView>(screen, "posCatalogue")->model()->rowCount(), 2);
    auto* search = named<QLineEdit>(screen, "posSearch");
    // The rice is a grocery item and has no tile at this moment, yet its full barcode adds it and
    // clears the field.
    QTest::keyClicks(search, "8901000000059");
    QTest::keyClick(search, Qt::Key_Return);
    ASSERT_EQ(screen->model().cart().size(), 1u);
    EXPECT_EQ(screen->model().cart()[0].itemId, "i5");
    EXPECT_EQ(search->text(), "");
}

TEST_F(PosScreenTest, CartButtonsChangeQuantities) {
    stockTheShop(*store);
    auto* screen = openCounter();
    screen->model().addItem(*store->itemById("i3"));
    // The test changes the model directly, past the widgets, so the screen has to be told to show
    // the new cart. Other tests that call addItem() do the same.
    screen->refresh();
    auto* cart = named<PosListView>(screen, "posCart");
    settle();
    const QRect row = cart->visualRect(cart->model()->index(0, 0));
    ASSERT_TRUE(row.isValid());
    // The plus and minus signs are not widgets of their own. The delegate's static functions say
    // where they lie within a row, so the click is aimed by them.
    QTest::mouseClick(cart->viewport(), Qt::LeftButton, {}, PosCartDelegate::plusRect(row).center());
    EXPECT_DOUBLE_EQ(screen->model().cart().at(0).qty, 2);
    QTest::mouseClick(cart->viewport(), Qt::LeftButton, {}, PosCartDelegate::minusRect(row).center());
    // The same rectangle serves for all three clicks, since the line stays in row 0 while its
    // quantity goes 1, 2, 1. The last click takes it to 0 and removes it.
    QTest::mouseClick(cart->viewport(), Qt::LeftButton, {}, PosCartDelegate::minusRect(row).center());
    EXPECT_TRUE(screen->model().cart().empty());
}

TEST_F(PosScreenTest, ThermalPrintPreviewsTheSavedBillAndFurtherPressesWaitForIt) {
    stockTheShop(*store);
    std::vector<BusinessDocument> previews;
    // Declared before the handler, which captures it by reference, and filled in later. The
    // handler runs only during a print, when the screen exists.
    PosScreen* screen = nullptr;
    EntryPoints::handlers().showInvoicePreview = [&](QWidget*, const BusinessDocument& doc, AppStore&) {
        previews.push_back(doc);
        // The cashier taps again while the receipt is still open.
        screen->model().addItem(*store->itemById("i2"));
        // Both calls arrive while the first checkout is still waiting for its preview, so they
        // must save nothing and open no second preview.
        screen->checkout(true);
        screen->checkout(false);
    };
    screen = openCounter();
    screen->model().addItem(*store->itemById("i1"));
    screen->refresh();
    auto* print = named<QPushButton>(screen, "posBillPrint");
    named<QComboBox>(screen, "posPayMode")->setCurrentText("Cash");
    ASSERT_TRUE(print->isEnabled());
    // The preview handler runs within this click. When the call returns, the preview is closed and
    // the checkout is finished.
    print->click();
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].docType, DocType::posBill);
    EXPECT_EQ(previews[0].docNumber, "POS-1001");
    EXPECT_EQ(previews[0].paymentMode, "Cash");
    EXPECT_EQ(bills().size(), 1u);
    // Once the preview is closed the counter takes the next bill.
    EXPECT_TRUE(print->isEnabled());
    // Replaced by a handler that only records: the next bill goes through plain save, and the
    // count of previews staying at 1 proves that saving alone opens none.
    EntryPoints::handlers().showInvoicePreview = [&](QWidget*, const BusinessDocument& doc, AppStore&) {
        previews.push_back(doc);
    };
    named<QPushButton>(screen, "posSaveBill")->click();
    EXPECT_EQ(bills().size(), 2u);
    EXPECT_EQ(previews.size(), 1u);
    // The notebook tapped during the preview was neither lost nor added to the first bill. It
    // makes up this one, at its price of 85.
    EXPECT_EQ(screen->lastMessage(), "POS Receipt POS-1002 saved (₹85.00)");
}

TEST_F(PosScreenTest, SplitThatDoesNotAddUpIsRefusedWithTheReasonAndLosesNothing) {
    stockTheShop(*store);
    auto* screen = openCounter();
    screen->model().addItem(*store->itemById("i1"));
    screen->refresh();
    named<QComboBox>(screen, "posPayMode")->setCurrentText("Split");
    auto* cash = named<QLineEdit>(screen, "posSplitCash");
    ASSERT_TRUE(cash->isVisible());
    // The field already holds text, so it is selected for the typing to replace it. Otherwise the
    // digits would be added to what is there.
    cash->selectAll();
    QTest::keyClicks(cash, "300");
    auto* hint = named<QLabel>(screen, "posSplitHint");
    // Shown while typing, before any attempt to save, and gone again as soon as 100 + 18 meets the
    // payable of 118.
    EXPECT_TRUE(hint->isVisible());
    named<QPushButton>(screen, "posSaveBill")->click();
    EXPECT_TRUE(bills().empty());
    EXPECT_EQ(screen->lastMessage(), "Cash and UPI amounts add up to ₹300.00; they must add up to the payable ₹118.00.");
    // A refused bill leaves the typed amount in place, so the cashier can correct it instead of
    // starting over.
    EXPECT_EQ(cash->text(), "300");

    cash->selectAll();
    QTest::keyClicks(cash, "100");
    auto* upi = named<QLineEdit>(screen, "posSplitUpi");
    upi->selectAll();
    QTest::keyClicks(upi, "18");
    EXPECT_FALSE(hint->isVisible());
    named<QPushButton>(screen, "posSaveBill")->click();
    ASSERT_EQ(bills().size(), 1u);
    EXPECT_DOUBLE_EQ(bills()[0]->splitPayments.value("Cash"), 100);
    EXPECT_DOUBLE_EQ(bills()[0]->splitPayments.value("UPI"), 18);
    // The shares stay for the next bill.
    EXPECT_EQ(cash->text(), "100");
    EXPECT_EQ(upi->text(), "18");
    EXPECT_TRUE(cash->isVisible());
}

TEST_F(PosScreenTest, AWalkInSupplierIsShownByItsNameInsideTheCustomerField) {
    Party walkIn;
    walkIn.id = "p_walk_supplier";
    walkIn.name = "Walk-in Supplies Desk";
    walkIn.type = "supplier";
    store->saveParty(walkIn);
    stockTheShop(*store);  // its "Walk-in Customer" comes after, so the supplier is the one chosen
    auto* screen = openCounter();
    ASSERT_EQ(screen->model().customerId(), std::optional<QString>("p_walk_supplier"));
    auto* customer = named<QComboBox>(screen, "posCustomer");
    ASSERT_TRUE(customer);
    EXPECT_EQ(customer->currentText(), "Walk-in Supplies Desk");
    // An index of -1 would mean that the chosen party has no entry in the list.
    EXPECT_GE(customer->currentIndex(), 0);
    // Laid out inside the counter, not clipped.
    const QRect box(customer->mapTo(screen, QPoint(0, 0)), customer->size());
    EXPECT_TRUE(screen->rect().contains(box));
    EXPECT_TRUE(customer->isVisible());
}

TEST_F(PosScreenTest, DiscountMovesThePayableAndTheQrAndUnreadableTextIsFlagged) {
    stockTheShop(*store);
    auto* screen = openCounter();
    screen->model().addItem(*store->itemById("i1"));
    screen->refresh();
    auto* discount = named<QLineEdit>(screen, "posDiscount");
    discount->selectAll();
    QTest::keyClicks(discount, "18");
    // The price of 118 holds 100 taxable. Less 18 that is 82, plus 14.76 tax gives 96.76, rounded
    // to 97. The label, the QR link and the text below it must all show this figure.
    EXPECT_EQ(named<QLabel>(screen, "posPayable")->text(), "₹97.00");
    EXPECT_TRUE(named<PosQrView>(screen, "posUpiQr")->link().contains("am=97.00"));
    EXPECT_EQ(named<QLabel>(screen, "posUpiText")->text(), "Dynamic UPI QR ready for ₹97 (tamberlo@upi)");
    discount->selectAll();
    // More than the bill is worth, so the payable stops at zero, and with nothing to collect the
    // QR is hidden.
    QTest::keyClicks(discount, "500");
    EXPECT_EQ(named<QLabel>(screen, "posPayable")->text(), "₹0.00");
    EXPECT_FALSE(named<PosQrView>(screen, "posUpiQr")->isVisible());
    discount->selectAll();
    // Too large for a double, so it counts as no discount and the full 118 is due again.
    QTest::keyClicks(discount, "1e999");
    EXPECT_EQ(named<QLabel>(screen, "posPayable")->text(), "₹118.00");
}

TEST_F(PosScreenTest, TabsBelow880ShowCountsAndPayable) {
    stockTheShop(*store);
    // Just below the limit of 880, where the grid and the cart no longer fit side by side and take
    // turns behind tabs. The grid is the one shown first.
    auto* screen = openCounter(870);
    EXPECT_TRUE(screen->showsTabs());
    screen->model().addItem(*store->itemById("i1"));
    screen->refresh();
    EXPECT_EQ(named<QPushButton>(screen, "posGridTab")->text(), "Items Grid (5)");
    EXPECT_EQ(named<QPushButton>(screen, "posCartTab")->text(), "Cart (1) • ₹118");
    EXPECT_TRUE(named<QWidget>(screen, "posCatalogue")->isVisible());
    EXPECT_FALSE(named<QWidget>(screen, "posCartPanel")->isVisible());
    named<QPushButton>(screen, "posCartTab")->click();
    EXPECT_TRUE(named<QWidget>(screen, "posCartPanel")->isVisible());
    host->resize(900, 800);
    // The host has no layout that would pass its size on, so the screen is resized by hand as
    // well.
    screen->resize(host->size());
    settle();
    EXPECT_FALSE(screen->showsTabs());
    // The cart tab was the chosen one, but above the limit that choice no longer hides the grid:
    // both parts are visible.
    EXPECT_TRUE(named<QWidget>(screen, "posCatalogue")->isVisible());
    EXPECT_EQ(named<QWidget>(screen, "posCartPanel")->width(), PosScreen::cartPanelWidth);
}

TEST_F(PosScreenTest, EmptyCatalogueLeadsToInventoryAndNoMatchesSaysSo) {
    // Opened before anything is stocked, so the catalogue is empty for want of items and not
    // because of a search.
    auto* screen = openCounter();
    auto* noItems = named<EmptyStateView>(screen, "posNoItems");
    ASSERT_TRUE(noItems->isVisible());
    ASSERT_TRUE(noItems->actionButton());
    noItems->actionButton()->click();
    EXPECT_EQ(store->navIndex(), navIndexOf(ModuleId::Items));

    // The screen is already open and is not refreshed by the test, so it has to notice the new
    // items through the store.
    stockTheShop(*store);
    EXPECT_TRUE(named<QWidget>(screen, "posCatalogue")->isVisible());
    // Now there are items but none matches. This has its own message, since sending the cashier to
    // the inventory would be no help.
    QTest::keyClicks(named<QLineEdit>(screen, "posSearch"), "zzz");
    EXPECT_TRUE(named<EmptyStateView>(screen, "posNoMatches")->isVisible());
}

TEST_F(PosScreenTest, HoldAndResumeShowTheQueue) {
    stockTheShop(*store);
    auto* screen = openCounter();
    screen->model().addItem(*store->itemById("i1"));
    screen->refresh();
    auto* hold = named<QPushButton>(screen, "posHold");
    ASSERT_TRUE(hold->isVisible());
    hold->click();
    auto* resume = named<QPushButton>(screen, "posResumeHeld");
    EXPECT_TRUE(resume->isVisible());
    EXPECT_EQ(resume->text(), "Resume Held (1)");
    // Holding empties the cart, and an empty cart cannot be held, so the button goes away. The
    // resume button appears only while something is waiting.
    EXPECT_FALSE(hold->isVisible());
    resume->click();
    EXPECT_EQ(screen->model().cart().size(), 1u);
    EXPECT_FALSE(resume->isVisible());
}

TEST_F(PosScreenTest, AMemberWithoutTheBillingKeyIsNotOfferedTheCheckout) {
    stockTheShop(*store);
    StaffMember cashier;
    cashier.id = "st_2";
    cashier.name = "Ravi";
    cashier.role = "Viewer";
    // A permission that has nothing to do with billing, so the member is known and signed in but
    // may not save bills.
    cashier.permissions = {"view_reports"};
    store->saveStaff(cashier);
    store->switchStaff("st_2");
    auto* screen = openCounter();
    // With an item in the cart, the hidden buttons can only be due to the missing permission.
    screen->model().addItem(*store->itemById("i1"));
    screen->refresh();
    EXPECT_FALSE(named<QPushButton>(screen, "posSaveBill")->isVisible());
    EXPECT_FALSE(named<QPushButton>(screen, "posBillPrint")->isVisible());
    EXPECT_TRUE(named<QLabel>(screen, "posNoBilling")->isVisible());
    // Calls the checkout directly, as hiding the buttons alone would not stop a call made some
    // other way.
    screen->checkout(false);
    EXPECT_TRUE(bills().empty());
}

TEST_F(PosScreenTest, ChosenInTheShellTheCounterWaitsOnTheScanField) {
    stockTheShop(*store);
    auto* shell = new AppShell(*store, host.get());
    shell->resize(host->size());
    host->show();
    QApplication::setActiveWindow(host.get());
    settle();
    store->setNavIndex(navIndexOf(ModuleId::Pos));
    settle();
    // Looked up only after the move to the counter has settled, by type alone, because the shell
    // creates the screen and the test has no pointer to it.
    auto* screen = shell->findChild<PosScreen*>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(QApplication::focusWidget(), named<QLineEdit>(screen, "posSearch"));
}

// ---- Pictures in the shell

struct PictureCase {
    // Used twice, in the test's name and in the picture's file name, so it has to suit both and be
    // unique.
    const char* name;
    int width;
    bool dark;
    bool cartTab;
};
std::ostream& operator<<(std::ostream& os, const PictureCase& c) { return os << c.name; }

class PosPictures : public ::testing::TestWithParam<PictureCase> {};

// Produces pictures to look at and compares nothing: the one assertion is that the shell shows the
// counter.
TEST_P(PosPictures, GrabsTheCounter) {
    const auto& c = GetParam();
    auto store = loadedStore();
    stockTheShop(*store);
    // Declared after the store and therefore destroyed before it, so the widgets do not outlive
    // the data they refer to.
    auto host = std::make_unique<QWidget>();
    AppTheme::applyTo(host.get(), c.dark ? AppTheme::dark() : AppTheme::light());
    host->resize(c.width, 860);
    auto* shell = new AppShell(*store, host.get());
    shell->resize(host->size());
    store->setNavIndex(navIndexOf(ModuleId::Pos));
    host->show();
    settle();
    auto* screen = shell->findChild<PosScreen*>();
    ASSERT_TRUE(screen);
    auto& model = screen->model();
    // One cart is put on hold first so that the resume button is in the picture. The cart shown
    // then has two lines, 2 x 118 + 85 = 321.
    model.addItem(*store->itemById("i4"));
    model.hold();
    model.addItem(*store->itemById("i1"));
    model.addItem(*store->itemById("i1"));
    model.addItem(*store->itemById("i2"));
    screen->refresh();
    // Tab 1 is the cart. The tab has to be switched before the events settle and the picture is
    // taken.
    if (c.cartTab) screen->showTab(1);
    settle();
    grabTo(*host, QStringLiteral("pos_%1").arg(c.name));
    // The split fields and the empty states are pictured once only, on the desktop width in the
    // light theme, to keep the set of pictures small.
    if (QString(c.name) == "desktop_light") {
        named<QComboBox>(screen, "posPayMode")->setCurrentText("Split");
        settle();
        grabTo(*host, QStringLiteral("pos_split_desktop_light"));
        model.clearCart();
        screen->refresh();
        named<QLineEdit>(screen, "posSearch")->setText("zzz");
        settle();
        grabTo(*host, QStringLiteral("pos_empty_desktop_light"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Widths, PosPictures,
    ::testing::Values(PictureCase{"phone_light", 420, false, false}, PictureCase{"phone_cart_light", 420, false, true},
                      PictureCase{"phone_dark", 420, true, false}, PictureCase{"phone_cart_dark", 420, true, true},
                      PictureCase{"narrow_rail_light", 860, false, false}, PictureCase{"narrow_rail_cart_dark", 860, true, true},
                      PictureCase{"tablet_light", 1000, false, false}, PictureCase{"tablet_dark", 1000, true, false},
                      PictureCase{"tablet_cart_dark", 1000, true, true},
                      PictureCase{"desktop_light", 1400, false, false}, PictureCase{"desktop_dark", 1400, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
