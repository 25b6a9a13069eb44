#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

#include "widgets/charts/chart_data.h"

// Where the area chart draws everything for a box size: plot area, axis maximum, grid
// lines with their labels, the two series, the x labels and the hovered index.
class AreaChartGeometry {
public:
    static constexpr qreal plotLeft = 42, plotTop = 12, marginRight = 12, marginBottom = 24;
    static constexpr qreal minimumMaximum = 1000, headroom = 1.15;

    struct GridLine {
        qreal y = 0;
        QString label;  // compact amount without the rupee sign
    };
    struct XLabel {
        qreal x = 0;
        QString text;
    };

    AreaChartGeometry(QList<ChartPoint> points, QSizeF box);

    QRectF plot() const { return plot_; }
    double yMax() const { return yMax_; }
    QList<GridLine> gridLines() const;
    // Primary series uses `sales`, secondary `purchases`. One point gives a level line across the plot.
    QList<QPointF> series(bool primary) const;
    // The labels that are drawn (with more than eight points, odd indices but the last are skipped).
    QList<XLabel> xLabels() const;

    // The smoothed line through `points`, and the same line closed down to the plot's bottom.
    static QPainterPath smoothPath(const QList<QPointF>& points);
    QPainterPath areaPath(const QList<QPointF>& points) const;

    // The point index under pointer `x` in a chart box `width` wide, or none when the chart
    // has fewer than two points (hovering then changes nothing).
    static std::optional<int> hoverIndexAt(qreal x, qreal width, int pointCount);

private:
    QList<ChartPoint> points_;
    QRectF plot_;
    double yMax_ = 0;
};
