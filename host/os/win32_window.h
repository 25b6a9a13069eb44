#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class QEvent;
class QScreen;
class QWidget;

namespace os {

// Origin and outer size of a window in device pixels, from logical units at `dpi`
// (96 is 100 %), each product truncated toward zero.
QRect scaleWindowRect(const QPoint& origin, const QSize& size, double dpi);
// The monitor nearest to a point in screen coordinates; null without any monitor.
QScreen* monitorFromPoint(const QPoint& point);
// Whether the user prefers light applications; none when the platform does not say.
std::optional<bool> userPrefersLightTheme();
// The dark title bar attribute of a top-level window. Window managers here draw
// their own title bars after the desktop theme; the attribute is kept on the window
// for the platforms that read it.
void setImmersiveDarkMode(QWidget* window, bool dark);
bool immersiveDarkMode(const QWidget* window);

}  // namespace os

// One top-level window that routes every event to its owner, keeps a child content
// widget filling its client area and colours its title bar after the user's theme.
class Win32Window {
public:
    Win32Window();
    virtual ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Opens the window hidden at `origin` with the outer `size`, both logical units
    // scaled by the DPI of the nearest monitor. False when the window or the creation
    // hook failed.
    bool create(const QString& title, const QPoint& origin, const QSize& size);
    void show();
    void destroy();
    void setChildContent(QWidget* content);
    QRect clientArea() const;
    void setQuitOnClose(bool quitOnClose) { quitOnClose_ = quitOnClose; }
    QWidget* handle() const { return window_; }

protected:
    // Returns the event's result; the base handles what it knows and hands the rest
    // to defaultProcessing.
    virtual bool messageHandler(QWidget* window, QEvent* event);
    virtual bool onCreate() { return true; }
    virtual void onDestroy() {}
    static bool defaultProcessing(QWidget* window, QEvent* event);

private:
    friend class NativeWindow;

    void windowDestroyed();
    void applyTitleBarTheme();
    void fitFrameToOuterRect();

    bool quitOnClose_ = false;
    QWidget* window_ = nullptr;
    QPointer<QWidget> childContent_;
    // The outer rectangle asked for, kept until the window manager's frame is known.
    std::optional<QRect> pendingOuterRect_;
};
