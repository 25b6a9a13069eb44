/*
 * Checks the tables that turn a theme id into a menu entry, a drawing style or a receipt width.
 * The style cases run as one parameterized test, each passing the same accent and comparing the
 * accent, header and rules that come back. Ids match by exact case, and an unmatched one falls
 * back to the standard ruled style or a width of 0.
 */
#include "services/pdf/invoice_themes.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

TEST(InvoiceThemes, TenOptionsInOfferOrder) {
    const auto& all = InvoiceThemeOption::all();
    ASSERT_EQ(all.size(), 10u);
    EXPECT_EQ(all.front().themeId, "tamberlo_signature");
    EXPECT_EQ(all.front().displayName, "Tamberlo Aurora");
    EXPECT_EQ(all[3].displayName, "Classic Grid");
    EXPECT_EQ(all[8].displayName, "Thermal 80mm (3\")");
    EXPECT_EQ(all[9].themeId, "thermal_58mm");
    int thermal = 0;
    for (const auto& o : all) thermal += o.isThermal;
    EXPECT_EQ(thermal, 2);
    EXPECT_EQ(invoiceCopyLabels().size(), 4);
    EXPECT_EQ(invoiceCopyLabels().first(), "ORIGINAL FOR RECIPIENT");
}

struct StyleCase {
    // Becomes the end of the test's name, so it must be unique and use only letters, digits and
    // underscores.
    const char* name;
    const char* id;
    quint32 accent;
    InvoiceThemeStyle::Header header;
    InvoiceThemeStyle::Rules rules;
};
// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
std::ostream& operator<<(std::ostream& os, const StyleCase& c) { return os << c.name; }

class ThemeStyle : public ::testing::TestWithParam<StyleCase> {};

TEST_P(ThemeStyle, FollowsTheTable) {
    const StyleCase& c = GetParam();
    // The alpha of 0x80 tells the two kinds of theme apart: those with a fixed color return 0xFF
    // alpha, the others return this value unchanged.
    const InvoiceThemeStyle s = invoiceThemeStyle(QString::fromLatin1(c.id), 0x806D28D9);
    EXPECT_EQ(s.accent.rgba(), c.accent);
    EXPECT_EQ(s.header, c.header);
    EXPECT_EQ(s.rules, c.rules);
}

using H = InvoiceThemeStyle::Header;
using R = InvoiceThemeStyle::Rules;
INSTANTIATE_TEST_SUITE_P(InvoiceThemes, ThemeStyle, ::testing::Values(
    StyleCase{"signature_fixed_teal", "tamberlo_signature", 0xFF0D9488, H::Standard, R::Ruled},
    StyleCase{"slate", "executive_slate", 0xFF0F172A, H::Standard, R::Ruled},
    StyleCase{"sapphire", "royal_sapphire", 0xFF0F3D75, H::Standard, R::Ruled},
    StyleCase{"indigo_renders_as_sapphire", "royal_indigo", 0xFF0F3D75, H::Standard, R::Ruled},
    StyleCase{"grid_takes_given_accent_with_its_alpha", "tally_grid", 0x806D28D9, H::Standard, R::FullGrid},
    StyleCase{"boutique_minimal", "minimal_boutique", 0x806D28D9, H::Minimal, R::Ruled},
    StyleCase{"duotone", "corporate_duotone", 0x806D28D9, H::Duotone, R::Ruled},
    StyleCase{"gst_pro_is_standard", "gst_pro_detailed", 0x806D28D9, H::Standard, R::Ruled},
    StyleCase{"emerald", "emerald_ledger", 0xFF059669, H::Standard, R::Ruled},
    StyleCase{"empty_id_falls_back", "", 0x806D28D9, H::Standard, R::Ruled},
    StyleCase{"case_matters", "Tally_Grid", 0x806D28D9, H::Standard, R::Ruled}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InvoiceThemes, OnlyTheTwoRollIdsAreReceipts) {
    EXPECT_EQ(thermalWidthMm("thermal_80mm"), 80);
    EXPECT_EQ(thermalWidthMm("thermal_58mm"), 58);
    EXPECT_EQ(thermalWidthMm("thermal_80MM"), 0);
    EXPECT_EQ(thermalWidthMm("tally_grid"), 0);
}

}  // namespace
