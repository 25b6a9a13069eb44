/*
 * Picks the records that a search lists and words the texts of their rows, without widgets or
 * state. Each list is walked from its start and the walk ends at that list's limit, so there is no
 * ranking: the order of the input decides which matches are shown. The row functions then turn one
 * record at a time into title, subtitle and amount.
 */
#include "screens/shell/global_search_model.h"

#include <cmath>

#include "utils/app_formatters.h"

namespace {

// Only the field is lowered here, so `q` must already be in lower case; find() does that once for
// all records.
bool has(const QString& field, const QString& q) { return field.toLower().contains(q); }

// With a limit of 2 and matches in rows 1, 4 and 7, rows 1 and 4 are taken and the walk stops at
// row 5. Entries are dereferenced unchecked, so none may be null.
template <class T, class Match>
std::vector<RecordPtr<T>> firstMatching(const RecordView<T>& rows, std::size_t limit, Match match) {
    std::vector<RecordPtr<T>> out;
    for (const auto& row : rows) {
        if (out.size() >= limit) break;
        if (match(*row)) out.push_back(row);
    }
    return out;
}

}  // namespace

GlobalSearchResults GlobalSearchResults::find(const QString& query, const RecordView<InventoryItem>& items,
                                              const RecordView<Party>& parties,
                                              const RecordView<BusinessDocument>& documents) {
    const QString q = query.trimmed().toLower();
    GlobalSearchResults r;
    // A query of spaces counts as empty too, being trimmed. Only the items have a separate limit
    // for this case.
    if (q.isEmpty()) {
        const auto all = [](const auto&) { return true; };
        r.items = firstMatching(items, emptyQueryItemLimit, all);
        r.parties = firstMatching(parties, partyLimit, all);
        r.documents = firstMatching(documents, documentLimit, all);
        return r;
    }
    // The query is matched as one piece within one field: "blue p" finds "Blue Pen", but "pen
    // blue" does not.
    r.items = firstMatching(items, itemLimit, [&](const InventoryItem& i) {
        return has(i.name, q) || has(i.itemCode, q) || has(i.barcode, q);
    });
    r.parties = firstMatching(parties, partyLimit, [&](const Party& p) { return has(p.name, q); });
    r.documents = firstMatching(documents, documentLimit, [&](const BusinessDocument& d) {
        return has(d.docNumber, q) || has(d.partyName, q);
    });
    return r;
}

QString GlobalSearchRows::itemsHeading(std::size_t count) {
    return QStringLiteral("Items & Catalog (%1)").arg(count);
}
QString GlobalSearchRows::partiesHeading() { return QStringLiteral("Parties"); }
QString GlobalSearchRows::documentsHeading() { return QStringLiteral("Documents"); }

QString GlobalSearchRows::itemTitle(const InventoryItem& item) { return item.name; }

QString GlobalSearchRows::itemSubtitle(const InventoryItem& item) {
    return item.itemCode + QStringLiteral(" • ") + item.category + QStringLiteral(" • Stock: ") +
           wholeStock(item.currentStock);
}

QString GlobalSearchRows::itemTrailing(const InventoryItem& item) {
    return AppFormatters::currency(item.salePrice, false);
}

QString GlobalSearchRows::partyTitle(const Party& party) { return party.name; }

QString GlobalSearchRows::partySubtitle(const Party& party) {
    return party.group + QStringLiteral(" • ") + party.state;
}

QString GlobalSearchRows::documentTitle(const BusinessDocument& doc) {
    return doc.docNumber + QStringLiteral(" • ") + doc.partyName;
}

QString GlobalSearchRows::documentSubtitle(const BusinessDocument& doc) {
    return DocTypeMeta::of(doc.docType).shortLabel + QStringLiteral(" • ") + AppFormatters::date(doc.date);
}

QString GlobalSearchRows::documentTrailing(const BusinessDocument& doc) {
    return AppFormatters::currency(doc.grandTotal, true);
}

QString GlobalSearchRows::wholeStock(double stock) {
    // A stored stock that is not finite shows as 0 rather than as a printf artefact.
    if (!std::isfinite(stock)) return QStringLiteral("0");
    // Cuts towards zero: 7.9 shows as 7 and -2.5 as -2.
    const double whole = std::trunc(stock);
    // -0.4 is cut to negative zero, which equals 0 and would otherwise be printed with a minus
    // sign.
    if (whole == 0) return QStringLiteral("0");
    // The fixed format keeps large stocks out of exponent form: 1500000 stays as it is.
    return QString::number(whole, 'f', 0);
}
