/*
 * Exercises a store that keeps each key's text in a file of that name inside one folder, using
 * real files in a temporary folder made for each test. Writes and renames answer with an optional
 * error, so an empty answer means success and ASSERT_FALSE is the check for it. Reads answer with
 * a status of Found, Missing or Failed, and the text counts only when it is Found.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/file_preferences_store.h"

namespace {
// The marker makes a file that cannot be opened differ from one that is empty.
std::string fileText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<unreadable>";
    return f.readAll().toStdString();
}
}  // namespace

TEST(FilePreferencesStore, KeepsOneFilePerKeyAndReadsItBack) {
    QTemporaryDir dir;
    FilePreferencesStore prefs(dir.filePath("data/Tamberlo"));
    EXPECT_EQ(prefs.read("tamberlo_public_db_v2").status, PreferencesRead::Status::Missing);

    // The temporary folder starts out without data/Tamberlo, so the store has to make both levels
    // itself.
    ASSERT_FALSE(prefs.write("tamberlo_public_db_v2", "{\"version\":2,\"name\":\"\u0C24\u0C46\"}"));
    const auto read = prefs.read("tamberlo_public_db_v2");
    ASSERT_EQ(read.status, PreferencesRead::Status::Found);
    EXPECT_EQ(read.text, "{\"version\":2,\"name\":\"\u0C24\u0C46\"}");
    EXPECT_EQ(fileText(dir.filePath("data/Tamberlo/tamberlo_public_db_v2")), read.text);

    ASSERT_FALSE(prefs.write("tamberlo_public_db_v2", "second"));
    EXPECT_EQ(prefs.read("tamberlo_public_db_v2").text, "second");
    // Nothing but the value itself is left behind.
    EXPECT_EQ(QDir(dir.filePath("data/Tamberlo")).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(FilePreferencesStore, FailedWriteReportsAndLeavesTheOldValue) {
    QTemporaryDir dir;
    FilePreferencesStore prefs(dir.path());
    // A good write first shows that the folder itself takes files, so the later failure comes from
    // the one blocked name.
    ASSERT_FALSE(prefs.write("other", "kept"));
    // A folder where the file should go: the replacement cannot be renamed into place.
    ASSERT_TRUE(QDir(dir.path()).mkdir("tamberlo_public_db_v2"));
    const auto error = prefs.write("tamberlo_public_db_v2", "new text");
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->isEmpty());
    EXPECT_EQ(prefs.read("other").text, "kept");
}

TEST(FilePreferencesStore, FolderThatCannotBeMadeIsAFailureNotASuccess) {
    QTemporaryDir dir;
    QFile blocker(dir.filePath("not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A plain file stands where a parent folder would be needed.
    FilePreferencesStore prefs(dir.filePath("not-a-folder/inside"));
    EXPECT_TRUE(prefs.write("key", "value").has_value());
}

TEST(FilePreferencesStore, ValueThatExistsButCannotBeReadIsNotMissing) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("tamberlo_public_db_v2"));
    FilePreferencesStore prefs(dir.path());
    // A folder under the key's name exists but holds no text to read. Missing here would let a
    // caller take the store for new.
    EXPECT_EQ(prefs.read("tamberlo_public_db_v2").status, PreferencesRead::Status::Failed);
}

TEST(FilePreferencesStore, KeysThatAreNotPlainNamesAreRefused) {
    QTemporaryDir dir;
    FilePreferencesStore prefs(dir.filePath("inner"));
    // Separators of either kind, an empty name and a leading dot are refused, for reading as well
    // as writing.
    for (const char* key : {"../escape", "a/b", "", ".hidden", "..", "a\\b"}) {
        EXPECT_TRUE(prefs.write(key, "x").has_value()) << key;
        EXPECT_EQ(prefs.read(key).status, PreferencesRead::Status::Failed) << key;
    }
    // From inner, ../escape would land here, beside the store's folder.
    EXPECT_FALSE(QFile::exists(dir.filePath("escape")));
}

TEST(FilePreferencesStore, DefaultFolderIsTheApplicationDataFolderOfTamberlo) {
    const QString folder = FilePreferencesStore::defaultFolder();
    EXPECT_TRUE(folder.endsWith("/Tamberlo/Tamberlo")) << folder.toStdString();
}

TEST(FilePreferencesStore, StartRemovesOnlyTheKeysOwnStaleTemporaryFiles) {
    QTemporaryDir dir;
    FilePreferencesStore prefs(dir.path());
    ASSERT_FALSE(prefs.write("tamberlo_public_db_v2", "kept"));
    // A stale name is the key, a dot and exactly six letters or digits. The names to keep come
    // close: endings of three or seven characters, another key's prefix, and
    // tamberlo_books.sqlite, whose ending has six letters but whose stem is not the key.
    const QStringList stale = {"tamberlo_public_db_v2.Ab3xYz", "tamberlo_public_db_v2.q9Q9q9"};
    const QStringList kept = {"tamberlo_public_db_v2", "tamberlo_public_db_v2.unreadable-20260101-101010-001",
                              "tamberlo_public_db_v2.moved-in-20260101-101010-001", "tamberlo_public_db_v2.abc",
                              "tamberlo_public_db_v2.Ab3xYz7", "other_key.Ab3xYz", "tamberlo_books.sqlite",
                              "tamberlo_books.sqlite-wal"};
    for (const QString& name : stale + kept) {
        // The live value already exists; writing x over it would spoil the last check.
        if (name == "tamberlo_public_db_v2") continue;
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // The same stale name one level down must stay: the clearing does not enter subfolders.
    QDir(dir.path()).mkdir("inner");
    QFile inner(dir.filePath("inner/tamberlo_public_db_v2.Ab3xYz"));
    ASSERT_TRUE(inner.open(QIODevice::WriteOnly));
    inner.close();

    prefs.removeStaleTemporaryFiles("tamberlo_public_db_v2");
    for (const QString& name : stale) EXPECT_FALSE(QFile::exists(dir.filePath(name))) << name.toStdString();
    for (const QString& name : kept) EXPECT_TRUE(QFile::exists(dir.filePath(name))) << name.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("inner/tamberlo_public_db_v2.Ab3xYz")));
    EXPECT_EQ(prefs.read("tamberlo_public_db_v2").text, "kept");
}

TEST(FilePreferencesStore, RenameKeepsTheValueAndNeverReplacesAnother) {
    QTemporaryDir dir;
    FilePreferencesStore prefs(dir.path());
    ASSERT_FALSE(prefs.write("a", "first"));
    ASSERT_FALSE(prefs.write("b", "second"));
    // A taken target is an error that leaves both values as they were; after the move to a free
    // name the old key reads as Missing.
    EXPECT_TRUE(prefs.rename("a", "b").has_value());
    EXPECT_EQ(prefs.read("a").text, "first");
    EXPECT_EQ(prefs.read("b").text, "second");
    EXPECT_FALSE(prefs.rename("a", "c"));
    EXPECT_EQ(prefs.read("a").status, PreferencesRead::Status::Missing);
    EXPECT_EQ(prefs.read("c").text, "first");
    EXPECT_TRUE(prefs.rename("missing", "d").has_value());
}
