// The allocations to each document, followed one edit of the payments at a time: after every kind
// of edit they equal the allocations summed afresh over the firm's payments.
#include <gtest/gtest.h>

#include <functional>

#include "state/doubles/book_rig.h"
#include "state/party_ledger.h"
#include "state/record_table.h"

namespace {
// The index is kept for the first firm; the second firm's payments must never count in it.
const QString mine = QStringLiteral("firm_a");
const QString other = QStringLiteral("firm_b");

// Makes a payment whose amount is the sum of its allocations, so {{"d_1", 0.3}, {"d_3", 50}} gives
// 50.3 and no links give 0.
RecordPtr<PaymentRecord> payment(const QString& id, const QString& firm, OrderedMap<QString, double> links) {
    PaymentRecord p;
    p.id = id;
    p.firmId = firm;
    p.type = QStringLiteral("payment_in");
    for (const auto& [doc, amount] : links) p.amount += amount;
    // The links are moved only after the loop has added them up; moved earlier, the amount would
    // stay 0.
    p.linkedDocIds = std::move(links);
    return std::make_shared<const PaymentRecord>(p);
}

// The reference result: it takes the firm's rows from the whole table and builds a new index that
// has never followed an edit.
AllocationIndex summedAfresh(const RecordTable<PaymentRecord>& table, const QString& firm) {
    std::vector<RecordPtr<PaymentRecord>> rows;
    for (const auto& p : table)
        if (p->firmId == firm) rows.push_back(p);
    return AllocationIndex(rows);
}

// One step of the edit sequence, with the name that a failure message shows.
struct Edit {
    const char* name;
    std::function<void(RecordTable<PaymentRecord>&)> apply;
};
}  // namespace

TEST(AllocationIndex, FollowsEveryKindOfEditLikeASumAfresh) {
    RecordTable<PaymentRecord> table;
    table.append(payment("p_0", mine, {{"d_1", 100.1}, {"d_2", 0.2}}));
    // The other firm pays towards the same document id, so an index that ignored the firm would be
    // off by 999.
    table.append(payment("p_x", other, {{"d_1", 999}}));
    AllocationIndex followed = summedAfresh(table, mine);
    // The mark remembers how far the index has read the table, and follow is given it to find what
    // changed since.
    RecordMark mark = table.mark();

    // Table rows are shared and const, so an edit copies the record, changes the copy and puts it
    // in place of the old row.
    auto amountOf = [](const RecordPtr<PaymentRecord>& p, const QString& doc, double amount) {
        auto copy = *p;
        copy.linkedDocIds.insert(doc, amount);
        return std::make_shared<const PaymentRecord>(copy);
    };
    // The edits build on each other and their order matters: p_1 is added, edited, moved away and
    // moved back, and p_2 must still be there when it is deleted.
    const std::vector<Edit> edits = {
        {"payment added", [](auto& t) { t.append(payment("p_1", mine, {{"d_1", 0.3}, {"d_3", 50}})); }},
        {"another added to the same document", [](auto& t) { t.append(payment("p_2", mine, {{"d_3", 25.25}})); }},
        {"amount edited", [&](auto& t) { t.replaceAt(std::size_t(t.indexOf("p_1")), amountOf(t.find("p_1"), "d_1", 7.77)); }},
        {"allocations changed to another document",
         [](auto& t) { t.replaceAt(std::size_t(t.indexOf("p_2")), payment("p_2", mine, {{"d_4", 25.25}})); }},
        {"allocations taken off", [](auto& t) { t.replaceAt(std::size_t(t.indexOf("p_0")), payment("p_0", mine, {})); }},
        {"another firm's payment added", [](auto& t) { t.append(payment("p_y", other, {{"d_3", 11}})); }},
        {"another firm's payment edited",
         [](auto& t) { t.replaceAt(std::size_t(t.indexOf("p_x")), payment("p_x", other, {{"d_4", 1}})); }},
        {"payment moved to the other firm",
         [](auto& t) { t.replaceAt(std::size_t(t.indexOf("p_1")), payment("p_1", other, {{"d_1", 7.77}})); }},
        {"payment moved back", [](auto& t) { t.replaceAt(std::size_t(t.indexOf("p_1")), payment("p_1", mine, {{"d_1", 7.77}})); }},
        {"payment deleted", [](auto& t) { t.removeAt(std::size_t(t.indexOf("p_2"))); }},
        {"several deleted at once", [](auto& t) { t.removeIf([](const PaymentRecord& p) { return p.id == "p_0" || p.id == "p_y"; }); }},
        {"several edits in one go",
         [](auto& t) {
             // p_3 comes and goes between two marks, so follow sees both at once. Its tiny 1e-9 on
             // d_1 must leave no trace in the total.
             t.append(payment("p_3", mine, {{"d_1", 1e-9}, {"d_5", 3}}));
             t.append(payment("p_4", mine, {{"d_5", 4}}));
             t.removeAt(std::size_t(t.indexOf("p_3")));
         }},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.name);
        edit.apply(table);
        ASSERT_TRUE(followed.follow(table, mark, mine));
        // A new mark after each step makes the next follow cover that one edit alone.
        mark = table.mark();
        const auto fresh = summedAfresh(table, mine);
        // The comparison is exact, without a tolerance: adding and later subtracting amounts must
        // not leave rounding remainders that a fresh sum lacks.
        EXPECT_TRUE(followed == fresh);
        // No payment ever links to d_6, so it covers a document the index does not know.
        for (const QString doc : {"d_1", "d_2", "d_3", "d_4", "d_5", "d_6"})
            EXPECT_EQ(followed.linkedTo(doc), fresh.linkedTo(doc)) << doc.toStdString();
    }
    // Only p_1 still pays d_1, with 7.77. d_2 lost its 0.2 when p_0's links were taken off, and
    // d_5 keeps p_4's 4 after p_3's 3 went.
    EXPECT_EQ(followed.linkedTo("d_1"), 7.77);
    EXPECT_EQ(followed.linkedTo("d_2"), 0.0);
    EXPECT_EQ(followed.linkedTo("d_5"), 4.0);
}

TEST(AllocationIndex, ATableReplacedCannotBeFollowed) {
    RecordTable<PaymentRecord> table;
    table.append(payment("p_0", mine, {{"d_1", 10}}));
    AllocationIndex followed = summedAfresh(table, mine);
    const RecordMark mark = table.mark();
    table.assign({payment("p_1", mine, {{"d_2", 5}})});
    // assign swaps all rows at once, so follow refuses by returning false and leaves the old
    // totals as they were. The caller then has to build a new index.
    EXPECT_FALSE(followed.follow(table, mark, mine));
    EXPECT_EQ(followed.linkedTo("d_1"), 10.0);
}

// The store follows a recorded payment and a reconciled one instead of summing all payments again,
// and sums afresh when another firm is shown.
TEST(AllocationIndex, TheStoreFollowsANewPayment) {
    BookRig book;
    book.item("it_1", 100);
    book.party("p_1");
    auto sale = BookRig::document("s_1", DocType::saleInvoice, {BookRig::line("it_1", 1, 1000)});
    sale.partyId = "p_1";
    book->saveDocument(sale);
    // Runs anew at each call, so it sums the payments the store holds at that moment.
    auto afresh = [&] { return AllocationIndex(book->payments().rows()); };

    book->recordPayment({.type = "payment_in", .partyId = "p_1", .amount = 300, .paymentMode = "Cash",
                         .linkedDocIds = {{"s_1", 300}}});
    EXPECT_EQ(book->allocations().linkedTo("s_1"), 300.0);
    // Taken after the first read of the allocations, so a build needed for that read is not
    // counted against the steps below.
    const int rebuilds = book->allocationRebuilds();

    const auto second = book->recordPayment({.type = "payment_in", .partyId = "p_1", .amount = 200.5,
                                             .paymentMode = "Cash", .linkedDocIds = {{"s_1", 200.5}}});
    EXPECT_EQ(book->allocations().linkedTo("s_1"), 500.5);
    EXPECT_TRUE(book->allocations() == afresh());
    // Reconciling changes the payment record but not its amounts; the index must take this in
    // without a rebuild.
    book->togglePaymentReconciled(second->id);
    EXPECT_TRUE(book->allocations() == afresh());
    // The sale of 1000 less 300 and 200.5.
    EXPECT_DOUBLE_EQ(book->partyBalance("p_1"), 499.5);
    EXPECT_EQ(book->allocationRebuilds(), rebuilds);

    // The id is noted first because saving the other firm also makes it the one shown, where s_1
    // has no allocations.
    const QString firm = book->firmId();
    FirmProfile another;
    another.id = "firm_other";
    another.name = "Other";
    book->saveFirm(another);
    EXPECT_EQ(book->allocations().linkedTo("s_1"), 0.0);
    book->switchFirm(firm);
    EXPECT_EQ(book->allocations().linkedTo("s_1"), 500.5);
    EXPECT_TRUE(book->allocations() == afresh());
    // One rebuild for each change of the firm shown: to the new one and back.
    EXPECT_EQ(book->allocationRebuilds(), rebuilds + 2);
}
