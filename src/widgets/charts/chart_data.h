#pragma once

#include <QColor>
#include <QString>

// One x position of the area chart: its label and the values of the two series.
struct ChartPoint {
    QString label;
    double sales = 0;      // primary series
    double purchases = 0;  // secondary series
};

// One segment of the ring chart.
struct DonutSlice {
    QString label;
    double value = 0;
    QColor color;
};
