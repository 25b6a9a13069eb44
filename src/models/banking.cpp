/*
 * Converts the money records outside invoices (bank accounts, transfers, cash adjustments, cheques
 * and loans) to and from JSON, and works out what is still owed on a loan. Transfers, adjustments
 * and cheques can be read from either JSON form through a shared template, while accounts and
 * loans are read from Json alone. A loan carries its instalments inside its own JSON, and its
 * outstanding principal is added up from them on request, not stored. The copyWith methods return
 * altered copies, leaving the caller to put them in place of the old record.
 */
#include "models/banking.h"

#include <algorithm>

using namespace JsonIo;

namespace {
// Owner given to a stored record that has no firmId key. The same id is the default activeFirmId
// in AppSettings, so such records belong to the firm a new data set starts on.
constexpr QLatin1String firstFirm{"firm_1"};
}

// Only the firm can be changed this way; the balance, its date and the bank details go into the
// copy unchanged.
BankAccount BankAccount::copyWith(const Changes& c) const {
    BankAccount a = *this;
    if (c.firmId) a.firmId = *c.firmId;
    return a;
}

BankAccount BankAccount::fromJson(const Json& j) {
    BankAccount a;
    a.id = readText(j, "id");
    a.firmId = readText(j, "firmId", firstFirm);
    a.accountName = readText(j, "accountName");
    a.bankName = readText(j, "bankName");
    a.accountNumber = readText(j, "accountNumber");
    a.ifscCode = readText(j, "ifscCode");
    a.branch = readText(j, "branch");
    a.upiId = readText(j, "upiId");
    a.accountType = readText(j, "accountType", QStringLiteral("Current"));
    a.openingBalance = readNumber(j, "openingBalance");
    a.isDefault = readBool(j, "isDefault");
    a.asOfDate = readDate(j, "asOfDate");
    return a;
}

Json BankAccount::toJson() const {
    Json j = Json::object();
    j["id"] = str(id);
    j["firmId"] = str(firmId);
    j["accountName"] = str(accountName);
    j["bankName"] = str(bankName);
    j["accountNumber"] = str(accountNumber);
    j["ifscCode"] = str(ifscCode);
    j["branch"] = str(branch);
    j["upiId"] = str(upiId);
    j["accountType"] = str(accountType);
    j["openingBalance"] = openingBalance;
    j["isDefault"] = isDefault;
    j["asOfDate"] = str(asOfDate.toIso());
    return j;
}

// One body for both readers: the general one and the parsed view that opening the books uses.
template <class J>
BankTransfer decodeBankTransfer(const J& j) {
    // Keys and fallbacks set here apply to both fromJson overloads, so a field added once is read
    // the same way from Json and JsonView. toJson is separate and needs its own line.
    BankTransfer t;
    t.id = readText(j, "id");
    t.firmId = readText(j, "firmId", firstFirm);
    t.date = readDate(j, "date");
    // A missing source means the cash drawer, so the transfer reads as a deposit out of cash. The
    // destination gets no such fallback.
    t.fromAccountId = readText(j, "fromAccountId", QStringLiteral("cash"));
    t.toAccountId = readText(j, "toAccountId");
    t.amount = readNumber(j, "amount");
    t.referenceNo = readText(j, "referenceNo");
    t.notes = readText(j, "notes");
    return t;
}

BankTransfer BankTransfer::fromJson(const Json& j) { return decodeBankTransfer(j); }
BankTransfer BankTransfer::fromJson(const JsonView& j) { return decodeBankTransfer(j); }

Json BankTransfer::toJson() const {
    Json j = Json::object();
    j["id"] = str(id);
    j["firmId"] = str(firmId);
    j["date"] = str(date.toIso());
    j["fromAccountId"] = str(fromAccountId);
    j["toAccountId"] = str(toAccountId);
    j["amount"] = amount;
    j["referenceNo"] = str(referenceNo);
    j["notes"] = str(notes);
    return j;
}

// One body for both readers: the general one and the parsed view that opening the books uses.
template <class J>
CashAdjustment decodeCashAdjustment(const J& j) {
    CashAdjustment a;
    a.id = readText(j, "id");
    a.firmId = readText(j, "firmId", firstFirm);
    a.date = readDate(j, "date");
    // The fallback decides the sign: a record without a type raises cash in hand, whereas any text
    // other than "add" would lower it.
    a.type = readText(j, "type", QStringLiteral("add"));
    a.amount = readNumber(j, "amount");
    a.description = readText(j, "description");
    return a;
}

CashAdjustment CashAdjustment::fromJson(const Json& j) { return decodeCashAdjustment(j); }
CashAdjustment CashAdjustment::fromJson(const JsonView& j) { return decodeCashAdjustment(j); }

Json CashAdjustment::toJson() const {
    Json j = Json::object();
    j["id"] = str(id);
    j["firmId"] = str(firmId);
    j["date"] = str(date.toIso());
    j["type"] = str(type);
    j["amount"] = amount;
    j["description"] = str(description);
    return j;
}

// Status and linkedPaymentId are separate changes, so marking a cheque "cleared" does not link a
// payment by itself; a caller that needs both passes both. An empty string counts as a supplied
// value and removes an existing link.
ChequeRecord ChequeRecord::copyWith(const Changes& c) const {
    ChequeRecord r = *this;
    if (c.firmId) r.firmId = *c.firmId;
    if (c.status) r.status = *c.status;
    if (c.linkedPaymentId) r.linkedPaymentId = *c.linkedPaymentId;
    return r;
}

// One body for both readers: the general one and the parsed view that opening the books uses.
template <class J>
ChequeRecord decodeChequeRecord(const J& j) {
    ChequeRecord r;
    r.id = readText(j, "id");
    r.firmId = readText(j, "firmId", firstFirm);
    // Without a stored direction the cheque counts as received, and without a status, further
    // down, as still open.
    r.direction = readText(j, "direction", QStringLiteral("received"));
    r.chequeNo = readText(j, "chequeNo");
    r.bankName = readText(j, "bankName");
    r.partyId = readText(j, "partyId");
    r.partyName = readText(j, "partyName");
    r.bankAccountId = readText(j, "bankAccountId");
    r.issueDate = readDate(j, "issueDate");
    r.dueDate = readDate(j, "dueDate");
    r.amount = readNumber(j, "amount");
    r.status = readText(j, "status", QStringLiteral("open"));
    r.notes = readText(j, "notes");
    r.linkedPaymentId = readText(j, "linkedPaymentId");
    return r;
}

ChequeRecord ChequeRecord::fromJson(const Json& j) { return decodeChequeRecord(j); }
ChequeRecord ChequeRecord::fromJson(const JsonView& j) { return decodeChequeRecord(j); }

Json ChequeRecord::toJson() const {
    Json j = Json::object();
    j["id"] = str(id);
    j["firmId"] = str(firmId);
    j["direction"] = str(direction);
    j["chequeNo"] = str(chequeNo);
    j["bankName"] = str(bankName);
    j["partyId"] = str(partyId);
    j["partyName"] = str(partyName);
    j["bankAccountId"] = str(bankAccountId);
    j["issueDate"] = str(issueDate.toIso());
    j["dueDate"] = str(dueDate.toIso());
    j["amount"] = amount;
    j["status"] = str(status);
    j["notes"] = str(notes);
    j["linkedPaymentId"] = str(linkedPaymentId);
    return j;
}

LoanPaymentRecord LoanPaymentRecord::fromJson(const Json& j) {
    LoanPaymentRecord p;
    p.id = readText(j, "id");
    p.date = readDate(j, "date");
    p.principalPaid = readNumber(j, "principalPaid");
    p.interestPaid = readNumber(j, "interestPaid");
    p.bankAccountId = readText(j, "bankAccountId");
    p.notes = readText(j, "notes");
    return p;
}

Json LoanPaymentRecord::toJson() const {
    Json j = Json::object();
    j["id"] = str(id);
    j["date"] = str(date.toIso());
    j["principalPaid"] = principalPaid;
    j["interestPaid"] = interestPaid;
    j["bankAccountId"] = str(bankAccountId);
    j["notes"] = str(notes);
    return j;
}

// Sums the principal share alone: an instalment of 9000 principal and 1000 interest adds 9000.
// With no instalments the result is 0.
double LoanAccount::totalPrincipalPaid() const {
    double total = 0;
    for (const auto& p : payments) total += p.principalPaid;
    return total;
}

// Repaying more than was borrowed gives 0, not a negative debt: with 100000 borrowed and 60000
// plus 45000 repaid, the difference is -5000 and the result 0.
double LoanAccount::currentOutstanding() const { return std::max(0.0, principalAmount - totalPrincipalPaid()); }

LoanAccount LoanAccount::copyWith(const Changes& c) const {
    LoanAccount l = *this;
    if (c.firmId) l.firmId = *c.firmId;
    // Replaces the whole list and does not append. To record an instalment, the caller passes the
    // existing payments with the new one at the end; passing just the new one would drop the
    // earlier ones and raise the outstanding principal.
    if (c.payments) l.payments = *c.payments;
    return l;
}

LoanAccount LoanAccount::fromJson(const Json& j) {
    LoanAccount l;
    l.id = readText(j, "id");
    l.firmId = readText(j, "firmId", firstFirm);
    l.accountName = readText(j, "accountName");
    l.lenderName = readText(j, "lenderName");
    l.accountNumber = readText(j, "accountNumber");
    l.principalAmount = readNumber(j, "principalAmount");
    // These fallbacks apply to reading only: a loan record without the keys gets 10.5 percent and
    // 24 months, while a LoanAccount built in code starts with 0 for both.
    l.interestRateAnnual = readNumber(j, "interestRateAnnual", 10.5);
    l.tenureMonths = readInt(j, "tenureMonths", 24);
    l.startDate = readDate(j, "startDate");
    l.processingFee = readNumber(j, "processingFee");
    l.payments = readList<LoanPaymentRecord>(j, "payments", LoanPaymentRecord::fromJson);
    return l;
}

Json LoanAccount::toJson() const {
    Json j = Json::object();
    j["id"] = str(id);
    j["firmId"] = str(firmId);
    j["accountName"] = str(accountName);
    j["lenderName"] = str(lenderName);
    j["accountNumber"] = str(accountNumber);
    j["principalAmount"] = principalAmount;
    j["interestRateAnnual"] = interestRateAnnual;
    // qint64 is long long, which can be a different type from std::int64_t even at the same width;
    // the cast gives Json the standard type.
    j["tenureMonths"] = static_cast<std::int64_t>(tenureMonths);
    j["startDate"] = str(startDate.toIso());
    j["processingFee"] = processingFee;
    j["payments"] = recordList(payments);
    return j;
}
