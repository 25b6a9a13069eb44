/*
 * Checks the card list model without a view: how many rows it shows at a time, and which signals
 * it sends when its contents are replaced. Contents arrive either as finished cards through
 * setRows() or as records through setSource(), where cards are made on demand and matched by key.
 * The usual course is to fill the model, attach a signal counter, give it a slightly different set
 * and compare the counts, so the counter has to come after the first fill. Several expected texts,
 * such as "c449" and "p203", hold only for a page of 200.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "screens/cash_bank/cash_bank_model.h"

namespace {
// The title falls back to the id, so two cards made from the same id are alike and a test can
// count on them not being reported as changed.
MoneyCardRow card(const QString& id, const QString& title = {}) {
    MoneyCardRow r;
    r.id = id;
    r.title = title.isEmpty() ? id : title;
    return r;
}
std::vector<MoneyCardRow> cards(int n, const QString& prefix = QStringLiteral("c")) {
    std::vector<MoneyCardRow> out;
    for (int i = 0; i < n; ++i) out.push_back(card(prefix + QString::number(i)));
    return out;
}
// Goes by rowCount(), so it lists what a view can see and not everything the model holds.
QStringList shownIds(const MoneyCardListModel& m) {
    QStringList out;
    for (int i = 0; i < m.rowCount(); ++i) out << m.row(i).id;
    return out;
}

// What the view was told: rows inserted, removed and changed, and resets.
struct Told {
    int inserted = 0, removed = 0, changed = 0, resets = 0;
    // The lambdas hold a pointer to this object and are never disconnected, so it must not be
    // copied, and the model must send nothing after it is gone.
    explicit Told(MoneyCardListModel& m) {
        // Both ends of the range belong to it, hence the + 1: rows 3 to 5 count as three.
        QObject::connect(&m, &QAbstractItemModel::rowsInserted, [this](const QModelIndex&, int a, int b) { inserted += b - a + 1; });
        QObject::connect(&m, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex&, int a, int b) { removed += b - a + 1; });
        QObject::connect(&m, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex& a, const QModelIndex& b) { changed += b.row() - a.row() + 1; });
        QObject::connect(&m, &QAbstractItemModel::modelReset, [this] { ++resets; });
    }
};
}  // namespace

TEST(MoneyCardListModel, AViewSeesAPageAtATime) {
    MoneyCardListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const int page = MoneyCardListModel::pageSize;
    // With a page of 200 this makes 450 cards, shown as 200, then 400, then 450. The third fetch
    // has nothing left to add and must change nothing.
    model.setRows(cards(2 * page + 50));
    EXPECT_EQ(model.rowCount(), page);
    EXPECT_EQ(int(model.rows().size()), 2 * page + 50);
    ASSERT_TRUE(model.canFetchMore({}));
    model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 2 * page);
    model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 2 * page + 50);
    EXPECT_FALSE(model.canFetchMore({}));
    model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 2 * page + 50);
    // The display text is the title followed by a comma and more, so the part before the first
    // comma is compared.
    EXPECT_EQ(model.index(2 * page + 49).data().toString().section(',', 0, 0), "c449");
}

// Takes the rows by value and returns the altered copy, so the before and after lists of a case
// stay independent.
std::vector<MoneyCardRow> with(std::vector<MoneyCardRow> rows, int at, MoneyCardRow r) {
    rows.insert(rows.begin() + at, std::move(r));
    return rows;
}
std::vector<MoneyCardRow> without(std::vector<MoneyCardRow> rows, int at) {
    rows.erase(rows.begin() + at);
    return rows;
}

TEST(MoneyCardListModel, RowsBeyondWhatTheViewFetchedTellItNothing) {
    MoneyCardListModel model;
    model.setRows(cards(500));
    ASSERT_EQ(model.rowCount(), MoneyCardListModel::pageSize);
    Told told(model);
    model.setRows(without(cards(500), 450));
    // Row 450 goes and a new one enters at 300, which leaves 500. Both places lie past the 200
    // rows shown, so the model must take the change in without a signal.
    model.setRows(with(without(cards(500), 450), 300, card("new")));
    EXPECT_EQ(told.inserted + told.removed + told.changed + told.resets, 0);
    EXPECT_EQ(model.rowCount(), MoneyCardListModel::pageSize);
    EXPECT_EQ(model.rows().size(), 500u);
    EXPECT_EQ(model.rows()[300].id, "new");
}

// The three counts are rows as the view hears of them, which in a long list can be fewer than the
// rows that really differ.
struct CardChange {
    const char* name;
    std::vector<MoneyCardRow> before;
    std::vector<MoneyCardRow> after;
    int inserted, removed, changed;
};
// Lets the test framework print the case's name on a failure; without it the parameter would
// appear as raw bytes.
std::ostream& operator<<(std::ostream& os, const CardChange& c) { return os << c.name; }

class MoneyCardListFollows : public ::testing::TestWithParam<CardChange> {};

TEST_P(MoneyCardListFollows, ByTheRowsThatDiffer) {
    const auto& c = GetParam();
    MoneyCardListModel model;
    model.setRows(c.before);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    Told told(model);
    model.setRows(c.after);
    EXPECT_EQ(told.resets, 0);
    EXPECT_EQ(told.inserted, c.inserted);
    EXPECT_EQ(told.removed, c.removed);
    EXPECT_EQ(told.changed, c.changed);
    // The view sees the new rows, as far as it had fetched (a page at least).
    QStringList expected;
    for (int i = 0; i < model.rowCount(); ++i) expected << c.after[std::size_t(i)].id;
    EXPECT_EQ(shownIds(model), expected);
    // Half a page is the lower bound and not a full one, since a removal may leave the view a row
    // short until it fetches again.
    EXPECT_GE(model.rowCount(), std::min<int>(int(c.after.size()), MoneyCardListModel::pageSize / 2));
}

// The id stays and only the title differs, so the row must be reported as changed and not as
// removed and inserted.
std::vector<MoneyCardRow> retitled(std::vector<MoneyCardRow> rows, int at) {
    rows[std::size_t(at)].title = "changed";
    return rows;
}

// Rows with no match are reused in place: four cards replaced by four others are 4 changes, and
// four replaced by two are 2 changes and 2 removals. The names become part of the test names, so
// they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoneyCardListFollows,
    ::testing::Values(CardChange{"FromNothing", {}, cards(3), 3, 0, 0},
                      CardChange{"ToNothing", cards(3), {}, 0, 3, 0},
                      CardChange{"NewestOnTop", cards(5), with(cards(5), 0, card("new")), 1, 0, 0},
                      CardChange{"OneInTheMiddleGone", cards(5), without(cards(5), 2), 0, 1, 0},
                      CardChange{"OneRetitled", cards(5), retitled(cards(5), 3), 0, 0, 1},
                      CardChange{"AllOthers", cards(4), cards(4, "d"), 0, 0, 4},
                      CardChange{"FewerOthers", cards(4), cards(2, "d"), 0, 2, 2},
                      // A long list: only what the view fetched is told; the new top row pushes
                      // none out of the page.
                      CardChange{"NewestOnTopOfALongList", cards(500), with(cards(500), 0, card("new")), 1, 0, 0},
                      CardChange{"OnTheFirstPageGoneOfALongList", cards(500), without(cards(500), 3), 0, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {
// Cards made from records on demand; counts what it was asked to make.
struct Records : MoneyCardSource {
    std::vector<std::shared_ptr<const QString>> ids;
    mutable int asked = 0;
    std::size_t size() const override { return ids.size(); }
    // The key is the address of the record and not its text, so a new object with the same text
    // counts as an edited record.
    const void* key(std::size_t i) const override { return ids[i].get(); }
    MoneyCardRow card(std::size_t i) const override {
        ++asked;
        // The leading colons are needed because this member hides the free function of the same
        // name.
        return ::card(*ids[i]);
    }
};
std::shared_ptr<Records> records(int n) {
    auto r = std::make_shared<Records>();
    for (int i = 0; i < n; ++i) r->ids.push_back(std::make_shared<const QString>(QStringLiteral("p%1").arg(i)));
    return r;
}
// Shares the record objects, so every key stays the same, while the count of cards asked for
// starts again at 0.
std::shared_ptr<Records> copyOf(const Records& from) {
    auto r = std::make_shared<Records>();
    r->ids = from.ids;
    return r;
}
}  // namespace

TEST(MoneyCardListModel, ALongListMakesOnlyTheCardsAViewFetched) {
    MoneyCardListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const int page = MoneyCardListModel::pageSize;
    auto source = records(20000);
    model.setSource(source);
    EXPECT_EQ(model.total(), 20000);
    EXPECT_EQ(model.rowCount(), page);
    // An upper bound and not an exact count: being shown to the view does not mean that a card has
    // been made yet.
    EXPECT_LE(model.madeCount(), page);
    model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 2 * page);
    EXPECT_LE(model.madeCount(), 2 * page);
    // A row past the fetched ones is made when asked for, alone.
    const int before = model.madeCount();
    EXPECT_EQ(model.row(15000).id, "p15000");
    EXPECT_EQ(model.madeCount(), before + 1);
    EXPECT_EQ(model.index(page + 3).data().toString(), "p203, ");
}

TEST(MoneyCardListModel, ALongListFollowsItsRecordsByKeyAndKeepsTheCardsItMade) {
    MoneyCardListModel model;
    auto first = records(20000);
    model.setSource(first);
    // Reads every shown row so that its card exists beforehand; otherwise the counts below would
    // include cards made for the first time.
    for (int i = 0; i < model.rowCount(); ++i) (void)model.row(i);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    Told told(model);

    // One record edited (a new record object) on the first page: that one card is made again.
    auto edited = copyOf(*first);
    // The text is the same and only the object is new, so the key alone tells the model that this
    // record was edited.
    edited->ids[5] = std::make_shared<const QString>(QStringLiteral("p5"));
    model.setSource(edited);
    EXPECT_EQ(told.changed, 1);
    EXPECT_EQ(told.inserted + told.removed + told.resets, 0);
    (void)model.row(5);
    EXPECT_EQ(edited->asked, 1);

    // A new record on top: one row inserted, one card made, the others kept.
    auto added = copyOf(*edited);
    added->ids.insert(added->ids.begin(), std::make_shared<const QString>(QStringLiteral("new")));
    model.setSource(added);
    EXPECT_EQ(told.inserted, 1);
    EXPECT_EQ(model.row(0).id, "new");
    EXPECT_EQ(model.row(6).id, "p5");
    for (int i = 0; i < model.rowCount(); ++i) (void)model.row(i);
    // The new source is asked for the top card alone. The others are found by key although each
    // has moved down a row, as p5 did from 5 to 6.
    EXPECT_EQ(added->asked, 1);

    // Far past the page: the view hears nothing, the row is there.
    auto far = copyOf(*added);
    // With "new" on top, position 15000 holds p14999, so that is the record removed. Then p15000
    // moves from 15001 to 15000 and the total drops from 20001 to 20000.
    far->ids.erase(far->ids.begin() + 15000);
    Told quiet(model);
    model.setSource(far);
    EXPECT_EQ(quiet.inserted + quiet.removed + quiet.changed + quiet.resets, 0);
    EXPECT_EQ(model.total(), 20000);
    EXPECT_EQ(model.find(QStringLiteral("p14999")), -1);
    EXPECT_EQ(model.find(QStringLiteral("p15000")), 15000);
}

TEST(MoneyCardListModel, CardsThatChangedWithTheirKeysKeptAreAllMadeAgain) {
    MoneyCardListModel model;
    auto source = records(300);
    model.setSource(source);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    Told told(model);
    auto same = copyOf(*source);
    model.setSource(same);
    EXPECT_EQ(told.changed, 0);
    // Passing true says that the cards differ although no key does, so every shown row is reported
    // as changed. The same records without it, just above, report nothing.
    model.setSource(copyOf(*source), true);
    EXPECT_EQ(told.changed, model.rowCount());
    EXPECT_EQ(told.inserted + told.removed + told.resets, 0);
}
