/*
 * Operates the settings screen through its real widgets and checks what reaches the store. The
 * fixture's screen writes to an in-memory store and is refreshed by the store's notifications, so
 * tests act on either side and read the other. Dialogs are separate top-level widgets: tests get
 * them from the screen's open methods or search the application's windows by object name. Staff
 * tests follow the active member, since permissions decide which tabs and dialogs are offered and
 * PINs decide who may become active. The last part puts the screen into the whole shell and saves
 * pictures of it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include "screens/screen_test_store.h"
#include "screens/settings/settings_screen.h"
#include "screens/shell/app_shell.h"
#include "state/app_store.h"
#include "theme/app_theme.h"
#include "widgets/app_switch.h"
#include "widgets/modal_overlay.h"
#include "widgets/message_bar.h"

namespace {

// Finds a descendant by type and object name, or null if there is none. The object names are
// therefore a contract between the screen and these tests.
template <class T>
T* child(QObject* root, const char* name) {
    return root->findChild<T*>(QString::fromUtf8(name));
}

// A second member whose permissions cover selling but not settings. The PIN 2468 differs from the
// others used here, so it can also stand for one that is already taken.
StaffMember biller() {
    StaffMember m;
    m.id = QStringLiteral("staff_2");
    m.name = QStringLiteral("Counter");
    m.role = QStringLiteral("POS Biller");
    m.pin = QStringLiteral("2468");
    m.isActive = true;
    m.permissions = {QStringLiteral("create_sales"), QStringLiteral("pos_billing"), QStringLiteral("manage_parties")};
    return m;
}

class SettingsScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = loadedStore();
        host = std::make_unique<QWidget>();
        AppTheme::applyTo(host.get(), AppTheme::light());
        host->resize(1000, 900);
        // Owned by the host through the parent link, so the member below is a plain pointer that
        // ends with the host.
        screen = new SettingsScreen(*store, host.get());
        screen->resize(host->size());
        host->show();
        settle();
    }
    void TearDown() override {
        // Open dialogs are top-level widgets and would otherwise stay visible to the next test's
        // window search. They are rejected, and events run, while the screen and the store still
        // exist.
        for (auto* w : QApplication::topLevelWidgets())
            if (auto* o = qobject_cast<ModalOverlay*>(w)) o->reject();
        settle();
        host.reset();
    }
    // The cards carry the member's id as a dynamic property. Null means either that there is no
    // such card or that the card has no switch button, as for the active member. Look the button
    // up again after the staff changes, because the cards may have been rebuilt.
    QPushButton* switchButtonFor(const QString& id) {
        for (auto* card : screen->findChildren<QWidget*>())
            if (card->property("staffId").toString() == id) return child<QPushButton>(card, "switchUser");
        return nullptr;
    }

    // Declared before the host, so the store outlives the screen that holds a reference to it.
    std::unique_ptr<AppStore> store;
    std::unique_ptr<QWidget> host;
    SettingsScreen* screen = nullptr;
};

TEST_F(SettingsScreenTest, ProfileSaveStoresTrimmedCapitalisedValuesAndAFirmSwitchReloads) {
    auto* gstin = child<QLineEdit>(screen, "gstinField");
    auto* ifsc = child<QLineEdit>(screen, "ifscField");
    gstin->setText(QStringLiteral(" 27abcde1234f1z5 "));
    ifsc->setText(QStringLiteral("sbin0000123"));
    child<QPlainTextEdit>(screen, "addressField")->setPlainText(QStringLiteral("12 MG Road\nPune"));
    QTest::mouseClick(child<QPushButton>(screen, "saveProfile"), Qt::LeftButton);
    EXPECT_EQ(store->activeFirm()->gstin, QStringLiteral("27ABCDE1234F1Z5"));
    EXPECT_EQ(store->activeFirm()->bankIfsc, QStringLiteral("SBIN0000123"));
    EXPECT_EQ(store->activeFirm()->address, QStringLiteral("12 MG Road\nPune"));
    // The field itself shows the stored form after saving: trimmed and in capitals.
    EXPECT_EQ(gstin->text(), QStringLiteral("27ABCDE1234F1Z5"));

    // An untouched save changes nothing.
    const Json before = store->activeFirm()->toJson();
    QTest::mouseClick(child<QPushButton>(screen, "saveProfile"), Qt::LeftButton);
    EXPECT_EQ(store->activeFirm()->toJson(), before);

    // Unsaved typing stays through notifications of the same firm; a blank e-mail is filled.
    auto* name = child<QLineEdit>(screen, "nameField");
    name->setText(QStringLiteral("typed, not saved"));
    child<QLineEdit>(screen, "emailField")->clear();
    // Only the email is set, so copyWith leaves the other firm values alone. The save notifies the
    // screen while a typed name is still unsaved: that name must stay, and only the blank field is
    // filled in.
    FirmProfile::Changes withEmail;
    withEmail.email = QStringLiteral("owner@example.in");
    store->saveFirm(store->activeFirm()->copyWith(withEmail));
    EXPECT_EQ(name->text(), QStringLiteral("typed, not saved"));
    EXPECT_EQ(child<QLineEdit>(screen, "emailField")->text(), QStringLiteral("owner@example.in"));

    // Another firm made active reloads every field.
    FirmProfile other = *store->activeFirm();
    // The new id turns this copy into a second firm instead of an update of the first. Switching
    // to it drops the unsaved name, because those fields belonged to the other firm.
    other.id = QStringLiteral("firm_2");
    other.name = QStringLiteral("Second Branch");
    store->saveFirm(other);
    store->switchFirm(QStringLiteral("firm_2"));
    EXPECT_EQ(name->text(), QStringLiteral("Second Branch"));
}

TEST_F(SettingsScreenTest, SwitchesThemeChoiceAndThemeButtonReachTheStore) {
    screen->showTab(SettingsTab::Features);
    settle();
    // The number in these names is the row counted from zero: feature8 is the e-invoice switch,
    // feature1 the godowns and print1 the HSN summary. Reordering the rows changes what the clicks
    // below hit.
    auto* eInvoice = child<AppSwitch>(screen, "feature8");
    // A click toggles, so the switch has to be on for the click to turn it off.
    ASSERT_TRUE(eInvoice->isChecked());
    QTest::mouseClick(eInvoice, Qt::LeftButton);
    EXPECT_FALSE(store->activeFirm()->enableEInvoice);
    EXPECT_FALSE(store->activeFirm()->enableEWayBill);
    QTest::mouseClick(child<AppSwitch>(screen, "feature1"), Qt::LeftButton);
    EXPECT_FALSE(store->activeFirm()->enableGodowns);
    QTest::mouseClick(child<AppSwitch>(screen, "print1"), Qt::LeftButton);
    EXPECT_FALSE(store->settings().showHsnSummaryOnInvoice);
    // The neighbouring print option must be untouched by the click.
    EXPECT_TRUE(store->settings().showUpiQrOnInvoice);

    auto* theme = child<QComboBox>(screen, "defaultTheme");
    EXPECT_EQ(theme->count(), 10);
    // Emits the signal of a user's choice, which setting the index in code would not do. The
    // emission does not move the selection by itself, so index 3 below has to come from the screen
    // reacting to the choice.
    theme->activated(3);
    EXPECT_EQ(store->activeFirm()->defaultInvoiceTheme, theme->itemData(3).toString());
    EXPECT_EQ(theme->currentIndex(), 3);

    auto* themeButton = child<QPushButton>(screen, "themeButton");
    // The button names the mode it leads to, not the one in force.
    EXPECT_EQ(themeButton->text(), QStringLiteral("Dark Mode"));
    QTest::mouseClick(themeButton, Qt::LeftButton);
    EXPECT_EQ(store->settings().themeMode, QStringLiteral("dark"));
}

TEST_F(SettingsScreenTest, ProfileWithAnEmptyBusinessNameIsRefusedAndNothingIsSaved) {
    const QString before = store->activeFirm()->name;
    ASSERT_FALSE(before.isEmpty());
    auto* name = child<QLineEdit>(screen, "nameField");
    auto* message = child<QLabel>(screen, "nameFieldMessage");
    ASSERT_TRUE(message);
    // An empty name and one of blanks only must be treated alike. The phone number changed along
    // with it shows that a refused form is dropped as a whole, not saved field by field.
    for (const char* blank : {"", "   "}) {
        name->setText(QString::fromUtf8(blank));
        child<QLineEdit>(screen, "phoneField")->setText(QStringLiteral("98200 12345"));
        QTest::mouseClick(child<QPushButton>(screen, "saveProfile"), Qt::LeftButton);
        settle();
        EXPECT_EQ(store->activeFirm()->name, before) << blank;
        EXPECT_NE(store->activeFirm()->phone, QStringLiteral("98200 12345")) << "nothing of the form is saved";
        EXPECT_FALSE(message->isHidden());
        EXPECT_EQ(message->text(), QStringLiteral("Enter your business name"));
        EXPECT_TRUE(screen->findChildren<MessageBar*>().isEmpty()) << "no \"Firm profile saved!\"";
    }
    name->setText(QStringLiteral("Renamed Traders"));
    QTest::mouseClick(child<QPushButton>(screen, "saveProfile"), Qt::LeftButton);
    settle();
    EXPECT_EQ(store->activeFirm()->name, QStringLiteral("Renamed Traders"));
    // The message has to disappear once a valid name is saved.
    EXPECT_TRUE(message->isHidden());
}

TEST_F(SettingsScreenTest, AddStaffKeepsTheKeyOrderAndADoublePressAddsOneMember) {
    screen->showTab(SettingsTab::Staff);
    const std::size_t before = store->staffMembers().size();
    QTest::mouseClick(child<QPushButton>(screen, "addStaff"), Qt::LeftButton);
    settle();
    ModalOverlay* dialog = nullptr;
    // The button opens the dialog without handing it back, so it is looked up by name. Visibility
    // is required so that a dialog left over from before is not picked.
    for (auto* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("addStaffDialog") && w->isVisible()) dialog = qobject_cast<ModalOverlay*>(w);
    ASSERT_TRUE(dialog);
    auto* save = child<QPushButton>(dialog, "saveStaff");
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible()) << "a blank name is refused";
    EXPECT_EQ(store->staffMembers().size(), before);
    QTest::keyClicks(child<QLineEdit>(dialog, "staffName"), QStringLiteral("Meena"));
    // Two clicks take the key out and put it back at the end, which gives the stored order checked
    // below.
    QTest::mouseClick(child<QPushButton>(dialog, "chip_pos_billing"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(dialog, "chip_pos_billing"), Qt::LeftButton);
    QTest::keyClicks(child<QLineEdit>(dialog, "staffPin"), QStringLiteral("4826"));
    QTest::keyClicks(child<QLineEdit>(dialog, "staffPinAgain"), QStringLiteral("4826"));
    // The owner still has the built-in PIN at this point, so the dialog asks for a new one for the
    // owner too.
    QTest::keyClicks(child<QLineEdit>(dialog, "ownPin"), QStringLiteral("1357"));
    QTest::keyClicks(child<QLineEdit>(dialog, "ownPinAgain"), QStringLiteral("1357"));
    // No events are run between the two clicks, as in a fast double press, so the second one
    // arrives before any queued work of the first. One member must come out of it.
    save->click();
    save->click();
    settle();
    ASSERT_EQ(store->staffMembers().size(), before + 1);
    const auto& added = store->staffMembers().back();
    EXPECT_EQ(added->name, QStringLiteral("Meena"));
    EXPECT_EQ(added->role, QStringLiteral("POS Biller"));
    EXPECT_EQ(added->permissions, (QStringList{"create_sales", "manage_parties", "pos_billing"}));
    EXPECT_TRUE(added->id.startsWith(QStringLiteral("staff_")));
    EXPECT_EQ(store->activeStaff()->id, QStringLiteral("staff_owner")) << "the new member is not made active";
}

TEST_F(SettingsScreenTest, SwitchUserNeedsTheMembersPinAndABillerSeesOnlyTheStaffTab) {
    store->saveStaff(biller());
    settle();
    screen->showTab(SettingsTab::Staff);
    // Searched after the member is saved and the tab is shown, when the cards reflect both
    // members.
    auto* sw = switchButtonFor(QStringLiteral("staff_2"));
    ASSERT_TRUE(sw);
    EXPECT_EQ(switchButtonFor(QStringLiteral("staff_owner")), nullptr) << "the active member has no Switch User";

    ModalOverlay* dialog = screen->openSwitchUserDialog(QStringLiteral("staff_2"));
    auto* pin = child<QLineEdit>(dialog, "pinField");
    EXPECT_EQ(pin->echoMode(), QLineEdit::Password);
    QTest::keyClicks(pin, QStringLiteral("1111"));
    QTest::mouseClick(child<QPushButton>(dialog, "confirmSwitch"), Qt::LeftButton);
    EXPECT_EQ(store->activeStaff()->id, QStringLiteral("staff_owner"));
    EXPECT_FALSE(child<QLabel>(dialog, "pinError")->isHidden());
    // The wrong PIN has been cleared, so the digits typed next stand alone. Otherwise the field
    // would read 11112468.
    EXPECT_TRUE(pin->text().isEmpty());
    QTest::keyClicks(pin, QStringLiteral("2468"));
    QTest::keyClick(pin, Qt::Key_Return);
    settle();
    EXPECT_EQ(store->activeStaff()->id, QStringLiteral("staff_2"));

    // The biller: no profile, features, data or add-staff; "Switch User" back to the owner remains.
    EXPECT_FALSE(screen->tabOffered(SettingsTab::Profile));
    EXPECT_FALSE(screen->tabOffered(SettingsTab::Features));
    EXPECT_FALSE(screen->tabOffered(SettingsTab::Data));
    EXPECT_TRUE(screen->tabOffered(SettingsTab::Staff));
    EXPECT_EQ(screen->currentTab(), SettingsTab::Staff);
    EXPECT_TRUE(child<QPushButton>(screen, "addStaff")->isHidden());
    // Besides hiding the button, the method itself refuses, so calling it directly does not get
    // round the permission.
    EXPECT_EQ(screen->openAddStaffDialog(), nullptr);
    settle();
    ASSERT_TRUE(switchButtonFor(QStringLiteral("staff_owner")));
    dialog = screen->openSwitchUserDialog(QStringLiteral("staff_owner"));
    // The owner's PIN was not changed in this test, so the built-in one still applies.
    QTest::keyClicks(child<QLineEdit>(dialog, "pinField"), StaffMember::defaultPin());
    QTest::mouseClick(child<QPushButton>(dialog, "confirmSwitch"), Qt::LeftButton);
    settle();
    EXPECT_EQ(store->activeStaff()->id, QStringLiteral("staff_owner"));
    EXPECT_TRUE(screen->tabOffered(SettingsTab::Profile));
}

// Returns the first visible window of that name, or null. It serves dialogs that were opened by a
// click and not through a method that returns them.
ModalOverlay* shownDialog(const char* name) {
    for (auto* w : QApplication::topLevelWidgets())
        if (w->objectName() == QString::fromUtf8(name) && w->isVisible()) return qobject_cast<ModalOverlay*>(w);
    return nullptr;
}

// Clears first, so that repeated attempts do not add up, and types key by key, so that input
// limits of the field take part. A failed assertion in here ends this helper only, not the calling
// test.
void typeInto(QObject* dialog, const char* field, const QString& text) {
    auto* edit = child<QLineEdit>(dialog, field);
    ASSERT_TRUE(edit) << field;
    edit->clear();
    QTest::keyClicks(edit, text);
}

TEST_F(SettingsScreenTest, TheFirstMemberAddedGetsTheirOwnPinAndTheOwnerChoosesOneToo) {
    screen->showTab(SettingsTab::Staff);
    // The whole test depends on this start: the owner's own PIN is asked for because it is still
    // the built-in one.
    ASSERT_EQ(store->activeStaff()->pin, StaffMember::defaultPin());
    ModalOverlay* dialog = screen->openAddStaffDialog();
    ASSERT_TRUE(dialog);
    for (const char* field : {"staffPin", "staffPinAgain", "ownPin", "ownPinAgain"})
        EXPECT_EQ(child<QLineEdit>(dialog, field)->echoMode(), QLineEdit::Password) << field;
    typeInto(dialog, "staffName", QStringLiteral("Counter"));
    auto* save = child<QPushButton>(dialog, "saveStaff");
    auto* problem = child<QLabel>(dialog, "staffError");

    // Each refusal says what is wrong, keeps the dialog open, saves nothing and clears the PINs.
    struct Attempt {
        const char* staffPin;
        const char* staffAgain;
        const char* ownPin;
        const char* ownAgain;
        const char* says;
    };
    // The prefix tells whose PIN is at fault, so each row spoils one side and keeps the other
    // valid. In the row with 1357 everywhere, the owner's new PIN is not stored yet, but it
    // already counts as taken for the member.
    const Attempt refused[] = {
        {"4826", "4826", "", "", "Your PIN: A PIN is four digits"},
        {"4826", "4826", "1357", "1375", "Your PIN: The two PINs are not the same"},
        {"4826", "4826", TAMBERLO_DEFAULT_STAFF_PIN, TAMBERLO_DEFAULT_STAFF_PIN, "Your PIN: Choose a PIN of your own"},
        {"12a4", "12a4", "1357", "1357", "Member's PIN: A PIN is four digits"},
        {"4826", "4827", "1357", "1357", "Member's PIN: The two PINs are not the same"},
        {"1357", "1357", "1357", "1357", "Member's PIN: Another member already has this PIN"},
        {TAMBERLO_DEFAULT_STAFF_PIN, TAMBERLO_DEFAULT_STAFF_PIN, "1357", "1357", "Member's PIN: Choose a PIN of your own"},
    };
    // Each attempt fills in all four fields, because the one before left them empty. Checking both
    // the number of members and the owner's PIN shows that neither half is saved alone.
    for (const auto& a : refused) {
        typeInto(dialog, "staffPin", QString::fromUtf8(a.staffPin));
        typeInto(dialog, "staffPinAgain", QString::fromUtf8(a.staffAgain));
        typeInto(dialog, "ownPin", QString::fromUtf8(a.ownPin));
        typeInto(dialog, "ownPinAgain", QString::fromUtf8(a.ownAgain));
        QTest::mouseClick(save, Qt::LeftButton);
        settle();
        EXPECT_TRUE(dialog->isVisible()) << a.says;
        EXPECT_FALSE(problem->isHidden()) << a.says;
        EXPECT_TRUE(problem->text().startsWith(QString::fromUtf8(a.says))) << problem->text().toStdString();
        EXPECT_EQ(store->staffMembers().size(), 1u) << a.says;
        EXPECT_EQ(store->activeStaff()->pin, StaffMember::defaultPin()) << a.says;
    }

    typeInto(dialog, "staffPin", QStringLiteral("4826"));
    typeInto(dialog, "staffPinAgain", QStringLiteral("4826"));
    typeInto(dialog, "ownPin", QStringLiteral("1357"));
    typeInto(dialog, "ownPinAgain", QStringLiteral("1357"));
    QTest::mouseClick(save, Qt::LeftButton);
    settle();
    // One save stores both changes: the member with 4826 and the owner with 1357.
    ASSERT_EQ(store->staffMembers().size(), 2u);
    EXPECT_EQ(store->staffMembers().back()->pin, QStringLiteral("4826"));
    EXPECT_EQ(store->activeStaff()->pin, QStringLiteral("1357"));

    // The next member added does not ask for the owner's PIN again.
    dialog = screen->openAddStaffDialog();
    ASSERT_TRUE(dialog);
    // The owner now has a PIN of their own, so the field is absent and not merely hidden.
    EXPECT_EQ(child<QLineEdit>(dialog, "ownPin"), nullptr);
    dialog->reject();
    settle();

    // The member cannot become the owner with the built-in PIN any more; only with the owner's.
    store->switchStaff(store->staffMembers().back()->id);
    settle();
    ASSERT_EQ(store->activeStaff()->name, QStringLiteral("Counter"));
    dialog = screen->openSwitchUserDialog(QStringLiteral("staff_owner"));
    ASSERT_TRUE(dialog);
    // The built-in PIN no longer matches the owner's 1357. The dialog stays open with its error,
    // and the right PIN is then typed into the same field.
    typeInto(dialog, "pinField", StaffMember::defaultPin());
    QTest::mouseClick(child<QPushButton>(dialog, "confirmSwitch"), Qt::LeftButton);
    settle();
    EXPECT_EQ(store->activeStaff()->name, QStringLiteral("Counter"));
    EXPECT_FALSE(child<QLabel>(dialog, "pinError")->isHidden());
    typeInto(dialog, "pinField", QStringLiteral("1357"));
    QTest::mouseClick(child<QPushButton>(dialog, "confirmSwitch"), Qt::LeftButton);
    settle();
    EXPECT_EQ(store->activeStaff()->id, QStringLiteral("staff_owner"));
}

TEST_F(SettingsScreenTest, TheOwnerChangesTheirPinOnTheirCardAfterTheCurrentOne) {
    // A copy is changed and saved. The owner gets 1357 so that the built-in PIN can be tried as a
    // wrong one, and the biller is added so that 2468 is already taken.
    StaffMember owner = *store->activeStaff();
    owner.pin = QStringLiteral("1357");
    store->saveStaff(owner);
    store->saveStaff(biller());
    settle();
    screen->showTab(SettingsTab::Staff);
    settle();
    // Only the active member's card offers the change.
    QPushButton* change = nullptr;
    // Goes by the card's staff id, which ties the button to the owner. The count below shows that
    // no other card has one.
    for (auto* card : screen->findChildren<QWidget*>())
        if (card->property("staffId").toString() == QStringLiteral("staff_owner")) change = child<QPushButton>(card, "changePin");
    ASSERT_TRUE(change);
    EXPECT_EQ(screen->findChildren<QPushButton*>(QStringLiteral("changePin")).size(), 1);
    QTest::mouseClick(change, Qt::LeftButton);
    settle();
    ModalOverlay* dialog = shownDialog("changePinDialog");
    ASSERT_TRUE(dialog);
    auto* save = child<QPushButton>(dialog, "savePin");
    auto* problem = child<QLabel>(dialog, "changePinError");
    // The first two rows fail on the current PIN although the new one is good. The other three
    // have the right current PIN and fail on the new one: too short, typed differently, or already
    // the biller's.
    const struct {
        const char* current;
        const char* fresh;
        const char* again;
        const char* says;
    } refused[] = {
        {TAMBERLO_DEFAULT_STAFF_PIN, "8642", "8642", "The current PIN is wrong."},
        {"1358", "8642", "8642", "The current PIN is wrong."},
        {"1357", "864", "864", "A PIN is four digits"},
        {"1357", "8642", "8643", "The two PINs are not the same"},
        {"1357", "2468", "2468", "Another member already has this PIN"},
    };
    for (const auto& a : refused) {
        typeInto(dialog, "currentPin", QString::fromUtf8(a.current));
        typeInto(dialog, "newPin", QString::fromUtf8(a.fresh));
        typeInto(dialog, "newPinAgain", QString::fromUtf8(a.again));
        QTest::mouseClick(save, Qt::LeftButton);
        settle();
        EXPECT_TRUE(dialog->isVisible()) << a.says;
        EXPECT_TRUE(problem->text().startsWith(QString::fromUtf8(a.says))) << problem->text().toStdString();
        // The new PIN is cleared after each refusal, and the stored one is still 1357.
        EXPECT_TRUE(child<QLineEdit>(dialog, "newPin")->text().isEmpty());
        EXPECT_EQ(store->activeStaff()->pin, QStringLiteral("1357"));
    }
    typeInto(dialog, "currentPin", QStringLiteral("1357"));
    typeInto(dialog, "newPin", QStringLiteral("8642"));
    typeInto(dialog, "newPinAgain", QStringLiteral("8642"));
    QTest::mouseClick(save, Qt::LeftButton);
    settle();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(store->activeStaff()->pin, QStringLiteral("8642"));
}

TEST(SettingsModule, TheShellShowsTheSettingsScreenAtIndexNine) {
    auto store = loadedStore();
    // Created after the store, so the host and the shell inside it are destroyed first, while the
    // store they use still exists.
    QWidget host;
    auto* shell = new AppShell(*store, &host);
    store->setNavIndex(9);
    EXPECT_TRUE(qobject_cast<SettingsScreen*>(shell->moduleView()));
}

// Pictures of every tab and both dialogs, light and dark, at each shell width.
struct PictureCase {
    const char* name;
    int width;
    bool dark;
};
// Each case takes a picture of four tabs and two dialogs, so the six cases below give 36 files.
class SettingsPictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(SettingsPictures, GrabsEveryTab) {
    const auto& c = GetParam();
    auto store = loadedStore();
    // The second member gives the staff tab another card and is the target of the switch dialog
    // further down.
    store->saveStaff(biller());
    store->setNavIndex(9);
    QWidget window;
    window.setObjectName(QStringLiteral("tamberloApp"));
    AppTheme::applyTo(&window, c.dark ? AppTheme::dark() : AppTheme::light());
    window.resize(c.width, 900);
    auto* shell = new AppShell(*store, &window);
    shell->resize(window.size());
    window.show();
    settle();
    auto* screen = window.findChild<SettingsScreen*>();
    ASSERT_TRUE(screen);
    const QString dir = screenGalleryDir() + QStringLiteral("/settings_");
    // The names are in the order of the tab values 0 to 3, since the loop casts its counter to a
    // tab. A new or moved tab needs the same change here, or files get the wrong name.
    const char* tabs[] = {"profile", "features", "staff", "data"};
    for (int t = 0; t < 4; ++t) {
        screen->showTab(SettingsTab(t));
        settle();
        EXPECT_TRUE(window.grab().save(dir + tabs[t] + "_" + c.name + ".png"));
    }
    // A dialog is a top-level widget of its own, so grabbing the window leaves it out. It is
    // grabbed separately and painted over the window's picture. The assertion leaves only this
    // lambda, which must return nothing for that to compile.
    const auto grabDialog = [&](ModalOverlay* dialog, const char* name) {
        ASSERT_TRUE(dialog);
        settle();
        QImage image = window.grab().toImage();
        // The painter is a temporary that ends with this statement, so painting is finished before
        // the image is saved.
        QPainter(&image).drawPixmap(0, 0, dialog->grab());
        EXPECT_TRUE(image.save(dir + name + "_" + c.name + ".png"));
        dialog->reject();
        settle();
    };
    grabDialog(screen->openAddStaffDialog(), "add_staff");
    {
        auto* dialog = screen->openSwitchUserDialog(QStringLiteral("staff_2"));
        // Two digits cannot match the PIN 2468, so the picture shows the dialog in its error
        // state.
        QTest::keyClicks(child<QLineEdit>(dialog, "pinField"), QStringLiteral("12"));
        QTest::mouseClick(child<QPushButton>(dialog, "confirmSwitch"), Qt::LeftButton);
        grabDialog(dialog, "switch_user");
    }
}

// Three widths, each in light and dark. The name goes into both the test's name and the file name,
// so a repeated one would overwrite pictures.
INSTANTIATE_TEST_SUITE_P(Widths, SettingsPictures,
                         ::testing::Values(PictureCase{"phone_light", 420, false}, PictureCase{"phone_dark", 420, true},
                                           PictureCase{"tablet_light", 900, false}, PictureCase{"tablet_dark", 900, true},
                                           PictureCase{"desktop_light", 1280, false},
                                           PictureCase{"desktop_dark", 1280, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
