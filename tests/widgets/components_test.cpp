/*
 * Builds the shared widgets in memory, sends them synthetic clicks and hover events, and checks
 * what their getters, geometry and painted pixels report. Tests that read a layout follow one
 * order: resize, show, run the event loop, then read, because Qt places children once the widget
 * is shown and its events are handled. The empty-state cases come from a table of flags, while the
 * other tests set up theirs by hand. Callbacks capture local counters by reference, so the
 * counters are declared before the widgets that use them.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/app_switch.h"
#include "widgets/empty_state_view.h"
#include "widgets/premium_card.h"
#include "widgets/pro_badge.h"
#include "widgets/charts/glass_kpi_card.h"

namespace {

struct ActionCase {
    const char* name;
    bool hasLabel;
    bool hasHandler;
    bool showsButton;
};
// GoogleTest prints a parameter through this operator when a case fails; without it the struct
// would show up as raw bytes.
std::ostream& operator<<(std::ostream& os, const ActionCase& c) { return os << c.name; }

class EmptyStateAction : public ::testing::TestWithParam<ActionCase> {};

TEST_P(EmptyStateAction, ButtonOnlyWithLabelAndHandler) {
    const auto& c = GetParam();
    int runs = 0;
    std::function<void()> handler;
    // Left unassigned, the handler is an empty std::function, which is how the view learns that
    // there is no action to run.
    if (c.hasHandler) handler = [&runs] { ++runs; };
    EmptyStateView view(AppIcon::Inbox, "No documents yet", "Create your first invoice.",
                        c.hasLabel ? std::optional<QString>("Create Invoice") : std::nullopt, handler);
    EXPECT_EQ(view.title(), "No documents yet");
    EXPECT_EQ(view.message(), "Create your first invoice.");
    // A mismatch has to end the test here, since the lines below dereference the button.
    ASSERT_EQ(view.actionButton() != nullptr, c.showsButton);
    if (c.showsButton) {
        EXPECT_EQ(view.actionButton()->text(), "Create Invoice");
        view.actionButton()->click();
        EXPECT_EQ(runs, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EmptyStateAction,
                         ::testing::Values(ActionCase{"LabelAndHandler", true, true, true},
                                           ActionCase{"LabelWithoutHandler", true, false, false},
                                           ActionCase{"HandlerWithoutLabel", false, true, false},
                                           ActionCase{"Neither", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PremiumCardWidget, ZeroPaddingKeepsTheBorderAndClipsTheContentAtTheCorners) {
    auto* content = new QLabel("content");
    content->setAutoFillBackground(true);
    PremiumCard card(content, PremiumCardStyle{QMargins(0, 0, 0, 0), std::nullopt});
    card.resize(200, 120);
    card.show();
    QApplication::processEvents();
    // The content starts inside the 1 px border.
    EXPECT_EQ(content->geometry(), QRect(1, 1, 198, 118));
    // Mask points are in the content's own 198 x 118 coordinates: (0, 0) is its top left corner,
    // which must be cut away, and (99, 59) is its centre.
    EXPECT_FALSE(content->mask().isEmpty());
    EXPECT_FALSE(content->mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(content->mask().contains(QPoint(99, 59)));
}

TEST(PremiumCardWidget, DefaultPaddingNeedsNoClipAndUsesThePaletteBorder) {
    auto* content = new QLabel("content");
    PremiumCard card(content);
    card.resize(200, 120);
    card.show();
    QApplication::processEvents();
    // 19 is the 1 px border plus 18 px of default padding, which keeps square content out of the
    // corners without a mask.
    EXPECT_EQ(content->geometry().topLeft(), QPoint(19, 19));
    EXPECT_TRUE(content->mask().isEmpty());
    EXPECT_EQ(card.borderColor(), AppPalette::border(&card));
    PremiumCard outlined(new QLabel("x"), PremiumCardStyle{QMargins(18, 18, 18, 18), QColor(Qt::red)});
    EXPECT_EQ(outlined.borderColor(), QColor(Qt::red));
}

TEST(ProBadgeWidget, ShowsTheLabelUnchanged) {
    ProBadge badge("E-CATALOG");
    EXPECT_EQ(badge.label(), "E-CATALOG");
    EXPECT_GT(badge.sizeHint().width(), badge.sizeHint().height());
}

TEST(GlassKpiCardWidget, TapAnywhereCallsOnTapAndHoverChangesNoLayout) {
    int taps = 0;
    GlassKpiCard card("Total Sales", "₹12,34,56,789.00 and a very long figure", "This month", AppIcon::TrendingUp,
                      QColor::fromRgba(0xFF1D4FB8), "SALES", [&taps] { ++taps; });
    card.resize(220, card.sizeHint().height());
    card.show();
    QSignalSpy spy(&card, &GlassKpiCard::tapped);
    // In a card 220 px wide, (200, 10) lies near the top right corner, so the click shows that the
    // card reacts away from its middle too.
    QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(200, 10));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(spy.count(), 1);
    const QSize before = card.sizeHint();
    // The events are sent by hand so that hovering does not depend on where the real pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&card, &enter);
    EXPECT_TRUE(card.hovered());
    EXPECT_EQ(card.sizeHint(), before);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&card, &leave);
    EXPECT_FALSE(card.hovered());
}

}  // namespace

namespace {

TEST(AppSwitchWidget, ClickTogglesAndReportsTheNewState) {
    AppSwitch toggle;
    QSignalSpy spy(&toggle, &QAbstractButton::toggled);
    toggle.resize(toggle.sizeHint());
    toggle.show();
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_TRUE(toggle.isChecked());
    // Calling first() on an empty list is undefined, so a missing signal must stop the test before
    // the next line.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_TRUE(spy.first().first().toBool());
}

}  // namespace

namespace {

// A card standing on an item view's viewport must not stop the view from painting its rows.
TEST(PremiumCardWidget, CardOnAListViewportLeavesTheRowsPainted) {
    QListWidget list;
    list.addItem("Row painted by the view");
    list.item(0)->setBackground(Qt::red);
    list.resize(300, 200);
    auto* card = new PremiumCard(new QLabel("card"));
    list.addItem("second");
    list.setItemWidget(list.item(1), card);
    list.show();
    QApplication::processEvents();
    // The viewport is grabbed rather than the list because visualItemRect() answers in viewport
    // coordinates.
    const QImage image = list.viewport()->grab().toImage();
    const QRect row = list.visualItemRect(list.item(0));
    const QColor painted = image.pixelColor(row.center());
    // Pure red is 255, 0, 0; the limits leave room for blending by the style and still tell red
    // from a light or dark background.
    EXPECT_GT(painted.red(), 200);
    EXPECT_LT(painted.green(), 60);
}

}  // namespace
