#pragma once

class QWidget;

// A row of chips is one Tab stop, as a tab bar is: the chosen chip (the first checked one, else
// the first) takes the Tab, Left and Right (Home and End) move along the row, and Space or Enter
// presses the chip that has the focus. Chips are the row's checkable buttons of the chip variant;
// chips added or removed later are picked up, and a chip checked by a click becomes the stop.
namespace ChipRowKeys {
void attach(QWidget* row);
}  // namespace ChipRowKeys
