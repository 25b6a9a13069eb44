// Wiring of the online store screen, its test checkout and live storefront dialog, and pictures
// of each in both themes at the three shell widths.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QAbstractItemModelTester>
#include <QTest>

#include "screens/entry_points.h"
#include "screens/online_store/online_store_dialogs.h"
#include "screens/online_store/online_store_screen.h"
#include "screens/screen_test_store.h"
#include "state/app_store.h"
#include "state/doubles/store_rig.h"
#include "state/online_store_books.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "utils/app_formatters.h"
#include "widgets/empty_state_view.h"

namespace {
// Drives the online store screen and the live storefront dialog with clicks, key presses and
// direct calls, then checks the cart, the store and the widgets. The fixture owns one store per
// test, and a screen built over it holds a reference to it, so orders placed through one screen
// are still there for the next. Calls that would leave the screen, the invoice preview and the
// account dialog, go to handlers that record them. After an action that opens, closes or repaints
// something the tests call settle() before they look. The LiveStorefront tests use no fixture:
// they set what a fake cloud answers and then call load().
InventoryItem itemOf(const char* id, const char* name, double price, const char* category, bool visible = true) {
    InventoryItem item;
    item.id = id;
    item.name = name;
    item.itemCode = QString(id).toUpper();
    item.category = category;
    item.salePrice = price;
    item.gstRate = 18;
    item.currentStock = 20;
    item.onlineVisible = visible;
    return item;
}

class OnlineStoreScreenTest : public ::testing::Test {
protected:
    // The handlers are shared by the whole program and these lambdas capture this, so they must
    // not outlive the fixture. TearDown() puts the defaults back before the fixture is destroyed.
    void SetUp() override {
        store = loadedStore();
        auto& h = EntryPoints::handlers();
        // Recording the document id in place of opening a preview lets a test count conversions:
        // one entry in previewed for one invoice shown.
        h.showInvoicePreview = [this](QWidget*, const BusinessDocument& doc, AppStore&) { previewed << doc.id; };
        h.showAuthDialog = [this](QWidget*, AppStore&, bool startOnSignUp) {
            ++authOpened;
            authOnSignUp = startOnSignUp;
        };
    }
    void TearDown() override {
        // Dialogs left open by a test are closed here, while the store they may refer to still
        // exists. The fixture's members are destroyed after TearDown() returns.
        for (auto* w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(w)) w->close();
        EntryPoints::resetHandlers();
    }

    // The order of saving matters, because tests address the grid by row: row 1 is the pen. Three
    // of the four items are visible online and two of those are Books, which is where the "2
    // Items" on the filtered tab comes from.
    void seedItems() {
        store->saveItem(itemOf("it_gita", "Bhagavad Gita Hardbound Deluxe Edition with Commentary", 100, "Books"));
        store->saveItem(itemOf("it_pen", "Blue Pen", 20, "Stationery"));
        store->saveItem(itemOf("it_map", "India Map", 150, "Books"));
        store->saveItem(itemOf("it_hid", "Hidden Register", 90, "Stationery", false));
    }

    // The returned screen refers to *store, so it has to be destroyed first. A local in the test
    // body is, since the fixture outlives the body. The theme and size are set before show(), so
    // the first layout already has them.
    std::unique_ptr<OnlineStoreScreen> screen(int width = 1100, bool dark = false) {
        auto s = std::make_unique<OnlineStoreScreen>(*store);
        AppTheme::applyTo(s.get(), dark ? AppTheme::dark() : AppTheme::light());
        s->resize(width, 760);
        s->show();
        settle();
        return s;
    }

    static QPushButton* buttonOf(QWidget* w, const char* name) {
        auto* b = w->findChild<QPushButton*>(name);
        // EXPECT and not ASSERT, because a fatal gtest assertion returns without a value and
        // cannot be used in a function that returns one. The name is printed to tell which lookup
        // failed.
        EXPECT_TRUE(b) << name;
        return b;
    }

    // Finds the dialog by type among the screen's descendants, which works because the dialog is
    // parented to the screen. The result is null when no test checkout is open.
    static TestCheckoutDialog* checkout(QWidget* s) { return s->findChild<TestCheckoutDialog*>(); }

    std::unique_ptr<AppStore> store;
    QStringList previewed;
    int authOpened = 0;
    bool authOnSignUp = false;

    // Places a test order of one unit of each item through the test checkout.
    void placeOrder(OnlineStoreScreen& s, const QStringList& itemIds, const char* customer) {
        // Quantities are added to what the cart already holds. The order has one unit of each item
        // only if the cart was empty, as it is on a new screen or after an order has been placed.
        for (const QString& id : itemIds) s.changeQty(id, 1);
        s.openCustomerOrderCheckout();
        settle();
        auto* dialog = checkout(&s);
        // A fatal failure here ends this helper but not the test that called it.
        ASSERT_TRUE(dialog);
        QTest::keyClicks(dialog->findChild<QLineEdit*>("customerName"), customer);
        dialog->findChild<QPushButton*>("placeOrderButton")->click();
        // Lets the finished checkout go away before the caller continues. A second placeOrder() on
        // the same screen looks the dialog up by type again and must find the new one.
        settle();
    }
};
}  // namespace

// The button counts distinct entries, not units: two of the Gita and one pen make (2), not (3).
// Taking one off the pen goes from 1 to 0 and drops the entry, and the Gita needs two steps, 2 to
// 1 to 0. The button shows only while the cart has entries.
TEST_F(OnlineStoreScreenTest, CartCountsDistinctItemsAndMinusAtOneRemoves) {
    seedItems();
    auto s = screen();
    auto* checkoutButton = buttonOf(s.get(), "checkoutButton");
    EXPECT_FALSE(checkoutButton->isVisible());
    s->changeQty("it_gita", 1);
    s->changeQty("it_gita", 1);
    s->changeQty("it_pen", 1);
    EXPECT_TRUE(checkoutButton->isVisible());
    EXPECT_EQ(checkoutButton->text(), "Checkout Test Order (2)");
    // Hidden by a later filter, the entries still count.
    s->setCategory("Books");
    EXPECT_EQ(s->tabs()->tabText(0), "Storefront Preview (2 Items)");
    EXPECT_EQ(checkoutButton->text(), "Checkout Test Order (2)");
    s->changeQty("it_pen", -1);
    s->changeQty("it_gita", -1);
    s->changeQty("it_gita", -1);
    EXPECT_TRUE(s->cart().empty());
    EXPECT_FALSE(checkoutButton->isVisible());
}

// The cell's controls are painted by a delegate and are not child widgets, so there is no button
// to look up. The click goes to the viewport at the centre of the rectangle the delegate reports,
// and visualRect() already gives viewport coordinates. Row 1 is the second item saved, the pen.
TEST_F(OnlineStoreScreenTest, AddOnACellPutsTheItemInTheCart) {
    seedItems();
    auto s = screen();
    auto* grid = s->findChild<QListView*>("catalogGrid");
    ASSERT_TRUE(grid);
    const QRect cell = grid->visualRect(grid->model()->index(1, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      CatalogueDelegate::controlRect(cell, CatalogueDelegate::Control::Add).center());
    ASSERT_EQ(s->cart().size(), 1u);
    EXPECT_EQ(s->cart()[0].itemId, "it_pen");
}

TEST_F(OnlineStoreScreenTest, EmptyStatesSayWhyAndOfferInventory) {
    {
        // The inner scope destroys this screen before the hidden item is saved, so the second half
        // starts from a screen built with that item present.
        auto s = screen();
        // The grid is one page of a stacked widget, so its parent is the stack. The qobject_cast
        // on the current page gives null if the grid itself is showing, which the assertion then
        // reports.
        auto* stack = s->findChild<QListView*>("catalogGrid")->parentWidget();
        auto* shown = qobject_cast<EmptyStateView*>(static_cast<QStackedWidget*>(stack)->currentWidget());
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->title(), "Your Online Store is Empty");
        ASSERT_TRUE(shown->actionButton());
        EXPECT_EQ(shown->actionButton()->text(), "Add Inventory Items");
        shown->actionButton()->click();
        EXPECT_EQ(store->navIndex(), 2);
    }
    // One item that is not visible online is a different case from no items: the title changes and
    // no inventory button is offered, since the inventory is not empty.
    store->saveItem(itemOf("it_hid", "Hidden Register", 90, "Stationery", false));
    auto s = screen();
    auto* stack = static_cast<QStackedWidget*>(s->findChild<QListView*>("catalogGrid")->parentWidget());
    auto* shown = qobject_cast<EmptyStateView*>(stack->currentWidget());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->title(), "No Matching Products");
    EXPECT_FALSE(shown->actionButton());
    // With no orders placed, the orders tab offers a way back to tab 0.
    s->showTab(OnlineStoreScreen::OrdersTab);
    auto* browse = buttonOf(s.get(), "browseStorefrontButton");
    browse->click();
    EXPECT_EQ(s->tabs()->currentIndex(), 0);
}

// The cart accepts an id that the store does not know, and the checkout sorts it out. Here it_gone
// is mentioned in a note and left out of the total: 2 × 100 plus 18% GST is 236.00. The "1 items"
// counts order lines, so the two units of the Gita are one.
TEST_F(OnlineStoreScreenTest, TestCheckoutPlacesAWebOrderAndLeavesOutVanishedItems) {
    seedItems();
    auto s = screen();
    s->changeQty("it_gita", 2);
    s->changeQty("it_gone", 1);
    s->openCustomerOrderCheckout();
    settle();
    auto* dialog = checkout(s.get());
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->findChild<QLabel*>("missingItemsNote"));
    EXPECT_EQ(dialog->findChild<QLabel*>("orderTotal")->text(), "Order Total: ₹236.00 (1 items)");
    // A blank name is refused, saying what is missing.
    auto* missing = dialog->findChild<QLabel*>("customerNameMessage");
    ASSERT_TRUE(missing);
    // isHidden() reads the label's own hidden state, so the check does not depend on whether its
    // parents are on screen.
    EXPECT_TRUE(missing->isHidden());
    buttonOf(dialog, "placeOrderButton")->click();
    EXPECT_TRUE(store->onlineOrders().empty());
    EXPECT_FALSE(missing->isHidden());
    EXPECT_EQ(missing->text(), "Enter the customer's name.");
    // The name is typed with blanks around it to show that the order stores it trimmed, as "Asha".
    QTest::keyClicks(dialog->findChild<QLineEdit*>("customerName"), "  Asha  ");
    buttonOf(dialog, "placeOrderButton")->click();
    // Both presses come before settle(), so the dialog has not yet been cleared away and its
    // button can still be pressed. The single order checked below shows that the second press was
    // ignored.
    buttonOf(dialog, "placeOrderButton")->click();  // a second press places nothing more
    settle();
    ASSERT_EQ(store->onlineOrders().size(), 1u);
    const auto order = store->onlineOrders()[0];
    EXPECT_EQ(order->orderNumber, "WEB-101");
    EXPECT_EQ(order->customerName, "Asha");
    EXPECT_NEAR(order->grandTotal, 236, 0.005);
    // Placing the order also empties the cart and moves the screen to the orders tab, whose
    // caption carries the new count.
    EXPECT_TRUE(s->cart().empty());
    EXPECT_EQ(s->tabs()->currentIndex(), int(OnlineStoreScreen::OrdersTab));
    EXPECT_EQ(s->tabs()->tabText(1), "Online Orders (1)");
}

TEST_F(OnlineStoreScreenTest, ConvertingChecksTheOrderFirst) {
    seedItems();
    auto s = screen();
    s->changeQty("it_map", 1);
    s->openCustomerOrderCheckout();
    settle();
    QTest::keyClicks(checkout(s.get())->findChild<QLineEdit*>("customerName"), "Ravi");
    buttonOf(checkout(s.get()), "placeOrderButton")->click();
    settle();
    ASSERT_EQ(store->onlineOrders().size(), 1u);

    // The same order with its rate lowered, as a forged public order would arrive.
    OnlineOrder forged = *store->onlineOrders()[0];
    forged.id = "ord_forged";
    forged.orderNumber = "WEB-99999";
    forged.items[0].rate = 1;
    store->placeOnlineOrder(forged);
    // The conversion has to return without waiting for the message box, because the test finds and
    // closes the box afterwards. A refused order leaves no document and no preview behind.
    s->convertOrder(*store->onlineOrders().back());
    settle();
    auto* box = s->findChild<QMessageBox*>("orderMismatchBox");
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->text().contains("rate"));
    box->close();
    EXPECT_TRUE(previewed.isEmpty());
    EXPECT_TRUE(store->documents().empty());

    // The unaltered order goes through the same call and gives one preview, one document and the
    // status "converted".
    s->convertOrder(*store->onlineOrders()[0]);
    settle();
    ASSERT_EQ(previewed.size(), 1);
    ASSERT_EQ(store->documents().size(), 1u);
    EXPECT_EQ(store->onlineOrders()[0]->status, "converted");
}

// Nobody is signed in here, so the button offers to connect and pressing it starts no sync. The
// true passed as startOnSignUp makes the account dialog begin with creating an account.
TEST_F(OnlineStoreScreenTest, PublishWhileSignedOutOpensTheAccountDialogOnCreatingAnAccount) {
    auto s = screen();
    auto* publish = buttonOf(s.get(), "publishButton");
    EXPECT_EQ(publish->text(), "Connect Cloud Store");
    publish->click();
    EXPECT_EQ(authOpened, 1);
    EXPECT_TRUE(authOnSignUp);
    EXPECT_FALSE(store->isSyncing());
}

TEST_F(OnlineStoreScreenTest, EachOrderIsACardWithItsOwnConvertAbsentOnceConverted) {
    seedItems();
    auto s = screen();
    placeOrder(*s, {"it_map"}, "Ravi");
    placeOrder(*s, {"it_pen", "it_gita"}, "Asha");
    s->showTab(OnlineStoreScreen::OrdersTab);
    settle();
    auto* list = s->orderList();
    ASSERT_TRUE(list && list->isVisible());
    // The tester checks the model's consistency again whenever it signals a change, so it stays in
    // place through the conversions below. In Fatal mode a violation ends the run.
    QAbstractItemModelTester tester(list->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(list->model()->rowCount(), 2);
    // Newest first: Asha's order with two lines.
    const auto asha = store->onlineOrders()[0];
    EXPECT_EQ(asha->customerName, "Asha");
    EXPECT_EQ(OnlineStoreBooks::orderSummary(*asha), "2 items • " + AppFormatters::currency(asha->grandTotal));
    // One map at 150 plus 18% GST is 177.00.
    EXPECT_EQ(OnlineStoreBooks::orderSummary(*store->onlineOrders()[1]), "1 items • ₹177.00");
    for (int row = 0; row < 2; ++row) EXPECT_TRUE(list->geometryOf(row).convert.isValid()) << row;

    // The second card's own button converts that order, and only it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->geometryOf(1).convert.center());
    settle();
    ASSERT_EQ(previewed.size(), 1);
    EXPECT_EQ(store->onlineOrders()[1]->status, "converted");
    EXPECT_EQ(store->onlineOrders()[0]->status, "pending");
    EXPECT_FALSE(list->geometryOf(1).convert.isValid());
    EXPECT_TRUE(list->geometryOf(0).convert.isValid());
    // A press where the converted card's button was does nothing.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->geometryOf(0).convert.center() + list->geometryOf(1).card.topLeft() -
                                                                list->geometryOf(0).card.topLeft());
    settle();
    EXPECT_EQ(previewed.size(), 1);
    // The keyboard: Enter on the current card converts it.
    list->setFocus();
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Return);
    settle();
    EXPECT_EQ(previewed.size(), 2);
    EXPECT_EQ(store->onlineOrders()[0]->status, "converted");
}

TEST_F(OnlineStoreScreenTest, OrderCardsLieInsideTheListAtEveryWidth) {
    seedItems();
    for (int width : {1400, 900, 420}) {
        auto s = screen(width);
        // The store outlives the screens, so the orders are placed in the first pass, at 1400, and
        // reused at 900 and 420. Newest first, [0] is Asha's order, and converting it gives one
        // card without a button and one with it. The long name is on the card that keeps its
        // button, where space is tightest.
        if (store->onlineOrders().empty()) {
            placeOrder(*s, {"it_map"}, "Ravi Kumar with a rather long customer name for a narrow card");
            placeOrder(*s, {"it_pen"}, "Asha");
            s->convertOrder(*store->onlineOrders()[0]);
            settle();
        }
        s->showTab(OnlineStoreScreen::OrdersTab);
        settle();
        auto* list = s->orderList();
        const QRect port = list->viewport()->rect();
        // The card checks below are relative to the list's viewport, so the list itself is first
        // checked against the screen, in the screen's coordinates.
        EXPECT_TRUE(s->rect().contains(QRect(list->mapTo(s.get(), QPoint(0, 0)), list->size()))) << width;
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const auto g = list->geometryOf(row);
            EXPECT_GE(g.card.left(), port.left()) << width;
            EXPECT_LE(g.card.right(), port.right()) << width;
            for (const QRect& part : {g.number, g.pill, g.customer, g.summary}) {
                EXPECT_TRUE(g.card.contains(part)) << width;
                EXPECT_FALSE(part.intersects(g.convert)) << width;
            }
            if (g.convert.isValid()) {
                EXPECT_TRUE(g.card.contains(g.convert)) << width;
            }
            if (row + 1 < list->model()->rowCount()) {
                // QRect::bottom() is top + height - 1, hence the extra 1. A card with top 0 and
                // height 100 has bottom 99, and with a gap of 10 the next top is 110: 110 - 99 - 1
                // = 10.
                EXPECT_EQ(list->geometryOf(row + 1).card.top() - g.card.bottom() - 1, OrderCardDelegate::gap);
            }
        }
        EXPECT_FALSE(list->geometryOf(0).convert.isValid());  // the converted one
        EXPECT_TRUE(list->geometryOf(1).convert.isValid());
    }
}

TEST_F(OnlineStoreScreenTest, AnItemWithoutACategoryShowsNoPill) {
    // The category is two blanks rather than empty, so the test also covers the trimming. The
    // second item has the same price and a category, as the control.
    store->saveItem(itemOf("it_a", "Loose Item", 30, "  "));
    store->saveItem(itemOf("it_b", "Boxed Item", 30, "Books"));
    auto s = screen();
    auto* grid = s->findChild<QListView*>("catalogGrid");
    const QColor surface = AppPalette::surface(grid);
    // Counts the pixels that differ from the surface colour in a 24 by 8 strip, 192 in total. Zero
    // means that nothing was painted there, and the item with a category must give more than zero,
    // which proves that the strip is in the right place.
    auto pillArea = [&](int row) {
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        const QImage image = grid->viewport()->grab(cell).toImage();
        // Where the pill's tint begins: just inside the cell's padding, above the name.
        int tinted = 0;
        for (int y = 14; y < 22; ++y)
            for (int x = 16; x < 40; ++x)
                if (image.pixelColor(x, y).rgb() != surface.rgb()) ++tinted;
        return tinted;
    };
    EXPECT_EQ(pillArea(0), 0);
    EXPECT_GT(pillArea(1), 0);
    EXPECT_TRUE(CatalogueDelegate::categoryPillRect(QRect(0, 0, 300, 158), " ", grid->font()).isEmpty());
}

// The live storefront dialog over a fake cloud that answers with what the test sets.
TEST(LiveStorefront, ALoadThatFindsNoStorefrontLeavesNoneLoadedAndTheCartEmpty) {
    StoreRig rig;
    rig->init();
    rig->skipOnboarding();
    PublicStorefront front;
    front.slug = "ravi-books";
    front.businessName = "Ravi Books";
    PublicStoreItem gita;
    gita.id = "it_gita";
    gita.name = "Bhagavad Gita";
    gita.category = "Books";
    gita.salePrice = 100;
    front.items = {gita};
    rig.cloud->storefront = front;
    // The host is declared before the dialog, so the dialog is destroyed first and takes itself
    // off the host's list of children. In the other order the host would try to delete an object
    // that lives on the stack.
    QWidget host;
    host.resize(700, 600);
    host.show();
    LiveStorefrontDialog dialog(*rig, &host);
    dialog.show();
    dialog.load();
    settle();
    ASSERT_TRUE(dialog.storefront());
    dialog.changeQty("it_gita", 2);
    ASSERT_EQ(dialog.cart().size(), 1u);
    auto* place = dialog.findChild<QPushButton*>("placeLiveOrderButton");
    // isVisibleTo() asks whether the button would show if the dialog does, so the result does not
    // depend on the host window.
    EXPECT_TRUE(place->isVisibleTo(&dialog));

    rig.cloud->storefront.reset();  // the slug typed next is not published
    dialog.load();
    settle();
    EXPECT_FALSE(dialog.storefront());
    EXPECT_TRUE(dialog.cart().empty());
    EXPECT_FALSE(place->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.errorText(), "Store not published yet. Sign in and tap \"Publish Storefront Live\".");

    // A failed load keeps what was loaded before.
    rig.cloud->storefront = front;
    dialog.load();
    settle();
    // The earlier load emptied the cart, so this one unit is the single entry that must survive
    // the failed load.
    dialog.changeQty("it_gita", 1);
    rig.cloud->failWith = SyncError{QStringLiteral("network down")};
    dialog.load();
    settle();
    EXPECT_TRUE(dialog.storefront());
    EXPECT_EQ(dialog.cart().size(), 1u);
}

TEST(LiveStorefront, ItemRowsShowNameCategoryAndPriceAndAPlusButton) {
    StoreRig rig;
    rig->init();
    rig->skipOnboarding();
    PublicStorefront front;
    front.slug = "ravi-books";
    front.businessName = "Ravi Books";
    // The second item has an empty category, so its line must be the price alone, without the
    // bullet.
    for (auto [id, name, category, price] : {std::tuple{"a", "Bhagavad Gita", "Books", 100.0}, std::tuple{"b", "Pen", "", 20.0}}) {
        PublicStoreItem item;
        item.id = id;
        item.name = name;
        item.category = category;
        item.salePrice = price;
        front.items.push_back(item);
    }
    rig.cloud->storefront = front;
    QWidget host;
    host.resize(700, 600);
    host.show();
    LiveStorefrontDialog dialog(*rig, &host);
    AppTheme::applyTo(&dialog, AppTheme::light());
    dialog.show();
    dialog.load();
    settle();
    EXPECT_EQ(OnlineStoreBooks::storefrontItemLine("Books", 100), "Books • ₹100");
    EXPECT_EQ(OnlineStoreBooks::storefrontItemLine("", 20), "₹20");
    auto* list = dialog.itemList();
    ASSERT_TRUE(list && list->isVisible());
    const QRect port = list->viewport()->rect();
    for (int row = 0; row < 2; ++row) {
        const QRect r = list->visualRect(list->model()->index(row, 0));
        EXPECT_EQ(r.height(), StorefrontRowDelegate::rowHeight);
        EXPECT_LE(r.right(), port.right());
        const QRect plus = StorefrontRowDelegate::controlRect(r, StorefrontRowDelegate::Control::Plus);
        EXPECT_TRUE(r.contains(plus));
        EXPECT_TRUE(port.contains(plus));
    }
    // Plus adds one; minus shows only while the item is in the cart and takes it out at one.
    const QRect first = list->visualRect(list->model()->index(0, 0));
    // Pressed while the cart is empty, so the place where minus would appear must do nothing.
    // After that, two presses on plus give 2, and two on minus give 1 and then an empty cart.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      StorefrontRowDelegate::controlRect(first, StorefrontRowDelegate::Control::Minus).center());
    EXPECT_TRUE(dialog.cart().empty());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      StorefrontRowDelegate::controlRect(first, StorefrontRowDelegate::Control::Plus).center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      StorefrontRowDelegate::controlRect(first, StorefrontRowDelegate::Control::Plus).center());
    ASSERT_EQ(dialog.cart().size(), 1u);
    EXPECT_EQ(dialog.cart()[0].qty, 2);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      StorefrontRowDelegate::controlRect(first, StorefrontRowDelegate::Control::Minus).center());
    EXPECT_EQ(dialog.cart()[0].qty, 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      StorefrontRowDelegate::controlRect(first, StorefrontRowDelegate::Control::Minus).center());
    EXPECT_TRUE(dialog.cart().empty());
    for (bool dark : {false, true}) {
        AppTheme::applyTo(&dialog, dark ? AppTheme::dark() : AppTheme::light());
        // One unit is put in the cart so that the picture shows a row with its quantity, and it is
        // taken out again so that the dark pass starts from the same cart as the light one.
        dialog.changeQty("a", 1);
        settle();
        grabTo(dialog, QStringLiteral("online_store_live_loaded_%1").arg(dark ? "dark" : "light"));
        dialog.changeQty("a", -1);
    }
}

// The hidden item is not looked for here. The checks cover one product line, with its price before
// GST, and the order link, which must equal what the screen itself gives.
TEST_F(OnlineStoreScreenTest, CatalogueTextGoesToTheClipboard) {
    seedItems();
    auto s = screen();
    buttonOf(s.get(), "copyCatalogButton")->click();
    const QString text = QApplication::clipboard()->text();
    EXPECT_TRUE(text.contains("• Blue Pen — ₹20"));
    EXPECT_TRUE(text.contains("Order via: " + s->storeLinkText()));
}

TEST_F(OnlineStoreScreenTest, Pictures) {
    seedItems();
    for (bool dark : {false, true}) {
        const QString theme = dark ? "dark" : "light";
        for (int width : {420, 620, 900, 980, 1280, 1400}) {
            auto s = screen(width, dark);
            // The store is shared by the twelve screens of this test, so the two orders are placed
            // on the first one. Ravi's, the older, is [1] and gets converted, so the orders tab
            // shows both kinds of card.
            if (store->onlineOrders().size() < 2) {
                placeOrder(*s, {"it_map"}, "Ravi");
                placeOrder(*s, {"it_pen", "it_gita"}, "Asha");
                s->convertOrder(*store->onlineOrders()[1]);
                settle();
                for (auto* w : QApplication::topLevelWidgets())
                    if (qobject_cast<QDialog*>(w)) w->close();
            }
            // A new screen has an empty cart, so the pens are added in each pass to give the
            // checkout something to show.
            s->changeQty("it_pen", 2);
            settle();
            for (int tab = 0; tab < 3; ++tab) {
                s->showTab(OnlineStoreScreen::Tab(tab));
                settle();
                grabTo(*s, QStringLiteral("online_store_tab%1_%2_%3").arg(tab).arg(width).arg(theme));
            }
            s->showTab(OnlineStoreScreen::PreviewTab);
            s->openCustomerOrderCheckout();
            settle();
            // The dialog is themed on its own before the picture is taken. Closing it places no
            // order, so the count stays at two and the block above is not run again.
            if (auto* d = checkout(s.get())) {
                AppTheme::applyTo(d, dark ? AppTheme::dark() : AppTheme::light());
                settle();
                grabTo(*d, QStringLiteral("online_store_checkout_%1_%2").arg(width).arg(theme));
                d->close();
            }
            s->openLiveStorefront();
            settle();
            if (auto* d = s->findChild<LiveStorefrontDialog*>()) {
                AppTheme::applyTo(d, dark ? AppTheme::dark() : AppTheme::light());
                settle();
                grabTo(*d, QStringLiteral("online_store_live_%1_%2").arg(width).arg(theme));
                d->close();
            }
            settle();
        }
    }
}
