#pragma once

#include "engine/engine.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The engine project from the data folder beside the executable.
EngineProject engineProject(const QString& dataFolder);
// The arguments after the program name, each in its UTF-8 form, in order; none when
// the command line cannot be read.
QList<QByteArray> commandLineArguments();
QList<QByteArray> argumentsFromCommandLine(const QByteArray& commandLine);
// Opens a console for a program started under a debugger without one.
void createConsole();
