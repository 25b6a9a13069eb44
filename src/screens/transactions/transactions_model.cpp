#include "screens/transactions/transactions_model.h"

#include <array>

#include "utils/app_formatters.h"
#include "utils/money.h"

namespace TransactionsModel {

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

bool matchesTab(const BusinessDocument& doc, const TransactionFilter& filter) {
    const DocType t = doc.docType;
    switch (filter.tab) {
    case TransactionTab::All:
        return DocTypeMeta::of(t).isSaleFamily != filter.purchaseMode;
    case TransactionTab::SaleInvoices: return t == DocType::saleInvoice;
    case TransactionTab::PosBills: return t == DocType::posBill;
    case TransactionTab::Quotations: return t == DocType::estimate;
    case TransactionTab::SaleOrders: return t == DocType::saleOrder;
    case TransactionTab::DeliveryChallans: return t == DocType::deliveryChallan;
    case TransactionTab::Proforma: return t == DocType::proforma;
    case TransactionTab::SaleReturns: return t == DocType::creditNote;
    case TransactionTab::Recurring: return doc.isRecurring;
    case TransactionTab::PurchaseBills: return t == DocType::purchaseBill;
    case TransactionTab::PurchaseOrders: return t == DocType::purchaseOrder;
    case TransactionTab::PurchaseReturns: return t == DocType::debitNote;
    case TransactionTab::Expenses: return t == DocType::expense;
    case TransactionTab::PaymentIn:
    case TransactionTab::PaymentOut: return false;
    }
    return false;
}

bool matchesSearch(const BusinessDocument& doc, const QString& search) {
    if (search.isEmpty()) return true;
    return doc.docNumber.contains(search, Qt::CaseInsensitive) || doc.partyName.contains(search, Qt::CaseInsensitive) ||
           DocTypeMeta::of(doc.docType).label.contains(search, Qt::CaseInsensitive);
}

bool matchesSearch(const PaymentRecord& payment, const QString& search) {
    if (search.isEmpty()) return true;
    return payment.recordNumber.contains(search, Qt::CaseInsensitive) ||
           payment.partyName.contains(search, Qt::CaseInsensitive);
}

std::vector<RecordPtr<BusinessDocument>> documentRows(const RecordView<BusinessDocument>& documents,
                                                      const TransactionFilter& filter) {
    std::vector<RecordPtr<BusinessDocument>> rows;
    if (isPaymentTab(filter.tab)) return rows;
    // The label test is the same for every document of a kind: decide it once per kind.
    std::array<bool, allDocTypes.size()> labelMatches{};
    for (DocType t : allDocTypes)
        labelMatches[std::size_t(docTypeIndex(t))] =
            !filter.search.isEmpty() && DocTypeMeta::of(t).label.contains(filter.search, Qt::CaseInsensitive);
    for (const auto& doc : documents) {
        if (!matchesTab(*doc, filter)) continue;
        if (!filter.search.isEmpty() && !labelMatches[std::size_t(docTypeIndex(doc->docType))] &&
            !doc->docNumber.contains(filter.search, Qt::CaseInsensitive) &&
            !doc->partyName.contains(filter.search, Qt::CaseInsensitive))
            continue;
        rows.push_back(doc);
    }
    return rows;
}

std::vector<RecordPtr<PaymentRecord>> paymentRows(const RecordView<PaymentRecord>& payments,
                                                  const TransactionFilter& filter) {
    std::vector<RecordPtr<PaymentRecord>> rows;
    for (const auto& payment : payments) {
        if (payment->isPaymentIn() == filter.purchaseMode) continue;
        if (matchesSearch(*payment, filter.search)) rows.push_back(payment);
    }
    return rows;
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

QString paymentTitle(const PaymentRecord& payment) {
    return payment.recordNumber + QStringLiteral(" • ") + payment.partyName;
}

QString paymentSubtitle(const PaymentRecord& payment) {
    QString text = AppFormatters::date(payment.date) + QStringLiteral(" • ") + payment.paymentMode;
    if (!payment.referenceNo.isEmpty()) text += QStringLiteral(" • Ref: ") + payment.referenceNo;
    return text;
}

}  // namespace TransactionsModel

DocumentCardFacts DocumentCardFacts::of(const BusinessDocument& doc) {
    const auto& meta = DocTypeMeta::of(doc.docType);
    DocumentCardFacts facts;
    facts.hasDue = Money::roundPaise(doc.balanceDue()) > 0.01 && meta.affectsLedger;
    facts.canConvert = meta.isConvertible && doc.status != QLatin1String("converted");
    facts.canSettle = facts.hasDue && !doc.partyId.isEmpty();
    const bool fromPurchaseOrder = doc.docType == DocType::purchaseOrder;
    facts.convertTarget = fromPurchaseOrder ? DocType::purchaseBill : DocType::saleInvoice;
    facts.convertLabel = fromPurchaseOrder ? QStringLiteral("Convert to Purchase") : QStringLiteral("Convert to Invoice");
    const bool in = doc.docType == DocType::saleInvoice || doc.docType == DocType::posBill ||
                    doc.docType == DocType::debitNote;
    facts.settleType = in ? QStringLiteral("payment_in") : QStringLiteral("payment_out");
    facts.detailLine = doc.partyName + QStringLiteral(" • ") + AppFormatters::date(doc.date) + QStringLiteral(" • ") +
                       QString::number(doc.items.size()) + QStringLiteral(" item(s)");
    facts.totalText = Money::toFixedHalfAway(doc.grandTotal, 2);
    if (facts.hasDue) facts.dueText = QStringLiteral("Due: ") + Money::toFixedHalfAway(doc.balanceDue(), 2);
    return facts;
}
