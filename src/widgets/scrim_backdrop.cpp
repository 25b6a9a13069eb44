/*
 * Lets the covered window show through, or paints a grabbed picture of it on the xcb platform, and
 * dims either one.
 */
#include "widgets/scrim_backdrop.h"

#include <QGuiApplication>
#include <QPainter>
#include <QWidget>

bool ScrimBackdrop::platformBlendsWindows() {
    return QGuiApplication::platformName() != QLatin1String("xcb");
}

void ScrimBackdrop::prepare(QWidget* modal) {
    modal->setAttribute(Qt::WA_TranslucentBackground, platformBlendsWindows());
}

void ScrimBackdrop::capture(QWidget* covered) {
    if (platformBlendsWindows() || !covered) {
        // Drops an earlier picture, so paint() cannot show it.
        picture_ = {};
        return;
    }
    picture_ = covered->grab();
}

void ScrimBackdrop::paint(QPainter& painter, const QRect& rect, const QColor& dim) const {
    if (!picture_.isNull()) {
        // Black goes first, so places the picture does not reach are opaque.
        painter.fillRect(rect, Qt::black);
        painter.drawPixmap(rect.topLeft(), picture_);
    }
    painter.fillRect(rect, dim);
}
