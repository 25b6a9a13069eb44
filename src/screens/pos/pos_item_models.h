#pragma once
#include <QAbstractListModel>
#include <vector>

#include "screens/pos/pos_model.h"

// The counter's three lists as item models over the one PosModel: the catalogue tiles, the
// category chips and the cart lines. Each reloads from the PosModel when told and resets only
// when its rows changed, so a refresh that changed nothing keeps the views' scroll and focus.

class PosCatalogModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { CodeRole = Qt::UserRole + 1, StockRole, PriceRole, CategoryRole, CartQtyRole, InCartRole };

    explicit PosCatalogModel(const PosModel& pos, QObject* parent = nullptr);
    void reload();
    // The cart changed: the badges and borders of the tiles follow.
    void cartChanged();
    RecordPtr<InventoryItem> item(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const PosModel& pos_;
    std::vector<RecordPtr<InventoryItem>> rows_;
};

class PosChipModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { CategoryRole = Qt::UserRole + 1, SelectedRole };

    explicit PosChipModel(const PosModel& pos, QObject* parent = nullptr);
    void reload();
    QString category(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const PosModel& pos_;
    QStringList labels_;
    QStringList categories_;
    QString selected_;
};

class PosCartModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { RateQtyRole = Qt::UserRole + 1, QtyRole, TotalRole };

    explicit PosCartModel(const PosModel& pos, QObject* parent = nullptr);
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const PosModel& pos_;
    std::vector<DocLineItem> rows_;
};

// Texts of the counter shared by its lists and panels.
namespace PosText {
QString wholeNumber(double value);   // "12"
QString rupees(double amount);       // "₹118", without decimals
QString allChip(std::size_t count);  // "All (12)"
}  // namespace PosText
