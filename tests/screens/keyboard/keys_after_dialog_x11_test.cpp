// The keyboard after a dialog closes, in the program's own window on a real X11 display: the
// window manager's activation of the main window arrives only after the dialog has gone and
// the focus has been handed back, and it must not take the keys away from the page on top.
// Keys go in through the window, as the platform delivers them, not to a chosen widget.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>
#include <memory>

#include "../screen_test_store.h"
#include "os/win32_window.h"
#include "screens/documents/create_document_screen.h"
#include "screens/entry_points.h"
#include "screens/shell/app_shell.h"
#include "theme/app_theme.h"
#include "widgets/focus_return.h"

namespace {

class ProgramWindow : public Win32Window {};

bool inside(QWidget* scope, QWidget* w) { return w && (w == scope || scope->isAncestorOf(w)); }

QString focusName() {
    QWidget* w = QApplication::focusWidget();
    return w ? QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName()
             : QStringLiteral("nothing");
}

// Lets the display server's replies (focus, activation, exposure) come in and be handled.
void settleDisplay() {
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Runs `steps` in the next modal dialog once it shows and has the keyboard (the fixture's display has
// no window manager to give it, so the dialog asks for it as a manager would give it on mapping).
void inNextModal(std::function<void(QDialog*)> steps) {
    auto poll = std::make_shared<std::function<void(int)>>();
    *poll = [poll, steps](int left) {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            if (left > 0) QTimer::singleShot(5, [poll, left] { (*poll)(left - 1); });
            return;
        }
        dialog->activateWindow();
        if (QTest::qWaitFor([dialog] { return QGuiApplication::focusWindow() == dialog->windowHandle(); }, 5000))
            steps(dialog);
        if (dialog->isVisible()) dialog->reject();
    };
    QTimer::singleShot(0, [poll] { (*poll)(1000); });
}

class KeysAfterDialogPopup : public ::testing::Test {
protected:
    void SetUp() override {
        EntryPoints::resetHandlers();
        EntryPoints::handlers().showInvoicePreview = [](QWidget*, const BusinessDocument&, AppStore&) {};
        FocusReturn::watchDialogs(qApp);
        store = loadedStore();
        ASSERT_TRUE(window.create(QStringLiteral("Tamberlo"), QPoint(20, 20), QSize(1280, 800)));
        // The application's root view fills the window; the shell sits in it, as in the program.
        auto* root = new QWidget;
        AppTheme::applyTo(root, AppTheme::light());
        auto* column = new QVBoxLayout(root);
        column->setContentsMargins(0, 0, 0, 0);
        shell = new AppShell(*store, root);
        column->addWidget(shell);
        window.setChildContent(root);
        window.show();
        native()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(native()->windowHandle()));
        settleDisplay();
        shell->setFocus();
    }
    void TearDown() override {
        window.destroy();
        settleDisplay();
        EntryPoints::resetHandlers();
    }
    QWidget* native() const { return window.handle(); }
    QWindow* platformWindow() const { return native()->windowHandle(); }
    void press(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(platformWindow(), Qt::Key(k), mods);
    }
    // Presses Tab on the window until the focus reaches `name`.
    bool tabTo(const QString& name) {
        for (int i = 0; i < 60; ++i) {
            QWidget* now = QApplication::focusWidget();
            if (now && now->objectName() == name) return true;
            press(Qt::Key_Tab);
        }
        return false;
    }
    // Once the main window has the keyboard again after a dialog.
    bool mainWindowActiveAgain() {
        const bool active = QTest::qWaitFor(
            [this] { return QGuiApplication::focusWindow() == platformWindow() && native()->isActiveWindow(); }, 5000);
        settleDisplay();
        return active;
    }

    // Another window takes the keyboard, closes, and the program's window is activated again.
    void awayAndBack() {
        QWidget other;
        other.setWindowTitle(QStringLiteral("Other program"));
        other.resize(300, 200);
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == other.windowHandle(); }, 5000));
        other.hide();
        native()->activateWindow();
        ASSERT_TRUE(mainWindowActiveAgain());
    }

    std::unique_ptr<AppStore> store;
    ProgramWindow window;
    AppShell* shell = nullptr;
};

// "Custom Line", a description, Enter: then Tab moves on inside the editor and Ctrl+S saves.
TEST_F(KeysAfterDialogPopup, TabAndCtrlSActAfterTheCustomLineDialogClosesByEnter) {
    press(Qt::Key_F3);
    settleDisplay();
    auto* page = native()->findChild<CreateDocumentScreen*>();
    ASSERT_NE(page, nullptr) << "F3 opens the editor";
    ASSERT_TRUE(tabTo(QStringLiteral("addCustomLine"))) << focusName().toStdString();

    bool typed = false;
    inNextModal([&](QDialog* dialog) {
        typed = QApplication::focusWidget() && QApplication::focusWidget()->objectName() == "customDescription";
        for (const char c : QByteArray("Binding charges")) QTest::keyClick(dialog->windowHandle(), c);
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
    });
    press(Qt::Key_Space);
    ASSERT_TRUE(typed) << "the dialog opened with its description field ready";
    ASSERT_EQ(page->model().lines().size(), 1u);

    ASSERT_TRUE(mainWindowActiveAgain());
    QWidget* before = QApplication::focusWidget();
    ASSERT_TRUE(inside(page, before)) << "the editor holds the keyboard, not " << focusName().toStdString();
    EXPECT_EQ(before->objectName(), QStringLiteral("addCustomLine"));

    // Whether the window manager's activation comes before or after the focus is handed back is
    // its own affair; going to another window and back makes it come after, every time.
    awayAndBack();
    ASSERT_EQ(QApplication::focusWidget(), before) << focusName().toStdString();

    press(Qt::Key_Tab);
    EXPECT_TRUE(inside(page, QApplication::focusWidget())) << focusName().toStdString();
    EXPECT_NE(QApplication::focusWidget(), before) << "Tab moved on";

    press(Qt::Key_S, Qt::ControlModifier);
    settleDisplay();
    ASSERT_EQ(store->documents().size(), 1u) << "Ctrl+S saved the invoice";
    EXPECT_EQ(store->documents().front()->items.size(), 1u);
}

// The same after a sheet over the shell that Escape closes: the shell's own keys act again.
TEST_F(KeysAfterDialogPopup, TheShellsKeysActAfterASheetClosesByEscape) {
    shell->openQuickCreateSheet();
    QDialog* sheet = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        return sheet && sheet->isVisible();
    }, 5000));
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == sheet->windowHandle(); }, 5000));
    QTest::keyClick(sheet->windowHandle(), Qt::Key_Escape);
    ASSERT_TRUE(mainWindowActiveAgain());
    EXPECT_TRUE(inside(shell, QApplication::focusWidget())) << focusName().toStdString();
    awayAndBack();
    EXPECT_TRUE(inside(shell, QApplication::focusWidget())) << focusName().toStdString();
    press(Qt::Key_F3);
    settleDisplay();
    EXPECT_NE(native()->findChild<CreateDocumentScreen*>(), nullptr) << "F3 acts again";
}

// A dialog opened from the action of a sheet that has just closed ("Quick +", then "Payment In"):
// the main window is not active yet when the second dialog shows, and the keyboard must still come
// back to "Quick +" when it closes, not to the shell or the root view behind it.
TEST_F(KeysAfterDialogPopup, TheFocusReturnsToQuickPlusAfterAPaymentOpenedFromTheSheet) {
    Party party;
    party.id = QStringLiteral("p_1");
    party.firmId = store->activeFirm()->id;
    party.name = QStringLiteral("Sunrise Books");
    party.type = QStringLiteral("customer");
    store->saveParty(party);
    settleDisplay();
    ASSERT_TRUE(tabTo(QStringLiteral("quickCreateButton"))) << focusName().toStdString();
    QWidget* quick = QApplication::focusWidget();

    const auto nextModal = [](const QString& name) -> QDialog* {
        QDialog* dialog = nullptr;
        const bool up = QTest::qWaitFor([&] {
            dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            return dialog && dialog->isVisible() && dialog->objectName() == name;
        }, 5000);
        if (!up) return nullptr;
        dialog->activateWindow();
        if (!QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == dialog->windowHandle(); }, 5000))
            return nullptr;
        settleDisplay();
        return dialog;
    };

    press(Qt::Key_Space);
    QDialog* sheet = nextModal(QStringLiteral("quickCreateSheet"));
    ASSERT_NE(sheet, nullptr) << "Space on Quick + opens the sheet";
    for (int i = 0; i < 8; ++i) {
        auto* tile = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        if (tile && tile->text() == QStringLiteral("Payment In")) break;
        QTest::keyClick(sheet->windowHandle(), Qt::Key_Tab);
    }
    auto* tile = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    ASSERT_TRUE(tile && tile->text() == QStringLiteral("Payment In")) << focusName().toStdString();
    QTest::keyClick(sheet->windowHandle(), Qt::Key_Return);

    QDialog* payment = nextModal(QStringLiteral("paymentDialog"));
    ASSERT_NE(payment, nullptr) << "the tile opens the payment dialog";
    ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("amountField")) << focusName().toStdString();
    for (const char c : QByteArray("250")) QTest::keyClick(payment->windowHandle(), c);
    for (int i = 0; i < 5 && QApplication::focusWidget()->objectName() != QStringLiteral("modeChoice"); ++i)
        QTest::keyClick(payment->windowHandle(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("modeChoice")) << focusName().toStdString();
    for (const char c : QByteArray("Cash")) QTest::keyClick(payment->windowHandle(), c);
    QTest::keyClick(payment->windowHandle(), Qt::Key_Return);

    ASSERT_TRUE(mainWindowActiveAgain());
    ASSERT_EQ(store->payments().size(), 1u) << "Enter recorded the receipt";
    EXPECT_EQ(QApplication::focusWidget(), quick) << "the keyboard is on " << focusName().toStdString();
    awayAndBack();
    EXPECT_EQ(QApplication::focusWidget(), quick) << "the keyboard is on " << focusName().toStdString();
    // And the keys act there: Space opens the sheet again.
    press(Qt::Key_Space);
    EXPECT_NE(nextModal(QStringLiteral("quickCreateSheet")), nullptr) << "Space on Quick + acts again";
    if (auto* again = qobject_cast<QDialog*>(QApplication::activeModalWidget())) again->reject();
    settleDisplay();
}

}  // namespace
