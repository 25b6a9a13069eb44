/*
 * Creates documents out of stored ones: a conversion into another type, the copies due from
 * recurring templates, and the e-way bill and e-invoice details of an existing document. Stored
 * records are immutable shared objects, so a change is made on a copy that then replaces the old
 * record at its index. New documents go through storeDocument, which also moves stock and loyalty
 * points, while edits to existing ones replace the record directly. Each path ends in a single
 * commit once its changes are in place.
 */
#include "state/app_store.h"
#include "state/document_derivation.h"
#include "utils/clock.h"
#include "gst/gst_calculator.h"
#include "utils/id_source.h"

std::optional<BusinessDocument> AppStore::convertDocument(const BusinessDocument& source, DocType target) {
    const auto at = data_.documents.indexOf(source.id);
    const auto stored = at >= 0 ? data_.documents[std::size_t(at)] : nullptr;
    // A second conversion would make a second invoice of the same goods.
    if (DocumentDerivation::wasConverted(source) || (stored && DocumentDerivation::wasConverted(*stored)))
        return std::nullopt;

    // Id and number are taken only after the check above, so a refused conversion uses up no
    // number.
    const QString id = IdSource::millis(QStringLiteral("doc_"));
    const QString number = allocateDocNumber(target);
    const auto next = DocumentDerivation::conversionOf(source, target, id, number, AppClock::now());
    // The stored version is the one whose stock effect stands, so it is the one marked.
    if (stored)
        data_.documents.replaceAt(std::size_t(at), std::make_shared<const BusinessDocument>(
                                                       DocumentDerivation::markedConverted(*stored, id)));
    const auto saved = storeDocument(next);
    commit();
    return saved;
}

int AppStore::generateDueRecurringInvoices() {
    const DateTime now = AppClock::now();
    std::vector<RecordPtr<BusinessDocument>> templates;
    for (const auto& doc : documents())
        if (DocumentDerivation::isDue(*doc, now)) templates.push_back(doc);
    if (templates.empty()) return 0;

    // The due templates were collected first because storeDocument appends to the list being
    // searched. The shared pointers also keep each template alive after its record is replaced
    // below.
    for (std::size_t i = 0; i < templates.size(); ++i) {
        const auto& templ = *templates[i];
        // The index keeps ids apart within one run: the third template's id ends in "_2".
        const QString id =
            QStringLiteral("doc_") + QString::number(IdSource::nextMillis()) + QStringLiteral("_") + QString::number(i);
        storeDocument(DocumentDerivation::recurringCopyOf(templ, id, allocateDocNumber(templ.docType), now));

        const auto at = data_.documents.indexOf(templ.id);
        if (at < 0) continue;
        auto moved = templ;
        // Counted from now, not from the missed date, so a template three periods late yields one
        // copy in this run.
        moved.nextRecurringDate = DocumentDerivation::nextRecurringDate(templ.recurringInterval, now);
        data_.documents.replaceAt(std::size_t(at), std::make_shared<const BusinessDocument>(std::move(moved)));
    }
    commit();
    return int(templates.size());
}

std::optional<BusinessDocument> AppStore::generateEWayBill(const QString& id) {
    const auto at = data_.documents.indexOf(id);
    if (at < 0) return std::nullopt;
    BusinessDocument next = *data_.documents[std::size_t(at)];
    // An existing number is kept; only the date is renewed on a repeat call.
    if (next.eWayBillNo.isEmpty()) next.eWayBillNo = GstCalculator::generateEWayBillNo(next);
    next.eWayBillDate = AppClock::now();
    data_.documents.replaceAt(std::size_t(at), std::make_shared<const BusinessDocument>(next));
    commit();
    return next;
}

std::optional<BusinessDocument> AppStore::generateEInvoice(const QString& id) {
    const auto at = data_.documents.indexOf(id);
    if (at < 0) return std::nullopt;
    BusinessDocument next = *data_.documents[std::size_t(at)];
    next.irn = GstCalculator::generateIrnHash(next, *activeFirm());
    next.ackNo = GstCalculator::generateAckNumber(next);
    next.ackDate = AppClock::now();
    data_.documents.replaceAt(std::size_t(at), std::make_shared<const BusinessDocument>(next));
    commit();
    return next;
}
