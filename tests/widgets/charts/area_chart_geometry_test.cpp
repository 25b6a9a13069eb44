/*
 * Checks the arithmetic that places an area chart inside a box, without drawing anything. Points
 * and a size go in; the vertical scale, grid lines, curve points and label positions come out. In
 * a box of normal size the plot starts at x 42 and y 12 and is 54 narrower and 36 lower than the
 * box, and the expected numbers build on that. Two static functions are tested apart: the one that
 * maps the pointer to an index and the one that builds the smooth curve.
 */
#include "widgets/charts/area_chart_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

QList<ChartPoint> pointsOf(int n, double sales = 0, double purchases = 0) {
    QList<ChartPoint> points;
    // The digits after "P" are the point's index, which the label-skipping test reads back from
    // the label.
    for (int i = 0; i < n; ++i) points.append({QStringLiteral("P%1").arg(i), sales, purchases});
    return points;
}

TEST(AreaChartGeometry, AllZeroDataReadsElevenHundredDown) {
    const AreaChartGeometry g(pointsOf(6), QSizeF(600, 195));
    // Data of zeros is scaled as if its largest value were 1000, plus 15 percent headroom: 1150.
    // The grid lines divide that into thirds, 1150, 766.7, 383.3 and 0, listed from the top down.
    EXPECT_DOUBLE_EQ(g.yMax(), 1150);
    QStringList labels;
    for (const auto& line : g.gridLines()) labels << line.label;
    EXPECT_EQ(labels, QStringList({"1.1K", "767", "383", "0"}));
    EXPECT_DOUBLE_EQ(g.gridLines().first().y, 12);
    // The plot is 195 - 36 = 159 high, so the zero line lies at 12 + 159 = 171.
    EXPECT_DOUBLE_EQ(g.gridLines().last().y, 12 + (195 - 36));
}

TEST(AreaChartGeometry, AxisFollowsTheLargestValueOfEitherSeries) {
    QList<ChartPoint> points = pointsOf(3);
    // The peak is in purchases while sales stay at zero, so an axis built from sales alone would
    // fail: 200000 * 1.15 = 230000.
    points[1].purchases = 200000;
    const AreaChartGeometry g(points, QSizeF(600, 195));
    EXPECT_DOUBLE_EQ(g.yMax(), 230000);
    EXPECT_EQ(g.gridLines().first().label, "2.30L");
    // Screen y grows downwards, so the value is taken off the bottom edge: 171 - 200000 / 230000 *
    // 159 is about 32.7.
    EXPECT_DOUBLE_EQ(g.series(false)[1].y(), 12 + g.plot().height() - 200000 / 230000.0 * g.plot().height());
}

TEST(AreaChartGeometry, OnePointIsALevelLineAcrossThePlotWithACentredLabel) {
    const AreaChartGeometry g(pointsOf(1, 500, 250), QSizeF(600, 195));
    const auto primary = g.series(true);
    // A lone point is doubled, at x 42 and x 588, because one point would give no line to draw.
    // Its label goes midway, at 315.
    ASSERT_EQ(primary.size(), 2);
    EXPECT_DOUBLE_EQ(primary[0].x(), 42);
    EXPECT_DOUBLE_EQ(primary[1].x(), 42 + (600 - 54));
    EXPECT_DOUBLE_EQ(primary[0].y(), primary[1].y());
    const auto labels = g.xLabels();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_DOUBLE_EQ(labels[0].x, 42 + (600 - 54) / 2.0);
}

TEST(AreaChartGeometry, PointsSpreadEvenlyFromLeftToRight) {
    // The width leaves a plot of 354 - 54 = 300, and four points have three gaps of 100, hence 42,
    // 142, 242 and 342.
    const AreaChartGeometry g(pointsOf(4, 1000, 0), QSizeF(354, 195));
    const auto s = g.series(true);
    ASSERT_EQ(s.size(), 4);
    EXPECT_DOUBLE_EQ(s[0].x(), 42);
    EXPECT_DOUBLE_EQ(s[1].x(), 142);
    EXPECT_DOUBLE_EQ(s[3].x(), 342);
}

struct LabelCase {
    const char* name;
    int points;
    QList<int> shown;
};
std::ostream& operator<<(std::ostream& os, const LabelCase& c) { return os << c.name; }

class XLabelSkipping : public ::testing::TestWithParam<LabelCase> {};

TEST_P(XLabelSkipping, ShowsEvenIndicesAndTheLastAboveEight) {
    const AreaChartGeometry g(pointsOf(GetParam().points), QSizeF(600, 195));
    QList<int> shown;
    for (const auto& label : g.xLabels()) shown << label.text.mid(1).toInt();
    EXPECT_EQ(shown, GetParam().shown);
}

// With nine points the last index, 8, is even and must not be listed twice; with ten, index 9 is
// added although 8 is shown beside it.
INSTANTIATE_TEST_SUITE_P(Counts, XLabelSkipping,
                         ::testing::Values(LabelCase{"EightShowAll", 8, {0, 1, 2, 3, 4, 5, 6, 7}},
                                           LabelCase{"NineSkipOdd", 9, {0, 2, 4, 6, 8}},
                                           LabelCase{"TenKeepTheLast", 10, {0, 2, 4, 6, 8, 9}},
                                           LabelCase{"TwelveKeepTheLast", 12, {0, 2, 4, 6, 8, 10, 11}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct HoverCase {
    const char* name;
    double x;
    double width;
    int count;
    std::optional<int> index;
};
std::ostream& operator<<(std::ostream& os, const HoverCase& c) { return os << c.name; }

class HoverIndex : public ::testing::TestWithParam<HoverCase> {};

TEST_P(HoverIndex, PicksTheNearestPoint) {
    const auto& c = GetParam();
    EXPECT_EQ(AreaChartGeometry::hoverIndexAt(c.x, c.width, c.count), c.index);
}

// The pointer band runs from 40 to the width less 8, margins that differ from the plot's own. At
// width 448 it is 400 wide, so five points lie 100 apart: x 240 gives (240 - 40) / 100 = 2, and x
// 90 gives 0.5, which rounds up to 1. At width 48 the band is empty, and a pointer to its right
// takes the last index. NaN needs its own answer because comparisons with it are false.
INSTANTIATE_TEST_SUITE_P(
    Pointer, HoverIndex,
    ::testing::Values(HoverCase{"LeftOf40IsFirst", 10, 448, 5, 0}, HoverCase{"At40IsFirst", 40, 448, 5, 0},
                      HoverCase{"RightOfWidthMinus8IsLast", 445, 448, 5, 4},
                      HoverCase{"MiddleIsMiddle", 240, 448, 5, 2},
                      HoverCase{"HalfWayRoundsAwayFromZero", 90, 448, 5, 1},
                      HoverCase{"JustBeforeHalfWayStays", 89.9, 448, 5, 0},
                      HoverCase{"OnePointIgnoresThePointer", 200, 448, 1, std::nullopt},
                      HoverCase{"NoPointsIgnoreThePointer", 200, 448, 0, std::nullopt},
                      HoverCase{"BoxNarrowerThanTheBandDoesNotDivideByZero", 100, 48, 5, 4},
                      HoverCase{"NaNPointerIsFirst", std::numeric_limits<double>::quiet_NaN(), 448, 5, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AreaChartGeometry, TinyBoxAndNonFiniteValuesStayFinite) {
    QList<ChartPoint> points = pointsOf(3);
    points[0].sales = std::numeric_limits<double>::quiet_NaN();
    points[1].purchases = std::numeric_limits<double>::infinity();
    const AreaChartGeometry g(points, QSizeF(0, 0));
    // An empty box still gets a plot of 10 by 10, which keeps later divisions by its size finite.
    EXPECT_EQ(g.plot(), QRectF(42, 12, 10, 10));
    // NaN and infinity are left out of the largest value, so the axis falls back to the one for
    // zeros.
    EXPECT_DOUBLE_EQ(g.yMax(), 1150);
    for (bool primary : {true, false})
        for (const QPointF& p : g.series(primary)) {
            EXPECT_TRUE(std::isfinite(p.x()));
            EXPECT_TRUE(std::isfinite(p.y()));
        }
}

TEST(AreaChartGeometry, SmoothPathUsesMidpointControls) {
    const QPainterPath path = AreaChartGeometry::smoothPath({QPointF(0, 10), QPointF(100, 50)});
    // One move and one cubic curve, which QPainterPath stores as three elements: two control
    // points and the end.
    ASSERT_EQ(path.elementCount(), 4);
    // Both controls sit at the middle x, 50, each at the height of its nearer end, so the curve
    // leaves and arrives level.
    EXPECT_EQ(QPointF(path.elementAt(1)), QPointF(50, 10));
    EXPECT_EQ(QPointF(path.elementAt(2)), QPointF(50, 50));
    EXPECT_EQ(QPointF(path.elementAt(3)), QPointF(100, 50));
    EXPECT_TRUE(AreaChartGeometry::smoothPath({}).isEmpty());
}

}  // namespace
