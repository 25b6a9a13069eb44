#pragma once

#include <QList>
#include <QWidget>

#include "widgets/charts/chart_data.h"

// A ring of coloured segments with a caption and a value in its centre, and a legend of
// each slice's share beside it.
class CashFlowDonutChart : public QWidget {
    Q_OBJECT
public:
    static constexpr int ringSide = 136;

    CashFlowDonutChart(QList<DonutSlice> slices, const QString& centerLabel, const QString& centerValue,
                       QWidget* parent = nullptr);

    const QList<DonutSlice>& slices() const { return slices_; }
    // New figures, painted in place.
    void setFigures(QList<DonutSlice> slices, const QString& centerValue);
    // The legend's lines, "label share" in list order, e.g. "Cash 42%".
    QStringList legendTexts() const;

private:
    QList<DonutSlice> slices_;
    QWidget* ring_ = nullptr;
    QWidget* legend_ = nullptr;
};
