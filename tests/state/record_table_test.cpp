/*
 * Checks a table of shared, constant records and the views taken from it. A view keeps the rows it
 * was made with, while the table gives itself a new revision at each change and keeps a limited
 * journal of edits. FirmViewCache uses the revision to hand back the same list while nothing has
 * changed, and after a change its result must equal a fresh build. The tests also cover lookup by
 * id, copies, and marks whose history is gone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "state/record_table.h"

namespace {
// The smallest record the tests need: an id for lookup, a firm for filtering and a date for
// sorting.
struct Row {
    QString id;
    QString firmId;
    int date = 0;
};
// The record is const, so a change means putting another record in its place; views that hold the
// old one are not affected.
RecordPtr<Row> row(const char* id, const char* firm, int date = 0) {
    return std::make_shared<const Row>(Row{id, firm, date});
}
std::vector<QString> ids(const RecordView<Row>& view) {
    std::vector<QString> out;
    for (const auto& r : view) out.push_back(r->id);
    return out;
}
}  // namespace

TEST(RecordTable, ViewHandedOutDoesNotFollowLaterChanges) {
    RecordTable<Row> table;
    table.append(row("a", "f1"));
    // Taken before the append, replacement and removal below; it must still show one row with the
    // old firm.
    const auto before = table.view();
    table.append(row("b", "f1"));
    table.replaceOrAppend(Row{"a", "f2", 5});
    table.removeIf([](const Row& r) { return r.id == "b"; });
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0]->firmId, "f1");
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0]->firmId, "f2");
}

TEST(RecordTable, ReplaceKeepsThePlaceAndAppendGoesToTheEnd) {
    RecordTable<Row> table({row("a", "f"), row("b", "f"), row("c", "f")});
    // True means that a record with this id was replaced, false that the record was added at the
    // end.
    EXPECT_TRUE(table.replaceOrAppend(Row{"b", "g"}));
    EXPECT_FALSE(table.replaceOrAppend(Row{"d", "g"}));
    EXPECT_EQ(ids(table.view()), (std::vector<QString>{"a", "b", "c", "d"}));
    EXPECT_EQ(table[1]->firmId, "g");
}

TEST(RecordTable, EveryChangeGivesANewRevisionEvenAfterReplacingTheTable) {
    RecordTable<Row> table;
    const auto r0 = table.revision();
    table.append(row("a", "f"));
    const auto r1 = table.revision();
    EXPECT_NE(r0, r1);
    // The new table holds an equal row, yet its revision must differ. If numbering began again
    // with each table, a cache could take the new one for the list it already knows.
    table = RecordTable<Row>({row("a", "f")});
    EXPECT_NE(table.revision(), r1);
    const auto r2 = table.revision();
    EXPECT_EQ(table.removeIf([](const Row&) { return false; }), 0u);
    EXPECT_EQ(table.revision(), r2);  // nothing removed, nothing changed
}

TEST(FirmViewCache, FiltersByFirmAndRebuildsOnlyAfterAChange) {
    RecordTable<Row> table({row("a", "f1", 1), row("b", "f2", 2), row("c", "f1", 3)});
    FirmViewCache<Row> cache;
    // Newest first, so c with date 3 comes before a with date 1.
    const auto sort = newestFirst(&Row::date);
    const auto first = cache.get(table, "f1", sort);
    EXPECT_EQ(ids(first), (std::vector<QString>{"c", "a"}));
    // Same list, same firm: the very same rows come back, nothing is filtered again.
    EXPECT_EQ(&cache.get(table, "f1", sort).rows(), &first.rows());
    // Asking for another firm must not return the rows kept for f1.
    EXPECT_EQ(ids(cache.get(table, "f2", sort)), (std::vector<QString>{"b"}));
    table.append(row("d", "f1", 2));
    EXPECT_EQ(ids(cache.get(table, "f1", sort)), (std::vector<QString>{"c", "d", "a"}));
    EXPECT_EQ(ids(first), (std::vector<QString>{"c", "a"}));
}

TEST(RecordTable, FindsByIdThroughEveryKindOfChange) {
    // Two rows share the id "a", which the table allows; lookup has to give the first and move on
    // to the second once the first is gone.
    RecordTable<Row> table({row("a", "f"), row("b", "f"), row("a", "g")});
    EXPECT_EQ(table.indexOf("a"), 0);  // the first with the id
    table.append(row("c", "f"));
    EXPECT_EQ(table.indexOf("c"), 3);
    // The replacement has another id, so the lookup must drop "b" as well as learn "x".
    table.replaceAt(1, row("x", "f"));
    EXPECT_EQ(table.indexOf("b"), -1);
    EXPECT_EQ(table.indexOf("x"), 1);
    // Everything behind the removed row moves up by one: a, x, a, c becomes x, a, c.
    table.removeAt(0);
    EXPECT_EQ(table.indexOf("a"), 1);  // the second "a" is the first now
    EXPECT_EQ(table.indexOf("c"), 2);
    table.removeAt(2);
    EXPECT_EQ(table.indexOf("c"), -1);
    table.removeIf([](const Row& r) { return r.id == "x"; });
    EXPECT_EQ(table.indexOf("a"), 0);
    table.assign({row("z", "f")});
    EXPECT_EQ(table.indexOf("a"), -1);
    EXPECT_EQ(table.indexOf("z"), 0);
    // The copy must keep its own lookup: what is added to it may not be found in the original.
    RecordTable<Row> copy = table;
    copy.append(row("y", "f"));
    EXPECT_EQ(copy.indexOf("y"), 1);
    EXPECT_EQ(table.indexOf("y"), -1);
}

TEST(RecordTable, TellsTheEditsSinceAMarkOfItsOwnHistory) {
    RecordTable<Row> table({row("a", "f"), row("b", "f"), row("c", "f")});
    // Marks the state with three rows; the edits made after this point are what editsSince has to
    // report.
    const auto mark = table.mark();
    table.append(row("d", "f"));
    table.replaceAt(0, row("a", "g"));
    table.removeIf([](const Row& r) { return r.id == "b" || r.id == "c"; });
    const auto edits = table.editsSince(mark);
    ASSERT_TRUE(edits);
    using Kind = RecordEdit<Row>::Kind;
    std::vector<std::tuple<Kind, std::size_t, QString>> seen;
    // The edits come as a pair of pointers, first and one past the last. A removal has no record
    // after it, so its id is read from the one before.
    for (const auto* e = edits->first; e != edits->second; ++e)
        seen.emplace_back(e->kind, e->index, e->after ? e->after->id : e->before->id);
    // Removals carry the index each record had when it went, one after the other.
    EXPECT_EQ(seen, (std::vector<std::tuple<Kind, std::size_t, QString>>{
                        {Kind::Added, 3, "d"}, {Kind::Replaced, 0, "a"}, {Kind::Removed, 1, "b"}, {Kind::Removed, 1, "c"}}));
    // A mark taken just now gives an empty range, which differs from the empty optional that means
    // the history is not known.
    EXPECT_EQ(table.editsSince(table.mark())->first, table.editsSince(table.mark())->second);
    // A copy, or the table after it was replaced, is another history: it cannot tell.
    RecordTable<Row> copy = table;
    EXPECT_FALSE(copy.editsSince(mark));
    table.assign({});
    EXPECT_FALSE(table.editsSince(mark));
}

TEST(RecordTable, ForgetsEditsBeyondItsLimit) {
    RecordTable<Row> table;
    const auto mark = table.mark();
    // Enough appends to push the first edits out of the journal. The answer is then no range at
    // all, not a shortened one that a reader could take for complete.
    for (std::size_t i = 0; i < 2 * RecordTable<Row>::journalLimit + 1; ++i) table.append(row("a", "f"));
    EXPECT_FALSE(table.editsSince(mark));
    // Going past the limit does not end the journal: a later mark works again and reports the
    // single append.
    const auto recent = table.mark();
    table.append(row("b", "f"));
    ASSERT_TRUE(table.editsSince(recent));
    EXPECT_EQ(table.editsSince(recent)->second - table.editsSince(recent)->first, 1);
}

TEST(RecordTable, DetachedCopySharesNoList) {
    RecordTable<Row> table({row("a", "f")});
    RecordTable<Row> copy = table.detached();
    EXPECT_NE(&copy.rows(), &table.rows());
    // The contents are equal at this point, so the revision carries over although the lists are
    // separate.
    EXPECT_EQ(copy.revision(), table.revision());
    const auto* list = &table.rows();
    table.append(row("b", "f"));
    // Nobody else holds the list: the append goes in place, without copying every record.
    EXPECT_EQ(&table.rows(), list);
    EXPECT_EQ(copy.size(), 1u);
}

// The view a cache keeps up by the table's edits is the one it would build from scratch.
struct FollowCase {
    // A named change to apply to the table between two reads of the cached view.
    const char* name;
    std::function<void(RecordTable<Row>&)> change;
};

class FirmViewFollows : public ::testing::TestWithParam<FollowCase> {};

TEST_P(FirmViewFollows, LikeABuildFromScratch) {
    RecordTable<Row> table({row("a", "f1", 1), row("b", "f2", 2), row("c", "f1", 3), row("d", "f1", 3), row("e", "f1", 5)});
    // One cache has seen the table before the change and may follow the edits; the other first
    // sees it afterwards and has to build from nothing.
    FirmViewCache<Row> following, fresh;
    const auto sort = newestFirst(&Row::date);
    const auto before = following.get(table, "f1", sort);
    GetParam().change(table);
    const auto after = following.get(table, "f1", sort);
    EXPECT_EQ(ids(after), ids(fresh.get(table, "f1", sort)));
    EXPECT_EQ(ids(before), (std::vector<QString>{"e", "c", "d", "a"}));  // the old view stays
    // The same comparison without a sort, where rows must stay in the table's own order.
    FirmViewCache<Row> storedOrder, freshStored;
    (void)storedOrder.get(table, "f1");
    // The change runs a second time on a table that already has it, so an append leaves two rows
    // with one id and a removal may find nothing left to remove.
    GetParam().change(table);
    EXPECT_EQ(ids(storedOrder.get(table, "f1")), ids(freshStored.get(table, "f1")));
}

// Rows c and d share date 3, so ties are tested against stored order: n added with date 3 must
// come after both, giving e, c, d, n, a. The cases also move a row into the firm and out of it,
// and touch a firm that is not being viewed.
const FollowCase followCases[] = {
    {"NewestAdded", [](RecordTable<Row>& t) { t.append(row("n", "f1", 9)); }},
    {"OldestAdded", [](RecordTable<Row>& t) { t.append(row("n", "f1", 0)); }},
    {"TieAddedAfterEqualDates", [](RecordTable<Row>& t) { t.append(row("n", "f1", 3)); }},
    {"OtherFirmAdded", [](RecordTable<Row>& t) { t.append(row("n", "f2", 4)); }},
    {"EditedInPlace", [](RecordTable<Row>& t) { t.replaceOrAppend(Row{"c", "f1", 3}); }},
    {"EditedToAnotherDate", [](RecordTable<Row>& t) { t.replaceOrAppend(Row{"a", "f1", 7}); }},
    {"MovedToAnotherFirm", [](RecordTable<Row>& t) { t.replaceOrAppend(Row{"c", "f2", 3}); }},
    {"MovedIntoTheFirm", [](RecordTable<Row>& t) { t.replaceOrAppend(Row{"b", "f1", 2}); }},
    {"Removed", [](RecordTable<Row>& t) { t.removeIf([](const Row& r) { return r.id == "d"; }); }},
    {"SeveralAtOnce",
     [](RecordTable<Row>& t) {
         // Gives e, n, m, c, d: n and m share date 4, and replacing n keeps its place before m.
         t.append(row("n", "f1", 4));
         t.removeIf([](const Row& r) { return r.id == "a" || r.id == "b"; });
         t.append(row("m", "f1", 4));
         t.replaceOrAppend(Row{"n", "f1", 4});
     }},
    {"Replaced", [](RecordTable<Row>& t) { t.assign({row("z", "f1", 1), row("y", "f1", 2)}); }},
};
INSTANTIATE_TEST_SUITE_P(Edits, FirmViewFollows, ::testing::ValuesIn(followCases),
                         [](const auto& info) { return std::string(info.param.name); });
