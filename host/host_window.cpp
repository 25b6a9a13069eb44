/*
 * Ties the life of the engine and its view to that of the main window. Creation registers the
 * plug-ins, makes the view and places it as child content, while the window stays hidden until a
 * frame is done. From then on the engine is offered each event first, and the base class gets
 * those it leaves.
 */
#include "host_window.h"

#include "plugins/deep_links/deep_links_plugin.h"
#include "plugins/printing/pdf_print_layer.h"
#include "plugins/printing/printing_plugin.h"
#include "plugins/sharing/sharing_plugin.h"
#include "plugins/url_launcher/url_launcher_plugin.h"

#include <QEvent>

void registerNativePlugins(Engine& engine) {
    deepLinksPluginRegisterWithRegistrar(engine.registrarForPlugin(QString::fromLatin1(deepLinksPluginName)));
    setPdfPrintLayer(std::make_unique<DialogPdfPrintLayer>());
    printingPluginRegisterWithRegistrar(engine.registrarForPlugin(QString::fromLatin1(printingPluginName)));
    sharingPluginRegisterWithRegistrar(engine.registrarForPlugin(QString::fromLatin1(sharingPluginName)));
    urlLauncherPluginRegisterWithRegistrar(engine.registrarForPlugin(QString::fromLatin1(urlLauncherPluginName)));
}

HostWindow::HostWindow(const EngineProject& project) : project_(project) {}

// Once the base destructor calls destroy(), this class's onDestroy() is no longer reached, so the
// view and engine must go here, before the native window does.
HostWindow::~HostWindow() { viewController_.reset(); }

bool HostWindow::onCreate() {
    if (!Win32Window::onCreate()) return false;
    const QRect frame = clientArea();
    // The application's calls to the platform are synchronous here, so its plug-ins
    // must be in place before its code first runs, which is when the view is made.
    auto engine = Engine::create(project_);
    if (engine) registerNativePlugins(*engine);
    viewController_ = std::make_unique<ViewController>(frame.width(), frame.height(), std::move(engine));
    applicationFinished_ = viewController_->finished();
    if (!viewController_->engine() || !viewController_->view()) return false;
    setChildContent(viewController_->view());
    viewController_->engine()->setNextFrameCallback([this] { show(); });
    // The callback has to be set before this call, since the frame made here is what shows the
    // still hidden window.
    viewController_->forceRedraw();
    return true;
}

void HostWindow::onDestroy() {
    if (viewController_) {
        // Moving the controller out first leaves viewController_ null during the teardown, so an
        // event arriving meanwhile goes to the base class, not to a half-destroyed engine.
        auto controller = std::move(viewController_);
        controller.reset();
    }
    Win32Window::onDestroy();
}

bool HostWindow::messageHandler(QWidget* window, QEvent* event) {
    if (viewController_ && viewController_->engine()) {
        if (const auto handled = viewController_->engine()->handleTopLevelEvent(window, event)) return *handled;
        if (event->type() == QEvent::ApplicationFontChange) viewController_->engine()->reloadSystemFonts();
    }
    return Win32Window::messageHandler(window, event);
}
