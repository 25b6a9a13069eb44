#include "widgets/focus_return.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

const char* const watchedKey = "focusReturnWatched";

// Watches one widget and hands the focus back the first time it hides or is destroyed.
class FocusReturner : public QObject {
public:
    FocusReturner(QWidget* closing, QWidget* before, QWidget* fallback)
        : closing_(closing), before_(before), fallback_(fallback) {
        if (before) {
            // A screen that rebuilds itself behind the dialog replaces the holder by a widget of
            // the same name and kind: that one takes the focus back.
            beforeName_ = before->objectName();
            beforeClass_ = before->metaObject()->className();
            beforeWindow_ = before->window();
        }
        closing->setProperty(watchedKey, true);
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
        if (closing_) {
            closing_->removeEventFilter(this);
            closing_->setProperty(watchedKey, QVariant());
        }
        QWidget* target = usable(before_) ? before_.data() : namesake();
        // The fallback may be a plain container: its nearest ancestor that takes focus serves.
        for (QWidget* w = fallback_; !target && w; w = w->parentWidget())
            if (usable(w)) target = w;
        if (target) {
            // A closed modal window leaves no active window behind it unless the system picks one.
            if (!target->isActiveWindow()) target->activateWindow();
            target->setFocus(Qt::OtherFocusReason);
            // The window system may settle the activation only once the closing window is gone:
            // unless something else has taken the focus by then, the holder takes it again.
            QPointer<QWidget> again(target);
            QTimer::singleShot(0, target, [again] {
                QWidget* now = QApplication::focusWidget();
                if (!again || !again->isVisible() || (now && now->isVisible())) return;
                again->activateWindow();
                again->setFocus(Qt::OtherFocusReason);
            });
        } else if (QWidget* owner = fallback_ ? fallback_->window() : nullptr; owner && owner->isVisible()) {
            // Nothing to hand the focus to: the owner's window at least takes the keyboard back.
            if (!owner->isActiveWindow()) owner->activateWindow();
        }
        deleteLater();
    }
    QWidget* namesake() const {
        if (beforeName_.isEmpty() || !beforeWindow_) return nullptr;
        for (QWidget* w : beforeWindow_->findChildren<QWidget*>(beforeName_))
            if (usable(w) && beforeClass_ == w->metaObject()->className()) return w;
        return nullptr;
    }
    bool usable(QWidget* w) const {
        if (!w || !w->isVisible() || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus) return false;
        return !closing_ || (w != closing_ && !closing_->isAncestorOf(w));
    }

    QPointer<QWidget> closing_;
    QPointer<QWidget> before_;
    QPointer<QWidget> fallback_;
    QString beforeName_;
    QByteArray beforeClass_;
    QPointer<QWidget> beforeWindow_;
    bool done_ = false;
};

// Registers a returner for each dialog window as it shows, unless its opener already did.
class DialogWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* dialog = qobject_cast<QDialog*>(watched);
            if (dialog && dialog->isWindow() && !dialog->property(watchedKey).toBool())
                FocusReturn::whenClosed(dialog, dialog->parentWidget());
        }
        return QObject::eventFilter(watched, event);
    }
};

bool takesTab(QWidget* w) {
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisible() && w->isEnabled() && !w->focusProxy();
}

}  // namespace

namespace FocusReturn {

void whenClosed(QWidget* closing, QWidget* fallback) {
    if (!closing || closing->property(watchedKey).toBool()) return;
    QWidget* before = QApplication::focusWidget();
    // Between two dialogs (one closing, the next opening from its action) the owner's window may
    // not be active yet; the widget it will give the focus to on activation is the one to return to.
    if (!before && fallback) before = fallback->window()->focusWidget();
    if (before && fallback && before->window() != fallback->window()) before = nullptr;
    if (before && (before == closing || closing->isAncestorOf(before))) before = nullptr;
    new FocusReturner(closing, before, fallback);
}

void watchDialogs(QCoreApplication* app) {
    static const QString name = QStringLiteral("focusReturnDialogWatcher");
    if (!app || app->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) return;
    auto* watcher = new DialogWatcher(app);
    watcher->setObjectName(name);
    app->installEventFilter(watcher);
}

bool moveInside(QWidget* scope, bool next) {
    if (!scope) return false;
    const auto inside = [scope](QWidget* w) { return w == scope || scope->isAncestorOf(w); };
    QWidget* start = QApplication::focusWidget();
    if (!start || !inside(start)) start = scope;
    QWidget* w = start;
    for (;;) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == start) break;
        if (inside(w) && takesTab(w)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

}  // namespace FocusReturn
