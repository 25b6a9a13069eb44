/*
 * Computes the ring's square, its arcs and the legend's percentages from a list of slices.
 * Non-finite values count as 0 throughout, and total() is the common base for the arcs and the
 * track test.
 */
#include "widgets/charts/donut_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "utils/money.h"

namespace {
double finiteOr0(double v) { return std::isfinite(v) ? v : 0; }
}  // namespace

QRectF DonutGeometry::ringSquare(QSizeF box) {
    // A 100 x 60 box gives a side of 40, placed at (30, 10).
    const qreal side = 2 * (std::min(box.width(), box.height()) / 2 - inset);
    if (!std::isfinite(side) || side <= 0) return {};
    return {(box.width() - side) / 2, (box.height() - side) / 2, side, side};
}

double DonutGeometry::total(const QList<DonutSlice>& slices) {
    double sum = 0;
    for (const DonutSlice& s : slices) sum += finiteOr0(s.value);
    return sum;
}

bool DonutGeometry::showsTrackOnly(const QList<DonutSlice>& slices) { return !(total(slices) > 0); }

QList<DonutGeometry::Arc> DonutGeometry::arcs(const QList<DonutSlice>& slices) {
    QList<Arc> out;
    const double sum = total(slices);
    if (!(sum > 0)) return out;
    qreal angle = -std::numbers::pi / 2;
    for (const DonutSlice& s : slices) {
        const double value = finiteOr0(s.value);
        if (!(value > 0)) continue;
        const qreal sweep = value / sum * 2 * std::numbers::pi;
        // Half the gap is cut from each end, while the angle advances by the full sweep, so later
        // slices keep their true positions. A quarter slice spans 1.571 and is drawn as 1.511. The
        // minimum keeps tiny slices visible.
        out.append({angle + gap / 2, std::max(minimumSweep, sweep - gap), s.color});
        angle += sweep;
    }
    return out;
}

QString DonutGeometry::shareText(double value, double total) {
    const double share = total > 0 ? finiteOr0(value) / total * 100 : 0;
    return Money::toFixedHalfAway(std::isfinite(share) ? share : 0, 0) + QStringLiteral("%");
}
