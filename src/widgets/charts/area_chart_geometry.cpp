/*
 * Turns chart points and a box size into drawing coordinates. The constructor fixes the plot
 * rectangle and the axis maximum, and the grid, series and x label methods read both, so all of
 * them share one scale. The curve and area paths are built from the points that series() returns.
 * The hover lookup needs no instance, only the box width and the number of points.
 */
#include "widgets/charts/area_chart_geometry.h"

#include <algorithm>
#include <cmath>

#include "utils/app_formatters.h"

namespace {

double finiteOr0(double v) { return std::isfinite(v) ? v : 0; }

}  // namespace

AreaChartGeometry::AreaChartGeometry(QList<ChartPoint> points, QSizeF box) : points_(std::move(points)) {
    // The side margins take 54, so a box 300 wide gives a plot 246 wide. Below 64, or for a
    // non-finite size, the width stays at 10 and the plot cannot turn inside out.
    const qreal w = std::max<qreal>(10, finiteOr0(box.width()) - plotLeft - marginRight);
    const qreal h = std::max<qreal>(10, finiteOr0(box.height()) - plotTop - marginBottom);
    plot_ = QRectF(plotLeft, plotTop, w, h);
    // Starting at 1000 keeps yMax_ above zero, which series() divides by. A peak of 2000 gives an
    // axis up to 2300.
    double largest = minimumMaximum;
    for (const ChartPoint& p : points_) largest = std::max({largest, finiteOr0(p.sales), finiteOr0(p.purchases)});
    yMax_ = largest * headroom;
}

QList<AreaChartGeometry::GridLine> AreaChartGeometry::gridLines() const {
    QList<GridLine> lines;
    for (int i = 0; i <= 3; ++i) {
        const qreal y = plot_.top() + plot_.height() * i / 3.0;
        QString label = AppFormatters::compactCurrency(yMax_ * (1 - i / 3.0));
        label.remove(QChar(0x20B9));
        lines.append({y, label});
    }
    return lines;
}

QList<QPointF> AreaChartGeometry::series(bool primary) const {
    QList<QPointF> out;
    const int n = static_cast<int>(points_.size());
    const auto yOf = [&](const ChartPoint& p) {
        const double value = finiteOr0(primary ? p.sales : p.purchases);
        // Screen y grows downwards, so 0 lands on the plot's bottom edge and yMax_ on its top.
        return plot_.top() + plot_.height() - value / yMax_ * plot_.height();
    };
    // Handled apart because the spacing below divides by n - 1.
    if (n == 1) {
        const qreal y = yOf(points_.first());
        out << QPointF(plot_.left(), y) << QPointF(plot_.right(), y);
        return out;
    }
    for (int i = 0; i < n; ++i)
        out << QPointF(plot_.left() + static_cast<qreal>(i) / (n - 1) * plot_.width(), yOf(points_[i]));
    return out;
}

QList<AreaChartGeometry::XLabel> AreaChartGeometry::xLabels() const {
    QList<XLabel> out;
    const int n = static_cast<int>(points_.size());
    for (int i = 0; i < n; ++i) {
        // Ten points keep the labels 0, 2, 4, 6, 8 and 9.
        if (n > 8 && i % 2 == 1 && i != n - 1) continue;
        const qreal x = n == 1 ? plot_.left() + plot_.width() / 2 : plot_.left() + static_cast<qreal>(i) / (n - 1) * plot_.width();
        out.append({x, points_[i].label});
    }
    return out;
}

QPainterPath AreaChartGeometry::smoothPath(const QList<QPointF>& points) {
    QPainterPath path;
    if (points.isEmpty()) return path;
    path.moveTo(points.first());
    for (int i = 0; i + 1 < points.size(); ++i) {
        const QPointF& a = points[i];
        const QPointF& b = points[i + 1];
        // Each control point is level with its own end, so the curve meets every point
        // horizontally and stays between the two values.
        const qreal midX = (a.x() + b.x()) / 2;
        path.cubicTo(QPointF(midX, a.y()), QPointF(midX, b.y()), b);
    }
    return path;
}

QPainterPath AreaChartGeometry::areaPath(const QList<QPointF>& points) const {
    QPainterPath area = smoothPath(points);
    if (points.isEmpty()) return area;
    area.lineTo(points.last().x(), plot_.bottom());
    area.lineTo(points.first().x(), plot_.bottom());
    area.closeSubpath();
    return area;
}

std::optional<int> AreaChartGeometry::hoverIndexAt(qreal x, qreal width, int pointCount) {
    if (pointCount <= 1) return std::nullopt;
    // The pointer band runs from 40 to width - 8, a little wider than the plot.
    constexpr qreal bandLeft = 40, bandInset = 48;
    // At width 448 the span is 400, so x = 240 gives t = 0.5, which is index 2 of five points.
    const qreal span = width - bandInset;
    qreal t = 0;
    if (std::isfinite(x) && std::isfinite(span) && span > 0) t = (x - bandLeft) / span;
    else if (std::isfinite(x)) t = x > bandLeft ? 1 : 0;  // a box too narrow to measure in
    t = std::clamp<qreal>(t, 0, 1);
    return static_cast<int>(std::round(t * (pointCount - 1)));
}
