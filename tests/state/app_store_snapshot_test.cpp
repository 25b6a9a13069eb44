/*
 * Drives an AppStore, held by StoreRig, through its life with saved data: first start, loading a
 * snapshot, saving, importing, clearing and replacing. A test hands the rig either nothing or
 * snapshot text, calls init(), acts on the store, then compares three things: the data in memory,
 * the save error with the notification count, and what reached storage. The old snapshot lives in
 * the preferences (rig.prefs) while saved data goes to the books (rig.books), and a failure can be
 * switched on in either one separately. A failure has to be switched on before the step it should
 * hit, and passing {} switches it off again. Replacing is the one operation here that answers
 * later, so its tests run the event loop until the callback has come.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "state/backup_file_service.h"
#include "state/doubles/store_rig.h"
#include "state/snapshot.h"
#include "utils/clock.h"

namespace {
// The order matters as much as the names: the list is compared as a sequence, so a key that has
// moved fails just like one that is missing. It isn't alphabetical, so the comparison also depends
// on Json keeping keys in the order they were written.
const std::vector<std::string> kSnapshotKeys = {
    "version",  "needsOnboarding", "exportedAt",   "settings", "firms",   "staff",
    "godowns",  "parties",         "items",        "stockAdjustments",    "documents",
    "payments", "bankAccounts",    "cheques",      "loans",    "cashAdjustments", "bankTransfers",
    "onlineOrders"};

// Collects top-level keys in iteration order and does not go down into nested objects.
std::vector<std::string> keysOf(const Json& j) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : j.items()) keys.push_back(key);
    return keys;
}

// Looks through the raw preferences instead of asking the store, which lets a test check
// keptAsideKey() against what is really stored. The loop calls values() once for begin and again
// for end, so both calls must give the same container.
std::vector<QString> keysAsideOf(const MemoryPreferencesStore& prefs) {
    std::vector<QString> out;
    for (auto it = prefs.values().begin(); it != prefs.values().end(); ++it)
        if (it.key().startsWith(AppStore::snapshotKey + ".unreadable-")) out.push_back(it.key());
    return out;
}
}  // namespace

TEST(StoreFirstStart, SavesTheCleanStateWithItsKeysInOrder) {
    StoreRig rig;
    rig->init();
    EXPECT_TRUE(rig->isLoaded());
    EXPECT_TRUE(rig->needsOnboarding());
    // Building the clean state and saving it still counts as one notification for listeners.
    EXPECT_EQ(rig.notifications, 1);
    EXPECT_FALSE(rig->saveError());

    const Json saved = rig.savedJson();
    EXPECT_EQ(keysOf(saved), kSnapshotKeys);
    EXPECT_EQ(saved["version"], 2);
    EXPECT_EQ(saved["needsOnboarding"], true);
    // The ASSERT ends the test here if the list is empty, before the lines below index into it.
    ASSERT_EQ(saved["firms"].size(), 1u);
    EXPECT_EQ(saved["firms"][0]["id"], "firm_1");
    EXPECT_EQ(saved["firms"][0]["businessType"], "Retail & Wholesale Store");
    EXPECT_EQ(saved["firms"][0]["gstRegType"], "Unregistered");
    EXPECT_EQ(saved["firms"][0]["onlineStoreSlug"], "tamber-lo-store");
    // The clean state's counters start at 1 in each of the 13 series. The firm filled in for an
    // empty list starts higher, see the next test.
    for (const auto& [series, counter] : saved["firms"][0]["nextNumbers"].items()) EXPECT_EQ(counter, 1) << series;
    EXPECT_EQ(saved["firms"][0]["nextNumbers"].size(), 13u);
    ASSERT_EQ(saved["staff"].size(), 1u);
    EXPECT_EQ(saved["staff"][0]["id"], "staff_owner");
    EXPECT_EQ(saved["staff"][0]["permissions"].size(), 13u);
    ASSERT_EQ(saved["godowns"].size(), 1u);
    EXPECT_EQ(saved["godowns"][0]["id"], "gd_1");
    EXPECT_EQ(saved["godowns"][0]["name"], "Main Warehouse / Store");
    for (const char* key : {"parties", "items", "documents", "payments", "onlineOrders"}) EXPECT_TRUE(saved[key].empty()) << key;
    EXPECT_EQ(saved["settings"]["activeFirmId"], "firm_1");
    EXPECT_EQ(saved["settings"]["activeStaffId"], "staff_owner");
    // The saved text is compact.
    EXPECT_EQ(rig.saved().find('\n'), std::string::npos);
    // Parsing the saved text and dumping it again must give the same bytes, so key order, number
    // format and spacing are covered together.
    EXPECT_EQ(rig.saved(), JsonIo::dump(saved));
}

// An empty firms list is readable, so this is not the clean state: onboarding stays off and a
// different default firm is filled in. Both defaults use the id firm_1, so the name, business
// type, slug and document numbers are what tell them apart. A null staff list and a missing
// godowns list are filled in too, not refused.
TEST(StoreLoad, EmptyFirmsListLoadsTheBuiltInLoadFirm) {
    StoreRig rig(std::string(R"({"version":2,"needsOnboarding":false,"firms":[],"staff":null})"));
    rig->init();
    EXPECT_FALSE(rig->needsOnboarding());
    ASSERT_EQ(rig->firms().size(), 1u);
    const auto firm = rig->activeFirm();
    EXPECT_EQ(firm->id, "firm_1");
    EXPECT_EQ(firm->name, "My Business");
    EXPECT_EQ(firm->businessType, "Wholesale & Retail");
    EXPECT_EQ(firm->gstRegType, "Regular");
    EXPECT_EQ(firm->onlineStoreSlug, "tamberlo-store");
    // Numbering begins at 101 and 1001 here, not at 1, so using the wrong default firm shows up at
    // once.
    EXPECT_EQ(firm->nextDocNumber("saleInvoice"), "INV-0101");
    EXPECT_EQ(firm->nextDocNumber("posBill"), "POS-1001");
    EXPECT_EQ(rig->activeStaff()->id, "staff_owner");
    ASSERT_EQ(rig->godowns().size(), 1u);
    EXPECT_EQ(rig->godowns()[0]->id, "gd_1");
    // Default settings when the snapshot holds none.
    EXPECT_EQ(rig->settings().themeMode, "light");
    EXPECT_FALSE(rig->keptAsideKey());
    EXPECT_EQ(rig.notifications, 1);
}

struct VersionCase {
    const char* name;
    // Holds its own trailing comma so that it can be pasted straight after the opening brace. The
    // empty string then leaves a valid object with no version at all.
    const char* versionMember;
};
// GoogleTest prints a parameter through this operator, so a failure shows the case name and not
// the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const VersionCase& c) { return os << c.name; }
class StoreLoadVersion : public ::testing::TestWithParam<VersionCase> {};

// Versions 1 and 3 and no version load the same way. The firm name "Kept" proves the snapshot's
// own firm was loaded, since both default firms are called something else or come with another id.
TEST_P(StoreLoadVersion, VersionIsNeverRead) {
    StoreRig rig(std::string("{") + GetParam().versionMember +
                 R"("needsOnboarding":false,"firms":[{"id":"firm_9","name":"Kept"}]})");
    rig->init();
    EXPECT_EQ(rig->activeFirm()->name, "Kept");
    EXPECT_FALSE(rig->keptAsideKey());
}

// The last argument turns the case name into part of the test name, which GoogleTest requires to
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Snapshot, StoreLoadVersion,
                         ::testing::Values(VersionCase{"one", R"("version":1,)"}, VersionCase{"three", R"("version":3,)"},
                                           VersionCase{"none", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

struct UnreadableCase {
    const char* name;
    const char* text;
};
std::ostream& operator<<(std::ostream& os, const UnreadableCase& c) { return os << c.name; }
class StoreUnreadableSnapshot : public ::testing::TestWithParam<UnreadableCase> {};

// Unreadable text must lead to a usable clean state without costing the user the original. The new
// state is saved, and the old text moves to one key that starts with the snapshot key followed by
// ".unreadable-".
TEST_P(StoreUnreadableSnapshot, KeepsUnreadableSnapshotAside) {
    const std::string original = GetParam().text;
    StoreRig rig(original);
    rig->init();
    // The clean state, as on a first start...
    EXPECT_TRUE(rig->needsOnboarding());
    EXPECT_EQ(rig->activeFirm()->businessType, "Retail & Wholesale Store");
    EXPECT_EQ(rig.savedJson()["needsOnboarding"], true);
    // ...but the user's text is still there, word for word, beside the new snapshot.
    const auto aside = keysAsideOf(*rig.prefs);
    ASSERT_EQ(aside.size(), 1u);
    ASSERT_TRUE(rig->keptAsideKey());
    // The key the store reports has to be the very one found in the preferences.
    EXPECT_EQ(*rig->keptAsideKey(), aside[0]);
    EXPECT_EQ(rig.prefs->values().value(aside[0]), original);
    EXPECT_FALSE(rig->saveError());
}

// One value of the wrong type makes the whole snapshot unreadable; the rest is not loaded without
// it. So a firm name of 42 or the text "false" for a flag ends up here, while a null or missing
// list, as in the test above, is filled with defaults.
INSTANTIATE_TEST_SUITE_P(
    Snapshot, StoreUnreadableSnapshot,
    ::testing::Values(UnreadableCase{"array", "[1,2,3]"}, UnreadableCase{"not_json", "this is not json"},
                      UnreadableCase{"cut_short", R"({"firms":[{"id":"firm_1","name":"Mine"})"},
                      UnreadableCase{"one_bad_value", R"({"firms":[{"id":"firm_1","name":42}]})"},
                      UnreadableCase{"list_not_a_list", R"({"parties":{"id":"p_1"}})"},
                      UnreadableCase{"element_not_a_map", R"({"parties":["p_1"]})"},
                      UnreadableCase{"settings_not_a_map", R"({"settings":"dark"})"},
                      UnreadableCase{"flag_as_text", R"({"needsOnboarding":"false"})"}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain TEST can share this name with the fixture class because the parameterized cases run
// under the prefix "Snapshot/", which makes them a separate suite.
TEST(StoreUnreadableSnapshot, StaysUntouchedUntilItCouldBeKeptAside) {
    const std::string original = R"({"firms":[{"id":"firm_1","name":42}]})";
    StoreRig rig(original);
    // Set before init(), so the very first attempt to put the text aside fails. The original must
    // then stay under its own key, as it is the sole copy.
    rig.prefs->failWritesWith("disk full");
    rig->init();
    EXPECT_TRUE(rig->isLoaded());
    ASSERT_TRUE(rig->saveError());
    EXPECT_TRUE(rig->saveError()->contains("disk full"));
    EXPECT_EQ(rig.prefs->values().value(AppStore::snapshotKey), original);
    EXPECT_TRUE(keysAsideOf(*rig.prefs).empty());

    // A change made while the copy still can't be written must not push the original out.
    rig->skipOnboarding();
    EXPECT_EQ(rig.prefs->values().value(AppStore::snapshotKey), original);

    rig.prefs->failWritesWith({});
    // This save tries the move again. Once the original is under its new key, the old key goes
    // away and the books are written, including the onboarding change made while saving was
    // blocked.
    rig->toggleThemeMode();
    EXPECT_FALSE(rig->saveError());
    const auto aside = keysAsideOf(*rig.prefs);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(rig.prefs->values().value(aside[0]), original);
    EXPECT_FALSE(rig.prefs->values().contains(AppStore::snapshotKey));
    EXPECT_EQ(rig.savedJson()["needsOnboarding"], false);
}

// A value that can't be read is a different case from text that can't be understood: the store
// doesn't know what is there, so it neither moves it aside nor begins new books. Every save is
// held back as well, which is why skipOnboarding() leaves the error standing.
TEST(StoreUnreadableSnapshot, StoredValueThatCannotBeReadIsNeverOverwritten) {
    const std::string original = R"({"firms":[{"id":"firm_1","name":"Mine"}]})";
    StoreRig rig(original);
    rig.prefs->failReadsWith("permission denied");
    rig->init();
    EXPECT_TRUE(rig->isLoaded());
    ASSERT_TRUE(rig->saveError());
    rig->skipOnboarding();
    EXPECT_TRUE(rig->saveError());
    rig.prefs->failReadsWith({});
    EXPECT_EQ(rig.prefs->values().value(AppStore::snapshotKey), original);
    // The books were not started, so the next start moves the snapshot in.
    EXPECT_EQ(rig.saved(), "");
    // Not even one transaction may reach the books. Books that already existed would make it
    // unclear whether the snapshot still had to be moved in.
    EXPECT_EQ(rig.transactions(), 0);
}

TEST(StoreSave, FailingWriteKeepsTheChangeReportsItAndNotifies) {
    StoreRig rig;
    rig->init();
    const int before = rig.notifications;
    // Switched on after init(), so a good first save exists for the failed one to leave alone.
    rig.books->failWritesWith("No space left on device");
    rig->skipOnboarding();
    EXPECT_FALSE(rig->needsOnboarding());  // kept in memory
    EXPECT_EQ(rig.notifications, before + 1);
    ASSERT_TRUE(rig->saveError());
    EXPECT_TRUE(rig->saveError()->contains("No space left on device"));
    EXPECT_EQ(rig.savedJson()["needsOnboarding"], true);  // the old snapshot is intact

    rig.books->failWritesWith({});
    rig->setNavIndex(2);  // saves nothing, so the failure still shows
    EXPECT_TRUE(rig->saveError());
    // Toggling the theme triggers a real save, which clears the error when it succeeds.
    rig->toggleThemeMode();
    EXPECT_FALSE(rig->saveError());
    EXPECT_EQ(rig.savedJson()["needsOnboarding"], false);  // the next save carries the earlier change
}

TEST(StoreImport, TextThatCannotBeLoadedChangesNothing) {
    StoreRig rig;
    rig->init();
    rig->skipOnboarding();
    // Both counts are taken after the setup has saved and notified, so the checks below mean no
    // write and no notification from the refused imports.
    const int writes = rig.transactions();
    const int notes = rig.notifications;
    // The third text has a good firm and a party whose id is a number. It must be refused as a
    // whole, not loaded as far as the firm.
    for (const char* bad : {"not json", "[1]", R"({"firms":[{"id":"a","name":"A"}],"parties":[{"id":7}]})"}) {
        EXPECT_FALSE(rig->importBackupJson(bad)) << bad;
    }
    EXPECT_EQ(rig.transactions(), writes);
    EXPECT_EQ(rig.notifications, notes);
    EXPECT_EQ(rig->activeFirm()->id, "firm_1");
    EXPECT_FALSE(rig->needsOnboarding());
}

TEST(StoreImport, ValidSnapshotReplacesEveryListAndKeepsTheNavigationIndex) {
    StoreRig rig;
    rig->init();
    rig->setNavIndex(4);
    // The active firm is the second in the list, so picking the first by default would be noticed.
    // parties() shows just the active firm's one record (Bala), while data(), the saved books and
    // the backup all hold both.
    const bool ok = rig->importBackupJson(QString::fromUtf8(R"({"needsOnboarding":false,
        "settings":{"activeFirmId":"firm_b","themeMode":"dark"},
        "firms":[{"id":"firm_a","name":"A"},{"id":"firm_b","name":"B"}],
        "parties":[{"id":"p_1","firmId":"firm_a","name":"Asha"},{"id":"p_2","firmId":"firm_b","name":"Bala"}]})"));
    ASSERT_TRUE(ok);
    // The navigation index is not among the snapshot's keys, so an import has nothing to set it
    // from.
    EXPECT_EQ(rig->navIndex(), 4);
    EXPECT_EQ(rig->activeFirm()->name, "B");
    EXPECT_EQ(rig->data().parties.size(), 2u);
    ASSERT_EQ(rig->parties().size(), 1u);
    EXPECT_EQ(rig->parties()[0]->name, "Bala");
    EXPECT_EQ(rig.savedJson()["parties"].size(), 2u);
    EXPECT_EQ(rig->toBackupJson()["parties"].size(), 2u);
}

TEST(StoreReset, ClearingAllDataKeepsOnlyTheThemeMode) {
    // Each setting starts away from its default (dark, firm_b, bank details hidden), so the checks
    // can tell a reset value from one that was kept.
    StoreRig rig(std::string(R"({"needsOnboarding":false,"settings":{"themeMode":"dark","activeFirmId":"firm_b",
        "showBankOnInvoice":false},"firms":[{"id":"firm_b","name":"B"}],"parties":[{"id":"p_1","firmId":"firm_b"}]})"));
    rig->init();
    rig->setNavIndex(3);
    rig->clearAllToCleanSlate();
    EXPECT_TRUE(rig->needsOnboarding());
    EXPECT_EQ(rig->navIndex(), 0);
    EXPECT_EQ(rig->settings().themeMode, "dark");
    EXPECT_EQ(rig->settings().activeFirmId, "firm_1");
    EXPECT_TRUE(rig->settings().showBankOnInvoice);
    EXPECT_EQ(rig->data().parties.size(), 0u);
    EXPECT_EQ(rig.savedJson()["firms"][0]["id"], "firm_1");
}

TEST(StoreSnapshot, SnapshotTextIsTheCompactFormOfTheBackupJson) {
    // The name has a letter outside ASCII and escaped quotes, so both writers have to encode and
    // escape alike.
    StoreRig rig(std::string(R"({"firms":[{"id":"firm_a","name":"Ä \"q\""}],"parties":[{"id":"p_1","firmId":"firm_a"}]})"));
    rig->init();
    Json backup = rig->toBackupJson();
    Json text = Json::parse(rig->snapshotText());
    // Each call stamps its own time, so the stamps are blanked on both sides. What remains to
    // compare is values and key order.
    backup["exportedAt"] = text["exportedAt"] = "";
    EXPECT_EQ(JsonIo::dump(text), JsonIo::dump(backup));
    EXPECT_EQ(keysOf(backup), kSnapshotKeys);
}

TEST(StoreSnapshot, SavedBooksFollowEveryKindOfChange) {
    // Records without a date are given the current time when read, so the clock is fixed to keep
    // the values steady.
    AppClock::setForTesting([] { return DateTime::local(2026, 4, 1, 9, 30); });
    StoreRig rig(std::string(R"({"needsOnboarding":false,"firms":[{"id":"firm_1","name":"A"}],
        "cashAdjustments":[{"id":"ca_opening","firmId":"firm_1","amount":10.0},{"id":"ca_2","firmId":"firm_1"}]})"));
    rig->init();
    FirmProfile firm = *rig->activeFirm();
    firm.name = "Renamed";
    rig->saveFirm(firm);
    StaffMember member = *rig->activeStaff();
    // With a new id the copy is saved as a second staff member; with the old id it would be an
    // edit of the first.
    member.id = "staff_2";
    rig->saveStaff(member);
    rig->completeOnboarding(OnboardingDetails{});  // removes the opening cash
    // The books are changed record by record, so they could drift from memory. Comparing them with
    // a full write of the data set catches a change that was missed or left over.
    EXPECT_EQ(rig.saved(), Snapshot::writeText(rig->data(), StoreRig::savedStamp));
    // Onboarding with default details puts the default name back over "Renamed", and removes
    // ca_opening so that one of the two cash adjustments is left.
    EXPECT_EQ(rig.savedJson()["firms"][0]["name"], "My Business");
    EXPECT_EQ(rig.savedJson()["cashAdjustments"].size(), 1u);
    // The clock is shared by the whole process, and left fixed it would leak into later tests. The
    // checks above are EXPECTs, so a failed one still gets here.
    AppClock::setForTesting({});
}

TEST(StoreSnapshot, ObjectAndTextReadTheSameDataSet) {
    StoreRig rig(std::string(R"({"needsOnboarding":false,"settings":{"themeMode":"dark"},
        "firms":[{"id":"firm_a","name":"A"}],"parties":[{"id":"p_1","firmId":"firm_a","name":"Asha"}]})"));
    rig->init();
    const Json object = rig->toBackupJson();
    const DataSet fromObject = Snapshot::readDataSet(object);
    const std::string text = JsonIo::dump(object);
    // The string_view selects the overload that parses text, while the call above takes an object
    // already parsed. Both must give the same data set, compared through one fixed stamp.
    const DataSet fromText = Snapshot::readDataSet(std::string_view(text));
    const DateTime at = DateTime::local(2026, 1, 1);
    EXPECT_EQ(Snapshot::writeText(fromObject, at), Snapshot::writeText(fromText, at));
    EXPECT_EQ(fromObject.parties.size(), 1u);
    EXPECT_THROW(Snapshot::readDataSet(Json::array()), RecordReadError);
}

// The theme is read from the settings on its own, even when another part makes the snapshot
// unreadable. It survives a broken parties list or firm, but a themeMode of 7 or missing settings
// fall back to "light".
TEST(StoreUnreadableSnapshot, TheCleanStateKeepsTheThemeItsSettingsHeld) {
    for (const auto& [text, theme] : std::vector<std::pair<std::string, std::string>>{
             {R"({"settings":{"themeMode":"dark"},"parties":{"id":"p_1"}})", "dark"},
             {R"({"settings":{"themeMode":"dark"},"firms":[{"id":"firm_1","name":42}]})", "dark"},
             {R"({"settings":{"themeMode":7},"parties":{"id":"p_1"}})", "light"},
             {R"({"parties":{"id":"p_1"}})", "light"}}) {
        StoreRig rig(text);
        rig->init();
        EXPECT_TRUE(rig->needsOnboarding()) << text;
        EXPECT_EQ(rig->settings().themeMode.toStdString(), theme) << text;
    }
}

// A failed import behaves differently from a failed save of a small change, which stays in memory
// and notifies. Here the data in memory goes back to what it was, nobody is notified, and false is
// returned along with the save error.
TEST(StoreImport, WhenTheBooksDoNotTakeItTheImportSaysSoAndNothingChanges) {
    StoreRig rig;
    rig->init();
    rig->skipOnboarding();
    const std::string before = rig.saved();
    const int notes = rig.notifications;
    rig.books->failWritesWith("disk full");
    EXPECT_FALSE(rig->importBackupJson(R"({"firms":[{"id":"firm_9","name":"Meera Textiles"}]})"));
    EXPECT_EQ(rig.notifications, notes);
    EXPECT_EQ(rig->activeFirm()->id, "firm_1");
    ASSERT_TRUE(rig->saveError());
    EXPECT_TRUE(rig->saveError()->contains("disk full"));
    rig.books->failWritesWith({});
    EXPECT_EQ(rig.saved(), before);
    // The next change saves the books as they were, not the refused import.
    rig->toggleThemeMode();
    EXPECT_EQ(rig.savedJson()["firms"][0]["id"], "firm_1");
}

namespace {
// Starts with a firm and a party of its own, so a replacement has something to lose and a backup
// copy is due. The folder for that copy is set before init().
struct ReplaceRig : StoreRig {
    QTemporaryDir dir;
    ReplaceRig() : StoreRig(std::string(R"({"needsOnboarding":false,"firms":[{"id":"firm_1","name":"Ravi Stores"}],
        "parties":[{"id":"p_1","firmId":"firm_1","name":"Asha"}]})")) {
        store->setSafetyBackupFolder(dir.filePath("backups"));
        store->init();
    }
    // The result has three states. An empty outer optional means no answer came within 10 seconds,
    // an empty inner one means success, and a filled inner one holds the failure text. The text
    // must be a valid backup, since readBackup() throws otherwise.
    std::optional<std::optional<QString>> replace(const std::string& text) {
        std::optional<std::optional<QString>> result;
        store->replaceDataSet(BackupFileService::readBackup(text).data, [&](std::optional<QString> failure) { result = failure; });
        EXPECT_TRUE(store->isReplacing() || result);
        // qWaitFor() runs the event loop while it waits, which the callback needs in order to be
        // delivered.
        QTest::qWaitFor([&] { return result.has_value(); }, 10000);
        return result;
    }
};
// Its ids differ from the firm_1 and p_1 that ReplaceRig starts with, so a leftover record can't
// pass for a new one.
const char* kMeera = R"({"firms":[{"id":"firm_9","name":"Meera Textiles"}],"parties":[{"id":"p_9","firmId":"firm_9","name":"Gopal"}]})";
}  // namespace

TEST(StoreReplace, WritesTheNewBooksOffTheStoreThreadKeepingACopyFirst) {
    ReplaceRig rig;
    const int notes = rig.notifications;
    bool answered = false;
    rig->replaceDataSet(BackupFileService::readBackup(kMeera).data, [&](std::optional<QString> failure) {
        EXPECT_FALSE(failure);
        answered = true;
    });
    // The answer comes through the event loop, once the worker is done.
    EXPECT_FALSE(answered);
    EXPECT_TRUE(rig->isReplacing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 10000));
    EXPECT_FALSE(rig->isReplacing());
    EXPECT_EQ(rig->activeFirm()->name, "Meera Textiles");
    EXPECT_EQ(rig.savedJson()["parties"][0]["name"], "Gopal");
    // The whole replacement counts as one change to listeners, however many records it swaps.
    EXPECT_EQ(rig.notifications, notes + 1);
    ASSERT_TRUE(rig->lastSafetyBackup());
    QFile kept(*rig->lastSafetyBackup());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // Asha exists in the old data alone, so finding her proves the copy was taken of the books
    // before they were replaced.
    EXPECT_TRUE(kept.readAll().contains("Asha"));
}

TEST(StoreReplace, ASaveAskedForMeanwhileWaitsAndBelongsToTheReplacedBooks) {
    ReplaceRig rig;
    bool answered = false;
    rig->replaceDataSet(BackupFileService::readBackup(kMeera).data, [&](std::optional<QString>) { answered = true; });
    // This party comes from the books on their way out. If the waiting save were applied to the
    // new ones there would be two parties; the checks expect one, Gopal.
    Party p = *rig->parties()[0];
    p.name = "Changed meanwhile";
    rig->saveParty(p);  // waits for the restore instead of writing beside it
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 10000));
    EXPECT_EQ(rig->data().parties.size(), 1u);
    EXPECT_EQ(rig->data().parties[0]->name, "Gopal");
    EXPECT_EQ(rig.savedJson()["parties"][0]["name"], "Gopal");
}

TEST(StoreReplace, BooksThatDoNotTakeItLeaveEverythingAsItWas) {
    ReplaceRig rig;
    const std::string before = rig.saved();
    const int notes = rig.notifications;
    rig.books->failWritesWith("disk full");
    const auto result = rig.replace(kMeera);
    ASSERT_TRUE(result);
    ASSERT_TRUE(*result);
    // The message is a fixed opening followed by the error the books gave, so the cause reaches
    // the user.
    EXPECT_EQ(**result, "Could not save your data: disk full");
    EXPECT_EQ(rig.notifications, notes);
    EXPECT_EQ(rig->activeFirm()->name, "Ravi Stores");
    rig.books->failWritesWith({});
    EXPECT_EQ(rig.saved(), before);
}

TEST(StoreReplace, NothingLocalToLoseKeepsNoCopy) {
    StoreRig rig;
    QTemporaryDir dir;
    // The folder is set, so the missing copy below is down to the clean state having nothing of
    // the user's in it, not to having no place to put one.
    rig->setSafetyBackupFolder(dir.filePath("backups"));
    rig->init();
    bool answered = false;
    rig->replaceDataSet(BackupFileService::readBackup(kMeera).data, [&](std::optional<QString>) { answered = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 10000));
    EXPECT_FALSE(rig->lastSafetyBackup());
    EXPECT_EQ(rig->activeFirm()->name, "Meera Textiles");
}
