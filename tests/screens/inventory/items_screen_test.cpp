// Wiring of the inventory module and its dialogs over a real store, and pictures of every tab and
// dialog in both themes at each shell width (build/gallery/screens/inventory_*.png).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include "screens/screen_test_store.h"
#include "screens/entry_points.h"
#include "screens/inventory/inventory_delegates.h"
#include "screens/inventory/items_screen.h"
#include "screens/shell/app_shell.h"
#include "screens/shell/module_registry.h"
#include "support/recording_host_services.h"
#include "theme/app_theme.h"
#include "utils/money.h"
#include "widgets/empty_state_view.h"
#include "widgets/modal_overlay.h"

namespace {

// Fills in the fields the screen lists and searches. The tiers are derived from the price and
// rounded to paise, so 250 gives 212.50 and 175. The whole stock is placed in gd_1; callers add or
// clear godown entries afterwards.
InventoryItem goods(const QString& id, const QString& name, const QString& category, double stock, double price) {
    InventoryItem i;
    i.id = id;
    i.firmId = "firm_1";
    i.name = name;
    i.category = category;
    i.currentStock = stock;
    i.salePrice = price;
    i.mrp = price;
    i.wholesalePrice = Money::roundPaise(price * 0.85);
    i.purchasePrice = Money::roundPaise(price * 0.7);
    i.gstRate = 5;
    i.hsnSac = "4901";
    i.secondaryUnit = "BOX";
    i.conversionFactor = 10;
    i.locationRack = "Rack A-1";
    i.godownStock.insert("gd_1", stock);
    return i;
}

// The order in which the items are saved is relied on: tests reach cards by row, so row 1 is it_2
// and row 3 is it_4. It returns void because the ASSERT macros can only be used in such functions.
void fillStore(AppStore& store) {
    // A second godown, brought in as a backup would bring it.
    Json snapshot = store.toBackupJson();
    Godown shop;
    shop.id = "gd_2";
    shop.firmId = "firm_1";
    shop.name = "Front Shop";
    shop.location = "MG Road counter";
    snapshot["godowns"].push_back(shop.toJson());
    // The snapshot holds none of the items below, so it is brought in before they are saved.
    ASSERT_TRUE(store.importBackupJson(QString::fromStdString(snapshot.dump())));
    // The blanks around the category check that the chips group by trimmed names. Its stock of 4
    // also makes this the one item that counts as low.
    auto a = goods("it_1", "Ponniyin Selvan (Vol 1-5)", " Novels ", 4, 1499.5);
    a.itemCode = "PS-5";
    a.barcode = "9788183681";
    ItemBatch b;
    b.id = "bat_1";
    b.batchNo = "ED-2024";
    b.qty = 40;
    b.expiryDate = DateTime::local(2027, 1, 31);
    a.batches = {b};
    ItemSerial s;
    s.serialNo = "COLL-001";
    s.status = "in_stock";
    a.serials = {s};
    auto c = goods("it_2", "Godaan", "Novels", 60, 250);
    c.godownStock.insert("gd_2", 14);
    c.itemCode = "GD-1";
    c.locationRack = "Rack B-3";
    auto d = goods("it_3", "Gift wrapping", "Services", 0, 30);
    // A service with no stock and no godown entry, which must not be counted as running low.
    d.isService = true;
    d.godownStock = {};
    auto e = goods("it_4", "Gita Press Ramayan", "Books - Religion", 12.75, 99.5);
    e.barcode = "890555";
    store.saveItem(a);
    store.saveItem(c);
    store.saveItem(d);
    store.saveItem(e);
    // Raises it_2 from 60 to 70 and leaves one logged movement behind. Tests that count movements
    // have to allow for it.
    StockAdjustmentRequest r;
    r.itemId = "it_2";
    r.godownId = "gd_1";
    r.type = "add";
    r.qty = 10;
    r.reason = "New print batch received";
    store.adjustStock(r);
}

// Searches the whole tree below root by object name and gives null if there is no such widget of
// that type.
template <class T>
T* child(QWidget* root, const QString& name) {
    return root->findChild<T*>(name);
}

// Dialogs are looked up among the top-level widgets, not below the screen. Hidden ones are passed
// over, so a null result also serves as the check that a dialog has closed.
ModalOverlay* overlay(const QString& name) {
    for (auto* w : QApplication::topLevelWidgets())
        if (auto* o = qobject_cast<ModalOverlay*>(w); o && o->objectName() == name && o->isVisible()) return o;
    return nullptr;
}

// Qt does not handle deferred deletes in ordinary event processing outside a running event loop,
// so they are sent by hand. Otherwise closed dialogs could outlive the store and screen they were
// opened over.
void closeOverlays() {
    for (auto* w : QApplication::topLevelWidgets())
        if (auto* o = qobject_cast<ModalOverlay*>(w)) o->reject();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Selecting everything first makes the typed text replace what is there. Typing an empty text
// would send no keys at all, so that case presses Delete to clear the field.
void typeInto(QWidget* root, const QString& name, const QString& text) {
    auto* edit = child<QLineEdit>(root, name);
    ASSERT_TRUE(edit) << name.toStdString();
    edit->selectAll();
    if (text.isEmpty()) QTest::keyClick(edit, Qt::Key_Delete);
    else QTest::keyClicks(edit, text);
}

class ItemsScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = loadedStore();
        fillStore(*store);
        host = std::make_unique<QWidget>();
        AppTheme::applyTo(host.get(), AppTheme::light());
        host->resize(1100, 800);
        screen = new ItemsScreen(*store, printer, host.get());
        screen->resize(host->size());
        host->show();
        settle();
    }
    void TearDown() override {
        closeOverlays();
        host.reset();
    }
    // Ids in the order listed, so comparisons check the sorting as well as the filter.
    QStringList listedIds() {
        QStringList ids;
        for (const auto& i : screen->itemList().listed()) ids << i->id;
        return ids;
    }

    // Declared first and therefore destroyed last, after the widgets and the printer that are used
    // with it.
    std::unique_ptr<AppStore> store;
    RecordingHostServices printer;
    std::unique_ptr<QWidget> host;
    ItemsScreen* screen = nullptr;
};

// A search text and chip presses, with the ids that should remain, in order.
struct ListCase {
    const char* name;
    const char* query;
    const char* chip;  // objectName of the chip to press, or empty
    bool lowStock;
    QStringList want;
};
std::ostream& operator<<(std::ostream& os, const ListCase& c) { return os << c.name; }
// ItemsScreenTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class ItemsScreenFilters : public ItemsScreenTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ItemsScreenFilters, SearchAndChipsListTheSameItemsOnBothTabs) {
    const auto& c = GetParam();
    typeInto(screen, "itemSearch", QString::fromUtf8(c.query));
    if (*c.chip) {
        auto* chip = child<QPushButton>(screen, QString::fromUtf8(c.chip));
        ASSERT_TRUE(chip);
        chip->click();
        chip->click();  // choosing a chosen chip keeps it chosen
        EXPECT_TRUE(chip->isChecked());
    }
    if (c.lowStock) child<QPushButton>(screen, "lowStockChip")->click();
    EXPECT_EQ(listedIds(), c.want);
    auto* prices = child<QListView>(screen, "priceRows");
    // The prices tab has its own list, but it must follow the same search and chips as the cards.
    EXPECT_EQ(prices->model()->rowCount(), c.want.size());
    const bool none = c.want.isEmpty();
    EXPECT_EQ(child<EmptyStateView>(screen, "noMatchingItems")->isVisibleTo(screen), none);
}

// The Novels chip finds it_1 in spite of the blanks in its category. Low stock leaves out the
// service although its stock is 0. "rack b" matches "Rack B-3" regardless of case, and "god" under
// the Novels chip shows that search and chip both have to match.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemsScreenFilters,
    ::testing::Values(ListCase{"everything", "", "", false, {"it_1", "it_2", "it_3", "it_4"}},
                      ListCase{"trimmed_category", "", "chip_Novels", false, {"it_1", "it_2"}},
                      ListCase{"low_stock_goods_only", "", "", true, {"it_1"}},
                      ListCase{"rack_any_case", "rack b", "", false, {"it_2"}},
                      ListCase{"barcode", "890555", "", false, {"it_4"}},
                      ListCase{"search_within_chip", "god", "chip_Novels", false, {"it_2"}},
                      ListCase{"nothing_matches", "zzz", "", false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The total is 4 + 70 + 0 + 12.75 = 86.75 and is shown as 86, so the fraction is cut off and not
// rounded. The 70 includes the adjustment made while filling the store.
TEST_F(ItemsScreenTest, HeaderShowsCountsQuantityAndValue) {
    EXPECT_EQ(child<QLabel>(screen, "inventorySummary")->text(),
              "4 Items • 86 Total Qty • Value: " + AppFormatters::currency(store->totalStockValue()));
    EXPECT_EQ(child<QPushButton>(screen, "lowStockChip")->text(), "Low Stock (1)");
    EXPECT_EQ(child<QPushButton>(screen, "chip_All")->text(), "All (4)");
}

TEST_F(ItemsScreenTest, NewItemFromTheHeaderSavesOnceWithTheDefaults) {
    child<QPushButton>(screen, "addItem")->click();
    auto* dialog = overlay("itemEditorDialog");
    ASSERT_TRUE(dialog);
    auto* save = child<QPushButton>(dialog, "save");
    save->click();  // no name: stays open
    EXPECT_TRUE(overlay("itemEditorDialog"));
    typeInto(dialog, "itemName", "Notebook A5");
    save->click();
    // Pressed again before any events are handled, as in a fast double click; the count of five
    // items below shows that it saved once.
    save->click();
    settle();
    ASSERT_EQ(store->items().size(), 5u);
    // The new item comes after the four that were there, hence index 4.
    const auto& made = *store->items()[4];
    EXPECT_EQ(made.name, "Notebook A5");
    EXPECT_DOUBLE_EQ(made.salePrice, 100);
    EXPECT_DOUBLE_EQ(made.wholesalePrice, 85);
    EXPECT_DOUBLE_EQ(made.purchasePrice, 70);
    EXPECT_DOUBLE_EQ(made.currentStock, 25);
    EXPECT_DOUBLE_EQ(made.minStockAlert, 5);
    EXPECT_DOUBLE_EQ(made.godownStock.value("gd_1", 0), 25);
    EXPECT_FALSE(overlay("itemEditorDialog"));
}

// The same promise as the form's own test, but through the widgets: filling the fields must not
// count as editing them, or 99.5 and 12.75 would be read back from their text.
TEST_F(ItemsScreenTest, EditorSavedUntouchedLeavesTheItemAsItWas) {
    const auto before = store->itemById("it_4")->toJson().dump();
    QMenu* menu = screen->itemMenu(3);
    ASSERT_TRUE(menu);
    // Menu actions are reached by position, in the order of itemMenuEntries(): 0 adjusts stock, 1
    // adds a batch, 2 edits and 3 deletes.
    menu->actions()[2]->trigger();
    auto* dialog = overlay("itemEditorDialog");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(child<QLineEdit>(dialog, "salePrice")->text(), "99.5");
    EXPECT_EQ(child<QLineEdit>(dialog, "itemStock")->text(), "12.75");
    child<QPushButton>(dialog, "save")->click();
    settle();
    EXPECT_EQ(store->itemById("it_4")->toJson().dump(), before);
    // itemMenu() hands the menu over to its caller, which has to delete it.
    delete menu;
}

// Tries text, then too much, then exactly what is there, all in one dialog, to show that a refusal
// keeps it open and usable.
TEST_F(ItemsScreenTest, ReducingMoreThanTheShownGodownHoldsIsRefusedUnderTheForm) {
    // Not zero, since filling the store already logged one adjustment.
    const std::size_t before = store->stockAdjustments().size();
    auto* dialog = screen->openStockAdjustDialog(*store->itemById("it_1"));
    ASSERT_TRUE(dialog);
    child<QPushButton>(dialog, "kind_reduce")->click();
    EXPECT_EQ(child<QComboBox>(dialog, "sourceGodown")->currentText(), "Main Warehouse / Store (4)");
    // A target makes sense for a transfer only, so it is hidden for a reduction.
    EXPECT_FALSE(child<QComboBox>(dialog, "targetGodown")->isVisibleTo(dialog));
    typeInto(dialog, "quantity", "abc");
    child<QPushButton>(dialog, "save")->click();
    EXPECT_TRUE(overlay("stockAdjustDialog"));
    typeInto(dialog, "quantity", "8");
    child<QPushButton>(dialog, "save")->click();
    settle();
    // Nothing moved, the dialog stays with what was typed and says why, under the form.
    EXPECT_EQ(store->stockAdjustments().size(), before);
    EXPECT_DOUBLE_EQ(store->itemById("it_1")->godownStock.value("gd_1", -1), 4);
    ASSERT_TRUE(overlay("stockAdjustDialog"));
    auto* problem = child<QLabel>(dialog, "stockProblem");
    ASSERT_TRUE(problem);
    EXPECT_TRUE(problem->isVisible());
    EXPECT_EQ(problem->text(), "Only 4 in stock in Main Warehouse / Store");
    auto* save = child<QPushButton>(dialog, "save");
    const QWidget* panel = problem->parentWidget();
    // The label's rectangle in the panel's coordinates. Being visible is not enough, as a label
    // beyond the panel's edge would be cut off; it has to lie fully inside and above the save
    // button.
    const QRect shown(problem->mapTo(panel, QPoint(0, 0)), problem->size());
    EXPECT_TRUE(panel->rect().contains(shown));
    EXPECT_LT(problem->mapTo(panel, QPoint(0, 0)).y(), save->mapTo(panel, QPoint(0, 0)).y());
    typeInto(dialog, "quantity", "4");
    child<QPushButton>(dialog, "save")->click();
    settle();
    const auto item = store->itemById("it_1");
    EXPECT_DOUBLE_EQ(item->godownStock.value("gd_1", -1), 0);
    EXPECT_DOUBLE_EQ(item->currentStock, 0);
    ASSERT_EQ(store->stockAdjustments().size(), before + 1);
    // The newest adjustment comes first, so index 0 is this reduction and not the earlier
    // addition.
    EXPECT_EQ(store->stockAdjustments()[0]->type, "reduce");
    EXPECT_DOUBLE_EQ(store->stockAdjustments()[0]->qty, 4);
    EXPECT_FALSE(overlay("stockAdjustDialog"));
}

// COLL-001 is already on the item and COLL-002 is typed twice, so the four entries add just two
// serials. Their order shows that new ones go behind the stored one.
TEST_F(ItemsScreenTest, RepeatedSerialsAreLoggedOnce) {
    auto* dialog = screen->openAddBatchOrSerialDialog(*store->itemById("it_1"));
    ASSERT_TRUE(dialog);
    typeInto(dialog, "serials", "COLL-001, COLL-002, COLL-002 ,COLL-003");
    child<QPushButton>(dialog, "save")->click();
    settle();
    QStringList serials;
    for (const auto& s : store->itemById("it_1")->serials) serials << s.serialNo;
    EXPECT_EQ(serials, QStringList({"COLL-001", "COLL-002", "COLL-003"}));
}

// The list is filtered first because printing takes the items listed at that moment. The bytes are
// checked by the signature that PDF files start with, and the document is also kept among the
// pictures to be looked at.
TEST_F(ItemsScreenTest, RateListPrintsTheListedItemsAsADocument) {
    typeInto(screen, "itemSearch", "novel");
    child<QPushButton>(screen, "printRateList")->click();
    ASSERT_EQ(printer.requests.size(), 1u);
    EXPECT_EQ(printer.requests[0].kind, RecordingHostServices::Request::Kind::Print);
    EXPECT_EQ(printer.requests[0].name, "Document");
    EXPECT_TRUE(printer.requests[0].bytes.startsWith("%PDF"));
    QFile file(screenGalleryDir() + "/inventory_rate_list.pdf");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(printer.requests[0].bytes);
}

TEST_F(ItemsScreenTest, TheCardsMenuButtonOpensTheItemsMenu) {
    auto* view = child<QListView>(screen, "itemCards");
    // The button has no widget to click, so the delegate is asked where it lies within the card of
    // row 1 and the click goes to the view's viewport.
    const QRect button = ItemCardDelegate::menuButtonRect(view->visualRect(view->model()->index(1, 0)));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, button.center());
    settle();
    QMenu* menu = nullptr;
    // An open menu is a top-level window of its own, so it is not found below the screen.
    for (auto* w : QApplication::topLevelWidgets())
        if (w->objectName() == "itemMenu" && w->isVisible()) menu = qobject_cast<QMenu*>(w);
    ASSERT_TRUE(menu);
    menu->actions()[0]->trigger();
    // Triggering an action from code does not close the popup, so it is closed by hand before the
    // dialog is looked for.
    menu->close();
    settle();
    auto* dialog = overlay("stockAdjustDialog");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(child<QLabel>(dialog, "dialogTitle")->text(), "Stock Adjust • Godaan");
}

// Goes through the question twice with the same menu: the first answer keeps the item in the store
// and in the list, the second removes it from both.
TEST_F(ItemsScreenTest, DeleteFromTheMenuRemovesTheItem) {
    QMenu* menu = screen->itemMenu(1);
    ASSERT_TRUE(menu);
    EXPECT_EQ(screen->itemMenuEntries(),
              QStringList({"Adjust / Transfer Stock", "Add Batch / Serial", "Edit Item", "Delete"}));
    menu->actions()[3]->trigger();
    settle();
    // It asks first: "Cancel" keeps the item.
    auto* ask = overlay("confirmDeleteDialog");
    ASSERT_TRUE(ask);
    EXPECT_TRUE(child<QLabel>(ask, "confirmDeleteText")->text().contains(store->itemById("it_2")->name));
    QTest::mouseClick(child<QPushButton>(ask, "cancelDelete"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(store->itemById("it_2"));
    EXPECT_EQ(screen->itemList().listed().size(), 4u);
    menu->actions()[3]->trigger();
    settle();
    ask = overlay("confirmDeleteDialog");
    ASSERT_TRUE(ask);
    QTest::mouseClick(child<QPushButton>(ask, "confirmDelete"), Qt::LeftButton);
    settle();
    EXPECT_FALSE(store->itemById("it_2"));
    EXPECT_EQ(screen->itemList().listed().size(), 3u);
    // The movement of the deleted item is still listed, under its id.
    screen->showTab(ItemsScreen::GodownsTab);
    auto* movements = child<QListView>(screen, "movementRows");
    ASSERT_EQ(movements->model()->rowCount(), 1);
    // The item's name can no longer be looked up once it is deleted, so the row falls back to the
    // id.
    EXPECT_EQ(movements->model()->index(0, 0).data().toString(), "ADD 10 • it_2");
    delete menu;
}

// The permission is checked in more than one place: the button is hidden, the menu is empty, and
// opening the editor from code gives null as well. Printing the rate list changes nothing and
// stays on offer.
TEST_F(ItemsScreenTest, AMemberWithoutTheItemsKeyIsOfferedNoChanges) {
    StaffMember clerk;
    clerk.id = "staff_2";
    clerk.name = "Ravi";
    clerk.role = "Salesman";
    clerk.isActive = true;
    clerk.permissions = {"create_sales"};
    store->saveStaff(clerk);
    store->switchStaff("staff_2");
    settle();
    EXPECT_FALSE(child<QPushButton>(screen, "addItem")->isVisibleTo(screen));
    EXPECT_TRUE(screen->itemMenuEntries().isEmpty());
    EXPECT_EQ(screen->itemMenu(0), nullptr);
    EXPECT_EQ(screen->openItemEditor(), nullptr);
    EXPECT_TRUE(child<QPushButton>(screen, "printRateList")->isVisibleTo(screen));
}

// Managing items opens the editor but does not cover prices, so the sale price is disabled while
// the stock field next to it can still be changed.
TEST_F(ItemsScreenTest, PricesOfAStoredItemAreLockedWithoutThePriceKey) {
    StaffMember clerk;
    clerk.id = "staff_2";
    clerk.name = "Ravi";
    clerk.isActive = true;
    clerk.permissions = {"manage_items"};
    store->saveStaff(clerk);
    store->switchStaff("staff_2");
    auto* dialog = screen->openItemEditor(*store->itemById("it_2"));
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(child<QLineEdit>(dialog, "salePrice")->isEnabled());
    EXPECT_TRUE(child<QLineEdit>(dialog, "itemStock")->isEnabled());
}

// The store is loaded but not filled. The action button on the placeholder has to open the same
// editor as the one in the header.
TEST(ItemsScreenEmpty, OffersTheFirstItemAndShowsEveryPlaceholder) {
    auto store = loadedStore();
    RecordingHostServices printer;
    ItemsScreen screen(*store, printer);
    screen.resize(900, 700);
    screen.show();
    settle();
    auto* none = child<EmptyStateView>(&screen, "noItemsYet");
    EXPECT_TRUE(none->isVisibleTo(&screen));
    ASSERT_TRUE(none->actionButton());
    EXPECT_EQ(child<QLabel>(&screen, "inventorySummary")->text(), "0 Items • 0 Total Qty • Value: ₹0.00");
    none->actionButton()->click();
    EXPECT_TRUE(overlay("itemEditorDialog"));
    // The screen lives on the stack here and no fixture cleans up, so the dialog is closed before
    // going on to the other tabs.
    closeOverlays();
    screen.showTab(ItemsScreen::BatchesTab);
    EXPECT_TRUE(child<QWidget>(&screen, "noBatches")->isVisibleTo(&screen));
    screen.showTab(ItemsScreen::GodownsTab);
    EXPECT_TRUE(child<QWidget>(&screen, "noMovements")->isVisibleTo(&screen));
}

TEST(ItemsScreenModule, IsTheShellsInventoryModule) {
    auto store = loadedStore();
    QWidget host;
    // Declared after the host and so deleted before it. A widget leaves its parent when deleted,
    // so the host does not delete it a second time.
    std::unique_ptr<QWidget> view(createModuleView(ModuleId::Items, *store, &host));
    EXPECT_TRUE(qobject_cast<ItemsScreen*>(view.get()));
}

// ---- Pictures

struct PictureCase {
    // Goes into each picture's file name, so it must be unique among the cases.
    const char* name;
    int width;
    bool dark;
};
std::ostream& operator<<(std::ostream& os, const PictureCase& c) { return os << c.name; }
class InventoryPictures : public ::testing::TestWithParam<PictureCase> {};

// A dialog is a window of its own and is missing from a grab of the main window. It is grabbed
// separately and painted over it from the top left corner.
QImage composed(QWidget& window, ModalOverlay* dialog) {
    QImage image = window.grab().toImage();
    if (dialog) {
        QPainter p(&image);
        p.drawPixmap(0, 0, dialog->grab());
    }
    return image;
}

// Opens the module inside the real shell, so that the pictures show it at the width the shell
// leaves for it. They are saved but not compared with earlier ones; the test fails if a dialog
// does not open or a picture cannot be written.
TEST_P(InventoryPictures, GrabsEveryTabAndDialog) {
    const auto& c = GetParam();
    auto store = loadedStore();
    fillStore(*store);
    // Set before the shell is built, so it starts on the inventory module and the screen can be
    // found below.
    store->setNavIndex(navIndexOf(ModuleId::Items));
    QWidget window;
    window.setObjectName(QStringLiteral("tamberloApp"));
    AppTheme::applyTo(&window, c.dark ? AppTheme::dark() : AppTheme::light());
    window.resize(c.width, 860);
    auto* shell = new AppShell(*store, &window);
    shell->resize(window.size());
    window.show();
    settle();
    auto* screen = window.findChild<ItemsScreen*>();
    ASSERT_TRUE(screen);
    const QString dir = screenGalleryDir() + QStringLiteral("/inventory_");
    // The index is cast to ItemsScreen::Tab, so these names have to stay in the order of that
    // enum.
    const char* tabs[] = {"items", "godowns", "batches", "prices"};
    for (int t = 0; t < 4; ++t) {
        screen->showTab(ItemsScreen::Tab(t));
        settle();
        EXPECT_TRUE(composed(window, nullptr).save(dir + tabs[t] + "_" + c.name + ".png"));
    }
    screen->showTab(ItemsScreen::ItemsTab);
    settle();
    // Rejects each dialog after its picture, so the next one is not taken with another still open.
    // A null dialog ends only this lambda, and the remaining pictures are still taken.
    const auto grabDialog = [&](ModalOverlay* dialog, const char* name) {
        ASSERT_TRUE(dialog);
        settle();
        EXPECT_TRUE(composed(window, dialog).save(dir + name + "_" + c.name + ".png"));
        dialog->reject();
        settle();
    };
    grabDialog(screen->openItemEditor(*store->itemById("it_1")), "editor");
    grabDialog(screen->openStockAdjustDialog(*store->itemById("it_2")), "stock");
    {
        auto* dialog = screen->openStockAdjustDialog(*store->itemById("it_2"));
        // Pressed before the picture, since a transfer shows the target godown that the plain
        // stock picture lacks.
        child<QPushButton>(dialog, "kind_transfer")->click();
        grabDialog(dialog, "transfer");
    }
    grabDialog(screen->openAddBatchOrSerialDialog(*store->itemById("it_1")), "batch");
    {
        // A number that does not read is named under the form; the calendar opens under its field.
        auto* dialog = screen->openAddBatchOrSerialDialog(*store->itemById("it_1"));
        // The second character is the letter o, which keeps the text from being read as a number.
        typeInto(dialog, "batchQty", "1o");
        child<QPushButton>(dialog, "expiryDate")->click();
        settle();
        EXPECT_TRUE(composed(window, dialog).save(dir + "note_" + c.name + ".png"));
        QWidget* popup = nullptr;
        // The calendar opens in a top-level window whose own name is not known here, so it is
        // recognised by the calendar inside it.
        for (auto* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->findChild<QWidget*>("expiryCalendar")) popup = w;
        ASSERT_TRUE(popup);
        // Taken on its own, because the combined picture covers just the window and the dialog.
        QImage image = popup->grab().toImage();
        popup->close();
        EXPECT_TRUE(image.save(dir + "calendar_" + c.name + ".png"));
        dialog->reject();
        settle();
    }
}

// Three widths, each in the light and the dark theme, make six runs.
INSTANTIATE_TEST_SUITE_P(Widths, InventoryPictures,
                         ::testing::Values(PictureCase{"phone_light", 420, false}, PictureCase{"phone_dark", 420, true},
                                           PictureCase{"tablet_light", 900, false}, PictureCase{"tablet_dark", 900, true},
                                           PictureCase{"desktop_light", 1280, false},
                                           PictureCase{"desktop_dark", 1280, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
