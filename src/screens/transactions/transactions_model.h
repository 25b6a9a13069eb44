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

// One UTF-16 unit lower-cased as the searches compare it (ASCII without a table look-up).
char16_t lowerForSearch(char16_t unit);
// Whether `text` lower-cased holds `loweredSearch` (already lower-cased), without making the
// lower-cased copy: lists test it on every row at every typed letter.
bool containsLowered(const QString& text, const QString& loweredSearch);

// Whether the document belongs under the filter's tab (the search is the list's own).
bool matchesTab(const BusinessDocument& doc, const TransactionFilter& filter);
bool matchesTab(DocType type, bool isRecurring, const TransactionFilter& filter);

// The titles and texts of an empty list.
QString emptyTitle(const TransactionFilter& filter);
QString emptyMessage(const TransactionFilter& filter);
QString emptyAction(const TransactionFilter& filter);

// "Generated 2 recurring invoice(s)".
QString generatedMessage(int count);

}  // namespace TransactionsModel

// The actions of a document's card, in the order its action row shows them.
enum class DocumentCardAction { ViewPdf, Convert, Settle, Edit, Delete };

// What a document's card shows and offers.
struct DocumentCardFacts {
    bool hasDue = false;      // a ledger kind with more than a paisa due
    bool canConvert = false;  // a convertible kind not converted yet
    bool canSettle = false;   // something due from or to a party on file
    DocType convertTarget = DocType::saleInvoice;
    QString convertLabel;   // "Convert to Invoice" or "Convert to Purchase"
    QString settleType;     // "payment_in" or "payment_out"
    QString detailLine;     // "Sunrise Books • 05 Mar 2026 • 3 item(s)"
    QString totalText;      // "₹1,180.00"
    QString dueText;        // "Due: ₹600.00", empty when nothing is due

    static DocumentCardFacts of(const BusinessDocument& doc);
    static bool hasDueAmount(const BusinessDocument& doc);
    // The actions the card offers; deleting only for a staff member who may delete.
    std::vector<DocumentCardAction> actions(bool mayDelete) const;
    QString actionLabel(DocumentCardAction action) const;
};

// What a payment's tile shows: the direction decides the badge's arrow and the amount's colour.
struct PaymentTileFacts {
    bool moneyIn = false;
    QString title;       // "PAY-0007 • Sunrise Books"
    QString detailLine;  // "05 Mar 2026 • UPI • Ref: UTR448812"
    QString amountText;  // "₹1,250.00"

    static PaymentTileFacts of(const PaymentRecord& payment);
};
