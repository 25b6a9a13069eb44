// Drop-down lists as the display server places them (this suite runs on a real X11 display):
// every entry shows whole, from the first row at the top of the list to the last, with nothing
// scrolled away and no blank row, in both themes.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "fonts/app_fonts.h"
#include "theme/app_theme.h"

namespace {

struct ListCase {
    const char* name;
    QStringList entries;
};

// What is wrong with the open list of `combo`, or empty when every entry shows whole.
QString popupFault(QComboBox* combo) {
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    if (!QTest::qWaitFor([&] { return view->isVisible() && view->window()->isVisible(); }, 2000))
        return QStringLiteral("the list did not open");
    QTest::qWait(50);
    QWidget* popup = view->window();
    const QRect popupRect(popup->mapToGlobal(QPoint(0, 0)), popup->size());
    const QRect viewport(view->viewport()->mapToGlobal(QPoint(0, 0)), view->viewport()->size());
    QString fault;
    if (view->verticalScrollBar()->maximum() > 0) fault = QStringLiteral("the list scrolls");
    if (const QScreen* screen = combo->screen(); screen && !screen->geometry().contains(popupRect))
        fault = QStringLiteral("the list runs off the screen");
    // Scroll arrows or any other part of the popup over the entries.
    QList<QRect> covers;
    for (QWidget* w : popup->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible() && w != view && !w->isAncestorOf(view) && !view->isAncestorOf(w))
            covers << QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    for (int row = 0; fault.isEmpty() && row < combo->count(); ++row) {
        const QRect local = view->visualRect(combo->model()->index(row, 0));
        const QRect r(view->viewport()->mapToGlobal(local.topLeft()), local.size());
        if (r.height() <= 0) fault = QStringLiteral("entry %1 has no height").arg(row);
        else if (!viewport.contains(r) || !popupRect.contains(r))
            fault = QStringLiteral("entry %1 (%2) is cut off").arg(row).arg(combo->itemText(row));
        for (const QRect& c : covers)
            if (c.intersects(r)) fault = QStringLiteral("entry %1 (%2) is covered").arg(row).arg(combo->itemText(row));
    }
    if (fault.isEmpty() && combo->count() > 0) {
        const QRect first = view->visualRect(combo->model()->index(0, 0));
        if (first.top() > 6) fault = QStringLiteral("a blank band of %1 px above the first entry").arg(first.top());
        const QRect last = view->visualRect(combo->model()->index(combo->count() - 1, 0));
        if (view->viewport()->height() - last.bottom() > last.height())
            fault = QStringLiteral("a blank row under the last entry");
    }
    combo->hidePopup();
    QTest::qWait(20);
    return fault;
}

class DropDownPopups : public ::testing::TestWithParam<ListCase> {};

// Opened with the first, a middle and the last entry chosen, where the list's placement differs.
TEST_P(DropDownPopups, EveryEntryShowsWhole) {
    ASSERT_TRUE(AppFonts::ensureLoaded());
    const ListCase c = GetParam();
    for (bool dark : {false, true}) {
        QWidget window;
        AppTheme::applyTo(&window, dark ? AppTheme::dark() : AppTheme::light());
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(40, 40, 40, 40);
        auto* combo = new QComboBox(&window);
        combo->addItems(c.entries);
        column->addWidget(combo);
        column->addStretch();
        window.resize(420, 600);
        window.move(100, 100);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        for (int current : {0, int(c.entries.size()) / 2, int(c.entries.size()) - 1}) {
            combo->setCurrentIndex(current);
            const QString fault = popupFault(combo);
            EXPECT_TRUE(fault.isEmpty()) << (dark ? "dark" : "light") << ", current " << current << ": "
                                         << fault.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, DropDownPopups,
    ::testing::Values(ListCase{"gstRates", {"0%", "0.25%", "3%", "5%", "12%", "18%", "28%"}},
                      ListCase{"partyTypes", {"Customer", "Supplier", "Customer & Supplier"}},
                      ListCase{"periods", {"Today", "Last 7 Days", "This Month", "All Time"}},
                      ListCase{"paymentModes", {"Cash", "UPI", "Bank Transfer", "Card", "Cheque"}},
                      ListCase{"documentKinds", {"Sale", "Purchase", "Expense"}},
                      ListCase{"tenderModes", {"Cash", "UPI", "Card", "Split"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
