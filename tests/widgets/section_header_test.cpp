/*
 * Pins down when the section header places its control beside the text and when under it. The rule
 * is first checked as a plain function of the width, then on a shown widget, where the button's
 * position, size and the header's height must follow it. The widget tests resize to
 * heightForWidth() of the chosen width and run the event loop before they read any geometry.
 */
#include "widgets/section_header.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <limits>

namespace {

struct WidthCase {
    const char* name;
    double width;
    bool beside;
};
std::ostream& operator<<(std::ostream& os, const WidthCase& c) { return os << c.name; }

class SectionHeaderBreakpoint : public ::testing::TestWithParam<WidthCase> {};

TEST_P(SectionHeaderBreakpoint, PlacesTheControlBesideFrom540) {
    EXPECT_EQ(SectionHeaderArrangement::beside(GetParam().width), GetParam().beside);
}

// The limit itself counts as beside. 539.9 shows that the width is compared without rounding up to
// 540, and infinity stands for a width without a bound.
INSTANTIATE_TEST_SUITE_P(Widths, SectionHeaderBreakpoint,
                         ::testing::Values(WidthCase{"Exactly540IsBeside", 540, true},
                                           WidthCase{"JustUnder540IsUnder", 539.9, false},
                                           WidthCase{"UnboundedIsBeside", std::numeric_limits<double>::infinity(), true},
                                           WidthCase{"NarrowIsUnder", 320, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SectionHeaderWidget, ControlBesideAt540AndUnderAt539) {
    auto* button = new QPushButton("Add");
    SectionHeader header("Recent documents", "Latest sales and purchases", button);
    EXPECT_EQ(header.title(), "Recent documents");
    EXPECT_EQ(header.subtitle(), "Latest sales and purchases");

    header.show();
    header.resize(540, header.heightForWidth(540));
    QApplication::processEvents();
    EXPECT_TRUE(header.trailingBeside());
    // The button must start to the right of x = 270, the middle, and may be at most 297 px wide,
    // 55 % of 540.
    EXPECT_GT(button->x(), 540 / 2);
    EXPECT_LE(button->width(), static_cast<int>(540 * 0.55));
    const int besideHeight = header.heightForWidth(540);

    header.resize(539, header.heightForWidth(539));
    QApplication::processEvents();
    EXPECT_FALSE(header.trailingBeside());
    EXPECT_EQ(button->x(), 0);
    EXPECT_GT(button->y(), 0);
    // One pixel less moves the control to a row of its own, which has to make the header taller.
    EXPECT_GT(header.heightForWidth(539), besideHeight);
}

TEST(SectionHeaderWidget, ControlNeverTakesMoreThan55PercentBeside) {
    // Eighty wide letters ask for far more than the limit, so the cap has to take effect: 55 % of
    // 600 is 330.
    auto* wide = new QPushButton(QString(80, 'W'));
    SectionHeader header("Title", "Subtitle", wide);
    header.show();
    header.resize(600, header.heightForWidth(600));
    QApplication::processEvents();
    EXPECT_LE(wide->width(), 330);
}

TEST(SectionHeaderWidget, WithoutControlTheWidthMakesNoDifference) {
    SectionHeader header("Title", "Subtitle");
    EXPECT_EQ(header.trailing(), nullptr);
    EXPECT_FALSE(header.trailingBeside());
    // 600 and 539 lie on either side of the breakpoint, so equal heights show that it has no
    // effect without a control.
    EXPECT_EQ(header.heightForWidth(600), header.heightForWidth(539));
}

}  // namespace
