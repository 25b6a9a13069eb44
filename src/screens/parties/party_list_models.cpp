/*
 * Turns parties and ledger entries into rows a Qt view can draw, search and open. For parties, a
 * row source joins each record with its balance, the proxy applies the segment and the search text
 * on top, and lookups by visible row go back through the proxy to the source model. For a ledger,
 * the caller pushes entries in with setRows(), which stores them twice: reversed in the model for
 * display, and in the given order for oldestFirst(). Row numbers therefore mean proxy rows in the
 * first table and model rows in the second.
 */
#include "screens/parties/party_list_models.h"

#include <cmath>
#include <tuple>

#include "state/app_store.h"
#include "utils/app_formatters.h"

// ---- Parties

namespace {

// The order here must match PartyListTable::Column, because the search columns are handed to the
// proxy by those enum values.
std::vector<TableColumn<PartyRow>> partyColumns() {
    using C = TableColumns<PartyRow>;
    auto balance = C::amount(QStringLiteral("Balance"), [](const PartyRow& r) { return r.balance; });
    // The list shows the magnitude; the side says which way it points.
    balance.text = [](const PartyRow& r) { return AppFormatters::currency(std::abs(r.balance)); };
    return {C::text(QStringLiteral("Name"), [](const PartyRow& r) { return r.party->name; }),
            C::text(QStringLiteral("Phone"), [](const PartyRow& r) { return r.party->phone; }),
            C::text(QStringLiteral("Group"), [](const PartyRow& r) { return r.party->group; }),
            C::text(QStringLiteral("State"), [](const PartyRow& r) { return r.party->state; }),
            balance,
            C::text(QStringLiteral("Side"),
                    [](const PartyRow& r) { return PartyRules::sideLabel(PartyRules::sideOf(r.balance)); })};
}

}  // namespace

PartyListTable::PartyListTable(AppStore& store, PartiesBackend& backend, QObject* parent) {
    model_ = new RowTableModel<PartyRow>(partyColumns(), parent);
    proxy_ = new TableFilterProxy(parent);
    proxy_->setSourceModel(model_);
    proxy_->setSearchColumns({NameColumn, PhoneColumn, GroupColumn, StateColumn});
    // The filter captures this and reads segment_ at each call, so the table must stay at its
    // address while the proxy is in use. The query passed is empty because the proxy does the
    // searching itself.
    proxy_->setRowFilter([this](int sourceRow) {
        const PartyRow& row = model_->row(sourceRow);
        return PartyRules::passes(*row.party, row.balance, segment_, QString());
    });
    model_->follow(
        store,
        [&store] {
            return std::make_tuple(store.firmId(), store.parties().identity(), store.documents().identity(),
                                   store.payments().identity());
        },
        [&backend] {
            // Balances are fetched once and looked up by party id; a party without an entry gets
            // 0.0.
            const auto parties = backend.parties();
            const auto balances = backend.balances();
            std::vector<PartyRow> rows;
            rows.reserve(parties.size());
            for (const auto& p : parties) rows.push_back({p, balances.value(p->id, 0.0)});
            return rows;
        });
}

void PartyListTable::setSegment(PartySegment segment) {
    if (segment == segment_) return;
    segment_ = segment;
    // The filter reads segment_, which the proxy cannot see changing, so it has to be told to run
    // again.
    proxy_->refilter();
}

void PartyListTable::setQuery(const QString& query) { proxy_->setSearchText(query); }

std::vector<RecordPtr<Party>> PartyListTable::listed() const {
    std::vector<RecordPtr<Party>> out;
    out.reserve(std::size_t(proxy_->rowCount()));
    for (int row = 0; row < proxy_->rowCount(); ++row) out.push_back(partyAt(row));
    return out;
}

RecordPtr<Party> PartyListTable::partyAt(int proxyRow) const {
    if (proxyRow < 0 || proxyRow >= proxy_->rowCount()) return nullptr;
    // Sorting or filtering can put source row 7 at proxy row 0, so the index is mapped back before
    // the model is read.
    return model_->row(proxy_->mapToSource(proxy_->index(proxyRow, 0)).row()).party;
}

// ---- Ledger

bool LedgerRow::operator==(const LedgerRow& other) const {
    const LedgerEntry &x = entry, &y = other.entry;
    return opens == other.opens && x.date == y.date && x.ref == y.ref && x.title == y.title &&
           x.subtitle == y.subtitle && x.debit == y.debit && x.credit == y.credit && x.balance == y.balance &&
           x.docId == y.docId;
}

namespace {

std::vector<TableColumn<LedgerRow>> ledgerColumns() {
    using C = TableColumns<LedgerRow>;
    // Takes a pointer to one member of LedgerRowText and returns a getter for it, so the five
    // columns share one formatter. The whole row text is built again for each cell read.
    const auto part = [](QString LedgerRowText::*field) {
        return [field](const LedgerRow& r) { return PartyLedgerText::rowText(r.entry).*field; };
    };
    return {C::text(QStringLiteral("Entry"), part(&LedgerRowText::heading)),
            C::text(QStringLiteral("Detail"), part(&LedgerRowText::detail)),
            C::text(QStringLiteral("Debit"), part(&LedgerRowText::debit)),
            C::text(QStringLiteral("Credit"), part(&LedgerRowText::credit)),
            C::text(QStringLiteral("Balance"), part(&LedgerRowText::balance))};
}

}  // namespace

PartyLedgerTable::PartyLedgerTable(QObject* parent) { model_ = new RowTableModel<LedgerRow>(ledgerColumns(), parent); }

void PartyLedgerTable::setRows(std::vector<LedgerEntry> entries, const std::function<bool(const QString&)>& exists) {
    std::vector<LedgerRow> rows;
    rows.reserve(entries.size());
    // Walks backwards so entries A, B, C become rows C, B, A. Each entry is copied here, which is
    // why entries may be moved into oldestFirst_ only after the loop.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        // An empty exists function is allowed and leaves each row closed.
        const bool opens = it->docId && !it->docId->isEmpty() && exists && exists(*it->docId);
        rows.push_back({*it, opens});
    }
    oldestFirst_ = std::move(entries);
    model_->setRows(std::move(rows));
}

bool PartyLedgerTable::opens(int row) const {
    return row >= 0 && row < model_->rowCount() && model_->row(row).opens;
}

// opens() is true only for a row in range whose docId is set, so the dereference has a value.
QString PartyLedgerTable::docIdAt(int row) const { return opens(row) ? *model_->row(row).entry.docId : QString(); }
