/*
 * Exercises Win32Window, whose native handle is a QWidget, from creation through content, focus
 * and theme changes to closing. A QApplication must exist, and create has to succeed before the
 * handle or the content is used. Events are sent or pumped by hand, so the results do not wait on
 * a running event loop.
 */
#include "os/win32_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace {

// Counts calls of the destruction hook so that a test can see them.
class PlainWindow : public Win32Window {
public:
    int destroyHooks = 0;

protected:
    void onDestroy() override { ++destroyHooks; }
};

QPalette darkPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    palette.setColor(QPalette::WindowText, QColor(0xF0, 0xF0, 0xF0));
    return palette;
}

// Restores the application palette after a test changed it.
struct PaletteGuard {
    // Taken when the guard is made, so the guard must be declared before the palette changes.
    // Declared ahead of the window, it also restores the palette after the window is gone.
    QPalette saved = QApplication::palette();
    ~PaletteGuard() { QApplication::setPalette(saved); }
};

TEST(Win32Window, OpensHiddenWithTitleAndFillsClientAreaWithContent) {
    PlainWindow window;
    ASSERT_TRUE(window.create(QStringLiteral("Tamberlo"), QPoint(20, 20), QSize(400, 300)));
    ASSERT_NE(window.handle(), nullptr);
    EXPECT_FALSE(window.handle()->isVisible());
    EXPECT_EQ(window.handle()->windowTitle(), QStringLiteral("Tamberlo"));
    auto* content = new QWidget;
    window.setChildContent(content);
    // The content must fill the client area as soon as it is set, before the window is shown, and
    // again after the resize below.
    EXPECT_EQ(content->geometry(), window.clientArea());
    window.show();
    window.handle()->resize(500, 350);
    EXPECT_EQ(content->geometry(), QRect(0, 0, 500, 350));
}

TEST(Win32Window, SecondCreateDestroysTheEarlierWindow) {
    PlainWindow window;
    ASSERT_TRUE(window.create(QStringLiteral("first"), QPoint(20, 20), QSize(400, 300)));
    // A QPointer turns null when its widget is deleted. No events are processed in between, so the
    // second create must delete the first window at once.
    QPointer<QWidget> first = window.handle();
    ASSERT_TRUE(window.create(QStringLiteral("second"), QPoint(20, 20), QSize(400, 300)));
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(window.handle()->windowTitle(), QStringLiteral("second"));
}

TEST(Win32Window, ClosingRunsTheDestructionHookAndForgetsTheWindow) {
    PlainWindow window;
    ASSERT_TRUE(window.create(QStringLiteral("Tamberlo"), QPoint(20, 20), QSize(400, 300)));
    window.show();
    // The test measures the difference, so hook calls made before closing do not matter.
    const int hooksBefore = window.destroyHooks;
    QPointer<QWidget> native = window.handle();
    native->close();
    EXPECT_EQ(window.handle(), nullptr);
    EXPECT_EQ(window.destroyHooks, hooksBefore + 1);
    // The handle is forgotten at once but the widget is deleted later, since it is still handling
    // its own close. Deferred deletions need this explicit flush when no event loop runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(native.isNull());
}

TEST(Win32Window, ActivationFocusesTheContentButKeepsAFieldTheUserWasIn) {
    PlainWindow window;
    ASSERT_TRUE(window.create(QStringLiteral("Tamberlo"), QPoint(20, 20), QSize(400, 300)));
    auto* content = new QWidget;
    auto* first = new QLineEdit(content);
    auto* second = new QLineEdit(content);
    first->move(0, 0);
    second->move(0, 40);
    window.setChildContent(content);
    window.show();
    QWidget* native = window.handle();
    // The event lives on the stack and is used twice, which works with sendEvent; postEvent would
    // take ownership of it.
    QEvent activate(QEvent::WindowActivate);

    native->setFocus();
    QApplication::sendEvent(native, &activate);
    // focusWidget() reports the child the window remembers, so the check does not need the window
    // to be active.
    EXPECT_EQ(native->focusWidget(), content);

    second->setFocus();
    QApplication::sendEvent(native, &activate);
    EXPECT_EQ(native->focusWidget(), second);
}

// The page is a sibling of the content, not a child. A focus rule that looked only inside the
// content would pull the focus behind the page.
TEST(Win32Window, ActivationLeavesTheFocusOnAPageLaidOverTheContent) {
    PlainWindow window;
    ASSERT_TRUE(window.create(QStringLiteral("Tamberlo"), QPoint(20, 20), QSize(400, 300)));
    auto* content = new QWidget;
    auto* behind = new QLineEdit(content);
    window.setChildContent(content);
    QWidget* native = window.handle();
    // A full page the application opens over its content, as a child of the window itself.
    auto* page = new QWidget(native);
    page->setGeometry(native->rect());
    auto* pageButton = new QPushButton(QStringLiteral("Custom Line"), page);
    window.show();
    QEvent activate(QEvent::WindowActivate);

    pageButton->setFocus();
    QApplication::sendEvent(native, &activate);
    EXPECT_EQ(native->focusWidget(), pageButton);
    EXPECT_FALSE(behind->hasFocus());
}

TEST(Win32Window, TitleBarFollowsTheUsersThemeAndItsChanges) {
    PaletteGuard guard;
    PlainWindow window;
    ASSERT_TRUE(window.create(QStringLiteral("Tamberlo"), QPoint(20, 20), QSize(400, 300)));
    // The theme preference is an optional value and must be present here, because it is
    // dereferenced.
    EXPECT_EQ(os::immersiveDarkMode(window.handle()), !*os::userPrefersLightTheme());
    QApplication::setPalette(darkPalette());
    // Gives the window a chance to handle the palette change before it is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(os::immersiveDarkMode(window.handle()));
    QApplication::setPalette(guard.saved);
    QCoreApplication::processEvents();
    EXPECT_FALSE(os::immersiveDarkMode(window.handle()));
}

}  // namespace
