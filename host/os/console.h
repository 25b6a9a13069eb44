#pragma once

#include <cstdio>

// The diagnostic console of a graphical program. A program started from a terminal
// shares that terminal's streams; one started from the desktop has none to share.
namespace os {

// True when the process inherited standard output or error from its parent.
bool attachParentConsole();
bool debuggerPresent();
// Opens the controlling terminal as the console; false when there is none.
bool allocConsole();
// Points `stream` at `device`; false when the device cannot be opened.
bool reopenStream(FILE* stream, const char* device);
void duplicateDescriptor(int from, int to);

}  // namespace os
