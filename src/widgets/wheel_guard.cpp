/*
 * An event filter on the application sees events before the widgets they are meant for. When a
 * combo box, spin box or slider is polished, it loses the focus policy that lets the wheel focus
 * it; later, a wheel event over such a field without focus is withheld and a copy goes to the
 * nearest scroll area around it.
 */
#include "widgets/wheel_guard.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QWheelEvent>

namespace {
bool isGuarded(const QObject* o) {
    if (qobject_cast<const QComboBox*>(o) || qobject_cast<const QAbstractSpinBox*>(o)) return true;
    // QScrollBar is a QAbstractSlider too; without this exception the wheel would stop working
    // over scroll bars.
    return qobject_cast<const QAbstractSlider*>(o) && !qobject_cast<const QScrollBar*>(o);
}

QAbstractScrollArea* scrollAreaAround(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(p)) return area;
    return nullptr;
}
}  // namespace

void WheelGuard::install(QCoreApplication* app) {
    static WheelGuard* guard = nullptr;
    if (guard) return;
    // The application is the guard's parent and so deletes it.
    guard = new WheelGuard(app);
    app->installEventFilter(guard);
}

bool WheelGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Polish && isGuarded(watched)) {
        // A wheel would otherwise hand such a field the focus, and with it the next roll.
        auto* w = static_cast<QWidget*>(watched);
        if (w->focusPolicy() == Qt::WheelFocus) w->setFocusPolicy(Qt::StrongFocus);
        return false;
    }
    if (event->type() != QEvent::Wheel || !isGuarded(watched)) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (w->hasFocus()) return false;
    if (QAbstractScrollArea* area = scrollAreaAround(w)) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // The event's own position is relative to the field, while the viewport expects its own
        // coordinates.
        const QPointF at = area->viewport()->mapFromGlobal(wheel->globalPosition());
        QWheelEvent forwarded(at, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                              wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source());
        QCoreApplication::sendEvent(area->viewport(), &forwarded);
    }
    // Withheld even when no scroll area surrounds the field, so the value stays put there too.
    return true;
}
