// Renders every shared component in both themes to build/gallery/*.png so they can be looked at,
// and draws each at degenerate sizes to catch divisions by zero.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEnterEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>

#include "fonts/app_fonts.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/app_switch.h"
#include "widgets/charts/cash_flow_donut_chart.h"
#include "widgets/charts/executive_area_chart.h"
#include "widgets/charts/glass_kpi_card.h"
#include "widgets/empty_state_view.h"
#include "widgets/premium_card.h"
#include "widgets/pro_badge.h"
#include "widgets/section_header.h"
#include "widgets/status_pill.h"

namespace {

using Builder = std::function<QWidget*()>;

// The macro must expand to a string literal, because the path is joined by pasting adjacent
// literals at compile time. The result is a directory next to the bundle directory.
QString galleryDir() { return QStringLiteral(TAMBERLO_BUNDLE_DIR "/../gallery"); }

// The top byte is alpha, so 0xFF makes both accents opaque.
const QColor blue = QColor::fromRgba(0xFF1D4FB8);
const QColor teal = QColor::fromRgba(0xFF0A847A);

// Like the other builders, this returns a widget without a parent; render() puts it into a host
// that then owns and deletes it.
QWidget* pills() {
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    // "unpaid" appears twice so that its plain and overdue looks stand side by side, and "CLEARED"
    // shows a word that arrives in capitals.
    for (auto [word, overdue] : std::initializer_list<std::pair<const char*, bool>>{
             {"paid", false}, {"partial", false}, {"unpaid", false}, {"unpaid", true}, {"open", false}, {"CLEARED", false}})
        row->addWidget(StatusPill::forDocStatus(word, overdue));
    row->addWidget(new StatusPill("Live Connected", QColor::fromRgba(0xFF047857), AppIcon::Sync));
    row->addWidget(new ProBadge("PRO"));
    row->addWidget(new ProBadge("E-CATALOG"));
    row->addStretch();
    return w;
}

// The width decides where the section header puts its button. 420 is below the header's breakpoint
// of 540, so the button goes under the text; 640 leaves 100 px for padding and border before the
// header would fall below it.
QWidget* cardWithHeader(int width) {
    auto* content = new QVBoxLayout;
    content->setSpacing(12);
    auto* trailing = new QPushButton("Add Party");
    content->addWidget(new SectionHeader("Recent Documents", "Latest sales, purchases and expenses", trailing));
    auto* line = new QLabel(QString::fromUtf8("Telugu fallback: తెలుగు వచనం · ₹12,34,567.89"));
    content->addWidget(line);
    // The two amounts have the same shape, one in narrow 1s and one in wide 8s. With tabular
    // figures both lines come out equally wide, and a font without them shows at once as a ragged
    // edge.
    auto* amount = new QLabel(QString::fromUtf8("₹1,11,111.11\n₹8,88,888.88"));
    amount->setFont(AppTheme::tabular(AppTheme::font(15, 700)));
    content->addWidget(amount);
    auto* card = new PremiumCard(content);
    card->setFixedWidth(width);
    return card;
}

// The label paints its own solid background up to its edges, so a missing clip would show as
// square blue corners over the card's border.
QWidget* zeroPaddingCard() {
    auto* inner = new QLabel("Content clipped at the corners");
    inner->setAlignment(Qt::AlignCenter);
    inner->setStyleSheet("background: #1D4FB8; color: white;");
    auto* card = new PremiumCard(inner, PremiumCardStyle{QMargins(0, 0, 0, 0), std::nullopt});
    card->setFixedSize(320, 90);
    return card;
}

QWidget* controls() {
    auto* w = new QWidget;
    auto* column = new QVBoxLayout(w);
    auto* buttons = new QHBoxLayout;
    // This button has no variant property and so shows the default look, next to the named
    // variants made in the loop.
    auto* raised = new QPushButton("Save Invoice");
    buttons->addWidget(raised);
    for (const char* variant : {"filled", "outlined", "text", "fab"}) {
        auto* b = new QPushButton(QString::fromLatin1(variant));
        b->setProperty("variant", variant);
        buttons->addWidget(b);
    }
    auto* chip = new QPushButton("This Month");
    chip->setProperty("variant", "chip");
    // One chip is checked and the other is not, which puts both states of the same variant in one
    // picture.
    chip->setCheckable(true);
    chip->setChecked(true);
    buttons->addWidget(chip);
    auto* chip2 = new QPushButton("All");
    chip2->setProperty("variant", "chip");
    buttons->addWidget(chip2);
    auto* disabled = new QPushButton("Disabled");
    disabled->setEnabled(false);
    buttons->addWidget(disabled);
    column->addLayout(buttons);
    auto* fields = new QHBoxLayout;
    auto* edit = new QLineEdit;
    edit->setPlaceholderText("Party name");
    fields->addWidget(edit);
    // Real text in a second script stands beside the placeholder of the first field, so that both
    // text colours and the fallback font can be judged.
    auto* filled = new QLineEdit(QString::fromUtf8("తెలుగు Reader"));
    fields->addWidget(filled);
    auto* combo = new QComboBox;
    combo->addItems({"Cash", "UPI", "Bank"});
    fields->addWidget(combo);
    column->addLayout(fields);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    auto* last = new QHBoxLayout;
    last->addWidget(new QLabel("Text under a divider"));
    auto* muted = new QLabel("muted tone");
    muted->setProperty("tone", "muted");
    last->addWidget(muted);
    auto* on = new AppSwitch;
    on->setChecked(true);
    last->addWidget(on);
    last->addWidget(new AppSwitch);
    last->addStretch();
    column->addLayout(last);
    return w;
}

QWidget* kpis() {
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setSpacing(16);
    row->addWidget(new GlassKpiCard("Total Sales", QString::fromUtf8("₹12,45,300"), "This month", AppIcon::TrendingUp, blue,
                                    "SALES", [] {}));
    // The value is far too long for a third of the 760 px row and shows how a card copes with text
    // that does not fit.
    row->addWidget(new GlassKpiCard("Receivable", QString::fromUtf8("₹3,20,11,450.75 due from many parties"),
                                    "From 12 parties", AppIcon::Wallet, teal, "DUE", [] {}));
    auto* hovered = new GlassKpiCard("Low Stock", "7 items", "Below reorder level", AppIcon::Warning,
                                     QColor::fromRgba(0xFFBE123C), "ALERT", [] {});
    row->addWidget(hovered);
    // No pointer moves during rendering, so the hover state is set by a hand-made event. It is
    // sent before the card is shown, and the card has to keep it until it is painted.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(hovered, &enter);
    w->setFixedWidth(760);
    return w;
}

// Produces uneven but repeatable figures, so that pictures from two runs can be compared. The
// first series steps through 20000, 50000, 80000, 35000, 65000 and starts over, the second through
// 12000, 39000, 30000, 21000. Month names wrap after twelve, and n = 0 gives an empty list.
QList<ChartPoint> months(int n) {
    QList<ChartPoint> points;
    const char* names[] = {"Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec", "Jan", "Feb", "Mar"};
    for (int i = 0; i < n; ++i)
        points.append({names[i % 12], 20000.0 + 15000 * ((i * 7) % 5), 12000.0 + 9000 * ((i * 3) % 4)});
    return points;
}

QWidget* areaChart(QList<ChartPoint> points, std::optional<qreal> hoverX = std::nullopt) {
    auto* chart = new ExecutiveAreaChart(std::move(points), "Sales", "Purchases", blue, teal);
    chart->setFixedWidth(640);
    // The chart has not been laid out yet, so its width is passed along with the position; it must
    // equal the fixed width set above or the hover would land on another point.
    if (hoverX.has_value()) chart->updateHover(*hoverX, 640);
    return chart;
}

QWidget* donuts() {
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    // The slices add up to 190150, which the centre text gives as 1.90 lakh. They also cover the
    // awkward cases: 150 is under 0.1 % of the ring, about 0.3 degrees, one slice is zero, and one
    // legend label is very long.
    row->addWidget(new CashFlowDonutChart({{"Cash in Hand", 42000, teal},
                                           {"Bank Accounts", 118000, blue},
                                           {"Receivables with a very long legend label", 30000, QColor::fromRgba(0xFFB4690E)},
                                           {"Cheques", 150, QColor::fromRgba(0xFFBE123C)},
                                           {"Loans", 0, QColor::fromRgba(0xFF6D28D9)}},
                                          "Net Position", QString::fromUtf8("₹1.90L")));
    // With both values at zero the total is zero too, so a share worked out as value / total would
    // divide by zero.
    row->addWidget(new CashFlowDonutChart({{"Cash", 0, teal}, {"Bank", 0, blue}}, "Total", QString::fromUtf8("₹0")));
    w->setFixedWidth(760);
    return w;
}

QWidget* emptyState() {
    auto* view = new EmptyStateView(AppIcon::Inbox, "No documents yet",
                                    "Create your first invoice to see it listed here.", QString("Create Invoice"), [] {});
    view->setFixedSize(420, 280);
    return view;
}

QWidget* narrowHeaders() {
    auto* w = new QWidget;
    auto* column = new QVBoxLayout(w);
    column->addWidget(cardWithHeader(420));
    // The wrapper is 50 px wider than the card to leave room for the layout's margins on both
    // sides.
    w->setFixedWidth(470);
    return w;
}

// Cards inside a card: the inner shadows must survive the outer card's own painting.
QWidget* nestedCards() {
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(16);
    for (const char* text : {"Cash in hand", "Bank balance", "Receivables"}) {
        auto* label = new QLabel(text);
        tiles->addWidget(new PremiumCard(label, PremiumCardStyle{QMargins(14, 14, 14, 14), std::nullopt}));
    }
    auto* card = new PremiumCard(tiles);
    card->setFixedWidth(560);
    return card;
}

QWidget* scrollingPage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    for (int i = 0; i < 8; ++i) column->addWidget(new QLabel(QStringLiteral("Row %1 of a scrolling page").arg(i + 1)));
    auto* area = new QScrollArea;
    // The page gets its layout before it is handed over, since QScrollArea does not show a widget
    // whose layout is added afterwards. The area owns the page from here on.
    area->setWidget(page);
    area->setFixedSize(320, 140);
    return area;
}

QWidget* table() {
    auto* t = new QTableWidget(4, 3);
    t->setHorizontalHeaderLabels({"Party", "Invoice", "Amount"});
    t->setAlternatingRowColors(true);
    for (int r = 0; r < 4; ++r) {
        t->setItem(r, 0, new QTableWidgetItem(QStringLiteral("Party %1").arg(r + 1)));
        t->setItem(r, 1, new QTableWidgetItem(QStringLiteral("INV-%1").arg(100 + r)));
        t->setItem(r, 2, new QTableWidgetItem(QString::fromUtf8("₹%1.00").arg((r + 1) * 1250)));
    }
    // One selected row among alternating ones shows three row backgrounds in a single picture.
    t->selectRow(1);
    t->setFixedSize(420, 170);
    return t;
}

// Every glyph at pill, card and empty-state sizes.
class IconSheet : public QWidget {
public:
    // The sheet has a 12 px margin on each side and one 44 px cell per icon. Truck is taken as the
    // highest icon value: an icon numbered after it would be neither drawn nor given room.
    IconSheet() { setFixedSize(24 + static_cast<int>(AppIcon::Truck) * 44, 24 + 3 * 44); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int sizes[] = {13, 18, 32};
        // Rows start at y = 12, 56 and 100. The largest icon is 32 px, which leaves 12 px free in
        // its 44 px cell. Columns count from 1, so icon value 0 is skipped.
        for (int row = 0; row < 3; ++row)
            for (int i = 1; i <= static_cast<int>(AppIcon::Truck); ++i)
                AppIcons::paint(p, static_cast<AppIcon>(i), QRectF(12 + (i - 1) * 44, 12 + row * 44, sizes[row], sizes[row]),
                                AppPalette::primaryAccent(this));
    }
};

// Holds a builder rather than a finished widget because a render destroys what it shows, so each
// theme and size needs a fresh one. The name becomes part of the file name and must be unique, or
// one picture would overwrite another.
struct Entry {
    const char* name;
    Builder build;
};

QList<Entry> entries() {
    return {
        {"pills_and_badges", pills},
        {"card_wide", [] { return cardWithHeader(640); }},
        {"card_narrow", narrowHeaders},
        {"card_zero_padding", zeroPaddingCard},
        {"card_nested", nestedCards},
        {"controls", controls},
        {"kpi_cards", kpis},
        {"area_chart", [] { return areaChart(months(6), 300); }},
        {"area_chart_twelve", [] { return areaChart(months(12)); }},
        {"area_chart_one_point", [] { return areaChart({{"Today", 800, 300}}); }},
        {"area_chart_zero", [] { return areaChart({{"A", 0, 0}, {"B", 0, 0}, {"C", 0, 0}}); }},
        {"area_chart_empty", [] { return areaChart({}); }},
        {"donuts", donuts},
        {"empty_state", emptyState},
        {"scroll_area", scrollingPage},
        {"table", table},
        {"icons", [] { return static_cast<QWidget*>(new IconSheet); }},
    };
}

// Takes ownership of the component: the layout makes it a child of the local host, which deletes
// it on return, so the pointer is dead for the caller afterwards. The default QSize is invalid and
// means natural size; a valid one squeezes the component into exactly that size.
QImage render(QWidget* component, bool dark, QSize forced = {}) {
    QWidget host;
    AppTheme::applyTo(&host, dark ? AppTheme::dark() : AppTheme::light());
    host.setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(&host);
    // The margin keeps the component away from pixel (1, 1), where the gallery test expects the
    // bare page background.
    layout->setContentsMargins(24, 24, 24, 32);
    layout->addWidget(component);
    if (forced.isValid()) {
        layout->setContentsMargins(0, 0, 0, 0);
        // Several builders fix their own size. That minimum has to be cleared first, because Qt
        // lets a minimum win over a smaller maximum.
        component->setMinimumSize(0, 0);
        component->setMaximumSize(forced);
        host.setFixedSize(forced);
    }
    host.show();
    QApplication::processEvents();
    // Size hints are dependable once the widgets have been shown and styled, so the host is fitted
    // after the first pass of events. The second pass carries out the layout for the new size
    // before the grab.
    if (!forced.isValid()) host.adjustSize();
    QApplication::processEvents();
    return host.grab().toImage();
}

TEST(Gallery, RendersEveryComponentInBothThemes) {
    // Without the bundled fonts the pictures would show fallback glyphs and different widths, so
    // nothing is rendered if they fail to load.
    ASSERT_TRUE(AppFonts::ensureLoaded());
    ASSERT_TRUE(QDir().mkpath(galleryDir()));
    for (const Entry& e : entries()) {
        for (bool dark : {false, true}) {
            const QImage image = render(e.build(), dark);
            ASSERT_FALSE(image.isNull()) << e.name;
            // For example, the controls in the dark theme are saved as controls-dark.png.
            const QString file = galleryDir() + QStringLiteral("/%1-%2.png").arg(e.name, dark ? "dark" : "light");
            EXPECT_TRUE(image.save(file)) << file.toStdString();
            // The page background shows in the corner: the theme reached the picture.
            EXPECT_EQ(image.pixelColor(1, 1).rgb(), AppPalette::colors(dark).bg.rgb()) << e.name;
        }
    }
}

// Subtracting margins from such sizes can leave a drawing area of zero or less. The test asks that
// painting survives and yields an image; it does not judge what the image shows.
TEST(Gallery, DegenerateSizesPaintWithoutFailing) {
    for (const Entry& e : entries())
        for (QSize size : {QSize(1, 1), QSize(20, 8), QSize(60, 30)}) {
            const QImage image = render(e.build(), false, size);
            EXPECT_FALSE(image.isNull()) << e.name;
        }
}

}  // namespace
