// The home screen's figures kept up to date from the store's notices: after every kind of change
// they equal the figures counted afresh, exactly, and agree with the store's own figures.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "state/business_figures.h"
#include "state/dashboard_tally.h"
#include "state/doubles/book_rig.h"

using DashboardFigures::ExactSum;
using DashboardFigures::Overview;
using DashboardFigures::Period;
using DashboardFigures::Tally;

namespace {
// Compares doubles exactly on purpose: figures followed change by change must not drift from a
// fresh count, not even in the last digit.
void expectSame(const Overview& a, const Overview& b) {
    EXPECT_EQ(a.receivable, b.receivable);
    EXPECT_EQ(a.payable, b.payable);
    EXPECT_EQ(a.overdueCount, b.overdueCount);
    EXPECT_EQ(a.periodTotals.sales, b.periodTotals.sales);
    EXPECT_EQ(a.periodTotals.purchases, b.periodTotals.purchases);
    EXPECT_EQ(a.periodTotals.expenses, b.periodTotals.expenses);
    EXPECT_EQ(a.periodTotals.netProfit, b.periodTotals.netProfit);
    EXPECT_EQ(a.allTimeSales, b.allTimeSales);
    EXPECT_EQ(a.cashInHand, b.cashInHand);
    EXPECT_EQ(a.bankTotal, b.bankTotal);
    EXPECT_EQ(a.stockValue, b.stockValue);
    EXPECT_EQ(a.itemCount, b.itemCount);
    EXPECT_EQ(a.lowStock, b.lowStock);
    EXPECT_EQ(a.recent, b.recent);
    // A wrong size ends this helper before the loop can read past the shorter list. It does not
    // end the calling test, which goes on with its next check.
    ASSERT_EQ(a.toCollect.size(), b.toCollect.size());
    for (std::size_t i = 0; i < a.toCollect.size(); ++i) {
        EXPECT_EQ(a.toCollect[i].party, b.toCollect[i].party);
        EXPECT_EQ(a.toCollect[i].balance, b.toCollect[i].balance);
    }
    ASSERT_EQ(a.series.size(), b.series.size());
    for (std::size_t i = 0; i < a.series.size(); ++i) {
        EXPECT_EQ(a.series[i].label, b.series[i].label);
        EXPECT_EQ(a.series[i].sales, b.series[i].sales);
        EXPECT_EQ(a.series[i].purchases, b.series[i].purchases);
    }
    EXPECT_EQ(a.mix, b.mix);
    ASSERT_EQ(a.pulse.size(), b.pulse.size());
    for (std::size_t i = 0; i < a.pulse.size(); ++i) {
        EXPECT_EQ(a.pulse[i].name, b.pulse[i].name);
        EXPECT_EQ(a.pulse[i].count, b.pulse[i].count);
        EXPECT_EQ(a.pulse[i].stock, b.pulse[i].stock);
    }
}

// The figures as the store and the plain functions give them, one list at a time.
void expectAgreesWithTheStore(const AppStore& store, const Overview& o, const DateTime& now) {
    const auto docs = store.documents().rows();
    // Here a few units in the last place are allowed, because the store reaches its totals by a
    // way of its own. Only the comparison between two overviews asks for exact equality.
    EXPECT_DOUBLE_EQ(o.receivable, store.totalReceivable());
    EXPECT_DOUBLE_EQ(o.payable, store.totalPayable());
    EXPECT_DOUBLE_EQ(o.cashInHand, store.cashInHand());
    EXPECT_DOUBLE_EQ(o.bankTotal, store.totalBankBalance());
    EXPECT_EQ(o.overdueCount, BusinessFigures::overdue(docs).size());
    // Uses the period the overview itself carries, so the totals on both sides begin at the same
    // moment.
    const auto t = BusinessFigures::totals(docs, DashboardFigures::periodStart(o.period, now));
    EXPECT_DOUBLE_EQ(o.periodTotals.sales, t.sales);
    EXPECT_DOUBLE_EQ(o.periodTotals.purchases, t.purchases);
    EXPECT_DOUBLE_EQ(o.periodTotals.expenses, t.expenses);
    EXPECT_DOUBLE_EQ(o.periodTotals.netProfit, t.netProfit);
    EXPECT_DOUBLE_EQ(o.allTimeSales, BusinessFigures::totals(docs).sales);
    const auto mix = DashboardFigures::collectionMix(docs);
    // Needs a fixed tolerance: plain sums may leave a tiny rest where the exact count gives 0, and
    // a relative comparison would then fail.
    for (std::size_t i = 0; i < mix.size(); ++i) EXPECT_NEAR(o.mix[i], mix[i], 1e-6);
    const auto series = DashboardFigures::sevenDaySeries(docs, now);
    ASSERT_EQ(o.series.size(), series.size());
    for (std::size_t i = 0; i < series.size(); ++i) {
        EXPECT_DOUBLE_EQ(o.series[i].sales, series[i].sales);
        EXPECT_DOUBLE_EQ(o.series[i].purchases, series[i].purchases);
    }
    for (const auto& c : o.toCollect) EXPECT_DOUBLE_EQ(c.balance, store.partyBalance(c.party->id));
}

// A sale of one piece of it_1. The status follows the money: paid when the amount covers the rate,
// partial when it covers a part. With nothing paid, the status the document was made with stays.
BusinessDocument sale(const QString& id, const QString& partyId, double rate, const DateTime& date,
                      const QString& mode = QStringLiteral("Credit"), double paid = 0) {
    auto d = BookRig::document(id, DocType::saleInvoice, {BookRig::line("it_1", 1, rate)});
    d.partyId = partyId;
    d.date = date;
    d.paymentMode = mode;
    d.paidAmount = paid;
    if (paid > 0) d.status = paid >= rate ? QStringLiteral("paid") : QStringLiteral("partial");
    return d;
}

// Gives a copy to edit and save again. The id has to be in the store, since the result of the
// search is read without a check.
BusinessDocument stored(const AppStore& store, const QString& id) { return *store.data().documents.find(id); }

// One named change to the books; the name is shown when a check after it fails.
struct Step {
    const char* name;
    std::function<void(BookRig&)> apply;
};
}  // namespace

TEST(ExactSum, TheSameWhateverTheOrderAndWhatIsTakenBack) {
    // Chosen so that plain addition would go wrong: near 1e12 neighbouring doubles lie about
    // 0.0001 apart, so small amounts added to it lose digits that do not return when -1e12 cancels
    // it.
    const std::vector<double> amounts = {0.1, 0.2, 0.3, 1e12 + 0.07, -1e12, 1234.5678, -0.005, 19.99};
    ExactSum forward, backward;
    for (const double a : amounts) forward += ExactSum::of(a);
    for (auto it = amounts.rbegin(); it != amounts.rend(); ++it) backward += ExactSum::of(*it);
    EXPECT_EQ(forward, backward);
    // Summed in binary from the left, 0.1 + 0.2 + 0.3 is not 0.6; counted exactly it is.
    ExactSum small = ExactSum::of(0.1) + ExactSum::of(0.2) + ExactSum::of(0.3);
    EXPECT_EQ(small.value(), 0.6);
    ExactSum taken = forward;
    // Taking back an amount and adding it again has to restore the sum exactly, because an edited
    // record is followed as its old amount out and its new amount in.
    taken -= ExactSum::of(1e12 + 0.07);
    taken += ExactSum::of(1e12 + 0.07);
    EXPECT_EQ(taken, forward);
    EXPECT_TRUE((forward - forward).isZero());
}

// A plain double could never recover from these values, since NaN less NaN is still NaN. The sum
// has to remember how many it holds beside the finite part, so that the 10 comes back once the NaN
// is taken out.
TEST(ExactSum, NotANumberAndInfinityCountUntilTakenBack) {
    ExactSum s = ExactSum::of(10);
    s += ExactSum::of(std::nan(""));
    EXPECT_TRUE(std::isnan(s.value()));
    s -= ExactSum::of(std::nan(""));
    EXPECT_EQ(s.value(), 10);
    s += ExactSum::of(HUGE_VAL);
    EXPECT_EQ(s.value(), HUGE_VAL);
    s += ExactSum::of(-HUGE_VAL);
    // Both infinities together have no meaningful sum, so the value is NaN. With the positive one
    // taken out, the negative one remains.
    EXPECT_TRUE(std::isnan(s.value()));
    s -= ExactSum::of(HUGE_VAL);
    EXPECT_EQ(s.value(), -HUGE_VAL);
}

// A series of changes of every kind; after each, the figures kept up to date equal the figures
// counted afresh for every period, and the store's own.
TEST(DashboardTally, FollowsEveryKindOfChangeLikeACountAfresh) {
    BookRig book;
    book.item("it_1", 1000);
    book.party("p_1");
    book.party("p_2");
    BankAccount account;
    account.id = "bank_1";
    account.accountName = "Current";
    account.openingBalance = 5000;
    book->saveBankAccount(account);

    Tally tally;
    // Gives the tally its starting point before it listens; from here on each notice of the store
    // is passed to follow. The connection keeps references to tally and book, so both have to live
    // as long as the store may change.
    tally.rebuild(book.store());
    QObject::connect(&book.store(), &AppStore::recordsChanged,
                     [&](const StoreChange& change) { tally.follow(book.store(), change); });

    const DateTime today = BookRig::start;
    // 35 days is longer than any month, so this date is outside both the current month and the
    // last seven days whatever day the rig starts on.
    const DateTime lastMonth = today.addDays(-35);
    // The order matters: later steps edit, settle, cancel or delete records that earlier ones
    // saved, such as s_1, s_2, s_4 and pb_1.
    const std::vector<Step> steps = {
        {"sale on credit", [&](BookRig& b) { b->saveDocument(sale("s_1", "p_1", 1000, today)); }},
        {"sale paid in cash", [&](BookRig& b) { b->saveDocument(sale("s_2", "p_1", 250.35, today, "Cash", 250.35)); }},
        {"sale paid by UPI", [&](BookRig& b) {
             auto d = sale("s_3", "p_2", 99.99, today.addDays(-2), "UPI", 99.99);
             // Names the account, so that the amount reaches the bank total and not only the UPI
             // share of the mix.
             d.bankAccountId = "bank_1";
             b->saveDocument(d);
         }},
        {"purchase on credit", [&](BookRig& b) {
             auto d = BookRig::document("pb_1", DocType::purchaseBill, {BookRig::line("it_1", 5, 40)});
             d.partyId = "p_2";
             b->saveDocument(d);
         }},
        {"amount edited", [&](BookRig& b) {
             auto d = stored(b.store(), "s_1");
             // Rate, taxable amount and line total change together, so that the line stays
             // consistent at 1200.
             d.items[0].rate = 1200;
             d.items[0].taxableAmount = 1200;
             d.items[0].lineTotal = 1200;
             b->saveDocument(d);
         }},
        {"date moved out of the month", [&](BookRig& b) {
             auto d = stored(b.store(), "s_1");
             // The sale has to leave the month's totals and the series but stay in the all-time
             // figures and in the party's balance.
             d.date = lastMonth;
             b->saveDocument(d);
         }},
        {"date moved back into the week", [&](BookRig& b) {
             auto d = stored(b.store(), "s_1");
             // The reverse move: the sale enters the series again, on a day other than the one it
             // had at first.
             d.date = today.addDays(-3);
             b->saveDocument(d);
         }},
        {"party changed", [&](BookRig& b) {
             auto d = stored(b.store(), "s_2");
             // The sale is fully paid, so a change of party moves the record but no open balance.
             d.partyId = "p_2";
             b->saveDocument(d);
         }},
        {"payment in settling a sale", [&](BookRig& b) {
             // Touches several figures in one change: cash rises by 700, and the sale of 1200
             // keeps 500 open.
             b->recordPayment({.type = "payment_in", .partyId = "p_1", .amount = 700, .paymentMode = "Cash",
                               .linkedDocIds = {{"s_1", 700}}});
         }},
        {"payment out to the bank", [&](BookRig& b) {
             b->recordPayment({.type = "payment_out", .partyId = "p_2", .amount = 150.5, .paymentMode = "UPI",
                               .bankAccountId = "bank_1", .linkedDocIds = {{"pb_1", 150.5}}});
         }},
        {"sale deleted", [&](BookRig& b) { b->deleteDocument("s_2"); }},
        {"overdue sale", [&](BookRig& b) {
             auto d = sale("s_4", "p_1", 640, today.addDays(-20));
             // Already overdue when it is saved, so the count rises through the notice of the save
             // itself.
             d.dueDate = today.addDays(-5);
             b->saveDocument(d);
         }},
        {"sale falling due later", [&](BookRig& b) {
             auto d = sale("s_5", "p_1", 75, today);
             // Not overdue yet. The next step only moves the clock two days on and saves nothing,
             // so no notice comes and the count has to follow the time alone.
             d.dueDate = today.addDays(1);
             b->saveDocument(d);
         }},
        {"the clock passes its due date", [&](BookRig& b) { b.now = today.addDays(2); }},
        {"sale cancelled", [&](BookRig& b) {
             auto d = stored(b.store(), "s_4");
             // The bill keeps its balance and its passed due date, so only the status can take it
             // out of the overdue count.
             d.status = "cancelled";
             b->saveDocument(d);
         }},
        {"buyer not on file", [&](BookRig& b) { b->saveDocument(sale("s_6", "", 333.33, today)); }},
        {"credit note and expense", [&](BookRig& b) {
             auto note = BookRig::document("cn_1", DocType::creditNote, {BookRig::line("it_1", 1, 120)});
             note.partyId = "p_1";
             b->saveDocument(note);
             auto expense = BookRig::document("ex_1", DocType::expense, {BookRig::line("it_1", 0, 0)});
             // The expense is for no stock item, so the line is cleared of its item and given its
             // own quantity and rate.
             expense.items[0].itemId.clear();
             expense.items[0].qty = 1;
             expense.items[0].rate = 80;
             b->saveDocument(expense);
         }},
        {"cash added to the drawer", [&](BookRig& b) { b->addCashAdjustment("add", 500, "float"); }},
        {"cash banked", [&](BookRig& b) { b->recordBankTransfer("cash", "bank_1", 200, "dep"); }},
        {"cheque received and cleared", [&](BookRig& b) {
             b->recordPayment({.type = "payment_in", .partyId = "p_1", .amount = 90, .paymentMode = "Cheque",
                               .bankAccountId = "bank_1", .referenceNo = "CHQ 1"});
             // Relies on the payment just recorded having made a cheque that stands first in the
             // list.
             b->updateChequeStatus(b->cheques().front()->id);
         }},
        {"opening balance of a party", [&](BookRig& b) {
             auto p = *b->partyById("p_2");
             // A negative opening balance is money the shop owes, so it belongs to the payable
             // side.
             p.openingBalance = -400;
             b->saveParty(p);
         }},
        {"another firm's sale", [&](BookRig& b) {
             // Remembered first, because saving the new firm switches to it and the figures are
             // wanted for this one.
             const QString mine = b->firmId();
             FirmProfile other;
             other.id = "firm_other";
             other.name = "Other";
             b->saveFirm(other);  // a new firm is the one shown
             b->switchFirm(mine);
             auto d = sale("s_other", "p_1", 5000, today);
             // Saved while the first firm is shown: the notice arrives, but the 5000 must not
             // enter any of its figures.
             d.firmId = "firm_other";
             b->saveDocument(d);
         }},
        {"another firm shown and back", [&](BookRig& b) {
             const QString mine = b->firmId();
             // Ends on the firm it began with, so the figures have to come out as before the two
             // switches.
             b->switchFirm("firm_other");
             b->switchFirm(mine);
         }},
        {"settings changed", [&](BookRig& b) { b->toggleThemeMode(); }},
    };

    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.apply(book);
        // Checked before any overview is asked for, because an overview would bring a tally that
        // lags behind up to date and hide the miss.
        EXPECT_TRUE(tally.inStep(book.store()));
        // The month first: its totals were kept up to date through the change since the last
        // step, which asked for it last.
        for (const Period period : {Period::ThisMonth, Period::Today, Period::Last7Days, Period::AllTime, Period::ThisMonth}) {
            SCOPED_TRACE(DashboardFigures::periodName(period).toStdString());
            // The followed figures are compared first with a full count by gather, which must
            // match exactly, and then with the store and the plain functions, so that an error
            // shared by tally and gather would also show.
            const Overview followed = tally.overview(book.store(), period, book.now);
            const Overview afresh = DashboardFigures::gather(book.store(), period, book.now);
            expectSame(followed, afresh);
            expectAgreesWithTheStore(book.store(), followed, book.now);
        }
    }
    // The steps did move the figures.
    const Overview o = tally.overview(book.store(), Period::AllTime, book.now);
    EXPECT_GT(o.receivable, 0);
    EXPECT_GT(o.payable, 0);
    // From the opening 5000: 99.99 from the UPI sale, 150.50 paid out, 200 banked and 90 from the
    // cleared cheque bring it to 5239.49.
    EXPECT_GT(o.bankTotal, 5000);
    EXPECT_EQ(o.overdueCount, 1u);  // s_5, since the clock passed its due date; s_4 is cancelled
}

// A new sale, an edit and a payment are followed by the records they name: nothing is counted afresh.
TEST(DashboardTally, ANewSaleIsFollowedWithoutCountingAfresh) {
    BookRig book;
    book.item("it_1", 100);
    book.party("p_1");
    // Twenty sales of 10 to 29, one per day going back, so that a full count would have real work
    // to do.
    for (int i = 0; i < 20; ++i)
        book->saveDocument(sale(QStringLiteral("old_%1").arg(i), "p_1", 10 + i, BookRig::start.addDays(-i)));
    Tally tally;
    tally.rebuild(book.store());
    QObject::connect(&book.store(), &AppStore::recordsChanged,
                     [&](const StoreChange& change) { tally.follow(book.store(), change); });
    // The call to rebuild above is counted too, so the checks compare with this number and not
    // with zero.
    const int rebuilt = tally.rebuilds();

    book->saveDocument(sale("new_1", "p_1", 500, BookRig::start));

    auto edited = stored(book.store(), "old_3");
    edited.items[0].rate = 77;
    book->saveDocument(edited);
    // Only 11 of the 20 settle old_1, whose total is 11; the other 9 stay with the party and are
    // linked to no bill.
    book->recordPayment({.type = "payment_in", .partyId = "p_1", .amount = 20, .paymentMode = "Cash",
                         .linkedDocIds = {{"old_1", 11}}});
    // Checked before and again after the overview, so a count put off until the figures are asked
    // for would be found as well.
    EXPECT_EQ(tally.rebuilds(), rebuilt);
    expectSame(tally.overview(book.store(), Period::ThisMonth, book.now),
               DashboardFigures::gather(book.store(), Period::ThisMonth, book.now));
    EXPECT_EQ(tally.rebuilds(), rebuilt);

    // Another firm shown is counted afresh.
    const QString mine = book->firmId();
    FirmProfile other;
    other.id = "firm_other";
    other.name = "Other";
    book->saveFirm(other);
    book->switchFirm(mine);
    // At least one more, not exactly one: saving the firm and switching back may each bring
    // notices of their own.
    EXPECT_GE(tally.rebuilds(), rebuilt + 1);
    EXPECT_EQ(tally.overview(book.store(), Period::AllTime, book.now).allTimeSales,
              DashboardFigures::gather(book.store(), Period::AllTime, book.now).allTimeSales);
}

// A notice the tally did not see (it was not listening) is noticed, and the figures counted afresh.
TEST(DashboardTally, AMissedNoticeCountsAfresh) {
    BookRig book;
    book.item("it_1", 100);
    book.party("p_1");
    Tally tally;
    tally.rebuild(book.store());
    // Nothing connects the tally to the store yet, so this sale passes it by.
    book->saveDocument(sale("unseen", "p_1", 300, BookRig::start));
    EXPECT_FALSE(tally.inStep(book.store()));
    // Asking for the overview is enough to repair the tally: it finds that it is behind and counts
    // afresh, without a call to rebuild.
    const Overview o = tally.overview(book.store(), Period::AllTime, book.now);
    EXPECT_DOUBLE_EQ(o.allTimeSales, 300);
    EXPECT_DOUBLE_EQ(o.receivable, 300);

    QObject::connect(&book.store(), &AppStore::recordsChanged,
                     [&](const StoreChange& change) { tally.follow(book.store(), change); });
    // With no receiver and no slot named, Qt removes every connection to this signal of the store.
    // The lambda cannot be named on its own, so this is how it is taken off.
    QObject::disconnect(&book.store(), &AppStore::recordsChanged, nullptr, nullptr);
    book->saveDocument(sale("unseen_2", "p_1", 200, BookRig::start));
    QObject::connect(&book.store(), &AppStore::recordsChanged,
                     [&](const StoreChange& change) { tally.follow(book.store(), change); });
    // The harder case: a notice does arrive, but the one before it was missed. Adding only this
    // sale to the old figures would give 300 + 100 = 400; the gap has to be noticed to reach 300 +
    // 200 + 100 = 600.
    book->saveDocument(sale("seen", "p_1", 100, BookRig::start));
    EXPECT_DOUBLE_EQ(tally.overview(book.store(), Period::AllTime, book.now).allTimeSales, 600);
}

// Asked again with nothing changed, the overview is handed back as it was; the overdue count still
// follows the clock, and a change, another period or another day reads the store again.
TEST(DashboardTally, NothingChangedNothingReadAgain) {
    BookRig book;
    book.item("it_1", 100);
    book.party("p_1");
    auto due = sale("s_due", "p_1", 400, BookRig::start);
    // 3,600,000,000 microseconds is one hour, so the sale is not due at first but falls due within
    // the same day.
    due.dueDate = BookRig::start.addMicros(3'600'000'000LL);
    book->saveDocument(due);
    Tally tally;
    QObject::connect(&book.store(), &AppStore::recordsChanged,
                     [&](const StoreChange& change) { tally.follow(book.store(), change); });
    // The tally was never built by hand here, so this first call has to do it.
    const Overview first = tally.overview(book.store(), Period::ThisMonth, book.now);
    // Taken after the first overview, so that each later check counts only the readings caused
    // since then.
    const int reads = tally.reads();
    expectSame(tally.overview(book.store(), Period::ThisMonth, book.now), first);
    EXPECT_EQ(tally.reads(), reads);
    EXPECT_EQ(first.overdueCount, 0u);

    book.now = BookRig::start.addMicros(2 * 3'600'000'000LL);  // the same day, past the due time
    const Overview later = tally.overview(book.store(), Period::ThisMonth, book.now);
    // The overdue count goes from 0 to 1 without reading the store again, so the tally must keep
    // enough from its last reading to compare due times with the clock.
    EXPECT_EQ(tally.reads(), reads);
    EXPECT_EQ(later.overdueCount, 1u);
    EXPECT_EQ(later.overdueCount, DashboardFigures::gather(book.store(), Period::ThisMonth, book.now).overdueCount);

    (void)tally.overview(book.store(), Period::Today, book.now);
    // Another period needs other totals, which costs exactly one reading.
    EXPECT_EQ(tally.reads(), reads + 1);
    book->saveDocument(sale("s_more", "p_1", 100, BookRig::start));
    const Overview after = tally.overview(book.store(), Period::Today, book.now);
    // Only one more than before: following the saved sale and then showing it together take a
    // single reading.
    EXPECT_EQ(tally.reads(), reads + 2);
    expectSame(after, DashboardFigures::gather(book.store(), Period::Today, book.now));
    book.now = BookRig::start.addDays(1);
    (void)tally.overview(book.store(), Period::Today, book.now);
    // Nothing was saved this time. The new day alone makes the kept overview stale, as the start
    // of Today and the seven days of the series have moved.
    EXPECT_EQ(tally.reads(), reads + 3);
}
