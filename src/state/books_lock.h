#pragma once
#include <QLockFile>
#include <QString>

// Keeps one process at a time on a books file: each process numbers new rows from its own memory,
// so two writing the same books would overwrite each other's records. The lock file sits beside
// the books and is held for the life of the object; one left by a process that no longer runs is
// taken over.
class BooksLock {
public:
    enum class Result {
        Held,         // this process holds the books
        AlreadyOpen,  // another running process holds them
        Failed,       // no lock could be made (the folder cannot be written); see `error`
    };

    explicit BooksLock(const QString& booksPath);
    static QString lockPathFor(const QString& booksPath) { return booksPath + QStringLiteral(".lock"); }

    Result acquire();
    bool held() const { return lock_.isLocked(); }
    const QString& error() const { return error_; }

private:
    QLockFile lock_;
    QString error_;
};
