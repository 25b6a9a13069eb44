// Wiring of the dashboard's buttons, lists and chips, its layout by width, and pictures of it in
// both themes at the three shell widths.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLayout>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <set>

#include "dashboard_fixture.h"
#include "screens/dashboard/dashboard_banner.h"
#include "screens/dashboard/dashboard_lists.h"
#include "screens/dashboard/dashboard_model.h"
#include "screens/dashboard/dashboard_screen.h"
#include "screens/entry_points.h"
#include "screens/screen_test_store.h"
#include "models/staff_member.h"
#include "screens/shell/app_shell.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/charts/cash_flow_donut_chart.h"
#include "widgets/charts/executive_area_chart.h"
#include "widgets/charts/glass_kpi_card.h"
#include "widgets/empty_state_view.h"
#include "widgets/message_bar.h"
#include <QPushButton>

using DashboardFigures::Period;

namespace {
// The page alone on the background the shell paints under it.
void pictureOf(QWidget& page, const QString& name) {
    QPixmap picture(page.size());
    picture.fill(AppPalette::bg(&page));
    page.render(&picture);
    picture.save(screenGalleryDir() + QLatin1Char('/') + name + ".png");
}

// Each test gets its own store filled with the fixture's books, under a clock that stands still.
// The callbacks handed to the screen and to the entry points write into this object's fields. A
// test must therefore keep its screen in a local variable, which dies at the end of the test body,
// before TearDown and before the store.
class DashboardScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is fixed before the store is loaded, so "today" and "this month" mean the same
        // days to the store, the screen and the fixture's documents on whatever day the tests run.
        AppClock::setForTesting([] { return dashboard_fixture::now(); });
        store = loadedStore();
        // A failed assertion in SetUp keeps the test body from running, so no test reports wrong
        // figures just because its books did not load.
        ASSERT_TRUE(store->importBackupJson(dashboard_fixture::books()));
    }
    void TearDown() override {
        // The handlers are shared by the whole program and may hold lambdas that captured this
        // fixture. They must go before it does, or a later test could call into a dead object.
        EntryPoints::resetHandlers();
        AppClock::setForTesting({});
    }

    // Builds a screen that is themed, sized, shown and settled, so geometry and visibility can be
    // read straight away. Module changes land in navigated and the POS callback counts in
    // posOpened. The caller owns the screen.
    std::unique_ptr<DashboardScreen> screen(DashboardModel::PermissionCheck mayUse = {}) {
        auto s = std::make_unique<DashboardScreen>(
            *store, [this](int i) { navigated.push_back(i); }, [this] { ++posOpened; }, std::move(mayUse));
        AppTheme::applyTo(s.get(), AppTheme::light());
        s->resize(1200, 900);
        s->show();
        settle();
        return s;
    }

    // Records what the entry points were asked to open.
    void recordEntryPoints() {
        auto& h = EntryPoints::handlers();
        h.openDocumentEditor = [this](QWidget*, AppStore&, const EntryPoints::EditorRequest& r) {
            editorKinds.push_back(r.kind);
        };
        h.showPaymentDialog = [this](QWidget*, AppStore&, const EntryPoints::PaymentRequest& r) {
            payments.push_back(r);
        };
        h.showInvoicePreview = [this](QWidget*, const BusinessDocument& d, AppStore&) { previewed.push_back(d.id); };
    }

    // Clicks the button drawn in a list row.
    static void clickRowButton(FittedListView* list, int row, RowButtonsDelegate::Button button) {
        // The buttons are painted by the delegate and are not widgets, so the place to click has
        // to be asked of the delegate. A failed assertion here leaves only this helper. The
        // calling test goes on and its own expectations then fail too.
        auto* delegate = qobject_cast<RowButtonsDelegate*>(list->itemDelegate());
        ASSERT_TRUE(delegate);
        // Row rectangles are in viewport coordinates, which is why the click below goes to the
        // viewport and not to the list.
        const QRect rowRect = list->visualRect(list->model()->index(row, 0));
        const QRect r = delegate->buttonRect(rowRect, button);
        // An empty rectangle is how the delegate says that a button is not offered. Its centre
        // would be no meaningful place to click.
        ASSERT_FALSE(r.isEmpty());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        settle();
    }

    std::unique_ptr<AppStore> store;
    // Module indexes in the order the screen asked for them, repeats included, so one comparison
    // checks both the targets and their order.
    std::vector<int> navigated;
    int posOpened = 0;
    std::vector<DocType> editorKinds;
    std::vector<EntryPoints::PaymentRequest> payments;
    std::vector<QString> previewed;
};
}  // namespace

// Writes pictures for people to look at and compares none of them. Only a failed import of the
// books can fail it directly. The first loop takes the whole shell, the second the page alone.
TEST_F(DashboardScreenTest, Pictures) {
    for (bool dark : {false, true}) {
        for (int width : {420, 900, 1400}) {
            auto host = std::make_unique<QWidget>();
            AppTheme::applyTo(host.get(), dark ? AppTheme::dark() : AppTheme::light());
            // The host owns the shell but has no layout to stretch it, so both are resized by hand
            // to the same size.
            auto* shell = new AppShell(*store, host.get());
            host->resize(width, 1000);
            shell->resize(width, 1000);
            host->show();
            settle();
            grabTo(*host, QStringLiteral("dashboard_shell_%1_%2").arg(width).arg(dark ? "dark" : "light"));
        }
        for (int width : {380, 828, 1152}) {
            auto s = screen();
            AppTheme::applyTo(s.get(), dark ? AppTheme::dark() : AppTheme::light());
            s->resize(width, 900);
            settle();
            // Once the width is in force the page can say how tall it wants to be. The screen is
            // then made that tall, so the picture holds the whole page and not just the part above
            // the fold. Qt answers -1 for a widget without such a height, and 2400 stands in then.
            const int h = s->page()->heightForWidth(width);
            s->resize(width, h > 0 ? h : 2400);
            settle();
            pictureOf(*s->page(), QStringLiteral("dashboard_page_%1_%2").arg(width).arg(dark ? "dark" : "light"));
        }
    }
    // A new firm: every empty state.
    ASSERT_TRUE(store->importBackupJson(dashboard_fixture::books(true)));
    for (bool dark : {false, true}) {
        auto s = screen();
        AppTheme::applyTo(s.get(), dark ? AppTheme::dark() : AppTheme::light());
        s->resize(1000, 900);
        settle();
        s->resize(1000, s->page()->heightForWidth(1000));
        settle();
        pictureOf(*s->page(), QStringLiteral("dashboard_new_firm_%1").arg(dark ? "dark" : "light"));
    }
}

TEST_F(DashboardScreenTest, ChipsChangeOnlyTheSalesAndProfitCards) {
    auto s = screen();
    EXPECT_TRUE(s->periodChip(Period::ThisMonth)->isChecked());
    // A copy of the card pointers taken before the tap. The comparison at the end of the test is
    // by address, so it shows that the other four cards are still the same widgets.
    const auto before = s->kpiCards();
    QTest::mouseClick(s->periodChip(Period::Today), Qt::LeftButton);
    settle();
    EXPECT_TRUE(s->periodChip(Period::Today)->isChecked());
    EXPECT_FALSE(s->periodChip(Period::ThisMonth)->isChecked());
    const auto after = s->kpiCards();
    // Slot 2 is the sales card and slot 4 the profit card. Both carry the chosen period in their
    // titles, so a card left on the old period would show here.
    EXPECT_EQ(after[2]->title(), "Sales (Today)");
    // The escape is the rupee sign. The amount is the sales of the fixture's fixed day, so
    // changing that day's documents or the clock changes this figure.
    EXPECT_EQ(after[2]->value(), "\u20B95,310.00");
    EXPECT_EQ(after[4]->title(), "Net Profit (Today)");
    for (int i : {0, 1, 3, 5}) EXPECT_EQ(after[std::size_t(i)], before[std::size_t(i)]) << i;
    // A second tap on the chosen chip keeps it chosen.
    QTest::mouseClick(s->periodChip(Period::Today), Qt::LeftButton);
    EXPECT_TRUE(s->periodChip(Period::Today)->isChecked());
}

namespace {
// Every shown key-figure card sits in the grid in its own cell, in order, inside the grid and the
// page, and no other card is left lying about in the grid.
void expectCardsInTheirPlaces(DashboardScreen& s, const char* when) {
    SCOPED_TRACE(when);
    auto* grid = s.findChild<QWidget*>(QStringLiteral("kpiGrid"));
    ASSERT_TRUE(grid);
    const int width = grid->width();
    // Columns and card width come from the same layout functions the screen is meant to follow,
    // fed with the grid's real width. The check therefore holds at any width without a table of
    // positions.
    const int columns = DashboardLayout::kpiColumns(width);
    const int cardWidth = DashboardLayout::kpiCardWidth(width);
    std::vector<GlassKpiCard*> shown;
    // Hidden cards are left out, since the profit card may be hidden for some members. The shown
    // ones must close up, so their place follows from their rank among the shown cards and not
    // from their slot.
    for (GlassKpiCard* card : s.kpiCards())
        if (card && card->isVisible()) shown.push_back(card);
    // Guards against a pass with nothing to check: at most one of the six cards may be missing.
    ASSERT_GE(shown.size(), 5u);
    // Top edge of the row being walked. It starts at 0, so the later cards of the first row must
    // sit at the very top of the grid. With four columns, cards 1 to 3 must have top 0, card 4
    // must lie lower and sets the new row top, and card 5 must match it.
    int rowTop = 0;
    for (std::size_t k = 0; k < shown.size(); ++k) {
        GlassKpiCard* card = shown[k];
        SCOPED_TRACE(card->title().toStdString());
        EXPECT_EQ(card->parentWidget(), grid);
        EXPECT_GE(grid->layout()->indexOf(card), 0);
        const QRect r = card->geometry();
        const int column = int(k) % columns;
        if (column == 0 && k > 0) {
            EXPECT_GT(r.top(), rowTop);
            rowTop = r.top();
        } else if (k > 0) {
            EXPECT_EQ(r.top(), rowTop);
        }
        // Card and gap repeat across the row, so the card in column 2 starts after two card widths
        // and two gaps. Column 0 starts at the grid's left edge.
        EXPECT_EQ(r.left(), column * (cardWidth + DashboardLayout::kpiSpacing));
        EXPECT_EQ(r.width(), cardWidth);
        EXPECT_GT(r.height(), 0);
        EXPECT_TRUE(grid->rect().contains(r));
        // A card's geometry is relative to the grid, so its corner is mapped to the page before it
        // is compared with the page's own rectangle.
        const QRect onPage(card->mapTo(s.page(), QPoint(0, 0)), r.size());
        EXPECT_TRUE(s.page()->rect().contains(onPage));
    }
    // Looks from the grid's side: a visible card that the screen no longer lists, such as a
    // replaced one not yet taken away, would cover or push the others.
    for (auto* card : grid->findChildren<GlassKpiCard*>(Qt::FindDirectChildrenOnly))
        if (card->isVisible()) EXPECT_NE(std::find(shown.begin(), shown.end(), card), shown.end()) << "stray card";
}
}  // namespace

TEST_F(DashboardScreenTest, CardsKeepTheirPlacesAfterAChipTapAndASave) {
    for (int width : {1400, 900, 420}) {
        SCOPED_TRACE(width);
        // The sale saved at the end of each pass stays in the store, so the books are loaded again
        // to give every width the same start.
        ASSERT_TRUE(store->importBackupJson(dashboard_fixture::books()));
        auto s = screen();
        s->resize(width, 900);
        settle();
        expectCardsInTheirPlaces(*s, "at first");
        // The screen starts on ThisMonth, so each of these taps really changes the period, and the
        // last one returns to the start.
        for (Period p : {Period::Today, Period::Last7Days, Period::AllTime, Period::ThisMonth}) {
            QTest::mouseClick(s->periodChip(p), Qt::LeftButton);
            settle();
            expectCardsInTheirPlaces(*s, "after a chip tap");
        }
        // The save goes to the store and not to the screen, so the cards are refreshed by the
        // screen's own reaction to the change.
        store->saveDocument(dashboard_fixture::doc("inv-900", DocType::saleInvoice, "", "Walk-in Customer", 2500, 2500,
                                                   "Cash", dashboard_fixture::now()));
        settle();
        expectCardsInTheirPlaces(*s, "after a save");
    }
}

TEST_F(DashboardScreenTest, QuickActionsOpenTheirScreens) {
    recordEntryPoints();
    auto s = screen();
    // Walks the same list the screen offers, so a new action is checked for a button and its label
    // at once. The expected results below then need a matching entry.
    for (const auto& q : quickActions()) {
        ASSERT_TRUE(s->quickActionButton(q.action)) << q.label.toStdString();
        EXPECT_EQ(s->quickActionButton(q.action)->text(), q.label);
        QTest::mouseClick(s->quickActionButton(q.action), Qt::LeftButton);
    }
    // Four of the six actions open the editor, and their kinds arrive in the order of the list.
    // The POS and payment actions leave by other routes and are checked next. Quotation is the
    // action that opens an estimate.
    EXPECT_EQ(editorKinds, (std::vector<DocType>{DocType::saleInvoice, DocType::purchaseBill, DocType::estimate,
                                                  DocType::expense}));
    EXPECT_EQ(posOpened, 1);
    ASSERT_EQ(payments.size(), 1u);
    EXPECT_EQ(payments[0].paymentType, "payment_in");
    // The quick action starts from no particular party, unlike a collect row, which passes its
    // own.
    EXPECT_FALSE(payments[0].partyId.has_value());
}

TEST_F(DashboardScreenTest, PrintOpensThePreviewOfThatDocument) {
    recordEntryPoints();
    auto s = screen();
    clickRowButton(s->recentList(), 1, RowButtonsDelegate::Button::Print);
    EXPECT_EQ(previewed, std::vector<QString>{"pos-44"});
    // Enter on the current row does the same.
    s->recentList()->setFocus();
    // Row 0 is made current from code, and only the key press should open it. A preview opened by
    // the selection as well would show up as an extra id below.
    s->recentList()->setCurrentIndex(s->recentList()->model()->index(0, 0));
    QTest::keyClick(s->recentList(), Qt::Key_Return);
    settle();
    EXPECT_EQ(previewed, (std::vector<QString>{"pos-44", "inv-107"}));
}

TEST_F(DashboardScreenTest, CollectOpensThePaymentForThatParty) {
    recordEntryPoints();
    auto s = screen();
    // The count is asserted first because the next line clicks the second row.
    ASSERT_EQ(s->collectList()->model()->rowCount(), 2);
    clickRowButton(s->collectList(), 1, RowButtonsDelegate::Button::Collect);
    ASSERT_EQ(payments.size(), 1u);
    EXPECT_EQ(payments[0].paymentType, "payment_in");
    EXPECT_EQ(payments[0].partyId, "p_asha");
    // Money is collected against the party's balance and not against one bill, so the request must
    // carry no document.
    EXPECT_FALSE(payments[0].document.has_value());
}

TEST_F(DashboardScreenTest, ReminderGoesToTheClipboard) {
    auto s = screen();
    // The clipboard belongs to the whole desktop session. Clearing it keeps a reminder left by an
    // earlier run from passing the test.
    QGuiApplication::clipboard()->clear();
    clickRowButton(s->collectList(), 0, RowButtonsDelegate::Button::Reminder);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("Dear Ravi Kumar, a gentle reminder that \u20B97,260.00"));
    QStringList messages;
    // The search starts at the window, because a message bar may be attached there and not under
    // the screen. Every text is gathered so that a failure prints what was shown instead.
    for (auto* bar : s->window()->findChildren<MessageBar*>()) messages << bar->text();
    EXPECT_TRUE(messages.contains("Reminder copied for Ravi Kumar")) << messages.join("|").toStdString();
}

TEST_F(DashboardScreenTest, ActionsTheMemberMayNotTakeAreNotOffered) {
    recordEntryPoints();
    // A check passed in takes the place of the store's active member. This one allows sales and
    // nothing else.
    auto s = screen([](PermissionKey key) { return key == PermissionKey::CreateSales; });
    EXPECT_TRUE(s->quickActionButton(DashboardAction::NewSaleInvoice));
    EXPECT_TRUE(s->quickActionButton(DashboardAction::Quotation));
    // A forbidden action has no button at all: the lookup gives null, not a disabled button.
    for (auto a : {DashboardAction::PosQuickBill, DashboardAction::PaymentIn, DashboardAction::PurchaseBill,
                   DashboardAction::AddExpense})
        EXPECT_FALSE(s->quickActionButton(a));
    auto* delegate = qobject_cast<RowButtonsDelegate*>(s->collectList()->itemDelegate());
    const QRect row = s->collectList()->visualRect(s->collectList()->model()->index(0, 0));
    EXPECT_TRUE(delegate->buttonRect(row, RowButtonsDelegate::Button::Collect).isEmpty());
    // These calls skip the buttons, so they show that the screen checks the right again when it
    // acts and does not rely on the button being absent.
    s->collectFrom(0);
    s->runQuickAction(DashboardAction::PaymentIn);
    settle();
    EXPECT_TRUE(payments.empty());
}

TEST_F(DashboardScreenTest, CardsAndHeadersMoveToTheirModules) {
    auto s = screen();
    QTest::mouseClick(s->kpiCards()[3], Qt::LeftButton);
    QTest::mouseClick(s->kpiCards()[4], Qt::LeftButton);
    QTest::mouseClick(s->findChild<QPushButton*>("viewAllButton"), Qt::LeftButton);
    QTest::mouseClick(s->findChild<QPushButton*>("pulseButton"), Qt::LeftButton);
    auto* tiles = s->pulseTiles();
    QTest::mouseClick(tiles->viewport(), Qt::LeftButton, {}, tiles->visualRect(tiles->model()->index(2, 0)).center());
    // One entry for each click, in order: card 3 goes to 6, card 4 to 7, the view-all button to 3,
    // and the pulse button and the third pulse tile both to 2.
    EXPECT_EQ(navigated, (std::vector<int>{6, 7, 3, 2, 2}));
}

TEST_F(DashboardScreenTest, NewFirmShowsItsEmptyStates) {
    ASSERT_TRUE(store->importBackupJson(dashboard_fixture::books(true)));
    auto s = screen();
    // Without a name this finds the first empty state in the tree, so the title below confirms
    // that it is the one for recent transactions.
    auto* recentEmpty = s->findChild<EmptyStateView*>();
    ASSERT_TRUE(recentEmpty);
    EXPECT_EQ(recentEmpty->title(), "No transactions yet");
    EXPECT_TRUE(recentEmpty->isVisible());
    EXPECT_FALSE(s->recentList()->isVisible());
    EXPECT_TRUE(s->findChild<QWidget*>("healthyBox")->isVisible());
    EXPECT_FALSE(s->collectList()->isVisible());
    EXPECT_FALSE(s->lowStockList()->isVisible());
    auto* pulseEmpty = s->findChild<EmptyStateView*>("pulseEmpty");
    ASSERT_TRUE(pulseEmpty && pulseEmpty->actionButton());
    EXPECT_TRUE(pulseEmpty->isVisible());
    QTest::mouseClick(pulseEmpty->actionButton(), Qt::LeftButton);
    EXPECT_EQ(navigated, std::vector<int>{2});

    // A sale saved later shows at once: the screen follows the store.
    store->saveDocument(dashboard_fixture::doc("inv-1", DocType::saleInvoice, "", "Walk-in Customer", 100, 0, "Cash",
                                               dashboard_fixture::now()));
    settle();
    EXPECT_TRUE(s->recentList()->isVisible());
    EXPECT_EQ(s->recentList()->model()->rowCount(), 1);
    // The pointer found before the sale is used again here, so the empty state must be hidden and
    // kept, not deleted.
    EXPECT_FALSE(recentEmpty->isVisible());
}

// The width is that of the card grid, not of the screen. The last field says whether the chart and
// recent cards share their row with a neighbour.
struct ScreenWidthCase {
    int width;
    int columns;
    bool sideBySide;
};

class DashboardScreenWidths : public DashboardScreenTest, public ::testing::WithParamInterface<ScreenWidthCase> {};

// The grid and the pairs follow the width the page gives them.
TEST_P(DashboardScreenWidths, LayoutByWidth) {
    const auto& c = GetParam();
    auto s = screen();
    // What margins and other parts take from the screen's width. If the grid were 40 narrower than
    // the screen, the 720 case would resize the screen to 760. The assertion after the resize
    // proves that the allowance still held at the new width.
    const int extra = s->width() - s->findChild<QWidget*>("kpiGrid")->width();
    s->resize(c.width + extra, 900);
    settle();
    auto* grid = s->findChild<QWidget*>("kpiGrid");
    ASSERT_EQ(grid->width(), c.width);
    // Cards in one column share their left edge, so the number of distinct edges is the number of
    // columns: six cards in four columns give four.
    std::set<int> xs;
    for (auto* card : s->kpiCards()) {
        xs.insert(card->x());
        EXPECT_EQ(card->width(), DashboardLayout::kpiCardWidth(c.width));
    }
    EXPECT_EQ(int(xs.size()), c.columns);
    for (const char* pair : {"chartCard", "recentCard"}) {
        auto* first = s->findChild<QWidget*>(pair);
        // A card narrower than the grid has a neighbour beside it, while a stacked card takes the
        // full width.
        EXPECT_EQ(first->width() < c.width, c.sideBySide) << pair;
    }
}

// The cases stand on both sides of each limit: two columns from 720, pairs side by side from 900,
// four columns from 1150. The limits are independent, so at 900 the pairs are already side by side
// while the cards still have two columns.
INSTANTIATE_TEST_SUITE_P(Dashboard, DashboardScreenWidths,
                         ::testing::Values(ScreenWidthCase{719, 1, false}, ScreenWidthCase{720, 2, false},
                                           ScreenWidthCase{899, 2, false}, ScreenWidthCase{900, 2, true},
                                           ScreenWidthCase{1149, 2, true}, ScreenWidthCase{1150, 4, true}));

// Without a check of its own the screen asks the store about the active member, and follows a
// switch of member.
TEST_F(DashboardScreenTest, ActionsFollowTheActiveMember) {
    auto s = screen(nullptr);
    EXPECT_TRUE(s->quickActionButton(DashboardAction::NewSaleInvoice));
    StaffMember biller;
    biller.id = "staff_biller";
    biller.name = "Counter";
    biller.role = "POS Biller";
    biller.isActive = true;
    // The only right given is POS billing, so sales and payments must vanish while the POS button
    // stays.
    biller.permissions = QStringList{"pos_billing"};
    store->saveStaff(biller);
    store->switchStaff("staff_biller");
    settle();
    EXPECT_FALSE(s->quickActionButton(DashboardAction::NewSaleInvoice));
    EXPECT_FALSE(s->quickActionButton(DashboardAction::PaymentIn));
    EXPECT_TRUE(s->quickActionButton(DashboardAction::PosQuickBill));
    auto* delegate = qobject_cast<CollectRowDelegate*>(s->collectList()->itemDelegate());
    EXPECT_FALSE(delegate->collectOffered());
    // Profit is for members who may see it.
    EXPECT_FALSE(s->kpiCards()[4]->isVisible());
    // The hidden profit card keeps its slot, so index 5 still means the same card as for other
    // members.
    EXPECT_TRUE(s->kpiCards()[5]->isVisible());
}

TEST_F(DashboardScreenTest, TabRunsFromTheChipsThroughTheActionsToTheLists) {
    auto s = screen();
    s->periodChip(Period::AllTime)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), s->quickActionButton(DashboardAction::NewSaleInvoice));
    // The first Tab reached the first of six quick actions. Five more pass the others and the
    // sixth leaves them. Adding an action means changing this count.
    for (int i = 0; i < 6; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), s->findChild<QPushButton*>("viewAllButton"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), s->recentList());
    // Space on a chip chooses its period.
    s->periodChip(Period::Today)->setFocus();
    QTest::keyClick(s->periodChip(Period::Today), Qt::Key_Space);
    EXPECT_EQ(s->model().period(), Period::Today);
}

// The wheel over a list that shows all its rows scrolls the page, not the list.
TEST_F(DashboardScreenTest, WheelOverAFullListScrollsThePage) {
    auto s = screen();
    // The low height makes the page taller than its view. Without something to scroll, the test
    // could prove nothing.
    s->resize(1200, 500);
    settle();
    auto* list = s->recentList();
    ASSERT_GT(s->verticalScrollBar()->maximum(), 0);
    const int before = s->verticalScrollBar()->value();
    const QPoint at = list->viewport()->rect().center();
    // An angle of -120 is one notch of an ordinary wheel, turned down. QApplication hands a wheel
    // event that a widget ignores to its parent, so the list has to ignore it for the page to
    // move.
    QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->viewport(), &wheel);
    settle();
    EXPECT_GT(s->verticalScrollBar()->value(), before);
}

TEST_F(DashboardScreenTest, RowButtonsSayWhatTheyDo) {
    auto s = screen();
    const auto tipAt = [](FittedListView* list, RowButtonsDelegate::Button button) {
        auto* delegate = qobject_cast<RowButtonsDelegate*>(list->itemDelegate());
        const QRect r = delegate->buttonRect(list->visualRect(list->model()->index(0, 0)), button);
        QHelpEvent help(QEvent::ToolTip, r.center(), list->viewport()->mapToGlobal(r.center()));
        QApplication::sendEvent(list->viewport(), &help);
        // A missing tip comes back as an empty string, so it shows as a plain mismatch and not as
        // text left from some other tip.
        const QString text = QToolTip::isVisible() ? QToolTip::text() : QString();
        QToolTip::hideText();
        return text;
    };
    EXPECT_EQ(tipAt(s->recentList(), RowButtonsDelegate::Button::Print), "Print / PDF");
    EXPECT_EQ(tipAt(s->collectList(), RowButtonsDelegate::Button::Reminder), "Copy WhatsApp Reminder");
}

// A sale moves the figures: the cards, the chart and the ring already shown take them and are
// painted again where they are, rather than new ones built in their place.
TEST_F(DashboardScreenTest, ASaleRepaintsTheShownCardsChartAndRingInPlace) {
    auto s = screen();
    // Copies of the pointers from before the sale. After it the screen must hand out the same
    // addresses, and the old pointers must show the new values.
    const auto cards = s->kpiCards();
    ExecutiveAreaChart* chart = s->chart();
    CashFlowDonutChart* ring = s->ring();
    ASSERT_TRUE(chart && ring);
    const QString salesBefore = cards[2]->value();
    const QStringList legendBefore = ring->legendTexts();
    // The last point of the chart is today. The sale is dated with the fixed clock, so its whole
    // 2500 must be added there.
    const double todayBefore = chart->points().back().sales;

    store->saveDocument(dashboard_fixture::doc("inv-901", DocType::saleInvoice, "", "Walk-in Customer", 2500, 2500,
                                               "UPI", dashboard_fixture::now()));
    settle();
    EXPECT_EQ(s->kpiCards(), cards);
    EXPECT_EQ(s->chart(), chart);
    EXPECT_EQ(s->ring(), ring);
    EXPECT_NE(cards[2]->value(), salesBefore);
    EXPECT_EQ(cards[2]->value(), s->kpiCards()[2]->value());
    EXPECT_DOUBLE_EQ(chart->points().back().sales, todayBefore + 2500);
    EXPECT_NE(ring->legendTexts(), legendBefore);
    // What is shown is what the figures say, and the ring keeps its place on the page.
    DashboardModel fresh(*store);
    // A second model reads the same store from scratch, independent of the one in the screen. The
    // screen's period was not touched, so both work on the starting period and must agree card by
    // card.
    fresh.refresh(dashboard_fixture::now());
    const auto specs = fresh.kpiCards();
    for (std::size_t i = 0; i < specs.size(); ++i) EXPECT_EQ(cards[i]->value(), specs[i].value) << i;
    EXPECT_EQ(ring->slices().size(), fresh.mixSlices().size());
    for (qsizetype i = 0; i < ring->slices().size(); ++i) EXPECT_EQ(ring->slices()[i].value, fresh.mixSlices()[i].value);
    EXPECT_TRUE(ring->isVisible());
    const QRect onPage(ring->mapTo(s->page(), QPoint(0, 0)), ring->size());
    EXPECT_TRUE(s->page()->rect().contains(onPage));
}
