#include "widgets/focus_return.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

// Watches one widget and hands the focus back the first time it hides or is destroyed.
class FocusReturner : public QObject {
public:
    FocusReturner(QWidget* closing, QWidget* before, QWidget* fallback)
        : closing_(closing), before_(before), fallback_(fallback) {
        closing->installEventFilter(this);
        connect(closing, &QObject::destroyed, this, [this] { giveBack(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == closing_ && event->type() == QEvent::Hide) giveBack();
        return QObject::eventFilter(watched, event);
    }

private:
    void giveBack() {
        if (done_ || QCoreApplication::closingDown()) return;
        done_ = true;
        QWidget* target = usable(before_) ? before_.data() : nullptr;
        // The fallback may be a plain container: its nearest ancestor that takes focus serves.
        for (QWidget* w = fallback_; !target && w; w = w->parentWidget())
            if (usable(w)) target = w;
        if (target) {
            // A closed modal window leaves no active window behind it unless the system picks one.
            if (!target->isActiveWindow()) target->activateWindow();
            target->setFocus(Qt::OtherFocusReason);
        }
        deleteLater();
    }
    bool usable(QWidget* w) const {
        if (!w || !w->isVisible() || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus) return false;
        return !closing_ || (w != closing_ && !closing_->isAncestorOf(w));
    }

    QPointer<QWidget> closing_;
    QPointer<QWidget> before_;
    QPointer<QWidget> fallback_;
    bool done_ = false;
};

}  // namespace

namespace FocusReturn {

void whenClosed(QWidget* closing, QWidget* fallback) {
    if (!closing) return;
    QWidget* before = QApplication::focusWidget();
    if (before && fallback && before->window() != fallback->window()) before = nullptr;
    new FocusReturner(closing, before, fallback);
}

}  // namespace FocusReturn
