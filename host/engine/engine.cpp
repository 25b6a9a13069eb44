/*
 * Loads the application's library, agrees on an interface version with it and runs it inside a Qt
 * widget. Engine::create resolves the library and fills the table of host functions; a
 * ViewController then makes the drawing surface, runs the application's main and asks for its root
 * view, in that order. Messages from the application come back through that table to the handlers
 * plugins have registered by channel. A finished paint travels from the view to the engine's
 * one-time frame callback.
 */
#include "engine/engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLayout>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <vector>

namespace {

void printFailure(const QString& text) {
    const QByteArray line = QStringLiteral("tamberlo: %1\n").arg(text).toLocal8Bit();
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
}

// The surface the application draws in; every finished paint is a frame.
class EngineView : public QWidget {
public:
    explicit EngineView(std::function<void()> frameFinished) : frameFinished_(std::move(frameFinished)) {
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // Children paint after this widget; the frame is finished once control returns to the loop.
        QMetaObject::invokeMethod(this, frameFinished_, Qt::QueuedConnection);
    }

private:
    std::function<void()> frameFinished_;
};

// Returns 0 without calling reply when the channel has no handler, and 1 once reply has run. A
// handler's failure is also a reply, so it gives 1. The reply bytes live only until this function
// returns, so a receiver that needs them longer must copy them.
int sendFromApplication(void* host, const char* channel, const char* message, size_t size, TamberloReplyFn reply,
                        void* replyContext) {
    auto* engine = static_cast<Engine*>(host);
    const auto result = engine->sendPlatformMessage(QString::fromUtf8(channel),
                                                    QByteArray(message, static_cast<qsizetype>(size)));
    if (!result) return 0;
    const QByteArray bytes = platform_message::encode(*result);
    reply(replyContext, bytes.constData(), static_cast<size_t>(bytes.size()));
    return 1;
}

}  // namespace

// Nested in Engine so that it can reach the private handler table and view. It holds no state of
// its own, so the registrars of all plugins write to the same table, and registering a channel
// twice replaces the earlier handler.
class Engine::Registrar : public PluginRegistrar {
public:
    explicit Registrar(Engine& engine) : engine_(engine) {}
    void setMessageHandler(const QString& channel, PlatformMessageHandler handler) override {
        engine_.handlers_[channel] = std::move(handler);
    }
    QWidget* view() const override { return engine_.view_; }

private:
    Engine& engine_;
};

std::unique_ptr<Engine> Engine::create(const EngineProject& project) {
    const QDir base(QCoreApplication::applicationDirPath());
    // A relative path is taken from the executable's directory, not the working directory; an
    // absolute one passes through unchanged.
    const QString libraryPath = QDir::cleanPath(base.filePath(project.libraryPath));
    if (!QFileInfo::exists(libraryPath)) {
        printFailure(QStringLiteral("the application library is missing: %1").arg(libraryPath));
        return nullptr;
    }
    // The library stays loaded for the life of the process: Qt types it registered must outlive it.
    QLibrary library(libraryPath);
    // The QLibrary object going out of scope does not unload the library, so the function pointers
    // taken from it stay valid.
    if (!library.load()) {
        printFailure(library.errorString());
        return nullptr;
    }
    const QByteArray symbol = project.entrypoint.isEmpty() ? QByteArray(TAMBERLO_APP_ENTRY_SYMBOL)
                                                           : project.entrypoint.toUtf8();
    const auto entry = reinterpret_cast<TamberloAppEntryFn>(library.resolve(symbol.constData()));
    if (!entry) {
        printFailure(QStringLiteral("%1 has no entry point %2").arg(libraryPath, QString::fromUtf8(symbol)));
        return nullptr;
    }
    const TamberloAppInterface* app = entry(TAMBERLO_APP_INTERFACE_VERSION);
    // The version is compared again on the returned table, and the three functions are tested
    // here, so later calls use them without a null check.
    if (!app || app->version != TAMBERLO_APP_INTERFACE_VERSION || !app->main || !app->createRootView ||
        !app->destroyRootView) {
        printFailure(QStringLiteral("%1 does not offer interface version %2")
                         .arg(libraryPath)
                         .arg(TAMBERLO_APP_INTERFACE_VERSION));
        return nullptr;
    }
    auto engine = std::unique_ptr<Engine>(new Engine(project, app));
    engine->assetsDir_ = QDir::cleanPath(base.filePath(project.assetsPath));
    // The interface hands out a bare pointer into these bytes, so they are kept in a member and
    // must not change while the application may read assetsDir.
    engine->assetsDirUtf8_ = engine->assetsDir_.toUtf8();
    engine->hostInterface_.assetsDir = engine->assetsDirUtf8_.constData();
    return engine;
}

Engine::Engine(const EngineProject& project, const TamberloAppInterface* app) : project_(project), app_(app) {
    hostInterface_.version = TAMBERLO_APP_INTERFACE_VERSION;
    hostInterface_.host = this;
    hostInterface_.sendPlatformMessage = sendFromApplication;
}

Engine::~Engine() = default;

PluginRegistrar* Engine::registrarForPlugin(const QString& pluginName) {
    auto& registrar = registrars_[pluginName];
    if (!registrar) registrar = std::make_unique<Registrar>(*this);
    return registrar.get();
}

void Engine::setNextFrameCallback(std::function<void()> callback) { nextFrameCallback_ = std::move(callback); }

void Engine::frameFinished() {
    if (!nextFrameCallback_) return;
    // The callback is taken out before it runs, so it fires once and may itself set the callback
    // for the following frame.
    auto callback = std::move(nextFrameCallback_);
    nextFrameCallback_ = nullptr;
    callback();
}

void Engine::reloadSystemFonts() {
    // Qt keeps one font database per process; what changed shows on the next layout and paint.
    if (view_) {
        view_->updateGeometry();
        view_->update();
    }
}

std::optional<bool> Engine::handleTopLevelEvent(QWidget*, QEvent*) {
    // Qt delivers input to the view itself; nothing at the top level is the engine's.
    return std::nullopt;
}

std::optional<PlatformReply> Engine::sendPlatformMessage(const QString& channel, const QByteArray& message) {
    const auto handler = handlers_.find(channel);
    // No value means nobody listens on the channel; an unreadable message on a known channel is a
    // failure reply instead.
    if (handler == handlers_.end()) return std::nullopt;
    const auto decoded = platform_message::decodeMessage(message);
    if (!decoded) return PlatformReply::failure(QStringLiteral("Unreadable message on %1").arg(channel));
    return handler->second(decoded->method, decoded->arguments);
}

Engine::EntryResult Engine::runEntryPoint() {
    std::vector<const char*> argv;
    argv.reserve(static_cast<size_t>(project_.entrypointArguments.size()));
    // The pointers are borrowed and the array has no closing null, so the application must go by
    // the count and copy what it keeps after main returns.
    for (const QByteArray& argument : project_.entrypointArguments) argv.push_back(argument.constData());
    const int code = app_->main(&hostInterface_, static_cast<int>(argv.size()), argv.data());
    if (code == 0) return EntryResult::Run;
    if (code == int(TAMBERLO_APP_FINISHED)) return EntryResult::Finished;
    printFailure(QStringLiteral("the application did not start (code %1)").arg(code));
    return EntryResult::Failed;
}

ViewController::ViewController(int width, int height, std::unique_ptr<Engine> engine) : engine_(std::move(engine)) {
    if (!engine_) return;
    Engine* owner = engine_.get();
    auto* view = new EngineView([owner] { owner->frameFinished(); });
    view->resize(width, height);
    // Set before the entry point runs, so a plugin asking its registrar for the view during main
    // already gets it.
    engine_->view_ = view;
    const auto entry = engine_->runEntryPoint();
    // Both other results leave the controller without a view; finished_ tells a deliberate early
    // end from a failed start.
    if (entry != Engine::EntryResult::Run) {
        finished_ = entry == Engine::EntryResult::Finished;
        delete view;
        return;
    }
    auto* root = static_cast<QWidget*>(engine_->app_->createRootView(view));
    if (!root) {
        printFailure(QStringLiteral("the application made no root view"));
        delete view;
        return;
    }
    rootView_ = root;
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(root);
    view->setFocusProxy(root);
    view_ = view;
}

ViewController::~ViewController() {
    // The application destroys its own root first, since deleting the parent view would otherwise
    // delete it as a child. The engine goes last because the view's frame callback holds a plain
    // pointer to it.
    if (rootView_) engine_->app_->destroyRootView(rootView_.data());
    delete view_.data();
    engine_.reset();
}

void ViewController::forceRedraw() {
    if (!view_) return;
    // Runs on the next turn of the event loop, and not at all if the view is gone by then.
    QTimer::singleShot(0, view_, [view = view_] {
        if (!view) return;
        if (view->isVisible()) {
            view->update();
            return;
        }
        // A hidden window is never painted: draw the frame off screen instead.
        if (QLayout* layout = view->layout()) layout->activate();
        // The image is sized in device pixels but painted in logical ones: an 800 by 600 view at
        // ratio 1.5 gets a 1200 by 900 image. Rendering also reaches paintEvent, so the frame
        // callback fires as for a visible window.
        const qreal ratio = view->devicePixelRatioF();
        QImage frame(view->size() * ratio, QImage::Format_ARGB32_Premultiplied);
        frame.setDevicePixelRatio(ratio);
        view->render(&frame);
    });
}

double monitorDpi(const QScreen* screen) {
    if (!screen) return 96.0;
    // Logical DPI leaves out the scale factor, so 96 at a ratio of 1.5 gives 144. Without a screen
    // the result is 96.
    return screen->logicalDotsPerInch() * screen->devicePixelRatio();
}
