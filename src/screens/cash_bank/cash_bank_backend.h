/*
 * Puts a narrow interface between the cash and bank screen and the application store, so the
 * screen can run over another implementation. The store-backed class keeps no records or balances
 * of its own: each read asks the store at the time of the call, and each change is handed straight
 * to it with its arguments unaltered. Permission is the one answer that comes from a helper
 * function instead of a store method. A new operation needs both a pure virtual declaration and a
 * forwarding override here.
 */
#pragma once
#include <QString>

#include "state/app_store.h"
#include "state/permissions.h"
#include "state/record_table.h"
#include "state/records.h"

// What the cash and bank screen and its dialogs read of the store and the operations by which
// they change money records, all of the active firm.
class CashBankBackend {
public:
    virtual ~CashBankBackend() = default;

    virtual QString firmId() const = 0;
    virtual double cashInHand() const = 0;
    virtual double totalBankBalance() const = 0;
    virtual double bankBalance(const QString& accountId) const = 0;
    virtual RecordView<BankAccount> bankAccounts() const = 0;  // stored order
    virtual RecordView<ChequeRecord> cheques() const = 0;      // latest due date first
    virtual RecordView<LoanAccount> loans() const = 0;         // stored order
    virtual RecordView<PaymentRecord> payments() const = 0;    // newest first
    virtual RecordView<Party> parties() const = 0;             // stored order
    virtual RecordPtr<Party> partyById(const QString& id) const = 0;
    virtual bool mayManageBanking() const = 0;

    // Takes only the id: which status comes next is decided behind this interface, not by the
    // caller. The changing operations return nothing, so no caller can learn of a refusal from the
    // call itself.
    virtual void updateChequeStatus(const QString& chequeId) = 0;
    virtual void togglePaymentReconciled(const QString& paymentId) = 0;
    virtual void saveBankAccount(const BankAccount& account) = 0;
    // Both accounts are plain strings, so the compiler accepts them swapped; the source comes
    // first, the destination second.
    virtual void recordBankTransfer(const QString& from, const QString& to, double amount, const QString& reference) = 0;
    virtual void addCashAdjustment(const QString& type, double amount, const QString& description) = 0;
    virtual void saveCheque(const ChequeRecord& cheque) = 0;
    virtual void saveLoan(const LoanAccount& loan) = 0;
    virtual void recordLoanPayment(const QString& loanId, const LoanPaymentRecord& instalment) = 0;
};

// The screen's view of the one store.
class AppStoreCashBankBackend : public CashBankBackend {
public:
    explicit AppStoreCashBankBackend(AppStore& store) : store_(store) {}

    // Hands out a changeable store even from a const backend, since constness does not reach
    // through the reference member.
    AppStore& store() const { return store_; }

    QString firmId() const override { return store_.firmId(); }
    double cashInHand() const override { return store_.cashInHand(); }
    double totalBankBalance() const override { return store_.totalBankBalance(); }
    double bankBalance(const QString& accountId) const override { return store_.bankBalance(accountId); }
    RecordView<BankAccount> bankAccounts() const override { return store_.bankAccounts(); }
    RecordView<ChequeRecord> cheques() const override { return store_.cheques(); }
    RecordView<LoanAccount> loans() const override { return store_.loans(); }
    RecordView<PaymentRecord> payments() const override { return store_.payments(); }
    RecordView<Party> parties() const override { return store_.parties(); }
    RecordPtr<Party> partyById(const QString& id) const override { return store_.partyById(id); }
    // Asked anew on each call, so the answer is never a copy remembered from an earlier one.
    bool mayManageBanking() const override { return hasPermission(store_, PermissionKey::ManageBanking); }

    void updateChequeStatus(const QString& chequeId) override { store_.updateChequeStatus(chequeId); }
    void togglePaymentReconciled(const QString& paymentId) override { store_.togglePaymentReconciled(paymentId); }
    void saveBankAccount(const BankAccount& account) override { store_.saveBankAccount(account); }
    void recordBankTransfer(const QString& from, const QString& to, double amount, const QString& reference) override {
        store_.recordBankTransfer(from, to, amount, reference);
    }
    void addCashAdjustment(const QString& type, double amount, const QString& description) override {
        store_.addCashAdjustment(type, amount, description);
    }
    void saveCheque(const ChequeRecord& cheque) override { store_.saveCheque(cheque); }
    void saveLoan(const LoanAccount& loan) override { store_.saveLoan(loan); }
    void recordLoanPayment(const QString& loanId, const LoanPaymentRecord& instalment) override {
        store_.recordLoanPayment(loanId, instalment);
    }

private:
    // Borrowed, not owned: the store must outlive this object. Being a reference, it also cannot
    // be pointed at another store later.
    AppStore& store_;
};
