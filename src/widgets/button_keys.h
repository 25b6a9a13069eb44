#pragma once
#include <QObject>

class QCoreApplication;

// Enter on a focused button presses it, as Space does. Qt presses only a dialog's default buttons
// on Enter; everywhere else the key fell through to the page, so an owner who tabbed to "Save" or
// "Add First Item" and pressed Enter saw nothing happen.
class ButtonKeys : public QObject {
public:
    // Covers every push and tool button of the application, present and future.
    static void install(QCoreApplication* app);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
