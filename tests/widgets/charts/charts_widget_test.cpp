/*
 * Tests two chart widgets through what a user would see: texts, the hovered point and the legend.
 * For the area chart, pointer positions go in through updateHover or events on the inner chart
 * box, and come out as an index, a readout text and a signal. The donut chart is checked through
 * its legend texts alone.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "widgets/charts/cash_flow_donut_chart.h"
#include "widgets/charts/executive_area_chart.h"

namespace {

QList<ChartPoint> months() {
    return {{"Jan", 1200, 800}, {"Feb", 2500, 1000}, {"Mar", 900, 1500}, {"Apr", 4000, 2200}};
}

// Returns a chart without a parent, so the caller owns it; the tests hold it in a unique_ptr.
ExecutiveAreaChart* chartOf(QList<ChartPoint> points) {
    return new ExecutiveAreaChart(std::move(points), "Sales", "Purchases", QColor::fromRgba(0xFF1D4FB8),
                                  QColor::fromRgba(0xFF0A847A));
}

TEST(ExecutiveAreaChartWidget, EmptyPointsShowNoChartDataAndNoChartBox) {
    std::unique_ptr<ExecutiveAreaChart> chart(chartOf({}));
    EXPECT_EQ(chart->chartBox(), nullptr);
    const auto labels = chart->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.first()->text(), "No chart data");
    EXPECT_EQ(labels.first()->height() > 0 ? labels.first()->maximumHeight() : 0, 200);
}

TEST(ExecutiveAreaChartWidget, HoverReadsOutThePointAndLeavingRemovesIt) {
    std::unique_ptr<ExecutiveAreaChart> chart(chartOf(months()));
    chart->resize(448 + 0, 260);
    chart->show();
    QSignalSpy spy(chart.get(), &ExecutiveAreaChart::hoverChanged);
    // The width is passed in, so the result does not depend on layout. 445 lies past 448 - 8 =
    // 440, which selects the last of the four points.
    chart->updateHover(445, 448);
    EXPECT_EQ(chart->hoverIndex(), 3);
    EXPECT_EQ(chart->readoutText(), "Apr: ₹4.0K vs ₹2.2K");
    // Moving inside the same index's band changes nothing.
    chart->updateHover(440, 448);
    EXPECT_EQ(spy.count(), 1);
    QEvent leave(QEvent::Leave);
    // Leave goes to the inner box, where the pointer is tracked. Clearing the index counts as a
    // change, so the signal total rises to 2.
    QApplication::sendEvent(chart->chartBox(), &leave);
    EXPECT_FALSE(chart->hoverIndex().has_value());
    EXPECT_TRUE(chart->readoutText().isEmpty());
    EXPECT_EQ(spy.count(), 2);
}

TEST(ExecutiveAreaChartWidget, PointerOnTheChartBoxSetsTheIndex) {
    std::unique_ptr<ExecutiveAreaChart> chart(chartOf(months()));
    chart->resize(448, 260);
    chart->show();
    // Lets the layout size the chart box before the press at x 5, which lies left of 40 and so
    // selects the first point.
    QApplication::processEvents();
    QTest::mousePress(chart->chartBox(), Qt::LeftButton, {}, QPoint(5, 50));
    EXPECT_EQ(chart->hoverIndex(), 0);
}

TEST(ExecutiveAreaChartWidget, OnePointIgnoresThePointer) {
    std::unique_ptr<ExecutiveAreaChart> chart(chartOf({{"Today", 500, 100}}));
    chart->updateHover(300, 448);
    EXPECT_FALSE(chart->hoverIndex().has_value());
}

TEST(CashFlowDonutChartWidget, LegendListsEverySliceWithItsShare) {
    CashFlowDonutChart chart({{"Cash", 300, Qt::green}, {"Bank", 100, Qt::blue}, {"Cheques", 0, Qt::red}}, "Net", "₹400");
    // A slice of zero stays in the legend although it has no share.
    EXPECT_EQ(chart.legendTexts(), QStringList({"Cash 75%", "Bank 25%", "Cheques 0%"}));
    // With a total of zero the shares must be 0% and not the result of dividing by zero.
    CashFlowDonutChart zero({{"Cash", 0, Qt::green}, {"Bank", 0, Qt::blue}}, "Net", "₹0");
    EXPECT_EQ(zero.legendTexts(), QStringList({"Cash 0%", "Bank 0%"}));
}

}  // namespace
