/*
 * Turns a transaction list's mode, tab and records into the decisions and wording its screen
 * shows, without touching a widget or the store. The mode picks the chips and headings, matchesTab
 * decides which documents belong under a tab, and containsLowered tests one text against a search
 * that is already lower-cased. For a card, DocumentCardFacts::of settles everything from the
 * document first; actions and actionLabel then read only those stored facts. PaymentTileFacts
 * prepares a payment's texts in one step.
 */
#include "screens/transactions/transactions_model.h"

#include "utils/app_formatters.h"
#include "utils/money.h"

namespace TransactionsModel {

// These names label the chips and also end the empty page's title, as in "No documents in
// Quotations". A value outside the enum gives an empty string.
QString tabName(TransactionTab tab) {
    switch (tab) {
    case TransactionTab::All: return QStringLiteral("All");
    case TransactionTab::SaleInvoices: return QStringLiteral("Sale Invoices");
    case TransactionTab::PosBills: return QStringLiteral("POS Bills");
    case TransactionTab::Quotations: return QStringLiteral("Quotations");
    case TransactionTab::SaleOrders: return QStringLiteral("Sale Orders");
    case TransactionTab::DeliveryChallans: return QStringLiteral("Delivery Challans");
    case TransactionTab::Proforma: return QStringLiteral("Proforma");
    case TransactionTab::SaleReturns: return QStringLiteral("Sale Returns");
    case TransactionTab::PaymentIn: return QStringLiteral("Payment In");
    case TransactionTab::Recurring: return QStringLiteral("Recurring");
    case TransactionTab::PurchaseBills: return QStringLiteral("Purchase Bills");
    case TransactionTab::PurchaseOrders: return QStringLiteral("Purchase Orders");
    case TransactionTab::PurchaseReturns: return QStringLiteral("Purchase Returns");
    case TransactionTab::Expenses: return QStringLiteral("Expenses");
    case TransactionTab::PaymentOut: return QStringLiteral("Payment Out");
    }
    return {};
}

// Both lists are built at the first call and live until the program ends, so a caller may hold the
// reference. The screen pairs its chips with these entries by index.
const std::vector<TransactionTab>& tabsFor(bool purchaseMode) {
    using T = TransactionTab;
    static const std::vector<T> sales{T::All,       T::SaleInvoices,     T::PosBills, T::Quotations,
                                      T::SaleOrders, T::DeliveryChallans, T::Proforma, T::SaleReturns,
                                      T::PaymentIn,  T::Recurring};
    static const std::vector<T> purchases{T::All,      T::PurchaseBills, T::PurchaseOrders, T::PurchaseReturns,
                                          T::Expenses, T::PaymentOut};
    return purchaseMode ? purchases : sales;
}

bool isPaymentTab(TransactionTab tab) { return tab == TransactionTab::PaymentIn || tab == TransactionTab::PaymentOut; }

QString title(bool purchaseMode) {
    return purchaseMode ? QStringLiteral("Purchases, Orders & Expenses") : QStringLiteral("Sales, Quotations & Billing");
}

QString subtitle(bool purchaseMode) {
    return purchaseMode ? QStringLiteral("Manage supplier bills, purchase orders, debit notes & stall expenses")
                        : QStringLiteral("Manage tax invoices, quotations, orders, challans, returns & auto-bills");
}

QString paymentType(bool purchaseMode) {
    return purchaseMode ? QStringLiteral("payment_out") : QStringLiteral("payment_in");
}

DocType newDocumentKind(bool purchaseMode) { return purchaseMode ? DocType::purchaseBill : DocType::saleInvoice; }

// One unit in gives one unit out, so positions and lengths stay the same: 'Q' (81) becomes 'q'
// (113). Half of a surrogate pair has no lower case of its own and comes back unchanged.
char16_t lowerForSearch(char16_t u) {
    if (u < 128) return (u >= 'A' && u <= 'Z') ? char16_t(u + 32) : u;
    return QChar::toLower(u);
}

bool containsLowered(const QString& text, const QString& loweredSearch) {
    const qsizetype n = loweredSearch.size();
    if (n == 0) return true;
    const QChar* hay = text.constData();
    const QChar* needle = loweredSearch.constData();
    // For "INV-12" and "v-1", i may run from 0 to 3 and the match is found at 2; hay[i + j] thus
    // stays inside the text. A search longer than the text makes last negative, so the loop does
    // not start.
    for (qsizetype i = 0, last = text.size() - n; i <= last; ++i) {
        qsizetype j = 0;
        while (j < n && lowerForSearch(hay[i + j].unicode()) == needle[j].unicode()) ++j;
        if (j == n) return true;
    }
    return false;
}

bool matchesTab(const BusinessDocument& doc, const TransactionFilter& filter) {
    return matchesTab(doc.docType, doc.isRecurring, filter);
}

// Needs just the kind and the recurring flag, so a caller that keeps those two can test a tab
// without reaching for the document.
bool matchesTab(DocType t, bool isRecurring, const TransactionFilter& filter) {
    switch (filter.tab) {
    case TransactionTab::All:
        // Sale kinds pass when purchaseMode is false, the other kinds when it is true: outside the
        // sale family in purchase mode this reads false != true. A document is therefore under All
        // in exactly one of the two modes.
        return DocTypeMeta::of(t).isSaleFamily != filter.purchaseMode;
    case TransactionTab::SaleInvoices: return t == DocType::saleInvoice;
    case TransactionTab::PosBills: return t == DocType::posBill;
    case TransactionTab::Quotations: return t == DocType::estimate;
    case TransactionTab::SaleOrders: return t == DocType::saleOrder;
    case TransactionTab::DeliveryChallans: return t == DocType::deliveryChallan;
    case TransactionTab::Proforma: return t == DocType::proforma;
    case TransactionTab::SaleReturns: return t == DocType::creditNote;
    // The flag alone decides, so a recurring sale invoice is found both here and under Sale
    // Invoices.
    case TransactionTab::Recurring: return isRecurring;
    case TransactionTab::PurchaseBills: return t == DocType::purchaseBill;
    case TransactionTab::PurchaseOrders: return t == DocType::purchaseOrder;
    case TransactionTab::PurchaseReturns: return t == DocType::debitNote;
    case TransactionTab::Expenses: return t == DocType::expense;
    case TransactionTab::PaymentIn:
    case TransactionTab::PaymentOut: return false;
    }
    return false;
}

QString emptyTitle(const TransactionFilter& filter) {
    if (isPaymentTab(filter.tab)) return QStringLiteral("No payment records");
    return QStringLiteral("No documents in ") + tabName(filter.tab);
}

QString emptyMessage(const TransactionFilter& filter) {
    if (isPaymentTab(filter.tab)) return QStringLiteral("Record receipts or vendor payments anytime.");
    return QStringLiteral("Create a new invoice, order, quotation or purchase bill.");
}

QString emptyAction(const TransactionFilter& filter) {
    if (isPaymentTab(filter.tab))
        return filter.purchaseMode ? QStringLiteral("Record Payment Out") : QStringLiteral("Record Payment In");
    return QStringLiteral("Create Document");
}

QString generatedMessage(int count) { return QStringLiteral("Generated %1 recurring invoice(s)").arg(count); }

}  // namespace TransactionsModel

// A kind that does not affect the ledger has nothing due, whatever its balance. The limit is
// strict: 0.01 is not due, 0.02 is.
bool DocumentCardFacts::hasDueAmount(const BusinessDocument& doc) {
    // In paise: a balance of one paisa held as 0.0100000000005 is not due.
    return DocTypeMeta::of(doc.docType).affectsLedger && Money::roundPaise(doc.balanceDue()) > 0.01;
}

// The result is a snapshot: after a change of the document's status, party or balance it has to be
// made again.
DocumentCardFacts DocumentCardFacts::of(const BusinessDocument& doc) {
    const auto& meta = DocTypeMeta::of(doc.docType);
    DocumentCardFacts facts;
    facts.hasDue = hasDueAmount(doc);
    facts.canConvert = meta.isConvertible && doc.status != QLatin1String("converted");
    // A due document without a party id still shows its due amount but offers no settling.
    facts.canSettle = facts.hasDue && !doc.partyId.isEmpty();
    const bool fromPurchaseOrder = doc.docType == DocType::purchaseOrder;
    // Target and label are filled for every kind, also for those that cannot be converted, so
    // canConvert has to be read first.
    facts.convertTarget = fromPurchaseOrder ? DocType::purchaseBill : DocType::saleInvoice;
    facts.convertLabel = fromPurchaseOrder ? QStringLiteral("Convert to Purchase") : QStringLiteral("Convert to Invoice");
    // A debit note is a purchase return, so its money comes in like that of a sale. The remaining
    // kinds give "payment_out", among them the purchase bill and the credit note of a sale return.
    const bool in = doc.docType == DocType::saleInvoice || doc.docType == DocType::posBill ||
                    doc.docType == DocType::debitNote;
    facts.settleType = in ? QStringLiteral("payment_in") : QStringLiteral("payment_out");
    facts.detailLine = doc.partyName + QStringLiteral(" • ") + AppFormatters::date(doc.date) + QStringLiteral(" • ") +
                       QString::number(doc.items.size()) + QStringLiteral(" item(s)");
    facts.totalText = AppFormatters::currency(doc.grandTotal);
    if (facts.hasDue) facts.dueText = QStringLiteral("Due: ") + AppFormatters::currency(doc.balanceDue());
    return facts;
}

// Viewing and editing are offered for every document; the others join in between or at the end.
// With canSettle set, canConvert unset and no right to delete, the result is ViewPdf, Settle,
// Edit.
std::vector<DocumentCardAction> DocumentCardFacts::actions(bool mayDelete) const {
    using A = DocumentCardAction;
    std::vector<A> out{A::ViewPdf};
    if (canConvert) out.push_back(A::Convert);
    if (canSettle) out.push_back(A::Settle);
    out.push_back(A::Edit);
    if (mayDelete) out.push_back(A::Delete);
    return out;
}

// Convert is the one label that depends on the document; it stays empty on facts that did not come
// from of().
QString DocumentCardFacts::actionLabel(DocumentCardAction action) const {
    switch (action) {
    case DocumentCardAction::ViewPdf: return QStringLiteral("View / Print PDF");
    case DocumentCardAction::Convert: return convertLabel;
    case DocumentCardAction::Settle: return QStringLiteral("Settle");
    case DocumentCardAction::Edit: return QStringLiteral("Edit");
    case DocumentCardAction::Delete: return QStringLiteral("Delete");
    }
    return {};
}

PaymentTileFacts PaymentTileFacts::of(const PaymentRecord& payment) {
    PaymentTileFacts facts;
    facts.moneyIn = payment.isPaymentIn();
    facts.title = payment.recordNumber + QStringLiteral(" • ") + payment.partyName;
    facts.detailLine = AppFormatters::date(payment.date) + QStringLiteral(" • ") + payment.paymentMode;
    // Without a reference the line ends at the payment mode, as in "05 Mar 2026 • UPI", instead of
    // trailing an empty "Ref:".
    if (!payment.referenceNo.isEmpty()) facts.detailLine += QStringLiteral(" • Ref: ") + payment.referenceNo;
    facts.amountText = AppFormatters::currency(payment.amount);
    return facts;
}
