#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

namespace os {

// The longest argument read, in UTF-16 code units, as the platform's command line allows.
inline constexpr qsizetype maxArgumentUnits = 32767;

// The process's own command line as the kernel keeps it (NUL-terminated words);
// none when it cannot be read.
std::optional<QByteArray> processCommandLine();
// Splits a NUL-separated command line into its words, the program name first.
QList<QByteArray> splitCommandLine(const QByteArray& commandLine);
// The UTF-8 form of one argument: empty when it is not valid text, and cut to
// maxArgumentUnits UTF-16 code units first.
QByteArray argumentToUtf8(const QByteArray& argument);

}  // namespace os
