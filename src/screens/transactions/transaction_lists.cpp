#include "screens/transactions/transaction_lists.h"

#include "state/app_store.h"

namespace {
using Doc = BusinessDocument;
using Pay = PaymentRecord;
using DRow = DocumentRow;
using PRow = PaymentRow;

std::vector<TableColumn<DRow>> documentColumns() {
    using C = TableColumns<DRow>;
    auto due = C::amount(QStringLiteral("Due"), [](const DRow& r) {
        return DocumentCardFacts::hasDueAmount(*r.record) ? r.record->balanceDue() : 0.0;
    });
    // Nothing due shows nothing, so the amounts that are due stand out.
    due.text = [](const DRow& r) {
        return DocumentCardFacts::hasDueAmount(*r.record) ? AppFormatters::currency(r.record->balanceDue()) : QString();
    };
    return {
        C::text(QStringLiteral("Number"), [](const DRow& r) { return r.record->docNumber; }),
        C::text(QStringLiteral("Type"), [](const DRow& r) { return DocTypeMeta::of(r.record->docType).shortLabel; }),
        C::text(QStringLiteral("Party"), [](const DRow& r) { return r.record->partyName; }),
        C::date(QStringLiteral("Date"), [](const DRow& r) { return r.record->date; }),
        C::number(QStringLiteral("Items"), [](const DRow& r) { return QString::number(r.record->items.size()); },
                  [](const DRow& r) { return double(r.record->items.size()); }),
        C::status(QStringLiteral("Status"), [](const DRow& r) { return r.record->status; },
                  [](const DRow& r) { return r.record->isOverdue(); }),
        C::amount(QStringLiteral("Total"), [](const DRow& r) { return r.record->grandTotal; }),
        due,
    };
}

std::vector<TableColumn<PRow>> paymentColumns() {
    using C = TableColumns<PRow>;
    return {
        C::text(QStringLiteral("Number"), [](const PRow& r) { return r.record->recordNumber; }),
        C::text(QStringLiteral("Party"), [](const PRow& r) { return r.record->partyName; }),
        C::date(QStringLiteral("Date"), [](const PRow& r) { return r.record->date; }),
        C::text(QStringLiteral("Mode"), [](const PRow& r) { return r.record->paymentMode; }),
        C::text(QStringLiteral("Reference"), [](const PRow& r) { return r.record->referenceNo; }),
        C::amount(QStringLiteral("Amount"), [](const PRow& r) { return r.record->amount; }),
    };
}

}  // namespace

// ---- SearchTexts

void SearchTexts::begin(std::shared_ptr<const void> identity, std::size_t rows) {
    identity_ = std::move(identity);
    text_.clear();
    text_.reserve(rows * 24);
    starts_.clear();
    starts_.reserve(rows + 1);
    starts_.push_back(0);
}

void SearchTexts::addField(const QString& field) {
    // Fields are kept apart by a character no one types, so a search never spans two of them.
    if (text_.size() > starts_.back()) text_.push_back(u'\x1f');
    for (QChar c : field) text_.push_back(TransactionsModel::lowerForSearch(c.unicode()));
}

void SearchTexts::endRecord() { starts_.push_back(std::uint32_t(text_.size())); }

bool SearchTexts::contains(std::size_t row, const QString& lowered) const {
    const char16_t* hay = text_.data() + starts_[row];
    const std::size_t length = starts_[row + 1] - starts_[row];
    const std::size_t n = std::size_t(lowered.size());
    if (n == 0) return true;
    if (n > length) return false;
    const char16_t* needle = reinterpret_cast<const char16_t*>(lowered.utf16());
    for (std::size_t i = 0; i + n <= length; ++i) {
        if (hay[i] != needle[0]) continue;
        std::size_t j = 1;
        while (j < n && hay[i + j] == needle[j]) ++j;
        if (j == n) return true;
    }
    return false;
}

void SearchTexts::clear() {
    identity_.reset();
    text_ = {};
    starts_ = {};
}

// ---- TransactionLists

namespace {
std::uint8_t kindOf(const BusinessDocument& d) {
    return std::uint8_t(docTypeIndex(d.docType) | (d.isRecurring ? 0x80 : 0));
}

// The kinds of a new list of documents: a record the old list also held (the same object, so
// the same kind) keeps the kind found for it then, so a change of a few records reads only
// those, not every record of the firm. Walked in step; a record added, removed or replaced costs
// one look ahead.
std::vector<std::uint8_t> kindsFollowing(const RecordView<BusinessDocument>& old,
                                         const std::vector<std::uint8_t>& oldKinds,
                                         const RecordView<BusinessDocument>& now) {
    std::vector<std::uint8_t> kinds(now.size());
    const std::size_t known = std::min(old.size(), oldKinds.size());
    std::size_t a = 0;
    for (std::size_t b = 0; b < now.size();) {
        const BusinessDocument* record = now[b].get();
        if (a < known && old[a].get() == record) {
            kinds[b++] = oldKinds[a++];
        } else if (a + 1 < known && old[a + 1].get() == record) {
            ++a;  // the old list's record at `a` is gone
        } else {
            kinds[b++] = kindOf(*record);
        }
    }
    return kinds;
}
}  // namespace


TransactionLists::TransactionLists(AppStore& store, bool purchaseMode, QObject* parent) : QObject(parent), store_(store) {
    filter_.purchaseMode = purchaseMode;
    // The tab and the search choose the rows the tables are handed, rather than a proxy over all
    // of them: a proxy tells its view of every run of rows that leaves or comes back, which over
    // tens of thousands of documents takes far longer than one reset with the rows kept.
    documents_ = new RowTableModel<DRow>(documentColumns(), this);
    payments_ = new RowTableModel<PRow>(paymentColumns(), this);
    connect(&store_, &AppStore::changed, this, [this] {
        // The table on show follows at once; the other when its tab is chosen.
        documentSource_.stale = paymentSource_.stale = true;
        refreshShown();
    });
    refreshShown();
}

void TransactionLists::refreshShown() {
    if (showsPayments()) refreshPayments();
    else refreshDocuments();
}

void TransactionLists::refreshDocuments() {
    auto& src = documentSource_;
    documentsReplaced_ = false;
    if (src.stale) {
        src.stale = false;
        RecordView<Doc> all = store_.documents();
        if (!all.sameRows(src.list)) {
            src.previous = src.list;
            src.list = std::move(all);
            src.texts.clear();
            src.kinds = kindsFollowing(src.previous, src.kinds, src.list);
            documentsReplaced_ = true;
        }
    }
    const auto& all = src.list;
    if (!lowered_.isEmpty()) makeDocumentTexts();
    // Whether each kind, recurring or not, belongs under the tab: decided once, not per row.
    std::array<bool, 256> underTab{};
    for (DocType t : allDocTypes) {
        const auto k = std::size_t(docTypeIndex(t));
        underTab[k] = TransactionsModel::matchesTab(t, false, filter_);
        underTab[k | 0x80] = TransactionsModel::matchesTab(t, true, filter_);
    }
    std::vector<DRow> rows;
    rows.reserve(all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        const std::uint8_t kind = src.kinds[i];
        if (!underTab[kind]) continue;
        if (!lowered_.isEmpty() && !labelMatches_[kind & 0x7f] && !src.texts.contains(i, lowered_)) continue;
        rows.push_back({all[i].get(), std::uint32_t(i)});
    }
    documents_->setRows(std::move(rows));
    src.previous = {};
}

void TransactionLists::makeDocumentTexts() {
    auto& src = documentSource_;
    if (src.texts.madeFrom(src.list.identity())) return;
    src.texts.begin(src.list.identity(), src.list.size());
    for (const auto& d : src.list) {
        src.texts.addField(d->docNumber);
        src.texts.addField(d->partyName);
        src.texts.endRecord();
    }
}

void TransactionLists::prepareSearch() {
    if (!documentSource_.stale) makeDocumentTexts();
    // The payment tab's first showing reads the payments; done now too.
    updatePaymentSource();
}

void TransactionLists::updatePaymentSource() {
    auto& src = paymentSource_;
    if (src.stale) {
        src.stale = false;
        RecordView<Pay> all = store_.payments();
        if (!all.sameRows(src.list)) {
            src.previous = src.list;
            src.list = std::move(all);
            src.texts.clear();
            src.kinds.resize(src.list.size());
            for (std::size_t i = 0; i < src.list.size(); ++i) src.kinds[i] = src.list[i]->isPaymentIn() ? 1 : 0;
        }
    }
}

void TransactionLists::refreshPayments() {
    updatePaymentSource();
    auto& src = paymentSource_;
    const auto& all = src.list;
    if (!lowered_.isEmpty() && !src.texts.madeFrom(all.identity())) {
        src.texts.begin(all.identity(), all.size());
        for (const auto& p : all) {
            src.texts.addField(p->recordNumber);
            src.texts.addField(p->partyName);
            src.texts.endRecord();
        }
    }
    std::vector<PRow> rows;
    rows.reserve(all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        // The payment list is one direction whatever the tab.
        if ((src.kinds[i] == 1) == filter_.purchaseMode) continue;
        if (!lowered_.isEmpty() && !src.texts.contains(i, lowered_)) continue;
        rows.push_back({all[i].get(), std::uint32_t(i)});
    }
    payments_->setRows(std::move(rows));
    src.previous = {};
}

void TransactionLists::setTab(TransactionTab tab) {
    if (filter_.tab == tab) return;
    filter_.tab = tab;
    refreshShown();
}

void TransactionLists::setSearch(const QString& text) {
    if (filter_.search == text) return;
    filter_.search = text;
    lowered_.clear();
    for (QChar c : text) lowered_.append(QChar(TransactionsModel::lowerForSearch(c.unicode())));
    for (DocType t : allDocTypes)
        labelMatches_[std::size_t(docTypeIndex(t))] =
            !text.isEmpty() && TransactionsModel::containsLowered(DocTypeMeta::of(t).label, lowered_);
    refreshShown();
}

int TransactionLists::shownCount() const { return showsPayments() ? payments_->rowCount() : documents_->rowCount(); }

RecordPtr<BusinessDocument> TransactionLists::documentAt(int row) const {
    if (row < 0 || row >= documents_->rowCount()) return nullptr;
    return documentSource_.list[documents_->row(row).at];
}

RecordPtr<PaymentRecord> TransactionLists::paymentAt(int row) const {
    if (row < 0 || row >= payments_->rowCount()) return nullptr;
    return paymentSource_.list[payments_->row(row).at];
}

int TransactionLists::rowOfDocument(const RecordPtr<BusinessDocument>& document) const {
    if (!document) return -1;
    const auto& rows = documents_->rows();
    // The same record first: the row list is read without visiting the documents themselves.
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (rows[r].record == document.get()) return int(r);
    if (!documentsReplaced_) return -1;
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (rows[r].record->id == document->id) return int(r);
    return -1;
}
