#pragma once
#include <QString>
#include <vector>

#include "widgets/app_icon.h"

// Which frame the shell draws for the width it is given.
enum class ShellLayout { Compact, Rail, Sidebar };

struct ShellBreakpoints {
    static constexpr double rail = 700;
    static constexpr double sidebar = 1100;
};

// Under 700 compact, under 1100 rail, else sidebar.
ShellLayout shellLayoutForWidth(double width);

// The bottom bar of the compact layout: four modules and "More".
struct CompactDestination {
    QString label;
    AppIcon icon;
};
const std::vector<CompactDestination>& compactDestinations();
inline constexpr int compactMoreDestination = 4;
// The destination shown selected: the index itself for 0 to 3, "More" for every other.
int compactDestinationFor(int navIndex);
