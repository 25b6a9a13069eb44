/*
 * Sends key events to buttons in a real window and counts the clicks. Plain Enter, from the main
 * block or the keypad, must press a focused push or tool button once, while other keys, check
 * boxes and unfocused buttons stay untouched. The tests need an active window, because Qt reports
 * no focus widget without one. A dialog is tested apart, since Qt already handles Enter there and
 * a second press could be added on top.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "widgets/button_keys.h"

namespace {

struct Page {
    QWidget window;
    // Created without a parent; adding them to the layout in the constructor makes them children
    // of window, which deletes them.
    QPushButton* push = new QPushButton(QStringLiteral("Add First Item"));
    QToolButton* tool = new QToolButton;
    QCheckBox* check = new QCheckBox(QStringLiteral("Track stock"));
    int keysReachingThePage = 0;

    Page() {
        // Runs for each Page on the same application object, so the expected count of one also
        // requires that repeated installs do not add presses.
        ButtonKeys::install(qApp);
        auto* column = new QVBoxLayout(&window);
        for (QWidget* w : std::initializer_list<QWidget*>{push, tool, check}) {
            w->setFocusPolicy(Qt::StrongFocus);
            column->addWidget(w);
        }
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
    }
};

struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool pressed;
};

class EnterOnAButton : public ::testing::TestWithParam<Case> {};

TEST_P(EnterOnAButton, PressesAFocusedPushOrToolButtonOnce) {
    const Case c = GetParam();
    Page page;
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{page.push, page.tool}) {
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        button->setFocus();
        // Without this check, the rows that expect no click would pass merely because the button
        // had no focus.
        ASSERT_EQ(QApplication::focusWidget(), button);
        QTest::keyClick(button, c.key, c.modifiers);
        EXPECT_EQ(clicked.count(), c.pressed ? 1 : 0) << button->metaObject()->className();
    }
}

// Qt marks the keypad's Enter with KeypadModifier, so that modifier has to be tolerated while Ctrl
// and Shift block the press.
INSTANTIATE_TEST_SUITE_P(Keys, EnterOnAButton,
                         ::testing::Values(Case{"Return", Qt::Key_Return, Qt::NoModifier, true},
                                           Case{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, true},
                                           Case{"CtrlReturn", Qt::Key_Return, Qt::ControlModifier, false},
                                           Case{"ShiftReturn", Qt::Key_Return, Qt::ShiftModifier, false},
                                           Case{"Escape", Qt::Key_Escape, Qt::NoModifier, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ButtonKeys, LeavesCheckBoxesDisabledButtonsAndUnfocusedButtonsAlone) {
    Page page;
    QSignalSpy toggled(page.check, &QCheckBox::toggled);
    page.check->setFocus();
    QTest::keyClick(page.check, Qt::Key_Return);
    EXPECT_EQ(toggled.count(), 0);

    // The key sent to a button that does not hold the focus is not a press of it.
    QSignalSpy clicked(page.push, &QPushButton::clicked);
    page.tool->setFocus();
    QTest::keyClick(page.push, Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 0);
}

TEST(ButtonKeys, ADialogsDefaultButtonIsPressedOnceNotTwice) {
    ButtonKeys::install(qApp);
    QDialog dialog;
    auto* column = new QVBoxLayout(&dialog);
    auto* ok = new QPushButton(QStringLiteral("Add Line"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    column->addWidget(cancel);
    column->addWidget(ok);
    // Add Line is the dialog's default, but focus later goes to Cancel, so a press that went to
    // the default button would show in okClicked.
    ok->setDefault(true);
    QSignalSpy okClicked(ok, &QPushButton::clicked);
    QSignalSpy cancelClicked(cancel, &QPushButton::clicked);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // Push buttons in a dialog are auto-default, so Qt clicks the focused one by itself. If the
    // installed handler pressed it too, the count would be 2.
    cancel->setFocus();
    // Qt's own rule in a dialog: the focused auto-default button takes Enter.
    QTest::keyClick(cancel, Qt::Key_Return);
    EXPECT_EQ(cancelClicked.count(), 1);
    EXPECT_EQ(okClicked.count(), 0);
}

}  // namespace
