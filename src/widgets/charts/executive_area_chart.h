#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

#include <optional>

#include "widgets/charts/chart_data.h"

class QLabel;

// Two series over a few labelled x positions as smoothed lines, the primary with a fading
// area, a legend, and a read-out of the point under the pointer.
class ExecutiveAreaChart : public QWidget {
    Q_OBJECT
public:
    static constexpr int chartHeight = 195;
    static constexpr int emptyHeight = 200;

    ExecutiveAreaChart(QList<ChartPoint> points, const QString& primaryLabel, const QString& secondaryLabel,
                       const QColor& primaryColor, const QColor& secondaryColor, QWidget* parent = nullptr);

    const QList<ChartPoint>& points() const { return points_; }
    // New figures for the same days, painted in place; false (nothing changed) when the chart
    // would change its build: from or to no points, or another number of them.
    bool setPoints(const QList<ChartPoint>& points);
    std::optional<int> hoverIndex() const { return hoverIndex_; }
    // Sets the hovered index from a pointer x in a chart box `width` wide; a chart of one
    // point or none ignores the pointer.
    void updateHover(qreal x, qreal width);
    void clearHover();

    // "Apr: ₹1.2K vs ₹800" for the hovered point; empty when nothing is hovered.
    QString readoutText() const;
    static QString readoutFor(const ChartPoint& point);

    // The painted chart box (null for an empty chart).
    QWidget* chartBox() const { return box_; }

signals:
    void hoverChanged();

private:
    friend class AreaChartBox;

    QList<ChartPoint> points_;
    QColor primaryColor_;
    QColor secondaryColor_;
    std::optional<int> hoverIndex_;
    QWidget* box_ = nullptr;
    QWidget* readout_ = nullptr;
};
