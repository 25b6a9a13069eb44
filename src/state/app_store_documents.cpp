/*
 * Saves and deletes documents together with their side effects on stock, loyalty points, source
 * documents and online orders. Saving an existing id first undoes the old version's stock effect
 * and then applies the new one; deleting undoes it and also releases whatever pointed at the
 * document. storeDocument does not commit, so callers that store several documents can commit once
 * at the end.
 */
#include "state/app_store.h"
#include "state/document_derivation.h"
#include "state/stock_effect.h"
#include "gst/gst_calculator.h"

QString AppStore::allocateDocNumber(DocType type) { return takeSeriesNumber(docTypeName(type)); }

BusinessDocument AppStore::saveDocument(const BusinessDocument& document) {
    const auto saved = storeDocument(document);
    commit();
    return saved;
}

void AppStore::deleteDocument(const QString& id) {
    const auto stored = data_.documents.find(id);
    if (!stored) return;
    applyStockEffect(*stored, true);
    // Matching by address removes exactly the record whose stock was just reversed. The shared
    // pointer keeps that record readable for the steps below.
    data_.documents.removeIf([&](const BusinessDocument& d) { return &d == stored.get(); });

    // What the document was made from can be billed again: it loses the link and takes back the
    // status it had before (the payment status of a bill, "open" for a quotation or an order).
    if (!stored->convertedFromId.isEmpty()) {
        const auto sourceAt = data_.documents.indexOf(stored->convertedFromId);
        if (sourceAt >= 0) {
            const auto& source = data_.documents[std::size_t(sourceAt)];
            // The source is reopened only if its link still names this document; a link to another
            // one stays.
            if (source->convertedToId == id) {
                BusinessDocument reopened = *source;
                reopened.convertedToId.clear();
                if (reopened.status == QStringLiteral("converted")) {
                    // The status is worked out on a probe set to "open", because "converted" would
                    // otherwise go into the calculation. Only the resulting status is taken over;
                    // the other recalculated fields are dropped with the probe.
                    BusinessDocument probe = reopened;
                    probe.status = QStringLiteral("open");
                    reopened.status = GstCalculator::recalculateDocument(probe, *activeFirm()).status;
                }
                data_.documents.replaceAt(std::size_t(sourceAt),
                                          std::make_shared<const BusinessDocument>(std::move(reopened)));
            }
        }
    }
    for (std::size_t i = 0; i < data_.onlineOrders.size(); ++i) {
        const auto& order = data_.onlineOrders[i];
        // No break after a match: every order linked to this document goes back to pending.
        if (order->convertedDocId != id) continue;
        data_.onlineOrders.replaceAt(
            i, std::make_shared<const OnlineOrder>(order->copyWith({.status = QStringLiteral("pending"),
                                                                    .convertedDocId = QString()})));
    }

    // The points the sale earned go, and those it redeemed come back.
    const bool earnedPoints = stored->docType == DocType::saleInvoice || stored->docType == DocType::posBill;
    // This depends on the points recorded in the document, not on the firm's loyalty setting, so
    // they are settled even if the scheme has been switched off since the sale.
    if (earnedPoints && !stored->partyId.isEmpty() &&
        (stored->loyaltyPointsEarned > 0 || stored->loyaltyPointsRedeemed > 0)) {
        const auto partyAt = data_.parties.indexOf(stored->partyId);
        if (partyAt >= 0) {
            const auto& party = data_.parties[std::size_t(partyAt)];
            const qint64 points = DocumentDerivation::loyaltyBalanceAfterDeletion(
                party->loyaltyPoints, stored->loyaltyPointsEarned, stored->loyaltyPointsRedeemed);
            data_.parties.replaceAt(std::size_t(partyAt),
                                    std::make_shared<const Party>(party->copyWith({.loyaltyPoints = points})));
        }
    }

    sync_->deleteRemoteRow(QStringLiteral("documents"), id);
    commit();
}

BusinessDocument AppStore::storeDocument(const BusinessDocument& document) {
    const auto at = data_.documents.indexOf(document.id);
    // Must run before the record is replaced, while the old quantities are still known. For a type
    // that moves stock, an edit from 5 units to 3 takes back the 5 and applies the 3, leaving a
    // net change of 2.
    if (at >= 0) applyStockEffect(*data_.documents[std::size_t(at)], true);

    const auto firm = activeFirm();
    BusinessDocument next = document;
    if (next.firmId.isEmpty()) next.firmId = firm->id;
    // Totals are recalculated here, so the points below are based on the stored grandTotal and not
    // on the figure the caller passed in.
    auto stored = std::make_shared<const BusinessDocument>(GstCalculator::recalculateDocument(next, *firm));
    if (at >= 0) data_.documents.replaceAt(std::size_t(at), stored);
    else data_.documents.append(stored);
    applyStockEffect(*stored, false);

    // Points come with a new sale only; an edit leaves them where they are. The sale keeps what it
    // earned, so that deleting it takes back exactly that.
    const bool earnsPoints = stored->docType == DocType::saleInvoice || stored->docType == DocType::posBill;
    if (at < 0 && firm->enableLoyaltyPoints && earnsPoints && !stored->partyId.isEmpty()) {
        const auto partyAt = data_.parties.indexOf(stored->partyId);
        if (partyAt >= 0) {
            const auto& party = data_.parties[std::size_t(partyAt)];
            const qint64 points = DocumentDerivation::loyaltyBalanceAfterSale(party->loyaltyPoints, stored->grandTotal,
                                                                              stored->loyaltyPointsRedeemed);
            data_.parties.replaceAt(std::size_t(partyAt),
                                    std::make_shared<const Party>(party->copyWith({.loyaltyPoints = points})));
            BusinessDocument earning = *stored;
            earning.loyaltyPointsEarned = DocumentDerivation::loyaltyPointsEarnedBy(stored->grandTotal);
            stored = std::make_shared<const BusinessDocument>(std::move(earning));
            // Points are given only when at was negative, so the document was appended above and
            // is still the last one.
            data_.documents.replaceAt(std::size_t(data_.documents.size() - 1), stored);
        }
    }
    // Callers should use this returned version: it can differ from their argument in firm id,
    // calculated fields and earned points.
    return *stored;
}

void AppStore::applyStockEffect(const BusinessDocument& document, bool reversing) {
    bool madeFromStoredChallan = false;
    // The source is looked up at the moment of the call, so the flag is false once the challan is
    // no longer stored.
    if (document.docType == DocType::saleInvoice && !document.convertedFromId.isEmpty()) {
        const auto source = data_.documents.find(document.convertedFromId);
        madeFromStoredChallan = source && source->docType == DocType::deliveryChallan;
    }
    const int sign = StockEffect::signOf(document, reversing, madeFromStoredChallan);
    // A zero sign means the document moves no stock in this situation.
    if (sign == 0) return;
    StockEffect::apply(data_.items, document, sign, fallbackGodownId());
}

QString AppStore::fallbackGodownId() const {
    const auto godowns = this->godowns();
    // With no godown at all, the fixed fallback id is used, so stock changes still have an id to
    // go to.
    return godowns.empty() ? StockEffect::fallbackGodownId : godowns.front()->id;
}
