#include "os/win32_window.h"

#include "engine/engine.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <climits>
#include <cmath>

namespace {

int liveWindowCount = 0;
QIcon* classIcon = nullptr;  // set while the window class is registered

QIcon drawApplicationIcon() {
    QIcon icon;
    for (const int side : {16, 32, 48, 64, 128, 256}) {
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath tile;
        tile.addRoundedRect(QRectF(0, 0, side, side), side * 0.22, side * 0.22);
        painter.fillPath(tile, QColor(0xFF1D4FB8));
        QFont font;
        font.setBold(true);
        font.setPixelSize(static_cast<int>(side * 0.66));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, QStringLiteral("T"));
        painter.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

void registerWindowClass() { classIcon = new QIcon(drawApplicationIcon()); }

void unregisterWindowClass() {
    delete classIcon;
    classIcon = nullptr;
}

int scaled(int value, double scale) {
    const double product = std::trunc(value * scale);
    if (!std::isfinite(product) || product > INT_MAX || product < INT_MIN) return value;
    return static_cast<int>(product);
}

}  // namespace

// The native window: every event goes to the owning object first.
class NativeWindow : public QWidget {
public:
    explicit NativeWindow(Win32Window* owner) : owner_(owner) {}
    void detach() { owner_ = nullptr; }
    bool defaultEvent(QEvent* event) { return QWidget::event(event); }

protected:
    bool event(QEvent* event) override { return owner_ ? owner_->messageHandler(this, event) : QWidget::event(event); }

private:
    Win32Window* owner_;
};

namespace os {

QRect scaleWindowRect(const QPoint& origin, const QSize& size, double dpi) {
    const double scale = std::isfinite(dpi) && dpi > 0 ? dpi / 96.0 : 1.0;
    return QRect(scaled(origin.x(), scale), scaled(origin.y(), scale), scaled(size.width(), scale),
                 scaled(size.height(), scale));
}

QScreen* monitorFromPoint(const QPoint& point) {
    QScreen* nearest = nullptr;
    qint64 best = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->geometry();
        const qint64 dx = point.x() < area.left() ? area.left() - point.x()
                          : point.x() > area.right() ? point.x() - area.right() : 0;
        const qint64 dy = point.y() < area.top() ? area.top() - point.y()
                          : point.y() > area.bottom() ? point.y() - area.bottom() : 0;
        const qint64 distance = dx * dx + dy * dy;
        if (!nearest || distance < best) {
            nearest = screen;
            best = distance;
        }
    }
    return nearest;
}

std::optional<bool> userPrefersLightTheme() {
    if (!qGuiApp) return std::nullopt;
    // Desktop themes on this platform say light or dark through the palette they supply.
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::Window).lightness() >= palette.color(QPalette::WindowText).lightness();
}

void setImmersiveDarkMode(QWidget* window, bool dark) { window->setProperty("immersiveDarkMode", dark); }

bool immersiveDarkMode(const QWidget* window) { return window->property("immersiveDarkMode").toBool(); }

}  // namespace os

Win32Window::Win32Window() { ++liveWindowCount; }

Win32Window::~Win32Window() {
    --liveWindowCount;
    destroy();
}

bool Win32Window::create(const QString& title, const QPoint& origin, const QSize& size) {
    destroy();
    if (!classIcon) registerWindowClass();

    QScreen* screen = os::monitorFromPoint(origin);
    const QRect outer = os::scaleWindowRect(origin, size, monitorDpi(screen));

    auto* window = new NativeWindow(this);
    window_ = window;
    window->setWindowTitle(title);
    window->setWindowIcon(*classIcon);
    window->setCursor(Qt::ArrowCursor);
    window->winId();
    if (!window->windowHandle()) {
        window_ = nullptr;
        window->detach();
        delete window;
        return false;
    }
    // Qt places windows in device-independent units on each screen; the rectangle is in device pixels.
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    const QPoint screenOrigin = screen ? screen->geometry().topLeft() : QPoint();
    const QPoint position = screenOrigin + (outer.topLeft() - screenOrigin) / ratio;
    const QMargins frame = window->windowHandle()->frameMargins();
    const QSize outerSize = QSize(qRound(outer.width() / ratio), qRound(outer.height() / ratio));
    window->move(position);
    window->resize(outerSize.shrunkBy(frame));
    if (frame.isNull()) pendingOuterRect_ = QRect(position, outerSize);

    applyTitleBarTheme();
    return onCreate();
}

void Win32Window::show() {
    if (window_) window_->showNormal();
}

void Win32Window::destroy() {
    onDestroy();
    pendingOuterRect_.reset();
    if (window_) {
        auto* window = static_cast<NativeWindow*>(window_);
        window_ = nullptr;
        window->detach();
        delete window;
    }
    if (liveWindowCount == 0 && classIcon) unregisterWindowClass();
}

void Win32Window::setChildContent(QWidget* content) {
    childContent_ = content;
    if (!window_ || !content) return;
    content->setParent(window_);
    content->setGeometry(clientArea());
    content->show();
    content->setFocus();
}

QRect Win32Window::clientArea() const { return window_ ? window_->rect() : QRect(); }

bool Win32Window::defaultProcessing(QWidget* window, QEvent* event) {
    return static_cast<NativeWindow*>(window)->defaultEvent(event);
}

bool Win32Window::messageHandler(QWidget* window, QEvent* event) {
    // Qt's own handling runs for every event: widgets inside rely on it for layout and palettes.
    const bool result = defaultProcessing(window, event);
    switch (event->type()) {
    case QEvent::Close:
        if (event->isAccepted()) windowDestroyed();
        break;
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::UpdateRequest:
        fitFrameToOuterRect();
        break;
    case QEvent::Resize:
        if (childContent_) childContent_->setGeometry(window->rect());
        fitFrameToOuterRect();
        break;
    case QEvent::WindowActivate:
        fitFrameToOuterRect();
        // The content takes the keyboard only when nothing in the window holds it. A field the user
        // was in stays where it is, and so does the focus of a page the application laid over its
        // content inside this window: on X11 the activation comes after a closed dialog has handed
        // the focus back, and taking it then would leave the keys acting behind that page.
        if (childContent_) {
            QWidget* holder = window->focusWidget();
            if (!holder || holder == window || !holder->isVisible()) childContent_->setFocus();
        }
        break;
    case QEvent::ThemeChange:
    case QEvent::ApplicationPaletteChange:
        applyTitleBarTheme();
        break;
    default:
        break;
    }
    return result;
}

void Win32Window::windowDestroyed() {
    // A closed window is gone; it is deleted once its close has finished.
    auto* window = static_cast<NativeWindow*>(window_);
    window_ = nullptr;
    window->detach();
    window->deleteLater();
    destroy();
    if (quitOnClose_) QCoreApplication::exit(0);
}

void Win32Window::fitFrameToOuterRect() {
    // Some window managers add their frame only once the window is mapped; the size
    // asked for is the outer one, frame included.
    if (!pendingOuterRect_ || !window_ || !window_->isVisible() || !window_->windowHandle()) return;
    // Until the frame is in place Qt may report none, or one measured against a
    // transient parent (negative sides); neither is the frame.
    const QMargins frame = window_->windowHandle()->frameMargins();
    if (frame.isNull() || frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0) return;
    const QRect outer = *pendingOuterRect_;
    pendingOuterRect_.reset();
    window_->setGeometry(QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), outer.size().shrunkBy(frame)));
}

void Win32Window::applyTitleBarTheme() {
    if (!window_) return;
    const auto light = os::userPrefersLightTheme();
    if (!light) return;
    os::setImmersiveDarkMode(window_, !*light);
}
