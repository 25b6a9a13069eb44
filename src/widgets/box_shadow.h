#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>

#include "theme/app_palette.h"

class QPainter;
class QWidget;

// Blurred rounded-rectangle shadows, drawn from a cached nine-slice image so that dozens
// of cards on one screen cost a few image blits each.
class BoxShadowPainter {
public:
    BoxShadowPainter() = delete;

    // Paints `shadow` for a box of corner radius `radius`; the box itself is not drawn.
    static void paint(QPainter& painter, const QRectF& box, qreal radius, const BoxShadow& shadow);
    // How far beyond the box the shadow can reach, on every side.
    static int reach(const BoxShadow& shadow);
    // Blur radius to Gaussian sigma, as the design tools measure it.
    static qreal sigmaOf(qreal blurRadius);
};

// Puts a widget's shadows on its parent, under the widget, so they may spill outside the
// widget's own rectangle without a graphics effect. They are drawn after the parent's own
// painting (a card inside a card keeps its shadow) and before the parent's children.
class ShadowCaster : public QObject {
public:
    using ShadowSource = std::function<QList<BoxShadow>()>;

    ShadowCaster(QWidget* caster, qreal radius, ShadowSource shadows);
    ~ShadowCaster() override;

    // Call when the shadows change (hover, theme).
    void refresh();

    QWidget* caster() const { return caster_; }
    QRect shadowBounds() const;
    void paintShadows(QPainter& painter) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attachToParent();
    void detachFromParent();
    QRect shadowBounds(const QRect& geometry) const;

    QWidget* caster_;
    QWidget* parent_ = nullptr;
    QPointer<QObject> host_;
    qreal radius_;
    ShadowSource shadows_;
    QRect lastGeometry_;
};
