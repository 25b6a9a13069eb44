/*
 * Applies the light and dark themes and checks that tokens, palette, style sheet and fonts agree
 * on real widgets. AppTheme::applyTo themes one widget subtree and AppTheme::apply the whole
 * application; AppPalette then answers for a widget from the nearest themed ancestor, or from the
 * application's dark property when there is none. The font tests that measure or shape text load
 * the bundled fonts first. The application object is shared by all tests, so those that change its
 * dark property restore or clear it before they end.
 */
#include "theme/app_theme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QLabel>
#include <QRawFont>
#include <QTextLayout>
#include <QVBoxLayout>

#include "fonts/app_fonts.h"
#include "theme/app_palette.h"

namespace {

// The name ends up in the test name, so it must stay unique and free of spaces.
struct ModeCase {
    const char* name;
    bool dark;
};
std::ostream& operator<<(std::ostream& os, const ModeCase& c) { return os << c.name; }

class ThemeTokens : public ::testing::TestWithParam<ModeCase> {};

// Hand-drawn surfaces must match the standard controls, so the palette repeats the theme's tokens.
TEST_P(ThemeTokens, PaletteRepeatsTheThemesTokens) {
    const ThemeData t = GetParam().dark ? AppTheme::dark() : AppTheme::light();
    const auto& p = AppPalette::colors(GetParam().dark);
    EXPECT_EQ(t.dark, GetParam().dark);
    EXPECT_EQ(p.bg, t.pageBackground);
    EXPECT_EQ(p.surface, t.scheme.surface);
    EXPECT_EQ(p.surface, t.card.color);
    EXPECT_EQ(p.surfaceAlt, t.input.fill);
    EXPECT_EQ(p.surfaceAlt, t.chip.background);
    EXPECT_EQ(p.text, t.scheme.onSurface);
    EXPECT_EQ(p.muted, t.bottomNavigation.otherLabel.color);
    EXPECT_EQ(p.muted, t.navigationRail.icon.other);
    EXPECT_EQ(p.border, t.divider.color);
    EXPECT_EQ(p.border, t.input.border);
    EXPECT_EQ(p.primaryAccent, t.scheme.primary);
    EXPECT_EQ(p.brandRed, t.scheme.secondary);
    // ThemeColours takes the first shadow of this list, which relies on the list not being empty.
    EXPECT_EQ(AppPalette::cardShadow(GetParam().dark).size(), 1);
}

TEST_P(ThemeTokens, StyleSheetParsesWithoutWarnings) {
    // Qt reports style sheet errors as log messages, not as a return value, so they are collected
    // here. The list is static because a message handler is a plain function pointer and its
    // lambda cannot capture, and it is cleared because the test runs once per mode.
    static QStringList warnings;
    warnings.clear();
    auto previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& msg) { warnings << msg; });
    QWidget root;
    AppTheme::applyTo(&root, GetParam().dark ? AppTheme::dark() : AppTheme::light());
    auto* layout = new QVBoxLayout(&root);
    layout->addWidget(new QLabel("x"));
    // Polishing and grabbing force the style sheet to be applied and painted without showing a
    // window, while the handler is still in place.
    root.ensurePolished();
    root.grab();
    // Put the old handler back before asserting, so that later messages no longer land in this
    // list.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Modes, ThemeTokens, ::testing::Values(ModeCase{"light", false}, ModeCase{"dark", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The literals are in 0xAARRGGBB order, so a leading FF means opaque. Alpha is compared with a
// tolerance because QColor stores it as an integer and 0.055 does not come back exactly.
TEST(ThemeColours, ExactValuesOfBothModes) {
    EXPECT_EQ(AppPalette::colors(false).bg.rgba(), 0xFFF4F6FAu);
    EXPECT_EQ(AppPalette::colors(true).bg.rgba(), 0xFF060B16u);
    EXPECT_EQ(AppPalette::colors(false).brandRed.rgba(), 0xFF0A847Au);
    EXPECT_EQ(AppPalette::colors(true).brandRed.rgba(), 0xFF2EE6C5u);
    EXPECT_EQ(AppPalette::colors(true).primaryAccent.rgba(), 0xFF68A5FFu);
    const auto light = AppPalette::cardShadow(false).first();
    EXPECT_NEAR(light.color.alphaF(), 0.055, 0.001);
    // rgb() fills the top byte with FF whatever the real alpha is, so it is masked off before
    // comparing.
    EXPECT_EQ(light.color.rgb() & 0xFFFFFF, 0x0B2C54u);
    EXPECT_EQ(light.blurRadius, 18);
    const auto dark = AppPalette::cardShadow(true).first();
    EXPECT_NEAR(dark.color.alphaF(), 0.32, 0.001);
    EXPECT_EQ(dark.blurRadius, 20);
    EXPECT_EQ(dark.offset, QPointF(0, 6));
    // An invalid colour means the dark card has no outline, while the light card has one.
    EXPECT_FALSE(AppTheme::dark().card.outline.isValid());
    EXPECT_EQ(AppTheme::light().card.outline.rgba(), 0xFFDCE3EEu);
}

TEST(ThemeMode, DarkSubtreeInsideALightWindowAnswersDark) {
    QWidget window;
    AppTheme::applyTo(&window, AppTheme::light());
    auto* lightChild = new QWidget(&window);
    auto* darkPanel = new QWidget(&window);
    AppTheme::applyTo(darkPanel, AppTheme::dark());
    // The label sits two levels below the dark panel, with an unthemed widget between, so the
    // lookup has to climb past a parent that says nothing and stop before it reaches the light
    // window.
    auto* deep = new QLabel(new QWidget(darkPanel));
    EXPECT_FALSE(AppPalette::isDark(&window));
    EXPECT_FALSE(AppPalette::isDark(lightChild));
    EXPECT_TRUE(AppPalette::isDark(darkPanel));
    EXPECT_TRUE(AppPalette::isDark(deep));
    EXPECT_EQ(AppPalette::surface(deep).rgba(), 0xFF0D1628u);
    EXPECT_EQ(AppPalette::surface(lightChild).rgba(), 0xFFFFFFFFu);
}

// The child is created before either theme and is never themed itself, so both its answer and its
// inherited window colour must follow the parent. The second call must fully replace what the
// first one set.
TEST(ThemeMode, SwitchingTheThemeRecoloursWidgetsAlreadyShown) {
    QWidget window;
    auto* child = new QWidget(&window);
    AppTheme::applyTo(&window, AppTheme::dark());
    EXPECT_TRUE(AppPalette::isDark(child));
    EXPECT_EQ(child->palette().color(QPalette::Window), AppPalette::colors(true).bg);
    AppTheme::applyTo(&window, AppTheme::light());
    EXPECT_FALSE(AppPalette::isDark(child));
    EXPECT_EQ(child->palette().color(QPalette::Window), AppPalette::colors(false).bg);
}

TEST(ThemeMode, ApplicationThemeDecidesWhereNoSubtreeOverrides) {
    auto* app = qApp;
    const QVariant before = app->property(AppTheme::darkProperty());
    QWidget orphan;
    // Only the property is set, not the full theme, which shows that the property alone decides
    // for a widget without a themed ancestor and for a null widget.
    app->setProperty(AppTheme::darkProperty(), true);
    EXPECT_TRUE(AppPalette::isDark(&orphan));
    EXPECT_TRUE(AppPalette::isDark(nullptr));
    // If the property was not set before, this writes an invalid QVariant, which removes it again.
    app->setProperty(AppTheme::darkProperty(), before);
}

TEST(ThemeFonts, LoaderFindsTheBundleBesideTheAppLibrary) {
    // An empty directory clears any override, so the loader has to find the bundle by itself.
    AppFonts::setDataDirForTesting({});
    QString error;
    EXPECT_TRUE(AppFonts::ensureLoaded(&error)) << error.toStdString();
    EXPECT_TRUE(AppFonts::fontsDir().endsWith("bundle/data/assets/fonts")) << AppFonts::fontsDir().toStdString();
}

TEST(ThemeFonts, TabularKeepsTheStyleAndGivesEqualDigitWidths) {
    ASSERT_TRUE(AppFonts::ensureLoaded());
    QFont base = AppTheme::font(21, 800);
    // An unusual spacing, size and weight show that tabular() copies the given font and does not
    // build a default one.
    base.setLetterSpacing(QFont::AbsoluteSpacing, -0.3);
    const QFont tab = AppTheme::tabular(base);
    EXPECT_EQ(tab.families(), base.families());
    EXPECT_EQ(tab.pointSizeF(), base.pointSizeF());
    EXPECT_EQ(tab.weight(), base.weight());
    EXPECT_EQ(tab.letterSpacing(), base.letterSpacing());
    const QFontMetricsF fm(tab);
    // The digit 1 is the reference and so is left out of the string; in proportional figures it is
    // usually the narrowest.
    for (QChar digit : QStringLiteral("023456789")) EXPECT_EQ(fm.horizontalAdvance(digit), fm.horizontalAdvance('1'));
}

// The requested font is the ordinary one, so the Telugu family can only come in by fallback. A
// QFont reports what was asked for; the raw font of a glyph run tells which family really drew the
// text.
TEST(ThemeFonts, TeluguTextRendersThroughTheFallbackFamily) {
    ASSERT_TRUE(AppFonts::ensureLoaded());
    QTextLayout layout(QString::fromUtf8("తెలుగు"), AppTheme::font(14));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const auto runs = layout.glyphRuns();
    ASSERT_FALSE(runs.isEmpty());
    EXPECT_EQ(runs.first().rawFont().familyName(), AppFonts::teluguFamily());
}

}  // namespace

namespace {

// Qt applies style sheet colours to a widget when it is polished, so reading the palette earlier
// could return the old colour.
QColor textColourOf(QLabel* label) {
    label->ensurePolished();
    return label->palette().color(QPalette::WindowText);
}

TEST(ThemeText, LabelsInADarkSubtreeTakeItsTextColours) {
    QWidget window;
    AppTheme::applyTo(&window, AppTheme::light());
    auto* lightLabel = new QLabel("light", &window);
    auto* panel = new QWidget(&window);
    AppTheme::applyTo(panel, AppTheme::dark());
    auto* darkLabel = new QLabel("dark", new QWidget(panel));
    auto* mutedLabel = new QLabel("muted", panel);
    // Set before the window is shown, because style sheet rules that select on a property are
    // evaluated at polishing and do not follow later changes by themselves.
    mutedLabel->setProperty("tone", "muted");
    window.show();
    EXPECT_EQ(textColourOf(lightLabel), AppPalette::colors(false).text);
    EXPECT_EQ(textColourOf(darkLabel), AppPalette::colors(true).text);
    EXPECT_EQ(textColourOf(mutedLabel), AppPalette::colors(true).muted);
}

TEST(ThemeText, ApplicationThemeColoursEveryWindow) {
    AppTheme::apply(*qApp, AppTheme::dark());
    {
        QWidget window;
        auto* label = new QLabel("x", &window);
        window.show();
        EXPECT_TRUE(AppPalette::isDark(label));
        EXPECT_EQ(textColourOf(label), AppPalette::colors(true).text);
        EXPECT_EQ(QApplication::font().families().first(), AppFonts::sansFamily());
    }
    // The window is already gone when the application's sheet, palette and dark property are
    // cleared. The invalid QVariant removes the property instead of leaving it set to false.
    qApp->setStyleSheet({});
    qApp->setPalette(QPalette());
    qApp->setProperty(AppTheme::darkProperty(), QVariant());
}

}  // namespace
