/*
 * Drives a real AppShell with keys and clicks and checks what it shows, which module the store's
 * navigation index selects and what it asks others to open. ShellTest builds a store, a host
 * widget and the shell inside it, and swaps EntryPoints handlers for ones that record into calls;
 * SearchTest adds searchable data on top. Control runs from an input event through the shell to
 * the store or a handler, and the tests read the result back from there. Dialogs are top-level
 * windows, so they are looked up through QApplication after settle(), not among the shell's
 * children.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "screen_test_store.h"
#include "screens/documents/create_document_screen.h"
#include "screens/entry_points.h"
#include "screens/shell/app_shell.h"
#include "screens/shell/global_search_dialog.h"
#include "screens/shell/nav_button.h"
#include "screens/shell/shell_parts.h"
#include "screens/shell/shell_sheets.h"
#include "theme/app_theme.h"
#include "widgets/elided_label.h"
#include "widgets/empty_state_view.h"
#include "widgets/message_bar.h"
#include "widgets/modal_overlay.h"

namespace {

// What the replaced handlers were asked for, in order: the document kind, the payment type and the
// id of the previewed document.
struct Calls {
    std::vector<DocType> editors;
    std::vector<QString> payments;
    std::vector<QString> previews;
};

class ShellTest : public ::testing::Test {
protected:
    // The handlers are shared beyond this fixture and hold this, so TearDown must put the defaults
    // back before the fixture goes.
    void SetUp() override {
        auto& h = EntryPoints::handlers();
        h.openDocumentEditor = [this](QWidget*, AppStore&, const EntryPoints::EditorRequest& r) {
            calls.editors.push_back(r.kind);
        };
        h.showPaymentDialog = [this](QWidget*, AppStore&, const EntryPoints::PaymentRequest& r) {
            calls.payments.push_back(r.paymentType);
        };
        h.showInvoicePreview = [this](QWidget*, const BusinessDocument& d, AppStore&) { calls.previews.push_back(d.id); };
        store = loadedStore();
        host = std::make_unique<QWidget>();
        AppTheme::applyTo(host.get(), AppTheme::light());
        host->resize(1280, 800);
        // The host owns the shell as its Qt parent, so shell is a plain pointer and must not be
        // deleted here. The shell is sized by hand: a test that resizes the host has to resize the
        // shell as well.
        shell = new AppShell(*store, host.get());
        shell->resize(host->size());
    }
    void TearDown() override {
        // Order matters: overlays close while the shell is alive, and the host takes the shell
        // with it before the store, to which the shell was given a reference, is destroyed.
        closeOverlays();
        host.reset();
        EntryPoints::resetHandlers();
    }

    static void closeOverlays() {
        for (auto* w : QApplication::topLevelWidgets())
            if (auto* o = qobject_cast<ModalOverlay*>(w)) o->reject();
        settle();
    }
    // Finds the first visible window of type T, or null. The visibility check matters because a
    // closed dialog may still exist until Qt deletes it.
    template <class T>
    static T* openOverlay() {
        settle();
        for (auto* w : QApplication::topLevelWidgets())
            if (auto* o = qobject_cast<T*>(w); o && o->isVisible()) return o;
        return nullptr;
    }
    // Sheets are told apart by object name, since the tests know them only as ModalOverlay.
    static ModalOverlay* overlayNamed(const QString& name) {
        settle();
        for (auto* w : QApplication::topLevelWidgets())
            if (auto* o = qobject_cast<ModalOverlay*>(w); o && o->isVisible() && o->objectName() == name) return o;
        return nullptr;
    }
    QString moduleTitle() const {
        auto* view = qobject_cast<EmptyStateView*>(shell->moduleView());
        return view ? view->title() : QString();
    }

    Calls calls;
    std::unique_ptr<AppStore> store;
    std::unique_ptr<QWidget> host;
    AppShell* shell = nullptr;
};

TEST_F(ShellTest, LayoutFollowsTheWidthAtTheBreakpoints) {
    // isVisible() is true only when all ancestors are shown, so the host has to be shown before
    // its parts are compared.
    host->show();
    // Each width sits on one side of a limit: 699 is Compact and 700 Rail, 1099 is Rail and 1100
    // Sidebar.
    const struct {
        int width;
        ShellLayout layout;
    } cases[] = {{699, ShellLayout::Compact}, {700, ShellLayout::Rail}, {1099, ShellLayout::Rail},
                 {1100, ShellLayout::Sidebar}};
    for (bool dark : {false, true}) {
        AppTheme::applyTo(host.get(), dark ? AppTheme::dark() : AppTheme::light());
        store->setNavIndex(dark ? 7 : 2);
        for (const auto& c : cases) {
            host->resize(c.width, 760);
            shell->resize(host->size());
            settle();
            EXPECT_EQ(shell->layoutMode(), c.layout) << c.width;
            EXPECT_EQ(shell->sidebar()->isVisible(), c.layout == ShellLayout::Sidebar) << c.width;
            EXPECT_EQ(shell->rail()->isVisible(), c.layout == ShellLayout::Rail) << c.width;
            EXPECT_EQ(shell->bottomBar()->isVisible(), c.layout == ShellLayout::Compact) << c.width;
            EXPECT_EQ(shell->floatingButton()->isVisible(), c.layout == ShellLayout::Compact) << c.width;
            EXPECT_EQ(shell->header()->quickCreateButton()->isVisible(), c.layout != ShellLayout::Compact);
            EXPECT_EQ(shell->header()->brandChip()->isVisible(), c.layout == ShellLayout::Compact);
            grabTo(*host, QStringLiteral("shell_%1_%2").arg(c.width).arg(dark ? "dark" : "light"));
        }
    }
    host->resize(699, 760);
    shell->resize(host->size());
    settle();
    EXPECT_EQ(shell->header()->searchBox()->hint(), QStringLiteral("Search items, parties..."));
    host->resize(1100, 760);
    shell->resize(host->size());
    settle();
    EXPECT_EQ(shell->header()->searchBox()->hint(), QStringLiteral("Search items, parties, invoices... (Ctrl+K)"));
}

TEST_F(ShellTest, NavigationIndexBeyondEightShowsSettings) {
    // Index 8 is the last module before Settings; 12 has no module of its own and falls to
    // Settings instead of failing.
    store->setNavIndex(8);
    EXPECT_EQ(shell->shownModule(), ModuleId::OnlineStore);
    store->setNavIndex(12);
    EXPECT_EQ(shell->shownModule(), ModuleId::Settings);
    EXPECT_EQ(shell->moduleView()->objectName(), QStringLiteral("settingsScreen"));
}

// Equal pointers mean the view was not rebuilt, so whatever state the widget holds is kept through
// a theme change or a repeat of the same index.
TEST_F(ShellTest, ModuleViewSurvivesNotificationsThatKeepTheIndex) {
    store->setNavIndex(2);
    QWidget* before = shell->moduleView();
    store->toggleThemeMode();
    store->setNavIndex(2);
    EXPECT_EQ(shell->moduleView(), before);
    store->setNavIndex(3);
    EXPECT_NE(shell->moduleView(), before);
}

TEST_F(ShellTest, ShortcutsActFromAnywhereInTheShellButNotThroughADialog) {
    host->show();
    // Focus goes only to a widget in the active window, and a window under test may not become
    // active by itself.
    QApplication::setActiveWindow(host.get());
    settle();
    shell->setFocus();
    QTest::keyClick(shell, Qt::Key_F2);
    EXPECT_EQ(store->navIndex(), 4);
    QTest::keyClick(shell, Qt::Key_F3);
    ASSERT_EQ(calls.editors.size(), 1u);
    EXPECT_EQ(calls.editors[0], DocType::saleInvoice);
    EXPECT_EQ(store->navIndex(), 4);
    // Shift makes it another shortcut, so nothing may open.
    QTest::keyClick(shell, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(openOverlay<GlobalSearchDialog>(), nullptr);
    QTest::keyClick(shell, Qt::Key_K, Qt::ControlModifier);
    auto* search = openOverlay<GlobalSearchDialog>();
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->isModal());
    // F2 leads to index 4, where the store already stands, so it is moved to 0 first; otherwise a
    // key passing through the dialog would go unnoticed.
    store->setNavIndex(0);
    QTest::keyClick(search->field(), Qt::Key_F2);
    EXPECT_EQ(store->navIndex(), 0);
}

// Closing whatever opened over the shell hands the keyboard back to it: Ctrl+K works without a click.
TEST_F(ShellTest, ShortcutsWorkAgainOnceASheetOrTheEditorCloses) {
    EntryPoints::resetHandlers();  // the real editor
    host->show();
    QApplication::setActiveWindow(host.get());
    settle();
    shell->setFocus();
    // Sends the shortcut to whichever widget holds the focus, as a real key press would, and
    // checks that this is the shell or something inside it. The host is the fallback when nothing
    // has the focus, since EXPECT_TRUE does not stop the test.
    const auto ctrlK = [this] {
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == shell || shell->isAncestorOf(focus));
        QTest::keyClick(focus ? focus : host.get(), Qt::Key_K, Qt::ControlModifier);
        return openOverlay<GlobalSearchDialog>();
    };

    auto* search = ctrlK();
    ASSERT_NE(search, nullptr);
    QTest::keyClick(search->field(), Qt::Key_Escape);
    settle();
    ASSERT_EQ(openOverlay<GlobalSearchDialog>(), nullptr);
    search = ctrlK();
    ASSERT_NE(search, nullptr);
    search->reject();
    settle();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    settle();
    auto* editor = host->findChild<CreateDocumentScreen*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == editor);
    editor->leave();
    settle();
    // deleteLater() posts a DeferredDelete event, which ordinary event processing can leave
    // waiting; sending it here destroys the closed editor before the lookup.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(host->findChild<CreateDocumentScreen*>(), nullptr);
    search = ctrlK();
    ASSERT_NE(search, nullptr);
}

TEST_F(ShellTest, SidebarCollapseHidesLabelsAndSurvivesModuleAndFirmChanges) {
    host->show();
    settle();
    QTest::mouseClick(shell->sidebar()->collapseButton(), Qt::LeftButton);
    EXPECT_TRUE(shell->sidebarCollapsed());
    EXPECT_FALSE(shell->sidebar()->userBox()->isVisible());
    EXPECT_TRUE(shell->sidebar()->newSaleButton()->text().isEmpty());
    store->setNavIndex(6);
    EXPECT_TRUE(shell->sidebar()->collapsed());
    // The width is read after a pause, as it need not reach its final value at once, while the
    // collapsed state and the missing label are checked straight away.
    QTest::qWait(300);
    EXPECT_EQ(shell->sidebar()->width(), ShellSidebar::collapsedWidth);
    grabTo(*host, QStringLiteral("shell_sidebar_collapsed"));
    // The collapsed buttons must still act: one opens the editor, the other moves to index 1.
    QTest::mouseClick(shell->sidebar()->newSaleButton(), Qt::LeftButton);
    EXPECT_EQ(calls.editors.size(), 1u);
    QTest::mouseClick(shell->sidebar()->entries()[1], Qt::LeftButton);
    EXPECT_EQ(store->navIndex(), 1);
}

TEST_F(ShellTest, UserBoxShowsTheRoleWithoutAFirmEmailAndTheEmailWithOne) {
    EXPECT_EQ(shell->sidebar()->userLine(), QString::fromUtf8("Owner • F2 POS"));
    // Saving the firm is enough: the line changes with no refresh by hand. Without an email it
    // names the role and the POS key.
    FirmProfile firm = *store->activeFirm();
    firm.email = QStringLiteral("accounts@shop.in");
    store->saveFirm(firm);
    EXPECT_EQ(shell->sidebar()->userLine(), QStringLiteral("accounts@shop.in"));
}

TEST_F(ShellTest, ThemeToggleFollowsTheThemeShown) {
    // The tooltip names the theme a click leads to, so the light theme offers Dark Mode.
    EXPECT_EQ(shell->header()->themeToggle()->toolTip(), QStringLiteral("Dark Mode"));
    QTest::mouseClick(shell->header()->themeToggle(), Qt::LeftButton);
    EXPECT_EQ(store->settings().themeMode, QStringLiteral("dark"));
}

TEST_F(ShellTest, SyncWithoutACloudUserSaysSyncedLocally) {
    host->show();
    EXPECT_EQ(shell->header()->syncButton()->toolTip(), QStringLiteral("Sync Data"));
    const DateTime before = store->settings().lastSyncedAt;
    // The comparison below is strict, so the clock has to move on between the two times.
    QTest::qWait(2);
    QTest::mouseClick(shell->header()->syncButton(), Qt::LeftButton);
    EXPECT_TRUE(before < store->settings().lastSyncedAt);
    const auto bars = host->findChildren<MessageBar*>();
    ASSERT_FALSE(bars.isEmpty());
    EXPECT_EQ(bars.back()->text(), QStringLiteral("Business data synced locally!"));
}

TEST_F(ShellTest, NewOrderNoticeStaysAndLeadsToTheOnlineStore) {
    host->show();
    store->setNavIndex(9);
    shell->showNewOrderNotice(QStringLiteral("New online order WEB-101"));
    auto bars = host->findChildren<MessageBar*>();
    ASSERT_EQ(bars.size(), 1);
    // Waits past the life of a transient bar; this notice must still be there. The bars are looked
    // up again because a pointer from before the wait could have gone stale.
    QTest::qWait(MessageBar::transientMs + 200);
    bars = host->findChildren<MessageBar*>();
    ASSERT_EQ(bars.size(), 1);
    QTest::mouseClick(bars[0]->actionButton(), Qt::LeftButton);
    EXPECT_EQ(store->navIndex(), 8);
}

TEST_F(ShellTest, CompactMoreOpensAllModulesAndKeepsTheIndex) {
    // 600 is under the limit of 700, so the bottom bar is in use.
    host->resize(600, 800);
    shell->resize(host->size());
    host->show();
    store->setNavIndex(7);
    // Index 7 has no entry of its own in the bar, so More is shown as selected, and the same holds
    // for 9 at the end.
    EXPECT_EQ(shell->bottomBar()->selected(), compactMoreDestination);
    QTest::mouseClick(shell->bottomBar()->entries()[4], Qt::LeftButton);
    auto* sheet = overlayNamed(QStringLiteral("moreModulesSheet"));
    ASSERT_NE(sheet, nullptr);
    // Opening the sheet is no navigation; the index moves when a row is chosen.
    EXPECT_EQ(store->navIndex(), 7);
    grabTo(*sheet, QStringLiteral("more_modules_sheet"));
    // A row's name ends in its navigation index, so moduleRow9 is Settings.
    auto* settingsRow = sheet->findChild<QPushButton*>(QStringLiteral("moduleRow9"));
    ASSERT_NE(settingsRow, nullptr);
    QTest::mouseClick(settingsRow, Qt::LeftButton);
    settle();
    EXPECT_EQ(store->navIndex(), 9);
    EXPECT_EQ(shell->moduleView()->objectName(), QStringLiteral("settingsScreen"));
    EXPECT_EQ(shell->bottomBar()->selected(), compactMoreDestination);
}

TEST_F(ShellTest, QuickCreateTilesCloseTheSheetBeforeTheirAction) {
    host->show();
    // Tiles 1 and 2 are left out because they do not open the editor; they follow after the loop.
    // Tile 2 asks for a payment_in dialog and tile 1 moves to POS at index 4.
    const struct {
        int tile;
        std::optional<DocType> editor;
    } cases[] = {{0, DocType::saleInvoice}, {3, DocType::estimate}, {4, DocType::purchaseBill}, {5, DocType::expense}};
    for (const auto& c : cases) {
        QTest::mouseClick(shell->header()->quickCreateButton(), Qt::LeftButton);
        auto* sheet = overlayNamed(QStringLiteral("quickCreateSheet"));
        ASSERT_NE(sheet, nullptr);
        if (c.tile == 0) grabTo(*sheet, QStringLiteral("quick_create_sheet"));
        const auto tiles = sheet->findChildren<QuickTile*>();
        ASSERT_EQ(tiles.size(), 6);
        QTest::mouseClick(tiles[c.tile], Qt::LeftButton);
        settle();
        EXPECT_EQ(overlayNamed(QStringLiteral("quickCreateSheet")), nullptr);
        EXPECT_EQ(calls.editors.back(), *c.editor);
    }
    QTest::mouseClick(shell->header()->quickCreateButton(), Qt::LeftButton);
    auto* sheet = overlayNamed(QStringLiteral("quickCreateSheet"));
    QTest::mouseClick(sheet->findChildren<QuickTile*>()[2], Qt::LeftButton);
    settle();
    ASSERT_EQ(calls.payments.size(), 1u);
    EXPECT_EQ(calls.payments[0], QStringLiteral("payment_in"));
    QTest::mouseClick(shell->header()->quickCreateButton(), Qt::LeftButton);
    sheet = overlayNamed(QStringLiteral("quickCreateSheet"));
    QTest::mouseClick(sheet->findChildren<QuickTile*>()[1], Qt::LeftButton);
    settle();
    EXPECT_EQ(store->navIndex(), 4);
}

TEST_F(ShellTest, AddFirmRefusesABlankNameAndMakesTheNewFirmActive) {
    host->show();
    // Index 2 is checked again at the end: adding a firm must leave the user on the same page.
    store->setNavIndex(2);
    shell->openAddFirmDialog();
    auto* dialog = overlayNamed(QStringLiteral("addFirmDialog"));
    ASSERT_NE(dialog, nullptr);
    grabTo(*dialog, QStringLiteral("add_firm_dialog"));
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("firmName"));
    auto* gstin = dialog->findChild<QLineEdit*>(QStringLiteral("firmGstin"));
    auto* create = dialog->findChild<QPushButton*>(QStringLiteral("createFirm"));
    // Each field keeps a visible label once text is typed.
    for (QLineEdit* field : {name, gstin}) {
        const auto labels = dialog->findChildren<QLabel*>();
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](QLabel* l) { return l->buddy() == field && l->isVisible(); }));
    }
    // Three spaces count as blank: no firm is added and the dialog stays open for another try.
    name->setText(QStringLiteral("   "));
    QTest::mouseClick(create, Qt::LeftButton);
    settle();
    EXPECT_EQ(store->firms().size(), 1u);
    EXPECT_NE(overlayNamed(QStringLiteral("addFirmDialog")), nullptr);
    // Input is tidied on the way in: the outer spaces of the name go and the GSTIN is put in
    // capitals. The state code below is 27, so it is not taken from the leading 29 of that GSTIN.
    name->setText(QStringLiteral(" Branch Two "));
    gstin->setText(QStringLiteral("29abcde1234f1z5"));
    QTest::mouseClick(create, Qt::LeftButton);
    settle();
    EXPECT_EQ(overlayNamed(QStringLiteral("addFirmDialog")), nullptr);
    ASSERT_EQ(store->firms().size(), 2u);
    EXPECT_EQ(store->activeFirm()->name, QStringLiteral("Branch Two"));
    EXPECT_EQ(store->activeFirm()->gstin, QStringLiteral("29ABCDE1234F1Z5"));
    EXPECT_EQ(store->activeFirm()->stateCode, QStringLiteral("27"));
    EXPECT_EQ(store->navIndex(), 2);
    EXPECT_TRUE(shell->header()->firmSwitcher()->text().startsWith(QStringLiteral("Branch Two")));
}

TEST_F(ShellTest, FirmMenuListsFirmsInOrderMarksTheActiveOneAndEndsWithAdd) {
    // newFirmFrom gives an optional, and a newly saved firm becomes the active one, so Third is
    // active while firm_1 is still first in the menu.
    store->saveFirm(*newFirmFrom(QStringLiteral("Second"), {}, QStringLiteral("firm_2")));
    store->saveFirm(*newFirmFrom(QStringLiteral("Third"), {}, QStringLiteral("firm_3")));
    QString chosen;
    QMenu* menu = buildFirmMenu(shell, *store, store->activeFirm()->id, [&](const QString& v) { chosen = v; });
    const auto actions = menu->actions();
    ASSERT_EQ(actions.size(), 5);
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Second"));
    EXPECT_FALSE(actions[0]->property("activeFirm").toBool());
    EXPECT_TRUE(actions[2]->property("activeFirm").toBool());
    EXPECT_TRUE(actions[3]->isSeparator());
    EXPECT_EQ(actions[4]->text(), QStringLiteral("Add New Firm / Branch"));
    actions[0]->trigger();
    EXPECT_EQ(chosen, QStringLiteral("firm_1"));
    // The menu's callback refers to the local chosen, and the parent shell would keep the menu
    // until TearDown, so it is deleted here.
    delete menu;
}

// The search over a data set with one item, one party and one document of the active firm, and
// one item of another firm.
class SearchTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The store's own backup serves as the base: just the three lists are replaced before it
        // is imported, so the firms, staff and settings in it are those of loadedStore().
        Json backup = store->toBackupJson();
        InventoryItem item;
        item.id = QStringLiteral("it_1");
        item.firmId = QStringLiteral("firm_1");
        item.name = QStringLiteral("Classmate Notebook");
        item.barcode = QStringLiteral("8901234");
        // Copied with the same barcode and a name that starts alike, so a search has to go by the
        // firm id to keep it out of the results.
        InventoryItem other = item;
        other.id = QStringLiteral("it_2");
        other.firmId = QStringLiteral("firm_9");
        other.name = QStringLiteral("Classmate Other Firm");
        Party party;
        party.id = QStringLiteral("p_1");
        party.firmId = QStringLiteral("firm_1");
        party.name = QStringLiteral("Ravi Book House");
        BusinessDocument doc;
        doc.id = QStringLiteral("doc_1");
        doc.firmId = QStringLiteral("firm_1");
        doc.docNumber = QStringLiteral("INV-101");
        doc.partyName = QStringLiteral("Ravi Book House");
        doc.grandTotal = 1180;
        backup["items"] = Json::array({item.toJson(), other.toJson()});
        backup["parties"] = Json::array({party.toJson()});
        backup["documents"] = Json::array({doc.toJson()});
        ASSERT_TRUE(store->importBackupJson(QString::fromStdString(backup.dump())));
        host->show();
    }
    GlobalSearchDialog* openSearch() {
        shell->openGlobalSearch();
        return openOverlay<GlobalSearchDialog>();
    }
    // Null when there are no rows. The order is that of the child widgets, so when both match, the
    // party's row comes before the document's.
    static QPushButton* firstRow(GlobalSearchDialog* d) {
        settle();
        const auto rows = d->findChildren<QPushButton*>(QStringLiteral("searchResult"));
        return rows.isEmpty() ? nullptr : rows.front();
    }
};

TEST_F(SearchTest, OpensWithEverySectionUnderCapitalHeadings) {
    auto* d = openSearch();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->field()->hasFocus() || QApplication::focusWidget() == d->field());
    settle();
    QStringList headings;
    for (auto* h : d->findChildren<QLabel*>(QStringLiteral("searchHeading"))) headings << h->text();
    // With nothing typed, the sections list what the firm has. The count of 1 leaves out the other
    // firm's item.
    EXPECT_EQ(headings, (QStringList{QStringLiteral("ITEMS & CATALOG (1)"), QStringLiteral("PARTIES"),
                                     QStringLiteral("DOCUMENTS")}));
    grabTo(*d, QStringLiteral("global_search"));
}

TEST_F(SearchTest, FindsAnItemAndLeadsToInventory) {
    auto* d = openSearch();
    // Capitals find "Classmate Notebook", so case is ignored, and one hit rather than two shows
    // the limit to the active firm.
    QTest::keyClicks(d->field(), QStringLiteral("CLASSMATE"));
    ASSERT_EQ(d->results().items.size(), 1u);
    EXPECT_TRUE(d->results().parties.empty());
    QTest::mouseClick(firstRow(d), Qt::LeftButton);
    settle();
    EXPECT_EQ(store->navIndex(), 2);
    EXPECT_EQ(openOverlay<GlobalSearchDialog>(), nullptr);
}

TEST_F(SearchTest, FindsAPartyAndLeadsToParties) {
    auto* d = openSearch();
    QTest::keyClicks(d->field(), QStringLiteral("ravi"));
    // The document matches too, through its partyName; the party's row comes first, so the click
    // leads to index 1.
    ASSERT_EQ(d->results().parties.size(), 1u);
    ASSERT_EQ(d->results().documents.size(), 1u);
    QTest::mouseClick(firstRow(d), Qt::LeftButton);
    settle();
    EXPECT_EQ(store->navIndex(), 1);
}

TEST_F(SearchTest, FindsADocumentAndOpensItsPreview) {
    // The preview opens over the current page, so index 3 must be unchanged afterwards.
    store->setNavIndex(3);
    auto* d = openSearch();
    QTest::keyClicks(d->field(), QStringLiteral("inv-101"));
    ASSERT_EQ(d->results().documents.size(), 1u);
    QTest::mouseClick(firstRow(d), Qt::LeftButton);
    settle();
    ASSERT_EQ(calls.previews.size(), 1u);
    EXPECT_EQ(calls.previews[0], QStringLiteral("doc_1"));
    EXPECT_EQ(store->navIndex(), 3);
}

TEST_F(SearchTest, ALongResultEndsWithAnEllipsisAndShowsWholeInItsTooltip) {
    Party party;
    party.id = QStringLiteral("p_long");
    party.firmId = QStringLiteral("firm_1");
    party.name = QStringLiteral("Sri Venkateswara Educational Book Distributors, Wholesale Stationery Suppliers and Printers of Tirupati and Chittoor");
    store->saveParty(party);
    auto* d = openSearch();
    QTest::keyClicks(d->field(), QStringLiteral("venkateswara"));
    settle();
    auto* row = firstRow(d);
    ASSERT_NE(row, nullptr);
    auto* title = row->findChild<ElidedLabel*>(QStringLiteral("resultTitle"));
    ASSERT_NE(title, nullptr);
    // text() gives the shortened text, which ends in U+2026; the full name remains in the row's
    // tooltip.
    EXPECT_TRUE(title->isElided());
    EXPECT_TRUE(title->text().endsWith(QChar(0x2026)));
    EXPECT_LE(row->geometry().right(), d->panel()->width());
    EXPECT_TRUE(row->toolTip().contains(party.name));
    grabTo(*d, QStringLiteral("global_search_long"));
}

TEST_F(SearchTest, NoMatchLeavesAnEmptyList) {
    auto* d = openSearch();
    QTest::keyClicks(d->field(), QStringLiteral("zzzz"));
    settle();
    EXPECT_TRUE(d->results().empty());
    EXPECT_TRUE(d->findChildren<QLabel*>(QStringLiteral("searchHeading")).isEmpty());
}

}  // namespace

namespace {

// A "POS Biller" as the settings add one, made the active member.
void makeBillerActive(AppStore& store) {
    // The member is saved before the switch, which names them by id. The three keys below decide
    // which entries and tiles the next test expects.
    StaffMember biller;
    biller.id = QStringLiteral("staff_9");
    biller.name = QStringLiteral("Counter");
    biller.role = QStringLiteral("POS Biller");
    biller.pin = StaffMember::defaultPin();
    biller.isActive = true;
    biller.permissions = {QStringLiteral("create_sales"), QStringLiteral("pos_billing"), QStringLiteral("manage_parties")};
    store.saveStaff(biller);
    store.switchStaff(biller.id);
}

TEST_F(ShellTest, ABillerIsOfferedOnlyTheModulesAndTilesOfTheirKeys) {
    host->show();
    settle();
    // The reports are open when the member changes, so the page already on screen has to be
    // closed, not just the entry that leads to it.
    store->setNavIndex(navIndexOf(ModuleId::Reports));
    makeBillerActive(*store);
    settle();
    EXPECT_EQ(shell->moduleView()->objectName(), QStringLiteral("moduleLocked"))
        << "the reports shown before the switch are closed";
    // Dashboard, parties, sales, POS and settings stay; inventory, purchases, cash, reports and
    // the online store go.
    const bool offered[] = {true, true, false, true, true, false, false, false, false, true};
    for (int i = 0; i < 10; ++i) {
        // isHidden() tells whether the entry itself was hidden. isVisible() would be false for
        // every rail entry here, since the rail is not shown at a width of 1280.
        EXPECT_EQ(!shell->sidebar()->entries()[i]->isHidden(), offered[i]) << i;
        EXPECT_EQ(!shell->rail()->entries()[i]->isHidden(), offered[i]) << i;
    }
    EXPECT_TRUE(shell->bottomBar()->entries()[2]->isHidden());
    EXPECT_FALSE(shell->sidebar()->newSaleButton()->isHidden());

    QTest::mouseClick(shell->header()->quickCreateButton(), Qt::LeftButton);
    auto* sheet = overlayNamed(QStringLiteral("quickCreateSheet"));
    ASSERT_NE(sheet, nullptr);
    QStringList tiles;
    for (auto* t : sheet->findChildren<QuickTile*>()) tiles << t->text();
    EXPECT_EQ(tiles, (QStringList{QStringLiteral("Sale Invoice"), QStringLiteral("POS Quick Bill"),
                                  QStringLiteral("Quotation")}));
    closeOverlays();

    auto* more = openMoreModulesSheet(shell, *store);
    EXPECT_EQ(more->findChild<QPushButton*>(QStringLiteral("moduleRow7")), nullptr);
    EXPECT_NE(more->findChild<QPushButton*>(QStringLiteral("moduleRow9")), nullptr) << "settings, for Switch User";
    closeOverlays();

    // Back to the owner: every entry returns, and the locked page gives way to the module.
    store->switchStaff(QStringLiteral("staff_owner"));
    settle();
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(shell->sidebar()->entries()[i]->isHidden()) << i;
    EXPECT_NE(shell->moduleView()->objectName(), QStringLiteral("moduleLocked"));
}

TEST_F(ShellTest, ShortcutsOfActionsOutsideTheMembersKeysDoNothing) {
    StaffMember clerk;
    clerk.id = QStringLiteral("staff_8");
    clerk.name = QStringLiteral("Clerk");
    clerk.role = QStringLiteral("Accountant");
    clerk.pin = StaffMember::defaultPin();
    clerk.isActive = true;
    // view_reports covers neither POS nor sales, so F2 must leave the index at 0 and F3 must open
    // nothing.
    clerk.permissions = {QStringLiteral("view_reports")};
    store->saveStaff(clerk);
    store->switchStaff(clerk.id);
    host->show();
    QApplication::setActiveWindow(host.get());
    settle();
    shell->setFocus();
    QTest::keyClick(shell, Qt::Key_F2);
    EXPECT_EQ(store->navIndex(), 0);
    QTest::keyClick(shell, Qt::Key_F3);
    EXPECT_TRUE(calls.editors.empty());
    EXPECT_TRUE(shell->sidebar()->newSaleButton()->isHidden());
}

}  // namespace

// Up and Down walk the results from the search field, which keeps the focus; Enter opens the one reached.
TEST_F(SearchTest, UpAndDownMoveThroughTheResultsAndEnterOpensTheHighlightedOne) {
    // As a preview leaves the page alone, 3 at the end shows that the document was opened and not
    // the party, which leads to 1.
    store->setNavIndex(3);
    auto* d = openSearch();
    ASSERT_NE(d, nullptr);
    QTest::keyClicks(d->field(), QStringLiteral("ravi"));  // the party, then its document
    settle();
    ASSERT_EQ(d->resultRows().size(), 2u);
    // -1 means that no row is highlighted yet.
    EXPECT_EQ(d->highlighted(), -1);
    QTest::keyClick(d->field(), Qt::Key_Down);
    EXPECT_EQ(d->highlighted(), 0);
    QTest::keyClick(d->field(), Qt::Key_Down);
    EXPECT_EQ(d->highlighted(), 1);
    EXPECT_TRUE(d->resultRows()[1]->property("highlighted").toBool());
    EXPECT_FALSE(d->resultRows()[0]->property("highlighted").toBool());
    QTest::keyClick(d->field(), Qt::Key_Down);  // the last stays highlighted
    EXPECT_EQ(d->highlighted(), 1);
    // Up goes from 1 to 0 and Down back to 1, so the extra Down before it left no hidden count
    // beyond the last row.
    QTest::keyClick(d->field(), Qt::Key_Up);
    QTest::keyClick(d->field(), Qt::Key_Down);
    EXPECT_EQ(d->highlighted(), 1);
    EXPECT_EQ(QApplication::focusWidget(), d->field());
    QTest::keyClick(d->field(), Qt::Key_Return);
    settle();
    ASSERT_EQ(calls.previews.size(), 1u) << "Enter opens the document, the highlighted result";
    EXPECT_EQ(calls.previews[0], QStringLiteral("doc_1"));
    EXPECT_EQ(store->navIndex(), 3);
    EXPECT_EQ(openOverlay<GlobalSearchDialog>(), nullptr);

    // With one result Enter opens it at once; typing again clears the highlight.
    d = openSearch();
    QTest::keyClicks(d->field(), QStringLiteral("classmate"));
    settle();
    ASSERT_EQ(d->resultRows().size(), 1u);
    QTest::keyClick(d->field(), Qt::Key_Return);
    settle();
    EXPECT_EQ(store->navIndex(), 2);
    EXPECT_EQ(openOverlay<GlobalSearchDialog>(), nullptr);
}
