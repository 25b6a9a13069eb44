// Wiring of the parties module (filters, the two layouts, the reminder, the detail's actions,
// the ledger rows, the statement, the editor and its save) and pictures of every screen and
// dialog in the shell at each width in both themes (build/gallery/screens/parties_*.png).
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QToolButton>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "screens/entry_points.h"
#include "screens/parties/parties_fixture.h"
#include "screens/parties/parties_parts.h"
#include "screens/parties/parties_screen.h"
#include "screens/parties/party_detail_view.h"
#include "screens/parties/party_editor_dialog.h"
#include "screens/parties/party_list_models.h"
#include "screens/screen_test_store.h"
#include "screens/shell/app_shell.h"
#include "screens/shell/module_registry.h"
#include "support/recording_host_services.h"
#include "theme/app_theme.h"
#include "widgets/empty_state_view.h"
#include "widgets/message_bar.h"
#include "widgets/section_header.h"

namespace {

using namespace parties_fixture;

// The search goes through all descendants by object name and gives null when no widget has both
// that name and type T. Callers often use the result at once, so renaming a widget in the screen
// ends such a test in a crash, not a failed check.
template <class T>
T* named(QWidget* root, const QString& name) {
    return root->findChild<T*>(name);
}

// Keeps the order of the list, so comparing the result checks the sorting as well as which parties
// are listed.
QStringList ids(const std::vector<RecordPtr<Party>>& parties) {
    QStringList out;
    for (const auto& p : parties) out << p->id;
    return out;
}

// Looks the editor up among the top-level windows because the screen opens it itself and hands no
// pointer back. A hidden dialog does not count, so one that is closed but not yet deleted reads as
// null. With several open, the first one found would be returned.
PartyEditorDialog* openEditor() {
    for (auto* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<PartyEditorDialog*>(w); d && d->isVisible()) return d;
    return nullptr;
}

// Every test gets its own store, filled from books(), and a bare host widget that owns the screen.
// The tests act through real clicks and keys or the screen's own methods, call settle() where the
// effect comes through the event loop, then read widgets and store. The screen holds a reference
// to the store, so the store must outlive the host; the member order below ensures that too.
class PartiesScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = loadedStore();
        ASSERT_TRUE(store->importBackupJson(books()));
        host = std::make_unique<QWidget>();
        AppTheme::applyTo(host.get(), AppTheme::light());
    }
    // The order matters: a leftover editor is closed and its events run while host and store still
    // exist, then the host takes the screen down with it. The handlers come last; they are shared
    // between tests, and some hold lambdas that capture a finished test's locals by reference, so
    // none may survive into the next test.
    void TearDown() override {
        if (auto* d = openEditor()) d->reject();
        settle();
        host.reset();
        EntryPoints::resetHandlers();
    }
    // The host has no layout, so the screen is given its size by hand, before the first show. The
    // default of 1200 lies above the 900 switch and gives two panes. The host owns the screen, so
    // callers never delete it.
    PartiesScreen* openScreen(int width = 1200) {
        auto* screen = new PartiesScreen(*store, host.get());
        host->resize(width, 860);
        screen->resize(host->size());
        host->show();
        QApplication::setActiveWindow(host.get());
        settle();
        return screen;
    }
    QPushButton* button(QWidget* root, const char* name) { return named<QPushButton>(root, name); }

    std::unique_ptr<AppStore> store;
    std::unique_ptr<QWidget> host;
};

TEST_F(PartiesScreenTest, TheShellShowsTheModuleAtItsIndex) {
    EXPECT_EQ(navIndexOf(ModuleId::Parties), 1);
    auto* shell = new AppShell(*store, host.get());
    host->resize(1400, 860);
    shell->resize(host->size());
    // The index is set through the store and not through the shell, so the shell has to follow the
    // store to build the screen looked for below.
    store->setNavIndex(1);
    host->show();
    settle();
    EXPECT_TRUE(shell->findChild<PartiesScreen*>());
}

TEST_F(PartiesScreenTest, ChipsFilterTheList) {
    auto* screen = openScreen();
    // Other tests pick rows by this order: 0 is Ravi, 1 Asha, 2 the press, 3 Kiran and 4 the
    // depot. A change to the fixture or the sorting that moves a row breaks their chooseRow calls
    // too.
    EXPECT_EQ(ids(screen->listed()), (QStringList{"p_ravi", "p_asha", "p_press", "p_kiran", "p_depot"}));
    // The number in a chip's name is the integer value of its PartySegment, so reordering that
    // enum changes which chip this presses.
    QTest::mouseClick(button(screen, "partiesSegment4"), Qt::LeftButton);  // To Pay
    EXPECT_EQ(ids(screen->listed()), QStringList{"p_press"});
    QTest::mouseClick(button(screen, "partiesSegment3"), Qt::LeftButton);  // To Receive
    EXPECT_EQ(ids(screen->listed()), (QStringList{"p_ravi", "p_kiran"}));
    // Tapping the selected chip keeps it.
    QTest::mouseClick(button(screen, "partiesSegment3"), Qt::LeftButton);
    EXPECT_TRUE(button(screen, "partiesSegment3")->isChecked());
    // The depot was in neither of the two balance lists above, so the chip is set back before
    // searching for it.
    QTest::mouseClick(button(screen, "partiesSegment0"), Qt::LeftButton);
    QTest::keyClicks(named<QLineEdit>(screen, "partiesSearch"), "KARNA");
    EXPECT_EQ(ids(screen->listed()), QStringList{"p_depot"});
    // keyClicks adds to what is already typed, so the field now holds "KARNAzzz".
    QTest::keyClicks(named<QLineEdit>(screen, "partiesSearch"), "zzz");
    auto* empty = named<EmptyStateView>(screen, "partiesNoMatches");
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->title(), "No matching parties");
}

TEST_F(PartiesScreenTest, FilteredOutChoiceFallsBackAndReturns) {
    auto* screen = openScreen();
    ASSERT_TRUE(screen->twoPanes());
    screen->chooseRow(2);  // the press
    EXPECT_EQ(screen->shownParty()->id, "p_press");
    screen->setSegment(PartySegment::Customers);
    EXPECT_EQ(screen->shownParty()->id, "p_ravi");
    EXPECT_EQ(screen->detail()->party().id, "p_ravi");
    screen->setSegment(PartySegment::All);
    EXPECT_EQ(screen->detail()->party().id, "p_press");
}

TEST_F(PartiesScreenTest, OnePaneBelow900OpensAPage) {
    // 899 is the widest one-pane width and 900 the narrowest with two panes, so the pair pins the
    // exact switch point.
    auto* narrow = openScreen(899);
    EXPECT_FALSE(narrow->twoPanes());
    narrow->chooseRow(0);
    EXPECT_TRUE(narrow->showsPartyPage());
    EXPECT_EQ(named<QLabel>(narrow, "partiesPageTitle")->text(), "Ravi Kumar");
    QTest::mouseClick(button(narrow, "partiesPageBack"), Qt::LeftButton);
    EXPECT_FALSE(narrow->showsPartyPage());

    // The same screen is resized, not rebuilt, so the layout has to change while it is live. After
    // that the same chooseRow call fills the side pane and opens no page.
    narrow->resize(900, 860);
    settle();
    EXPECT_TRUE(narrow->twoPanes());
    narrow->chooseRow(3);
    EXPECT_FALSE(narrow->showsPartyPage());
    EXPECT_EQ(narrow->detail()->party().id, "p_kiran");
}

TEST_F(PartiesScreenTest, EnterOnARowOpensThePageWhoseEditClosesIt) {
    auto* screen = openScreen(600);
    auto* list = named<PartyListView>(screen, "partiesList");
    list->setFocus();
    list->setCurrentIndex(list->model()->index(2, 0));
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(screen->showsPartyPage());
    // The page has a detail view of its own, reached by pageDetail(); detail() is the one in the
    // side pane.
    EXPECT_EQ(screen->pageDetail()->party().id, "p_press");
    QTest::mouseClick(button(screen->pageDetail(), "partyEdit"), Qt::LeftButton);
    // The click has to return with the editor still open. An editor that ran its own blocking
    // event loop would hold the test at the click.
    settle();
    EXPECT_FALSE(screen->showsPartyPage());
    ASSERT_TRUE(openEditor());
    EXPECT_EQ(named<QLabel>(openEditor(), "partyEditorTitle")->text(), "Edit Deccan Paper Mills");
}

TEST_F(PartiesScreenTest, ReminderCopiesTheFilledTemplate) {
    auto* screen = openScreen();
    screen->chooseRow(0);
    auto* reminder = button(screen->detail(), "partyReminder");
    ASSERT_TRUE(reminder->isVisible());
    QTest::mouseClick(reminder, Qt::LeftButton);
    // The expected text comes from the same rule the screen should use, so equality proves the
    // wiring: template, party, amount and firm. The two contains checks below pin the content
    // itself, so a rule that returned nothing useful would still fail.
    const QString expected = PartyRules::reminderText(store->settings().whatsappReminderTemplate,
                                                      *store->partyById("p_ravi"), 300, *store->activeFirm());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
    EXPECT_TRUE(expected.contains(QString::fromUtf8("₹300.00")));
    // Inside the payment link the @ of the payee address must be percent-encoded, which makes it
    // %40.
    EXPECT_TRUE(expected.contains("upi://pay?pa=lakshmibooks%40upi"));
    auto* bar = host->findChild<MessageBar*>();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->text(), "WhatsApp payment reminder copied for Ravi Kumar");

    // Settled and owed parties get no reminder.
    screen->chooseRow(1);
    EXPECT_FALSE(button(screen->detail(), "partyReminder")->isVisible());
    EXPECT_EQ(named<QLabel>(screen->detail(), "partyDetailSide")->text(), "SETTLED");
    screen->chooseRow(2);
    EXPECT_FALSE(button(screen->detail(), "partyReminder")->isVisible());
}

TEST_F(PartiesScreenTest, ActionsFollowTheRole) {
    std::vector<EntryPoints::EditorRequest> editors;
    std::vector<EntryPoints::PaymentRequest> payments;
    // Stands in for the real editor and only records the request. Both handlers must be in place
    // before the first click.
    EntryPoints::handlers().openDocumentEditor = [&](QWidget*, AppStore&, const EntryPoints::EditorRequest& r) {
        editors.push_back(r);
    };
    EntryPoints::handlers().showPaymentDialog = [&](QWidget*, AppStore&, const EntryPoints::PaymentRequest& r) {
        payments.push_back(r);
    };
    auto* screen = openScreen();
    auto* detail = screen->detail();
    screen->chooseRow(3);  // both kinds: dealt with as a customer
    EXPECT_EQ(button(detail, "partyNewDocument")->text(), "New Sale");
    EXPECT_EQ(button(detail, "partyPayment")->text(), "Payment In");
    QTest::mouseClick(button(detail, "partyNewDocument"), Qt::LeftButton);
    QTest::mouseClick(button(detail, "partyPayment"), Qt::LeftButton);
    screen->chooseRow(2);  // the press
    EXPECT_EQ(button(detail, "partyNewDocument")->text(), "New Purchase");
    EXPECT_EQ(button(detail, "partyPayment")->text(), "Pay Out");
    QTest::mouseClick(button(detail, "partyNewDocument"), Qt::LeftButton);
    QTest::mouseClick(button(detail, "partyPayment"), Qt::LeftButton);

    // Each list is filled in click order, so entry 0 belongs to Kiran and entry 1 to the press.
    // The size is asserted first because indexing a shorter vector would be undefined.
    ASSERT_EQ(editors.size(), 2u);
    EXPECT_EQ(editors[0].kind, DocType::saleInvoice);
    // value_or turns a missing party id into an empty string, so it fails as a plain mismatch.
    EXPECT_EQ(editors[0].partyId.value_or(""), "p_kiran");
    EXPECT_EQ(editors[1].kind, DocType::purchaseBill);
    EXPECT_EQ(editors[1].partyId.value_or(""), "p_press");
    ASSERT_EQ(payments.size(), 2u);
    EXPECT_EQ(payments[0].paymentType, "payment_in");
    EXPECT_EQ(payments[0].partyId.value_or(""), "p_kiran");
    EXPECT_EQ(payments[1].paymentType, "payment_out");
    EXPECT_EQ(payments[1].partyId.value_or(""), "p_press");
}

TEST_F(PartiesScreenTest, CreditLineAndBar) {
    auto* screen = openScreen();
    screen->chooseRow(3);  // Kiran: 4,200 of 5,000
    auto* detail = screen->detail();
    EXPECT_TRUE(named<QLabel>(detail, "partyCreditLine")->isVisible());
    // 4,200 / 5,000 = 0.84, hence 84%.
    EXPECT_EQ(named<QLabel>(detail, "partyCreditUsed")->text(), "84% used");
    // fromRgba reads the alpha first: FF is opaque, then red 1D, green 4F and blue B8.
    EXPECT_EQ(named<CreditBar>(detail, "partyCreditBar")->fillColor(), QColor::fromRgba(0xFF1D4FB8));
    screen->chooseRow(2);  // no limit
    EXPECT_FALSE(named<QLabel>(detail, "partyCreditLine")->isVisible());
}

TEST_F(PartiesScreenTest, LedgerRowOfADocumentOpensThePreview) {
    std::vector<QString> previews;
    EntryPoints::handlers().showInvoicePreview = [&](QWidget*, const BusinessDocument& doc, AppStore&) {
        previews.push_back(doc.id);
    };
    auto* screen = openScreen();
    screen->chooseRow(0);
    auto* ledger = named<PartyListView>(screen->detail(), "partyLedger");
    ASSERT_TRUE(ledger->isVisible());
    // Asserted before the clicks, since visualRect of a row that does not exist is empty and the
    // click would land elsewhere.
    ASSERT_EQ(ledger->model()->rowCount(), 2);
    // Row 0 is the payment (newest), which does not react; row 1 the invoice.
    QTest::mouseClick(ledger->viewport(), Qt::LeftButton, {}, ledger->visualRect(ledger->model()->index(0, 0)).center());
    // Checked between the two clicks, so the single preview found later can only come from the
    // invoice row.
    EXPECT_TRUE(previews.empty());
    QTest::mouseClick(ledger->viewport(), Qt::LeftButton, {}, ledger->visualRect(ledger->model()->index(1, 0)).center());
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0], "inv_1");
    EXPECT_EQ(named<SectionHeader>(screen->detail(), "partyLedgerHeader")->title(), "Party Transaction Ledger (2)");
}

TEST_F(PartiesScreenTest, StatementGoesToThePrinter) {
    // Shared with the handlers, so the test can still read what was recorded. The trailing
    // underscore keeps it apart from the fixture's host widget, which is used further down.
    auto host_ = std::make_shared<RecordingHostServices>();
    EntryPoints::handlers().host = host_;
    auto* screen = openScreen();
    screen->chooseRow(0);
    QTest::mouseClick(button(screen->detail(), "partyStatement"), Qt::LeftButton);
    ASSERT_EQ(host_->requests.size(), 1u);
    EXPECT_EQ(host_->requests[0].kind, RecordingHostServices::Request::Kind::Print);
    EXPECT_EQ(host_->requests[0].name, "Document");
    // Every PDF file starts with this signature, so the check shows that a document was made
    // without depending on its layout.
    EXPECT_TRUE(host_->requests[0].bytes.startsWith("%PDF"));

    // From here the recorder reports a failure, and its message has to reach the user word for
    // word in the message bar.
    host_->failWith = "No printer is set up.";
    QTest::mouseClick(button(screen->detail(), "partyStatement"), Qt::LeftButton);
    auto* bar = host->findChild<MessageBar*>();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->text(), "No printer is set up.");
}

TEST_F(PartiesScreenTest, DoublePressAddsOneParty) {
    auto* screen = openScreen();
    QTest::mouseClick(button(screen, "partiesAdd"), Qt::LeftButton);
    settle();
    auto* dialog = openEditor();
    ASSERT_TRUE(dialog);
    QTest::keyClicks(named<QLineEdit>(dialog, "partyName"), "Nila Prints");
    auto* save = button(dialog, "partySave");
    // Two clicks with no settle() between them, then a direct save() that bypasses the button. The
    // guard must therefore sit in the dialog and not just in a disabled button, and the dialog may
    // not be deleted before the event loop runs again, or the later calls would use a dead
    // pointer.
    QTest::mouseClick(save, Qt::LeftButton);
    QTest::mouseClick(save, Qt::LeftButton);
    dialog->save();
    settle();
    // The fixture brings five parties, so three save attempts must add exactly one.
    EXPECT_EQ(store->parties().size(), 6u);
    EXPECT_EQ(store->parties().back()->name, "Nila Prints");
    // The new party is the shown one.
    EXPECT_EQ(screen->selectedPartyId(), store->parties().back()->id);
    EXPECT_EQ(screen->detail()->party().name, "Nila Prints");
    EXPECT_FALSE(openEditor());
}

TEST_F(PartiesScreenTest, BlankNameKeepsTheDialogOpen) {
    auto* screen = openScreen();
    QTest::mouseClick(button(screen, "partiesAdd"), Qt::LeftButton);
    settle();
    auto* dialog = openEditor();
    ASSERT_TRUE(dialog);
    QTest::keyClicks(named<QLineEdit>(dialog, "partyName"), "   ");
    // Return in the name field asks for a save, and a name of spaces alone counts as blank.
    QTest::keyClick(named<QLineEdit>(dialog, "partyName"), Qt::Key_Return);
    settle();
    EXPECT_EQ(openEditor(), dialog);
    // A refused save must not leave the guard against double presses switched on, or the user
    // could not try again after typing a name.
    EXPECT_TRUE(button(dialog, "partySave")->isEnabled());
    EXPECT_EQ(store->parties().size(), 5u);
}

TEST_F(PartiesScreenTest, GstinTypedSwitchesTheStateAndUntouchedEditKeepsAmounts) {
    // Works on a copy and saves it before the screen is built, so the editor opens with these
    // amounts.
    Party ravi = *store->partyById("p_ravi");
    ravi.openingBalance = 2468.70;
    ravi.creditLimit = 2468.70;
    store->saveParty(ravi);
    auto* screen = openScreen();
    screen->chooseRow(0);
    QTest::mouseClick(button(screen->detail(), "partyEdit"), Qt::LeftButton);
    settle();
    auto* dialog = openEditor();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(named<QLabel>(dialog, "partyEditorTitle")->text(), "Edit Ravi Kumar");
    // The amount appears without its trailing zero but is not rounded to whole rupees. Saving
    // reads this text back, so any digit lost here would change the stored balance.
    EXPECT_EQ(named<QLineEdit>(dialog, "partyOpening")->text(), "2468.7");
    EXPECT_EQ(named<QLineEdit>(dialog, "partyCreditLimit")->text(), "2468.7");

    auto* gstin = named<QLineEdit>(dialog, "partyGstin");
    gstin->clear();
    // One digit is not yet a state code, so the state stays Maharashtra. The next key makes it 29,
    // which selects Karnataka; the rest of the number leaves that alone.
    QTest::keyClicks(gstin, "2");
    EXPECT_EQ(named<QComboBox>(dialog, "partyState")->currentData().toString(), "Maharashtra");
    QTest::keyClicks(gstin, "9ABCDE1234F1Z5");
    EXPECT_EQ(named<QComboBox>(dialog, "partyState")->currentData().toString(), "Karnataka");

    QTest::mouseClick(button(dialog, "partySave"), Qt::LeftButton);
    settle();
    const auto saved = store->partyById("p_ravi");
    EXPECT_DOUBLE_EQ(saved->openingBalance, 2468.70);
    EXPECT_DOUBLE_EQ(saved->creditLimit, 2468.70);
    EXPECT_EQ(saved->state, "Karnataka");
    EXPECT_EQ(saved->stateCode, "29");
    // The test never enters loyalty points. They survive only if saving starts from the existing
    // record and not from an empty one.
    EXPECT_EQ(saved->loyaltyPoints, 120);
    EXPECT_EQ(saved->gstin, "29ABCDE1234F1Z5");
}

TEST_F(PartiesScreenTest, NumberFieldsSayWhatTheyCountAs) {
    auto* screen = openScreen();
    QTest::mouseClick(button(screen, "partiesAdd"), Qt::LeftButton);
    settle();
    auto* dialog = openEditor();
    ASSERT_TRUE(dialog);
    auto* limit = named<QLineEdit>(dialog, "partyCreditLimit");
    limit->clear();
    QTest::keyClicks(limit, "inf");
    auto* problem = named<QLabel>(dialog, "partyNumberProblem");
    EXPECT_TRUE(problem->isVisible());
    EXPECT_TRUE(problem->text().contains("Credit Limit"));
    limit->clear();
    QTest::keyClicks(limit, "5000");
    EXPECT_FALSE(problem->isVisible());
}

TEST_F(PartiesScreenTest, ActionsTheStaffMayNotTakeAreNotOffered) {
    StaffMember clerk;
    clerk.id = "staff_clerk";
    clerk.name = "Clerk";
    // This one permission splits the buttons: Ravi's row would offer a sale and hides it, while
    // the press in row 2 offers a purchase and shows it. The reminder and the statement stay
    // visible without any further permission.
    clerk.permissions = {"create_purchases"};
    store->saveStaff(clerk);
    // The switch comes before the screen is built, so its buttons are first laid out for the
    // clerk.
    store->switchStaff("staff_clerk");
    auto* screen = openScreen();
    EXPECT_FALSE(button(screen, "partiesAdd")->isVisible());
    screen->chooseRow(0);
    auto* detail = screen->detail();
    EXPECT_FALSE(button(detail, "partyNewDocument")->isVisible());
    EXPECT_FALSE(button(detail, "partyPayment")->isVisible());
    EXPECT_FALSE(button(detail, "partyEdit")->isVisible());
    EXPECT_TRUE(button(detail, "partyReminder")->isVisible());
    EXPECT_TRUE(button(detail, "partyStatement")->isVisible());
    screen->chooseRow(2);
    EXPECT_TRUE(button(detail, "partyNewDocument")->isVisible());
    // Calls the method directly, past the hidden button, so the permission has to be checked there
    // as well. nullopt asks for a new party.
    screen->openPartyEditor(std::nullopt);
    settle();
    EXPECT_FALSE(openEditor());
}

// ---- Pictures in the shell

struct PictureCase {
    // Used both in the picture's file name and as the test's suffix. GoogleTest allows only
    // letters, digits and underscores there, and the names must be unique.
    const char* name;
    int width;
    bool dark;
};
// Lets GoogleTest name the case in its messages; without it the struct would be printed as raw
// bytes.
std::ostream& operator<<(std::ostream& os, const PictureCase& c) { return os << c.name; }

class PartiesPictures : public ::testing::TestWithParam<PictureCase> {
protected:
    // The test closes its own editors. This is for an ASSERT that leaves the body early with one
    // still open.
    void TearDown() override {
        if (auto* d = openEditor()) d->reject();
        settle();
    }
};

TEST_P(PartiesPictures, GrabsTheModuleAndItsDialogs) {
    const auto& c = GetParam();
    // Declared before the host so that it is destroyed after it, because the shell and its screen
    // refer to the store. The second pair further down keeps the same order.
    auto store = loadedStore();
    ASSERT_TRUE(store->importBackupJson(books()));
    auto host = std::make_unique<QWidget>();
    AppTheme::applyTo(host.get(), c.dark ? AppTheme::dark() : AppTheme::light());
    host->resize(c.width, 860);
    auto* shell = new AppShell(*store, host.get());
    shell->resize(host->size());
    store->setNavIndex(navIndexOf(ModuleId::Parties));
    host->show();
    settle();
    auto* screen = shell->findChild<PartiesScreen*>();
    ASSERT_TRUE(screen);
    const QString base = QStringLiteral("parties_%1").arg(c.name);
    grabTo(*host, base + "_list");
    screen->chooseRow(0);
    settle();
    grabTo(*host, base + "_detail");

    // In the one-pane layout chooseRow opened the party's page over the list, and it has to close
    // before the list can be pictured. With two panes there is no page to close.
    if (screen->showsPartyPage()) screen->closePartyPage();
    screen->setSegment(PartySegment::ToPay);
    named<QLineEdit>(screen, "partiesSearch")->setText("zzz");
    settle();
    grabTo(*host, base + "_no_matches");
    // Search and segment are both put back, so the steps that follow start from the full list.
    named<QLineEdit>(screen, "partiesSearch")->clear();
    screen->setSegment(PartySegment::All);

    screen->openPartyEditor(std::nullopt);
    settle();
    ASSERT_TRUE(openEditor());
    // The editor is a top-level window of its own, so a grab of the host would not contain it.
    openEditor()->grab().save(screenGalleryDir() + "/" + base + "_editor_new.png");
    openEditor()->reject();
    settle();
    screen->openPartyEditor(*store->partyById("p_ravi"));
    settle();
    ASSERT_TRUE(openEditor());
    openEditor()->grab().save(screenGalleryDir() + "/" + base + "_editor_edit.png");
    openEditor()->reject();
    settle();

    // A firm without parties.
    auto empty = loadedStore();
    // This store gets no importBackupJson, which leaves it without parties.
    auto host2 = std::make_unique<QWidget>();
    AppTheme::applyTo(host2.get(), c.dark ? AppTheme::dark() : AppTheme::light());
    host2->resize(c.width, 860);
    auto* shell2 = new AppShell(*empty, host2.get());
    shell2->resize(host2->size());
    empty->setNavIndex(navIndexOf(ModuleId::Parties));
    host2->show();
    settle();
    grabTo(*host2, base + "_empty");
}

// Four widths, each in both themes. The width is that of the whole shell; the screen gets what the
// shell leaves for it.
INSTANTIATE_TEST_SUITE_P(Widths, PartiesPictures,
                         ::testing::Values(PictureCase{"phone_light", 420, false}, PictureCase{"phone_dark", 420, true},
                                           PictureCase{"narrow_rail_light", 880, false},
                                           PictureCase{"narrow_rail_dark", 880, true},
                                           PictureCase{"tablet_light", 1000, false},
                                           PictureCase{"tablet_dark", 1000, true},
                                           PictureCase{"desktop_light", 1400, false},
                                           PictureCase{"desktop_dark", 1400, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {
// The room a line edit leaves for its text: between its leading icon and its trailing buttons.
int textRoom(QLineEdit* edit) {
    // Starts from the full width and lets each button narrow it. In a field 300 wide, an icon
    // covering pixels 8 to 27 moves left to 28, and a button starting at 270 moves right to 270,
    // which leaves 242.
    int left = 0, right = edit->width();
    for (auto* b : edit->findChildren<QToolButton*>()) {
        const QRect g = b->geometry();
        // A button counts as leading or trailing by the half its centre lies in. QRect::right() is
        // the last pixel inside the rectangle, hence the + 1. Hidden buttons count too, so the
        // result holds for when they appear.
        if (g.center().x() < edit->width() / 2) left = std::max(left, g.right() + 1);
        else right = std::min(right, g.left());
    }
    return right - left;
}
}  // namespace

// At every common width each segment chip stands whole inside the list column (they wrap), and
// the search field leaves room for its whole hint.
TEST_F(PartiesScreenTest, ChipsAndTheSearchHintFitAtCommonWidths) {
    // 899 and 900 stand on either side of the layout switch, so both the widest single pane and
    // the narrowest list column beside a detail are measured.
    for (int width : {360, 390, 420, 520, 640, 760, 899, 900, 1100, 1400}) {
        SCOPED_TRACE(width);
        // Replacing the host deletes the previous width's screen with it, so each width is laid
        // out from scratch.
        host = std::make_unique<QWidget>();
        AppTheme::applyTo(host.get(), AppTheme::light());
        auto* screen = openScreen(width);
        auto* column = named<QWidget>(screen, QStringLiteral("partiesListColumn"));
        ASSERT_TRUE(column && column->isVisible());
        // mapTo gives the position in the screen's coordinates, which holds however deeply the
        // column is nested.
        const QRect columnRect(column->mapTo(screen, QPoint(0, 0)), column->size());
        EXPECT_TRUE(screen->rect().contains(columnRect));
        QList<QRect> placed;
        for (PartySegment segment : allPartySegments) {
            auto* chip = named<QPushButton>(screen, QStringLiteral("partiesSegment%1").arg(int(segment)));
            ASSERT_TRUE(chip);
            SCOPED_TRACE(chip->text().toStdString());
            EXPECT_TRUE(chip->isVisible());
            // A chip narrower than its size hint would have its label cut.
            EXPECT_GE(chip->width(), chip->sizeHint().width());
            const QRect r(chip->mapTo(column, QPoint(0, 0)), chip->size());
            EXPECT_TRUE(column->rect().contains(r)) << r.x() << "+" << r.width() << " in " << column->width();
            // Nothing in between hides it: the chip's own rectangle is what the column shows of it.
            EXPECT_EQ(chip->visibleRegion().boundingRect(), chip->rect());
            // Each chip is compared with those placed before it, which covers every pair once.
            for (const QRect& other : placed) EXPECT_FALSE(other.intersects(r));
            placed << r;
        }
        auto* search = named<QLineEdit>(screen, QStringLiteral("partiesSearch"));
        const QRect s(search->mapTo(column, QPoint(0, 0)), search->size());
        EXPECT_TRUE(column->rect().contains(s));
        // Both sides are in pixels in the field's own font, so a longer hint or a larger font can
        // fail this without any change to the layout.
        EXPECT_GE(textRoom(search), search->fontMetrics().horizontalAdvance(search->placeholderText()))
            << "the hint is cut: " << textRoom(search);
        auto* add = button(screen, "partiesAdd");
        const QRect a(add->mapTo(column, QPoint(0, 0)), add->size());
        EXPECT_TRUE(column->rect().contains(a));
        EXPECT_FALSE(a.intersects(s));
    }
}
