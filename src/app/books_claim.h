#pragma once
#include <QString>
#include <functional>

class BooksLock;

// What the second copy of the program says before it ends.
inline const QString booksAlreadyOpenMessage = QStringLiteral("Tamberlo is already open.");

// Takes the books for this process before anything reads them. False when another running copy of
// the program holds them: `tell` was then given the message for the user, and nothing may touch the
// books. A lock that cannot be made at all (a folder that cannot be written) does not stop the
// start: the books' own opening then says what is wrong.
bool claimBooks(BooksLock& lock, const std::function<void(const QString&)>& tell);
