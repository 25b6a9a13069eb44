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
#include <QTableView>
#include <QTest>

#include "screens/entry_points.h"
#include "screens/online_store/online_store_dialogs.h"
#include "screens/online_store/online_store_screen.h"
#include "screens/screen_test_store.h"
#include "state/app_store.h"
#include "theme/app_theme.h"
#include "widgets/empty_state_view.h"

namespace {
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
    void SetUp() override {
        store = loadedStore();
        auto& h = EntryPoints::handlers();
        h.showInvoicePreview = [this](QWidget*, const BusinessDocument& doc, AppStore&) { previewed << doc.id; };
        h.showAuthDialog = [this](QWidget*, AppStore&) { ++authOpened; };
    }
    void TearDown() override {
        for (auto* w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(w)) w->close();
        EntryPoints::resetHandlers();
    }

    void seedItems() {
        store->saveItem(itemOf("it_gita", "Bhagavad Gita Hardbound Deluxe Edition with Commentary", 100, "Books"));
        store->saveItem(itemOf("it_pen", "Blue Pen", 20, "Stationery"));
        store->saveItem(itemOf("it_map", "India Map", 150, "Books"));
        store->saveItem(itemOf("it_hid", "Hidden Register", 90, "Stationery", false));
    }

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
        EXPECT_TRUE(b) << name;
        return b;
    }

    static TestCheckoutDialog* checkout(QWidget* s) { return s->findChild<TestCheckoutDialog*>(); }

    std::unique_ptr<AppStore> store;
    QStringList previewed;
    int authOpened = 0;
};
}  // namespace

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
        auto s = screen();
        auto* stack = s->findChild<QListView*>("catalogGrid")->parentWidget();
        auto* shown = qobject_cast<EmptyStateView*>(static_cast<QStackedWidget*>(stack)->currentWidget());
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->title(), "Your Online Store is Empty");
        ASSERT_TRUE(shown->actionButton());
        EXPECT_EQ(shown->actionButton()->text(), "Add Inventory Items");
        shown->actionButton()->click();
        EXPECT_EQ(store->navIndex(), 2);
    }
    store->saveItem(itemOf("it_hid", "Hidden Register", 90, "Stationery", false));
    auto s = screen();
    auto* stack = static_cast<QStackedWidget*>(s->findChild<QListView*>("catalogGrid")->parentWidget());
    auto* shown = qobject_cast<EmptyStateView*>(stack->currentWidget());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->title(), "No Matching Products");
    EXPECT_FALSE(shown->actionButton());
    s->showTab(OnlineStoreScreen::OrdersTab);
    auto* browse = buttonOf(s.get(), "browseStorefrontButton");
    browse->click();
    EXPECT_EQ(s->tabs()->currentIndex(), 0);
}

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
    EXPECT_TRUE(missing->isHidden());
    buttonOf(dialog, "placeOrderButton")->click();
    EXPECT_TRUE(store->onlineOrders().empty());
    EXPECT_FALSE(missing->isHidden());
    EXPECT_EQ(missing->text(), "Enter the customer's name.");
    QTest::keyClicks(dialog->findChild<QLineEdit*>("customerName"), "  Asha  ");
    buttonOf(dialog, "placeOrderButton")->click();
    buttonOf(dialog, "placeOrderButton")->click();  // a second press places nothing more
    settle();
    ASSERT_EQ(store->onlineOrders().size(), 1u);
    const auto order = store->onlineOrders()[0];
    EXPECT_EQ(order->orderNumber, "WEB-101");
    EXPECT_EQ(order->customerName, "Asha");
    EXPECT_NEAR(order->grandTotal, 236, 0.005);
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
    s->convertOrder(*store->onlineOrders().back());
    settle();
    auto* box = s->findChild<QMessageBox*>("orderMismatchBox");
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->text().contains("rate"));
    box->close();
    EXPECT_TRUE(previewed.isEmpty());
    EXPECT_TRUE(store->documents().empty());

    s->convertOrder(*store->onlineOrders()[0]);
    settle();
    ASSERT_EQ(previewed.size(), 1);
    ASSERT_EQ(store->documents().size(), 1u);
    EXPECT_EQ(store->onlineOrders()[0]->status, "converted");
}

TEST_F(OnlineStoreScreenTest, PublishWhileSignedOutOpensTheAccountDialog) {
    auto s = screen();
    auto* publish = buttonOf(s.get(), "publishButton");
    EXPECT_EQ(publish->text(), "Connect Cloud Store");
    publish->click();
    EXPECT_EQ(authOpened, 1);
    EXPECT_FALSE(store->isSyncing());
}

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
        for (int width : {620, 980, 1280}) {
            auto s = screen(width, dark);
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
