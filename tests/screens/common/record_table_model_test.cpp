/*
 * Checks how records of the store become table rows, and how those rows follow later changes. The
 * TableModel fixture fills a store with four sales and one purchase bill, lays a RecordTableModel
 * over its documents with a rule that keeps sales, and puts a TableFilterProxy on top. A change
 * therefore travels from the store to the model to the proxy, and the tests look at the last two.
 * Two parameterised suites cover what is shown and which signals are sent. The ComputedTableModel
 * tests use RowTableModel instead, whose rows are set directly or computed again when a key taken
 * from the store changes.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <functional>
#include <ostream>

#include "../screen_test_store.h"
#include "screens/common/record_table_model.h"
#include "screens/common/table_filter_proxy.h"
#include "utils/clock.h"
#include "gst/gst_calculator.h"

namespace {

using Doc = BusinessDocument;
// Later than the four fixture sales, which fall on 1 to 4 March at 9:00.
DateTime today() { return DateTime::local(2026, 3, 5, 10, 30); }

// Sales of the active firm: number, party, total, status, day of March.
struct SaleRow {
    const char* number;
    const char* party;
    double total;
    const char* status;
    int day;
};
// Chosen so that the wrong comparison gives a visibly wrong order. As numbers the totals run 75.5,
// 500, 2000, 12000; as text they would run exactly the other way. The two Asha names differ in
// case alone, which makes them a tie when case is ignored. The days rise with the list, so newest
// first is INV-10, INV-3, INV-2, INV-1.
const SaleRow fixtureSales[] = {
    {"INV-1", "Asha Stores", 500, "paid", 1},
    {"INV-2", "Bharat Traders", 12000, "unpaid", 2},
    {"INV-3", "asha stores", 75.5, "partial", 3},
    {"INV-10", "City, School", 2000, "unpaid", 4},
};

// Builds a one-line document from a row. It sets neither the grand total nor the status; the tests
// read both back from the saved document. The id is "doc_" plus the number, and tests find
// documents by it, as in "doc_INV-1".
BusinessDocument sale(const SaleRow& s) {
    BusinessDocument d;
    d.id = QStringLiteral("doc_") + s.number;
    d.docNumber = s.number;
    d.docType = DocType::saleInvoice;
    d.date = DateTime::local(2026, 3, s.day, 9);
    d.partyName = s.party;
    d.items.resize(1);
    d.items[0].id = QStringLiteral("line_1");
    d.items[0].name = QStringLiteral("Goods");
    d.items[0].qty = 1;
    d.items[0].rate = s.total;
    // Fills in the line's calculated fields from its quantity and rate, so it has to come after
    // both are set.
    d.items[0] = GstCalculator::calculateLine(d.items[0], false, false);
    // The store derives the status from what was paid.
    const QString status = s.status;
    // A "partial" row pays half, so INV-3 has 37.75 of its 75.5 paid. A status other than "paid"
    // or "partial" pays nothing.
    d.paidAmount = status == "paid" ? s.total : status == "partial" ? s.total / 2 : 0;
    return d;
}

// The position of each column must match the Column enum below, which the tests use to address
// cells. The total leaves out the argument for red negatives, and the cell test checks that this
// means off.
std::vector<TableColumn<Doc>> documentColumns() {
    using C = TableColumns<Doc>;
    return {
        C::text("Doc No", [](const Doc& d) { return d.docNumber; }),
        C::text("Party", [](const Doc& d) { return d.partyName; }),
        C::date("Date", [](const Doc& d) { return d.date; }),
        C::amount("Total", [](const Doc& d) { return d.grandTotal; }),
        C::status("Status", [](const Doc& d) { return d.status; }, [](const Doc& d) { return d.isOverdue(); }),
    };
}
// Positions in documentColumns(), so the two must be changed together.
enum Column { NumberCol, PartyCol, DateCol, TotalCol, StatusCol };

// Takes the base class so that the same helper reads the model in its own order and the proxy in
// its filtered and sorted order.
QStringList shownNumbers(const QAbstractItemModel& model) {
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r) out << model.index(r, NumberCol).data().toString();
    return out;
}

class TableModel : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is fixed before the store is loaded, so that whatever reads the time from here
        // on sees the same moment.
        AppClock::setForTesting([] { return today(); });
        store = loadedStore();
        for (const auto& s : fixtureSales) store->saveDocument(sale(s));
        // Not a sale: kept out by the model's own scope.
        auto bill = sale({"PB-1", "Paper Mills", 900, "unpaid", 2});
        // The sale is turned into a purchase after it is built. The store then holds five
        // documents while the model shows four, which lets the tests see the keep rule at work.
        bill.docType = DocType::purchaseBill;
        store->saveDocument(bill);
        model = std::make_unique<RecordTableModel<Doc>>(*store, &AppStore::documents, documentColumns());
        model->setKeep([](const Doc& d) { return d.docType == DocType::saleInvoice; });
        proxy.setSourceModel(model.get());
    }
    // The override is shared by the whole process, so it is taken away again lest it reach tests
    // that run later.
    void TearDown() override { AppClock::setForTesting({}); }

    // Declared in the order of dependence. Destruction runs backwards: the proxy goes before the
    // model it reads, and the model before the store.
    std::unique_ptr<AppStore> store;
    std::unique_ptr<RecordTableModel<Doc>> model;
    TableFilterProxy proxy;
};

// ---- Rows, search, filters and sorting, as a table of cases.

struct ViewCase {
    // An empty filter function means no row filter, and an empty column list means that the search
    // looks in all columns. The expected numbers are in shown order, so they check both which rows
    // appear and where.
    const char* name;
    const char* search;
    QList<int> searchColumns;
    int sortColumn;  // -1: the model's order
    Qt::SortOrder order;
    std::function<bool(const Doc&)> filter;
    QStringList shown;
};
// Lets a failing case be printed by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const ViewCase& c) { return os << c.name; }

class TableModelView : public TableModel, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(TableModelView, ShowsTheRowsTheSearchFilterAndSortAsk) {
    const auto& c = GetParam();
    proxy.setSearchColumns(c.searchColumns);
    // The proxy passes the row number of the source model, hence the lookup in model and not in
    // proxy. The filter is copied into the lambda.
    if (c.filter) proxy.setRowFilter([this, f = c.filter](int row) { return f(model->row(row)); });
    proxy.setSearchText(QString::fromUtf8(c.search));
    // With -1 the proxy is never told to sort, so the rows must come out as the model holds them.
    if (c.sortColumn >= 0) proxy.sort(c.sortColumn, c.order);
    EXPECT_EQ(shownNumbers(proxy), c.shown);
}

// Some expectations need a closer look. "asha " matches because a blank follows the word inside
// the name, while "stores " finds nothing because the names end there. Sorting by party ties INV-3
// with INV-1, and INV-3 stays ahead as it was in the model. In the combined case each party
// contains an "s", so the search drops nobody; the filter removes the paid INV-1, and the totals
// 75.5, 2000 and 12000 give INV-3, INV-10, INV-2.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableModelView,
    ::testing::Values(
        ViewCase{"NewestFirstAsTheStoreHandsThemOut", "", {}, -1, Qt::AscendingOrder, {},
                 {"INV-10", "INV-3", "INV-2", "INV-1"}},
        ViewCase{"SearchIgnoresCase", "ASHA", {PartyCol}, -1, Qt::AscendingOrder, {}, {"INV-3", "INV-1"}},
        ViewCase{"SearchKeepsItsBlanks", "asha ", {PartyCol}, -1, Qt::AscendingOrder, {}, {"INV-3", "INV-1"}},
        ViewCase{"SearchWithTrailingBlankMatchesNoEndOfText", "stores ", {PartyCol}, -1, Qt::AscendingOrder, {}, {}},
        ViewCase{"SearchOnlyInTheChosenColumns", "inv-1", {PartyCol}, -1, Qt::AscendingOrder, {}, {}},
        ViewCase{"SearchInAllColumnsWhenNoneChosen", "unpaid", {}, -1, Qt::AscendingOrder, {}, {"INV-10", "INV-2"}},
        ViewCase{"SearchFindsTheShownAmountText", "12,000", {}, -1, Qt::AscendingOrder, {}, {"INV-2"}},
        ViewCase{"SortByAmountIsNumericNotTextual", "", {}, TotalCol, Qt::AscendingOrder, {},
                 {"INV-3", "INV-1", "INV-10", "INV-2"}},
        ViewCase{"SortByAmountDescending", "", {}, TotalCol, Qt::DescendingOrder, {},
                 {"INV-2", "INV-10", "INV-1", "INV-3"}},
        ViewCase{"SortByDateFollowsTheMomentNotTheText", "", {}, DateCol, Qt::AscendingOrder, {},
                 {"INV-1", "INV-2", "INV-3", "INV-10"}},
        ViewCase{"SortByTextIgnoresCaseAndKeepsTiesInOrder", "", {}, PartyCol, Qt::AscendingOrder, {},
                 {"INV-3", "INV-1", "INV-2", "INV-10"}},
        ViewCase{"FilterAndSearchTogether", "s", {PartyCol}, TotalCol, Qt::AscendingOrder,
                 [](const Doc& d) { return d.status != "paid"; }, {"INV-3", "INV-10", "INV-2"}},
        ViewCase{"FilterAlone", "", {}, -1, Qt::AscendingOrder, [](const Doc& d) { return d.grandTotal > 1000; },
                 {"INV-10", "INV-2"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- What each cell hands the view and its delegates.

TEST_F(TableModel, CellsCarryTextAlignmentAndTheDelegatesRoles) {
    // Newest first: row 2 is INV-2, 12,000 unpaid.
    const QModelIndex total = model->index(2, TotalCol);
    // The shown text is formatted with the rupee sign, grouping and two decimals, while the Amount
    // and Sort roles carry the plain number. That is why a sort on this column can be numeric.
    EXPECT_EQ(total.data().toString(), QStringLiteral("₹12,000.00"));
    EXPECT_EQ(total.data(TableRoles::Amount).toDouble(), 12000);
    EXPECT_EQ(total.data(TableRoles::Sort).toDouble(), 12000);
    EXPECT_FALSE(total.data(TableRoles::NegativeInRed).toBool());
    EXPECT_EQ(Qt::Alignment(total.data(Qt::TextAlignmentRole).toInt()), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(Qt::Alignment(model->index(2, PartyCol).data(Qt::TextAlignmentRole).toInt()), Qt::AlignLeft | Qt::AlignVCenter);
    // Day first: 2 March 2026.
    EXPECT_EQ(model->index(2, DateCol).data().toString(), QStringLiteral("02/03/26"));
    const QModelIndex status = model->index(2, StatusCol);
    // The view shows a readable label, while the Status role keeps the stored word for the
    // delegate.
    EXPECT_EQ(status.data().toString(), QStringLiteral("Unpaid"));
    EXPECT_EQ(status.data(TableRoles::Status).toString(), QStringLiteral("unpaid"));
    // Columns of another kind answer the Status role with an invalid value, not with an empty
    // string.
    EXPECT_FALSE(model->index(2, PartyCol).data(TableRoles::Status).isValid());
    EXPECT_EQ(model->headerData(TotalCol, Qt::Horizontal).toString(), QStringLiteral("Total"));
    EXPECT_EQ(model->columnCount(), 5);
    // Record numbers follow the model's rows, so row 2 here is the same document as in the indexes
    // above.
    EXPECT_EQ(model->record(2)->docNumber, QStringLiteral("INV-2"));
}

// ---- Resets: only when most of the model's own rows changed; one record moves one row.

struct ResetCase {
    // The three row counts default to 0, so a case that leaves them out also claims that no such
    // row signal was sent.
    const char* name;
    std::function<void(AppStore&)> change;
    int resets;
    int rowsAfter;
    int inserted = 0;  // rows inserted, removed and changed without a reset
    int removed = 0;
    int updated = 0;
};
std::ostream& operator<<(std::ostream& os, const ResetCase& c) { return os << c.name; }

class TableModelReset : public TableModel, public ::testing::WithParamInterface<ResetCase> {};

// Makes one change to the store and compares the signals of the model with the expected numbers.
// The listeners are attached after SetUp, so the saves of the fixture are not counted.
TEST_P(TableModelReset, ResetsOnlyWhenItsRowsChanged) {
    const auto& c = GetParam();
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
    // These count rows, not signals. Both ends of a range are included, so a signal for rows 1 to
    // 3 adds 3 - 1 + 1 = 3, whether the model reports them together or singly.
    int inserted = 0, removed = 0, updated = 0;
    QObject::connect(model.get(), &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) { inserted += last - first + 1; });
    QObject::connect(model.get(), &QAbstractItemModel::rowsRemoved,
                     [&](const QModelIndex&, int first, int last) { removed += last - first + 1; });
    QObject::connect(model.get(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex& to) { updated += to.row() - from.row() + 1; });
    c.change(*store);
    EXPECT_EQ(resets.count(), c.resets);
    EXPECT_EQ(inserted, c.inserted);
    EXPECT_EQ(removed, c.removed);
    EXPECT_EQ(updated, c.updated);
    EXPECT_EQ(model->rowCount(), c.rowsAfter);
    // No search or filter is set here, so the proxy must end with exactly the model's rows.
    EXPECT_EQ(proxy.rowCount(), c.rowsAfter);
}

// The move case can be traced by hand. The rows start as INV-10, INV-3, INV-2, INV-1. Moving INV-1
// to 3 March at 12:00 puts it ahead of INV-3, which is at 9:00 that day, giving INV-10, INV-1,
// INV-3, INV-2. Rows 1 to 3 now hold other records, so 3 updates are expected and no insert or
// removal.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableModelReset,
    ::testing::Values(
        ResetCase{"ThemeToggleLeavesTheRows", [](AppStore& s) { s.toggleThemeMode(); }, 0, 4},
        ResetCase{"NewPartyLeavesTheRows",
                  [](AppStore& s) {
                      Party p;
                      p.id = "p_new";
                      p.name = "New";
                      s.saveParty(p);
                  },
                  0, 4},
        ResetCase{"PurchaseOutsideTheScopeRebuildsTheViewButNotTheRows",
                  [](AppStore& s) {
                      // This does change the store's documents, but the keep rule drops the bill,
                      // so the rows come out the same and no signal may follow.
                      auto bill = sale({"PB-2", "Mills", 10, "unpaid", 4});
                      bill.docType = DocType::purchaseBill;
                      s.saveDocument(bill);
                  },
                  0, 4},
        ResetCase{"NewSaleInsertsItsRow", [](AppStore& s) { s.saveDocument(sale({"INV-11", "New", 10, "unpaid", 5})); }, 0,
                  5, 1, 0, 0},
        ResetCase{"OlderNewSaleInsertsItsRowInPlace",
                  [](AppStore& s) { s.saveDocument(sale({"INV-0", "Old", 10, "unpaid", 1})); }, 0, 5, 1, 0, 0},
        ResetCase{"EditedSaleChangesItsRow",
                  [](AppStore& s) {
                      // Dereferencing makes a copy to edit; the store learns of the change through
                      // saveDocument. Index 0 is the newest sale, INV-10, and its date stays the
                      // same, so it keeps its place.
                      auto edited = *s.documents()[0];
                      edited.partyName = "Renamed";
                      s.saveDocument(edited);
                  },
                  0, 4, 0, 0, 1},
        ResetCase{"EditedSaleToAnotherDayMovesItsRow",
                  [](AppStore& s) {
                      // Looked up by id, because the position in the list depends on the dates.
                      auto edited = *s.data().documents.find("doc_INV-1");
                      edited.date = DateTime::local(2026, 3, 3, 12);
                      s.saveDocument(edited);
                  },
                  0, 4, 0, 0, 3},  // the rows between its old and new place change
        ResetCase{"DeletedSaleRemovesItsRow", [](AppStore& s) { s.deleteDocument("doc_INV-1"); }, 0, 3, 0, 1, 0},
        ResetCase{"UnknownDeleteLeavesTheRows", [](AppStore& s) { s.deleteDocument("doc_none"); }, 0, 4},
        ResetCase{"SwitchToAnEmptyFirmResetsOnce",
                  [](AppStore& s) {
                      FirmProfile other;
                      other.id = "firm_other";
                      other.name = "Other";
                      // Saving the firm and switching to it are counted together, and both may
                      // cause just one reset. The new firm has no documents, so the rows go from 4
                      // to 0.
                      s.saveFirm(other);
                      s.switchFirm("firm_other");
                  },
                  1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Search and sort are set first, so the proxy has to keep both up to date while the rows beneath
// it change. INV-1 falls from 500 to 100 and INV-12 arrives with 9000, so the matching rows in
// descending order are 9000, 100 and 75.5.
TEST_F(TableModel, ASortedSearchedProxyFollowsAReset) {
    proxy.setSearchColumns({PartyCol});
    proxy.setSearchText("asha");
    proxy.sort(TotalCol, Qt::DescendingOrder);
    auto edited = *store->data().documents.find("doc_INV-1");  // 500
    edited.items[0].rate = 100;
    // The line must be calculated again after the new rate; otherwise it would still carry the
    // amounts for 500.
    edited.items[0] = GstCalculator::calculateLine(edited.items[0], false, false);
    store->saveDocument(edited);
    store->saveDocument(sale({"INV-12", "Asha Stores", 9000, "unpaid", 6}));
    EXPECT_EQ(shownNumbers(proxy), (QStringList{"INV-12", "INV-1", "INV-3"}));
    EXPECT_EQ(proxy.index(1, TotalCol).data().toString(), QStringLiteral("₹100.00"));
}

TEST_F(TableModel, PassesQtsModelTesterThroughChanges) {
    // The testers listen to the signals and check the model rules of Qt at each one. In Fatal mode
    // the first broken rule ends the run, so the test has to survive every change below.
    QAbstractItemModelTester sourceTester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // With a sort and a search active, the proxy has to map rows through the changes instead of
    // passing them straight on.
    proxy.sort(TotalCol);
    proxy.setSearchText("a");
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
    store->saveDocument(sale({"INV-11", "Asha", 10, "unpaid", 5}));
    store->saveDocument(sale({"INV-0", "Asha", 10, "unpaid", 1}));
    auto edited = *store->data().documents.find("doc_INV-3");
    edited.partyName = "Asha Renamed";
    store->saveDocument(edited);
    // Reuses the copy that already has the new name, so this save changes the date alone. The row
    // moves from behind INV-10 to the top, since 6 March is now the latest day.
    edited.date = DateTime::local(2026, 3, 6, 9);
    store->saveDocument(edited);
    store->deleteDocument("doc_INV-2");
    store->deleteDocument("doc_INV-0");
    // Counted before the keep rule is replaced below, so the zero covers inserts, edits, a move
    // and deletions.
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(shownNumbers(*model), (QStringList{"INV-3", "INV-11", "INV-10", "INV-1"}));
    // An empty function lifts the scope: the four sales left plus the bill from SetUp make 5.
    model->setKeep({});
    EXPECT_EQ(model->rowCount(), 5);  // the purchase bill joins
}

// ---- Rows the screen computes.

struct Line {
    QString label;
    double amount = 0;
    // Gives the model a way to tell equal rows from changed ones, which the tests below depend on.
    bool operator==(const Line&) const = default;
};

std::vector<TableColumn<Line>> lineColumns() {
    using C = TableColumns<Line>;
    return {C::text("Particulars", [](const Line& l) { return l.label; }),
            C::amount("Amount", [](const Line& l) { return l.amount; }, true)};
}

// The second call passes equal rows and must stay silent. A shorter list then counts as a change.
TEST(ComputedTableModel, SetRowsResetsOnlyForOtherRows) {
    RowTableModel<Line> model(lineColumns());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.setRows({{"Cash", 10}, {"Bank", -5}});
    model.setRows({{"Cash", 10}, {"Bank", -5}});
    EXPECT_EQ(resets.count(), 1);
    model.setRows({{"Cash", 10}});
    EXPECT_EQ(resets.count(), 2);
    model.setRows({{"Bank", -5}});
    EXPECT_TRUE(model.index(0, 1).data(TableRoles::NegativeInRed).toBool());
    EXPECT_EQ(model.index(0, 1).data().toString(), QStringLiteral("-₹5.00"));
}

TEST(ComputedTableModel, FollowsTheStoreAndComputesOnlyWhenItsInputsChanged) {
    AppClock::setForTesting([] { return today(); });
    auto store = loadedStore();
    RowTableModel<Line> model(lineColumns());
    int computed = 0;
    // The first function gives a key for the inputs and the second computes the rows. The rows are
    // computed once straight away, then again when a store change brings a different key.
    model.follow(
        *store, [&] { return store->documents().identity(); },
        [&] {
            ++computed;
            double sum = 0;
            for (const auto& d : store->documents()) sum += d->grandTotal;
            return std::vector<Line>{{"Sales", sum}};
        });
    // Attached after follow(), so the first filling of the model is not counted.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    EXPECT_EQ(computed, 1);
    // The theme is not part of the documents, so the key stays the same and nothing is computed.
    store->toggleThemeMode();
    EXPECT_EQ(computed, 1);
    store->saveDocument(sale({"INV-1", "A", 250, "unpaid", 1}));
    EXPECT_EQ(computed, 2);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model.index(0, 1).data(TableRoles::Amount).toDouble(), 250);
    // An edit that keeps the sum: computed again, and no reset for equal rows.
    auto edited = *store->documents()[0];
    // Notes do not enter the sum, but the save still replaces the document and so changes the key.
    edited.notes = "Thanks";
    store->saveDocument(edited);
    EXPECT_EQ(computed, 3);
    EXPECT_EQ(resets.count(), 1);
    // This test has no fixture to restore the clock, so it does so itself.
    AppClock::setForTesting({});
}

}  // namespace

namespace {

TEST(ComputedTableModel, SearchLowerCasesTextBeyondAscii) {
    RowTableModel<Line> model(lineColumns());
    model.setRows({{"ÉCOLE Books", 1}, {"Lakshmi", 2}, {"శ్రీ Traders", 3}});
    TableFilterProxy proxy;
    proxy.setSourceModel(&model);
    proxy.setSearchColumns({0});
    // Each pair is a search text and the number of rows it must find. "école" and "ÉCOLE" both
    // find the first row, so accented letters are folded too; "s" occurs in all three labels.
    const std::pair<const char*, int> cases[] = {{"école", 1}, {"ÉCOLE", 1}, {"శ్రీ", 1}, {"TRADERS", 1}, {"s", 3}, {"x", 0}};
    for (const auto& [text, rows] : cases) {
        proxy.setSearchText(QString::fromUtf8(text));
        EXPECT_EQ(proxy.rowCount(), rows) << text;
    }
}

}  // namespace
