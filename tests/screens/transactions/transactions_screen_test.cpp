// Wiring of the transaction lists: each card's painted action is hit where it is drawn and reaches
// its screen or the store, the keyboard reaches every action, the header buttons and the empty
// page open the right dialog, the cards and tiles are laid out inside the list at each width, the
// module is registered at both indexes; pictures of both lists in both themes at each width
// (build/gallery/screens/transactions_*.png).
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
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

// What the screen asked the rest of the program to open, in the order of the requests. Tests read
// it in place of real dialogs.
struct Calls {
    std::vector<EntryPoints::EditorRequest> editors;
    std::vector<EntryPoints::PaymentRequest> payments;
    std::vector<QString> previews;
};

// Runs a real screen over a seeded store, with the editor, the payment dialog and the preview
// replaced by recorders. A test calls open() first, since the helpers below it read the current
// screen without a check for null.
class TransactionsScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The handlers are shared beyond this fixture and the lambdas capture it, so they must be
        // reset in TearDown; otherwise a later call would reach a destroyed object.
        auto& h = EntryPoints::handlers();
        h.openDocumentEditor = [this](QWidget*, AppStore&, const EntryPoints::EditorRequest& r) { calls.editors.push_back(r); };
        h.showPaymentDialog = [this](QWidget*, AppStore&, const EntryPoints::PaymentRequest& r) { calls.payments.push_back(r); };
        h.showInvoicePreview = [this](QWidget*, const BusinessDocument& d, AppStore&) { calls.previews.push_back(d.id); };
        store = loadedStore();
        seedTransactionBooks(*store);
    }
    // The order matters. Open overlays are rejected while the screen behind them still exists,
    // settle() lets that finish, then the screen goes, and the handlers are reset last.
    void TearDown() override {
        for (auto* w : QApplication::topLevelWidgets())
            if (auto* o = qobject_cast<ModalOverlay*>(w)) o->reject();
        settle();
        screen.reset();
        EntryPoints::resetHandlers();
    }
    // Replaces the screen of an earlier call, so a test can go through both modes. Theme and size
    // are set before it is shown, and settle() comes before any geometry is read.
    TransactionsScreen& open(bool purchaseMode, int width = 1280) {
        screen = std::make_unique<TransactionsScreen>(*store, purchaseMode);
        AppTheme::applyTo(screen.get(), AppTheme::light());
        screen->resize(width, 860);
        screen->show();
        settle();
        return *screen;
    }
    // The row of the document with this id, made current and scrolled into view.
    int rowOf(const QString& id) {
        auto& lists = screen->lists();
        // Stays -1 when the id is not listed. That fails the test without stopping it, because a
        // fatal assertion cannot be used in a function that returns a value.
        int row = -1;
        for (int r = 0; r < lists.shownCount(); ++r)
            if (lists.documentAt(r)->id == id) row = r;
        EXPECT_GE(row, 0) << id.toStdString();
        screen->selectRow(row);
        settle();
        return row;
    }
    DocumentCardList* list() { return screen->documentList(); }
    // Whether the card of the document draws this action.
    bool offers(const QString& id, DocumentCardAction action) {
        // rowOf() makes the card current first, so this call also moves the selection. An action
        // that the card does not draw has an invalid rectangle.
        const int row = rowOf(id);
        return list()->actionRect(row, action).isValid();
    }
    // Presses the action where the card draws it.
    void press(const QString& id, DocumentCardAction action) {
        const int row = rowOf(id);
        // Taken after rowOf() has scrolled and settled; a rectangle read earlier could point at
        // another card.
        const QRect at = list()->actionRect(row, action);
        // A fatal failure here leaves press() but not the calling test, which goes on to its own
        // checks.
        ASSERT_TRUE(at.isValid()) << id.toStdString();
        ASSERT_TRUE(list()->viewport()->rect().contains(at)) << id.toStdString();
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at.center());
        settle();
    }
    template <class W>
    W* child(QWidget* root, const char* name) {
        // Searches the whole tree below root by object name and gives null when there is no match.
        return root->findChild<W*>(QString::fromLatin1(name));
    }
    static QMenu* openMenu() {
        settle();
        // Hidden menus are passed over, so one that was closed earlier is not taken for the menu
        // just opened.
        for (auto* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible() && m->objectName() == "documentCardMenu") return m;
        return nullptr;
    }
    // Finds a visible overlay by its object name, or gives null. Tests use the null to show that
    // no dialog came up.
    static ModalOverlay* overlayNamed(const QString& name) {
        settle();
        for (auto* w : QApplication::topLevelWidgets())
            if (auto* o = qobject_cast<ModalOverlay*>(w); o && o->isVisible() && o->objectName() == name) return o;
        return nullptr;
    }

    Calls calls;
    // Declared before the screen, which holds on to it: members are destroyed in reverse order, so
    // the store goes last.
    std::unique_ptr<AppStore> store;
    std::unique_ptr<TransactionsScreen> screen;
};

TEST_F(TransactionsScreenTest, ViewPdfOpensTheInvoicePreviewOfTheDocument) {
    open(false);
    press("inv_2", DocumentCardAction::ViewPdf);
    EXPECT_EQ(calls.previews, std::vector<QString>{"inv_2"});
}

TEST_F(TransactionsScreenTest, EnterOnACardOpensItsPreview) {
    open(false);
    list()->setFocus();
    // The current index is set on the view itself, so this covers the path from the keyboard
    // without selectRow().
    list()->setCurrentIndex(list()->model()->index(2, 0));
    QTest::keyClick(list(), Qt::Key_Return);
    ASSERT_EQ(calls.previews.size(), 1u);
    EXPECT_EQ(calls.previews[0], screen->lists().documentAt(2)->id);
}

TEST_F(TransactionsScreenTest, APressOutsideTheButtonsOnlyMakesTheCardCurrent) {
    open(false);
    const int row = rowOf("inv_2");
    // rowOf() has just made inv_2 current. Moving to the first row means that the press has
    // something to change.
    screen->selectRow(0);
    // Read after the selection has moved, as that may scroll the list.
    const auto g = list()->geometryOf(row);
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, g.number.center());
    settle();
    EXPECT_EQ(screen->currentDocument()->id, "inv_2");
    EXPECT_TRUE(calls.previews.empty() && calls.editors.empty() && calls.payments.empty());
}

TEST_F(TransactionsScreenTest, EveryActionOfEveryCardIsHitWhereItIsDrawn) {
    for (bool purchase : {false, true}) {
        open(purchase);
        for (int row = 0; row < screen->lists().shownCount(); ++row) {
            screen->selectRow(row);
            settle();
            const auto g = list()->geometryOf(row);
            const auto doc = screen->lists().documentAt(row);
            // The same rule that the model tests check, here compared with what is laid out.
            // Delete is included, as the store starts with a staff member who may delete.
            const auto expected = DocumentCardFacts::of(*doc).actions(true);
            ASSERT_EQ(g.actions.size(), expected.size()) << doc->id.toStdString();
            // Order, position and hit test are checked together: the centre of each drawn button
            // must give back its own action. Each button is also compared with those before it,
            // which covers every pair once.
            for (std::size_t i = 0; i < expected.size(); ++i) {
                const auto& [action, rect] = g.actions[i];
                EXPECT_EQ(action, expected[i]);
                EXPECT_TRUE(g.card.contains(rect)) << doc->id.toStdString();
                EXPECT_EQ(g.actionAt(rect.center()), action);
                // The buttons do not overlap.
                for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(rect.intersects(g.actions[j].second));
            }
            // The document number lies on the card but on no button, so the hit test has to come
            // back empty.
            EXPECT_FALSE(g.actionAt(g.number.center()));
        }
    }
}

TEST_F(TransactionsScreenTest, SettleOpensThePaymentDialogOnTheDocumentInItsDirection) {
    open(false);
    press("inv_2", DocumentCardAction::Settle);
    // A credit note on the same sales screen turns the direction round, so the type must come from
    // the document and not from the screen's mode.
    press("cn_1", DocumentCardAction::Settle);
    ASSERT_EQ(calls.payments.size(), 2u);
    EXPECT_EQ(calls.payments[0].paymentType, "payment_in");
    EXPECT_EQ(calls.payments[0].document->id, "inv_2");
    EXPECT_EQ(calls.payments[1].paymentType, "payment_out");
    EXPECT_EQ(calls.payments[1].document->id, "cn_1");
}

TEST_F(TransactionsScreenTest, AWalkInInvoiceShowsItsDueButCannotBeSettled) {
    open(false);
    const int row = rowOf("inv_4");
    // The due is drawn for a walk-in sale of 450 although there is no party to settle with.
    EXPECT_TRUE(list()->geometryOf(row).due.isValid());
    EXPECT_EQ(DocumentCardFacts::of(*screen->lists().documentAt(row)).dueText, "Due: ₹450.00");
    EXPECT_FALSE(offers("inv_4", DocumentCardAction::Settle));
    // A quotation of 2500 with nothing paid has no due rectangle at all.
    EXPECT_FALSE(list()->geometryOf(rowOf("est_1")).due.isValid());
}

TEST_F(TransactionsScreenTest, EditOpensTheEditorOnTheDocumentWithItsKind) {
    open(true);
    press("pb_1", DocumentCardAction::Edit);
    ASSERT_EQ(calls.editors.size(), 1u);
    EXPECT_EQ(calls.editors[0].kind, DocType::purchaseBill);
    // Being handed the document is what makes this an edit; the kind alone would not say which
    // one.
    ASSERT_TRUE(calls.editors[0].existing);
    EXPECT_EQ(calls.editors[0].existing->id, "pb_1");
}

TEST_F(TransactionsScreenTest, ConvertMakesThePurchaseBillAndNamesItOnce) {
    open(true);
    ASSERT_TRUE(offers("po_1", DocumentCardAction::Convert));
    EXPECT_EQ(DocumentCardFacts::of(*store->data().documents.find("po_1")).convertLabel, "Convert to Purchase");
    const auto before = store->documents().size();
    press("po_1", DocumentCardAction::Convert);
    // Looked up afresh, so the action gets the source as it stands after the first conversion. The
    // count below may grow by one only.
    screen->actions().convert(*store->data().documents.find("po_1"));  // a second press finds it converted
    settle();
    EXPECT_EQ(store->documents().size(), before + 1);
    const auto source = store->data().documents.find("po_1");
    EXPECT_EQ(source->status, "converted");
    // The source keeps the id of the document made from it, which leads to the new bill without
    // guessing its number.
    const auto made = store->data().documents.find(source->convertedToId);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->docType, DocType::purchaseBill);
    EXPECT_EQ(screen->actions().lastMessage(), "Converted to " + made->docNumber);
    // The card has to drop the button once its document's status has changed.
    EXPECT_FALSE(offers("po_1", DocumentCardAction::Convert));
}

TEST_F(TransactionsScreenTest, DeleteAsksFirstAndDeletesOnlyWhenConfirmed) {
    open(false);
    press("dc_1", DocumentCardAction::Delete);
    auto* ask = overlayNamed("confirmDeleteDialog");
    ASSERT_TRUE(ask);
    QTest::mouseClick(ask->findChild<QPushButton*>("cancelDelete"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(store->data().documents.find("dc_1"));
    press("dc_1", DocumentCardAction::Delete);
    // Looked up again: the pointer from the first request belongs to a dialog that has been
    // cancelled.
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
    // Neither permission covers deleting, and that is all this test needs of the clerk.
    clerk.permissions = {"create_sales", "pos_billing"};
    store->saveStaff(clerk);
    // Switched before the screen is opened, so the cards are laid out for the clerk from the
    // start.
    store->switchStaff("staff_clerk");
    open(false);
    EXPECT_FALSE(offers("inv_1", DocumentCardAction::Delete));
    list()->setFocus();
    QTest::keyClick(list(), Qt::Key_Delete);
    // The third way in after the drawn button and the Delete key. Calling the action directly
    // shows that it checks the permission itself and does not rely on a hidden button.
    screen->actions().requestDelete(*store->data().documents.find("inv_1"));
    EXPECT_FALSE(overlayNamed("confirmDeleteDialog"));
    EXPECT_TRUE(store->data().documents.find("inv_1"));
}

TEST_F(TransactionsScreenTest, TheKeyboardReachesEveryActionThroughTheCardsMenu) {
    open(false);
    const int row = rowOf("inv_2");
    list()->setFocus();
    QTest::keyClick(list(), Qt::Key_Menu);
    QMenu* menu = openMenu();
    ASSERT_TRUE(menu);
    QStringList labels;
    for (QAction* a : menu->actions()) labels << a->text();
    EXPECT_EQ(labels.join(","), "View / Print PDF,Settle,Edit,Delete");
    // The menu is a keyboard menu: Down to "Settle", Enter.
    QTest::keyClick(menu, Qt::Key_Down);
    // Two steps are needed: the first Down highlights "View / Print PDF", the second "Settle".
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    settle();
    ASSERT_EQ(calls.payments.size(), 1u);
    EXPECT_EQ(calls.payments[0].document->id, "inv_2");
    // Shift+F10 opens it too; a quotation's menu offers its conversion.
    rowOf("est_1");
    QTest::keyClick(list(), Qt::Key_F10, Qt::ShiftModifier);
    menu = openMenu();
    ASSERT_TRUE(menu);
    labels.clear();
    for (QAction* a : menu->actions()) labels << a->text();
    EXPECT_EQ(labels.join(","), "View / Print PDF,Convert to Invoice,Edit,Delete");
    // Closed before the next key, which is meant for the list and not for the popup.
    menu->close();
    // Delete on the current card asks first.
    (void)row;
    rowOf("dc_1");
    QTest::keyClick(list(), Qt::Key_Delete);
    EXPECT_TRUE(overlayNamed("confirmDeleteDialog"));
}

TEST_F(TransactionsScreenTest, HeaderButtonsOpenThePaymentDialogAndTheEditorOfTheMode) {
    for (bool purchase : {false, true}) {
        open(purchase);
        QTest::mouseClick(child<QPushButton>(screen.get(), "paymentButton"), Qt::LeftButton);
        // Both buttons are pressed in each mode, so index 0 of the recorded calls belongs to sales
        // and index 1 to purchases.
        QTest::mouseClick(child<QPushButton>(screen.get(), "newDocumentButton"), Qt::LeftButton);
    }
    ASSERT_EQ(calls.payments.size(), 2u);
    EXPECT_EQ(calls.payments[0].paymentType, "payment_in");
    EXPECT_EQ(calls.payments[1].paymentType, "payment_out");
    // A payment from the header is not tied to a document, unlike one started from a card's
    // Settle.
    EXPECT_FALSE(calls.payments[0].document);
    ASSERT_EQ(calls.editors.size(), 2u);
    EXPECT_EQ(calls.editors[0].kind, DocType::saleInvoice);
    EXPECT_EQ(calls.editors[1].kind, DocType::purchaseBill);
}

TEST_F(TransactionsScreenTest, RunDueAutoBillsShowsOnlyOnRecurringAndCountsWhatItMade) {
    open(false);
    auto* run = child<QPushButton>(screen.get(), "runAutoBillsButton");
    // isVisibleTo() asks for the button's own state within the screen, whether or not the window
    // itself is on display.
    EXPECT_FALSE(run->isVisibleTo(screen.get()));
    // The chips count from 0, so number 9 is the tenth sales tab, Recurring.
    QTest::mouseClick(child<QPushButton>(screen.get(), "tabChip9"), Qt::LeftButton);
    EXPECT_EQ(screen->lists().filter().tab, TransactionTab::Recurring);
    ASSERT_TRUE(run->isVisibleTo(screen.get()));
    const auto before = store->documents().size();
    QTest::mouseClick(run, Qt::LeftButton);
    // The two are inv_3 and pb_1: the run covers a recurring purchase bill even when started from
    // the sales screen.
    EXPECT_EQ(screen->lastMessage(), "Generated 2 recurring invoice(s)");
    EXPECT_EQ(store->documents().size(), before + 2);
    // Nothing is due any more: the count 0 is said all the same.
    QTest::mouseClick(run, Qt::LeftButton);
    // For this to hold, the first run must leave neither the two sources nor the documents made
    // from them due.
    EXPECT_EQ(screen->lastMessage(), "Generated 0 recurring invoice(s)");
    EXPECT_EQ(store->documents().size(), before + 2);
}

TEST_F(TransactionsScreenTest, TypingASearchFiltersTheListAndAnEmptyTabOffersToCreate) {
    open(false);
    // Only the credit note matches, through the label of its kind.
    QTest::keyClicks(child<QLineEdit>(screen.get(), "searchField"), "cr note");
    settle();
    EXPECT_EQ(list()->model()->rowCount(), 1);
    EXPECT_EQ(screen->lists().documentAt(0)->id, "cn_1");
    // The search stays in force, and a credit note is no sale invoice, so this tab comes up empty
    // although the books hold four invoices.
    QTest::mouseClick(child<QPushButton>(screen.get(), "tabChip1"), Qt::LeftButton);  // Sale Invoices
    settle();
    auto* empty = child<EmptyStateView>(screen.get(), "emptyList");
    ASSERT_TRUE(empty && empty->isVisibleTo(screen.get()));
    EXPECT_EQ(empty->title(), "No documents in Sale Invoices");
    // The empty page takes the list's place; the two are not shown together.
    EXPECT_FALSE(list()->isVisibleTo(screen.get()));
    QTest::mouseClick(empty->actionButton(), Qt::LeftButton);
    ASSERT_EQ(calls.editors.size(), 1u);
    EXPECT_EQ(calls.editors[0].kind, DocType::saleInvoice);
}

TEST_F(TransactionsScreenTest, AnEmptyPaymentTabOffersToRecordOne) {
    open(true);
    // The seeded books contain no payments, so this tab is empty without any search.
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

TEST_F(TransactionsScreenTest, TheCurrentCardFollowsItsDocumentThroughAStoreChange) {
    open(false);
    // The oldest sales document, so a selection that fell back to the first row would be noticed.
    rowOf("inv_1");
    AppStore::PaymentRequest pay;
    pay.type = "payment_in";
    pay.partyId = "p_1";
    pay.amount = 700;
    pay.paymentMode = "Cash";
    // The link allots the whole 700 to inv_1, which equals its total, so the invoice becomes paid.
    // An unlinked payment names no document to clear.
    pay.linkedDocIds.insert("inv_1", 700);
    store->recordPayment(pay);
    settle();
    ASSERT_TRUE(screen->currentDocument());
    EXPECT_EQ(screen->currentDocument()->id, "inv_1");
    EXPECT_EQ(screen->currentDocument()->status, "paid");
    // The row is asked for again after the change; with nothing left to pay, Settle must be gone
    // from that card.
    EXPECT_FALSE(list()->actionRect(list()->currentIndex().row(), DocumentCardAction::Settle).isValid());
}

TEST_F(TransactionsScreenTest, TheShellBuildsBothListsFromTheRegistry) {
    QWidget host;
    // Each view has both a parent and a unique_ptr. This works because the pointers are declared
    // after the host: the views are destroyed first and take themselves off its list of children.
    std::unique_ptr<QWidget> sales(createModuleView(ModuleId::Sales, *store, &host));
    std::unique_ptr<QWidget> purchases(createModuleView(ModuleId::Purchases, *store, &host));
    EXPECT_EQ(sales->objectName(), "salesScreen");
    EXPECT_EQ(purchases->objectName(), "purchasesScreen");
    // The same positions as "Sales & Bills" and "Purchase & Exp" in the module list, counted from
    // 0.
    EXPECT_EQ(sales->property("moduleIndex").toInt(), 3);
    EXPECT_EQ(purchases->property("moduleIndex").toInt(), 5);
}

TEST_F(TransactionsScreenTest, PictureInTheShell) {
    QWidget host;
    AppTheme::applyTo(&host, AppTheme::light());
    host.resize(1280, 800);
    // Owned by the host, which deletes it at the end of the test while the fixture's store is
    // still there.
    auto* shell = new AppShell(*store, &host);
    shell->resize(host.size());
    host.show();
    // The module is chosen through the store and not on the shell, so finding the screen below
    // also shows that the shell follows the store's index.
    store->setNavIndex(navIndexOf(ModuleId::Sales));
    settle();
    EXPECT_TRUE(shell->findChild<TransactionsScreen*>());
    EXPECT_TRUE(host.grab().save(screenGalleryDir() + QStringLiteral("/transactions_in_shell.png")));
}

// What a person sees at each width: every card and tile drawn inside the list's viewport, its
// parts inside it, its amounts and number with room for their whole text, cards 10 apart and
// tiles 8 apart, and no sideways scrolling.
class TransactionsGeometry : public TransactionsScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(TransactionsGeometry, CardsAndTilesLieInsideTheViewport) {
    using T = DocumentCardDelegate::Text;
    const int width = GetParam();
    AppStore::PaymentRequest pay;
    pay.type = "payment_in";
    pay.partyId = "p_1";
    // A long amount and a long reference test the tile at the narrowest width, where the title and
    // the amount compete for room.
    pay.amount = 123456.75;
    pay.paymentMode = "Bank Transfer";
    pay.referenceNo = "UTR4488120001";
    store->recordPayment(pay);
    for (bool purchase : {false, true}) {
        open(purchase, width);
        auto* cards = list();
        ASSERT_TRUE(cards->isVisible());
        const QRect port = cards->viewport()->rect();
        // The list's corner is mapped into the screen's coordinates first, since its own rectangle
        // starts at 0,0.
        EXPECT_TRUE(screen->rect().contains(QRect(cards->mapTo(screen.get(), QPoint(0, 0)), cards->size())));
        EXPECT_FALSE(cards->horizontalScrollBar()->isVisible());
        int drawn = 0;
        for (int row = 0; row < screen->lists().shownCount(); ++row) {
            const auto g = cards->geometryOf(row);
            // Cards scrolled out of view are skipped. The count keeps this from passing with
            // nothing checked: at least two cards must have been in view.
            if (!g.card.intersects(port)) continue;
            ++drawn;
            const auto doc = screen->lists().documentAt(row);
            const auto facts = DocumentCardFacts::of(*doc);
            const std::string id = doc->id.toStdString();
            EXPECT_GE(g.card.left(), port.left()) << id;
            // right() is the last pixel inside a QRect, so being equal to the viewport's right
            // edge still fits.
            EXPECT_LE(g.card.right(), port.right()) << id;
            for (const QRect& part : {g.number, g.total, g.pills, g.detail}) EXPECT_TRUE(g.card.contains(part)) << id;
            for (const auto& [action, rect] : g.actions) EXPECT_TRUE(g.card.contains(rect)) << id;
            // Measured with the delegate's own font: a rectangle at least as wide as the text
            // means the amount need not be cut short.
            EXPECT_GE(g.total.width(), QFontMetrics(DocumentCardDelegate::fontOf(T::Total)).horizontalAdvance(facts.totalText)) << id;
            EXPECT_GE(g.number.width(), QFontMetrics(DocumentCardDelegate::fontOf(T::Number)).horizontalAdvance(doc->docNumber)) << id;
            EXPECT_FALSE(g.number.intersects(g.total)) << id;
            // The due shares the card with the pills and the detail line, so it must overlap
            // neither. Without a due there is no rectangle to compare.
            if (facts.hasDue) {
                EXPECT_TRUE(g.card.contains(g.due)) << id;
                EXPECT_GE(g.due.width(), QFontMetrics(DocumentCardDelegate::fontOf(T::Due)).horizontalAdvance(facts.dueText)) << id;
                EXPECT_FALSE(g.due.intersects(g.pills)) << id;
                EXPECT_FALSE(g.due.intersects(g.detail)) << id;
            }
            if (row + 1 < screen->lists().shownCount()) {
                const auto next = cards->geometryOf(row + 1);
                // bottom() is the last row of pixels, hence the extra 1: a card from 0 to 99
                // followed by one at 110 gives 110 - 99 - 1 = 10.
                EXPECT_EQ(next.card.top() - g.card.bottom() - 1, DocumentCardDelegate::gap) << id;
            }
        }
        EXPECT_GE(drawn, 2);

        screen->selectTab(purchase ? TransactionTab::PaymentOut : TransactionTab::PaymentIn);
        settle();
        auto* tiles = screen->paymentList();
        // The one payment recorded is incoming, so the purchase pass ends here and the tiles are
        // measured in the sales pass.
        if (screen->lists().shownCount() == 0) continue;
        ASSERT_TRUE(tiles->isVisible());
        EXPECT_FALSE(tiles->horizontalScrollBar()->isVisible());
        const QRect tilePort = tiles->viewport()->rect();
        for (int row = 0; row < screen->lists().shownCount(); ++row) {
            const auto g = tiles->geometryOf(row);
            const auto facts = PaymentTileFacts::of(*screen->lists().paymentAt(row));
            EXPECT_GE(g.tile.left(), tilePort.left());
            EXPECT_LE(g.tile.right(), tilePort.right());
            for (const QRect& part : {g.badge, g.title, g.detail, g.amount}) EXPECT_TRUE(g.tile.contains(part));
            // The badge must stay square at every width tested.
            EXPECT_EQ(g.badge.width(), g.badge.height());
            EXPECT_GE(g.amount.width(), QFontMetrics(PaymentTileDelegate::fontOf(PaymentTileDelegate::Text::Amount))
                                            .horizontalAdvance(facts.amountText));
            EXPECT_FALSE(g.title.intersects(g.amount));
            if (row + 1 < screen->lists().shownCount()) {
                EXPECT_EQ(tiles->geometryOf(row + 1).tile.top() - g.tile.bottom() - 1, PaymentTileDelegate::gap);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, TransactionsGeometry, ::testing::Values(1400, 900, 420));

TEST_F(TransactionsScreenTest, CardHeightsFollowTheWidth) {
    open(false, 1400);
    const int wide = list()->geometryOf(0).card.height();
    // The same screen is resized, not opened again, so the heights have to be worked out anew for
    // rows already laid out.
    screen->resize(420, 860);
    settle();
    const int narrow = list()->geometryOf(0).card.height();
    // Narrow, the actions go under the party line and may wrap.
    EXPECT_GT(narrow, wide);
    // The view's row is the card plus the gap below it, so a row height left over from the wide
    // layout would show up here.
    EXPECT_EQ(list()->visualRect(list()->model()->index(0, 0)).height(), narrow + DocumentCardDelegate::gap);
    EXPECT_LE(list()->geometryOf(0).card.right(), list()->viewport()->rect().right());
}

struct PictureCase {
    const char* name;
    bool purchaseMode;
    int width;
    bool dark;
    // An index into the tabs of the mode, with 0 for All. The payment pictures use 8 for Payment
    // In on sales and 5 for Payment Out on purchases.
    int tab = 0;
};

// Needs none of the recorders above, as nothing is pressed: each case makes its own store and
// screen.
class TransactionsPictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(TransactionsPictures, GrabsTheList) {
    const auto& c = GetParam();
    auto store = loadedStore();
    seedTransactionBooks(*store);
    AppStore::PaymentRequest pay;
    // The payment follows the mode in both type and party, so the payment tab pictured has a tile
    // to show.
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
    // The number is used without a range check, so a case must stay within the tabs of its own
    // mode: 0 to 9 for sales, 0 to 5 for purchases.
    screen.selectTab(TransactionsModel::tabsFor(c.purchaseMode)[std::size_t(c.tab)]);
    settle();
    screen.selectRow(1);
    settle();
    // The case name becomes part of the file name, so two cases with one name would overwrite each
    // other's picture.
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
                                           PictureCase{"sales_payments_desktop_light", false, 1400, false, 8},
                                           PictureCase{"sales_payments_tablet_dark", false, 900, true, 8},
                                           PictureCase{"sales_payments_phone_light", false, 420, false, 8},
                                           PictureCase{"sales_payments_phone_dark", false, 420, true, 8},
                                           PictureCase{"purchases_payments_tablet_light", true, 900, false, 5},
                                           PictureCase{"purchases_payments_desktop_dark", true, 1400, true, 5},
                                           PictureCase{"purchases_payments_phone_light", true, 420, false, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
