/*
 * Checks the plain lookups behind the shell's navigation: the frame chosen for a window width, the
 * module shown for a navigation index, and the compact bar's destination for that index. The
 * functions are called directly with values, so no window or store is needed. The order of the
 * modules is the shared contract here: labels, module ids and compact destinations are all looked
 * up by the same position.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "screens/shell/module_registry.h"
#include "screens/shell/shell_navigation.h"

namespace {

struct WidthCase {
    const char* name;
    double width;
    ShellLayout layout;
};
std::ostream& operator<<(std::ostream& os, const WidthCase& c) { return os << c.name; }

class LayoutByWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(LayoutByWidth, PicksTheFrameOfTheBreakpoints) {
    EXPECT_EQ(shellLayoutForWidth(GetParam().width), GetParam().layout);
}

// Each breakpoint is tested from both sides. 699.9 stays Compact and 700 is Rail, so the lower
// bound is inclusive and the width must not be rounded first.
INSTANTIATE_TEST_SUITE_P(Shell, LayoutByWidth,
                         ::testing::Values(WidthCase{"w699", 699, ShellLayout::Compact},
                                           WidthCase{"w699_9", 699.9, ShellLayout::Compact},
                                           WidthCase{"w700IsRail", 700, ShellLayout::Rail},
                                           WidthCase{"w1099", 1099, ShellLayout::Rail},
                                           WidthCase{"w1099_9", 1099.9, ShellLayout::Rail},
                                           WidthCase{"w1100IsSidebar", 1100, ShellLayout::Sidebar},
                                           WidthCase{"w0", 0, ShellLayout::Compact}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NavEntries, TenModulesInIndexOrderWithRailLabelsUpToTheFirstSpace) {
    const auto& e = moduleEntries();
    // Must stop the test on failure: the loop below uses e.size() to index two arrays of ten.
    ASSERT_EQ(e.size(), 10u);
    const char* labels[] = {"Dashboard", "Parties", "Inventory", "Sales & Bills", "POS Terminal",
                            "Purchase & Exp", "Cash & Bank", "Reports & GST", "Online Store", "Settings"};
    // "Sales & Bills" is cut at its first space to "Sales"; "Parties" has none and stays whole.
    const char* rail[] = {"Dashboard", "Parties", "Inventory", "Sales", "POS",
                          "Purchase", "Cash", "Reports", "Online", "Settings"};
    for (std::size_t i = 0; i < e.size(); ++i) {
        EXPECT_EQ(e[i].label, QString::fromUtf8(labels[i]));
        EXPECT_EQ(e[i].railLabel, QString::fromUtf8(rail[i]));
    }
}

TEST(NavEntries, AnIndexOutsideTheModulesShowsSettings) {
    EXPECT_EQ(moduleForNavIndex(8), ModuleId::OnlineStore);
    EXPECT_EQ(moduleForNavIndex(9), ModuleId::Settings);
    EXPECT_EQ(moduleForNavIndex(10), ModuleId::Settings);
    // Both ends fall back to Settings, so a bad index still gives a module to show.
    EXPECT_EQ(moduleForNavIndex(-1), ModuleId::Settings);
    EXPECT_EQ(moduleForNavIndex(0), ModuleId::Dashboard);
}

TEST(CompactBar, HighlightsMoreForEveryModuleBeyondBilling) {
    ASSERT_EQ(compactDestinations().size(), 5u);
    EXPECT_EQ(compactDestinations()[4].label, QStringLiteral("More"));
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(compactDestinationFor(i), i);
    for (int i : {4, 7, 9, 42, -3}) EXPECT_EQ(compactDestinationFor(i), compactMoreDestination);
}

}  // namespace
