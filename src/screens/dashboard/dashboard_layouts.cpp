/*
 * Arranges cards in two custom layouts: a grid whose column count depends on the width, and a pair
 * that stands side by side or stacked. In both, place() does all the arithmetic; heightForWidth
 * runs it without moving anything and setGeometry runs it again to move the items, so the two
 * agree. Hidden items are left out of the count, which lets the remaining cards close up. The
 * layouts own their items until takeAt, replaceAt or replaceWidget hands one back to the caller.
 */
#include "screens/dashboard/dashboard_layouts.h"

#include <QWidget>

#include <utility>

#include "screens/dashboard/dashboard_model.h"

namespace {
// Items whose height does not depend on their width are measured by their hint instead.
int heightAt(QLayoutItem* item, int width) {
    return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
}

QLayoutItem* replaceIn(QList<QLayoutItem*>& items, int index, QLayoutItem* item) {
    // On a null item or an index out of range nothing changes, and the caller still owns the item
    // it passed.
    if (!item || index < 0 || index >= items.size()) return nullptr;
    return std::exchange(items[index], item);
}

// The item of `from` among this layout's own items (not those of nested layouts).
int indexOfWidget(const QList<QLayoutItem*>& items, const QWidget* from) {
    for (int i = 0; i < items.size(); ++i)
        if (items[i]->widget() == from) return i;
    // -1 makes replaceWidget give up before it touches either widget.
    return -1;
}

}  // namespace

// ---- KpiGridLayout

KpiGridLayout::KpiGridLayout(QWidget* parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }

KpiGridLayout::~KpiGridLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void KpiGridLayout::addItem(QLayoutItem* item) { items_.append(item); }
QLayoutItem* KpiGridLayout::itemAt(int index) const { return items_.value(index); }
QLayoutItem* KpiGridLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}
QLayoutItem* KpiGridLayout::replaceAt(int index, QLayoutItem* item) { return replaceIn(items_, index, item); }
QLayoutItem* KpiGridLayout::replaceWidget(QWidget* from, QWidget* to, Qt::FindChildOptions) {
    // from must not be null: an item that holds no widget, such as a nested layout, would match
    // it.
    const int index = from && to && from != to ? indexOfWidget(items_, from) : -1;
    if (index < 0) return nullptr;
    // Makes the new widget a child of the layout's parent, which a layout needs before it can
    // place it.
    addChildWidget(to);
    auto* item = new QWidgetItem(to);
    item->setAlignment(items_[index]->alignment());
    QLayoutItem* old = replaceAt(index, item);
    invalidate();
    // The caller has to delete the returned item. The old widget is neither deleted nor hidden
    // here.
    return old;
}

int KpiGridLayout::heightForWidth(int width) const { return place(QRect(0, 0, width, 0), false); }

// The height has to go with some width, so the hint takes 720 and measures the grid at that.
QSize KpiGridLayout::sizeHint() const { return {720, heightForWidth(720)}; }

QSize KpiGridLayout::minimumSize() const { return {160, 0}; }

void KpiGridLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    place(rect, true);
}

int KpiGridLayout::place(const QRect& rect, bool apply) const {
    QList<QLayoutItem*> shown;
    // A hidden widget's item reports itself empty and so takes up no cell.
    for (QLayoutItem* item : items_)
        if (!item->isEmpty()) shown.append(item);
    // Must be at least 1, since it is also the step of the loop below.
    const int columns = DashboardLayout::kpiColumns(rect.width());
    const int cardWidth = DashboardLayout::kpiCardWidth(rect.width());
    int y = rect.top();
    for (int start = 0; start < shown.size(); start += columns) {
        const int end = std::min<int>(start + columns, shown.size());
        int rowHeight = 0;
        // The whole row is measured before any card is placed, because they all get the height of
        // the tallest.
        for (int i = start; i < end; ++i) rowHeight = std::max(rowHeight, heightAt(shown[i], cardWidth));
        if (apply) {
            for (int i = start; i < end; ++i) {
                const int x = rect.left() + (i - start) * (cardWidth + DashboardLayout::kpiSpacing);
                shown[i]->setGeometry(QRect(x, y, cardWidth, rowHeight));
            }
        }
        // The gap is added only between rows. Five cards in 4 columns, with rows 100 and 120 high
        // and a spacing of 14, give 100 + 14 + 120 = 234.
        y += rowHeight + (end < shown.size() ? DashboardLayout::kpiSpacing : 0);
    }
    return y - rect.top();
}

// ---- PairLayout

PairLayout::PairLayout(QWidget* parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }

PairLayout::~PairLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void PairLayout::addItem(QLayoutItem* item) { items_.append(item); }
QLayoutItem* PairLayout::itemAt(int index) const { return items_.value(index); }
QLayoutItem* PairLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}
QLayoutItem* PairLayout::replaceAt(int index, QLayoutItem* item) { return replaceIn(items_, index, item); }
QLayoutItem* PairLayout::replaceWidget(QWidget* from, QWidget* to, Qt::FindChildOptions) {
    const int index = from && to && from != to ? indexOfWidget(items_, from) : -1;
    if (index < 0) return nullptr;
    addChildWidget(to);
    auto* item = new QWidgetItem(to);
    item->setAlignment(items_[index]->alignment());
    QLayoutItem* old = replaceAt(index, item);
    invalidate();
    return old;
}

int PairLayout::heightForWidth(int width) const { return place(QRect(0, 0, width, 0), false); }

QSize PairLayout::sizeHint() const { return {900, heightForWidth(900)}; }

QSize PairLayout::minimumSize() const { return {160, 0}; }

void PairLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    place(rect, true);
}

// With nothing shown the height is 0 and sideBySide_ keeps its last value.
int PairLayout::place(const QRect& rect, bool apply) const {
    QList<QLayoutItem*> shown;
    for (QLayoutItem* item : items_)
        if (!item->isEmpty()) shown.append(item);
    if (shown.isEmpty()) return 0;
    // A card left alone by a hidden partner takes the full width, even when there is room for two.
    const bool beside = DashboardLayout::sideBySide(rect.width()) && shown.size() == 2;
    // Measuring must not touch the flag, because Qt may ask for the height at widths that are
    // never used.
    if (apply) sideBySide_ = beside;
    if (beside) {
        const int room = rect.width() - DashboardLayout::pairGap;
        const int first = room * 3 / 5;
        // The second card takes the remainder, so rounding loses no pixel: a width of 900 with a
        // gap of 14 leaves 886, split into 531 and 355.
        const int second = room - first;
        const int h1 = heightAt(shown[0], first), h2 = heightAt(shown[1], second);
        if (apply) {
            // Each card keeps its own height; only the height returned is that of the taller.
            shown[0]->setGeometry(QRect(rect.left(), rect.top(), first, h1));
            shown[1]->setGeometry(QRect(rect.left() + first + DashboardLayout::pairGap, rect.top(), second, h2));
        }
        return std::max(h1, h2);
    }
    int y = rect.top();
    for (int i = 0; i < shown.size(); ++i) {
        const int h = heightAt(shown[i], rect.width());
        if (apply) shown[i]->setGeometry(QRect(rect.left(), y, rect.width(), h));
        y += h + (i + 1 < shown.size() ? DashboardLayout::pairGap : 0);
    }
    return y - rect.top();
}
