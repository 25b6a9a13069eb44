/*
 * Checks that turning the wheel over an unfocused field scrolls the page and leaves the value
 * alone, while a focused field still takes the wheel. Each test builds its own Page, which
 * installs the guard on the application, lays out the fields and waits for an active window.
 * roll() then sends wheel events straight to a field.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "widgets/wheel_guard.h"

namespace {

// A tall scrolled page with one field of each guarded kind in it.
struct Page {
    // The area owns the content and the content owns the fields through its layout, so destroying
    // a Page frees them together.
    QScrollArea area;
    QWidget* content = new QWidget;
    QComboBox* combo = new QComboBox;
    QDoubleSpinBox* number = new QDoubleSpinBox;
    QDateEdit* date = new QDateEdit(QDate(2026, 4, 1));

    Page() {
        WheelGuard::install(qApp);
        auto* column = new QVBoxLayout(content);
        combo->addItems({"Karnataka", "Kerala", "Ladakh", "Lakshadweep"});
        number->setValue(5);
        for (QWidget* w : std::initializer_list<QWidget*>{combo, number, date}) column->addWidget(w);
        // 3000 px of space in an area 300 px high guarantees that the scroll bar has somewhere to
        // go.
        column->addSpacing(3000);
        area.setWidget(content);
        area.setWidgetResizable(true);
        area.resize(300, 300);
        area.show();
        // A widget can hold the focus only in an active window, and the tests depend on who has
        // it.
        area.activateWindow();
        (void)QTest::qWaitForWindowActive(&area);
    }
    // One notch is 120 units, and a negative angle turns the wheel down: three notches send -360.
    void roll(QWidget* w, int notches) {
        const QPoint centre = w->rect().center();
        QWheelEvent e(centre, w->mapToGlobal(centre), {}, QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    }
};

TEST(WheelGuard, AnUnfocusedFieldKeepsItsValueAndThePageScrolls) {
    Page page;
    page.area.setFocus();
    ASSERT_FALSE(page.combo->hasFocus());
    // Without the guard these turns would change the values; the number, for one, would go from 5
    // to 3.
    page.roll(page.combo, 3);
    page.roll(page.number, 2);
    page.roll(page.date, 2);
    EXPECT_EQ(page.combo->currentText(), "Karnataka");
    EXPECT_EQ(page.number->value(), 5);
    EXPECT_EQ(page.date->date(), QDate(2026, 4, 1));
    EXPECT_GT(page.area.verticalScrollBar()->value(), 0);
}

TEST(WheelGuard, AFocusedFieldTakesTheWheel) {
    Page page;
    page.combo->setFocus();
    ASSERT_TRUE(page.combo->hasFocus());
    page.roll(page.combo, 1);
    EXPECT_NE(page.combo->currentText(), "Karnataka");
}

TEST(WheelGuard, AWheelDoesNotHandAFieldTheFocus) {
    Page page;
    // Qt gives a widget with the WheelFocus policy the focus on the first turn, and the field
    // would then count as focused and take the wheel.
    EXPECT_NE(page.combo->focusPolicy(), Qt::WheelFocus);
    EXPECT_NE(page.number->focusPolicy(), Qt::WheelFocus);
}

}  // namespace
