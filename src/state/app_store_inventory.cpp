/*
 * Carries out changes to online orders, parties, items and stock. The editing methods build a
 * complete record, put it into its table in data_ and finish with commit(); a request that is
 * turned down returns before anything is touched. Stored orders, items and stock movements are
 * shared const objects, so a change swaps in a new record instead of editing the old one. The
 * by-id lookups at the end serve the other methods, here and in the ledger and payment code.
 */
#include "state/app_store.h"
#include "state/stock_effect.h"
#include "state/online_store_books.h"
#include "state/document_derivation.h"
#include "utils/clock.h"
#include "utils/id_source.h"

void AppStore::placeOnlineOrder(const OnlineOrder& order) {
    OnlineOrder next = order;
    if (next.firmId.isEmpty()) next.firmId = firmId();
    data_.onlineOrders.append(std::make_shared<const OnlineOrder>(std::move(next)));
    commit();
}

std::optional<BusinessDocument> AppStore::convertOnlineOrderToInvoice(const OnlineOrder& order) {
    // The caller's copy may be older than the stored one, so a conversion mark on either stops the
    // call. An order that is not stored can still be invoiced.
    const auto stored = data_.onlineOrders.find(order.id);
    // A second invoice would bill and take the same goods twice.
    if (DocumentDerivation::wasConverted(order) || (stored && DocumentDerivation::wasConverted(*stored)))
        return std::nullopt;

    const QString id = IdSource::millis(QStringLiteral("doc_"));
    const QString number = allocateDocNumber(DocType::saleInvoice);
    auto invoice = DocumentDerivation::invoiceOf(order, *activeFirm(), id, number, AppClock::now());
    invoice.items = OnlineStoreBooks::asCatalogued(invoice.items, invoice.firmId,
                                                   [this](const QString& itemId) { return itemById(itemId); });
    const auto saved = storeDocument(invoice);
    // The mark goes on the stored order, not on the caller's copy, so whatever else the stored one
    // holds is kept. With no stored order there is nothing to mark.
    const auto at = data_.onlineOrders.indexOf(order.id);
    if (at >= 0)
        data_.onlineOrders.replaceAt(std::size_t(at), std::make_shared<const OnlineOrder>(DocumentDerivation::markedConverted(
                                                          *data_.onlineOrders[std::size_t(at)], saved.id)));
    commit();
    return saved;
}

void AppStore::saveParty(const Party& party) {
    Party next = party;
    if (next.firmId.isEmpty()) next.firmId = firmId();
    data_.parties.replaceOrAppend(next);
    commit();
}

void AppStore::saveItem(const InventoryItem& item) {
    InventoryItem next = item;
    // Views are asked for by firm id, so a record that comes without one is given the active
    // firm's.
    if (next.firmId.isEmpty()) next.firmId = firmId();
    data_.items.replaceOrAppend(next);
    commit();
}

void AppStore::deleteItem(const QString& id) {
    data_.items.removeIf([&](const InventoryItem& item) { return item.id == id; });
    sync_->deleteRemoteRow(QStringLiteral("inventory_items"), id);
    commit();
}

void AppStore::adjustStock(const StockAdjustmentRequest& request) {
    const auto at = data_.items.indexOf(request.itemId);
    if (at < 0 || !StockEffect::isActionable(request)) return;
    // A movement that cannot happen is never recorded; the dialog says why before it gets here.
    if (StockEffect::refusal(*data_.items[std::size_t(at)], request, QString())) return;
    // The item and the record of its movement both change before the single commit(), so stock and
    // history are handed on together.
    data_.items.replaceAt(std::size_t(at), std::make_shared<const InventoryItem>(
                                               StockEffect::adjusted(*data_.items[std::size_t(at)], request)));
    StockAdjustment record;
    record.id = IdSource::millis(QStringLiteral("sa_"));
    record.firmId = firmId();
    record.itemId = request.itemId;
    record.godownId = request.godownId;
    record.targetGodownId = request.targetGodownId;
    record.date = AppClock::now();
    record.type = request.type;
    record.qty = request.qty;
    record.unitCost = 0;
    record.reason = request.reason;
    data_.stockAdjustments.append(std::make_shared<const StockAdjustment>(std::move(record)));
    commit();
}

RecordPtr<Party> AppStore::partyById(const QString& id) const { return data_.parties.find(id); }
RecordPtr<InventoryItem> AppStore::itemById(const QString& id) const { return data_.items.find(id); }
