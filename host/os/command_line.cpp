/*
 * Reads the process's arguments as raw bytes, cuts them at the NULs and checks that each is valid
 * UTF-8.
 */
#include "os/command_line.h"

#include <QFile>
#include <QString>
#include <QStringDecoder>

namespace os {

std::optional<QByteArray> processCommandLine() {
    QFile file(QStringLiteral("/proc/self/cmdline"));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

// Empty words are kept and a final NUL adds none: "a\0\0b\0" gives "a", "" and "b".
QList<QByteArray> splitCommandLine(const QByteArray& commandLine) {
    QList<QByteArray> words;
    qsizetype start = 0;
    while (start < commandLine.size()) {
        qsizetype end = commandLine.indexOf('\0', start);
        if (end < 0) end = commandLine.size();
        words.append(commandLine.mid(start, end - start));
        start = end + 1;
    }
    return words;
}

QByteArray argumentToUtf8(const QByteArray& argument) {
    // Stateless makes a sequence cut off at the end count as an error, instead of being held back
    // for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(argument);
    if (decoder.hasError()) return {};
    if (text.size() > maxArgumentUnits) {
        text.truncate(maxArgumentUnits);
        // A surrogate pair cut in half is no longer valid text.
        if (text.back().isHighSurrogate()) return {};
    }
    return text.toUtf8();
}

}  // namespace os
