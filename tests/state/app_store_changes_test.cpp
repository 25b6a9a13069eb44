/*
 * Edits a store through its public calls and listens to what it reports: which record ids of which
 * lists were added, changed or removed, or that a list was reset as a whole. A listener connected
 * once the setup is done collects the notices, and the tests read the last one right after the
 * call, which works because notices arrive during the call. The last two tests look at storage as
 * well, checking what a save writes and what is still owed after saves have failed.
 */
#include <gtest/gtest.h>

#include "state/doubles/book_rig.h"

namespace {
using Ids = std::vector<QString>;

// Every notice the store gave, in order: what changed, and whether `changed` came after it.
struct Notices {
    std::vector<StoreChange> changes;
    int plain = 0;
    bool plainAfterEach = true;

    // Both lambdas keep this, so the object has to stay where it is for as long as the store can
    // emit.
    explicit Notices(AppStore& store) {
        QObject::connect(&store, &AppStore::recordsChanged, [this](const StoreChange& c) {
            // The new change is not stored yet, so size() counts the earlier ones and plain must
            // have caught up with it: on the second notice both must be 1. The last notice has no
            // successor to check it, so a test compares plain as well.
            if (int(changes.size()) != plain) plainAfterEach = false;
            changes.push_back(c);
        });
        QObject::connect(&store, &AppStore::changed, [this] { ++plain; });
    }
    // Needs at least one notice: back() on an empty vector is undefined.
    const StoreChange& last() const { return changes.back(); }
};

// The lists an operation touched, by name, to check that nothing else is reported.
std::vector<StoreList> touched(const StoreChange& c) {
    std::vector<StoreList> out;
    for (int i = 0; i < storeListCount; ++i)
        if (!c.lists[std::size_t(i)].empty()) out.push_back(StoreList(i));
    // Lists come out in the order of the enum, not of the edits, so expected values must be
    // written in that order too; settings and firmSwitched do not show up here.
    return out;
}
}  // namespace

TEST(StoreChanges, ANewSaleNamesItsDocumentAndTheStockItMoved) {
    BookRig book;
    book.item("it_1", 10);
    Notices notices(book.store());
    book->saveDocument(BookRig::document("doc_1", DocType::saleInvoice, {BookRig::line("it_1", 3)}));
    ASSERT_EQ(notices.changes.size(), 1u);
    EXPECT_EQ(notices.plain, 1);
    EXPECT_TRUE(notices.plainAfterEach);
    const auto& c = notices.last();
    EXPECT_EQ(c[StoreList::documents].added, Ids{"doc_1"});
    EXPECT_TRUE(c[StoreList::documents].changed.empty());
    EXPECT_EQ(c[StoreList::items].changed, Ids{"it_1"});
    EXPECT_EQ(touched(c), (std::vector<StoreList>{StoreList::items, StoreList::documents}));
    EXPECT_FALSE(c.firmSwitched);
}

TEST(StoreChanges, AnEditAndADeletionNameTheirRecord) {
    BookRig book;
    Notices notices(book.store());
    auto doc = book->saveDocument(BookRig::document("doc_1", DocType::saleInvoice, {}));
    doc.notes = QStringLiteral("edited");
    book->saveDocument(doc);
    EXPECT_EQ(notices.last()[StoreList::documents].changed, Ids{"doc_1"});
    EXPECT_TRUE(notices.last()[StoreList::documents].added.empty());
    book->deleteDocument("doc_1");
    EXPECT_EQ(notices.last()[StoreList::documents].removed, Ids{"doc_1"});
    EXPECT_EQ(touched(notices.last()), (std::vector<StoreList>{StoreList::documents}));
}

TEST(StoreChanges, SettingsAndAnotherFirmAreSaidAsSuch) {
    BookRig book;
    Notices notices(book.store());
    book->toggleThemeMode();
    EXPECT_TRUE(notices.last().settings);
    EXPECT_TRUE(touched(notices.last()).empty());
    FirmProfile firm = *book->activeFirm();
    firm.name = "Renamed";
    book->saveFirm(firm);
    EXPECT_EQ(notices.last()[StoreList::firms].changed, Ids{firm.id});
    EXPECT_FALSE(notices.last().firmSwitched);
    // A new firm becomes the active one: every list of the firm shown is another.
    FirmProfile other = firm;
    other.id = "firm_2";
    other.name = "Second";
    book->saveFirm(other);
    EXPECT_TRUE(notices.last().firmSwitched);
    EXPECT_TRUE(notices.last()[StoreList::documents].reset);
    book->switchFirm(firm.id);
    EXPECT_TRUE(notices.last().firmSwitched);
    EXPECT_TRUE(notices.last()[StoreList::payments].reset);
    // Navigation alone changes nothing.
    book->setNavIndex(3);
    // A notice has to come even so: without one, last() would still be the firm switch above.
    EXPECT_TRUE(notices.last().empty());
}

TEST(StoreChanges, AReplacedDataSetResetsItsLists) {
    BookRig book;
    book->saveDocument(BookRig::document("doc_1", DocType::saleInvoice, {}));
    const std::string text = book->snapshotText();
    Notices notices(book.store());
    ASSERT_TRUE(book->importBackupJson(QString::fromStdString(text)));
    EXPECT_TRUE(notices.last()[StoreList::documents].reset);
}

TEST(StoreChanges, ANewSaleGoesIntoTheListInPlaceAndWritesOnlyItself) {
    BookRig book;
    book->saveDocument(BookRig::document("doc_1", DocType::saleInvoice, {}));
    const auto* list = &book->data().documents.rows();
    book->saveDocument(BookRig::document("doc_2", DocType::saleInvoice, {}));
    // Neither the saved books nor anything else shares the list: no copy of every record.
    EXPECT_EQ(&book->data().documents.rows(), list);
    EXPECT_EQ(book.rig.books->writeLog().lastWritten, (Ids{"documents:doc_2"}));
}

TEST(StoreChanges, EditsMadeWhileSavesFailAreAllWrittenByTheNextSave) {
    BookRig book;
    book.item("it_1", 10);
    auto kept = book->saveDocument(BookRig::document("doc_keep", DocType::saleInvoice, {BookRig::line("it_1", 1)}));
    book->saveDocument(BookRig::document("doc_gone", DocType::saleInvoice, {}));
    book.rig.books->failWritesWith("disk full");
    book->saveDocument(BookRig::document("doc_new", DocType::saleInvoice, {BookRig::line("it_1", 2)}));
    // Added and deleted again before any write succeeded, so the later save must leave no trace of
    // it, while doc_gone was stored already and needs a real deletion.
    book->saveDocument(BookRig::document("doc_brief", DocType::saleInvoice, {}));
    book->deleteDocument("doc_brief");
    book->deleteDocument("doc_gone");
    kept.notes = QStringLiteral("edited while failing");
    book->saveDocument(kept);
    ASSERT_TRUE(book->saveError());
    book.rig.books->failWritesWith({});
    // The theme touches no record; it is here to set off a save, which must carry all the edits
    // held back so far.
    book->toggleThemeMode();
    ASSERT_FALSE(book->saveError());
    const DataSet read = book.rig.books->readAll();
    Ids ids;
    for (const auto& d : read.documents) ids.push_back(d->id);
    EXPECT_EQ(ids, (Ids{"doc_keep", "doc_new"}));
    EXPECT_EQ(read.documents[0]->notes, "edited while failing");
    ASSERT_TRUE(read.items.find("it_1"));
    // 10 at the start, less 1 for doc_keep and 2 for doc_new; the two deleted documents had no
    // lines.
    EXPECT_DOUBLE_EQ(read.items.find("it_1")->currentStock, 7);
    EXPECT_EQ(Snapshot::writeText(read, StoreRig::savedStamp), Snapshot::writeText(book->data(), StoreRig::savedStamp));
}
