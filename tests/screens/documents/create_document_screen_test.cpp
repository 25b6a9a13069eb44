// Wiring of the document editor page, and pictures of it at each layout width in both themes
// (build/gallery/editor_*.png).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "screens/documents/create_document_screen.h"
#include "screens/documents/editor_test_backend.h"
#include "screens/documents/item_picker_dialog.h"
#include "theme/app_theme.h"

namespace {

QPushButton* button(QWidget* root, const QString& text) {
    for (auto* b : root->findChildren<QPushButton*>())
        if (b->text() == text && b->isVisibleTo(root)) return b;
    return nullptr;
}

void withSampleData(FakeEditorBackend& store) {
    auto party = makeParty("p1", "Sunrise Books", "customer");
    party.creditLimit = 1000;
    party.loyaltyPoints = 40;
    store.partyList = {party};
    store.balances["p1"] = 900;
    store.itemList = {makeItem("i1", "Notebook A5", 120), makeItem("i2", "Gold pen", 1000, 3)};
    store.itemList[0].category = "Stationery";
    store.itemList[1].category = " Pens";
    BankAccount account;
    account.id = "ba_1";
    account.accountName = "HDFC Current";
    store.accountList = {account};
}

TEST(CreateDocumentScreen, SavePressedTwiceStoresOneDocumentAndClosesWithIt) {
    FakeEditorBackend store;
    std::vector<std::optional<BusinessDocument>> results;
    int previews = 0;
    std::function<void()> closePreview;
    auto* page = new CreateDocumentScreen(
        store, DocType::saleInvoice, std::nullopt, std::nullopt, [&](const auto& doc) { results.push_back(doc); },
        [&](QWidget*, const BusinessDocument&, std::function<void()> closed) {
            ++previews;
            closePreview = closed;
        });
    page->setAttribute(Qt::WA_DeleteOnClose);
    page->resize(1280, 800);
    page->show();
    page->model().addCatalogItem(makeItem("i1", "Notebook", 100));
    QPointer<CreateDocumentScreen> alive(page);
    page->save(true);
    page->save(true);
    page->save(false);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(store.saved.size(), 1u);
    EXPECT_EQ(store.allocations, 1);
    EXPECT_TRUE(results.empty());  // the page closes only after the preview has
    closePreview();
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0]);
    EXPECT_EQ(results[0]->docNumber, "INV-0101");
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

TEST(CreateDocumentScreen, SaveWithoutLinesShowsTheMessageAndStaysOpen) {
    FakeEditorBackend store;
    CreateDocumentScreen page(store, DocType::saleInvoice);
    page.resize(800, 700);
    page.show();
    auto* save = button(&page, "Save");
    ASSERT_TRUE(save);
    save->click();
    EXPECT_EQ(page.transientMessage(), "Please add at least one item line");
    EXPECT_EQ(store.allocations, 0);
    EXPECT_TRUE(page.isVisible());
}

TEST(CreateDocumentScreen, TypingAQuantityMovesTheLineAndGrandTotal) {
    FakeEditorBackend store;
    CreateDocumentScreen page(store, DocType::saleInvoice);
    page.resize(1280, 800);
    page.show();
    page.model().addCatalogItem(makeItem("i1", "Notebook", 100));
    page.rebuild();
    QLineEdit* qty = nullptr;
    for (auto* edit : page.findChildren<QLineEdit*>())
        if (edit->text() == "1") qty = edit;
    ASSERT_TRUE(qty);
    qty->selectAll();
    QTest::keyClicks(qty, "3");
    EXPECT_DOUBLE_EQ(page.model().lines()[0].qty, 3);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    bool shown = false;
    for (auto* label : page.findChildren<QLabel*>())
        if (label->text() == "₹354.00" && label->isVisibleTo(&page)) shown = true;
    EXPECT_TRUE(shown);
}

TEST(CreateDocumentScreen, LayoutFollowsTheWidths) {
    FakeEditorBackend store;
    CreateDocumentScreen page(store, DocType::saleInvoice);
    page.resize(1280, 800);
    page.setWindowWidthForLayout(1280);
    EXPECT_TRUE(page.layoutNow().sidePanel);
    EXPECT_TRUE(button(&page, "Save && Generate PDF"));
    page.resize(700, 800);
    page.setWindowWidthForLayout(700);
    EXPECT_FALSE(page.layoutNow().sidePanel);
    EXPECT_TRUE(page.layoutNow().compactTitle);
    EXPECT_TRUE(button(&page, "Save && PDF"));
}

TEST(ItemPicker, FindsByBarcodeAndCategoryAndMergesTrimmedCategories) {
    auto a = makeItem("i1", "Atlas", 100);
    a.category = " Books";
    a.barcode = "890123";
    auto b = makeItem("i2", "Novel", 100);
    b.category = "Books";
    auto c = makeItem("i3", "Loose pen", 10);
    c.category = "";
    auto rows = std::make_shared<RecordView<InventoryItem>::Rows>();
    for (const auto& item : {a, b, c}) rows->push_back(std::make_shared<const InventoryItem>(item));
    RecordView<InventoryItem> items(rows);
    EXPECT_EQ(ItemPickerDialog::categories(items), QStringList({"Books"}));
    QString picked;
    ItemPickerDialog dialog(items, false, [&](const InventoryItem& item) { picked = item.id; });
    dialog.setSearch("0123");
    ASSERT_EQ(dialog.listed().size(), 1u);
    dialog.setSearch("book");
    EXPECT_EQ(dialog.listed().size(), 2u);
    dialog.setSearch("");
    dialog.setCategory("Books");
    EXPECT_EQ(dialog.listed().size(), 2u);
    dialog.setSearch(" ");  // the untrimmed category " Books" holds a blank
    ASSERT_EQ(dialog.listed().size(), 1u);
    EXPECT_EQ(dialog.listed()[0]->id, "i1");
    dialog.setSearch("zzz");
    EXPECT_TRUE(dialog.listed().empty());
    EXPECT_EQ(dialog.emptyText(), "No matching items found.");
    dialog.setSearch(" ");
    dialog.setCategory("All");
    ASSERT_EQ(dialog.listed().size(), 2u);
    dialog.pick(1);
    EXPECT_EQ(picked, "i3");
    ItemPickerDialog none(RecordView<InventoryItem>(), true, {});
    EXPECT_TRUE(none.emptyText().startsWith("Your inventory is empty."));
}

struct PictureCase {
    const char* name;
    int width;
    bool dark;
};
std::ostream& operator<<(std::ostream& os, const PictureCase& c) { return os << c.name; }

class EditorPictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(EditorPictures, GrabsTheEditor) {
    const auto& c = GetParam();
    FakeEditorBackend store;
    withSampleData(store);
    CreateDocumentScreen page(store, DocType::saleInvoice);
    AppTheme::applyTo(&page, c.dark ? AppTheme::dark() : AppTheme::light());
    page.model().addCatalogItem(store.itemList[0]);
    page.model().addCatalogItem(store.itemList[1]);
    page.model().addCourierCharge();
    page.rebuild();
    page.resize(c.width, 1100);
    page.show();
    page.setWindowWidthForLayout(c.width);
    QApplication::processEvents();
    QDir().mkpath(QStringLiteral(TAMBERLO_BUNDLE_DIR "/../gallery"));
    const QString path = QStringLiteral(TAMBERLO_BUNDLE_DIR "/../gallery/editor_%1.png").arg(c.name);
    EXPECT_TRUE(page.grab().save(path));
}

INSTANTIATE_TEST_SUITE_P(Widths, EditorPictures,
                         ::testing::Values(PictureCase{"phone_light", 420, false}, PictureCase{"phone_dark", 420, true},
                                           PictureCase{"tablet_light", 860, false}, PictureCase{"tablet_dark", 860, true},
                                           PictureCase{"desktop_light", 1280, false},
                                           PictureCase{"desktop_dark", 1280, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
