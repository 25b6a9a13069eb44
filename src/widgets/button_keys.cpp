#include "widgets/button_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

void ButtonKeys::install(QCoreApplication* app) {
    static ButtonKeys* keys = nullptr;
    if (keys) return;
    keys = new ButtonKeys(app);
    app->installEventFilter(keys);
}

bool ButtonKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || key->isAutoRepeat()) return false;
    // Only the button that holds the focus: the same key travels on to its parents when ignored.
    if (watched != QApplication::focusWidget()) return false;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || !button->isEnabled() || !button->isVisible()) return false;
    if (auto* push = qobject_cast<QPushButton*>(button)) {
        // A dialog's default buttons already take Enter themselves.
        if (push->autoDefault() || push->isDefault()) return false;
    } else if (!qobject_cast<QToolButton*>(button)) {
        return false;  // check boxes and radio buttons keep Enter for the form's default action
    }
    button->click();
    return true;
}
