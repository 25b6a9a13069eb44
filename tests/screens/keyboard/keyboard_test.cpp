// Working by keyboard alone: what covers the shell keeps the Tab key, the editor's keys, the
// catalogue picker and the free-text line by Enter, and the focus coming back after dialogs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <set>

#include "../dashboard/dashboard_fixture.h"
#include "../screen_test_store.h"
#include "screens/documents/create_document_screen.h"
#include "screens/documents/editor_test_backend.h"
#include "screens/documents/item_picker_dialog.h"
#include "screens/entry_points.h"
#include "screens/shell/app_shell.h"
#include "screens/shell/module_registry.h"
#include "screens/shell/shell_parts.h"
#include "theme/app_theme.h"
#include "widgets/focus_return.h"
#include "widgets/modal_overlay.h"

namespace {

void drain() {
    for (int i = 0; i < 4; ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QWidget* focused() { return QApplication::focusWidget(); }

void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* target = focused();
    ASSERT_NE(target, nullptr) << "nothing holds the focus";
    QTest::keyClick(target, Qt::Key(k), mods);
}

void type(const QString& text) {
    QWidget* target = focused();
    ASSERT_NE(target, nullptr);
    QTest::keyClicks(target, text);
}

bool inside(QWidget* scope, QWidget* w) { return w && (w == scope || scope->isAncestorOf(w)); }

template <class T>
T* shown(QWidget* root, const QString& name) {
    for (auto* w : root->findChildren<T*>(name))
        if (w->isVisible()) return w;
    return nullptr;
}

ModalOverlay* overlayNamed(const QString& name) {
    drain();
    for (auto* w : QApplication::topLevelWidgets())
        if (auto* o = qobject_cast<ModalOverlay*>(w); o && o->isVisible() && o->objectName() == name) return o;
    return nullptr;
}

// Runs `steps` in the next modal dialog once it shows and has the keyboard, then closes it if
// the steps have not.
void inNextModal(std::function<void(QDialog*)> steps) {
    auto poll = std::make_shared<std::function<void(int)>>();
    *poll = [poll, steps](int left) {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) {
            if (left > 0) QTimer::singleShot(0, [poll, left] { (*poll)(left - 1); });
            return;
        }
        d->activateWindow();
        (void)QTest::qWaitFor([d] { return QApplication::activeWindow() == d; }, 5000);
        steps(d);
        if (d->isVisible()) d->reject();
    };
    QTimer::singleShot(0, [poll] { (*poll)(1000); });
}

// Presses Tab until the focus reaches the widget named `name` (at most `limit` presses).
bool tabTo(const QString& name, int limit = 80) {
    for (int i = 0; i < limit; ++i) {
        if (focused() && focused()->objectName() == name) return true;
        QTest::keyClick(focused(), Qt::Key_Tab);
    }
    return focused() && focused()->objectName() == name;
}

// The shell in a window of its own, over real screens.
class KeyboardShell : public ::testing::Test {
protected:
    void SetUp() override {
        EntryPoints::resetHandlers();
        // The preview is a window of its own; here it only records that it was asked for.
        EntryPoints::handlers().showInvoicePreview = [this](QWidget*, const BusinessDocument& d, AppStore&) {
            previews.push_back(d.docNumber);
        };
        FocusReturn::watchDialogs(qApp);
        store = loadedStore();
        InventoryItem item;
        item.id = QStringLiteral("it_1");
        item.firmId = store->activeFirm()->id;
        item.name = QStringLiteral("Classmate Notebook");
        item.salePrice = 50;
        item.gstRate = 12;
        item.baseUnit = QStringLiteral("PCS");
        store->saveItem(item);
        host = std::make_unique<QWidget>();
        AppTheme::applyTo(host.get(), AppTheme::light());
        host->resize(1280, 800);
        shell = new AppShell(*store, host.get());
        shell->resize(host->size());
        host->show();
        QApplication::setActiveWindow(host.get());
        (void)QTest::qWaitForWindowActive(host.get());
        drain();
        shell->setFocus();
    }
    void TearDown() override {
        for (auto* w : QApplication::topLevelWidgets())
            if (auto* o = qobject_cast<ModalOverlay*>(w)) o->reject();
        drain();
        host.reset();
        EntryPoints::resetHandlers();
    }
    CreateDocumentScreen* editor() const { return host->findChild<CreateDocumentScreen*>(); }
    // A second item, found by its barcode at the counter.
    void savePencilBox() {
        InventoryItem pencil;
        pencil.id = QStringLiteral("it_2");
        pencil.firmId = store->activeFirm()->id;
        pencil.name = QStringLiteral("Pencil Box");
        pencil.barcode = QStringLiteral("8901111111111");
        pencil.salePrice = 40;
        pencil.currentStock = 10;
        pencil.baseUnit = QStringLiteral("PCS");
        pencil.gstRate = 0;
        store->saveItem(pencil);
        drain();
    }

    std::unique_ptr<AppStore> store;
    std::unique_ptr<QWidget> host;
    AppShell* shell = nullptr;
    std::vector<QString> previews;
};

// Tab and Shift+Tab walk the editor's fields round and round and never reach the shell behind it.
TEST_F(KeyboardShell, TabAndShiftTabCycleInsideTheEditorAndNeverReachTheShell) {
    QTest::keyClick(shell, Qt::Key_F3);
    drain();
    CreateDocumentScreen* page = editor();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(inside(page, focused()));
    for (const int k : {int(Qt::Key_Tab), int(Qt::Key_Backtab)}) {
        std::set<QWidget*> seen;
        for (int i = 0; i < 120; ++i) {
            QTest::keyClick(focused(), Qt::Key(k));
            QWidget* now = focused();
            ASSERT_TRUE(inside(page, now)) << "press " << i << " reached "
                                           << (now ? now->metaObject()->className() : "nothing") << " "
                                           << (now ? now->objectName().toStdString() : "");
            EXPECT_TRUE(now->isVisible());
            seen.insert(now);
        }
        EXPECT_GE(seen.size(), 8u) << "the presses walk the page's fields";
        EXPECT_LE(seen.size(), 60u) << "and come round again";
    }
    // The sidebar's own button is never among them.
    EXPECT_FALSE(inside(shell, focused()));
}

// Focus put behind the editor (the window activated again, a screen below rebuilding) comes back
// to where it was on the page, so that the page's keys go on acting.
TEST_F(KeyboardShell, FocusPutBehindTheEditorComesBackToThePage) {
    QTest::keyClick(shell, Qt::Key_F3);
    drain();
    CreateDocumentScreen* page = editor();
    ASSERT_NE(page, nullptr);
    auto* phone = shown<QLineEdit>(page, QStringLiteral("billingPhone"));
    ASSERT_NE(phone, nullptr);
    phone->setFocus();
    drain();
    shell->header()->firmSwitcher()->setFocus();
    drain();
    EXPECT_EQ(focused(), phone);
    key(Qt::Key_Tab);
    EXPECT_TRUE(inside(page, focused()));
    EXPECT_NE(focused(), phone);
    // Once the page has closed the shell keeps what it is given.
    key(Qt::Key_Escape);
    drain();
    ASSERT_EQ(editor(), nullptr);
    shell->header()->firmSwitcher()->setFocus();
    drain();
    EXPECT_EQ(focused(), shell->header()->firmSwitcher());
}

// A sheet over the shell keeps Tab to itself as well.
TEST_F(KeyboardShell, TabStaysInsideASheetOverTheShell) {
    shell->openQuickCreateSheet();
    ModalOverlay* sheet = overlayNamed(QStringLiteral("quickCreateSheet"));
    ASSERT_NE(sheet, nullptr);
    sheet->activateWindow();
    drain();
    for (int i = 0; i < 20; ++i) {
        QTest::keyClick(focused() ? focused() : sheet, Qt::Key_Tab);
        ASSERT_TRUE(inside(sheet, focused())) << "press " << i;
    }
}

// Escape leaves an untouched editor at once; after a change it asks, and only "Discard" throws the work away.
TEST_F(KeyboardShell, EscapeLeavesAnUntouchedEditorAndAsksBeforeDiscardingAChangedOne) {
    QTest::keyClick(shell, Qt::Key_F3);
    drain();
    QPointer<CreateDocumentScreen> page = editor();
    ASSERT_TRUE(page);
    key(Qt::Key_Escape);
    drain();
    EXPECT_TRUE(page.isNull()) << "nothing was changed: the page closes at once";
    EXPECT_EQ(overlayNamed(QStringLiteral("discardDialog")), nullptr);
    EXPECT_TRUE(inside(shell, focused())) << "the focus goes back to the shell";

    QTest::keyClick(focused(), Qt::Key_F3);
    drain();
    page = editor();
    ASSERT_TRUE(page);
    auto* phone = shown<QLineEdit>(page, QStringLiteral("billingPhone"));
    ASSERT_NE(phone, nullptr);
    phone->setFocus();
    type(QStringLiteral("98450"));
    key(Qt::Key_Escape);
    ModalOverlay* ask = overlayNamed(QStringLiteral("discardDialog"));
    ASSERT_NE(ask, nullptr) << "a changed form asks first";
    EXPECT_EQ(ask->findChild<QLabel*>(QStringLiteral("discardTitle"))->text(), QStringLiteral("Discard this document?"));
    EXPECT_TRUE(shown<QPushButton>(ask, QStringLiteral("keepEditing")));
    EXPECT_EQ(shown<QPushButton>(ask, QStringLiteral("discardDocument"))->text(), QStringLiteral("Discard"));
    EXPECT_EQ(focused(), shown<QPushButton>(ask, QStringLiteral("keepEditing")));
    key(Qt::Key_Escape);  // keeps editing
    drain();
    EXPECT_EQ(overlayNamed(QStringLiteral("discardDialog")), nullptr);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->model().partyPhone, QStringLiteral("98450"));
    EXPECT_EQ(focused(), phone) << "the focus is back in the field typed into";
    key(Qt::Key_Escape);
    ask = overlayNamed(QStringLiteral("discardDialog"));
    ASSERT_NE(ask, nullptr);
    key(Qt::Key_Return);  // Enter keeps the work too
    drain();
    ASSERT_TRUE(page);
    // The back arrow asks the same question; "Discard" closes the page.
    QTest::mouseClick(shown<QPushButton>(page, QStringLiteral("editorBack")), Qt::LeftButton);
    ask = overlayNamed(QStringLiteral("discardDialog"));
    ASSERT_NE(ask, nullptr);
    QTest::mouseClick(shown<QPushButton>(ask, QStringLiteral("discardDocument")), Qt::LeftButton);
    drain();
    EXPECT_TRUE(page.isNull());
    EXPECT_TRUE(store->documents().empty());
}

// An invoice made and saved from the shell with the keyboard alone: F3, the catalogue by Enter, Ctrl+S.
TEST_F(KeyboardShell, AnInvoiceIsMadeAndSavedFromTheShellByKeyboardAlone) {
    QTest::keyClick(shell, Qt::Key_F3);
    drain();
    CreateDocumentScreen* page = editor();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(tabTo(QStringLiteral("addCatalogItem"))) << "Tab reaches \"+ Add Catalog Item\"";
    bool pickerSeen = false, focusInSearch = false;
    inNextModal([&](QDialog* d) {
        auto* picker = qobject_cast<ItemPickerDialog*>(d);
        if (!picker) return;
        pickerSeen = true;
        QTest::keyClicks(focused(), QStringLiteral("classmate"));
        QTest::keyClick(focused(), Qt::Key_Return);
        QTest::keyClick(focused(), Qt::Key_Return);  // a second Enter adds it once more
        focusInSearch = focused() == picker->searchField();
        QTest::keyClick(focused(), Qt::Key_Escape);
    });
    key(Qt::Key_Space);
    drain();
    ASSERT_TRUE(pickerSeen);
    EXPECT_TRUE(focusInSearch) << "the picker keeps the focus in its search after an add";
    ASSERT_EQ(page->model().lines().size(), 2u);
    EXPECT_EQ(page->model().lines()[0].name, QStringLiteral("Classmate Notebook"));
    ASSERT_NE(focused(), nullptr);
    EXPECT_EQ(focused()->objectName(), QStringLiteral("addCatalogItem")) << "the focus comes back to the button";
    EXPECT_TRUE(inside(page, focused()));
    key(Qt::Key_S, Qt::ControlModifier);
    drain();
    ASSERT_EQ(store->documents().size(), 1u);
    const auto doc = store->documents().front();
    EXPECT_EQ(doc->docType, DocType::saleInvoice);
    EXPECT_EQ(doc->items.size(), 2u);
    EXPECT_DOUBLE_EQ(doc->grandTotal, 112);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_TRUE(inside(shell, focused())) << "the shell has the keyboard again";
}

// Ctrl+P saves and opens the preview; the buttons name their keys.
TEST_F(KeyboardShell, CtrlPSavesAndOpensThePreviewAndTheButtonsNameTheirKeys) {
    QTest::keyClick(shell, Qt::Key_F3);
    drain();
    CreateDocumentScreen* page = editor();
    ASSERT_NE(page, nullptr);
    for (auto* b : page->findChildren<QPushButton*>()) {
        const QString t = b->text();
        if (t == QStringLiteral("Save") || t == QStringLiteral("Save Without Print"))
            EXPECT_TRUE(b->toolTip().contains(QStringLiteral("Ctrl+S"))) << t.toStdString();
        if (t.startsWith(QStringLiteral("Save &&")) && t != QStringLiteral("Save Without Print"))
            EXPECT_TRUE(b->toolTip().contains(QStringLiteral("Ctrl+P"))) << t.toStdString();
    }
    EXPECT_TRUE(shown<QPushButton>(page, QStringLiteral("editorBack"))->toolTip().contains(QStringLiteral("Esc")));
    page->model().addCatalogItem(*store->items().front());
    page->rebuild();
    drain();
    key(Qt::Key_P, Qt::ControlModifier);
    drain();
    ASSERT_EQ(store->documents().size(), 1u);
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0], store->documents().front()->docNumber);
    EXPECT_EQ(editor(), nullptr);
}

// Enter in "Add Custom Line Item" adds the typed line; it no longer presses "Cancel".
TEST_F(KeyboardShell, EnterInTheCustomLineDialogAddsTheLine) {
    QTest::keyClick(shell, Qt::Key_F3);
    drain();
    CreateDocumentScreen* page = editor();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(tabTo(QStringLiteral("addCustomLine")));
    bool typed = false;
    inNextModal([&](QDialog* dialog) {
        if (dialog->objectName() != QStringLiteral("customLineDialog")) return;
        typed = focused() && focused()->objectName() == QStringLiteral("customDescription");
        QTest::keyClicks(focused(), QStringLiteral("Binding charges"));
        QTest::keyClick(focused(), Qt::Key_Tab);  // on to the HSN field: Enter adds from any field
        QTest::keyClick(focused(), Qt::Key_Return);
    });
    key(Qt::Key_Space);
    drain();
    EXPECT_TRUE(typed) << "the description has the focus when the dialog opens";
    ASSERT_EQ(page->model().lines().size(), 1u);
    EXPECT_EQ(page->model().lines()[0].name, QStringLiteral("Binding charges"));
    EXPECT_DOUBLE_EQ(page->model().lines()[0].rate, 100);
    ASSERT_NE(focused(), nullptr);
    EXPECT_EQ(focused()->objectName(), QStringLiteral("addCustomLine"));
}

// The editor opens on its first field and Tab walks the form as it reads: party and numbers,
// the lines' buttons, transport, summary, the save buttons, and the title bar last.
TEST_F(KeyboardShell, TheEditorOpensOnThePartyAndTabFollowsTheForm) {
    QTest::keyClick(shell, Qt::Key_F3);
    drain();
    CreateDocumentScreen* page = editor();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(focused(), nullptr);
    EXPECT_EQ(focused()->objectName(), QStringLiteral("selectParty"));
    QStringList names;
    for (int i = 0; i < 40; ++i) {
        key(Qt::Key_Tab);
        ASSERT_TRUE(inside(page, focused()));
        EXPECT_EQ(qobject_cast<QScrollArea*>(focused()), nullptr) << "the form's scroll area is no stop";
        names << focused()->objectName();
        if (focused()->objectName() == QStringLiteral("selectParty")) break;
    }
    const auto at = [&names](const char* name) { return names.indexOf(QLatin1String(name)); };
    EXPECT_EQ(at("billingName"), 0);
    EXPECT_EQ(at("billingPhone"), 1);
    EXPECT_GT(at("addCustomLine"), at("billingPhone"));
    EXPECT_EQ(at("addCatalogItem"), at("addCustomLine") + 1);
    EXPECT_GT(at("transportToggle"), at("addCatalogItem"));
    EXPECT_GT(at("extraDiscount"), at("transportToggle"));
    EXPECT_GT(at("paymentMode"), at("extraDiscount"));
    EXPECT_GT(at("editorBack"), at("paymentMode")) << "the title bar comes last";
    EXPECT_EQ(names.last(), QStringLiteral("selectParty")) << "and round again";
    EXPECT_LE(at("addCatalogItem"), 8) << "the catalogue is a few presses from the party";
}

// The sidebar is one Tab stop, its selected entry; the arrows move along it and Enter opens a module.
TEST_F(KeyboardShell, TheSidebarIsReachedByTabWalkedByArrowsAndOpenedByEnter) {
    ASSERT_TRUE(tabTo(QStringLiteral("sidebarEntry0"), 10)) << "Tab reaches the selected entry";
    key(Qt::Key_Down);
    EXPECT_EQ(focused()->objectName(), QStringLiteral("sidebarEntry1"));
    EXPECT_EQ(store->navIndex(), 0) << "moving does not open";
    key(Qt::Key_Return);
    drain();
    EXPECT_EQ(store->navIndex(), 1) << "Enter opens Parties";
    ASSERT_NE(focused(), nullptr);
    EXPECT_EQ(focused()->objectName(), QStringLiteral("sidebarEntry1")) << "the focus stays on the entry";
    key(Qt::Key_Up);
    key(Qt::Key_Up);  // stops at the first
    EXPECT_EQ(focused()->objectName(), QStringLiteral("sidebarEntry0"));
    key(Qt::Key_Space);
    drain();
    EXPECT_EQ(store->navIndex(), 0);
    // One stop only: a full round of Tab meets one entry of the sidebar.
    int entries = 0;
    for (int i = 0; i < 60; ++i) {
        key(Qt::Key_Tab);
        if (focused() && focused()->objectName().startsWith(QStringLiteral("sidebarEntry"))) ++entries;
        if (focused() && focused()->objectName() == QStringLiteral("sidebarEntry0")) break;
    }
    EXPECT_EQ(entries, 1);
}

// A POS bill by keyboard from the shell: F2, a barcode and a name by Enter, cash, Ctrl+S.
TEST_F(KeyboardShell, APosBillIsMadeFromTheShellByKeyboardAlone) {
    savePencilBox();
    key(Qt::Key_F2);
    drain();
    ASSERT_NE(focused(), nullptr);
    ASSERT_EQ(focused()->objectName(), QStringLiteral("posSearch")) << "the counter opens on its scan field";
    type(QStringLiteral("8901111111111"));
    key(Qt::Key_Return);
    type(QStringLiteral("classmate"));
    key(Qt::Key_Return);
    drain();
    ASSERT_TRUE(tabTo(QStringLiteral("posPayMode"), 20));
    type(QStringLiteral("Cash"));
    EXPECT_EQ(qobject_cast<QComboBox*>(focused())->currentText(), QStringLiteral("Cash"));
    key(Qt::Key_S, Qt::ControlModifier);
    drain();
    ASSERT_EQ(store->documents().size(), 1u) << "Ctrl+S saved the bill";
    const auto bill = store->documents().front();
    EXPECT_EQ(bill->docType, DocType::posBill);
    EXPECT_EQ(bill->items.size(), 2u);
    EXPECT_EQ(bill->paymentMode, QStringLiteral("Cash"));
    ASSERT_NE(focused(), nullptr);
    EXPECT_EQ(focused()->objectName(), QStringLiteral("posSearch")) << "ready for the next customer";
    // The next scan replaces the name typed for this bill.
    type(QStringLiteral("8901111111111"));
    EXPECT_EQ(qobject_cast<QLineEdit*>(focused())->text(), QStringLiteral("8901111111111"));
}

// A module opened from a control inside the one shown takes the keyboard with it, instead of
// leaving it to whatever follows in the window (the sidebar's collapse button).
TEST_F(KeyboardShell, AModuleOpenedFromInsideAnotherTakesTheKeyboard) {
    key(Qt::Key_F2);
    drain();
    ASSERT_NE(focused(), nullptr);
    ASSERT_EQ(focused()->objectName(), QStringLiteral("posSearch"));
    QWidget* counter = focused()->parentWidget();
    store->setNavIndex(navIndexOf(ModuleId::Items));
    drain();
    QWidget* now = focused();
    ASSERT_NE(now, nullptr);
    QWidget* modules = shell->findChild<QWidget*>(QStringLiteral("moduleHost"));
    ASSERT_NE(modules, nullptr);
    const bool inModuleHost = modules->isAncestorOf(now);
    EXPECT_TRUE(now->isVisible()) << now->metaObject()->className();
    EXPECT_FALSE(counter && (counter == now || counter->isAncestorOf(now)));
    EXPECT_TRUE(inModuleHost) << "focus on " << now->objectName().toStdString() << " ("
                              << now->metaObject()->className() << ")";
}

// The counter's checkout is near the scan field: a cash bill is the scan, Enter, F4 for the pay mode,
// the mode's name and Ctrl+S; Tab from the scan field reaches the pay mode in two presses, and a split
// payment's two amounts follow the pay mode.
class KeyboardCounter : public KeyboardShell {
protected:
    void SetUp() override {
        KeyboardShell::SetUp();
        savePencilBox();
        key(Qt::Key_F2);
        drain();
    }
    void scan() {
        ASSERT_NE(focused(), nullptr);
        ASSERT_EQ(focused()->objectName(), QStringLiteral("posSearch"));
        type(QStringLiteral("8901111111111"));
        key(Qt::Key_Return);
        drain();
    }
};

TEST_F(KeyboardCounter, ACashBillIsTheScanEnterF4TheModeAndCtrlS) {
    scan();
    auto* payMode = shown<QComboBox>(shell, QStringLiteral("posPayMode"));
    ASSERT_NE(payMode, nullptr);
    EXPECT_TRUE(payMode->toolTip().contains(QStringLiteral("F4"))) << "the counter names its key";
    EXPECT_NE(payMode->currentText(), QStringLiteral("Cash"));
    key(Qt::Key_F4);
    ASSERT_EQ(focused(), payMode) << "F4 puts the keyboard on the pay mode";
    type(QStringLiteral("Cash"));
    EXPECT_EQ(payMode->currentText(), QStringLiteral("Cash"));
    key(Qt::Key_S, Qt::ControlModifier);
    drain();
    ASSERT_EQ(store->documents().size(), 1u);
    EXPECT_EQ(store->documents().front()->paymentMode, QStringLiteral("Cash"));
    EXPECT_EQ(focused()->objectName(), QStringLiteral("posSearch"));
}

// On a narrow counter the cart is a tab of its own: F4 brings it forward with the pay mode ready.
TEST_F(KeyboardCounter, OnANarrowCounterF4ShowsTheCartTabWithThePayMode) {
    host->resize(760, 800);
    shell->resize(host->size());
    drain();
    auto* cartTab = shown<QAbstractButton>(shell, QStringLiteral("posCartTab"));
    ASSERT_NE(cartTab, nullptr) << "the narrow counter shows its tabs";
    ASSERT_EQ(shown<QComboBox>(shell, QStringLiteral("posPayMode")), nullptr) << "the cart tab is behind";
    auto* search = shown<QLineEdit>(shell, QStringLiteral("posSearch"));
    ASSERT_NE(search, nullptr);
    search->setFocus();
    scan();
    key(Qt::Key_F4);
    drain();
    auto* payMode = shown<QComboBox>(shell, QStringLiteral("posPayMode"));
    ASSERT_NE(payMode, nullptr) << "F4 brought the cart forward";
    EXPECT_EQ(focused(), payMode);
    EXPECT_TRUE(cartTab->isChecked());
    const QRect inWindow(payMode->mapTo(host.get(), QPoint(0, 0)), payMode->size());
    EXPECT_TRUE(host->rect().contains(inWindow)) << "the pay mode is inside the window";
}

TEST_F(KeyboardCounter, F4OnThePayModeOpensItsList) {
    scan();
    key(Qt::Key_F4);
    auto* payMode = qobject_cast<QComboBox*>(focused());
    ASSERT_NE(payMode, nullptr);
    key(Qt::Key_F4);
    ASSERT_TRUE(QTest::qWaitFor([payMode] { return payMode->view()->isVisible(); }, 2000));
    payMode->hidePopup();
}

TEST_F(KeyboardCounter, TabFromTheScanFieldGoesToTheCartThePayModeAndTheCheckout) {
    scan();
    const QStringList expected = {QStringLiteral("posCart"), QStringLiteral("posPayMode"), QStringLiteral("posSaveBill"),
                                  QStringLiteral("posBillPrint")};
    for (const QString& name : expected) {
        key(Qt::Key_Tab);
        ASSERT_NE(focused(), nullptr);
        EXPECT_EQ(focused()->objectName(), name);
    }
    // Back again by Shift+Tab.
    for (int i = expected.size() - 2; i >= 0; --i) {
        key(Qt::Key_Backtab);
        EXPECT_EQ(focused()->objectName(), expected[i]);
    }
    key(Qt::Key_Backtab);
    EXPECT_EQ(focused()->objectName(), QStringLiteral("posSearch"));
}

TEST_F(KeyboardCounter, ASplitBillTakesItsTwoAmountsRightAfterThePayMode) {
    scan();
    key(Qt::Key_F4);
    type(QStringLiteral("Split"));
    drain();
    ASSERT_EQ(qobject_cast<QComboBox*>(focused())->currentText(), QStringLiteral("Split"));
    key(Qt::Key_Tab);
    ASSERT_EQ(focused()->objectName(), QStringLiteral("posSplitCash"));
    type(QStringLiteral("40"));
    key(Qt::Key_Tab);
    ASSERT_EQ(focused()->objectName(), QStringLiteral("posSplitUpi"));
    type(QStringLiteral("0"));  // no bank account in these books takes the UPI share
    key(Qt::Key_Tab);
    EXPECT_EQ(focused()->objectName(), QStringLiteral("posSaveBill"));
    key(Qt::Key_S, Qt::ControlModifier);
    drain();
    ASSERT_EQ(store->documents().size(), 1u);
    const auto bill = store->documents().front();
    EXPECT_DOUBLE_EQ(bill->splitPayments.value(QStringLiteral("Cash")), 40);
    EXPECT_DOUBLE_EQ(bill->splitPayments.value(QStringLiteral("UPI")), 0);
}

// Every Tab stop of a module is something a person can see and use: a visible, enabled control
// inside the window, never a scroll area or a bare container; the stops follow the screen.
struct ModuleTabCase {
    ModuleId module;
    const char* name;
    const char* screen;  // the module's view
    int settingsTab = -1;
    bool withSales = false;  // a customer who owes for two sales, so the lists and the report have rows
    const char* mustReach = nullptr;  // a stop the walk passes through, then on
    bool screenOrder = true;  // the counter puts its checkout right after the scan field and the cart
};
void PrintTo(const ModuleTabCase& c, std::ostream* os) { *os << c.name; }

class ModuleTabStops : public KeyboardShell, public ::testing::WithParamInterface<ModuleTabCase> {};

QString describe(QWidget* w) {
    QString text;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
    return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char('#') + w->objectName() +
           (text.isEmpty() ? QString() : QStringLiteral(" \"") + text + QLatin1Char('"'));
}

// Where a control sits on its page: inside a scrolled page, in the page's own coordinates, so a
// scroll between two stops does not count as a move.
struct Place {
    QWidget* frame;
    QRect rect;
};
Place placeOf(QWidget* w, QWidget* window) {
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p); area && area->widget() && area->widget()->isAncestorOf(w))
            return {area->widget(), QRect(w->mapTo(area->widget(), QPoint(0, 0)), w->size())};
    return {window, QRect(w->mapTo(window, QPoint(0, 0)), w->size())};
}

TEST_P(ModuleTabStops, EveryStopIsAVisibleUsableControlInScreenOrder) {
    const ModuleTabCase c = GetParam();
    if (c.withSales) {
        Party party = dashboard_fixture::party("p_1", "Sunrise Books");
        party.firmId = store->activeFirm()->id;
        store->saveParty(party);
        for (const char* id : {"inv-1", "inv-2"}) {
            BusinessDocument sale = dashboard_fixture::doc(id, DocType::saleInvoice, "p_1", "Sunrise Books", 500, 100,
                                                           "Cash", AppClock::now());
            sale.firmId = store->activeFirm()->id;
            store->saveDocument(sale);
        }
        drain();
    }
    store->setNavIndex(navIndexOf(c.module));
    drain();
    QWidget* view = shown<QWidget>(shell, QString::fromLatin1(c.screen));
    ASSERT_NE(view, nullptr);
    if (c.settingsTab >= 0) {
        auto* tab = shown<QAbstractButton>(view, QStringLiteral("settingsTab%1").arg(c.settingsTab));
        ASSERT_NE(tab, nullptr);
        tab->click();
        drain();
    }
    std::vector<QWidget*> stops;
    std::vector<Place> places;
    std::set<QWidget*> seen;
    for (int i = 0; i < 300; ++i) {
        key(Qt::Key_Tab);
        drain();
        QWidget* w = focused();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(stops.empty() || w != stops.back()) << describe(w).toStdString() << " keeps the Tab key";
        if (seen.count(w)) break;
        seen.insert(w);
        const std::string what = describe(w).toStdString();
        // What a person sees and can use, at the moment it has the keyboard.
        EXPECT_TRUE(w->isVisible()) << what;
        EXPECT_TRUE(w->isEnabled()) << what;
        EXPECT_TRUE(w->focusPolicy() & Qt::TabFocus) << what;
        EXPECT_FALSE(qobject_cast<QScrollArea*>(w)) << what << " is a scroll area";
        EXPECT_FALSE(w->inherits("EmptyStateView")) << what << " is a page of text";
        EXPECT_NE(QString::fromLatin1(w->metaObject()->className()), QStringLiteral("QWidget"))
            << what << " is a bare container";
        EXPECT_NE(w, shell) << "the shell itself is a stop";
        EXPECT_FALSE(w->visibleRegion().isEmpty()) << what << " is hidden from view when it has the keyboard";
        const QRect inWindow(w->mapTo(host.get(), QPoint(0, 0)), w->size());
        EXPECT_TRUE(host->rect().intersects(inWindow)) << what << " lies outside the window";
        stops.push_back(w);
        places.push_back(placeOf(w, host.get()));
    }
    // Inside the module the stops follow the screen: each next stop is further down, or on the same
    // band further right, or in a column to the right; never back up and to the left.
    int inModule = 0;
    for (size_t i = 0; i + 1 < stops.size(); ++i) {
        if (!view->isAncestorOf(stops[i]) || !view->isAncestorOf(stops[i + 1])) continue;
        ++inModule;
        const Place& a = places[i];
        const Place& b = places[i + 1];
        if (a.frame != b.frame || !c.screenOrder) continue;
        const bool down = b.rect.top() >= a.rect.top() - 4;
        const bool right = b.rect.left() >= a.rect.right() - 4;
        EXPECT_TRUE(down || right) << describe(stops[i]).toStdString() << " at " << a.rect.x() << "," << a.rect.y()
                                   << " is followed by " << describe(stops[i + 1]).toStdString() << " at "
                                   << b.rect.x() << "," << b.rect.y();
    }
    EXPECT_GE(inModule, 2) << "the module's controls are reached by Tab";
    if (c.mustReach) {
        const auto at = std::find_if(stops.begin(), stops.end(),
                                     [&](QWidget* w) { return w->objectName() == QLatin1String(c.mustReach); });
        EXPECT_NE(at, stops.end()) << c.mustReach << " is reached by Tab";
    }
}

INSTANTIATE_TEST_SUITE_P(Modules, ModuleTabStops,
                         ::testing::Values(ModuleTabCase{ModuleId::Dashboard, "Dashboard", "dashboardScreen"},
                                           ModuleTabCase{ModuleId::Dashboard, "DashboardWithSales", "dashboardScreen", -1, true},
                                           ModuleTabCase{ModuleId::Reports, "Reports", "reportsScreen"},
                                           ModuleTabCase{ModuleId::Reports, "ReportsWithSales", "reportsScreen", -1, true,
                                                         "reportTable"},
                                           ModuleTabCase{ModuleId::Settings, "SettingsProfile", "settingsScreen", 0},
                                           ModuleTabCase{ModuleId::Settings, "SettingsPrint", "settingsScreen", 1},
                                           ModuleTabCase{ModuleId::Settings, "SettingsStaff", "settingsScreen", 2},
                                           ModuleTabCase{ModuleId::Settings, "SettingsSync", "settingsScreen", 3},
                                           ModuleTabCase{ModuleId::Parties, "Parties", "partiesScreen"},
                                           ModuleTabCase{ModuleId::Parties, "PartiesWithSales", "partiesScreen", -1, true},
                                           ModuleTabCase{ModuleId::Items, "Inventory", "itemsScreen"},
                                           ModuleTabCase{ModuleId::Sales, "Sales", "salesScreen"},
                                           ModuleTabCase{ModuleId::Sales, "SalesWithSales", "salesScreen", -1, true},
                                           ModuleTabCase{ModuleId::Purchases, "Purchases", "purchasesScreen"},
                                           ModuleTabCase{ModuleId::Pos, "Counter", "posScreen", -1, false, nullptr, false},
                                           ModuleTabCase{ModuleId::CashBank, "CashBank", "cashBankScreen"},
                                           ModuleTabCase{ModuleId::OnlineStore, "OnlineStore", "onlineStoreScreen"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A payment in by keyboard from the shell: "Quick +", the tile by Tab and Enter, the amount, cash, Enter.
TEST_F(KeyboardShell, APaymentInIsRecordedFromTheShellByKeyboardAlone) {
    Party party;
    party.id = QStringLiteral("p_1");
    party.firmId = store->activeFirm()->id;
    party.name = QStringLiteral("Sunrise Books");
    party.type = QStringLiteral("customer");
    store->saveParty(party);
    drain();
    ASSERT_TRUE(tabTo(QStringLiteral("quickCreateButton"), 20));
    key(Qt::Key_Space);
    ModalOverlay* sheet = overlayNamed(QStringLiteral("quickCreateSheet"));
    ASSERT_NE(sheet, nullptr);
    sheet->activateWindow();
    drain();
    ASSERT_NE(focused(), nullptr);
    EXPECT_EQ(focused()->objectName(), QStringLiteral("quickTile")) << "the first action has the keyboard";
    QWidget* tile = focused();
    for (int i = 0; i < 6 && static_cast<QAbstractButton*>(tile)->text() != QStringLiteral("Payment In"); ++i) {
        key(Qt::Key_Tab);
        tile = focused();
    }
    ASSERT_EQ(static_cast<QAbstractButton*>(tile)->text(), QStringLiteral("Payment In"));
    key(Qt::Key_Return);
    ModalOverlay* dialog = overlayNamed(QStringLiteral("paymentDialog"));
    ASSERT_NE(dialog, nullptr);
    dialog->activateWindow();
    drain();
    ASSERT_NE(focused(), nullptr);
    ASSERT_EQ(focused()->objectName(), QStringLiteral("amountField")) << "the party is chosen: the amount is next";
    type(QStringLiteral("250"));
    ASSERT_TRUE(tabTo(QStringLiteral("modeChoice"), 5));
    type(QStringLiteral("Cash"));
    key(Qt::Key_Return);
    drain();
    ASSERT_EQ(store->payments().size(), 1u) << "Enter recorded the receipt";
    const auto paid = store->payments().front();
    EXPECT_EQ(paid->type, QStringLiteral("payment_in"));
    EXPECT_DOUBLE_EQ(paid->amount, 250);
    EXPECT_EQ(paid->paymentMode, QStringLiteral("Cash"));
    EXPECT_EQ(paid->partyId, QStringLiteral("p_1"));
    EXPECT_TRUE(inside(shell, focused())) << "the shell has the keyboard again";
}

// After a dialog closes the focus is where it was, also when the screen behind rebuilt the holder.
TEST_F(KeyboardShell, TheFocusReturnsAfterEveryKindOfDialog) {
    QWidget* search = shell->header()->firmSwitcher();
    // A plain dialog, opened by nobody's helper.
    search->setFocus();
    ASSERT_EQ(focused(), search);
    {
        QDialog plain(host.get());
        auto* field = new QLineEdit(&plain);
        plain.show();
        plain.activateWindow();
        field->setFocus();
        drain();
        plain.reject();
        drain();
    }
    EXPECT_EQ(focused(), search);
    // A sheet.
    shell->openQuickCreateSheet();
    ModalOverlay* sheet = overlayNamed(QStringLiteral("quickCreateSheet"));
    ASSERT_NE(sheet, nullptr);
    QTest::keyClick(sheet, Qt::Key_Escape);
    drain();
    EXPECT_EQ(focused(), search);
    // A dialog over a screen that rebuilt the holder meanwhile: its namesake takes the focus.
    auto* holder = new QPushButton(QStringLiteral("Add"), host.get());
    holder->setObjectName(QStringLiteral("rebuiltButton"));
    holder->show();
    holder->setFocus();
    drain();
    {
        QDialog plain(host.get());
        plain.show();
        drain();
        delete holder;
        auto* again = new QPushButton(QStringLiteral("Add"), host.get());
        again->setObjectName(QStringLiteral("rebuiltButton"));
        again->show();
        plain.accept();
        drain();
        EXPECT_EQ(focused(), again);
    }
}

}  // namespace

// Enter in the picker's search adds the highlighted (or only) match; Up and Down move the highlight.
TEST(ItemPickerKeys, EnterAddsTheHighlightedOrOnlyMatchAndTheSearchKeepsTheFocus) {
    std::vector<InventoryItem> list{makeItem("i1", "Notebook A5", 60), makeItem("i2", "Notebook A4", 80),
                                    makeItem("i3", "Gel pen", 10)};
    auto rows = std::make_shared<RecordView<InventoryItem>::Rows>();
    for (const auto& item : list) rows->push_back(std::make_shared<const InventoryItem>(item));
    std::vector<QString> picked;
    ItemPickerDialog dialog(RecordView<InventoryItem>(rows), false, [&](const InventoryItem& i) { picked.push_back(i.id); });
    dialog.show();
    dialog.activateWindow();
    (void)QTest::qWaitForWindowActive(&dialog);
    QLineEdit* search = dialog.searchField();
    ASSERT_EQ(focused(), search);
    QTest::keyClicks(search, QStringLiteral("gel"));
    ASSERT_EQ(dialog.listed().size(), 1u);
    QTest::keyClick(search, Qt::Key_Return);
    ASSERT_EQ(picked, std::vector<QString>{QStringLiteral("i3")}) << "the only match is added";
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(focused(), search);
    EXPECT_TRUE(search->hasSelectedText()) << "the next search replaces this one";
    QTest::keyClicks(search, QStringLiteral("note"));
    ASSERT_EQ(dialog.listed().size(), 2u);
    EXPECT_EQ(dialog.highlighted(), -1);
    QTest::keyClick(search, Qt::Key_Down);
    QTest::keyClick(search, Qt::Key_Down);
    EXPECT_EQ(dialog.highlighted(), 1);
    QTest::keyClick(search, Qt::Key_Down);
    EXPECT_EQ(dialog.highlighted(), 1);
    QTest::keyClick(search, Qt::Key_Up);
    EXPECT_EQ(dialog.highlighted(), 0);
    QTest::keyClick(search, Qt::Key_Down);
    QTest::keyClick(search, Qt::Key_Return);
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_EQ(picked[1], QStringLiteral("i2"));
    EXPECT_EQ(focused(), search);
    EXPECT_TRUE(dialog.isVisible());
    dialog.reject();
}
