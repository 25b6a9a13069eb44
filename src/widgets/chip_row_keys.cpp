/*
 * Gives a row of chips one Tab stop and arrow-key movement through an event filter that the row
 * owns. Changes to the row's children, its showing and a chip's toggling all schedule a rescan,
 * which hooks up new chips and picks the one that takes Tab. Key presses on a chip go to key(),
 * which moves the focus and the stop together.
 */
#include "widgets/chip_row_keys.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

const char* const attachedName = "chipRowKeys";

class ChipRowKeysFilter : public QObject {
public:
    explicit ChipRowKeysFilter(QWidget* row) : QObject(row), row_(row) {
        setObjectName(QString::fromLatin1(attachedName));
        row->installEventFilter(this);
        rescan();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == row_) {
            if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved ||
                event->type() == QEvent::Show)
                later();
            return false;
        }
        // The cast holds because, besides the row, the filter is installed only on buttons from
        // chips().
        if (event->type() == QEvent::KeyPress) return key(static_cast<QAbstractButton*>(watched), static_cast<QKeyEvent*>(event));
        return false;
    }

private:
    // Searched anew each time, at any depth below the row, so no pointer to a deleted chip is
    // kept.
    QList<QAbstractButton*> chips() const {
        QList<QAbstractButton*> found;
        for (QAbstractButton* b : row_->findChildren<QAbstractButton*>())
            if (b->isCheckable() && b->property("variant").toString() == QStringLiteral("chip")) found << b;
        return found;
    }
    // Waits for the event loop, as a child may still be under construction when ChildAdded
    // arrives. Ten chips added in one go cause one rescan.
    void later() {
        if (pending_) return;
        pending_ = true;
        QTimer::singleShot(0, this, [this] {
            pending_ = false;
            rescan();
        });
    }
    void rescan() {
        const QList<QAbstractButton*> all = chips();
        for (QAbstractButton* b : all) {
            // The mark keeps a later rescan from connecting the same chip twice.
            if (b->property(attachedName).toBool()) continue;
            b->setProperty(attachedName, true);
            b->installEventFilter(this);
            connect(b, &QAbstractButton::toggled, this, [this] { later(); });
        }
        // The stop is the chip the keyboard is on, else the chosen one, else the first.
        QAbstractButton* stop = nullptr;
        for (QAbstractButton* b : all)
            if (b->hasFocus()) stop = b;
        // isHidden() rather than isVisible(), so chips still count while the row itself isn't
        // shown yet.
        for (QAbstractButton* b : all)
            if (!stop && b->isChecked() && !b->isHidden()) stop = b;
        for (QAbstractButton* b : all)
            if (!stop && !b->isHidden()) stop = b;
        for (QAbstractButton* b : all) b->setFocusPolicy(b == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
    bool key(QAbstractButton* chip, QKeyEvent* event) {
        // Keypad keys carry their own modifier and are let through; other combinations are left to
        // the chip.
        if (event->modifiers() != Qt::NoModifier && event->modifiers() != Qt::KeypadModifier) return false;
        QList<QAbstractButton*> row;
        for (QAbstractButton* b : chips())
            if (b->isVisible() && b->isEnabled()) row << b;
        const int at = int(row.indexOf(chip));
        if (at < 0) return false;
        int to = at;
        switch (event->key()) {
        // The ends don't wrap: with three chips, Right on index 2 stays at 2, and the key is still
        // consumed.
        case Qt::Key_Left: to = std::max(0, at - 1); break;
        case Qt::Key_Right: to = std::min(int(row.size()) - 1, at + 1); break;
        case Qt::Key_Home: to = 0; break;
        case Qt::Key_End: to = int(row.size()) - 1; break;
        case Qt::Key_Return:
        case Qt::Key_Enter: chip->click(); return true;
        default: return false;
        }
        if (to != at) {
            for (QAbstractButton* b : row) b->setFocusPolicy(b == row[to] ? Qt::StrongFocus : Qt::ClickFocus);
            row[to]->setFocus(Qt::TabFocusReason);
        }
        return true;
    }

    QPointer<QWidget> row_;
    bool pending_ = false;
};

}  // namespace

namespace ChipRowKeys {

void attach(QWidget* row) {
    // The filter's object name marks the row as done, so a second call does nothing.
    if (!row || row->findChild<QObject*>(QString::fromLatin1(attachedName), Qt::FindDirectChildrenOnly)) return;
    new ChipRowKeysFilter(row);
}

}  // namespace ChipRowKeys
