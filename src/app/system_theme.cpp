#include "app/system_theme.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QTimer>

namespace {

std::function<bool()>& testReader() {
    static std::function<bool()> reader;
    return reader;
}

bool paletteIsDark(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

// The platform's palette. Once the application has set its own palette that one hides the
// platform's, so it is lifted for a moment: a palette with nothing of its own resolves wholly to
// the platform's.
bool platformPrefersDark() {
    if (!QCoreApplication::testAttribute(Qt::AA_SetPalette)) return paletteIsDark(QGuiApplication::palette());
    const QPalette own = QGuiApplication::palette();
    QPalette none;
    none.setResolveMask(0);
    QApplication::setPalette(none);
    const bool dark = paletteIsDark(QGuiApplication::palette());
    QApplication::setPalette(own);
    return dark;
}

bool readPreference() { return testReader() ? testReader()() : platformPrefersDark(); }

}  // namespace

SystemTheme::SystemTheme(QObject* parent) : QObject(parent), dark_(readPreference()) {
    if (qApp) qApp->installEventFilter(this);
}

SystemTheme::~SystemTheme() {
    if (qApp) qApp->removeEventFilter(this);
}

void SystemTheme::setReaderForTesting(std::function<bool()> reader) { testReader() = std::move(reader); }

void SystemTheme::recheck() {
    pending_ = false;
    const bool dark = readPreference();
    if (dark == dark_) return;
    dark_ = dark;
    emit changed(dark);
}

bool SystemTheme::eventFilter(QObject* watched, QEvent* event) {
    // One platform change reaches every window: read the preference once, after them all.
    if (event->type() == QEvent::ThemeChange && !pending_) {
        pending_ = true;
        QTimer::singleShot(0, this, &SystemTheme::recheck);
    }
    return QObject::eventFilter(watched, event);
}
