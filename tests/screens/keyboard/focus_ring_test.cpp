// The keyboard's place on painted cards and rows: every list of every module shows a ring round
// its current card while it holds the focus, in the ring colour the buttons wear, and none once
// the focus has gone elsewhere, in both themes.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "../transaction_books.h"
#include "screens/entry_points.h"
#include "screens/shell/app_shell.h"
#include "screens/shell/nav_button.h"
#include "screens/shell/shell_sheets.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"

namespace {

struct RingCase {
    int navIndex;
    // Goes into the test's name and into the name of the saved picture, so it should stay a plain
    // word.
    const char* module;
    bool dark;
};

// GoogleTest finds this by argument lookup and prints, for example, "cash dark" when a case fails.
void PrintTo(const RingCase& c, std::ostream* os) { *os << c.module << (c.dark ? " dark" : " light"); }

std::string caseName(const ::testing::TestParamInfo<RingCase>& info) {
    // The theme suffix keeps the names unique, as a module appears once for light and once for
    // dark.
    return std::string(info.param.module) + (info.param.dark ? "_dark" : "_light");
}

// Deferred deletions are sent explicitly because processEvents() alone can leave them waiting.
// Several rounds are run since handling one event may post others, such as a rebuild that then
// deletes the old widgets.
void drain() {
    for (int i = 0; i < 4; ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

bool near(QRgb a, const QColor& b) {
    // Adds up the differences of the three channels and ignores alpha. A pixel that is off by 15
    // in each channel still counts (45), one off by 16 in each does not (48), which leaves room
    // for blended ring edges.
    return std::abs(qRed(a) - b.red()) + std::abs(qGreen(a) - b.green()) + std::abs(qBlue(a) - b.blue()) <= 45;
}

// Pixels of the ring's colour in the band of `width` just inside each side of `box`.
int ringPixels(const QImage& image, const QRect& box, const QColor& ring, int width = 6) {
    int n = 0;
    // Clipped to the picture so that pixel() is never asked for a point outside it. A box wholly
    // outside gives an empty rectangle, no loop turns and a count of 0.
    const QRect inside = box.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            // right() and bottom() are the last pixels inside the box, so both sides are equally
            // wide: for columns 0 to 99 and a width of 6, the band is 0 to 5 and 94 to 99. Corners
            // belong to two sides but are counted once.
            const bool edge = x < inside.left() + width || x > inside.right() - width || y < inside.top() + width ||
                              y > inside.bottom() - width;
            if (edge && near(image.pixel(x, y), ring)) ++n;
        }
    return n;
}

void seedEverything(AppStore& store) {
    // Comes first because the payment below refers to party p_1, which this function does not
    // create itself.
    seedTransactionBooks(store);
    InventoryItem item;
    item.id = QStringLiteral("it_1");
    // Ties the item to the store's current firm.
    item.firmId = store.firmId();
    item.name = QStringLiteral("Classmate Notebook");
    item.category = QStringLiteral("Stationery");
    item.salePrice = 50;
    item.currentStock = 40;
    item.baseUnit = QStringLiteral("PCS");
    store.saveItem(item);
    AppStore::PaymentRequest in;
    in.type = QStringLiteral("payment_in");
    in.partyId = QStringLiteral("p_1");
    in.amount = 300;
    in.paymentMode = QStringLiteral("Cash");
    store.recordPayment(in);
    OnlineOrder order;
    order.id = QStringLiteral("ord_1");
    order.orderNumber = QStringLiteral("ORD-1001");
    order.customerName = QStringLiteral("Meena");
    order.customerPhone = QStringLiteral("9845012345");
    order.grandTotal = 250;
    store.placeOnlineOrder(order);
}

class FocusRings : public ::testing::TestWithParam<RingCase> {
protected:
    void SetUp() override {
        EntryPoints::resetHandlers();
        store = loadedStore();
        seedEverything(*store);
        // The store's mode and the theme applied to the window must agree, so both follow the same
        // parameter, and both are settled before the shell is built.
        if (GetParam().dark) store->toggleThemeMode();
        host = std::make_unique<QWidget>();
        AppTheme::applyTo(host.get(), GetParam().dark ? AppTheme::dark() : AppTheme::light());
        host->resize(1400, 900);
        shell = new AppShell(*store, host.get());
        shell->resize(host->size());
        // A place for the focus to go that belongs to the window and not to any module.
        other = new QPushButton(QStringLiteral("elsewhere"), host.get());
        host->show();
        QApplication::setActiveWindow(host.get());
        // A widget has the focus only while its window is active, so without this wait the
        // hasFocus() checks could fail for reasons unrelated to the ring.
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
        store->setNavIndex(GetParam().navIndex);
        drain();
        other->raise();
    }
    void TearDown() override {
        // Deletes the shell and the button along with the window while the store they were given
        // is still alive.
        host.reset();
        EntryPoints::resetHandlers();
    }
    std::unique_ptr<AppStore> store;
    std::unique_ptr<QWidget> host;
    // Owned by host through Qt's parent link, as is the button below; neither may be deleted here.
    AppShell* shell = nullptr;
    QPushButton* other = nullptr;
};

TEST_P(FocusRings, TheCurrentCardOfAFocusedListWearsTheRingAndNoOtherDoes) {
    QWidget* module = shell->moduleView();
    ASSERT_NE(module, nullptr);
    int checked = 0;
    for (QAbstractItemView* view : module->findChildren<QAbstractItemView*>()) {
        // A hidden or empty list has no card on which a ring could be painted.
        if (!view->isVisible() || !view->model() || view->model()->rowCount() == 0) continue;
        if (view->focusPolicy() == Qt::NoFocus) continue;
        const QModelIndex first = view->model()->index(0, 0);
        // Only the part of the card inside the viewport can appear in the picture. What is left
        // may be too small to judge, and such a list is skipped.
        const QRect box = view->visualRect(first).intersected(view->viewport()->rect());
        if (box.height() < 20 || box.width() < 40) continue;
        const QColor ring = AppTheme::focusRing(view);
        const std::string name = view->objectName().isEmpty() ? view->metaObject()->className()
                                                              : view->objectName().toStdString();

        view->setFocus(Qt::TabFocusReason);
        // Set after the focus, because a view may pick a current row of its own when it gains the
        // focus.
        view->setCurrentIndex(first);
        drain();
        ASSERT_TRUE(view->hasFocus()) << name;
        const QImage focused = view->viewport()->grab().toImage();
        // Kept for people to look at; the result of saving is not checked and does not affect the
        // test.
        focused.save(screenGalleryDir() + QStringLiteral("/focus_ring_%1_%2_%3.png")
                                              .arg(QLatin1String(GetParam().module))
                                              .arg(QString::fromStdString(name))
                                              .arg(GetParam().dark ? "dark" : "light"));

        // The current row stays the same, so any difference between the two pictures comes from
        // the focus alone.
        other->setFocus(Qt::TabFocusReason);
        drain();
        ASSERT_FALSE(view->hasFocus()) << name;
        const QImage unfocused = view->viewport()->grab().toImage();

        // A card may contain the ring's colour anyway, in its text or border, so the two counts
        // are subtracted. For a card 60 high, two upright sides two pixels wide come to about 240
        // pixels, and at least 120 more are required.
        const int with = ringPixels(focused, box, ring);
        const int without = ringPixels(unfocused, box, ring);
        // Both long sides at least, two pixels wide, over most of the card's height.
        EXPECT_GE(with - without, 2 * box.height()) << name << " in " << GetParam().module << ": " << with
                                                    << " ring pixels focused, " << without << " not";
        ++checked;
    }
    // Without this, a module whose lists were all skipped would pass with nothing examined.
    EXPECT_GT(checked, 0) << "the module shows a list with a card to check";
}

INSTANTIATE_TEST_SUITE_P(Modules, FocusRings,
                         ::testing::Values(RingCase{0, "dashboard", false}, RingCase{0, "dashboard", true},
                                           RingCase{1, "parties", false}, RingCase{1, "parties", true},
                                           RingCase{2, "inventory", false}, RingCase{2, "inventory", true},
                                           RingCase{3, "sales", false}, RingCase{3, "sales", true},
                                           RingCase{4, "pos", false}, RingCase{4, "pos", true},
                                           RingCase{5, "purchases", false}, RingCase{5, "purchases", true},
                                           RingCase{6, "cash", false}, RingCase{6, "cash", true},
                                           RingCase{8, "online", false}, RingCase{8, "online", true}),
                         caseName);

// Painted buttons of the shell wear the same ring: a sidebar entry (the sidebar is dark in both
// themes, so its ring takes the dark theme's colour) and a quick-create tile.
TEST(FocusRingButtons, ASidebarEntryAndAQuickTileShowTheRingOnlyWithTheFocus) {
    for (const bool dark : {false, true}) {
        // A fresh window for each theme; it deletes the widgets below at the end of the round.
        QWidget host;
        AppTheme::applyTo(&host, dark ? AppTheme::dark() : AppTheme::light());
        host.resize(400, 200);
        auto* entry = new NavButton(NavButton::Look::SidebarRow, QStringLiteral("Parties"), AppIcon::People, &host);
        entry->setGeometry(10, 10, 224, 44);
        auto* tile = new QuickTile(QStringLiteral("Payment In"), AppIcon::ArrowDownLeft, QColor(0xFF047857), &host);
        tile->setGeometry(10, 80, 150, 50);
        auto* other = new QPushButton(QStringLiteral("elsewhere"), &host);
        // Placed clear of the entry and the tile, so its own ring cannot overlap either of them.
        other->setGeometry(250, 150, 100, 30);
        host.show();
        QApplication::setActiveWindow(&host);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        const struct {
            QWidget* widget;
            QColor ring;
        } cases[] = {{entry, AppPalette::colors(true).primaryAccent}, {tile, AppTheme::focusRing(tile)}};
        for (const auto& c : cases) {
            c.widget->setFocus(Qt::TabFocusReason);
            drain();
            // The whole widget is the box here, with a band of 4. The entry is 44 high and must
            // gain at least 88 ring pixels, the tile is 50 high and must gain 100.
            const int with = ringPixels(c.widget->grab().toImage(), c.widget->rect(), c.ring, 4);
            other->setFocus(Qt::TabFocusReason);
            drain();
            const int without = ringPixels(c.widget->grab().toImage(), c.widget->rect(), c.ring, 4);
            EXPECT_GE(with - without, 2 * c.widget->height())
                << c.widget->metaObject()->className() << (dark ? " dark" : " light") << ": " << with << " vs " << without;
        }
    }
}

}  // namespace
