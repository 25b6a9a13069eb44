#pragma once
#include <QObject>

class QCoreApplication;

// Drop-downs, number and date fields change their value on the mouse wheel. Rolled over while the
// page scrolls, that silently changes a bill (a state, a GST rate, a date), so they take the wheel
// only once they have the keyboard focus; otherwise the wheel scrolls the page around them.
class WheelGuard : public QObject {
public:
    // Guards every such field of the application, present and future.
    static void install(QCoreApplication* app);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
