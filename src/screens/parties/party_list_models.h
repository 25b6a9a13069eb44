#pragma once
#include <QObject>
#include <functional>
#include <vector>

#include "screens/common/record_table_model.h"
#include "screens/common/table_filter_proxy.h"
#include "screens/parties/parties_backend.h"

// The module's two lists as table models of the screens' kind: every party of the firm with
// its balance behind a filter proxy for the segment and the search, and one party's ledger,
// newest row first. Both reset only when their rows changed.

// A party and its balance, computed together so the row draws and filters on one figure.
struct PartyRow {
    RecordPtr<Party> party;
    double balance = 0;
    bool operator==(const PartyRow&) const = default;
};

class PartyListTable {
public:
    // The columns; the search looks in the first four (name, phone, group, state).
    enum Column { NameColumn, PhoneColumn, GroupColumn, StateColumn, BalanceColumn, SideColumn };

    // Follows the store: the rows are computed again when its parties, documents or payments change.
    PartyListTable(AppStore& store, PartiesBackend& backend, QObject* parent);

    RowTableModel<PartyRow>* model() const { return model_; }
    TableFilterProxy* proxy() const { return proxy_; }
    void setSegment(PartySegment segment);
    void setQuery(const QString& query);
    PartySegment segment() const { return segment_; }

    // The parties that pass, in the store's order.
    std::vector<RecordPtr<Party>> listed() const;
    // The party of a row of the proxy, or null.
    RecordPtr<Party> partyAt(int proxyRow) const;

private:
    RowTableModel<PartyRow>* model_ = nullptr;
    TableFilterProxy* proxy_ = nullptr;
    PartySegment segment_ = PartySegment::All;
};

// A ledger entry and whether tapping it opens a document.
struct LedgerRow {
    LedgerEntry entry;
    bool opens = false;
    bool operator==(const LedgerRow& other) const;
};

class PartyLedgerTable {
public:
    enum Column { HeadingColumn, DetailColumn, DebitColumn, CreditColumn, BalanceColumn };

    explicit PartyLedgerTable(QObject* parent);
    RowTableModel<LedgerRow>* model() const { return model_; }

    // `entries` oldest first, as the store gives them; `exists` tells which documents are there.
    void setRows(std::vector<LedgerEntry> entries, const std::function<bool(const QString&)>& exists);
    const std::vector<LedgerEntry>& oldestFirst() const { return oldestFirst_; }
    std::size_t size() const { return oldestFirst_.size(); }
    // The document a row opens, or empty when the row does not react.
    QString docIdAt(int row) const;
    bool opens(int row) const;

private:
    RowTableModel<LedgerRow>* model_ = nullptr;
    std::vector<LedgerEntry> oldestFirst_;
};
