// Wiring of the transaction lists: each card action reaches its screen or the store, the header
// buttons and the empty page open the right dialog, the module is registered at both indexes;
// pictures of both lists in both themes at each width (build/gallery/screens/transactions_*.png).
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "screens/entry_points.h"
#include "screens/shell/app_shell.h"
#include "screens/shell/module_registry.h"
#include "screens/transaction_books.h"
#include "screens/transactions/document_card.h"
#include "screens/transactions/transaction_lists.h"
#include "screens/transactions/transactions_screen.h"
#include "theme/app_theme.h"
#include "widgets/empty_state_view.h"
#include "widgets/modal_overlay.h"

namespace {

struct Calls {
    std::vector<EntryPoints::EditorRequest> editors;
    std::vector<EntryPoints::PaymentRequest> payments;
    std::vector<QString> previews;
};

class TransactionsScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& h = EntryPoints::handlers();
        h.openDocumentEditor = [this](QWidget*, AppStore&, const EntryPoints::EditorRequest& r) { calls.editors.push_back(r); };
        h.showPaymentDialog = [this](QWidget*, AppStore&, const EntryPoints::PaymentRequest& r) { calls.payments.push_back(r); };
        h.showInvoicePreview = [this](QWidget*, const BusinessDocument& d, AppStore&) { calls.previews.push_back(d.id); };
        store = loadedStore();
        seedTransactionBooks(*store);
    }
    void TearDown() override {
        for (auto* w : QApplication::topLevelWidgets())
            if (auto* o = qobject_cast<ModalOverlay*>(w)) o->reject();
        settle();
        screen.reset();
        EntryPoints::resetHandlers();
    }
    TransactionsScreen& open(bool purchaseMode, int width = 1280) {
        screen = std::make_unique<TransactionsScreen>(*store, purchaseMode);
        AppTheme::applyTo(screen.get(), AppTheme::light());
        screen->resize(width, 860);
        screen->show();
        settle();
        return *screen;
    }
    // Shows the card of the document with this id.
    DocumentCard& cardOf(const QString& id) {
        auto& lists = screen->lists();
        for (int r = 0; r < lists.shownCount(); ++r)
            if (lists.documentAt(r)->id == id) screen->selectRow(r);
        settle();
        EXPECT_TRUE(screen->card().document() && screen->card().document()->id == id);
        return screen->card();
    }
    template <class W>
    W* child(QWidget* root, const char* name) {
        return root->findChild<W*>(QString::fromLatin1(name));
    }
    QPushButton* action(const char* name) { return child<QPushButton>(&screen->card(), name); }
    static ModalOverlay* overlayNamed(const QString& name) {
        settle();
        for (auto* w : QApplication::topLevelWidgets())
            if (auto* o = qobject_cast<ModalOverlay*>(w); o && o->isVisible() && o->objectName() == name) return o;
        return nullptr;
    }

    Calls calls;
    std::unique_ptr<AppStore> store;
    std::unique_ptr<TransactionsScreen> screen;
};

TEST_F(TransactionsScreenTest, ViewPdfOpensTheInvoicePreviewOfTheDocument) {
    open(false);
    cardOf("inv_2");
    QTest::mouseClick(action("viewPdfButton"), Qt::LeftButton);
    EXPECT_EQ(calls.previews, std::vector<QString>{"inv_2"});
}

TEST_F(TransactionsScreenTest, EnterOnARowOpensItsPreview) {
    open(false);
    auto* table = screen->documentTable();
    table->setFocus();
    table->setCurrentIndex(table->model()->index(2, 0));
    QTest::keyClick(table, Qt::Key_Return);
    ASSERT_EQ(calls.previews.size(), 1u);
    EXPECT_EQ(calls.previews[0], screen->lists().documentAt(2)->id);
}

TEST_F(TransactionsScreenTest, SettleOpensThePaymentDialogOnTheDocumentInItsDirection) {
    open(false);
    cardOf("inv_2");
    ASSERT_TRUE(action("settleButton")->isVisibleTo(screen.get()));
    QTest::mouseClick(action("settleButton"), Qt::LeftButton);
    cardOf("cn_1");
    QTest::mouseClick(action("settleButton"), Qt::LeftButton);
    ASSERT_EQ(calls.payments.size(), 2u);
    EXPECT_EQ(calls.payments[0].paymentType, "payment_in");
    EXPECT_EQ(calls.payments[0].document->id, "inv_2");
    EXPECT_EQ(calls.payments[1].paymentType, "payment_out");
    EXPECT_EQ(calls.payments[1].document->id, "cn_1");
}

TEST_F(TransactionsScreenTest, AWalkInInvoiceShowsItsDueButCannotBeSettled) {
    open(false);
    auto& card = cardOf("inv_4");
    EXPECT_TRUE(child<QLabel>(&card, "cardDue")->isVisibleTo(&card));
    EXPECT_EQ(child<QLabel>(&card, "cardDue")->text(), "Due: 450.00");
    EXPECT_FALSE(action("settleButton")->isVisibleTo(&card));
    cardOf("est_1");
    EXPECT_FALSE(child<QLabel>(&card, "cardDue")->isVisibleTo(&card));
}

TEST_F(TransactionsScreenTest, EditOpensTheEditorOnTheDocumentWithItsKind) {
    open(true);
    cardOf("pb_1");
    QTest::mouseClick(action("editButton"), Qt::LeftButton);
    ASSERT_EQ(calls.editors.size(), 1u);
    EXPECT_EQ(calls.editors[0].kind, DocType::purchaseBill);
    ASSERT_TRUE(calls.editors[0].existing);
    EXPECT_EQ(calls.editors[0].existing->id, "pb_1");
}

TEST_F(TransactionsScreenTest, ConvertMakesThePurchaseBillAndNamesItOnce) {
    open(true);
    cardOf("po_1");
    auto* convert = action("convertButton");
    ASSERT_TRUE(convert->isVisibleTo(screen.get()));
    EXPECT_EQ(convert->text(), "Convert to Purchase");
    const auto before = store->documents().size();
    screen->card().convert();
    screen->card().convert();  // a second press finds it converted
    settle();
    EXPECT_EQ(store->documents().size(), before + 1);
    const auto source = store->data().documents.find("po_1");
    EXPECT_EQ(source->status, "converted");
    const auto made = store->data().documents.find(source->convertedToId);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->docType, DocType::purchaseBill);
    EXPECT_EQ(screen->card().lastMessage(), "Converted to " + made->docNumber);
    cardOf("po_1");
    EXPECT_FALSE(action("convertButton")->isVisibleTo(screen.get()));
}

TEST_F(TransactionsScreenTest, DeleteAsksFirstAndDeletesOnlyWhenConfirmed) {
    open(false);
    cardOf("dc_1");
    QTest::mouseClick(action("deleteButton"), Qt::LeftButton);
    auto* ask = overlayNamed("confirmDeleteDialog");
    ASSERT_TRUE(ask);
    QTest::mouseClick(ask->findChild<QPushButton*>("cancelDelete"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(store->data().documents.find("dc_1"));
    QTest::mouseClick(action("deleteButton"), Qt::LeftButton);
    ask = overlayNamed("confirmDeleteDialog");
    ASSERT_TRUE(ask);
    auto* yes = ask->findChild<QPushButton*>("confirmDelete");
    QTest::mouseClick(yes, Qt::LeftButton);
    settle();
    EXPECT_FALSE(store->data().documents.find("dc_1"));
}

TEST_F(TransactionsScreenTest, DeleteIsNotOfferedWithoutItsPermission) {
    StaffMember clerk;
    clerk.id = "staff_clerk";
    clerk.name = "Clerk";
    clerk.permissions = {"create_sales", "pos_billing"};
    store->saveStaff(clerk);
    store->switchStaff("staff_clerk");
    open(false);
    cardOf("inv_1");
    EXPECT_FALSE(action("deleteButton")->isVisibleTo(screen.get()));
    screen->card().requestDelete();
    EXPECT_FALSE(overlayNamed("confirmDeleteDialog"));
    EXPECT_TRUE(store->data().documents.find("inv_1"));
}

TEST_F(TransactionsScreenTest, HeaderButtonsOpenThePaymentDialogAndTheEditorOfTheMode) {
    for (bool purchase : {false, true}) {
        open(purchase);
        QTest::mouseClick(child<QPushButton>(screen.get(), "paymentButton"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(screen.get(), "newDocumentButton"), Qt::LeftButton);
    }
    ASSERT_EQ(calls.payments.size(), 2u);
    EXPECT_EQ(calls.payments[0].paymentType, "payment_in");
    EXPECT_EQ(calls.payments[1].paymentType, "payment_out");
    EXPECT_FALSE(calls.payments[0].document);
    ASSERT_EQ(calls.editors.size(), 2u);
    EXPECT_EQ(calls.editors[0].kind, DocType::saleInvoice);
    EXPECT_EQ(calls.editors[1].kind, DocType::purchaseBill);
}

TEST_F(TransactionsScreenTest, RunDueAutoBillsShowsOnlyOnRecurringAndCountsWhatItMade) {
    open(false);
    auto* run = child<QPushButton>(screen.get(), "runAutoBillsButton");
    EXPECT_FALSE(run->isVisibleTo(screen.get()));
    QTest::mouseClick(child<QPushButton>(screen.get(), "tabChip9"), Qt::LeftButton);
    EXPECT_EQ(screen->lists().filter().tab, TransactionTab::Recurring);
    ASSERT_TRUE(run->isVisibleTo(screen.get()));
    const auto before = store->documents().size();
    QTest::mouseClick(run, Qt::LeftButton);
    EXPECT_EQ(screen->lastMessage(), "Generated 2 recurring invoice(s)");
    EXPECT_EQ(store->documents().size(), before + 2);
    // Nothing is due any more: the count 0 is said all the same.
    QTest::mouseClick(run, Qt::LeftButton);
    EXPECT_EQ(screen->lastMessage(), "Generated 0 recurring invoice(s)");
    EXPECT_EQ(store->documents().size(), before + 2);
}

TEST_F(TransactionsScreenTest, TypingASearchFiltersTheTableAndAnEmptyTabOffersToCreate) {
    open(false);
    QTest::keyClicks(child<QLineEdit>(screen.get(), "searchField"), "cr note");
    settle();
    EXPECT_EQ(screen->documentTable()->model()->rowCount(), 1);
    EXPECT_EQ(screen->card().document()->id, "cn_1");
    QTest::mouseClick(child<QPushButton>(screen.get(), "tabChip1"), Qt::LeftButton);  // Sale Invoices
    settle();
    auto* empty = child<EmptyStateView>(screen.get(), "emptyList");
    ASSERT_TRUE(empty && empty->isVisibleTo(screen.get()));
    EXPECT_EQ(empty->title(), "No documents in Sale Invoices");
    EXPECT_FALSE(screen->card().isVisibleTo(screen.get()));
    QTest::mouseClick(empty->actionButton(), Qt::LeftButton);
    ASSERT_EQ(calls.editors.size(), 1u);
    EXPECT_EQ(calls.editors[0].kind, DocType::saleInvoice);
}

TEST_F(TransactionsScreenTest, AnEmptyPaymentTabOffersToRecordOne) {
    open(true);
    QTest::mouseClick(child<QPushButton>(screen.get(), "tabChip5"), Qt::LeftButton);  // Payment Out
    settle();
    auto* empty = child<EmptyStateView>(screen.get(), "emptyList");
    ASSERT_TRUE(empty && empty->isVisibleTo(screen.get()));
    EXPECT_EQ(empty->title(), "No payment records");
    EXPECT_EQ(empty->actionButton()->text(), "Record Payment Out");
    QTest::mouseClick(empty->actionButton(), Qt::LeftButton);
    ASSERT_EQ(calls.payments.size(), 1u);
    EXPECT_EQ(calls.payments[0].paymentType, "payment_out");
}

TEST_F(TransactionsScreenTest, TheCardFollowsItsDocumentThroughAStoreChange) {
    open(false);
    cardOf("inv_1");
    AppStore::PaymentRequest pay;
    pay.type = "payment_in";
    pay.partyId = "p_1";
    pay.amount = 700;
    pay.paymentMode = "Cash";
    pay.linkedDocIds.insert("inv_1", 700);
    store->recordPayment(pay);
    settle();
    ASSERT_TRUE(screen->card().document());
    EXPECT_EQ(screen->card().document()->id, "inv_1");
    EXPECT_EQ(screen->card().document()->status, "paid");
    EXPECT_FALSE(action("settleButton")->isVisibleTo(screen.get()));
}

TEST_F(TransactionsScreenTest, TheShellBuildsBothListsFromTheRegistry) {
    QWidget host;
    std::unique_ptr<QWidget> sales(createModuleView(ModuleId::Sales, *store, &host));
    std::unique_ptr<QWidget> purchases(createModuleView(ModuleId::Purchases, *store, &host));
    EXPECT_EQ(sales->objectName(), "salesScreen");
    EXPECT_EQ(purchases->objectName(), "purchasesScreen");
    EXPECT_EQ(sales->property("moduleIndex").toInt(), 3);
    EXPECT_EQ(purchases->property("moduleIndex").toInt(), 5);
}

TEST_F(TransactionsScreenTest, PictureInTheShell) {
    QWidget host;
    AppTheme::applyTo(&host, AppTheme::light());
    host.resize(1280, 800);
    auto* shell = new AppShell(*store, &host);
    shell->resize(host.size());
    host.show();
    store->setNavIndex(navIndexOf(ModuleId::Sales));
    settle();
    EXPECT_TRUE(shell->findChild<TransactionsScreen*>());
    EXPECT_TRUE(host.grab().save(screenGalleryDir() + QStringLiteral("/transactions_in_shell.png")));
}

struct PictureCase {
    const char* name;
    bool purchaseMode;
    int width;
    bool dark;
    int tab = 0;
};

class TransactionsPictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(TransactionsPictures, GrabsTheList) {
    const auto& c = GetParam();
    auto store = loadedStore();
    seedTransactionBooks(*store);
    AppStore::PaymentRequest pay;
    pay.type = c.purchaseMode ? "payment_out" : "payment_in";
    pay.partyId = c.purchaseMode ? "s_1" : "p_1";
    pay.amount = 1250;
    pay.paymentMode = "UPI";
    pay.referenceNo = "UTR448812";
    store->recordPayment(pay);
    TransactionsScreen screen(*store, c.purchaseMode);
    AppTheme::applyTo(&screen, c.dark ? AppTheme::dark() : AppTheme::light());
    screen.resize(c.width, 860);
    screen.show();
    screen.selectTab(TransactionsModel::tabsFor(c.purchaseMode)[std::size_t(c.tab)]);
    settle();
    screen.selectRow(1);
    settle();
    EXPECT_TRUE(screen.grab().save(screenGalleryDir() + QStringLiteral("/transactions_%1.png").arg(c.name)));
}

INSTANTIATE_TEST_SUITE_P(Widths, TransactionsPictures,
                         ::testing::Values(PictureCase{"sales_phone_light", false, 420, false},
                                           PictureCase{"sales_phone_dark", false, 420, true},
                                           PictureCase{"sales_tablet_light", false, 900, false},
                                           PictureCase{"sales_tablet_dark", false, 900, true},
                                           PictureCase{"sales_desktop_light", false, 1400, false},
                                           PictureCase{"sales_desktop_dark", false, 1400, true},
                                           PictureCase{"purchases_phone_light", true, 420, false},
                                           PictureCase{"purchases_phone_dark", true, 420, true},
                                           PictureCase{"purchases_tablet_light", true, 900, false},
                                           PictureCase{"purchases_tablet_dark", true, 900, true},
                                           PictureCase{"purchases_desktop_light", true, 1400, false},
                                           PictureCase{"purchases_desktop_dark", true, 1400, true},
                                           PictureCase{"sales_payments_desktop_dark", false, 1400, true, 8},
                                           PictureCase{"purchases_payments_tablet_light", true, 900, false, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
