#include "state/books_lock.h"

#include <QDir>
#include <QFileInfo>

BooksLock::BooksLock(const QString& booksPath) : lock_(lockPathFor(booksPath)) {
    // Held for as long as the program runs: its age says nothing. A lock whose process is gone
    // (or whose number now belongs to another program) is stale all the same.
    lock_.setStaleLockTime(0);
}

BooksLock::Result BooksLock::acquire() {
    if (lock_.isLocked()) return Result::Held;
    const QString folder = QFileInfo(lock_.fileName()).absolutePath();
    if (!QDir().mkpath(folder)) {
        error_ = QStringLiteral("cannot create folder %1").arg(QDir::toNativeSeparators(folder));
        return Result::Failed;
    }
    if (lock_.tryLock(0)) return Result::Held;
    switch (lock_.error()) {
    case QLockFile::LockFailedError: return Result::AlreadyOpen;
    case QLockFile::PermissionError:
        error_ = QStringLiteral("cannot write %1").arg(QDir::toNativeSeparators(lock_.fileName()));
        return Result::Failed;
    default:
        error_ = QStringLiteral("cannot lock %1").arg(QDir::toNativeSeparators(lock_.fileName()));
        return Result::Failed;
    }
}
