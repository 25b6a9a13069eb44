#include <gtest/gtest.h>

#include <QPointer>

#include "screen_test_store.h"
#include "screens/documents/create_document_screen.h"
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
