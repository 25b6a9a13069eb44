#include "state/books_lock.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

namespace {

// Another running process holding (or trying to hold) the lock of the books at `path`.
class Holder {
public:
    explicit Holder(const QString& booksPath) {
        process_.start(QStringLiteral(TAMBERLO_BOOKS_LOCK_HOLDER), {booksPath});
        if (!process_.waitForStarted(10000)) return;
        while (!process_.canReadLine() && process_.waitForReadyRead(10000)) {
        }
        answer_ = QString::fromUtf8(process_.readLine()).trimmed();
    }
    ~Holder() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }
    const QString& answer() const { return answer_; }
    // Ends the way the program ends normally: the lock is given up.
    bool finish() {
        process_.closeWriteChannel();
        return process_.waitForFinished(10000) && process_.exitCode() == 0;
    }
    // Ends the way a crash or a killed program ends: the lock file stays behind.
    bool crash() {
        ::kill(pid_t(process_.processId()), SIGKILL);
        return process_.waitForFinished(10000);
    }

private:
    QProcess process_;
    QString answer_;
};

struct BooksFolder {
    QTemporaryDir dir;
    QString books() const { return QDir(dir.path()).filePath(QStringLiteral("tamberlo_books.sqlite")); }
};

TEST(BooksLock, SecondProcessFindsTheBooksAlreadyOpen) {
    BooksFolder folder;
    Holder first(folder.books());
    ASSERT_EQ(first.answer(), QStringLiteral("held"));
    // Another process, and this one, are kept off while the first runs.
    Holder second(folder.books());
    EXPECT_EQ(second.answer(), QStringLiteral("already open"));
    BooksLock here(folder.books());
    EXPECT_EQ(here.acquire(), BooksLock::Result::AlreadyOpen);
    EXPECT_FALSE(here.held());
    // The lock is beside the books; the books themselves were never made.
    EXPECT_TRUE(QFile::exists(BooksLock::lockPathFor(folder.books())));
    EXPECT_FALSE(QFile::exists(folder.books()));
}

TEST(BooksLock, BooksAreFreeOnceTheOtherProcessEnds) {
    BooksFolder folder;
    Holder first(folder.books());
    ASSERT_EQ(first.answer(), QStringLiteral("held"));
    ASSERT_TRUE(first.finish());
    EXPECT_FALSE(QFile::exists(BooksLock::lockPathFor(folder.books())));
    BooksLock here(folder.books());
    EXPECT_EQ(here.acquire(), BooksLock::Result::Held);
    EXPECT_TRUE(here.held());
    Holder later(folder.books());
    EXPECT_EQ(later.answer(), QStringLiteral("already open"));
}

TEST(BooksLock, LockOfAKilledProcessIsTakenOver) {
    BooksFolder folder;
    Holder first(folder.books());
    ASSERT_EQ(first.answer(), QStringLiteral("held"));
    ASSERT_TRUE(first.crash());
    ASSERT_TRUE(QFile::exists(BooksLock::lockPathFor(folder.books())));
    Holder next(folder.books());
    EXPECT_EQ(next.answer(), QStringLiteral("held"));
}

TEST(BooksLock, LockHeldLongerThanQtsStaleTimeStaysHeld) {
    BooksFolder folder;
    Holder first(folder.books());
    ASSERT_EQ(first.answer(), QStringLiteral("held"));
    // A lock file that looks old (a program left open for hours) still belongs to a running program.
    QFile lockFile(BooksLock::lockPathFor(folder.books()));
    ASSERT_TRUE(lockFile.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lockFile.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
    lockFile.close();
    BooksLock here(folder.books());
    EXPECT_EQ(here.acquire(), BooksLock::Result::AlreadyOpen);
}

TEST(BooksLock, FolderOfTheBooksIsMadeForTheLock) {
    BooksFolder folder;
    const QString books = QDir(folder.dir.path()).filePath(QStringLiteral("new/deeper/tamberlo_books.sqlite"));
    BooksLock here(books);
    EXPECT_EQ(here.acquire(), BooksLock::Result::Held);
    EXPECT_TRUE(QFile::exists(BooksLock::lockPathFor(books)));
}

}  // namespace
