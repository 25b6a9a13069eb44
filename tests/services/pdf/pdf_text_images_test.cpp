/*
 * Checks how text that needs shaping is turned into images. A key is built from the text and its
 * style, prepare renders the text and stores it under that key, and element returns an Image when
 * the same key was prepared and a plain Text otherwise. Each test gets a fresh shaper from the
 * fixture, so the sizes it checks count only its own entries.
 */
#include "services/pdf/pdf_fonts.h"
#include "services/pdf/pdf_palette.h"
#include "services/pdf/pdf_text_images.h"

#include "pdf_test_support.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace pdf;

namespace {

const QString kTelugu = QStringLiteral("శ్రీ లక్ష్మి బుక్ హౌస్");
const QString kHindi = QStringLiteral("श्री गणेश पुस्तक भंडार");

class TextImages : public ::testing::Test {
protected:
    // The font folder is set before loadFontTheme runs, so that the theme is loaded from the
    // bundled fonts.
    void SetUp() override {
        useBundledFonts();
        loadFontTheme();
    }
    UnicodeShaper shaper_;
};

// Any pixel that is not fully transparent counts, and an image without pixels has no ink.
bool hasInk(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) return true;
    return false;
}

TEST_F(TextImages, KeyNamesTextSizeWeightColourWidthAndAlignment) {
    // The parts are text, size with one decimal, weight, colour as an unsigned decimal, width in
    // whole points and alignment as a number. 114.6 is rounded to 115, so widths that round alike
    // share a key.
    EXPECT_EQ(UnicodeShaper::key("Shop", true, palette::kInk, Align::Left, 14, 260), "Shop|14.0|true|4279179050|260|0");
    EXPECT_EQ(UnicodeShaper::key("Shop", false, palette::kMuted, Align::Centre, 7.5, 114.6), "Shop|7.5|false|4284773515|115|2");
    EXPECT_EQ(UnicodeShaper::key("Shop", false, palette::kMuted, Align::Right, 8, 50), "Shop|8.0|false|4284773515|50|1");
}

TEST_F(TextImages, BlankAndLatinTextStayText) {
    shaper_.prepare("   ", palette::kInk, 8, 200);
    shaper_.prepare("Sri Lakshmi Book House", palette::kInk, 8, 200);
    EXPECT_EQ(shaper_.size(), 0);
    const ElementPtr e = shaper_.element("Sri Lakshmi Book House", {8, false, palette::color(palette::kInk)}, 200);
    EXPECT_NE(dynamic_cast<const Text*>(e.get()), nullptr);
}

TEST_F(TextImages, IndicAndArabicTextNeedShaping) {
    EXPECT_TRUE(UnicodeShaper::needsShaping(kTelugu));
    EXPECT_TRUE(UnicodeShaper::needsShaping(kHindi));
    EXPECT_TRUE(UnicodeShaper::needsShaping(QStringLiteral("مكتبة")));
    EXPECT_TRUE(UnicodeShaper::needsShaping(QStringLiteral("Tamil: தமிழ்")));
    // The accent, rupee sign and bullet lie outside ASCII, yet they stay ordinary text.
    EXPECT_FALSE(UnicodeShaper::needsShaping(QStringLiteral("Café ₹100 • done")));
}

TEST_F(TextImages, TeluguIsRenderedOnceAndFoundOnlyWithTheSameStyle) {
    shaper_.prepare(kTelugu, palette::kInk, 14, 260, Align::Left, true);
    shaper_.prepare(kTelugu, palette::kInk, 14, 260, Align::Left, true);
    ASSERT_EQ(shaper_.size(), 1);
    const auto* rendered = shaper_.find(UnicodeShaper::key(kTelugu, true, palette::kInk, Align::Left, 14, 260));
    ASSERT_NE(rendered, nullptr);
    EXPECT_FALSE(rendered->png.isEmpty());
    EXPECT_TRUE(hasInk(rendered->image));
    // 14 points at 3 pixels each are 42 pixels; 1.3 * 42 = 54.6 is rounded up to 55, 6 more make
    // 61, and 61 / 3 gives about 20.33 points.
    EXPECT_NEAR(rendered->heightPt, (std::ceil(1.3 * 42) + 6) / 3, 0.01);

    const QColor ink = palette::color(palette::kInk);
    EXPECT_NE(dynamic_cast<const Image*>(shaper_.element(kTelugu, {14, true, ink}, 260).get()), nullptr);
    // From here each call changes one part of the prepared style (size, weight, colour, width,
    // alignment), which misses the key and falls back to Text.
    EXPECT_NE(dynamic_cast<const Text*>(shaper_.element(kTelugu, {14.5, true, ink}, 260).get()), nullptr);
    EXPECT_NE(dynamic_cast<const Text*>(shaper_.element(kTelugu, {14, false, ink}, 260).get()), nullptr);
    EXPECT_NE(dynamic_cast<const Text*>(shaper_.element(kTelugu, {14, true, Qt::black}, 260).get()), nullptr);
    EXPECT_NE(dynamic_cast<const Text*>(shaper_.element(kTelugu, {14, true, ink}, 250).get()), nullptr);
    EXPECT_NE(dynamic_cast<const Text*>(shaper_.element(kTelugu, {14, true, ink}, 260, Align::Centre).get()), nullptr);
}

struct WidthCase {
    const char* name;
    double width;
    Align align;
    double expectedWidthPt;  // < 0: narrower than the layout width
};
std::ostream& operator<<(std::ostream& os, const WidthCase& c) { return os << c.name; }

class BitmapWidth : public TextImages, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(BitmapWidth, FollowsAlignmentAndCap) {
    const WidthCase& c = GetParam();
    shaper_.prepare(kHindi, palette::kInk, 8, c.width, c.align);
    // The key holds the requested width, not that of the bitmap: the 900 point case is found under
    // 900 although its image is 800 wide.
    const auto* rendered = shaper_.find(UnicodeShaper::key(kHindi, false, palette::kInk, c.align, 8, c.width));
    ASSERT_NE(rendered, nullptr);
    if (c.expectedWidthPt > 0) EXPECT_NEAR(rendered->widthPt, c.expectedWidthPt, 1e-9);
    else EXPECT_LT(rendered->widthPt, c.width / 2);
}

INSTANTIATE_TEST_SUITE_P(TextImages, BitmapWidth, ::testing::Values(
    WidthCase{"centred_keeps_full_width", 260, Align::Centre, 260},
    WidthCase{"right_keeps_full_width", 260, Align::Right, 260},
    WidthCase{"wide_text_is_capped_at_800_points", 900, Align::Centre, 800},
    WidthCase{"short_left_text_shrinks_to_its_width", 260, Align::Left, -1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
