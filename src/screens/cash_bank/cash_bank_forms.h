#pragma once
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "screens/cash_bank/cash_bank_backend.h"

// A number typed into a dialog: empty text takes the field's fallback; any other text must read
// as a finite number (a whole one where asked) through the shared reader, or the field says so
// and the dialog does not save.
struct NumberInput {
    QString text;
    double fallback = 0;
    bool wholeOnly = false;

    bool unreadable() const;
    double value() const;  // the fallback for empty or unreadable text
};

// What one press of a dialog's save button did.
enum class FormSave { Ignored, Refused, Saved };

// The press guard every dialog shares: once a save has gone to the store, further presses are
// ignored; the dialog closes after it.
class FormSaveGuard {
public:
    bool isSaving() const { return saving_; }

protected:
    // Runs `store` once when `valid`, and never again afterwards.
    template <class F>
    FormSave run(bool valid, F&& store) {
        if (saving_) return FormSave::Ignored;
        if (!valid) return FormSave::Refused;
        saving_ = true;
        std::forward<F>(store)();
        return FormSave::Saved;
    }

private:
    bool saving_ = false;
};

// A choice list's entries: the text shown and the value saved.
using ChoiceList = std::vector<std::pair<QString, QString>>;

// "Add Bank Account".
struct BankAccountForm : FormSaveGuard {
    QString accountName, bankName, accountNumber, ifscCode, upiId;
    NumberInput openingBalance{QStringLiteral("0")};

    // The account to save; none without a display name or with an unreadable balance.
    std::optional<BankAccount> build(const QString& firmId) const;
    FormSave save(CashBankBackend& backend);
};

// "Cash Deposit / Withdrawal / Bank Transfer".
struct TransferForm : FormSaveGuard {
    explicit TransferForm(const CashBankBackend& backend);
    ChoiceList accounts;  // the drawer first, then the bank accounts
    QString fromAccountId;
    QString toAccountId;
    NumberInput amount;
    QString reference;

    bool valid() const;
    FormSave save(CashBankBackend& backend);
};

// "Adjust Cash in Hand".
struct CashAdjustForm : FormSaveGuard {
    QString type = QStringLiteral("add");  // or "reduce"
    NumberInput amount;
    QString description;

    bool valid() const { return !amount.unreadable() && amount.value() > 0; }
    FormSave save(CashBankBackend& backend);
};

// "Record Cheque / PDC".
struct ChequeForm : FormSaveGuard {
    explicit ChequeForm(const CashBankBackend& backend);
    ChoiceList parties;
    QString direction = QStringLiteral("received");  // or "issued"
    QString partyId;
    QString chequeNo;
    QString bankName;
    NumberInput amount;

    std::optional<ChequeRecord> build(const CashBankBackend& backend) const;
    FormSave save(CashBankBackend& backend);
};

// "Add Business Loan Account".
struct LoanForm : FormSaveGuard {
    QString accountName;
    QString lenderName;
    NumberInput principal;
    NumberInput rate{QStringLiteral("10.5"), 10.5};
    NumberInput months{QStringLiteral("24"), 24, true};

    std::optional<LoanAccount> build(const QString& firmId) const;
    FormSave save(CashBankBackend& backend);
};

// "Pay EMI • " and the loan's name: one instalment, proposed from the loan when opened.
struct EmiForm : FormSaveGuard {
    EmiForm(const CashBankBackend& backend, const LoanAccount& loan);
    QString loanId;
    QString loanName;
    ChoiceList bankAccounts;
    NumberInput principal;
    NumberInput interest;
    QString bankAccountId;  // empty for none

    QString title() const { return QStringLiteral("Pay EMI • ") + loanName; }
    std::optional<LoanPaymentRecord> build() const;
    FormSave save(CashBankBackend& backend);
};
