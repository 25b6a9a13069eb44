// What a person sees of the shared controls: the focus ring in both themes, the danger red of
// actions that cannot be undone, and fields that cannot be changed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

#include "fonts/app_fonts.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"

namespace {

void settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

int distance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// How many pixels of `image` are within `tolerance` of `color`.
int pixelsNear(const QImage& image, const QColor& color, int tolerance = 24) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (distance(image.pixelColor(x, y), color) <= tolerance) ++n;
    return n;
}

// A themed window holding one control, shown and active so that focus can land in it.
struct Stage {
    explicit Stage(bool dark) {
        AppFonts::ensureLoaded();
        AppTheme::applyTo(&host, dark ? AppTheme::dark() : AppTheme::light());
        host.setAutoFillBackground(true);
        row = new QHBoxLayout(&host);
        row->setContentsMargins(20, 20, 20, 20);
        other = new QPushButton(QStringLiteral("Other"), &host);
        row->addWidget(other);
    }
    void show() {
        host.show();
        QApplication::setActiveWindow(&host);
        settle();
    }
    QWidget host;
    QHBoxLayout* row = nullptr;
    QPushButton* other = nullptr;
};

struct RingCase {
    const char* variant;  // empty: the raised primary button
    bool dark;
};

class FocusRing : public ::testing::TestWithParam<RingCase> {};

// A focused button or chip wears a ring a person can see: its edge changes to the ring colour,
// and the button keeps its size.
TEST_P(FocusRing, ShowsOnAFocusedButtonWithoutMovingIt) {
    const RingCase c = GetParam();
    Stage stage(c.dark);
    auto* button = new QPushButton(QStringLiteral("This Month"), &stage.host);
    if (*c.variant) button->setProperty("variant", c.variant);
    if (QByteArray(c.variant) == "chip") button->setCheckable(true);
    stage.row->addWidget(button);
    stage.show();
    stage.other->setFocus();
    settle();
    ASSERT_FALSE(button->hasFocus());
    const QSize size = button->size();
    const QSize hint = button->sizeHint();
    const QImage before = button->grab().toImage();
    button->setFocus(Qt::TabFocusReason);
    settle();
    ASSERT_TRUE(button->hasFocus());
    const QImage after = button->grab().toImage();
    EXPECT_EQ(button->size(), size);
    EXPECT_EQ(button->sizeHint(), hint);
    // The ring runs along the edges: count ring-coloured pixels on the left and right edge columns
    // near the vertical middle, where the corners' rounding does not reach.
    const QColor ring = AppPalette::colors(c.dark).primaryAccent;
    const QColor teal = AppPalette::colors(c.dark).brandRed;
    int changed = 0, ringy = 0;
    for (int y = after.height() / 3; y < after.height() * 2 / 3; ++y)
        for (int x : {0, 1, after.width() - 2, after.width() - 1}) {
            const QColor now = after.pixelColor(x, y);
            if (distance(now, before.pixelColor(x, y)) > 60) ++changed;
            if (distance(now, ring) <= 40 || distance(now, teal) <= 40) ++ringy;
        }
    const int column = after.height() / 3 * 4;
    EXPECT_GT(changed, column / 2) << "the edge looks the same with and without focus";
    EXPECT_GT(ringy, column / 2) << "the edge is not in the ring colour";
}

INSTANTIATE_TEST_SUITE_P(Variants, FocusRing,
                         ::testing::Values(RingCase{"", false}, RingCase{"", true}, RingCase{"filled", false},
                                           RingCase{"filled", true}, RingCase{"outlined", false},
                                           RingCase{"outlined", true}, RingCase{"text", false}, RingCase{"text", true},
                                           RingCase{"chip", false}, RingCase{"chip", true},
                                           RingCase{"dangerOutlined", false}, RingCase{"danger", true}),
                         [](const auto& info) {
                             return std::string(*info.param.variant ? info.param.variant : "raised") +
                                    (info.param.dark ? "_dark" : "_light");
                         });

// The danger variants are red: filled with it, or outlined and lettered in it.
TEST(DangerButton, IsRedFilledAndRedOutlinedInBothThemes) {
    for (bool dark : {false, true}) {
        Stage stage(dark);
        auto* filled = new QPushButton(QStringLiteral("Delete Account"), &stage.host);
        filled->setProperty("variant", "danger");
        auto* outlined = new QPushButton(QStringLiteral("Delete Account"), &stage.host);
        outlined->setProperty("variant", "dangerOutlined");
        stage.row->addWidget(filled);
        stage.row->addWidget(outlined);
        stage.show();
        const QColor red = AppPalette::danger(&stage.host);
        const QImage f = filled->grab().toImage();
        EXPECT_EQ(distance(f.pixelColor(f.width() / 2, 3), red), 0) << "filled: " << dark;
        EXPECT_GT(pixelsNear(f, red), f.width() * f.height() / 2);
        const QImage o = outlined->grab().toImage();
        EXPECT_LT(distance(o.pixelColor(0, o.height() / 2), red), 40) << "outlined side: " << dark;
        EXPECT_GT(pixelsNear(o, red, 60), o.height() * 2) << "outlined side and letters: " << dark;
        EXPECT_LT(distance(o.pixelColor(o.width() / 2, 0), red), 40) << "top side: " << dark;
    }
}

// A field that cannot be changed does not look like one that can: its fill and text differ.
TEST(DisabledField, LooksDifferentFromAnEnabledOne) {
    for (bool dark : {false, true}) {
        Stage stage(dark);
        auto* enabled = new QLineEdit(QStringLiteral("0"), &stage.host);
        auto* disabled = new QLineEdit(QStringLiteral("0"), &stage.host);
        disabled->setEnabled(false);
        enabled->setFixedWidth(160);
        disabled->setFixedWidth(160);
        stage.row->addWidget(enabled);
        stage.row->addWidget(disabled);
        stage.show();
        const QImage on = enabled->grab().toImage();
        const QImage off = disabled->grab().toImage();
        const QPoint inside(on.width() - 20, on.height() / 2);
        EXPECT_GT(distance(on.pixelColor(inside), off.pixelColor(inside)), 20) << "fill, dark " << dark;
        EXPECT_EQ(on.pixelColor(inside).rgb(), AppPalette::colors(dark).surfaceAlt.rgb());
        // The text: the darkest (light theme) or brightest (dark theme) pixel of each is far apart.
        const auto extreme = [dark](const QImage& image) {
            int best = dark ? 0 : 255 * 3;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width() / 3; ++x) {
                    const QColor c = image.pixelColor(x, y);
                    const int sum = c.red() + c.green() + c.blue();
                    best = dark ? std::max(best, sum) : std::min(best, sum);
                }
            return best;
        };
        EXPECT_GT(std::abs(extreme(on) - extreme(off)), 30) << "text, dark " << dark;
    }
}

}  // namespace
