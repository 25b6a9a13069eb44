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

// One of the ten modules of the shell, in navigation index order.
struct NavEntry {
    QString label;
    QString railLabel;  // the label up to its first space
    AppIcon icon;
};

namespace nav {
inline constexpr int dashboard = 0;
inline constexpr int parties = 1;
inline constexpr int inventory = 2;
inline constexpr int sales = 3;
inline constexpr int pos = 4;
inline constexpr int purchases = 5;
inline constexpr int cashBank = 6;
inline constexpr int reports = 7;
inline constexpr int onlineStore = 8;
inline constexpr int settings = 9;
}  // namespace nav

const std::vector<NavEntry>& navEntries();

// The module a navigation index shows: 0 to 8 as they are, anything else the settings.
int moduleForNavIndex(int navIndex);

// The bottom bar of the compact layout: four modules and "More".
struct CompactDestination {
    QString label;
    AppIcon icon;
};
const std::vector<CompactDestination>& compactDestinations();
inline constexpr int compactMoreDestination = 4;
// The destination shown selected: the index itself for 0 to 3, "More" for every other.
int compactDestinationFor(int navIndex);
