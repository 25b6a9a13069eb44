#pragma once
#include <QColor>
#include <QPixmap>

class QPainter;
class QWidget;

// What a modal window covering the main window paints beneath its panel: the window dimmed.
// A translucent window shows what lies behind only where a compositor blends it; X11 servers
// without one show such a window's clear pixels as black. There the backdrop paints a picture
// of the covered window taken when the modal opened, and the modal window is opaque.
class ScrimBackdrop {
public:
    // Whether top-level windows of this platform can be relied on to blend translucency.
    static bool platformBlendsWindows();

    // Call before the modal window is first shown; sets its translucency to suit the platform.
    void prepare(QWidget* modal);
    // Takes the picture of `covered` where the platform needs one.
    void capture(QWidget* covered);
    void paint(QPainter& painter, const QRect& rect, const QColor& dim) const;
    bool hasPicture() const { return !picture_.isNull(); }

private:
    QPixmap picture_;
};
