/*
 * Finds out whether the process has output streams, a tracer or a terminal, and redirects its
 * streams.
 */
#include "os/console.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace os {

bool attachParentConsole() {
    // F_GETFD fails on a descriptor that is not open; one open stream is enough.
    return fcntl(STDOUT_FILENO, F_GETFD) != -1 || fcntl(STDERR_FILENO, F_GETFD) != -1;
}

bool debuggerPresent() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return false;
    while (!status.atEnd()) {
        const QByteArray line = status.readLine();
        // The label is 10 characters long: "TracerPid:\t4711" leaves 4711, so a tracer is
        // attached; 0 means none.
        if (line.startsWith("TracerPid:")) return line.mid(10).trimmed().toLongLong() != 0;
    }
    return false;
}

bool allocConsole() { return access("/dev/tty", W_OK) == 0; }

bool reopenStream(FILE* stream, const char* device) { return std::freopen(device, "w", stream) != nullptr; }

void duplicateDescriptor(int from, int to) { dup2(from, to); }

}  // namespace os
