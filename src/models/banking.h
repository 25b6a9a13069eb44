#pragma once
#include <QString>
#include <optional>
#include <vector>

#include "utils/clock.h"
#include "utils/date_time.h"
#include "utils/json_io.h"

// A bank account of a firm.
struct BankAccount {
    QString id;
    QString firmId;
    QString accountName;
    QString bankName;
    QString accountNumber;
    QString ifscCode;
    QString branch;
    QString upiId;
    QString accountType = QStringLiteral("Current");
    double openingBalance = 0;  // where the running balance starts
    bool isDefault = false;     // stored only
    DateTime asOfDate = AppClock::now();

    struct Changes {
        std::optional<QString> firmId;
    };
    BankAccount copyWith(const Changes& changes) const;

    static BankAccount fromJson(const Json& j);  // throws RecordReadError naming the key
    Json toJson() const;
};

// Money moved between the cash drawer ("cash") and bank accounts, or between two bank accounts.
struct BankTransfer {
    QString id;
    QString firmId;
    DateTime date = AppClock::now();
    QString fromAccountId;
    QString toAccountId;
    double amount = 0;
    QString referenceNo;
    QString notes;

    static BankTransfer fromJson(const Json& j);

    static BankTransfer fromJson(const JsonView& j);
    Json toJson() const;
};

// A manual change of cash in hand: "add" adds, anything else subtracts.
struct CashAdjustment {
    QString id;
    QString firmId;
    DateTime date = AppClock::now();
    QString type;
    double amount = 0;  // entered positive
    QString description;

    static CashAdjustment fromJson(const Json& j);

    static CashAdjustment fromJson(const JsonView& j);
    Json toJson() const;
};

// A cheque received from ("received") or issued to ("issued") a party.
struct ChequeRecord {
    QString id;
    QString firmId;
    QString direction;
    QString chequeNo;
    QString bankName;
    QString partyId;
    QString partyName;
    QString bankAccountId;
    DateTime issueDate = AppClock::now();
    DateTime dueDate = AppClock::now();  // from when it can be presented
    double amount = 0;
    QString status = QStringLiteral("open");  // "open" until "cleared"
    QString notes;
    QString linkedPaymentId;

    struct Changes {
        std::optional<QString> firmId;
        std::optional<QString> status;
        std::optional<QString> linkedPaymentId;
    };
    ChequeRecord copyWith(const Changes& changes) const;

    static ChequeRecord fromJson(const Json& j);

    static ChequeRecord fromJson(const JsonView& j);
    Json toJson() const;
};

// One instalment of a loan; it lives inside its loan.
struct LoanPaymentRecord {
    QString id;
    DateTime date = AppClock::now();
    double principalPaid = 0;
    double interestPaid = 0;
    QString bankAccountId;  // its balance falls by principal and interest together
    QString notes;

    static LoanPaymentRecord fromJson(const Json& j);
    Json toJson() const;
};

// A loan taken by the firm, with the instalments paid so far.
struct LoanAccount {
    QString id;
    QString firmId;
    QString accountName;
    QString lenderName;
    QString accountNumber;
    double principalAmount = 0;
    double interestRateAnnual = 0;  // percent a year
    qint64 tenureMonths = 0;
    DateTime startDate = AppClock::now();
    double processingFee = 0;
    std::vector<LoanPaymentRecord> payments;  // in the order recorded

    double totalPrincipalPaid() const;
    // Principal still owed, never below 0; interest and the fee do not count.
    double currentOutstanding() const;

    struct Changes {
        std::optional<QString> firmId;
        std::optional<std::vector<LoanPaymentRecord>> payments;
    };
    LoanAccount copyWith(const Changes& changes) const;

    static LoanAccount fromJson(const Json& j);
    Json toJson() const;
};
