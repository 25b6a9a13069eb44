/*
 * Checks how slice values become arcs, percentages and a drawing square. Angles are in radians,
 * start at the top (-pi / 2) and follow the order of the slices. An arc gives up 0.03 at both ends
 * as a gap, and zero slices get no arc.
 */
#include "widgets/charts/donut_geometry.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

TEST(DonutGeometry, AllZeroSlicesShowOnlyTheTrackAndZeroShares) {
    const QList<DonutSlice> slices{{"Cash", 0, Qt::green}, {"Bank", 0, Qt::blue}};
    EXPECT_TRUE(DonutGeometry::showsTrackOnly(slices));
    EXPECT_TRUE(DonutGeometry::arcs(slices).isEmpty());
    EXPECT_EQ(DonutGeometry::shareText(0, 0), "0%");
    EXPECT_TRUE(DonutGeometry::showsTrackOnly({}));
}

TEST(DonutGeometry, OnePositiveSliceIsAFullRingLessTheGap) {
    const QList<DonutSlice> slices{{"Cash", 0, Qt::green}, {"Bank", 500, Qt::blue}, {"UPI", 0, Qt::red}};
    const auto arcs = DonutGeometry::arcs(slices);
    ASSERT_EQ(arcs.size(), 1);
    EXPECT_DOUBLE_EQ(arcs[0].start, -pi / 2 + 0.03);
    EXPECT_DOUBLE_EQ(arcs[0].sweep, 2 * pi - 0.06);
    EXPECT_EQ(arcs[0].color, QColor(Qt::blue));
    EXPECT_EQ(DonutGeometry::shareText(0, 500), "0%");
    EXPECT_EQ(DonutGeometry::shareText(500, 500), "100%");
}

TEST(DonutGeometry, SegmentsFollowEachOtherClockwiseAndATinyShareStillShows) {
    const QList<DonutSlice> slices{{"A", 3, Qt::red}, {"B", 1, Qt::blue}, {"C", 0.0001, Qt::green}};
    const auto arcs = DonutGeometry::arcs(slices);
    ASSERT_EQ(arcs.size(), 3);
    const double total = 4.0001;
    // B begins where A's full share ends, plus its own gap; the gaps do not add up along the ring.
    EXPECT_NEAR(arcs[1].start, -pi / 2 + 3 / total * 2 * pi + 0.03, 1e-12);
    // C's share is about 0.00016 radians, less than the 0.06 taken for gaps, so a minimum sweep of
    // 0.02 replaces a negative one.
    EXPECT_DOUBLE_EQ(arcs[2].sweep, 0.02);
}

TEST(DonutGeometry, SharesRoundOneByOneAndNeedNotAddUp) {
    EXPECT_EQ(DonutGeometry::shareText(1, 3), "33%");
    EXPECT_EQ(DonutGeometry::shareText(2, 3), "67%");
    EXPECT_EQ(DonutGeometry::shareText(1, 8), "13%");  // 12.5 rounds away from zero
    // The quotient would be a plausible 50%, so the sign of the total has to be tested before
    // dividing.
    EXPECT_EQ(DonutGeometry::shareText(-5, -10), "0%");
}

TEST(DonutGeometry, RingSquareIsCentredAndVanishesInATinyBox) {
    // A margin of 10 surrounds the shorter side: 100 - 20 = 80, centred in 200 at x 60. A box of
    // 12 would leave -8 and yields an empty square.
    EXPECT_EQ(DonutGeometry::ringSquare(QSizeF(136, 136)), QRectF(10, 10, 116, 116));
    EXPECT_EQ(DonutGeometry::ringSquare(QSizeF(200, 100)), QRectF(60, 10, 80, 80));
    EXPECT_TRUE(DonutGeometry::ringSquare(QSizeF(12, 12)).isEmpty());
}

}  // namespace
