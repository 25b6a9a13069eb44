/*
 * Gathers what the engine starts with, from the data folder and the kernel's command line, and
 * points standard output and error at the terminal when asked.
 */
#include "host_startup.h"

#include "os/command_line.h"
#include "os/console.h"

#include <cstdio>
#include <iostream>
#include <unistd.h>

EngineProject engineProject(const QString& dataFolder) {
    EngineProject project;
    project.assetsPath = dataFolder + QStringLiteral("/assets");
    project.libraryPath = dataFolder + QStringLiteral("/app.so");
    return project;
}

QList<QByteArray> argumentsFromCommandLine(const QByteArray& commandLine) {
    QList<QByteArray> arguments;
    const QList<QByteArray> words = os::splitCommandLine(commandLine);
    // Index 0 is the program name. An argument that is not valid UTF-8 stays as an empty entry, so
    // later ones keep their positions.
    for (qsizetype i = 1; i < words.size(); ++i) arguments.append(os::argumentToUtf8(words[i]));
    return arguments;
}

QList<QByteArray> commandLineArguments() {
    const auto commandLine = os::processCommandLine();
    return commandLine ? argumentsFromCommandLine(*commandLine) : QList<QByteArray>();
}

void createConsole() {
    // Without a writable terminal both streams stay as they are.
    if (!os::allocConsole()) return;
    if (!os::reopenStream(stdout, "/dev/tty")) os::duplicateDescriptor(fileno(stdout), STDOUT_FILENO);
    if (!os::reopenStream(stderr, "/dev/tty")) os::duplicateDescriptor(fileno(stdout), STDERR_FILENO);
    std::ios::sync_with_stdio(true);
}
