/*
 * Supplies the payment dialog model with parties, accounts, documents and balances from plain
 * lists that a test can edit directly, and logs the requests that a save sends. Reads build a
 * fresh view of the current list, so changes made between calls are seen by the next one.
 * Recording does not touch documents or balances, so dues stay as they were after a save.
 */
#pragma once
#include <map>
#include <vector>

#include "screens/payments/payment_backend.h"
#include "state/money_fixtures.h"

// A store stand-in with plain lists; recording keeps the requests it was given.
class FakePaymentBackend : public PaymentBackend {
public:
    std::vector<RecordPtr<Party>> partyList;
    std::vector<RecordPtr<BankAccount>> accountList;
    std::vector<RecordPtr<BusinessDocument>> documentList;  // newest first, as the store gives them
    std::map<QString, double> balances;
    std::vector<AppStore::PaymentRequest> recorded;

    RecordView<Party> parties() const override { return view(partyList); }
    RecordView<BankAccount> bankAccounts() const override { return view(accountList); }
    RecordView<BusinessDocument> documents() const override { return view(documentList); }
    RecordPtr<Party> partyById(const QString& id) const override { return find(partyList, id); }
    RecordPtr<BusinessDocument> documentById(const QString& id) const override { return find(documentList, id); }
    // A party without an entry counts as settled at 0, so tests set just the balances they care
    // about.
    double partyBalance(const QString& id) const override {
        const auto it = balances.find(id);
        return it == balances.end() ? 0 : it->second;
    }
    RecordPtr<PaymentRecord> recordPayment(const AppStore::PaymentRequest& request) override {
        recorded.push_back(request);
        PaymentRecord p;
        // The request is already in the list, so ids start at pay_1. Just the fields set here are
        // filled in; tests read the others from recorded.
        p.id = QStringLiteral("pay_%1").arg(recorded.size());
        p.type = request.type;
        p.partyId = request.partyId;
        p.amount = request.amount;
        return std::make_shared<const PaymentRecord>(p);
    }

private:
    template <class T>
    static RecordView<T> view(const std::vector<RecordPtr<T>>& list) {
        // The view owns a copy of the list, so one taken earlier does not follow later edits.
        return RecordView<T>(std::make_shared<const typename RecordView<T>::Rows>(list));
    }
    template <class T>
    static RecordPtr<T> find(const std::vector<RecordPtr<T>>& list, const QString& id) {
        for (const auto& r : list)
            if (r->id == id) return r;
        return nullptr;
    }
};

// Two customers and a supplier, one bank account; documents are added by each case.
inline FakePaymentBackend paymentBooks() {
    using namespace money_fixtures;
    FakePaymentBackend b;
    // Order matters: p_1 and ba_1 come first and are the defaults the model picks.
    b.partyList = {party("p_1"), party("p_2"), party("s_1")};
    b.accountList = {bank("ba_1"), bank("ba_2")};
    return b;
}
