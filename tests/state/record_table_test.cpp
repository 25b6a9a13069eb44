#include <gtest/gtest.h>

#include "state/record_table.h"

namespace {
struct Row {
    QString id;
    QString firmId;
    int date = 0;
};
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
    table = RecordTable<Row>({row("a", "f")});
    EXPECT_NE(table.revision(), r1);
    const auto r2 = table.revision();
    EXPECT_EQ(table.removeIf([](const Row&) { return false; }), 0u);
    EXPECT_EQ(table.revision(), r2);  // nothing removed, nothing changed
}

TEST(FirmViewCache, FiltersByFirmAndRebuildsOnlyAfterAChange) {
    RecordTable<Row> table({row("a", "f1", 1), row("b", "f2", 2), row("c", "f1", 3)});
    FirmViewCache<Row> cache;
    const auto sort = newestFirst(&Row::date);
    const auto first = cache.get(table, "f1", sort);
    EXPECT_EQ(ids(first), (std::vector<QString>{"c", "a"}));
    // Same list, same firm: the very same rows come back, nothing is filtered again.
    EXPECT_EQ(&cache.get(table, "f1", sort).rows(), &first.rows());
    EXPECT_EQ(ids(cache.get(table, "f2", sort)), (std::vector<QString>{"b"}));
    table.append(row("d", "f1", 2));
    EXPECT_EQ(ids(cache.get(table, "f1", sort)), (std::vector<QString>{"c", "d", "a"}));
    EXPECT_EQ(ids(first), (std::vector<QString>{"c", "a"}));
}
