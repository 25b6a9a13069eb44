/*
 * Checks, from a table, how a fixed logical position and size become physical pixels at different
 * DPI values.
 */
#include "os/win32_window.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct ScaleCase {
    const char* name;
    double dpi;
    QRect expected;
};

std::ostream& operator<<(std::ostream& out, const ScaleCase& c) { return out << c.name; }

class ScaleWindowRect : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleWindowRect, TruncatesEachProductTowardZero) {
    const ScaleCase& c = GetParam();
    EXPECT_EQ(os::scaleWindowRect(QPoint(20, 20), QSize(1400, 860), c.dpi), c.expected);
}

// The factor is DPI / 96. At 110 it is about 1.1458, so 20 gives 22.9 and is cut to 22, where
// rounding would give 23. A DPI of 0 counts as a factor of 1.
INSTANTIATE_TEST_SUITE_P(Host, ScaleWindowRect, ::testing::Values(
    ScaleCase{"At96DpiLogicalIsPhysical", 96, QRect(20, 20, 1400, 860)},
    ScaleCase{"At120Dpi", 120, QRect(25, 25, 1750, 1075)},
    ScaleCase{"At144Dpi", 144, QRect(30, 30, 2100, 1290)},
    ScaleCase{"At110DpiProductsAreTruncatedNotRounded", 110, QRect(22, 22, 1604, 985)},
    ScaleCase{"UnreadableDpiKeepsLogicalUnits", 0, QRect(20, 20, 1400, 860)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
