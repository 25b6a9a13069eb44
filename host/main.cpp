// The tamberlo program: opens the main window and runs the application library in it.

#include "host_startup.h"
#include "host_window.h"
#include "os/com.h"
#include "os/console.h"

#include <QApplication>

#include <memory>

int main(int argc, char** argv) {
    if (!os::attachParentConsole() && os::debuggerPresent()) createConsole();
    os::initializeComApartment();

    // Qt sees only the program name: every argument belongs to the application.
    char programName[] = "tamberlo";
    char* qtArgv[] = {argc > 0 ? argv[0] : programName, nullptr};
    int qtArgc = 1;
    QApplication qtApp(qtArgc, qtArgv);
    // These place the application's data folder.
    QCoreApplication::setOrganizationName(QStringLiteral("Tamberlo"));
    QCoreApplication::setApplicationName(QStringLiteral("Tamberlo"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0+1"));
    // Only the main window's close ends the program, not the last dialog.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    EngineProject project = engineProject(QStringLiteral("data"));
    project.entrypointArguments = commandLineArguments();

    auto window = std::make_unique<HostWindow>(project);
    if (!window->create(QStringLiteral("Tamberlo"), QPoint(20, 20), QSize(1400, 860))) {
        const bool finished = window->applicationFinished();
        window.reset();
        return finished ? 0 : 1;
    }
    window->setQuitOnClose(true);
    qtApp.exec();

    os::uninitializeComApartment();
    window.reset();
    return 0;
}
