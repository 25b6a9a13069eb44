#pragma once
#include <QAbstractListModel>
#include <QHash>
#include <QSortFilterProxyModel>
#include <functional>
#include <vector>

#include "screens/parties/parties_model.h"

// The module's two lists as item models: every party of the firm with its balance, filtered by a
// proxy for the segment and the search, and one party's ledger, newest row first. Each resets
// only when its rows changed, so a store change that touched neither keeps the view's place.

class PartyListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        SubtitleRole,
        BadgeRole,
        BalanceRole,   // the signed balance, a double
        AmountRole,    // |balance| as currency
        SideLabelRole, // "To Receive", "To Pay", "Settled"
        SideRole,      // BalanceSide as an int
        ShownRole,     // the row the detail shows
    };

    explicit PartyListModel(QObject* parent = nullptr);
    void setRows(std::vector<RecordPtr<Party>> parties, QHash<QString, double> balances);
    // Marks the row of this party as the shown one.
    void setShownId(const QString& id);
    RecordPtr<Party> party(int row) const;
    double balanceOf(const QString& id) const { return balances_.value(id, 0.0); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<RecordPtr<Party>> rows_;
    QHash<QString, double> balances_;
    QString shownId_;
};

class PartyFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit PartyFilterProxy(QObject* parent = nullptr);
    void setSegment(PartySegment segment);
    void setQuery(const QString& query);
    PartySegment segment() const { return segment_; }
    const QString& query() const { return query_; }
    // The parties that pass, in the source's order.
    std::vector<RecordPtr<Party>> listed() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    PartySegment segment_ = PartySegment::All;
    QString query_;
};

class LedgerListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { DetailRole = Qt::UserRole + 1, DebitRole, CreditRole, BalanceTextRole, DocIdRole, OpensRole };

    explicit LedgerListModel(QObject* parent = nullptr);
    // `rows` oldest first, as the store gives them; `opens` tells which document ids still exist.
    void setRows(std::vector<LedgerEntry> rows, const std::function<bool(const QString&)>& opens);
    const std::vector<LedgerEntry>& oldestFirst() const { return rows_; }
    // The document a row opens, or empty when the row does not react.
    QString docIdAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const LedgerEntry* entry(int row) const;
    std::vector<LedgerEntry> rows_;
    std::vector<bool> opens_;  // by position in rows_
};
