/*
 * Checks what was typed into the money dialogs and turns it into records for the backend. Each
 * save either builds a record or tests the input, then passes the verdict to the guard's run,
 * which refuses or calls the backend a single time. The build functions return nothing for bad
 * input, so the closures that dereference their result run only when there is one. Forms that
 * build a record ask isSaving first, so a repeated press makes no further id or timestamp.
 */
#include "screens/cash_bank/cash_bank_forms.h"

#include <cmath>

#include "state/cash_and_bank.h"
#include "state/loan_emi.h"
#include "utils/clock.h"
#include "utils/id_source.h"
#include "utils/number_text.h"

namespace {
// Whole numbers beyond this lose their exactness in a double; no month count comes near it.
constexpr double largestWhole = 9007199254740992.0;

// Shared by unreadable and value so that both agree on what counts as a number. For a whole-only
// field 24.5 differs from its truncation 24 and gives nothing.
std::optional<double> readInput(const NumberInput& input) {
    const auto v = NumberText::read(input.text);
    if (!v) return std::nullopt;
    if (input.wholeOnly && (*v != std::trunc(*v) || std::fabs(*v) > largestWhole)) return std::nullopt;
    return v;
}

// Fixed notation with no decimals, so 1234.56 becomes "1235" and large sums do not turn into
// exponents.
QString wholeText(double v) { return QString::number(v, 'f', 0); }
}  // namespace

// Blank text is not unreadable, since it stands for the fallback.
bool NumberInput::unreadable() const { return !text.trimmed().isEmpty() && !readInput(*this); }

// Bad text yields the fallback too, so "abc" as months would give 24. Callers must rule out
// unreadable() before trusting this.
double NumberInput::value() const { return readInput(*this).value_or(fallback); }

// ---- Bank account

std::optional<BankAccount> BankAccountForm::build(const QString& firmId) const {
    if (accountName.trimmed().isEmpty() || openingBalance.unreadable()) return std::nullopt;
    BankAccount a;
    a.id = IdSource::millis(QStringLiteral("bank_"));
    a.firmId = firmId;
    a.accountName = accountName.trimmed();
    a.bankName = bankName.trimmed();
    a.accountNumber = accountNumber.trimmed();
    // Codes are stored in capitals however they were typed.
    a.ifscCode = ifscCode.trimmed().toUpper();
    a.upiId = upiId.trimmed();
    a.openingBalance = openingBalance.value();
    a.branch.clear();
    a.accountType = QStringLiteral("Current");
    a.isDefault = false;
    a.asOfDate = AppClock::now();
    return a;
}

FormSave BankAccountForm::save(CashBankBackend& backend) {
    if (isSaving()) return FormSave::Ignored;
    const auto account = build(backend.firmId());
    return run(account.has_value(), [&] { backend.saveBankAccount(*account); });
}

// ---- Transfer

TransferForm::TransferForm(const CashBankBackend& backend) {
    // The drawer must stay first: the line choosing toAccountId takes entry 1 as the first bank
    // account.
    accounts.emplace_back(QStringLiteral("Cash Counter (Drawer)"), CashAndBank::cashAccountId);
    for (const auto& a : backend.bankAccounts()) accounts.emplace_back(a->accountName, a->id);
    fromAccountId = CashAndBank::cashAccountId;
    // With the drawer alone both sides are the same, and valid() refuses that.
    toAccountId = accounts.size() > 1 ? accounts[1].second : CashAndBank::cashAccountId;
}

bool TransferForm::valid() const {
    // A blank amount falls back to 0 and so fails the test for more than zero.
    return !amount.unreadable() && amount.value() > 0 && fromAccountId != toAccountId;
}

FormSave TransferForm::save(CashBankBackend& backend) {
    return run(valid(), [&] { backend.recordBankTransfer(fromAccountId, toAccountId, amount.value(), reference.trimmed()); });
}

// ---- Cash adjustment

FormSave CashAdjustForm::save(CashBankBackend& backend) {
    // The amount is positive for both kinds; the direction travels in `type`.
    return run(valid(), [&] { backend.addCashAdjustment(type, amount.value(), description.trimmed()); });
}

// ---- Cheque

ChequeForm::ChequeForm(const CashBankBackend& backend) {
    for (const auto& p : backend.parties()) parties.emplace_back(p->name, p->id);
    if (!parties.empty()) partyId = parties.front().second;
}

std::optional<ChequeRecord> ChequeForm::build(const CashBankBackend& backend) const {
    // Written as "not greater than zero" so that a NaN would be refused as well.
    if (chequeNo.trimmed().isEmpty() || amount.unreadable() || !(amount.value() > 0)) return std::nullopt;
    ChequeRecord c;
    c.id = IdSource::millis(QStringLiteral("chq_"));
    c.firmId = backend.firmId();
    c.direction = direction;
    c.chequeNo = chequeNo.trimmed();
    c.bankName = bankName.trimmed();
    // A party that is not chosen or not found still gives a cheque, with an empty id and the name
    // "Party".
    const auto party = partyId.isEmpty() ? RecordPtr<Party>() : backend.partyById(partyId);
    c.partyId = party ? party->id : QString();
    c.partyName = party ? party->name : QStringLiteral("Party");
    const auto banks = backend.bankAccounts();
    // The dialog offers no bank choice, so the cheque is tied to the first bank account, or to
    // none.
    c.bankAccountId = banks.empty() ? QString() : banks.front()->id;
    c.amount = amount.value();
    c.status = QStringLiteral("open");
    c.issueDate = AppClock::now();
    c.dueDate = c.issueDate;
    return c;
}

FormSave ChequeForm::save(CashBankBackend& backend) {
    if (isSaving()) return FormSave::Ignored;
    const auto cheque = build(backend);
    return run(cheque.has_value(), [&] { backend.saveCheque(*cheque); });
}

// ---- Loan

std::optional<LoanAccount> LoanForm::build(const QString& firmId) const {
    // A blank principal becomes 0 and is refused, while a blank rate or term takes its fallback,
    // 10.5 or 24.
    if (accountName.trimmed().isEmpty() || principal.unreadable() || !(principal.value() > 0) || rate.unreadable() ||
        months.unreadable())
        return std::nullopt;
    LoanAccount l;
    l.id = IdSource::millis(QStringLiteral("loan_"));
    l.firmId = firmId;
    l.accountName = accountName.trimmed();
    l.lenderName = lenderName.trimmed();
    l.principalAmount = principal.value();
    l.interestRateAnnual = rate.value();
    l.tenureMonths = qint64(months.value());  // whole and within range: readInput saw to it
    l.startDate = AppClock::now();
    l.processingFee = 0;
    return l;
}

FormSave LoanForm::save(CashBankBackend& backend) {
    if (isSaving()) return FormSave::Ignored;
    const auto loan = build(backend.firmId());
    return run(loan.has_value(), [&] { backend.saveLoan(*loan); });
}

// ---- EMI

EmiForm::EmiForm(const CashBankBackend& backend, const LoanAccount& loan) : loanId(loan.id), loanName(loan.accountName) {
    const auto proposal = LoanEmi::propose(loan);
    // The proposal is filled in as text, so it can be edited and is read back like anything typed.
    principal.text = wholeText(proposal.principal);
    interest.text = wholeText(proposal.interest);
    for (const auto& a : backend.bankAccounts()) bankAccounts.emplace_back(a->accountName, a->id);
    if (!bankAccounts.empty()) bankAccountId = bankAccounts.front().second;
}

std::optional<LoanPaymentRecord> EmiForm::build() const {
    // Only readability is checked; a part left blank counts as 0, so an interest-only payment can
    // be recorded.
    if (principal.unreadable() || interest.unreadable()) return std::nullopt;
    LoanPaymentRecord p;
    p.id = IdSource::millis(QStringLiteral("lp_"));
    p.date = AppClock::now();
    p.principalPaid = principal.value();
    p.interestPaid = interest.value();
    p.bankAccountId = bankAccountId;
    p.notes = QStringLiteral("EMI Payment");
    return p;
}

FormSave EmiForm::save(CashBankBackend& backend) {
    if (isSaving()) return FormSave::Ignored;
    const auto payment = build();
    return run(payment.has_value(), [&] { backend.recordLoanPayment(loanId, *payment); });
}
