/*
 * Drives the sync and backup tab through its real widgets and checks what reaches the screen, the
 * clipboard and the books. The fixture puts the tab in a shown host window over a rig whose store
 * and cloud double the tests can read or make fail. Restore tests start from a paste, a file or
 * the cloud; reading pastes and files goes on in the background, so these tests keep the event
 * loop turning until a message bar appears. An Answer must already be alive when the restore
 * question opens, as it presses the button from a timer. Handlers set on EntryPoints are shared
 * between tests and have to be reset after use.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "screens/screen_test_store.h"
#include "screens/entry_points.h"
#include "screens/settings/backup_file_actions.h"
#include "screens/settings/sync_backup_tab.h"
#include "state/doubles/store_rig.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/message_bar.h"
#include "widgets/status_pill.h"

namespace {
// The starting books. One firm and one party are enough to tell kept books from replaced ones:
// "Ravi Stores" and a party count of 1 mean nothing was overwritten.
const char* kBooks = R"({"needsOnboarding":false,"firms":[{"id":"firm_1","name":"Ravi Stores"}],
    "parties":[{"id":"p_1","firmId":"firm_1","name":"Asha"}]})";
// Holds one party and no items or documents, which is where the expected "0 items", "0 bills" and
// "1 parties" come from.
const char* kMeera = R"({"firms":[{"id":"firm_9","name":"Meera Textiles"}],"parties":[{"id":"p_9","firmId":"firm_9","name":"Gopal"}]})";
// A member who may take copies out but not replace the books.
const char* kExporterBooks = R"({"needsOnboarding":false,"settings":{"activeStaffId":"st_2"},
    "firms":[{"id":"firm_1","name":"Ravi Stores"}],"staff":[{"id":"staff_owner","name":"Owner","role":"Owner",
    "permissions":["export_data","manage_settings"]},{"id":"st_2","name":"Kiran","role":"Accountant","permissions":["export_data"]}],
    "parties":[{"id":"p_1","firmId":"firm_1","name":"Asha"}]})";

// The brackets balance, so the text is well-formed JSON, 200,000 arrays deep where a firm's name
// belongs. It is joined as plain text, so the test itself never has to build or walk such a tree.
std::string deeplyNested() {
    return R"({"firms":[{"id":"f","name":)" + std::string(200000, '[') + std::string(200000, ']') + "}]}";
}

// Answers the restore question with the named button as soon as it shows, and keeps what it asked.
struct Answer {
    QString asked;
    // Zero after a restore has ended means the question was never shown, which the refusal tests
    // rely on.
    int times = 0;
    // Being a member, the timer stops with the Answer, so its callback cannot run on a destroyed
    // object.
    QTimer timer;
    explicit Answer(const QString& buttonText) {
        // Polling works even while a modal box runs its own event loop, because the timer fires
        // from whichever loop is turning.
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this, buttonText] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                // Other message boxes are left alone; only a visible one with this object name is
                // answered.
                if (!box || !box->isVisible() || box->objectName() != "restoreConfirmation") continue;
                asked = box->text();
                ++times;
                // The label must match exactly. With no match the box stays open and `times` grows
                // at each tick.
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == buttonText) b->click();
            }
        });
        timer.start();
    }
};

// Gives each test fresh books, a temporary backup folder and a visible tab in the light theme.
class SyncBackupTabTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Safety copies go to the temporary folder, where tests can list them and nothing outlives
        // the run.
        rig.store->setSafetyBackupFolder(dir.filePath("backups"));
        rig->init();
        host = std::make_unique<QWidget>();
        AppTheme::applyTo(host.get(), AppTheme::light());
        // The host owns the tab through Qt parenting; the raw pointer is only for access.
        tab = new SyncBackupTab(*rig, host.get());
        host->resize(1200, 800);
        tab->resize(host->size());
        // Qt reports a child as visible only when its ancestors are shown, so the isVisible()
        // checks depend on this.
        host->show();
        settle();
    }
    void TearDown() override {
        // Deletes the tab as well, so `tab` must not be used from here on. The widgets go while
        // the store they refer to still exists.
        host.reset();
        // A test's handler may capture its local variables by reference, so it must not survive
        // into the next test.
        EntryPoints::resetHandlers();
    }
    // Returns null when the tab has no such child of that type. The type defaults to a push
    // button.
    template <class T = QPushButton>
    T* find(const char* name) const {
        return tab->findChild<T*>(QString::fromLatin1(name));
    }
    // Takes six pictures, two themes by three widths, named like "sync_tab_signed_out_dark_640".
    void pictures(const QString& name) {
        for (const bool dark : {false, true}) {
            AppTheme::applyTo(host.get(), dark ? AppTheme::dark() : AppTheme::light());
            for (const int width : {640, 1000, 1300}) {
                host->resize(width, 860);
                tab->resize(host->size());
                settle();
                grabTo(*tab, QStringLiteral("%1_%2_%3").arg(name, dark ? "dark" : "light").arg(width));
            }
        }
        // Only the theme is put back; the host stays 1300 by 860.
        AppTheme::applyTo(host.get(), AppTheme::light());
    }
    // Waits for a message at the bottom of the window that starts with `start`.
    QString waitForMessage(const QString& start) {
        // Stays empty if nothing matches within ten seconds, so the caller's comparison fails
        // instead of the test hanging.
        QString found;
        // The wait processes events, which lets background reads finish and an Answer's timer
        // fire.
        QTest::qWaitFor([&] {
            for (auto* bar : host->findChildren<MessageBar*>())
                if (bar->text().startsWith(start)) found = bar->text();
            return !found.isEmpty();
        }, 10000);
        return found;
    }
    // Skips hidden dialogs, since a closed one can still be a child of the tab.
    QDialog* pasteDialog() const {
        for (auto* d : tab->findChildren<QDialog*>("pasteJsonDialog"))
            if (d->isVisible()) return d;
        return nullptr;
    }
    // Returns the full path. The file is flushed and closed as `f` goes out of scope, so it can be
    // read straight away.
    QString writeFile(const QString& name, const std::string& text) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.data(), qint64(text.size()));
        return f.fileName();
    }
    // Members are destroyed in reverse order, so the folder outlasts the rig that writes into it.
    QTemporaryDir dir;
    StoreRig rig{std::string(kBooks)};
    std::unique_ptr<QWidget> host;
    SyncBackupTab* tab = nullptr;
};
}  // namespace

TEST_F(SyncBackupTabTest, SignedOutOffersSignInAndSignUp) {
    EXPECT_TRUE(find("signInButton")->isVisible());
    EXPECT_TRUE(find("signUpButton")->isVisible());
    EXPECT_FALSE(find("syncNowButton")->isVisible());
    EXPECT_EQ(find<StatusPill>("syncPill")->label(), "Offline / Local");
    pictures("sync_tab_signed_out");
}

TEST_F(SyncBackupTabTest, SignedInShowsTheAccountAndItsActions) {
    rig.cloud->initialized = true;
    rig.cloud->user = CloudUser{"0123456789abcdef", "ravi@example.in"};
    // A successful push is what gives the subtitle its "Synced" part.
    rig->pushAllToSupabase(false);
    settle();
    EXPECT_EQ(find<StatusPill>("syncPill")->label(), "Live Connected");
    EXPECT_TRUE(find<QLabel>("syncSubtitle")->text().startsWith("Account: ravi@example.in • Auto-Backup ON"));
    EXPECT_TRUE(find<QLabel>("syncSubtitle")->text().contains(" • Synced "));
    // The slug ends in the first six characters of the user id: "0123456789abcdef" gives "012345".
    EXPECT_TRUE(find("copySlugButton")->text().startsWith("Copy Slug: ") && find("copySlugButton")->text().endsWith("-012345"));
    // Set after the first push has succeeded, so only the sync started by the button fails.
    rig.cloud->failWith = SyncError::backend("offline");
    QTest::mouseClick(find("syncNowButton"), Qt::LeftButton);
    settle();
    EXPECT_EQ(find<QLabel>("syncError")->text(), "offline");
    pictures("sync_tab_signed_in");
}

TEST_F(SyncBackupTabTest, CopyJsonPutsTheWholeSnapshotOnTheClipboard) {
    QTest::mouseClick(find("copyJsonButton"), Qt::LeftButton);
    const Json copied = Json::parse(QApplication::clipboard()->text().toStdString());
    EXPECT_EQ(copied["parties"][0]["name"], "Asha");
}

TEST_F(SyncBackupTabTest, RestoreGoesThroughTheEntryPoint) {
    // Becomes true only if the handler runs and `fresh` is false, so one flag checks both.
    bool asked = false;
    EntryPoints::handlers().restoreBackupFromFile = [&](QWidget*, AppStore&, bool fresh) { asked = !fresh; };
    QTest::mouseClick(find("restoreFileButton"), Qt::LeftButton);
    EXPECT_TRUE(asked);
}

namespace {
// Counts pixels close to the danger colour, adding up the differences of the three channels.
// Differences of 20, 20 and 19 make 59 and count; 20, 20 and 20 make 60 and do not. The tolerance
// takes in softened edges.
int redness(const QImage& image) {
    int n = 0;
    const QColor red = AppPalette::danger(nullptr);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - red.red()) + std::abs(c.green() - red.green()) + std::abs(c.blue() - red.blue()) < 60) ++n;
        }
    return n;
}
}  // namespace

// "Delete Account" is red on the card and in its confirmation, in both themes.
TEST_F(SyncBackupTabTest, DeleteAccountIsRedOnTheCardAndInItsConfirmation) {
    rig.cloud->initialized = true;
    rig.cloud->user = CloudUser{"0123456789abcdef", "ravi@example.in"};
    rig->pushAllToSupabase(false);
    settle();
    for (const bool dark : {false, true}) {
        AppTheme::applyTo(host.get(), dark ? AppTheme::dark() : AppTheme::light());
        settle();
        QPushButton* onCard = find("deleteAccountButton");
        ASSERT_TRUE(onCard && onCard->isVisible());
        const QImage card = onCard->grab().toImage();
        // A one-pixel outline down both sides gives about twice the height, so more red than that
        // must come from elsewhere, such as the label. A picture 32 high needs over 64 red pixels.
        EXPECT_GT(redness(card), card.height() * 2) << "card, dark " << dark;
        // Its outline is red all round the middle of its left side.
        EXPECT_LT(std::abs(card.pixelColor(0, card.height() / 2).red() - AppPalette::danger(nullptr).red()), 30);
        // The confirmation: its "Delete Account" is filled with the red once it may be pressed.
        bool looked = false;
        // Queued before the click, so it still runs if the dialog holds the click up in its own
        // event loop. If no dialog is found, `looked` stays false and the test fails.
        QTimer::singleShot(0, [&] {
            for (auto* w : QApplication::topLevelWidgets()) {
                if (w->objectName() != QLatin1String("deleteAccountDialog")) continue;
                auto* field = w->findChild<QLineEdit*>(QStringLiteral("deleteConfirmField"));
                auto* confirm = w->findChild<QPushButton*>(QStringLiteral("confirmDeleteButton"));
                if (!field || !confirm) continue;
                // Typing the word is what allows the button to be pressed and gives it its fill.
                field->setText(QStringLiteral("DELETE"));
                settle();
                const QImage shown = confirm->grab().toImage();
                // Over half the area must be red, which an outline or red lettering alone would
                // not reach.
                EXPECT_GT(redness(shown), shown.width() * shown.height() / 2) << "confirmation, dark " << dark;
                looked = true;
                // Backs out without deleting, so the account is still there for the dark round.
                static_cast<QDialog*>(w)->reject();
            }
        });
        QTest::mouseClick(onCard, Qt::LeftButton);
        settle();
        EXPECT_TRUE(looked);
    }
}

TEST_F(SyncBackupTabTest, PasteShowsThePreviewAndAsksBeforeReplacing) {
    // Cancel goes first, because its checks need the original books and the confirmed round
    // replaces them.
    for (const bool confirm : {false, true}) {
        tab->openImportBackupDialog();
        auto* dialog = pasteDialog();
        ASSERT_TRUE(dialog);
        // An empty object is accepted as a backup with no firms or parties; the firm's name then
        // falls back to "My Business".
        dialog->findChild<PasteBox*>("pasteField")->setPlainText("{}");
        Answer answer(confirm ? "Restore Now" : "Cancel");
        dialog->findChild<QPushButton*>("restoreButton")->click();
        // Reading happens off the UI thread: the dialog waits behind the busy indicator meanwhile.
        auto* busy = dialog->findChild<QProgressDialog*>("restoreBusy");
        ASSERT_TRUE(busy);
        EXPECT_TRUE(busy->isVisible());
        EXPECT_FALSE(dialog->isEnabled());
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.times > 0; }, 10000));
        EXPECT_TRUE(answer.asked.startsWith("File: Pasted JSON\nBusiness: My Business\nRecords: 0 items • 0 parties"))
            << answer.asked.toStdString();
        EXPECT_TRUE(answer.asked.endsWith("This will replace current local data."));
        if (!confirm) {
            settle();
            EXPECT_EQ(rig->activeFirm()->name, "Ravi Stores");
            // The safety copy is made only once the user agrees, so cancelling leaves none.
            EXPECT_FALSE(rig->lastSafetyBackup());
            continue;
        }
        EXPECT_TRUE(waitForMessage("Backup restored successfully!").contains("The previous data was kept as"));
        EXPECT_EQ(rig->activeFirm()->name, "My Business");
        EXPECT_TRUE(rig->data().parties.empty());
    }
}

TEST_F(SyncBackupTabTest, ADeeplyNestedPasteIsRefused) {
    tab->openImportBackupDialog();
    // Hands the text over the way a paste does, where the other paste test sets the field's text
    // directly.
    pasteDialog()->findChild<PasteBox*>("pasteField")->takePaste(QString::fromStdString(deeplyNested()));
    Answer answer("Restore Now");
    pasteDialog()->findChild<QPushButton*>("restoreButton")->click();
    EXPECT_EQ(waitForMessage("Invalid JSON backup format."), "Invalid JSON backup format.");
    EXPECT_EQ(answer.times, 0);
    EXPECT_EQ(rig->activeFirm()->name, "Ravi Stores");
}

TEST_F(SyncBackupTabTest, ADeeplyNestedFileIsRefusedBeforeTheQuestion) {
    const QString path = writeFile("deep.json", deeplyNested());
    Answer answer("Restore Now");
    BackupFileActions::restorePath(tab, *rig, path, false);
    // The indicator may hang under the tab or the window, so both are searched.
    EXPECT_TRUE(tab->findChild<QProgressDialog*>("restoreBusy") || host->findChild<QProgressDialog*>("restoreBusy"));
    EXPECT_TRUE(waitForMessage("Restore failed: ").startsWith("Restore failed: "));
    EXPECT_EQ(answer.times, 0);
    EXPECT_EQ(rig->activeFirm()->name, "Ravi Stores");
    EXPECT_TRUE(tab->isEnabled());
}

TEST_F(SyncBackupTabTest, RefusedRestoresLeaveTheEarlierCopiesInPlace) {
    // Fills the folder to its limit. One more copy would push an old one out and change the
    // listing compared below.
    for (int i = 0; i < BackupFileService::keptCopies; ++i) ASSERT_TRUE(rig->keepLocalBackup().ok());
    const QDir backups(dir.filePath("backups"));
    const QStringList before = backups.entryList({"*.json"}, QDir::Files, QDir::Name);
    ASSERT_EQ(before.size(), BackupFileService::keptCopies);
    // The party's id is the number 7 where text is expected; the firm itself is fine.
    const QString path = writeFile("wrong.json", R"({"firms":[{"id":"firm_9","name":"Meera"}],"parties":[{"id":7}]})");
    Answer answer("Restore Now");
    for (int i = 0; i < 5; ++i) {
        BackupFileActions::restorePath(tab, *rig, path, false);
        // The reader names the field that could not be read.
        EXPECT_EQ(waitForMessage("Restore failed: "), "Restore failed: Stored value under \"id\" is not text");
        // A bar left from this round would satisfy the next wait at once, and the later refusals
        // would go unchecked.
        for (auto* bar : host->findChildren<MessageBar*>()) delete bar;
    }
    EXPECT_EQ(answer.times, 0);
    EXPECT_EQ(backups.entryList({"*.json"}, QDir::Files, QDir::Name), before);
    EXPECT_EQ(rig->data().parties.size(), 1u);
}

TEST_F(SyncBackupTabTest, AFileRestoreAsksThenReplacesBehindTheBusyIndicator) {
    const QString path = writeFile("meera.json", kMeera);
    Answer answer("Restore Now");
    BackupFileActions::restorePath(tab, *rig, path, false);
    // The call returns while reading is still under way, with the tab locked until the restore
    // ends.
    EXPECT_FALSE(tab->isEnabled());
    EXPECT_TRUE(waitForMessage("Restored Meera Textiles (0 items, 0 bills)!").contains("The previous data was kept as"));
    EXPECT_TRUE(answer.asked.startsWith("File: meera.json\nBusiness: Meera Textiles\nRecords: 0 items • 1 parties"));
    EXPECT_EQ(rig->activeFirm()->name, "Meera Textiles");
    EXPECT_TRUE(tab->isEnabled());
    // The indicator may still exist as a child, provided it is no longer visible.
    EXPECT_FALSE(host->findChild<QProgressDialog*>("restoreBusy") && host->findChild<QProgressDialog*>("restoreBusy")->isVisible());
}

TEST_F(SyncBackupTabTest, AFileRestoreTheBooksRefuseShowsTheFailure) {
    const QString path = writeFile("meera.json", kMeera);
    // The file is good, so the restore gets as far as saving and fails there; the open books must
    // still be the old ones.
    rig.books->failWritesWith("disk full");
    Answer answer("Restore Now");
    BackupFileActions::restorePath(tab, *rig, path, false);
    EXPECT_EQ(waitForMessage("Restore failed: "), "Restore failed: Could not save your data: disk full");
    EXPECT_EQ(rig->activeFirm()->name, "Ravi Stores");
}

TEST_F(SyncBackupTabTest, AFiveMegabyteSingleLinePasteTakesUnderTwoSeconds) {
    std::string big = R"({"firms":[{"id":"firm_9","name":"Meera"}],"parties":[)";
    // Stops at the first row that brings the text to five million bytes. The comma goes before
    // each row but the first, keeping the JSON valid and on one line.
    for (int i = 0; big.size() < 5'000'000; ++i) {
        if (i) big += ',';
        big += R"({"id":"p_)" + std::to_string(i) + R"(","firmId":"firm_9","name":"Customer number )" + std::to_string(i) +
               R"(","address":"12 Long Road, Somewhere Nagar, Hyderabad"})";
    }
    big += "]}";
    const QString text = QString::fromStdString(big);
    tab->openImportBackupDialog();
    auto* field = pasteDialog()->findChild<PasteBox*>("pasteField");
    QApplication::clipboard()->setText(text);
    QElapsedTimer clock;
    // Started after the text is built and on the clipboard, so only pasting, painting and settling
    // are timed.
    clock.start();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    // Paints at once, so the cost of laying out the text falls within the measured time.
    field->repaint();
    settle();
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_TRUE(field->holdsKeptText());
    EXPECT_EQ(field->wholeText().size(), text.size());
    // The box displays a short notice while wholeText() still returns the full paste, which spares
    // it from laying out one enormous line.
    EXPECT_LT(field->toPlainText().size(), 3000);
    EXPECT_TRUE(field->toPlainText().contains("characters pasted"));
    // Typing afterwards starts the box afresh.
    QTest::keyClicks(field, "{}");
    EXPECT_FALSE(field->holdsKeptText());
    EXPECT_EQ(field->wholeText(), "{}");
    pasteDialog()->close();
}

// Does without the fixture because it needs other books, so it repeats the set-up and resets the
// handlers itself.
TEST(SyncBackupTabAccess, AMemberHoldingOnlyExportDataMayTakeCopiesButNotReplace) {
    QTemporaryDir dir;
    StoreRig rig{std::string(kExporterBooks)};
    rig.store->setSafetyBackupFolder(dir.filePath("backups"));
    rig->init();
    ASSERT_EQ(rig->activeStaff()->id, "st_2");
    // Signed in, so that the cloud buttons are hidden for want of permission and not for want of
    // an account.
    rig.cloud->initialized = true;
    rig.cloud->user = CloudUser{"user-1", "ravi@example.in"};
    QWidget host;
    AppTheme::applyTo(&host, AppTheme::light());
    auto* tab = new SyncBackupTab(*rig, &host);
    host.resize(1200, 800);
    tab->resize(host.size());
    host.show();
    rig->pushAllToSupabase(false);
    settle();
    auto shown = [&](const char* name) { return tab->findChild<QPushButton*>(name)->isVisible(); };
    for (const char* name : {"downloadBackupButton", "shareBackupButton", "copyJsonButton", "syncNowButton"})
        EXPECT_TRUE(shown(name)) << name;
    for (const char* name : {"restoreFileButton", "pasteJsonButton", "clearAllButton", "restoreCloudButton", "deleteAccountButton"})
        EXPECT_FALSE(shown(name)) << name;
    // Reached another way, each action still checks the key and changes nothing.
    Answer answer("Restore Now");
    tab->openImportBackupDialog();
    EXPECT_FALSE(tab->findChild<QDialog*>("pasteJsonDialog"));
    tab->confirmClearAll();
    tab->findChild<SupabaseSyncCard*>()->confirmDeleteAccount();
    // Fails the test if the hidden button still gets through to the file restore.
    EntryPoints::handlers().restoreBackupFromFile = [](QWidget*, AppStore&, bool) { ADD_FAILURE() << "file restore offered"; };
    // click() works on a hidden button as long as it is enabled, so the check behind the button is
    // exercised too.
    tab->findChild<QPushButton*>("restoreFileButton")->click();
    tab->findChild<QPushButton*>("restoreCloudButton")->click();
    settle();
    EXPECT_EQ(answer.times, 0);
    EXPECT_FALSE(rig->needsOnboarding());
    EXPECT_EQ(rig->data().parties.size(), 1u);
    // The cloud double records its calls by name, so an empty filter shows that no pull was
    // attempted.
    EXPECT_TRUE(rig.cloud->calls.filter("pull").isEmpty());
    EXPECT_TRUE(rig.cloud->calls.filter("delete").isEmpty());
    EXPECT_FALSE(rig->lastSafetyBackup());
    bool found = false;
    for (auto* bar : host.findChildren<MessageBar*>()) found = found || bar->text() == BackupFileActions::notAllowedText();
    EXPECT_TRUE(found);
    EntryPoints::resetHandlers();
}

TEST_F(SyncBackupTabTest, ACloudRowThatCannotBeReadIsNamedOnTheCardAndTheBooksStay) {
    rig.cloud->initialized = true;
    rig.cloud->user = CloudUser{"0123456789abcdef", "ravi@example.in"};
    Json cloud = Json::parse(kBooks);
    // The total is the text "118", not a number, and the error must name this row by collection
    // and id.
    cloud["documents"] = Json::array({Json{{"id", "doc_7"}, {"firmId", "firm_1"}, {"grandTotal", "118"}}});
    // With no parties in the cloud copy, even a partly applied restore would show as a lost
    // "Asha".
    cloud["parties"] = Json::array();
    rig.cloud->cloudSnapshot = cloud;
    QTest::mouseClick(find("restoreCloudButton"), Qt::LeftButton);
    settle();
    auto* error = find<QLabel>("syncError");
    ASSERT_TRUE(error->isVisible());
    EXPECT_TRUE(error->text().contains("documents doc_7")) << error->text().toStdString();
    EXPECT_TRUE(error->text().contains("the data on this device is kept")) << error->text().toStdString();
    ASSERT_EQ(rig->parties().size(), 1u) << "the books were not replaced";
    EXPECT_EQ(rig->parties()[0]->name, "Asha");
    for (const int width : {640, 1000}) {
        host->resize(width, 860);
        tab->resize(host->size());
        settle();
        // The label's position is relative to its own parent, so it is mapped to the tab before
        // comparing edges.
        const QRect shown(error->mapTo(tab, QPoint(0, 0)), error->size());
        EXPECT_LE(shown.right(), tab->width()) << "the message runs off the card at " << width;
        // A wrapped label needs more height as it narrows; anything below heightForWidth() would
        // cut off the last lines.
        EXPECT_GE(error->height(), error->heightForWidth(error->width())) << "the message is cut at " << width;
    }
}
