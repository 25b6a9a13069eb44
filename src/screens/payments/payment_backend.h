#pragma once
#include <QString>

#include "state/app_store.h"
#include "state/record_table.h"
#include "state/records.h"

// What the payment dialog reads of the store and the one operation by which it records.
class PaymentBackend {
public:
    virtual ~PaymentBackend() = default;
    virtual RecordView<Party> parties() const = 0;             // the active firm's, stored order
    virtual RecordView<BankAccount> bankAccounts() const = 0;  // the active firm's, stored order
    virtual RecordView<BusinessDocument> documents() const = 0;  // the active firm's, newest first
    virtual RecordPtr<Party> partyById(const QString& id) const = 0;
    // The stored document with the id, of any firm, or null: what the store settles against.
    virtual RecordPtr<BusinessDocument> documentById(const QString& id) const = 0;
    virtual double partyBalance(const QString& partyId) const = 0;
    virtual RecordPtr<PaymentRecord> recordPayment(const AppStore::PaymentRequest& request) = 0;
};

// The payment dialog's view of the one store.
class AppStorePaymentBackend : public PaymentBackend {
public:
    explicit AppStorePaymentBackend(AppStore& store) : store_(store) {}

    RecordView<Party> parties() const override { return store_.parties(); }
    RecordView<BankAccount> bankAccounts() const override { return store_.bankAccounts(); }
    RecordView<BusinessDocument> documents() const override { return store_.documents(); }
    RecordPtr<Party> partyById(const QString& id) const override { return store_.partyById(id); }
    RecordPtr<BusinessDocument> documentById(const QString& id) const override {
        return store_.data().documents.find(id);
    }
    double partyBalance(const QString& partyId) const override { return store_.partyBalance(partyId); }
    RecordPtr<PaymentRecord> recordPayment(const AppStore::PaymentRequest& request) override {
        return store_.recordPayment(request);
    }

private:
    AppStore& store_;
};
