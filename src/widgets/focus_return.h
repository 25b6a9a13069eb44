#pragma once

class QWidget;

// Gives the keyboard focus back to where it was when `closing` opened, once `closing` is hidden or
// gone: a window's shortcuts act only while the focus is inside it, and a closed sheet, dialog or
// page must not leave the owner needing a click first. `fallback` takes the focus when the earlier
// holder no longer exists or sat inside `closing` itself.
namespace FocusReturn {
void whenClosed(QWidget* closing, QWidget* fallback);
}
