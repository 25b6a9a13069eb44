// A row of chips walked by the keyboard: one Tab stop, the arrows along it, Enter presses.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "widgets/chip_row_keys.h"

namespace {

QPushButton* chip(const QString& label, QWidget* row, QHBoxLayout* line, bool checked = false) {
    auto* b = new QPushButton(label, row);
    // The label doubles as the object name, which is how focusName tells the chips apart.
    b->setObjectName(label);
    b->setProperty("variant", "chip");
    b->setCheckable(true);
    b->setChecked(checked);
    line->addWidget(b);
    return b;
}

// Handling one event can post another, such as a layout request after a child is added, so the
// queue is run several times.
void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// An empty string stands for no focus, so a lost focus fails a comparison instead of crashing the
// test.
QString focusName() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

TEST(ChipRowKeys, TheRowIsOneTabStopWalkedByTheArrowsAndPressedByEnter) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    before->setObjectName(QStringLiteral("before"));
    column->addWidget(before);
    auto* row = new QWidget(&window);
    auto* line = new QHBoxLayout(row);
    chip(QStringLiteral("All"), row, line);
    // The checked chip is the middle one, so landing on it cannot be confused with landing on the
    // first or last chip.
    QPushButton* paid = chip(QStringLiteral("Paid"), row, line, true);
    chip(QStringLiteral("Unpaid"), row, line);
    column->addWidget(row);
    auto* after = new QLineEdit(&window);
    after->setObjectName(QStringLiteral("after"));
    column->addWidget(after);
    // Attached once the first three chips are in the row; the one added near the end checks that
    // later children are picked up too.
    ChipRowKeys::attach(row);
    window.show();
    QApplication::setActiveWindow(&window);
    // Focus and Tab work only in the active window, so going on without it would give misleading
    // failures.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    settle();

    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_EQ(focusName(), QStringLiteral("Paid")) << "Tab lands on the chosen chip";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focusName(), QStringLiteral("after")) << "and the next Tab leaves the row";
    // Entering backwards also lands on the checked chip, not on Unpaid, the nearest one from that
    // side.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(focusName(), QStringLiteral("Paid"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(focusName(), QStringLiteral("Unpaid"));
    // A second Right at the end stays put; wrapping round would give All.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(focusName(), QStringLiteral("Unpaid")) << "the last chip goes no further";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    EXPECT_EQ(focusName(), QStringLiteral("All"));
    // Focus has been on Unpaid and All by now, while the check mark has stayed where it was.
    EXPECT_TRUE(paid->isChecked()) << "moving chooses nothing";
    int pressed = 0;
    // Connected to the chip that holds the focus at this moment, All, since Home was pressed just
    // before.
    QObject::connect(qobject_cast<QPushButton*>(QApplication::focusWidget()), &QPushButton::clicked, [&] { ++pressed; });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(pressed, 1) << "Enter presses the chip";

    // A chip added later joins the row and is no extra stop.
    chip(QStringLiteral("Overdue"), row, line);
    // Gives the row a chance to take in the new chip before Tab is tried.
    settle();
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    // The first Tab enters the row and this one must leave it; a chip that had kept its own Tab
    // stop would catch the focus here.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focusName(), QStringLiteral("after"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    // End reaches the new chip, which shows that it takes part in the key walk and now counts as
    // the last.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    EXPECT_EQ(focusName(), QStringLiteral("Overdue"));
}

}  // namespace
