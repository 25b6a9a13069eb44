// Wiring of the document editor page, and pictures of it at each layout width in both themes
// (build/gallery/editor_*.png).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QCalendarWidget>
#include <QTableView>
#include <QTest>

#include "../combo_popup_check.h"
#include "screens/documents/create_document_screen.h"
#include "screens/documents/editor_test_backend.h"
#include "screens/documents/item_picker_dialog.h"
#include "theme/app_theme.h"
#include "widgets/date_field.h"
#include "widgets/fitted_label.h"
#include "utils/app_formatters.h"
#include "utils/number_text.h"

namespace {

// Finds a button by its exact text, where "&&" stands for one shown ampersand. Visibility is taken
// relative to the root, so it works on a page that was never shown and still skips buttons hidden
// by the current layout. Gives null when none fits.
QPushButton* button(QWidget* root, const QString& text) {
    for (auto* b : root->findChildren<QPushButton*>())
        if (b->text() == text && b->isVisibleTo(root)) return b;
    return nullptr;
}

// Fills the fake with one customer, two items and one bank account. The customer owes 900 against
// a limit of 1000 and has 40 points, enough for the loyalty row to appear.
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
    // The page deletes itself on closing, which is why it is made with new. A page on the stack
    // would be destroyed twice.
    page->setAttribute(Qt::WA_DeleteOnClose);
    page->resize(1280, 800);
    page->show();
    page->model().addCatalogItem(makeItem("i1", "Notebook", 100));
    // This pointer turns null when the page is destroyed, which makes the deletion visible at the
    // end.
    QPointer<CreateDocumentScreen> alive(page);
    // The first call stores the document and opens the preview. The other two arrive while it is
    // open and must do nothing, whether or not they ask for a PDF. Otherwise a second document
    // would be stored or a second number used up.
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
    // Outside a running event loop, processEvents does not carry out deleteLater, so the pending
    // deletions are delivered by hand.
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
    // A refused save must not take a document number, or the series would get a gap.
    EXPECT_EQ(store.allocations, 0);
    EXPECT_TRUE(page.isVisible());
}

TEST(CreateDocumentScreen, TypingAQuantityMovesTheLineAndGrandTotal) {
    FakeEditorBackend store;
    CreateDocumentScreen page(store, DocType::saleInvoice);
    page.resize(1280, 800);
    page.show();
    page.model().addCatalogItem(makeItem("i1", "Notebook", 100));
    // The line was added straight to the model, behind the page's back, so the page has to build
    // its widgets again before there is a quantity field to type in.
    page.rebuild();
    QLineEdit* qty = nullptr;
    // The quantity field is known only by its starting text "1". If several fields show that text,
    // the last one is taken.
    for (auto* edit : page.findChildren<QLineEdit*>())
        if (edit->text() == "1") qty = edit;
    ASSERT_TRUE(qty);
    // With the old text selected, the typed digit replaces it. Without this the field would read
    // 13 or 31.
    qty->selectAll();
    QTest::keyClicks(qty, "3");
    EXPECT_DOUBLE_EQ(page.model().lines()[0].qty, 3);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    bool shown = false;
    // Three notebooks at 100 make 300, and 18% tax adds 54, so 354.00 must stand in a visible
    // label.
    for (auto* label : page.findChildren<QLabel*>())
        if (label->text() == "₹354.00" && label->isVisibleTo(&page)) shown = true;
    EXPECT_TRUE(shown);
}

TEST(CreateDocumentScreen, LayoutFollowsTheWidths) {
    FakeEditorBackend store;
    CreateDocumentScreen page(store, DocType::saleInvoice);
    page.resize(1280, 800);
    // Gives the layout its width directly, so the page need not be shown. Wide, it has the side
    // panel and the long button text. At 700 the panel goes, the title turns compact and the
    // button text is shortened.
    page.setWindowWidthForLayout(1280);
    EXPECT_TRUE(page.layoutNow().sidePanel);
    EXPECT_TRUE(button(&page, "Save && Generate PDF"));
    page.resize(700, 800);
    page.setWindowWidthForLayout(700);
    EXPECT_FALSE(page.layoutNow().sidePanel);
    EXPECT_TRUE(page.layoutNow().compactTitle);
    EXPECT_TRUE(button(&page, "Save && PDF"));
}


// Handling one event may post others, and a rebuild leaves old widgets waiting for deletion. Three
// rounds let such chains run out, so that later lookups do not find widgets on their way out.
void settle() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Finds the visible widget of a given name and type. A plain lookup takes the first match even if
// it is hidden, and an old and a new widget can share a name around a rebuild. Gives null when
// none is visible.
template <class T>
T* live(QWidget* root, const QString& name) {
    for (auto* w : root->findChildren<T*>(name))
        if (w->isVisibleTo(root)) return w;
    return nullptr;
}

// What the form shows after each summary action is what would be stored.
TEST(CreateDocumentScreen, SummaryActionsShowInTheFormAsTheyAreStored) {
    FakeEditorBackend store;
    withSampleData(store);
    CreateDocumentScreen page(store, DocType::purchaseBill);
    page.resize(1280, 900);
    page.setWindowWidthForLayout(1280);
    page.show();
    // Keyboard focus needs an active window. The result of the wait is dropped, so a platform that
    // cannot activate windows does not fail at this point.
    page.activateWindow();
    (void)QTest::qWaitForWindowActive(&page);
    page.model().addCatalogItem(store.itemList[0]);
    page.rebuild();
    settle();
    auto* courier = live<QPushButton>(&page, "addCourier");
    ASSERT_TRUE(courier);
    // On some platforms a click does not give a button the focus, so it is set by hand before the
    // focus check further down.
    courier->setFocus();
    QTest::mouseClick(courier, Qt::LeftButton);
    settle();
    // The button is looked up again because the first press may have replaced it, and the old
    // pointer could then be dangling.
    QTest::mouseClick(live<QPushButton>(&page, "addCourier"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(live<QPushButton>(&page, "removeCharge0"));
    EXPECT_TRUE(live<QPushButton>(&page, "removeCharge1"));
    EXPECT_EQ(live<QPushButton>(&page, "addCourier"), page.focusWidget()) << "the pressed button keeps the focus";
    // Removes the second charge. The remove buttons are numbered by position from 0, so one charge
    // and the button numbered 0 must be left.
    QTest::mouseClick(live<QPushButton>(&page, "removeCharge1"), Qt::LeftButton);
    settle();
    EXPECT_FALSE(live<QPushButton>(&page, "removeCharge1"));
    ASSERT_EQ(page.model().charges().size(), 1u);
    QTest::mouseClick(live<QPushButton>(&page, "fullPayment"), Qt::LeftButton);
    settle();
    const BusinessDocument computed = page.model().buildComputedDoc();
    auto* paid = live<QLineEdit>(&page, "paidAmount");
    ASSERT_TRUE(paid);
    // Text that cannot be read as a number gives -1, which cannot equal the total, so an empty or
    // broken field fails here too.
    EXPECT_DOUBLE_EQ(NumberText::readOr(paid->text(), -1), computed.grandTotal);
    page.save(false);
    ASSERT_EQ(store.saved.size(), 1u);
    // The same total is followed through three places: the computed document, the paid field and
    // the stored document.
    EXPECT_DOUBLE_EQ(store.saved[0].paidAmount, computed.grandTotal);
    EXPECT_EQ(store.saved[0].additionalCharges.size(), 1u);
}

TEST(CreateDocumentScreen, ALineCaptionFollowsItsGstRateAndTheRateFieldTheWholesaleRule) {
    FakeEditorBackend store;
    auto item = makeItem("i1", "Notebook", 90, 5);
    // From 10 pieces on, the price drops from 90 to 80. The line starts with one piece, so the
    // rule does not apply until the quantity is typed.
    item.wholesalePrice = 80;
    item.wholesaleMinQty = 10;
    store.itemList = {item};
    CreateDocumentScreen page(store, DocType::saleInvoice);
    page.resize(1280, 900);
    page.show();
    page.model().addCatalogItem(item);
    page.rebuild();
    settle();
    auto* gst = live<QComboBox>(&page, "lineGst0");
    ASSERT_TRUE(gst);
    const int twelve = gst->findData(12.0);
    ASSERT_GE(twelve, 0);
    gst->setCurrentIndex(twelve);
    // Setting the index from code does not send the activated signal, which stands for a choice by
    // the user, so the test sends it itself.
    emit gst->activated(twelve);
    settle();
    bool captionFollows = false;
    for (auto* label : page.findChildren<QLabel*>())
        if (label->isVisibleTo(&page) && label->text().contains("GST 12%")) captionFollows = true;
    EXPECT_TRUE(captionFollows);
    QLineEdit* qty = nullptr;
    for (auto* edit : page.findChildren<QLineEdit*>())
        if (edit->text() == "1" && edit->isVisibleTo(&page)) qty = edit;
    ASSERT_TRUE(qty);
    qty->setFocus();
    qty->selectAll();
    // Each key press counts, so the quantity passes through 1, 10 and 100 and reaches the
    // wholesale minimum at the second digit.
    QTest::keyClicks(qty, "100");
    settle();
    EXPECT_DOUBLE_EQ(page.model().lines()[0].rate, 80);
    // The focus is in the quantity field, so the rate field next to it must take the new price
    // without being touched.
    EXPECT_EQ(live<QLineEdit>(&page, "lineRate0")->text(), "80.00");
}

TEST(CreateDocumentScreen, AnUnreadableNumberIsMarkedAndTheSaveRefusedNamingIt) {
    FakeEditorBackend store;
    CreateDocumentScreen page(store, DocType::saleInvoice);
    page.resize(1280, 900);
    page.show();
    page.model().addCatalogItem(makeItem("i1", "Notebook", 100));
    page.rebuild();
    settle();
    auto* rate = live<QLineEdit>(&page, "lineRate0");
    ASSERT_TRUE(rate);
    rate->setFocus();
    rate->selectAll();
    // The first key alone reads as 1 and becomes the rate. From the comma on, the text is no
    // longer a number here, so the model keeps 1 while the field keeps what was typed.
    QTest::keyClicks(rate, "1,500");
    EXPECT_TRUE(rate->property("invalid").toBool());
    EXPECT_EQ(rate->text(), "1,500");
    EXPECT_TRUE(page.model().lineFieldInvalid(0, DocumentEditorModel::LineField::rate));
    EXPECT_DOUBLE_EQ(page.model().lines()[0].rate, 1) << "the last figure that read stays";
    // The save must be refused although the model still holds a usable rate of 1, or the user
    // would store a figure other than the one on the screen. The message counts lines from 1, the
    // model from 0.
    page.save(false);
    EXPECT_TRUE(store.saved.empty());
    EXPECT_TRUE(page.transientMessage().startsWith("Rate ₹ of line 1 is not a number")) << page.transientMessage().toStdString();
}

TEST(CreateDocumentScreen, PickingAPartyKeepsTheFocusAndRefreshesTheSummary) {
    FakeEditorBackend store;
    withSampleData(store);
    // A second customer without loyalty points, so that changing from the first to this one must
    // take the loyalty row away again.
    auto plain = makeParty("p2", "Plain Traders", "customer");
    store.partyList.push_back(plain);
    CreateDocumentScreen page(store, DocType::saleInvoice);
    page.resize(1280, 900);
    page.setWindowWidthForLayout(1280);
    page.show();
    page.activateWindow();
    (void)QTest::qWaitForWindowActive(&page);
    page.model().addCatalogItem(store.itemList[0]);
    page.rebuild();
    settle();
    // Chooses a party as a user would. The combo box is looked up at each call because the pick
    // before may have rebuilt the form, and the signal is sent by hand because setting the index
    // does not send it.
    auto pick = [&](const QString& id) {
        auto* party = live<QComboBox>(&page, "selectParty");
        party->setFocus();
        const int at = party->findData(id);
        party->setCurrentIndex(at);
        emit party->activated(at);
        settle();
    };
    pick("p1");
    EXPECT_TRUE(live<QPushButton>(&page, "redeemPoints")) << "40 points: the loyalty row shows";
    EXPECT_EQ(page.focusWidget(), live<QComboBox>(&page, "selectParty"));
    pick("p2");
    EXPECT_FALSE(live<QPushButton>(&page, "redeemPoints")) << "no points: no loyalty row";
    EXPECT_EQ(page.focusWidget(), live<QComboBox>(&page, "selectParty"));
    auto* extra = live<QLineEdit>(&page, "extraDiscount");
    ASSERT_TRUE(extra);
    // Qt selects the text of a line edit that gets the focus by tabbing. Selected text here would
    // mean that the focus had strayed through this field during the rebuild.
    EXPECT_FALSE(extra->hasSelectedText());
}

TEST(CreateDocumentScreen, ThePageFollowsItsWindowAtEveryResize) {
    FakeEditorBackend store;
    QWidget window;
    window.resize(1280, 800);
    window.show();
    // The page becomes a child of the window. The store is declared before the window and so
    // outlives both.
    auto* page = CreateDocumentScreen::open(&window, DocType::saleInvoice, store, std::nullopt, std::nullopt, {}, {});
    settle();
    EXPECT_EQ(page->geometry(), window.rect());
    // Only the window is resized, and the page is told nothing. It has to notice by itself, take
    // the window's full size and choose its layout anew.
    window.resize(700, 800);
    settle();
    EXPECT_EQ(page->geometry(), window.rect());
    EXPECT_FALSE(page->layoutNow().sidePanel);
    window.resize(1400, 900);
    settle();
    EXPECT_EQ(page->geometry(), window.rect()) << "the calling screen must stay covered";
    EXPECT_TRUE(page->layoutNow().sidePanel);
    page->close();
}

// Every amount fits, if need be smaller, up to ₹99,99,99,99,999.99 at each width the editor takes.
TEST(CreateDocumentScreen, AmountsUpToAThousandCroreFitAtEveryWidth) {
    FakeEditorBackend store;
    // The price is chosen backwards from the largest total: 84,74,57,62,711.86 times 1.18 gives
    // 99,99,99,99,999.99 after rounding.
    auto item = makeItem("i1", "Generator set", 84745762711.86, 18);  // 99,99,99,99,999.99 with tax
    store.itemList = {item};
    for (const int width : {1280, 900, 420}) {
        CreateDocumentScreen page(store, DocType::saleInvoice);
        page.resize(width, 1000);
        page.setWindowWidthForLayout(width);
        page.show();
        page.model().addCatalogItem(item);
        page.model().setLineQty(0, "1");
        page.model().paidAmount = "1";
        page.rebuild();
        settle();
        const BusinessDocument doc = page.model().buildComputedDoc();
        // Checked before any measuring: with a smaller total the labels would fit easily and the
        // test would say nothing.
        ASSERT_GE(doc.grandTotal, 99999999999.0) << doc.grandTotal;
        int checked = 0;
        for (auto* label : page.findChildren<FittedLabel*>()) {
            if (!label->isVisibleTo(&page) || label->text().isEmpty()) continue;
            QFont f = label->font();
            // The label's own shrunken size is put on a copy of its font and the text is measured
            // with that. One pixel of slack covers rounding between fractional text widths and
            // whole-pixel widgets.
            f.setPointSizeF(label->fittedPointSize(label->width()));
            EXPECT_LE(QFontMetricsF(f).horizontalAdvance(label->text()), label->contentsRect().width() + 1)
                << label->text().toStdString() << " at " << width;
            ++checked;
        }
        // At least three labels must have been measured, so the loop cannot pass because nothing
        // was visible.
        EXPECT_GE(checked, 3);
        page.grab().save(QDir(QStringLiteral(TAMBERLO_BUNDLE_DIR "/../gallery")).filePath(QStringLiteral("editor_crore_%1.png").arg(width)));
    }
}

TEST(CreateDocumentScreen, NotesAndTermsShowTwoWholeLines) {
    FakeEditorBackend store;
    CreateDocumentScreen page(store, DocType::saleInvoice);
    // The theme goes on first because it may change the font, and the needed height is worked out
    // from the font.
    AppTheme::applyTo(&page, AppTheme::light());
    page.resize(1280, 900);
    page.show();
    settle();
    for (const char* name : {"termsBox", "notesBox"}) {
        auto* box = page.findChild<QPlainTextEdit*>(name);
        ASSERT_TRUE(box) << name;
        // Showing a child is not enough while an ancestor is hidden, so the container two levels
        // up is made visible before the box.
        box->parentWidget()->parentWidget()->setVisible(true);
        box->show();
        settle();
        // Two line heights plus the document's margin above and below. With a line height of 17
        // and a margin of 4 that is 42. It is compared with the viewport, which leaves out the
        // frame.
        const int twoLines = 2 * box->fontMetrics().lineSpacing() + int(2 * box->document()->documentMargin());
        EXPECT_GE(box->viewport()->height(), twoLines) << name;
    }
}

TEST(ItemPicker, FindsByBarcodeAndCategoryAndMergesTrimmedCategories) {
    auto a = makeItem("i1", "Atlas", 100);
    a.category = " Books";
    a.barcode = "890123";
    auto b = makeItem("i2", "Novel", 100);
    b.category = "Books";
    auto c = makeItem("i3", "Loose pen", 10);
    c.category = "";
    // The view is made over shared rows of shared constant items, so the picker works on these
    // records without owning them.
    auto rows = std::make_shared<RecordView<InventoryItem>::Rows>();
    for (const auto& item : {a, b, c}) rows->push_back(std::make_shared<const InventoryItem>(item));
    RecordView<InventoryItem> items(rows);
    // Trimming turns " Books" into "Books", so the two merge, and the item without a category adds
    // no entry.
    EXPECT_EQ(ItemPickerDialog::categories(items), QStringList({"Books"}));
    QString picked;
    ItemPickerDialog dialog(items, false, [&](const InventoryItem& item) { picked = item.id; });
    // The search text is a part of the barcode 890123, so only the first item matches.
    dialog.setSearch("0123");
    ASSERT_EQ(dialog.listed().size(), 1u);
    // Matches both items through their category, whatever the case of the letters. Neither has the
    // word in its name.
    dialog.setSearch("book");
    EXPECT_EQ(dialog.listed().size(), 2u);
    // The search is emptied first so that the category is the only filter. The filter compares
    // trimmed names, so " Books" counts as well.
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
    // With every category allowed, a blank is found in " Books" and in the name "Loose pen" but
    // nowhere in "Novel". The index given to the pick below counts in this filtered list, so 1
    // means i3.
    ASSERT_EQ(dialog.listed().size(), 2u);
    dialog.pick(1);
    EXPECT_EQ(picked, "i3");
    // A picker with no items at all must say so, in words other than those for a search that found
    // nothing.
    ItemPickerDialog none(RecordView<InventoryItem>(), true, {});
    EXPECT_TRUE(none.emptyText().startsWith("Your inventory is empty."));
}

struct PictureCase {
    const char* name;
    int width;
    bool dark;
};
// Lets the test framework print a case by its name and not as raw bytes.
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
    // The model is filled first and the page is built once, so both lines and the charge are in
    // the picture.
    page.rebuild();
    page.resize(c.width, 1100);
    page.show();
    page.setWindowWidthForLayout(c.width);
    QApplication::processEvents();
    // Saving a picture does not create folders, so the gallery has to exist beforehand.
    QDir().mkpath(QStringLiteral(TAMBERLO_BUNDLE_DIR "/../gallery"));
    const QString path = QStringLiteral(TAMBERLO_BUNDLE_DIR "/../gallery/editor_%1.png").arg(c.name);
    EXPECT_TRUE(page.grab().save(path));
}

// Covers three widths in both themes. The last argument turns each case's name into part of the
// test's name, so the names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Widths, EditorPictures,
                         ::testing::Values(PictureCase{"phone_light", 420, false}, PictureCase{"phone_dark", 420, true},
                                           PictureCase{"tablet_light", 860, false}, PictureCase{"tablet_dark", 860, true},
                                           PictureCase{"desktop_light", 1280, false},
                                           PictureCase{"desktop_dark", 1280, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST(CreateDocumentScreen, TheGstRatePopupShowsTwentyEightPercentWithoutAScroll) {
    FakeEditorBackend store;
    auto item = makeItem("i1", "Notebook", 90, 5);
    store.itemList = {item};
    CreateDocumentScreen page(store, DocType::saleInvoice);
    page.resize(1280, 900);
    page.show();
    page.model().addCatalogItem(item);
    page.rebuild();
    settle();
    auto* gst = live<QComboBox>(&page, "lineGst0");
    ASSERT_NE(gst, nullptr);
    // The entry must exist at all before it makes sense to ask whether the popup shows every
    // entry.
    EXPECT_NE(gst->findText(QStringLiteral("28%")), -1);
    EXPECT_TRUE(popupShowsEveryEntry(gst));
}

// The header's dates are themed fields: a picked document date replaces only that date.
TEST(CreateDocumentScreen, APickedDocumentDateLeavesTheDueDate) {
    for (bool dark : {false, true}) {
        FakeEditorBackend store;
        CreateDocumentScreen page(store, DocType::saleInvoice);
        AppTheme::applyTo(&page, dark ? AppTheme::dark() : AppTheme::light());
        page.resize(1280, 900);
        page.show();
        settle();
        // The page has exactly two date fields. The first holds the document date, as the text
        // check below confirms.
        const auto fields = page.findChildren<DateField*>();
        ASSERT_EQ(fields.size(), 2u);
        // Kept from before the pick, because the due date must come out exactly as it went in.
        const DateTime due = page.model().dueDate();
        EXPECT_EQ(fields[0]->text(), AppFormatters::shortDate(page.model().date()));
        fields[0]->openPicker();
        settle();
        auto* calendar = fields[0]->picker();
        ASSERT_NE(calendar, nullptr);
        const QString dir = QStringLiteral(TAMBERLO_BUNDLE_DIR "/../gallery");
        QDir().mkpath(dir);
        const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
        page.grab(QRect(0, 0, 1280, 320)).save(dir + QStringLiteral("/editor_dates_%1.png").arg(theme));
        calendar->window()->grab().save(dir + QStringLiteral("/editor_calendar_%1.png").arg(theme));
        calendar->setSelectedDate(QDate(2026, 1, 2));
        // The key goes to the table inside the calendar, where a user's key press would land, and
        // confirms the selected day.
        QTest::keyClick(calendar->findChild<QTableView*>(), Qt::Key_Return);
        settle();
        EXPECT_EQ(page.model().date().day(), 2);
        EXPECT_EQ(page.model().date().month(), 1);
        EXPECT_EQ(page.model().date().year(), 2026);
        EXPECT_EQ(page.model().dueDate(), due);
        auto* toggle = live<QPushButton>(&page, "transportToggle");
        ASSERT_NE(toggle, nullptr);
        EXPECT_FALSE(toggle->icon().isNull());
        auto* hint = live<QLabel>(&page, "transportHint");
        ASSERT_NE(hint, nullptr);
        // The hint carries its state in a property. It must start closed, so that the click on the
        // toggle is what opens it.
        EXPECT_FALSE(hint->property("open").toBool());
        QTest::mouseClick(toggle, Qt::LeftButton);
        EXPECT_TRUE(hint->property("open").toBool());
    }
}
