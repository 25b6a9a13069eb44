#pragma once
#include <optional>

#include "models/inventory_item.h"

class InventoryBackend;
class ModalOverlay;
class QWidget;

// The inventory module's dialogs. Each opens over `anchor`'s window, returns at once and closes
// itself after its save; Escape, "Cancel" or a click outside closes it without saving.
namespace InventoryDialogs {
// The item editor, for a new item when none is given.
ModalOverlay* openItemEditor(QWidget* anchor, InventoryBackend& backend, const std::optional<InventoryItem>& item);
ModalOverlay* openStockAdjust(QWidget* anchor, InventoryBackend& backend, const InventoryItem& item);
ModalOverlay* openBatchSerial(QWidget* anchor, InventoryBackend& backend, const InventoryItem& item);
}  // namespace InventoryDialogs
