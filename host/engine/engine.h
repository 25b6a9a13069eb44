#pragma once

#include "app/app_entry.h"
#include "engine/plugin_registrar.h"

#include <QByteArray>
#include <QLibrary>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QEvent;
class QScreen;

// What the engine is started with. Paths are relative to the executable's folder.
struct EngineProject {
    QString assetsPath;
    QString libraryPath;
    QString entrypoint;  // empty: the library's default entry point
    QList<QByteArray> entrypointArguments;
};

// The UI engine as the host embeds it: the loaded application library, its
// platform-message channels and the plug-ins registered with it.
class Engine {
public:
    // Loads the application library. Null, after one line on standard error, when
    // the library, its entry point or a matching interface version is missing.
    static std::unique_ptr<Engine> create(const EngineProject& project);
    ~Engine();

    PluginRegistrar* registrarForPlugin(const QString& pluginName);
    // Runs `callback` once, after the engine's next frame.
    void setNextFrameCallback(std::function<void()> callback);
    void reloadSystemFonts();
    // The engine's share of a top-level window's events: the result when it handled one.
    std::optional<bool> handleTopLevelEvent(QWidget* window, QEvent* event);

    // The application's messages to the native plug-ins.
    std::optional<PlatformReply> sendPlatformMessage(const QString& channel, const QByteArray& message);

private:
    friend class ViewController;
    class Registrar;

    Engine(const EngineProject& project, const TamberloAppInterface* app);
    enum class EntryResult { Run, Finished, Failed };
    EntryResult runEntryPoint();
    void frameFinished();

    EngineProject project_;
    QString assetsDir_;
    QByteArray assetsDirUtf8_;
    const TamberloAppInterface* app_ = nullptr;
    TamberloHostInterface hostInterface_{};
    QPointer<QWidget> view_;
    std::map<QString, std::unique_ptr<Registrar>> registrars_;
    std::map<QString, PlatformMessageHandler> handlers_;
    std::function<void()> nextFrameCallback_;
};

// A view of the engine of a given size, holding the application's root view.
// It owns the engine: destroying it closes the view and shuts the engine down.
class ViewController {
public:
    // No view when the engine is missing or the application made no root view.
    ViewController(int width, int height, std::unique_ptr<Engine> engine);
    ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    Engine* engine() const { return engine_.get(); }
    QWidget* view() const { return view_; }
    // The application's entry point asked the program to end without a failure; there is no view.
    bool finished() const { return finished_; }
    // Produces a frame now, even while the view's window is hidden.
    void forceRedraw();

private:
    std::unique_ptr<Engine> engine_;
    QPointer<QWidget> view_;
    QPointer<QWidget> rootView_;
    bool finished_ = false;
};

// The DPI a monitor asks windows to be drawn at (96 at 100 % scale).
double monitorDpi(const QScreen* screen);
