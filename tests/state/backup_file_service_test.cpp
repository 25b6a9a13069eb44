/*
 * Exercises BackupFileService, from naming a backup and writing it to disk to reading one back and
 * describing it to the user, and checks the indented snapshot writer that makes the file's text. A
 * file is read in two steps: readBackupFile() fetches the bytes, and readBackup() checks them and
 * returns a preview together with the data set. inspectBackupJson() takes text and gives the
 * preview alone. Reading problems are thrown as BackupFormatError, while writing reports through
 * ok() and error on the BackupWrite it returns. Tests that touch the disk use their own temporary
 * folder, and fixed times keep the names and texts predictable.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "state/backup_file_service.h"
#include "state/snapshot.h"
#include "utils/json_io.h"
#include "utils/app_formatters.h"

namespace {
// Made when asked: the zone the tests run in is set only once main starts.
DateTime at1405() { return DateTime::local(2026, 12, 18, 14, 5, 30); }

struct NameCase {
    const char* firm;
    const char* expected;
};
}  // namespace

TEST(BackupFileName, FollowsTheFirmPartAndStampRule) {
    // Letters are lowered, other runs become one hyphen, the ends are trimmed, and the result is
    // cut to 24 characters: "sri-lakshmi-venkateswara" is exactly 24. Trimming comes before the
    // cut, so a cut just after a hyphen leaves it in place and the stamp's own hyphen makes two. A
    // name with no Latin letters leaves nothing, and the firm part is dropped as for an empty
    // name.
    const NameCase cases[] = {
        {"Sri Lakshmi Venkateswara Book Depot", "Tamberlo-Backup-sri-lakshmi-venkateswara-2026-12-18_1405.json"},
        {"श्री गणेश ट्रेडर्स", "Tamberlo-Backup-2026-12-18_1405.json"},
        {"", "Tamberlo-Backup-2026-12-18_1405.json"},
        {"  Ravi & Sons, Pune!  ", "Tamberlo-Backup-ravi-sons-pune-2026-12-18_1405.json"},
        // The cut lands on a hyphen and keeps it.
        {"Abcdefghij Klmnopqrstuv Wxyz", "Tamberlo-Backup-abcdefghij-klmnopqrstuv--2026-12-18_1405.json"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BackupFileService::buildBackupFileName(QString::fromUtf8(c.firm), at1405()).toStdString(), std::string(c.expected))
            << c.firm;
}

TEST(BackupFileKeptCopy, TwoInOneMinuteBothStayReadableByTheUserAlone) {
    QTemporaryDir dir;
    // The folder does not exist yet, so the first keepCopy() has to create it, and with private
    // permissions (checked at the end).
    const QString folder = dir.filePath("backups");
    const BackupWrite first = BackupFileService::keepCopy(folder, "Ravi Stores", "{\"a\":1}", at1405());
    // The stamp in the name stops at the minute: 14:05:30 becomes 1405. A second copy in that
    // minute would get the same name, so it takes the suffix "-2" and the first stays untouched.
    const BackupWrite second = BackupFileService::keepCopy(folder, "Ravi Stores", "{\"a\":2}", at1405());
    ASSERT_TRUE(first.ok()) << first.error.toStdString();
    ASSERT_TRUE(second.ok()) << second.error.toStdString();
    EXPECT_NE(first.path, second.path);
    EXPECT_EQ(QFileInfo(first.path).fileName(), "Tamberlo-Backup-ravi-stores-2026-12-18_1405.json");
    EXPECT_EQ(QFileInfo(second.path).fileName(), "Tamberlo-Backup-ravi-stores-2026-12-18_1405-2.json");
    QFile a(first.path), b(second.path);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), "{\"a\":1}");
    EXPECT_EQ(b.readAll(), "{\"a\":2}");
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Qt can also report the current user's own access through the User flags, so these are masked
    // out before comparing with the owner's.
    EXPECT_EQ(QFile::permissions(first.path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), owner);
    EXPECT_FALSE(QFile::permissions(second.path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
    EXPECT_FALSE(QFile::permissions(folder) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther));
}

TEST(BackupFileKeptCopy, KeepsOnlyTheLastFew) {
    QTemporaryDir dir;
    QStringList paths;
    // Each copy is a minute later than the one before, so the names differ and sort by age. Three
    // more than the limit are made, and the newest must be among those left.
    for (int i = 0; i < BackupFileService::keptCopies + 3; ++i)
        paths << BackupFileService::keepCopy(dir.path(), "Ravi", "{}", DateTime::local(2026, 12, 18, 14, 5 + i)).path;
    const QStringList left = QDir(dir.path()).entryList({"*.json"}, QDir::Files);
    EXPECT_EQ(left.size(), BackupFileService::keptCopies);
    EXPECT_TRUE(QFile::exists(paths.last()));
}

TEST(BackupFileDownload, WritesAtomicallyReplacingAndPrivate) {
    QTemporaryDir dir;
    const QString path = dir.filePath("mine.json");
    ASSERT_TRUE(BackupFileService::writeAtomically(path, "old").ok());
    // Opens the old file to others on purpose. The second write must end up private and not take
    // over the permissions of the file it replaces.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    ASSERT_TRUE(BackupFileService::writeAtomically(path, "new").ok());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "new");
    EXPECT_FALSE(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
}

TEST(BackupPreview, CountsAndNamesWhatTheFileHolds) {
    // Empty objects are enough here, because the preview counts list entries and does not need
    // complete records.
    const BackupPreview p = BackupFileService::inspectBackupJson(
        R"({"exportedAt":"2026-12-18T14:05:00.000","firms":[{"name":"Ravi Stores"}],"items":[{},{}],)"
        R"("parties":[{}],"documents":[{},{},{}],"payments":[]})");
    EXPECT_EQ(p.businessName, "Ravi Stores");
    EXPECT_EQ(p.itemCount, 2);
    EXPECT_EQ(p.partyCount, 1);
    EXPECT_EQ(p.documentCount, 3);
    EXPECT_EQ(p.paymentCount, 0);
    // 14:05 is shown on a 12-hour clock as 02:05 PM.
    const QString saved = QStringLiteral("18 Dec 26, 02:05 PM");
    EXPECT_EQ(BackupFileService::savedTimeText(p), saved);
    // The two flags choose the closing sentence. With the second alone it mentions syncing to
    // connected devices, but with both set the first wins and syncing isn't mentioned.
    EXPECT_EQ(BackupFileService::restoreConfirmationText("b.json", p, false, false),
              "File: b.json\nBusiness: Ravi Stores\nRecords: 2 items • 1 parties • 3 bills • 0 payments\n"
              "Saved: " + saved + "\n\nThis will replace current local data.");
    EXPECT_TRUE(BackupFileService::restoreConfirmationText("b.json", p, false, true)
                    .endsWith("This will replace current local data and sync live to all connected devices."));
    EXPECT_TRUE(BackupFileService::restoreConfirmationText("b.json", p, true, true)
                    .endsWith("\n\nThis will restore all your business data immediately."));
    EXPECT_EQ(BackupFileService::restoredMessage(p, false), "Restored Ravi Stores (2 items, 3 bills)!");
    EXPECT_EQ(BackupFileService::restoredMessage(p, true), "Restored Ravi Stores (2 items, 3 bills) & synced live!");
}

// A backup with parts missing is still accepted. An exportedAt that isn't a date, such as "soon",
// counts as unknown and is no reason to refuse the file.
TEST(BackupPreview, MissingPartsGiveTheDefaults) {
    const BackupPreview p = BackupFileService::inspectBackupJson(R"({"firms":[]})");
    EXPECT_EQ(p.businessName, "My Business");
    EXPECT_EQ(p.itemCount, 0);
    EXPECT_EQ(BackupFileService::savedTimeText(p), "Unknown date");
    EXPECT_EQ(BackupFileService::savedTimeText(BackupFileService::inspectBackupJson(R"({"exportedAt":"soon"})")),
              "Unknown date");
}

TEST(BackupPreview, RefusesWhatIsNotABackupObject) {
    struct Case {
        const char* text;
        const char* message;  // empty: any message
    };
    // The exact message is checked for valid JSON that is not an object. Where the syntax or a
    // list's type is wrong, the exception type is what counts and the wording is left open.
    const Case cases[] = {{"[1,2]", "Backup file must be a JSON object."},
                          {"\"text\"", "Backup file must be a JSON object."},
                          {"{not json", ""},
                          {R"({"items":{}})", ""},
                          {R"({"firms":"Ravi"})", ""}};
    for (const auto& c : cases) {
        try {
            (void)BackupFileService::inspectBackupJson(c.text);
            // Reached when nothing was thrown, which without this line would pass unnoticed.
            ADD_FAILURE() << c.text;
        } catch (const BackupFormatError& e) {
            if (*c.message) {
                EXPECT_STREQ(e.what(), c.message);
            }
        }
    }
}

namespace {
// A firm name nested 200,000 lists deep: about 400 KB that a recursive reader cannot survive.
std::string deeplyNested() {
    // The brackets balance, so the syntax is valid and a check for well-formed JSON alone would
    // let it through.
    return R"({"firms":[{"id":"f","name":)" + std::string(200000, '[') + std::string(200000, ']') + "}]}";
}
}  // namespace

TEST(BackupRead, ADeeplyNestedTextIsRefusedNotFollowed) {
    try {
        (void)BackupFileService::readBackup(deeplyNested());
        ADD_FAILURE() << "read";
    } catch (const BackupFormatError& e) {
        EXPECT_FALSE(std::string(e.what()).empty());
    }
    // The preview reader gets the same text, since it may be the first to meet a file the user
    // picked.
    EXPECT_THROW((void)BackupFileService::inspectBackupJson(QString::fromStdString(deeplyNested())), BackupFormatError);
}

TEST(BackupRead, TheWholeFileIsCheckedBeforeAnythingIsShown) {
    struct Case {
        const char* name;
        std::string text;
    };
    // In "bad_unread_member" the fault sits under a key that isn't one of the snapshot's, so parts
    // that aren't used are still checked. The length 17 counts 12 characters of JSON, the NUL and
    // the 4 letters of "junk"; without it the string would end at the NUL and hold valid JSON. The
    // byte E0 opens a three-byte UTF-8 sequence that "vi" does not continue.
    const Case refused[] = {
        {"wrong_typed_field", R"({"firms":[{"id":"f","name":"A"}],"parties":[{"id":7}]})"},
        {"record_not_a_map", R"({"documents":[1]})"},
        {"invalid_utf8", "{\"firms\":[{\"name\":\"R\xE0vi\"}]}"},
        {"junk_after_a_nul", std::string("{\"firms\":[]}\0junk", 17)},
        {"text_after", R"({"firms":[]} {})"},
        {"bad_unread_member", R"({"firms":[],"later":[1 2]})"},
        {"settings_not_a_map", R"({"settings":[]})"},
    };
    for (const auto& c : refused) EXPECT_THROW((void)BackupFileService::readBackup(c.text), BackupFormatError) << c.name;
    // White space around the object is allowed, and exportedAt may come after the lists, so key
    // order doesn't matter when reading.
    const BackupContents read = BackupFileService::readBackup(
        " \n{\"firms\":[{\"id\":\"f\",\"name\":\"Ravi\"}],\"parties\":[{\"id\":\"p\",\"firmId\":\"f\",\"name\":\"Asha\"}],"
        "\"exportedAt\":\"2026-12-18T14:05:00.000\"}\r\n");
    EXPECT_EQ(read.preview.businessName, "Ravi");
    EXPECT_EQ(read.preview.partyCount, 1);
    EXPECT_TRUE(read.preview.exportedAt);
    ASSERT_EQ(read.data.parties.size(), 1u);
    EXPECT_EQ(read.data.parties[0]->name, "Asha");
}

TEST(BackupRead, AFileMayStartWithAByteOrderMark) {
    QTemporaryDir dir;
    QFile f(dir.filePath("b.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xEF\xBB\xBF{\"firms\":[{\"name\":\"Ravi\"}]}");
    // Closing flushes the bytes to disk before the file is read by name.
    f.close();
    const QByteArray bytes = BackupFileService::readBackupFile(f.fileName());
    EXPECT_EQ(BackupFileService::readBackup(std::string_view(bytes.constData(), std::size_t(bytes.size()))).preview.businessName,
              "Ravi");
    // A file that can't be opened throws the same type as bad content, so a caller needs one
    // handler for both.
    EXPECT_THROW((void)BackupFileService::readBackupFile(dir.filePath("missing.json")), BackupFormatError);
}

TEST(BackupWriteText, TheIndentedTextIsTheBackupFileForm) {
    // Picked for the places where two writers could differ: escaped quotes and a line break, a
    // nested map, a list inside a record, and a party with little more than an id.
    const BackupContents read = BackupFileService::readBackup(
        R"({"settings":{"themeMode":"dark"},"firms":[{"id":"f","name":"Ravi \"&\" Sons\nline"}],)"
        R"("parties":[{"id":"p","firmId":"f","customFields":{"a":"b"}},{"id":"q"}],"documents":[{"id":"d","items":[{"id":"l"}]}]})");
    const DateTime at = DateTime::local(2026, 12, 18, 14, 5);
    // One side writes the text directly, the other builds a Json object and dumps it with an
    // indent of 2. They must match byte for byte, which is why both get the same stamp.
    EXPECT_EQ(Snapshot::writeIndentedText(read.data, at), JsonIo::dump(Snapshot::toJson(read.data, at), 2));
    // An empty data set covers how empty lists are laid out.
    const DataSet empty;
    EXPECT_EQ(Snapshot::writeIndentedText(empty, at), JsonIo::dump(Snapshot::toJson(empty, at), 2));
}
