/*
 * Checks payments, bank accounts, cheques, loans, cash adjustments and bank transfers in their
 * JSON form, and the few rules these records work out themselves. Each record type passes through
 * the shared suites by way of readWrite. After that, loans built in memory test the outstanding
 * balance, a short loop tests which payment type counts as incoming, and a final test checks
 * copies against edited JSON. The loan's balance is not stored: it comes from the principal and
 * the list of instalments, so the copy test can see it change with the list.
 */
#include <gtest/gtest.h>

#include "models/banking.h"
#include "models/payment_record.h"
#include "record_test_support.h"

using namespace JsonIo;
using RecordTest::readWrite;

// The allocations 1000 + 500 and the unused 0.5 add up to the payment of 1500.5, and doc_9 stands
// before doc_2 to show that key order is kept. Loan instalments stay in recorded order too, even
// though lp_2 is dated a month after lp_1 and comes first. Fractions of a second are written with
// three digits when there are no microseconds, .000, and with six otherwise, .000001, so both
// styles must be reproduced. The transfer uses the word cash in place of a bank account id.
INSTANTIATE_TEST_SUITE_P(Banking, StoredFormRoundTrip, ::testing::Values(
    FormCase{"payment allocated to documents out of key order", readWrite<PaymentRecord>(), R"({
        "id": "pay_1766000000000", "firmId": "firm_2", "recordNumber": "PAY-0121", "type": "payment_out",
        "partyId": "p_3", "partyName": "Saraswati Traders", "date": "2026-03-31T18:45:10.000456",
        "amount": 1500.5, "unusedAmount": 0.5, "paymentMode": "Bank Transfer", "bankAccountId": "bank_1",
        "chequeId": "", "referenceNo": "UTR991", "linkedDocIds": {"doc_9": 1000.0, "doc_2": 500.0},
        "notes": "March dues", "isReconciled": true})"},
    FormCase{"bank account", readWrite<BankAccount>(), R"({"id": "bank_1", "firmId": "firm_1",
        "accountName": "HDFC Current", "bankName": "HDFC Bank", "accountNumber": "50200012345678",
        "ifscCode": "HDFC0001234", "branch": "Kothrud", "upiId": "shop@hdfcbank", "accountType": "Savings",
        "openingBalance": -2500.0, "isDefault": true, "asOfDate": "2026-04-01T04:00:00.250Z"})"},
    FormCase{"post-dated cheque cleared", readWrite<ChequeRecord>(), R"({"id": "chq_5", "firmId": "firm_3",
        "direction": "issued", "chequeNo": "000123", "bankName": "SBI", "partyId": "p_1", "partyName": "Meera",
        "bankAccountId": "bank_2", "issueDate": "2026-04-01T00:00:00.000", "dueDate": "2026-05-15T00:00:00.000001",
        "amount": 25000.0, "status": "cleared", "notes": "PDC", "linkedPaymentId": "pay_8"})"},
    FormCase{"loan with instalments in recorded order", readWrite<LoanAccount>(), R"({"id": "loan_1",
        "firmId": "firm_1", "accountName": "Machinery loan", "lenderName": "Bajaj Finance",
        "accountNumber": "LN-77", "principalAmount": 500000.0, "interestRateAnnual": 11.75,
        "tenureMonths": 36, "startDate": "2025-04-10T00:00:00.000", "processingFee": 2500.0,
        "payments": [
            {"id": "lp_2", "date": "2025-06-10T00:00:00.000", "principalPaid": 12000.0, "interestPaid": 4800.5,
             "bankAccountId": "bank_1", "notes": "EMI 2"},
            {"id": "lp_1", "date": "2025-05-10T00:00:00.000999", "principalPaid": 11900.0, "interestPaid": 4900.5,
             "bankAccountId": "", "notes": ""}]})"},
    FormCase{"opening cash", readWrite<CashAdjustment>(), R"({"id": "ca_opening", "firmId": "firm_1",
        "date": "2026-04-01T09:30:00.000", "type": "reduce", "amount": 250.25,
        "description": "Opening Cash Balance"})"},
    FormCase{"withdrawal to cash", readWrite<BankTransfer>(), R"({"id": "bt_1", "firmId": "firm_2",
        "date": "2026-04-02T11:00:00.000", "fromAccountId": "bank_1", "toAccountId": "cash", "amount": 10000.0,
        "referenceNo": "ATM", "notes": ""})"}),
    RecordTest::caseName<FormCase>);

// Records that need a date take the present moment, and a cheque uses it for both issue and due
// date. Some defaults carry meaning: a transfer starts from cash but has an empty target, a cheque
// is received and open, and a loan runs 24 months at 10.5 percent. An instalment has its own row
// because it is also readable on its own, outside a loan.
INSTANTIATE_TEST_SUITE_P(Banking, EmptyMapDefaults, ::testing::Values(
    DefaultsCase{"payment in by cash now", readWrite<PaymentRecord>(), R"({"id": "", "firmId": "firm_1",
        "recordNumber": "", "type": "payment_in", "partyId": "", "partyName": "",
        "date": "2026-04-01T09:30:00.000", "amount": 0.0, "unusedAmount": 0.0, "paymentMode": "Cash",
        "bankAccountId": "", "chequeId": "", "referenceNo": "", "linkedDocIds": {}, "notes": "",
        "isReconciled": false})"},
    DefaultsCase{"current account as of now", readWrite<BankAccount>(), R"({"id": "", "firmId": "firm_1",
        "accountName": "", "bankName": "", "accountNumber": "", "ifscCode": "", "branch": "", "upiId": "",
        "accountType": "Current", "openingBalance": 0.0, "isDefault": false,
        "asOfDate": "2026-04-01T09:30:00.000"})"},
    DefaultsCase{"open received cheque dated now", readWrite<ChequeRecord>(), R"({"id": "", "firmId": "firm_1",
        "direction": "received", "chequeNo": "", "bankName": "", "partyId": "", "partyName": "",
        "bankAccountId": "", "issueDate": "2026-04-01T09:30:00.000", "dueDate": "2026-04-01T09:30:00.000",
        "amount": 0.0, "status": "open", "notes": "", "linkedPaymentId": ""})"},
    DefaultsCase{"loan at 10.5 percent for 24 months", readWrite<LoanAccount>(), R"({"id": "",
        "firmId": "firm_1", "accountName": "", "lenderName": "", "accountNumber": "", "principalAmount": 0.0,
        "interestRateAnnual": 10.5, "tenureMonths": 24, "startDate": "2026-04-01T09:30:00.000",
        "processingFee": 0.0, "payments": []})"},
    DefaultsCase{"instalment paid now", readWrite<LoanPaymentRecord>(), R"({"id": "",
        "date": "2026-04-01T09:30:00.000", "principalPaid": 0.0, "interestPaid": 0.0, "bankAccountId": "",
        "notes": ""})"},
    DefaultsCase{"cash adjustment adds", readWrite<CashAdjustment>(), R"({"id": "", "firmId": "firm_1",
        "date": "2026-04-01T09:30:00.000", "type": "add", "amount": 0.0, "description": ""})"},
    DefaultsCase{"transfer from cash to nowhere", readWrite<BankTransfer>(), R"({"id": "", "firmId": "firm_1",
        "date": "2026-04-01T09:30:00.000", "fromAccountId": "cash", "toAccountId": "", "amount": 0.0,
        "referenceNo": "", "notes": ""})"}),
    RecordTest::caseName<DefaultsCase>);

// Account numbers must be text, so a bare 50200012345678 is refused even though it has the right
// digits. A bad amount in an allocation is reported under linkedDocIds, since the map's own keys
// are document ids. A bad amount in an instalment is reported under principalPaid, the field
// inside the nested record. Tenure is a whole number, and 24.0 is refused along with the text
// "24".
INSTANTIATE_TEST_SUITE_P(Banking, WrongKindFailsRead, ::testing::Values(
    WrongKindCase{"allocation in text", readWrite<PaymentRecord>(), R"({"linkedDocIds": {"doc_1": "500"}})",
                  "linkedDocIds"},
    WrongKindCase{"allocation as a list", readWrite<PaymentRecord>(), R"({"linkedDocIds": ["doc_1"]})",
                  "linkedDocIds"},
    WrongKindCase{"amount in text", readWrite<PaymentRecord>(), R"({"amount": "1500"})", "amount"},
    WrongKindCase{"reconciled flag in text", readWrite<PaymentRecord>(), R"({"isReconciled": "false"})",
                  "isReconciled"},
    WrongKindCase{"payment date as a number", readWrite<PaymentRecord>(), R"({"date": 5})", "date"},
    WrongKindCase{"numeric account number", readWrite<BankAccount>(), R"({"accountNumber": 50200012345678})",
                  "accountNumber"},
    WrongKindCase{"due date as a number", readWrite<ChequeRecord>(), R"({"dueDate": 20260515})", "dueDate"},
    WrongKindCase{"real tenure", readWrite<LoanAccount>(), R"({"tenureMonths": 24.0})", "tenureMonths"},
    WrongKindCase{"text tenure", readWrite<LoanAccount>(), R"({"tenureMonths": "24"})", "tenureMonths"},
    WrongKindCase{"instalment that is not a map", readWrite<LoanAccount>(), R"({"payments": [12000]})",
                  "payments"},
    WrongKindCase{"instalments as a map", readWrite<LoanAccount>(), R"({"payments": {"id": "lp_1"}})",
                  "payments"},
    WrongKindCase{"bad instalment inside the loan", readWrite<LoanAccount>(),
                  R"({"payments": [{"principalPaid": "100"}]})", "principalPaid"},
    WrongKindCase{"cash adjustment amount in text", readWrite<CashAdjustment>(), R"({"amount": "10"})", "amount"},
    WrongKindCase{"transfer account as a number", readWrite<BankTransfer>(), R"({"toAccountId": 1})",
                  "toAccountId"}),
    RecordTest::caseName<WrongKindCase>);

// A date with an offset is converted and kept as UTC: 10:00 at +05:30 is 04:30 the same day,
// written with a Z. The offset itself is lost, so writing it back does not give the original text.
// Null instalments read as an empty list, which leaves a loan with nothing repaid.
INSTANTIATE_TEST_SUITE_P(Banking, StoredValueReadsAs, ::testing::Values(
    ReadsAsCase{"integer allocation is a real", readWrite<PaymentRecord>(), R"({"linkedDocIds": {"doc_1": 500}})",
                "linkedDocIds", R"({"doc_1":500.0})"},
    ReadsAsCase{"payment date that is no date is now", readWrite<PaymentRecord>(), R"({"date": "yesterday"})",
                "date", "\"2026-04-01T09:30:00.000\""},
    ReadsAsCase{"integer tenure reads", readWrite<LoanAccount>(), R"({"tenureMonths": 24})", "tenureMonths", "24"},
    ReadsAsCase{"integer interest rate is a real", readWrite<LoanAccount>(), R"({"interestRateAnnual": 9})",
                "interestRateAnnual", "9.0"},
    ReadsAsCase{"null instalments are empty", readWrite<LoanAccount>(), R"({"payments": null})", "payments", "[]"},
    ReadsAsCase{"cheque due date with an offset is held in UTC", readWrite<ChequeRecord>(),
                R"({"dueDate": "2026-05-15T10:00:00+05:30"})", "dueDate", "\"2026-05-15T04:30:00.000Z\""}),
    RecordTest::caseName<ReadsAsCase>);

// Holds a loan's principal, the principal part of each instalment, and the two figures expected
// from them.
struct OutstandingCase {
    const char* name;
    double principal;
    std::vector<double> principalPaid;
    double paid, outstanding;
};
// Shows the case name in GoogleTest output in place of the struct's contents.
std::ostream& operator<<(std::ostream& os, const OutstandingCase& c) { return os << c.name; }
class LoanOutstanding : public ::testing::TestWithParam<OutstandingCase> {};

TEST_P(LoanOutstanding, CountsPrincipalOnly) {
    const auto& c = GetParam();
    LoanAccount loan;
    loan.principalAmount = c.principal;
    // A fee and, on each instalment, 400 of interest are added as bait: if either entered the
    // sums, the expected figures would be off.
    loan.processingFee = 999;
    for (const double p : c.principalPaid) loan.payments.push_back({.principalPaid = p, .interestPaid = 400});
    // Checks the sum on its own before the balance, because an overpaid loan shows 0 outstanding
    // whatever the excess, and only this figure still tells how much was paid.
    EXPECT_DOUBLE_EQ(loan.totalPrincipalPaid(), c.paid);
    EXPECT_DOUBLE_EQ(loan.currentOutstanding(), c.outstanding);
}

// Outstanding is the principal less the principal repaid, never below zero. For example 12000 +
// 11900.5 = 23900.5, which leaves 100000 - 23900.5 = 76099.5. Paying 800 twice on 1000 would leave
// -600 and is held at 0, though the amount paid is still reported as 1600. With no instalments the
// whole principal is owed.
INSTANTIATE_TEST_SUITE_P(Banking, LoanOutstanding, ::testing::Values(
    OutstandingCase{"no instalments owe the principal", 100000, {}, 0, 100000},
    OutstandingCase{"instalments reduce the principal", 100000, {12000, 11900.5}, 23900.5, 76099.5},
    OutstandingCase{"repaid exactly owes nothing", 1000, {600, 400}, 1000, 0},
    OutstandingCase{"overpaid principal owes nothing", 1000, {800, 800}, 1600, 0}),
    RecordTest::caseName<OutstandingCase>);

// The match is exact, so a capital P or an empty type makes a payment not incoming, without any
// error.
TEST(PaymentRecordType, OnlyPaymentInIsIncoming) {
    PaymentRecord p;
    // The first entry spells out std::pair so that the list's element type can be deduced; the
    // braced entries after it are then converted to that type.
    for (const auto& [type, in] : {std::pair{"payment_in", true}, {"payment_out", false}, {"Payment_in", false},
                                   {"", false}}) {
        p.type = QString::fromLatin1(type);
        // Adds the type text to the message, as a loop inside one test would otherwise not show
        // which entry failed.
        EXPECT_EQ(p.isPaymentIn(), in) << type;
    }
}

// Each block takes the original's JSON, changes the expected fields by hand and compares dumped
// text, so an unexpected change in another field or in key order also fails.
TEST(BankingCopyWith, ChangesOnlyTheNamedFields) {
    RecordTest::PinnedClock clock;
    // The input has no date, so reading fills in the present moment, and the copy has to carry
    // that value along with the allocation order doc_2, doc_1.
    const auto payment = PaymentRecord::fromJson(RecordTest::form(R"({"id": "pay_1",
        "linkedDocIds": {"doc_2": 1, "doc_1": 2}, "amount": 3})"));
    Json expected = payment.toJson();
    expected["isReconciled"] = true;
    EXPECT_EQ(dump(payment.copyWith({.isReconciled = true}).toJson()), dump(expected));

    const auto account = BankAccount::fromJson(RecordTest::form(R"({"id": "bank_1", "firmId": "", "isDefault": true})"));
    expected = account.toJson();
    // The account was read with a stored empty firmId, so the change here is from an empty text to
    // firm_4, not from the default firm_1.
    expected["firmId"] = "firm_4";
    EXPECT_EQ(dump(account.copyWith({.firmId = QStringLiteral("firm_4")}).toJson()), dump(expected));

    const auto cheque = ChequeRecord::fromJson(RecordTest::form(R"({"id": "chq_1", "amount": 10})"));
    expected = cheque.toJson();
    // Clearing a cheque sets its status and the payment it is linked to in a single copy, so both
    // are expected to differ and nothing else.
    expected["status"] = "cleared";
    expected["linkedPaymentId"] = "pay_9";
    EXPECT_EQ(dump(cheque.copyWith({.status = QStringLiteral("cleared"), .linkedPaymentId = QStringLiteral("pay_9")})
                       .toJson()),
              dump(expected));

    const auto loan = LoanAccount::fromJson(RecordTest::form(R"({"id": "loan_1", "principalAmount": 1000,
        "payments": [{"id": "lp_1", "principalPaid": 100}]})"));
    // Takes a copy of the list to append to. copyWith replaces the whole list, so the earlier
    // instalment has to be included or it would be lost.
    auto payments = loan.payments;
    payments.push_back({.id = QStringLiteral("lp_2"), .date = DateTime::local(2026, 5, 1), .principalPaid = 200});
    const auto repaid = loan.copyWith({.payments = payments});
    // 1000 - (100 + 200) = 700 for the copy, while the original still counts only its first
    // instalment, 1000 - 100 = 900.
    EXPECT_DOUBLE_EQ(repaid.currentOutstanding(), 700);
    EXPECT_DOUBLE_EQ(loan.currentOutstanding(), 900);
    expected = loan.toJson();
    // Builds the expected list from the same vector that was handed to copyWith, so the first
    // instalment's filled-in date is the same on both sides.
    expected["payments"] = recordList(payments);
    EXPECT_EQ(dump(repaid.toJson()), dump(expected));
}
