// The payment dialog's rules without a screen: opening values, open documents, Auto-Link,
// ticking, the refusals and the one request a save records.
#include <gtest/gtest.h>

#include "screens/payments/payment_dialog_model.h"
#include "screens/payments/payment_test_backend.h"
#include "screens/screen_test_store.h"

namespace {
using namespace money_fixtures;

// Open sale invoices of p_1, newest first, each with nothing paid.
FakePaymentBackend withDues(std::initializer_list<double> dues) {
    // Days count down from 20, so the list is already in newest-first order. For {600, 300}, inv_1
    // is due 600 on day 20 and inv_2 is due 300 on day 19, which makes the higher number the older
    // invoice.
    auto books = paymentBooks();
    int day = 20;
    int n = 0;
    for (double due : dues) {
        const QString id = QStringLiteral("inv_%1").arg(++n);
        books.documentList.push_back(ptr(doc(qPrintable(id), DocType::saleInvoice, due, 0, "Credit", "p_1", at(day--))));
    }
    return books;
}

// A vector compares element by element, so checks through this helper cover the map's order as
// well as its values.
std::vector<std::pair<QString, double>> entries(const OrderedMap<QString, double>& map) {
    return {map.begin(), map.end()};
}

// Index i of dues and of shares both stand for inv_(i+1). A shorter shares list means the
// remaining invoices must have no entry, not an entry of zero.
struct AutoLinkCase {
    const char* name;
    const char* amount;
    std::vector<double> dues;  // newest first
    std::vector<double> shares;
};

class AutoLink : public ::testing::TestWithParam<AutoLinkCase> {};

TEST_P(AutoLink, SpreadsTheAmountFromTheNewestDownAndKeepsTheAmount) {
    const auto& c = GetParam();
    auto books = paymentBooks();
    int day = 20;
    for (std::size_t i = 0; i < c.dues.size(); ++i) {
        const QString id = QStringLiteral("inv_%1").arg(i + 1);
        books.documentList.push_back(ptr(doc(qPrintable(id), DocType::saleInvoice, c.dues[i], 0, "Credit", "p_1", at(day--))));
    }
    PaymentDialogModel model(books, "payment_in", std::nullopt, QStringLiteral("p_1"));
    model.setTicked("inv_1", true);  // a share from before is replaced
    // The amount is set after the tick because ticking rewrites amountText. In the other order,
    // the case's amount would be lost before autoAllocate read it.
    model.amountText = c.amount;
    model.autoAllocate();
    std::vector<std::pair<QString, double>> expected;
    // The expected list is built from shares, so the earlier tick on inv_1 must also vanish in the
    // cases where nothing can be spread.
    for (std::size_t i = 0; i < c.shares.size(); ++i) expected.emplace_back(QStringLiteral("inv_%1").arg(i + 1), c.shares[i]);
    EXPECT_EQ(entries(model.allocations()), expected);
    // Unlike a tick, Auto-Link leaves the typed text untouched, even when the dues use up less
    // than the amount.
    EXPECT_EQ(model.amountText, c.amount);
    for (std::size_t i = 0; i < c.shares.size(); ++i) EXPECT_TRUE(model.isTicked(expected[i].first));
}

// Each invoice takes the smaller of its due and what is left: 1000 over {600, 700} gives 600, then
// 400. The paise case leaves 100.5 - 100.25 = 0.25. These fractions are exact in binary, so
// comparing doubles with == holds. Text that gives no usable number still clears the old shares.
INSTANTIATE_TEST_SUITE_P(
    PaymentDialogModel, AutoLink,
    ::testing::Values(AutoLinkCase{"newer_due_first", "1000", {600, 700}, {600, 400}},
                      AutoLinkCase{"oldest_partly_allocated", "250", {100, 100, 100}, {100, 100, 50}},
                      AutoLinkCase{"more_than_the_dues_leaves_the_rest", "2000", {600, 700}, {600, 700}},
                      AutoLinkCase{"paise_kept", "100.5", {100.25, 50}, {100.25, 0.25}},
                      AutoLinkCase{"empty_amount_only_clears", "", {600}, {}},
                      AutoLinkCase{"zero_only_clears", "0", {600}, {}},
                      AutoLinkCase{"inf_counts_as_nothing", "inf", {600}, {}},
                      AutoLinkCase{"words_count_as_nothing", "abc", {600}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A tick sets the amount to the sum of the shares, 600 and then 600 + 300 = 900. Removing inv_1
// drops its entry but keeps 900.00, so from then on the amount can exceed what is allocated.
TEST(PaymentDialogModel, TickingRewritesTheAmountAndUntickingLeavesIt) {
    auto books = withDues({600, 300});
    PaymentDialogModel model(books, "payment_in", std::nullopt, QStringLiteral("p_1"));
    model.setTicked("inv_1", true);
    EXPECT_EQ(model.amountText, "600.00");
    model.setTicked("inv_2", true);
    EXPECT_EQ(model.amountText, "900.00");
    model.setTicked("inv_1", false);
    EXPECT_EQ(model.amountText, "900.00");
    EXPECT_EQ(entries(model.allocations()), (std::vector<std::pair<QString, double>>{{"inv_2", 300}}));
    EXPECT_FALSE(model.isTicked("inv_1"));
}

TEST(PaymentDialogModel, ShowsWhatTheStoreWillSettleWhenTheAmountIsLowered) {
    auto books = withDues({600, 300});
    PaymentDialogModel model(books, "payment_in", std::nullopt, QStringLiteral("p_1"));
    // The older invoice is ticked first on purpose: the plan serves documents in ticking order,
    // which differs here from the newest-first order of the list.
    model.setTicked("inv_2", true);
    model.setTicked("inv_1", true);
    model.amountText = "500";
    // Asked in the order ticked: the older first takes 300, the newer what is left.
    EXPECT_EQ(entries(model.plannedAllocation()), (std::vector<std::pair<QString, double>>{{"inv_2", 300}, {"inv_1", 200}}));
    const auto rows = model.openDocRows();
    ASSERT_EQ(rows.size(), 2u);
    // Rows keep the order of the document list, so row 0 is inv_1. It was ticked for 600 but shows
    // the planned 200, because inv_2 has already taken 300 of the 500.
    EXPECT_EQ(rows[0].subtitle, "Total: ₹600.00 | Due: ₹600.00 | Settles: ₹200.00");
    EXPECT_EQ(model.allocationSummary(), "Settles ₹500.00 of 2 document(s)");
    // Raising the amount lets both ticked shares fit in full, 300 + 600 = 900, and the summary
    // reports the remaining 100 as on account.
    model.amountText = "1000";
    EXPECT_EQ(model.allocationSummary(), "Settles ₹900.00 of 2 document(s) · ₹100.00 on account");
}

// This case runs on a real AppStore through its backend instead of the fake, so the shares
// compared at the end are the ones the store itself returned.
TEST(PaymentDialogModel, TheDialogsPlanIsWhatTheStoreApplies) {
    auto store = loadedStore();
    auto p = *party("p_1");
    p.firmId = store->firmId();
    store->saveParty(p);
    for (auto [id, total, day] : {std::tuple{"inv_new", 600.0, 20}, std::tuple{"inv_old", 700.0, 10}}) {
        auto d = doc(id, DocType::saleInvoice, total, 0, "Credit", "p_1", at(day));
        d.firmId = store->firmId();
        store->saveDocument(d);
    }
    AppStorePaymentBackend backend(*store);
    PaymentDialogModel model(backend, "payment_in", std::nullopt, QStringLiteral("p_1"));
    // Both invoices must be open for the party before ticking. Otherwise, the later comparison of
    // plan and stored links could match on too few documents.
    ASSERT_EQ(model.openDocs().size(), 2u);
    model.setTicked("inv_old", true);
    model.setTicked("inv_new", true);
    model.amountText = "1000";
    model.mode = "Cash";  // the store's firm keeps no bank account
    // The plan is taken before save, while both invoices are still unpaid. The older one was
    // ticked first and takes its whole 700, leaving 300 of the 1000 for the newer one.
    const auto planned = model.plannedAllocation();
    const auto outcome = model.save();
    ASSERT_EQ(outcome.kind, PaymentSaveOutcome::Kind::saved);
    EXPECT_EQ(entries(outcome.stored->linkedDocIds), entries(planned));
    EXPECT_EQ(entries(planned), (std::vector<std::pair<QString, double>>{{"inv_old", 700}, {"inv_new", 300}}));
}

struct RefusalCase {
    const char* name;
    bool withParty;
    const char* amount;
};

class SaveRefused : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(SaveRefused, SaysSelectAPartyAndRecordsNothing) {
    const auto& c = GetParam();
    auto books = paymentBooks();
    // The parties are cleared before the model is built, since its constructor picks the first
    // party as the default. In the other cases p_1 is chosen that way, which leaves the amount as
    // the sole reason to refuse.
    if (!c.withParty) books.partyList.clear();
    PaymentDialogModel model(books, "payment_in");
    model.amountText = c.amount;
    const auto outcome = model.save();
    EXPECT_EQ(outcome.kind, PaymentSaveOutcome::Kind::refused);
    EXPECT_EQ(outcome.message, "Select a party and valid amount");
    EXPECT_TRUE(books.recorded.empty());
    // A refusal must release the saving state and keep the typed text, so the user can correct the
    // entry and press save again.
    EXPECT_FALSE(model.isSaving());
    EXPECT_EQ(model.amountText, c.amount);
}

// Being greater than zero is not enough for an amount. Number parsers can accept inf, and 1e999
// lies beyond the range of a double, so the value must also be finite. A comparison with nan is
// false, so a check written as amount <= 0 would let it through.
INSTANTIATE_TEST_SUITE_P(PaymentDialogModel, SaveRefused,
                         ::testing::Values(RefusalCase{"no_party", false, "500"}, RefusalCase{"empty", true, ""},
                                           RefusalCase{"blank", true, "  "}, RefusalCase{"zero", true, "0"},
                                           RefusalCase{"negative", true, "-5"}, RefusalCase{"word", true, "five"},
                                           RefusalCase{"inf", true, "inf"}, RefusalCase{"nan", true, "nan"},
                                           RefusalCase{"overflow", true, "1e999"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Spaces around a number are accepted. An empty field is not marked as unreadable, although save
// refuses it, so a freshly opened dialog shows no error.
TEST(PaymentDialogModel, AnUnreadableAmountIsMarked) {
    auto books = paymentBooks();
    PaymentDialogModel model(books, "payment_in");
    model.amountText = "inf";
    EXPECT_TRUE(model.amountUnreadable());
    model.amountText = " 12.5 ";
    EXPECT_FALSE(model.amountUnreadable());
    model.amountText = "";
    EXPECT_FALSE(model.amountUnreadable());
}

TEST(PaymentDialogModel, SettleOpenedOnOneDocumentPreselectsItAndSettlesItInFull) {
    auto books = withDues({600, 700});
    // The document belongs to p_2, while withDues gives its invoices to p_1. One open document
    // therefore shows that the party came from the document. Its balance is 1000 - 250.5 = 749.5,
    // shown with two decimals as 749.50.
    auto partly = doc("inv_9", DocType::saleInvoice, 1000, 250.5, "Credit", "p_2", at(5));
    books.documentList.push_back(ptr(partly));
    PaymentDialogModel model(books, "payment_in", partly);
    EXPECT_EQ(model.partyId(), "p_2");
    EXPECT_EQ(model.amountText, "749.50");
    EXPECT_TRUE(model.isTicked("inv_9"));
    ASSERT_EQ(model.openDocs().size(), 1u);
    model.save();
    ASSERT_EQ(books.recorded.size(), 1u);
    const auto& request = books.recorded[0];
    EXPECT_EQ(request.partyId, "p_2");
    EXPECT_DOUBLE_EQ(request.amount, 749.5);
    EXPECT_EQ(entries(request.linkedDocIds), (std::vector<std::pair<QString, double>>{{"inv_9", 749.5}}));
}

TEST(PaymentDialogModel, PartyComesFromTheDocumentThenTheGivenPartyThenTheFirstParty) {
    auto books = paymentBooks();
    EXPECT_EQ(PaymentDialogModel(books, "payment_in").partyId(), "p_1");
    EXPECT_EQ(PaymentDialogModel(books, "payment_in", std::nullopt, QStringLiteral("s_1")).partyId(), "s_1");
    // The document d is not in the fake's list, so the party must be read from the object passed
    // in. Its p_2 wins over the explicit s_1.
    EXPECT_EQ(PaymentDialogModel(books, "payment_in", doc("d", DocType::saleInvoice, 10, 0, "Credit", "p_2"),
                                 QStringLiteral("s_1"))
                  .partyId(),
              "p_2");
    books.partyList.clear();
    // With no document, no given party and an empty list, there is no party to fall back on and
    // partyId has no value.
    EXPECT_FALSE(PaymentDialogModel(books, "payment_in").partyId());
}

// The 600.00 came from the tick, yet it stays after the shares are dropped. No document of p_2
// exists here, so its open list is empty.
TEST(PaymentDialogModel, ChangingThePartyClearsTheAllocationButNotTheAmount) {
    auto books = withDues({600});
    PaymentDialogModel model(books, "payment_in", std::nullopt, QStringLiteral("p_1"));
    model.setTicked("inv_1", true);
    model.selectParty("p_2");
    EXPECT_TRUE(model.allocations().empty());
    EXPECT_EQ(model.amountText, "600.00");
    EXPECT_TRUE(model.openDocs().empty());
}

TEST(PaymentDialogModel, OpenDocumentsAreThoseOfTheDirectionWithMoreThanAPaisaDue) {
    auto books = paymentBooks();
    // Sale invoices, POS bills and debit notes are collected by payment_in; credit notes and
    // purchase bills are settled by payment_out. The estimate fits neither. A half-paid bill stays
    // open with 50 due, while cent, with 100.01 - 100 = one paisa left, does not. The last entry
    // is dropped because it belongs to p_2.
    books.documentList = {
        ptr(doc("inv", DocType::saleInvoice, 100, 0, "Credit", "p_1", at(20))),
        ptr(doc("pos", DocType::posBill, 100, 50, "Cash", "p_1", at(19))),
        ptr(doc("dn", DocType::debitNote, 100, 0, "Credit", "p_1", at(18))),
        ptr(doc("cn", DocType::creditNote, 100, 0, "Credit", "p_1", at(17))),
        ptr(doc("pb", DocType::purchaseBill, 100, 0, "Credit", "p_1", at(16))),
        ptr(doc("est", DocType::estimate, 100, 0, "Credit", "p_1", at(15))),
        ptr(doc("cent", DocType::saleInvoice, 100.01, 100, "Credit", "p_1", at(14))),
        ptr(doc("paid", DocType::saleInvoice, 100, 100, "Credit", "p_1", at(13))),
        ptr(doc("other", DocType::saleInvoice, 100, 0, "Credit", "p_2", at(12))),
    };
    auto ids = [](const PaymentDialogModel& m) {
        std::vector<QString> out;
        for (const auto& d : m.openDocs()) out.push_back(d->id);
        return out;
    };
    PaymentDialogModel in(books, "payment_in", std::nullopt, QStringLiteral("p_1"));
    EXPECT_EQ(ids(in), (std::vector<QString>{"inv", "pos", "dn"}));
    EXPECT_EQ(in.openDocsHeading(), "Link to Open Invoices (3)");
    PaymentDialogModel out(books, "payment_out", std::nullopt, QStringLiteral("p_1"));
    EXPECT_EQ(ids(out), (std::vector<QString>{"cn", "pb"}));
    // A type that is neither of the two known strings falls on the paying-out side instead of
    // failing.
    PaymentDialogModel odd(books, "refund", std::nullopt, QStringLiteral("p_1"));
    EXPECT_FALSE(odd.isIn());
    EXPECT_EQ(odd.title(), "Record Payment Out");
}

TEST(PaymentDialogModel, CashRecordsNoBankAccountAndOtherModesTheFirstAccount) {
    auto books = paymentBooks();
    PaymentDialogModel model(books, "payment_out", std::nullopt, QStringLiteral("s_1"));
    EXPECT_EQ(model.mode, "UPI");
    EXPECT_EQ(model.bankAccountId, "ba_1");
    model.amountText = "10";
    // The outer spaces are there to show that reference and notes are trimmed before they reach
    // the request.
    model.reference = "  UTR123 ";
    model.notes = " rent ";
    model.save();
    // A successful save leaves the model in its saving state, and a second save would be ignored.
    // finishSave reopens it for the Cash payment, and the amount typed earlier is still in place.
    model.finishSave();
    model.mode = "Cash";
    EXPECT_FALSE(model.showsBankChoice());
    model.save();
    ASSERT_EQ(books.recorded.size(), 2u);
    EXPECT_EQ(books.recorded[0].bankAccountId, "ba_1");
    EXPECT_EQ(books.recorded[0].referenceNo, "UTR123");
    EXPECT_EQ(books.recorded[0].notes, "rent");
    EXPECT_EQ(books.recorded[0].type, "payment_out");
    // Cash sends an empty account id even though the same model sent ba_1 a moment earlier under
    // UPI.
    EXPECT_EQ(books.recorded[1].bankAccountId, "");
    EXPECT_EQ(model.referenceLabel(), "UTR / Reference No.");
    model.mode = "Cheque";
    EXPECT_EQ(model.referenceLabel(), "Cheque Number");
}

// No finishSave is called between the two presses, so the second finds the first still in progress
// and returns ignored without reaching the backend.
TEST(PaymentDialogModel, ASecondPressWhileSavingRecordsNothing) {
    auto books = paymentBooks();
    PaymentDialogModel model(books, "payment_in");
    model.amountText = "100";
    EXPECT_EQ(model.save().kind, PaymentSaveOutcome::Kind::saved);
    EXPECT_EQ(model.save().kind, PaymentSaveOutcome::Kind::ignored);
    EXPECT_EQ(books.recorded.size(), 1u);
}

// A positive balance is money to receive and a negative one is money to pay, printed without its
// sign: -350.5 becomes ₹350.50 To Pay. The fake reports a balance of 0 for an unknown id, so the
// missing line for gone has to come from the party lookup.
TEST(PaymentDialogModel, BalanceLineSaysWhichWayTheBalanceRuns) {
    auto books = paymentBooks();
    books.balances["p_1"] = 1200;
    books.balances["s_1"] = -350.5;
    EXPECT_EQ(PaymentDialogModel(books, "payment_in").balanceLine(), "Current Balance: ₹1,200.00 To Receive");
    EXPECT_EQ(PaymentDialogModel(books, "payment_out", std::nullopt, QStringLiteral("s_1")).balanceLine(),
              "Current Balance: ₹350.50 To Pay");
    EXPECT_FALSE(PaymentDialogModel(books, "payment_in", std::nullopt, QStringLiteral("gone")).balanceLine());
}

}  // namespace

namespace {
// The name is kept apart from the mode because GoogleTest does not allow spaces in a parameterized
// test's name, and Bank Transfer contains one.
struct NoBankCase {
    const char* name;
    const char* mode;
    bool refused;
};
// GoogleTest uses this operator to print a failing case by name instead of dumping the bytes of
// the struct.
std::ostream& operator<<(std::ostream& os, const NoBankCase& c) { return os << c.name; }
}  // namespace

class PaymentWithoutBankAccount : public ::testing::TestWithParam<NoBankCase> {};

TEST_P(PaymentWithoutBankAccount, OnlyCashIsTakenAndTheBankDialogIsOffered) {
    const auto& c = GetParam();
    auto books = paymentBooks();
    // The accounts are removed before the model is built, so it has no default account to hold.
    // The party and the amount are valid, which leaves the missing account as the one cause of
    // refusal.
    books.accountList.clear();
    PaymentDialogModel model(books, "payment_in");
    model.mode = c.mode;
    model.amountText = "1285";
    const auto outcome = model.save();
    if (!c.refused) {
        EXPECT_EQ(outcome.kind, PaymentSaveOutcome::Kind::saved);
        EXPECT_EQ(books.recorded.size(), 1u);
        return;
    }
    EXPECT_EQ(outcome.kind, PaymentSaveOutcome::Kind::refused);
    EXPECT_EQ(outcome.message, "Add a bank account in Cash & Bank to take UPI, card or bank payments.");
    // This flag, separate from the message text, tells the dialog that it can offer to add an
    // account.
    EXPECT_TRUE(outcome.offerBankAccount);
    EXPECT_TRUE(books.recorded.empty());
    EXPECT_FALSE(model.isSaving());
    EXPECT_EQ(model.amountText, "1285");
    // Once an account is added the same payment goes to it.
    books.accountList = {bank("ba_new")};
    // The same model is saved again without being rebuilt. The refusal must have released the
    // saving state, and the account must be looked up at save time, because none existed at
    // construction.
    ASSERT_EQ(model.save().kind, PaymentSaveOutcome::Kind::saved);
    ASSERT_EQ(books.recorded.size(), 1u);
    EXPECT_EQ(books.recorded[0].bankAccountId, "ba_new");
}

INSTANTIATE_TEST_SUITE_P(Modes, PaymentWithoutBankAccount,
                         ::testing::Values(NoBankCase{"Cash", "Cash", false}, NoBankCase{"Upi", "UPI", true},
                                           NoBankCase{"BankTransfer", "Bank Transfer", true},
                                           NoBankCase{"Card", "Card", true}, NoBankCase{"Cheque", "Cheque", true}),
                         [](const auto& info) { return std::string(info.param.name); });
