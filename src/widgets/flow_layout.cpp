/*
 * Lays items out left to right and starts a new row when the next one doesn't fit. doLayout does
 * the work for both measuring and placing, so the height reported for a width matches what
 * setGeometry then does with it. A widget with the flowFullRow property gets a row to itself, and
 * empty items are skipped throughout.
 */
#include "widgets/flow_layout.h"

#include <QWidget>

#include <algorithm>

FlowLayout::FlowLayout(QWidget* parent, int spacing, int runSpacing)
    : QLayout(parent), spacing_(spacing), runSpacing_(runSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::FlowLayout(int spacing, int runSpacing) : spacing_(spacing), runSpacing_(runSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items, though not the widgets in them.
FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { items_.append(item); }

// An index out of range must give null, as that is how QLayout's callers find the end.
QLayoutItem* FlowLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_[index] : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

namespace {
bool fullRow(const QLayoutItem* item) {
    const QWidget* w = const_cast<QLayoutItem*>(item)->widget();
    return w && w->property("flowFullRow").toBool();
}
}  // namespace

int FlowLayout::heightForWidth(int width) const { return doLayout(QRect(0, 0, width, 0), false); }

// The hint is for everything on one row: widths 50 and 30 with a spacing of 8 give 88.
QSize FlowLayout::sizeHint() const {
    int w = 0, h = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        const QSize s = item->sizeHint();
        w += (w > 0 ? spacing_ : 0) + s.width();
        h = std::max(h, s.height());
    }
    const QMargins m = contentsMargins();
    return {w + m.left() + m.right(), h + m.top() + m.bottom()};
}

// Only the widest single item counts, since the others can wrap below it.
QSize FlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : items_)
        if (!item->isEmpty()) size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    doLayout(rect, true);
}

int FlowLayout::doLayout(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    int y = area.top();
    QList<QLayoutItem*> run;
    int runWidth = 0, runHeight = 0;
    const auto placeRun = [&] {
        int x = area.left();
        for (QLayoutItem* item : run) {
            const QSize s = item->sizeHint();
            const int w = fullRow(item) ? std::max(0, area.width()) : std::min(s.width(), std::max(0, area.width()));
            // Items lower than their row are centred in its height.
            if (apply) item->setGeometry(QRect(x, y + (runHeight - s.height()) / 2, w, s.height()));
            x += w + spacing_;
        }
    };
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        QSize s = item->sizeHint();
        const bool alone = fullRow(item);
        if (alone) s.setWidth(std::max(0, area.width()));
        // An item that follows a full-row one must start a new row too.
        const bool after = !run.isEmpty() && fullRow(run.back());
        const int needed = run.isEmpty() ? s.width() : runWidth + spacing_ + s.width();
        // With a width of 100, a spacing of 8 and items of 40, 40 and 30, the third needs 88 + 8 +
        // 30 = 126 and wraps. An item wider than the area doesn't wrap when its row is empty;
        // placeRun narrows it instead.
        if (!run.isEmpty() && (needed > area.width() || alone || after)) {
            placeRun();
            y += runHeight + runSpacing_;
            run.clear();
            runWidth = runHeight = 0;
        }
        runWidth = run.isEmpty() ? s.width() : runWidth + spacing_ + s.width();
        runHeight = std::max(runHeight, s.height());
        run.append(item);
    }
    // The last row is still waiting to be placed, and adds no run spacing below it.
    if (!run.isEmpty()) {
        placeRun();
        y += runHeight;
    }
    // y started below the top margin, so the result includes both margins; without items it is
    // just those two.
    return y - rect.top() + contentsMargins().bottom();
}
