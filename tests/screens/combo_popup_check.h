#pragma once
#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollBar>
#include <QTest>

// Whether a drop-down's open list shows every entry whole, with nothing behind a scroll.
inline bool popupShowsEveryEntry(QComboBox* combo) {
    combo->showPopup();
    QTest::qWait(20);
    QAbstractItemView* view = combo->view();
    bool all = view->isVisible() && view->verticalScrollBar()->maximum() == 0;
    for (int row = 0; all && row < combo->count(); ++row) {
        const QRect r = view->visualRect(combo->model()->index(row, 0));
        all = r.height() > 0 && r.top() >= 0 && r.bottom() < view->viewport()->height();
    }
    combo->hidePopup();
    return all;
}
