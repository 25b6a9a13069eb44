#pragma once

#include "engine/engine.h"
#include "os/win32_window.h"

#include <memory>

// The main window: the engine's view inside a Win32Window, shown once the engine
// has drawn its first frame.
class HostWindow : public Win32Window {
public:
    explicit HostWindow(const EngineProject& project);
    ~HostWindow() override;
    // The application ended the start on purpose (no window, no failure).
    bool applicationFinished() const { return applicationFinished_; }

protected:
    bool messageHandler(QWidget* window, QEvent* event) override;
    bool onCreate() override;
    void onDestroy() override;

private:
    EngineProject project_;
    std::unique_ptr<ViewController> viewController_;
    bool applicationFinished_ = false;
};

// The native plug-ins in the order they are registered.
void registerNativePlugins(Engine& engine);
