#pragma once
#include <QString>
#include <optional>
#include <vector>

#include "state/record_table.h"
#include "state/records.h"

// The tabs of the two transaction lists; the payment tabs list payments, the others documents.
enum class TransactionTab {
    All,
    SaleInvoices,
    PosBills,
    Quotations,
    SaleOrders,
    DeliveryChallans,
    Proforma,
    SaleReturns,
    PaymentIn,
    Recurring,
    PurchaseBills,
    PurchaseOrders,
    PurchaseReturns,
    Expenses,
    PaymentOut,
};

// What one of the two lists shows: its tab and its search text, as typed.
struct TransactionFilter {
    bool purchaseMode = false;
    TransactionTab tab = TransactionTab::All;
    QString search;
};

namespace TransactionsModel {
QString tabName(TransactionTab tab);
// The tabs of a mode in the order their chips show.
const std::vector<TransactionTab>& tabsFor(bool purchaseMode);
bool isPaymentTab(TransactionTab tab);

QString title(bool purchaseMode);
QString subtitle(bool purchaseMode);
QString paymentType(bool purchaseMode);  // "payment_in" for sales, "payment_out" for purchases
DocType newDocumentKind(bool purchaseMode);

bool matchesTab(const BusinessDocument& doc, const TransactionFilter& filter);
// The document's number, party name or its kind's long label holds the search text, case aside.
bool matchesSearch(const BusinessDocument& doc, const QString& search);
bool matchesSearch(const PaymentRecord& payment, const QString& search);

// The documents of the tab that match the search, in the order given (newest first).
std::vector<RecordPtr<BusinessDocument>> documentRows(const RecordView<BusinessDocument>& documents,
                                                      const TransactionFilter& filter);
// Payments in for sales, every other payment for purchases, that match the search.
std::vector<RecordPtr<PaymentRecord>> paymentRows(const RecordView<PaymentRecord>& payments,
                                                  const TransactionFilter& filter);

// The titles and texts of an empty list.
QString emptyTitle(const TransactionFilter& filter);
QString emptyMessage(const TransactionFilter& filter);
QString emptyAction(const TransactionFilter& filter);

// "Generated 2 recurring invoice(s)".
QString generatedMessage(int count);

// The payment tile's texts.
QString paymentTitle(const PaymentRecord& payment);     // "PAY-IN-0001 • Sunrise Books"
QString paymentSubtitle(const PaymentRecord& payment);  // "05 Mar 2026 • UPI • Ref: 1234"
}  // namespace TransactionsModel

// What a document's card shows and offers.
struct DocumentCardFacts {
    bool hasDue = false;      // a ledger kind with more than a paisa due
    bool canConvert = false;  // a convertible kind not converted yet
    bool canSettle = false;   // something due from or to a party on file
    DocType convertTarget = DocType::saleInvoice;
    QString convertLabel;   // "Convert to Invoice" or "Convert to Purchase"
    QString settleType;     // "payment_in" or "payment_out"
    QString detailLine;     // "Sunrise Books • 05 Mar 2026 • 3 item(s)"
    QString totalText;      // "1,180.00"
    QString dueText;        // "Due: 600.00", empty when nothing is due

    static DocumentCardFacts of(const BusinessDocument& doc);
};
