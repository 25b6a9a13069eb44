#pragma once

class QCoreApplication;
class QWidget;

// Gives the keyboard focus back to where it was when `closing` opened, once `closing` is hidden or
// gone: a window's shortcuts act only while the focus is inside it, and a closed sheet, dialog or
// page must not leave the owner needing a click first. `fallback` takes the focus when the earlier
// holder no longer exists or sat inside `closing` itself.
namespace FocusReturn {
void whenClosed(QWidget* closing, QWidget* fallback);
// Does the same for every dialog window of the application, whoever opens it. Installing it
// more than once changes nothing.
void watchDialogs(QCoreApplication* app);
// Tab and Shift+Tab for a page that covers the rest of its window: the next (or previous) widget
// of the window's focus chain that lies inside `scope` takes the focus, wrapping round, so the
// keyboard never reaches what is behind the page. False when `scope` holds nothing to focus.
bool moveInside(QWidget* scope, bool next);
}  // namespace FocusReturn
