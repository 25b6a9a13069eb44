/*
 * Tries the books' lock once and treats every result but AlreadyOpen as leave to start.
 */
#include "app/books_claim.h"

#include "state/books_lock.h"

bool claimBooks(BooksLock& lock, const std::function<void(const QString&)>& tell) {
    if (lock.acquire() != BooksLock::Result::AlreadyOpen) return true;
    if (tell) tell(booksAlreadyOpenMessage);
    return false;
}
