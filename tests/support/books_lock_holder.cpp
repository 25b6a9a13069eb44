// A second process for the tests of one process per books file: takes the lock of the books named
// by its argument, says what it got on standard output, and holds it until its standard input ends.
#include "state/books_lock.h"

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    BooksLock lock(QString::fromLocal8Bit(argv[1]));
    switch (lock.acquire()) {
    case BooksLock::Result::Held: std::cout << "held" << std::endl; break;
    case BooksLock::Result::AlreadyOpen: std::cout << "already open" << std::endl; break;
    case BooksLock::Result::Failed: std::cout << "failed" << std::endl; break;
    }
    std::string line;
    std::getline(std::cin, line);
    return 0;
}
