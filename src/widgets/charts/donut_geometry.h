#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "widgets/charts/chart_data.h"

// The ring chart's arcs and legend shares. Angles are radians, measured clockwise from
// three o'clock (screen coordinates), so twelve o'clock is -pi/2.
class DonutGeometry {
public:
    static constexpr qreal strokeWidth = 16, inset = 10, gap = 0.06, minimumSweep = 0.02;

    struct Arc {
        qreal start = 0;
        qreal sweep = 0;
        QColor color;
    };

    // The square whose inscribed circle the arcs follow; empty when the box is too small.
    static QRectF ringSquare(QSizeF box);
    static double total(const QList<DonutSlice>& slices);
    // True when nothing is positive: the ring is one full circle in the track colour.
    static bool showsTrackOnly(const QList<DonutSlice>& slices);
    static QList<Arc> arcs(const QList<DonutSlice>& slices);
    // The legend's share of one slice: whole percent and "%", 0% when the total is not above 0.
    static QString shareText(double value, double total);
};
