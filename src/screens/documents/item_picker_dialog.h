#pragma once
#include <QDialog>
#include <functional>

#include "state/record_table.h"
#include "state/records.h"

class QLineEdit;
class QListWidget;
class QLabel;
class QHBoxLayout;

// The catalog from which the document editor takes an item. It only finds the item: the
// editor prices the line.
class ItemPickerDialog : public QDialog {
    Q_OBJECT
public:
    static inline const QString allCategories = QStringLiteral("All");

    ItemPickerDialog(RecordView<InventoryItem> items, bool showPurchasePrice,
                     std::function<void(const InventoryItem&)> onPick, QWidget* parent = nullptr);

    // The distinct categories, trimmed, without empty ones, in ascending order.
    static QStringList categories(const RecordView<InventoryItem>& items);
    static bool matches(const InventoryItem& item, const QString& search, const QString& category);

    void setSearch(const QString& text);
    void setCategory(const QString& category);
    // The items listed now, in the order given.
    std::vector<RecordPtr<InventoryItem>> listed() const { return listed_; }
    QString emptyText() const;
    // A press of a row or its "Add": hands the item over and closes.
    void pick(std::size_t listedIndex);
    // The keyboard's way: Up and Down move the highlight; Enter in the search hands over the
    // highlighted (or only) item and keeps the picker open with the focus in its search, for the
    // next one.
    int highlighted() const;
    void moveHighlight(int step);
    bool addHighlighted();
    QLineEdit* searchField() const { return searchField_; }
    // Opens no wider or taller than the window it serves, over its middle.
    void fitInside(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refill();

    RecordView<InventoryItem> items_;
    bool showPurchasePrice_;
    std::function<void(const InventoryItem&)> onPick_;
    QString search_;
    QString category_ = allCategories;
    std::vector<RecordPtr<InventoryItem>> listed_;
    QLineEdit* searchField_ = nullptr;
    QHBoxLayout* chips_ = nullptr;
    QListWidget* list_ = nullptr;
    QLabel* empty_ = nullptr;
    QLabel* added_ = nullptr;
};
