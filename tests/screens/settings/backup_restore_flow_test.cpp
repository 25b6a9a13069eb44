/*
 * Checks the path by which a backup replaces the books: a text or file is first prepared, which
 * yields either contents or a failure message, and only prepared contents are handed to a step
 * that changes the store. Each test builds its own store with one firm and one party, and a
 * temporary folder for safety copies. Steps answer through a callback, so the rig waits for the
 * message before the test looks at the data. The recurring rule is that the old data is kept as a
 * file before anything is replaced, and that a refusal leaves the store as it was.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "screens/settings/backup_restore_flow.h"
#include "state/doubles/store_rig.h"

namespace {
// The two data sets share no names: "Asha" marks the data a test starts with and "Gopal" the data
// coming in, so a search for a name tells which set a file or store holds.
const char* kBooks = R"({"needsOnboarding":false,"firms":[{"id":"firm_1","name":"Ravi Stores"}],
    "parties":[{"id":"p_1","firmId":"firm_1","name":"Asha"}]})";
// Items and documents are empty, which is where the "0 items, 0 bills" of the restore message
// comes from.
const char* kOther = R"({"version":2,"needsOnboarding":false,"firms":[{"id":"firm_9","name":"Meera Textiles"}],
    "items":[],"documents":[],"parties":[{"id":"p_9","firmId":"firm_9","name":"Gopal"}]})";

// The temporary directory is a member of this struct, so it exists only once StoreRig is built.
// The constructor body can therefore point the store at it, and does so before init.
struct FlowRig : StoreRig {
    QTemporaryDir dir;
    FlowRig() : StoreRig(std::string(kBooks)) {
        store->setSafetyBackupFolder(dir.filePath("backups"));
        store->init();
    }
    // Runs one step and waits for its message.
    QString finish(void (*step)(AppStore&, std::shared_ptr<BackupContents>, std::function<void(const QString&)>),
                   const BackupRestoreFlow::Prepared& prepared) {
        // Optional, so that an empty message still counts as an answer.
        std::optional<QString> message;
        step(*store, prepared.contents, [&](const QString& m) { message = m; });
        // Waiting runs the event loop, which lets a callback posted from elsewhere arrive. After
        // ten seconds without one the result is "(no answer)", which matches no expected text.
        QTest::qWaitFor([&] { return message.has_value(); }, 10000);
        return message.value_or(QStringLiteral("(no answer)"));
    }
    // A folder that was never created lists as empty, so this also serves for "no copy was made".
    QStringList kept() const { return QDir(dir.filePath("backups")).entryList({"*.json"}, QDir::Files); }
    // Needs a safety copy to have been made, since the path is dereferenced. An unreadable file
    // gives an empty string.
    QString keptText() const {
        QFile f(*store->lastSafetyBackup());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};
}  // namespace

// A list is valid JSON, so it passes parsing and fails on its shape. No store is needed for this,
// which is why it can come before the user is asked to confirm.
TEST(BackupRestoreFlow, AJsonListFailsBeforeTheConfirmation) {
    const auto prepared = BackupRestoreFlow::prepare(QStringLiteral("[1,2,3]"));
    EXPECT_FALSE(prepared.contents);
    EXPECT_EQ(prepared.failure, "Restore failed: Backup file must be a JSON object.");
}

TEST(BackupRestoreFlow, RestoringAFileKeepsTheOldDataAndReportsWhatCameIn) {
    FlowRig rig;
    const auto prepared = BackupRestoreFlow::prepare(QString::fromUtf8(kOther));
    ASSERT_TRUE(prepared.contents);
    const QString message = rig.finish(BackupRestoreFlow::restore, prepared);
    // Only the start is compared, because the rest of the message varies with where the copy was
    // put.
    EXPECT_TRUE(message.startsWith("Restored Meera Textiles (0 items, 0 bills)!\nThe previous data was kept as "))
        << message.toStdString();
    EXPECT_EQ(rig->activeFirm()->name, "Meera Textiles");
    EXPECT_TRUE(rig.keptText().contains("Asha"));
    // Nobody is signed in here, so the restored data must not be sent to the cloud.
    EXPECT_TRUE(rig.cloud->calls.filter("push").isEmpty());
}

TEST(BackupRestoreFlow, RestoringWhileSignedInPushesAtOnce) {
    FlowRig rig;
    // Both are set before the restore, so the step finds a signed-in user. The message then
    // changes and exactly one push is recorded.
    rig.cloud->initialized = true;
    rig.cloud->user = CloudUser{"user-1", "ravi@example.in"};
    const auto prepared = BackupRestoreFlow::prepare(QString::fromUtf8(kOther));
    const QString message = rig.finish(BackupRestoreFlow::restore, prepared);
    EXPECT_TRUE(message.startsWith("Restored Meera Textiles (0 items, 0 bills) & synced live!"));
    EXPECT_EQ(rig.cloud->calls.filter("push").size(), 1);
}

TEST(BackupRestoreFlow, AnInvalidPasteChangesNothing) {
    // The texts fail at different depths: nothing at all, not JSON, JSON of the wrong shape, and
    // an object whose firm has a number for its id. A paste gives one message for all four.
    for (const char* text : {"", "not json", "[1]", R"({"firms":[{"id":5}]})"}) {
        FlowRig rig;
        const std::string before = rig.saved();
        const auto prepared = BackupRestoreFlow::preparePaste(QString::fromUtf8(text));
        EXPECT_FALSE(prepared.contents) << text;
        EXPECT_EQ(prepared.failure, "Invalid JSON backup format.") << text;
        EXPECT_EQ(rig.saved(), before) << text;
        EXPECT_TRUE(rig.kept().isEmpty()) << text;
    }
}

TEST(BackupRestoreFlow, CopiedJsonPastedBackRestoresTheSameData) {
    FlowRig rig;
    const QString copied = QString::fromStdString(JsonIo::dump(rig->toBackupJson(), 2));
    // A copy of the party is edited, so the change reaches the store only through saveParty. The
    // text copied beforehand still says "Asha".
    Party p = *rig->parties()[0];
    p.name = "Changed";
    rig->saveParty(p);
    // Blanks and a line break around the text must not matter. The safety copy holds the state
    // just before the restore, hence "Changed".
    const auto prepared = BackupRestoreFlow::preparePaste("  " + copied + "\n");
    ASSERT_TRUE(prepared.contents);
    const QString message = rig.finish(BackupRestoreFlow::paste, prepared);
    EXPECT_TRUE(message.startsWith("Backup restored successfully!\nThe previous data was kept as ")) << message.toStdString();
    EXPECT_EQ(rig->parties()[0]->name, "Asha");
    EXPECT_TRUE(rig.keptText().contains("Changed"));
}

TEST(BackupRestoreFlow, ADeeplyNestedTextIsRefusedByEveryReader) {
    FlowRig rig;
    // The brackets balance, so the text is well-formed JSON nested 200,000 levels deep, at which a
    // reader that recurses once per level could exhaust its stack. Every way in has to answer with
    // a failure: text, paste, direct import and file.
    const std::string deep = R"({"firms":[{"id":"f","name":)" + std::string(200000, '[') + std::string(200000, ']') + "}]}";
    ASSERT_GT(deep.size(), 400000u);
    const QString text = QString::fromStdString(deep);
    EXPECT_TRUE(BackupRestoreFlow::prepare(text).failure.startsWith("Restore failed: "));
    EXPECT_EQ(BackupRestoreFlow::preparePaste(text).failure, "Invalid JSON backup format.");
    EXPECT_FALSE(rig->importBackupJson(text));
    QFile file(rig.dir.filePath("deep.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(deep.data(), qint64(deep.size()));
    // Closed before it is read back, so that buffered bytes are on disk.
    file.close();
    EXPECT_TRUE(BackupRestoreFlow::prepareFile(file.fileName()).failure.startsWith("Restore failed: "));
    EXPECT_EQ(rig->activeFirm()->name, "Ravi Stores");
    EXPECT_TRUE(rig.kept().isEmpty());
}

TEST(BackupRestoreFlow, ARestoreTheBooksRefuseSaysSoInsteadOfRestored) {
    FlowRig rig;
    // The contents are fine and only the write fails, so the error appears in the step's message
    // and not in the prepared failure. A restore puts "Restore failed: " before it, while a paste
    // shows the bare error.
    rig.books->failWritesWith("disk full");
    const QString message = rig.finish(BackupRestoreFlow::restore, BackupRestoreFlow::prepare(QString::fromUtf8(kOther)));
    EXPECT_EQ(message, "Restore failed: Could not save your data: disk full");
    EXPECT_EQ(rig->activeFirm()->name, "Ravi Stores");
    const QString pasted = rig.finish(BackupRestoreFlow::paste, BackupRestoreFlow::preparePaste(QString::fromUtf8(kOther)));
    EXPECT_EQ(pasted, "Could not save your data: disk full");
}

TEST(BackupRestoreFlow, ClearingAllKeepsACopyFirst) {
    FlowRig rig;
    // An empty string means success, and the result is there on return, without waiting for a
    // callback.
    EXPECT_EQ(BackupRestoreFlow::clearAll(*rig), "");
    EXPECT_TRUE(rig->needsOnboarding());
    EXPECT_TRUE(rig->data().parties.empty());
    EXPECT_TRUE(rig.keptText().contains("Asha"));
}

TEST(BackupRestoreFlow, WhenNoCopyCanBeKeptNothingIsReplaced) {
    FlowRig rig;
    // An empty regular file stands where a parent folder would have to be, so creating
    // "blocked/backups" fails on the file system itself.
    QFile blocker(rig.dir.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    rig->setSafetyBackupFolder(rig.dir.filePath("blocked/backups"));  // under a file: cannot be made
    EXPECT_TRUE(BackupRestoreFlow::clearAll(*rig).startsWith("Could not keep a copy of the current data first"));
    // The one party is still there. The paste and the restore below must stop at the same point,
    // so all three run on the same unchanged data.
    EXPECT_EQ(rig->data().parties.size(), 1u);
    EXPECT_TRUE(rig.finish(BackupRestoreFlow::paste, BackupRestoreFlow::preparePaste(QString::fromUtf8(kOther)))
                    .startsWith("Could not keep a copy"));
    EXPECT_TRUE(rig.finish(BackupRestoreFlow::restore, BackupRestoreFlow::prepare(QString::fromUtf8(kOther)))
                    .startsWith("Restore failed: Could not keep a copy"));
    EXPECT_EQ(rig->activeFirm()->name, "Ravi Stores");
}
