#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "screens/settings/backup_restore_flow.h"
#include "state/doubles/store_rig.h"

namespace {
const char* kBooks = R"({"needsOnboarding":false,"firms":[{"id":"firm_1","name":"Ravi Stores"}],
    "parties":[{"id":"p_1","firmId":"firm_1","name":"Asha"}]})";
const char* kOther = R"({"version":2,"needsOnboarding":false,"firms":[{"id":"firm_9","name":"Meera Textiles"}],
    "items":[],"documents":[],"parties":[{"id":"p_9","firmId":"firm_9","name":"Gopal"}]})";

struct FlowRig : StoreRig {
    QTemporaryDir dir;
    FlowRig() : StoreRig(std::string(kBooks)) {
        store->setSafetyBackupFolder(dir.filePath("backups"));
        store->init();
    }
    QString keptText() const {
        QFile f(*store->lastSafetyBackup());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};
}  // namespace

TEST(BackupRestoreFlow, AJsonListFailsBeforeTheConfirmation) {
    const auto prepared = BackupRestoreFlow::prepare("[1,2,3]");
    EXPECT_FALSE(prepared.preview);
    EXPECT_EQ(prepared.failure, "Restore failed: Backup file must be a JSON object.");
}

TEST(BackupRestoreFlow, RestoringAFileKeepsTheOldDataAndReportsWhatCameIn) {
    FlowRig rig;
    const auto prepared = BackupRestoreFlow::prepare(kOther);
    ASSERT_TRUE(prepared.preview);
    const QString message = BackupRestoreFlow::restore(*rig, *prepared.preview, kOther);
    EXPECT_TRUE(message.startsWith("Restored Meera Textiles (0 items, 0 bills)!\nThe previous data was kept as "))
        << message.toStdString();
    EXPECT_EQ(rig->activeFirm()->name, "Meera Textiles");
    EXPECT_TRUE(rig.keptText().contains("Asha"));
    EXPECT_TRUE(rig.cloud->calls.filter("push").isEmpty());
}

TEST(BackupRestoreFlow, RestoringWhileSignedInPushesAtOnce) {
    FlowRig rig;
    rig.cloud->initialized = true;
    rig.cloud->user = CloudUser{"user-1", "ravi@example.in"};
    const auto prepared = BackupRestoreFlow::prepare(kOther);
    const QString message = BackupRestoreFlow::restore(*rig, *prepared.preview, kOther);
    EXPECT_TRUE(message.startsWith("Restored Meera Textiles (0 items, 0 bills) & synced live!"));
    EXPECT_EQ(rig.cloud->calls.filter("push").size(), 1);
}

TEST(BackupRestoreFlow, AnInvalidPasteChangesNothing) {
    for (const char* text : {"", "not json", "[1]", R"({"firms":[{"id":5}]})"}) {
        FlowRig rig;
        const std::string before = rig.saved();
        EXPECT_EQ(BackupRestoreFlow::paste(*rig, text), "Invalid JSON backup format.") << text;
        EXPECT_EQ(rig.saved(), before) << text;
        EXPECT_EQ(rig->data().parties.size(), 1u);
    }
}

TEST(BackupRestoreFlow, CopiedJsonPastedBackRestoresTheSameData) {
    FlowRig rig;
    const QString copied = QString::fromStdString(JsonIo::dump(rig->toBackupJson(), 2));
    Party p = *rig->parties()[0];
    p.name = "Changed";
    rig->saveParty(p);
    const QString message = BackupRestoreFlow::paste(*rig, "  " + copied + "\n");
    EXPECT_TRUE(message.startsWith("Backup restored successfully!\nThe previous data was kept as "));
    EXPECT_EQ(rig->parties()[0]->name, "Asha");
    EXPECT_TRUE(rig.keptText().contains("Changed"));
}

TEST(BackupRestoreFlow, ClearingAllKeepsACopyFirst) {
    FlowRig rig;
    EXPECT_EQ(BackupRestoreFlow::clearAll(*rig), "");
    EXPECT_TRUE(rig->needsOnboarding());
    EXPECT_TRUE(rig->data().parties.empty());
    EXPECT_TRUE(rig.keptText().contains("Asha"));
}

TEST(BackupRestoreFlow, WhenNoCopyCanBeKeptNothingIsReplaced) {
    FlowRig rig;
    QFile blocker(rig.dir.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    rig->setSafetyBackupFolder(rig.dir.filePath("blocked/backups"));  // under a file: cannot be made
    EXPECT_TRUE(BackupRestoreFlow::clearAll(*rig).startsWith("Could not keep a copy of the current data first"));
    EXPECT_EQ(rig->data().parties.size(), 1u);
    EXPECT_TRUE(BackupRestoreFlow::paste(*rig, kOther).startsWith("Could not keep a copy"));
    EXPECT_EQ(rig->activeFirm()->name, "Ravi Stores");
}
