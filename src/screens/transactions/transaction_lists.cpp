#include "screens/transactions/transaction_lists.h"

#include "state/app_store.h"
#include "utils/money.h"

namespace {
using Doc = BusinessDocument;
using Pay = PaymentRecord;

std::vector<TableColumn<Doc>> documentColumns() {
    using C = TableColumns<Doc>;
    auto due = C::amount(QStringLiteral("Due"), [](const Doc& d) { return DocumentCardFacts::hasDueAmount(d) ? d.balanceDue() : 0.0; });
    // Nothing due shows nothing, so the amounts that are due stand out.
    due.text = [](const Doc& d) {
        return DocumentCardFacts::hasDueAmount(d) ? AppFormatters::currency(d.balanceDue()) : QString();
    };
    return {
        C::text(QStringLiteral("Number"), [](const Doc& d) { return d.docNumber; }),
        C::text(QStringLiteral("Type"), [](const Doc& d) { return DocTypeMeta::of(d.docType).shortLabel; }),
        C::text(QStringLiteral("Party"), [](const Doc& d) { return d.partyName; }),
        C::date(QStringLiteral("Date"), [](const Doc& d) { return d.date; }),
        C::number(QStringLiteral("Items"), [](const Doc& d) { return QString::number(d.items.size()); },
                  [](const Doc& d) { return double(d.items.size()); }),
        C::status(QStringLiteral("Status"), [](const Doc& d) { return d.status; },
                  [](const Doc& d) { return d.isOverdue(); }),
        C::amount(QStringLiteral("Total"), [](const Doc& d) { return d.grandTotal; }),
        due,
        C::text(QStringLiteral("Kind"), [](const Doc& d) { return DocTypeMeta::of(d.docType).label; }),
    };
}

std::vector<TableColumn<Pay>> paymentColumns() {
    using C = TableColumns<Pay>;
    return {
        C::text(QStringLiteral("Number"), [](const Pay& p) { return p.recordNumber; }),
        C::text(QStringLiteral("Party"), [](const Pay& p) { return p.partyName; }),
        C::date(QStringLiteral("Date"), [](const Pay& p) { return p.date; }),
        C::text(QStringLiteral("Mode"), [](const Pay& p) { return p.paymentMode; }),
        C::text(QStringLiteral("Reference"), [](const Pay& p) { return p.referenceNo; }),
        C::amount(QStringLiteral("Amount"), [](const Pay& p) { return p.amount; }),
    };
}
}  // namespace

TransactionLists::TransactionLists(AppStore& store, bool purchaseMode, QObject* parent) : QObject(parent) {
    filter_.purchaseMode = purchaseMode;
    documents_ = new RecordTableModel<Doc>(store, &AppStore::documents, documentColumns(), this);
    payments_ = new RecordTableModel<Pay>(store, &AppStore::payments, paymentColumns(), this);
    // The payment list is one direction whatever the tab.
    payments_->setKeep([purchaseMode](const Pay& p) { return p.isPaymentIn() != purchaseMode; });

    documentProxy_ = new TableFilterProxy(this);
    documentProxy_->setSourceModel(documents_);
    documentProxy_->setSearchColumns({DocNumber, DocParty, DocKind});
    documentProxy_->setRowFilter([this](int row) { return TransactionsModel::matchesTab(documents_->row(row), filter_); });

    paymentProxy_ = new TableFilterProxy(this);
    paymentProxy_->setSourceModel(payments_);
    paymentProxy_->setSearchColumns({PayNumber, PayParty});
}

void TransactionLists::setTab(TransactionTab tab) {
    if (filter_.tab == tab) return;
    filter_.tab = tab;
    // The list coming into view catches up with a search typed while it was hidden.
    TableFilterProxy& shown = shownProxy();
    if (shown.searchText() != filter_.search) shown.setSearchText(filter_.search);
    else if (!showsPayments()) shown.refilter();
}

void TransactionLists::setSearch(const QString& text) {
    if (filter_.search == text) return;
    filter_.search = text;
    // Only the list on show searches now; the other catches up when its tab is chosen.
    shownProxy().setSearchText(text);
}

int TransactionLists::shownCount() const {
    return showsPayments() ? paymentProxy_->rowCount() : documentProxy_->rowCount();
}

RecordPtr<BusinessDocument> TransactionLists::documentAt(int proxyRow) const {
    if (proxyRow < 0 || proxyRow >= documentProxy_->rowCount()) return nullptr;
    return documents_->record(documentProxy_->mapToSource(documentProxy_->index(proxyRow, 0)).row());
}

RecordPtr<PaymentRecord> TransactionLists::paymentAt(int proxyRow) const {
    if (proxyRow < 0 || proxyRow >= paymentProxy_->rowCount()) return nullptr;
    return payments_->record(paymentProxy_->mapToSource(paymentProxy_->index(proxyRow, 0)).row());
}
