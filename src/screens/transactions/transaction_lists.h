#pragma once
#include <QObject>

#include "screens/common/record_table_model.h"
#include "screens/common/table_filter_proxy.h"
#include "screens/transactions/transactions_model.h"

class AppStore;

// The two tables of one transaction list over the store: its documents and its payments, each
// behind a proxy that keeps the selected tab's rows matching the search. The models follow the
// store; the screen only says which tab and search text it shows.
class TransactionLists : public QObject {
    Q_OBJECT
public:
    // Columns of the document table; `Kind` is hidden and only searched, for the kind's long label.
    enum DocColumn { DocNumber, DocType, DocParty, DocDate, DocItems, DocStatus, DocTotal, DocDue, DocKind };
    enum PayColumn { PayNumber, PayParty, PayDate, PayMode, PayReference, PayAmount };

    TransactionLists(AppStore& store, bool purchaseMode, QObject* parent = nullptr);

    const TransactionFilter& filter() const { return filter_; }
    bool purchaseMode() const { return filter_.purchaseMode; }
    void setTab(TransactionTab tab);
    void setSearch(const QString& text);
    bool showsPayments() const { return TransactionsModel::isPaymentTab(filter_.tab); }

    RecordTableModel<BusinessDocument>& documentModel() { return *documents_; }
    RecordTableModel<PaymentRecord>& paymentModel() { return *payments_; }
    TableFilterProxy& documentProxy() { return *documentProxy_; }
    TableFilterProxy& paymentProxy() { return *paymentProxy_; }
    // The proxy the list shows now.
    TableFilterProxy& shownProxy() { return showsPayments() ? *paymentProxy_ : *documentProxy_; }
    // Rows shown now: documents, or payments under a payment tab.
    int shownCount() const;

    // The record under a row of its proxy; null past the end.
    RecordPtr<BusinessDocument> documentAt(int proxyRow) const;
    RecordPtr<PaymentRecord> paymentAt(int proxyRow) const;

private:
    TransactionFilter filter_;
    RecordTableModel<BusinessDocument>* documents_ = nullptr;
    RecordTableModel<PaymentRecord>* payments_ = nullptr;
    TableFilterProxy* documentProxy_ = nullptr;
    TableFilterProxy* paymentProxy_ = nullptr;
};
