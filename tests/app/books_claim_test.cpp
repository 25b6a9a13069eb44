/*
 * Checks claimBooks between two real processes. While a helper program holds the books, the claim
 * has to fail with one message and leave the file as it was; once the helper has ended, the same
 * lock object has to succeed silently.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "app/books_claim.h"
#include "state/books_database.h"
#include "state/books_lock.h"

namespace {

TEST(BooksClaim, SecondCopySaysTheBooksAreOpenAndLeavesThemAlone) {
    QTemporaryDir dir;
    const QString books = QDir(dir.path()).filePath(BooksDatabase::fileName);
    // The first copy runs in another process and has saved something.
    {
        // The inner scope destroys this database before the helper starts and before the file's
        // bytes are recorded.
        BooksDatabase first(books);
        ASSERT_EQ(first.open().status, BooksDatabase::Opened::Status::Fresh);
    }
    QProcess running;
    running.start(QStringLiteral(TAMBERLO_BOOKS_LOCK_HOLDER), {books});
    ASSERT_TRUE(running.waitForStarted(10000));
    ASSERT_TRUE(running.waitForReadyRead(10000));
    // Waiting for this line makes sure the helper has the lock before the claim below is tried.
    ASSERT_EQ(QString::fromUtf8(running.readLine()).trimmed(), QStringLiteral("held"));
    const QByteArray before = [&] {
        QFile f(books);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const auto modified = QFileInfo(books).lastModified();

    BooksLock lock(books);
    QStringList told;
    EXPECT_FALSE(claimBooks(lock, [&](const QString& message) { told << message; }));
    EXPECT_EQ(told, QStringList{QStringLiteral("Tamberlo is already open.")});
    QFile after(books);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
    EXPECT_EQ(QFileInfo(books).lastModified(), modified);
    // This suffix is that of SQLite's write-ahead log, which would hint that the refused claim had
    // opened the database.
    EXPECT_FALSE(QFile::exists(books + QStringLiteral("-wal")));

    // Once the first copy ends, the next start goes ahead without a word.
    running.closeWriteChannel();
    // Closing its input is what tells the helper to end; the second claim has to wait until it has
    // exited.
    ASSERT_TRUE(running.waitForFinished(10000));
    told.clear();
    EXPECT_TRUE(claimBooks(lock, [&](const QString& message) { told << message; }));
    EXPECT_TRUE(told.isEmpty());
}

}  // namespace
