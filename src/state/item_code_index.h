#pragma once
#include <QHash>
#include <QString>

#include "state/record_table.h"
#include "state/records.h"

// Finds the item a scanned or typed code names: the first item, in stored order, whose barcode
// or item code equals the code without regard to case. The lookup table is built from one view
// of the items and checked again as soon as it is handed a different view, so it follows every
// change of the store without being told.
class ItemCodeIndex {
public:
    // Null when the code, trimmed, is empty or names no item of `items`.
    RecordPtr<InventoryItem> find(const RecordView<InventoryItem>& items, const QString& code);

private:
    // True when every position holds the same codes, as after a sale that only moved stock: the
    // table built for `before` then serves `after` as it is.
    static bool sameCodes(const RecordView<InventoryItem>& before, const RecordView<InventoryItem>& after);
    void rebuild(const RecordView<InventoryItem>& items);

    // Held so that the rows it was built from stay alive: a newer view can never share their address.
    RecordView<InventoryItem> builtFrom_;
    bool built_ = false;
    QHash<QString, std::size_t> firstAt_;
};
