/*
 * Calls the entry points as the rest of the program would and checks what reaches the editor, the
 * store and the payment handler. An editor test opens a page over a loaded store, lets events
 * settle, finds the page among the window's children, then saves and reads the store back. Closed
 * pages may linger until deferred deletes are sent, so those are flushed before the next step. The
 * handlers outlive a single test, so each test resets them before or after use.
 */
#include <gtest/gtest.h>

#include <QPointer>

#include "screen_test_store.h"
#include "screens/documents/create_document_screen.h"
#include "screens/documents/editor_test_backend.h"
#include "screens/entry_points.h"

// The shell's new-document entry must reach the real editor, reading and saving through the store.
TEST(EntryPoints, NewDocumentOpensTheEditorOverTheStore) {
    EntryPoints::resetHandlers();
    auto store = loadedStore();
    QWidget window;
    window.resize(1200, 800);
    window.show();
    EntryPoints::openDocumentEditor(&window, DocType::saleInvoice, *store);
    settle();
    // QPointer turns null when the page is destroyed, which lets the last check see the deletion;
    // a plain pointer would be left dangling.
    QPointer<CreateDocumentScreen> editor = window.findChild<CreateDocumentScreen*>();
    ASSERT_TRUE(editor);
    editor->save(false);  // no lines: refused, nothing stored
    EXPECT_EQ(editor->transientMessage(), "Please add at least one item line");
    EXPECT_TRUE(store->documents().empty());
    editor->leave();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(editor);  // the page and its store view are gone together
}

namespace {

// The newest child comes last, so this returns the page opened most recently, or null when there
// is none.
CreateDocumentScreen* openedEditor(QWidget& window) {
    settle();
    auto editors = window.findChildren<CreateDocumentScreen*>();
    return editors.isEmpty() ? nullptr : editors.last();
}

void closeAll(QWidget& window) {
    // findChildren() returns its own list, so closing pages does not disturb the loop. The flush
    // below keeps a later openedEditor() from finding an old page.
    for (auto* editor : window.findChildren<CreateDocumentScreen*>()) editor->close();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

// A party's "New Sale" starts with the party chosen; the document's card edit saves over that
// same document instead of adding a second one.
TEST(EntryPoints, EditOpenedThroughTheEntryPointSavesOverTheSameDocument) {
    EntryPoints::resetHandlers();
    auto store = loadedStore();
    // Only the party's id is passed to the entry point, so the record has to be in the store
    // before the page opens.
    store->saveParty(makeParty("p1", "Sunrise Books", "customer"));
    store->saveItem(makeItem("i1", "Notebook A5", 100));
    QWidget window;
    window.resize(1200, 800);
    window.show();

    EntryPoints::newDocumentForParty(&window, DocType::saleInvoice, QStringLiteral("p1"), *store);
    CreateDocumentScreen* editor = openedEditor(window);
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->model().isEdit());
    EXPECT_EQ(editor->model().partyId(), std::optional<QString>(QStringLiteral("p1")));
    editor->model().addCatalogItem(*store->items().front());
    editor->save(false);
    ASSERT_EQ(store->documents().size(), 1u);
    // This is a copy, because the second save replaces the stored record and the checks below need
    // the earlier values.
    const BusinessDocument first = *store->documents().front();
    EXPECT_EQ(first.partyId, "p1");
    closeAll(window);

    EntryPoints::editDocument(&window, first, *store);
    editor = openedEditor(window);
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->model().isEdit());
    editor->model().setLineQty(0, QStringLiteral("3"));
    editor->save(false);
    ASSERT_EQ(store->documents().size(), 1u) << "the edit replaced the document";
    const BusinessDocument edited = *store->documents().front();
    // The same id shows that the document was replaced, and the same number shows that the edit
    // did not take a new one.
    EXPECT_EQ(edited.id, first.id);
    EXPECT_EQ(edited.docNumber, first.docNumber);
    EXPECT_DOUBLE_EQ(edited.items.at(0).qty, 3);
    EXPECT_GT(edited.grandTotal, first.grandTotal);
    closeAll(window);
}

// The payment entry points carry the chosen document or party to the dialog's handler.
TEST(EntryPoints, PaymentRequestsCarryTheChosenDocumentOrParty) {
    std::vector<EntryPoints::PaymentRequest> seen;
    EntryPoints::handlers().showPaymentDialog = [&](QWidget*, AppStore&, const EntryPoints::PaymentRequest& r) {
        seen.push_back(r);
    };
    auto store = loadedStore();
    BusinessDocument doc;
    doc.id = QStringLiteral("doc_1");
    doc.partyId = QStringLiteral("p1");
    EntryPoints::showPaymentDialog(nullptr, *store, QStringLiteral("payment_in"));
    EntryPoints::showPaymentDialog(nullptr, *store, EntryPoints::PaymentRequest{QStringLiteral("payment_in"), doc, {}});
    EntryPoints::showPaymentDialog(nullptr, *store,
                                   EntryPoints::PaymentRequest{QStringLiteral("payment_out"), {}, QStringLiteral("p2")});
    // The handler refers to the local list, so it is removed before the first ASSERT, which could
    // end the test early and leave it pointing at a dead object.
    EntryPoints::resetHandlers();
    ASSERT_EQ(seen.size(), 3u);
    // The short form with only a payment type must arrive as a request with neither document nor
    // party.
    EXPECT_FALSE(seen[0].document);
    EXPECT_FALSE(seen[0].partyId);
    EXPECT_EQ(seen[1].document->id, "doc_1");
    EXPECT_EQ(seen[2].paymentType, "payment_out");
    EXPECT_EQ(seen[2].partyId, std::optional<QString>(QStringLiteral("p2")));
}
