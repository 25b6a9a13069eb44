/*
 * Builds the dashboard page and keeps it in step with a model computed from the store. The
 * constructor lays out the banner, figure cards, charts, activity lists and category tiles, then
 * runs the first refresh. After that a relevant store change or a chosen period leads to
 * refresh(), which recomputes the model once and lets the section refreshers read from it. Those
 * compare new values with what is shown, so widgets are updated in place where possible and
 * replaced only where needed. User actions go out through the two callbacks, the entry points or
 * the clipboard.
 */
#include "screens/dashboard/dashboard_screen.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "screens/dashboard/dashboard_banner.h"
#include "screens/dashboard/dashboard_layouts.h"
#include "screens/dashboard/dashboard_lists.h"
#include "screens/entry_points.h"
#include "screens/shell/module_registry.h"
#include "state/app_store.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "utils/clock.h"
#include "widgets/charts/cash_flow_donut_chart.h"
#include "widgets/charts/executive_area_chart.h"
#include "widgets/charts/glass_kpi_card.h"
#include "widgets/empty_state_view.h"
#include "widgets/message_bar.h"
#include "widgets/premium_card.h"
#include "widgets/section_header.h"

using DashboardColors::argb;
using DashboardFigures::Period;

namespace {
// One line of text in a colour of the dashboard's own (not a palette role).
class TextLine : public QWidget {
public:
    TextLine(QFont font, QColor color, QWidget* parent = nullptr)
        : QWidget(parent), font_(std::move(font)), color_(std::move(color)) {
        // The width stretches with the layout while the height stays at the one text line that
        // sizeHint() measures.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void setText(const QString& text) {
        if (text == text_) return;
        text_ = text;
        setAccessibleName(text);
        update();
    }
    QString text() const { return text_; }
    // Rounding up keeps the last partial pixel of the glyphs: a font height of 17.3 gives 18. The
    // 200 is only a starting width, since the size policy lets the line expand.
    QSize sizeHint() const override { return {200, int(std::ceil(QFontMetricsF(font_).height()))}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setFont(font_);
        p.setPen(color_);
        // Eliding happens at paint time, so text_ and the accessible name keep the full wording
        // and a wider widget shows more of it again.
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(font_).elidedText(text_, Qt::ElideRight, width()));
    }

private:
    QFont font_;
    QColor color_;
    QString text_;
};

// The box shown when nobody is to be collected from and no item is low.
class HealthyBox : public QWidget {
public:
    // The same string is announced, measured and painted. heightForWidth() would reserve the wrong
    // space if the painted text differed from it.
    static inline const QString message = QStringLiteral("All party dues and inventory stock levels are healthy!");
    explicit HealthyBox(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("healthyBox"));
        setAccessibleName(message);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Layouts ask for heightForWidth() only if the policy has this flag; without it the
        // wrapped message could be cut off in a narrow card.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    QSize sizeHint() const override { return {300, heightForWidth(300)}; }
    bool hasHeightForWidth() const override { return true; }
    // Takes the left margin 18, icon 22, gap 10 and right margin 18 off the width, then measures
    // the wrapped message in what remains. A width of 300 leaves 232 for the text; if that wraps
    // to a height of 34, the box is 34 + 36 = 70 high. Text lower than the icon counts as 22, so
    // the box is at least 58 high. Very narrow widths are measured as if 40 were left.
    // paintEvent() uses the same offsets and font, so change both together.
    int heightForWidth(int width) const override {
        const QFontMetricsF fm(AppTheme::font(13, 600));
        const QRectF text = fm.boundingRect(QRectF(0, 0, std::max(40, width - 18 - 22 - 10 - 18), 1e6),
                                            Qt::TextWordWrap, message);
        return int(std::ceil(std::max<qreal>(22, text.height()) + 36));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor green = argb(DashboardColors::green);
        p.setPen(Qt::NoPen);
        p.setBrush(AppPalette::withOpacity(green, 0.08));
        p.drawRoundedRect(QRectF(rect()), 14, 14);
        // Centres the icon on the full height, so it stays in the middle when the message wraps:
        // at a height of 70 it starts at (70 - 22) / 2 = 24.
        AppIcons::paint(p, AppIcon::Verified, QRectF(18, (height() - 22) / 2.0, 22, 22), green);
        p.setFont(AppTheme::font(13, 600));
        p.setPen(AppPalette::text(this));
        p.drawText(QRectF(18 + 22 + 10, 18, width() - 18 - 22 - 10 - 18, height() - 36),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, message);
    }
};

// The button has no parent yet; both callers pass it to a SectionHeader. The object name matters
// beyond styling, because orderTabs() finds the "viewAllButton" through it.
QPushButton* textButton(const QString& text, const QString& name) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setProperty("variant", "text");
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// A card with a header over its body; returns the body's column.
PremiumCard* headedCard(SectionHeader* header, QVBoxLayout*& body, const QString& name) {
    auto* column = new QVBoxLayout;
    column->setSpacing(14);
    column->addWidget(header);
    body = new QVBoxLayout;
    // The column already puts 14 between header and body, so the body adds no margins or spacing.
    // Through the reference, the caller's pointer is set by this call and can take widgets as soon
    // as it returns.
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    column->addLayout(body);
    auto* card = new PremiumCard(column, PremiumCard::Style{QMargins(18, 18, 18, 18), std::nullopt});
    card->setObjectName(name);
    return card;
}

// Fixes the height once, from the content's size hint plus 4: a hint of 180 gives 184. Call it
// when the view has its final content, as later changes do not alter the height. A view without
// content is left as it is.
void showEmptyFitted(EmptyStateView* view) {
    // The page scrolls, not the placeholder: it is as tall as what it shows.
    if (QWidget* content = view->widget()) view->setFixedHeight(content->sizeHint().height() + 4);
}

// Compares in order and by exact value. Labels count too, so points that moved on to other days
// differ even when their amounts are equal.
bool samePoints(const QList<ChartPoint>& a, const QList<ChartPoint>& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].label != b[i].label || a[i].sales != b[i].sales || a[i].purchases != b[i].purchases) return false;
    return true;
}

// Order, label, value and colour must all agree; two lists with the same slices in another order
// count as different.
bool sameSlices(const QList<DonutSlice>& a, const QList<DonutSlice>& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].label != b[i].label || a[i].value != b[i].value || a[i].color != b[i].color) return false;
    return true;
}

// The same card, whatever its figure and caption.
bool sameCard(const KpiCardSpec& a, const KpiCardSpec& b) {
    return a.title == b.title && a.icon == b.icon && a.accent == b.accent && a.tag == b.tag && a.navIndex == b.navIndex;
}

// Adds value and caption to what sameCard() compares. refreshKpis() uses the two as steps:
// sameSpec() means nothing to do, sameCard() alone means new figures on the existing card, and
// neither means a new card.
bool sameSpec(const KpiCardSpec& a, const KpiCardSpec& b) {
    return a.title == b.title && a.value == b.value && a.caption == b.caption && a.icon == b.icon &&
           a.accent == b.accent && a.tag == b.tag && a.navIndex == b.navIndex;
}
}  // namespace

DashboardScreen::DashboardScreen(AppStore& store, Navigate onNavigate, std::function<void()> onOpenPos,
                                 DashboardModel::PermissionCheck mayUse, QWidget* parent)
    : QScrollArea(parent),
      store_(store),
      onNavigate_(std::move(onNavigate)),
      onOpenPos_(std::move(onOpenPos)),
      model_(store, std::move(mayUse)) {
    setObjectName(QStringLiteral("dashboardScreen"));
    // The page scrolls to the control that has the keyboard; the page itself is no stop of its own.
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    // The page takes the width of the viewport, which is why the horizontal scroll bar can be off;
    // only the height scrolls.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page_ = new QWidget;
    page_->setObjectName(QStringLiteral("dashboardPage"));
    auto* column = new QVBoxLayout(page_);
    const int pad = DashboardLayout::pagePadding;
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(DashboardLayout::blockGap);

    buildBanner();
    column->addWidget(banner_);

    kpiGrid_ = new QWidget;
    kpiGrid_->setObjectName(QStringLiteral("kpiGrid"));
    // Constructed on kpiGrid_, the layout installs itself there. refreshKpis() gets it back
    // through kpiGrid_->layout(), so no pointer is kept.
    new KpiGridLayout(kpiGrid_);
    column->addWidget(kpiGrid_);

    buildCharts(column);
    buildActivity(column);
    buildPulse(column);
    column->addStretch(1);
    // Set after the page has its layout, which QScrollArea requires for the page to be shown
    // properly. The scroll area owns the page from here on.
    setWidget(page_);

    // Every figure here comes from these lists and the settings: a change of anything else (a
    // module chosen, an online order) leaves them as they are.
    connect(&store_, &AppStore::recordsChanged, this, [this](const StoreChange& change) {
        // The model is told of each change before the filter below, so it also hears of changes
        // that cause no refresh.
        model_.follow(change);
        if (change.settings || change.firmSwitched ||
            change.touches({StoreList::firms, StoreList::staff, StoreList::parties, StoreList::items,
                            StoreList::documents, StoreList::payments, StoreList::bankAccounts, StoreList::cheques,
                            StoreList::loans, StoreList::cashAdjustments, StoreList::bankTransfers}))
            refresh();
    });
    // Must come after the build methods: it uses the banner, the grid, the chart holders and the
    // lists they create. The charts, the figure cards and the pulse header do not exist before
    // this call.
    refresh();
}

DashboardScreen::~DashboardScreen() = default;

void DashboardScreen::buildBanner() {
    banner_ = new DashboardBanner;
    // chips_ has four slots and refreshBanner() indexes both arrays by the chip's position, so the
    // list of periods and chips_ must keep the same length and order.
    for (std::size_t i = 0; i < DashboardFigures::periods.size(); ++i) {
        const Period period = DashboardFigures::periods[i];
        auto* chip = new BannerButton(BannerButton::Kind::Chip, DashboardFigures::periodName(period));
        chip->setObjectName(QStringLiteral("periodChip%1").arg(i));
        // The signal is clicked, not toggled: refreshBanner() calls setChecked() on the chips,
        // which does not emit clicked, so a refresh cannot set off another choice. The period is
        // captured by value because the loop variable is gone when the click arrives.
        connect(chip, &QAbstractButton::clicked, this, [this, period] { choosePeriod(period); });
        banner_->addChip(chip);
        chips_[i] = chip;
    }
}

void DashboardScreen::buildCharts(QVBoxLayout* page) {
    auto* pair = new QWidget;
    pair->setObjectName(QStringLiteral("chartsRow"));
    auto* layout = new PairLayout(pair);
    // chartHolder_, and ringHolder_ below, are set here through the reference parameter of
    // headedCard(). They stay empty until refreshCharts() adds the charts.
    layout->addWidget(headedCard(new SectionHeader(QStringLiteral("7-Day Cashflow & Billing Pulse"),
                                                   QStringLiteral("Daily sales revenue vs purchases & expenses")),
                                 chartHolder_, QStringLiteral("chartCard")));
    layout->addWidget(headedCard(new SectionHeader(QStringLiteral("Collection Mix"),
                                                   QStringLiteral("How customers settle bills")),
                                 ringHolder_, QStringLiteral("ringCard")));
    page->addWidget(pair);
}

void DashboardScreen::buildActivity(QVBoxLayout* page) {
    auto* pair = new QWidget;
    pair->setObjectName(QStringLiteral("activityRow"));
    auto* layout = new PairLayout(pair);

    auto* viewAll = textButton(QStringLiteral("View All \u2192"), QStringLiteral("viewAllButton"));
    connect(viewAll, &QPushButton::clicked, this, [this] { onNavigate_(navIndexOf(ModuleId::Sales)); });
    QVBoxLayout* recent = nullptr;
    layout->addWidget(headedCard(new SectionHeader(QStringLiteral("Recent Transactions"),
                                                   QStringLiteral("Latest invoices, POS bills & quotations"), viewAll),
                                 recent, QStringLiteral("recentCard")));
    auto* empty = new EmptyStateView(AppIcon::Receipt, QStringLiteral("No transactions yet"),
                                     QStringLiteral("Create your first Sale Invoice or POS Bill."));
    showEmptyFitted(empty);
    // The placeholder and the list share the card's body; refreshActivity() shows one and hides
    // the other.
    recentEmpty_ = empty;
    recent->addWidget(recentEmpty_);
    recentList_ = new FittedListView;
    recentList_->setObjectName(QStringLiteral("recentList"));
    // The models are children of their views, and the refresh methods cast model() back to this
    // exact type without a check. Setting another model type here means changing those casts too.
    recentList_->setModel(new RecentRowsModel(&recentRowText, recentList_));
    recentDelegate_ = new RecentRowDelegate(recentList_);
    recentList_->setItemDelegate(recentDelegate_);
    recent->addWidget(recentList_);
    // Queued: the preview runs its own loop, and the store may change the rows meanwhile.
    connect(recentDelegate_, &RowButtonsDelegate::pressed, this,
            [this](int row, RowButtonsDelegate::Button) { printDocument(row); }, Qt::QueuedConnection);
    connect(recentList_, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { printDocument(index.row()); }, Qt::QueuedConnection);

    QVBoxLayout* alerts = nullptr;
    layout->addWidget(headedCard(new SectionHeader(QStringLiteral("Collection & Stock Alerts"),
                                                   QStringLiteral("1-click WhatsApp/UPI reminders & stock watch")),
                                 alerts, QStringLiteral("alertsCard")));
    healthy_ = new HealthyBox(nullptr);
    alerts->addWidget(healthy_);
    collectList_ = new FittedListView;
    collectList_->setObjectName(QStringLiteral("collectList"));
    // Every party owing money is listed; past six rows the list scrolls inside its card.
    collectList_->setMaxVisibleRows(6);
    collectList_->setModel(new CollectRowsModel(&collectRowText, collectList_));
    collectDelegate_ = new CollectRowDelegate(collectList_);
    collectList_->setItemDelegate(collectDelegate_);
    alerts->addWidget(collectList_);
    connect(
        collectDelegate_, &RowButtonsDelegate::pressed, this,
        [this](int row, RowButtonsDelegate::Button button) {
            // Any button other than Collect copies the reminder, so a further button kind would
            // land there unless it gets a branch of its own.
            if (button == RowButtonsDelegate::Button::Collect) collectFrom(row);
            else copyReminder(row);
        },
        Qt::QueuedConnection);
    connect(collectList_, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        if (model_.offers(DashboardAction::Collect)) collectFrom(index.row());
    }, Qt::QueuedConnection);

    auto* heading = new TextLine(AppTheme::font(12.5, 700), argb(DashboardColors::amber));
    heading->setObjectName(QStringLiteral("lowStockHeading"));
    // The field is a plain QWidget pointer because TextLine is local to this source file.
    // refreshActivity() casts it back, so only a TextLine may be stored here.
    lowStockHeading_ = heading;
    // Heading and rows show together, 8 below the rows above them.
    lowStockBlock_ = new QWidget;
    auto* block = new QVBoxLayout(lowStockBlock_);
    block->setContentsMargins(0, 8, 0, 0);
    block->setSpacing(6);
    block->addWidget(lowStockHeading_);
    lowStockList_ = new FittedListView;
    lowStockList_->setObjectName(QStringLiteral("lowStockList"));
    lowStockList_->setModel(new LowStockRowsModel(&lowStockRowText, lowStockList_));
    lowStockList_->setItemDelegate(new LowStockRowDelegate(lowStockList_));
    block->addWidget(lowStockList_);
    alerts->addWidget(lowStockBlock_);
    page->addWidget(pair);
}

void DashboardScreen::buildPulse(QVBoxLayout* page) {
    // This card does not use headedCard(), because its header is made and later swapped by
    // refreshPulse(), which needs the column. pulseList_ is created below but enters the column
    // only on the first refresh, after the header.
    pulseColumn_ = new QVBoxLayout;
    pulseColumn_->setSpacing(14);
    pulseCard_ = new PremiumCard(pulseColumn_, PremiumCard::Style{QMargins(18, 18, 18, 18), std::nullopt});
    pulseCard_->setObjectName(QStringLiteral("pulseCard"));
    pulseList_ = new FittedListView;
    pulseList_->setObjectName(QStringLiteral("pulseTiles"));
    pulseList_->setViewMode(QListView::IconMode);
    pulseList_->setFlow(QListView::LeftToRight);
    pulseList_->setWrapping(true);
    pulseList_->setResizeMode(QListView::Adjust);
    // Icon mode lets items be dragged about by default; Static keeps the tiles in their grid
    // places.
    pulseList_->setMovement(QListView::Static);
    pulseList_->setUniformItemSizes(true);
    pulseList_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A cell is the tile plus the gap to its neighbour, so the spacing between tiles comes from
    // the grid size. The delegate's constants are used so that cell and tile change together.
    pulseList_->setGridSize(QSize(CategoryTileDelegate::tileWidth + CategoryTileDelegate::spacing,
                                  CategoryTileDelegate::tileHeight() + CategoryTileDelegate::runSpacing));
    pulseList_->setModel(new CategoryTilesModel(&categoryTileText, pulseList_));
    pulseList_->setItemDelegate(new CategoryTileDelegate(pulseList_));
    connect(pulseList_, &QAbstractItemView::clicked, this, [this] { onNavigate_(navIndexOf(ModuleId::Items)); });
    connect(pulseList_, &QAbstractItemView::activated, this, [this] { onNavigate_(navIndexOf(ModuleId::Items)); });
    page->addWidget(pulseCard_);
}

BannerButton* DashboardScreen::periodChip(Period period) const {
    for (std::size_t i = 0; i < DashboardFigures::periods.size(); ++i)
        if (DashboardFigures::periods[i] == period) return chips_[i];
    return nullptr;
}

// Looks the action up without adding an entry. The null for an action not offered is relied on by
// orderTabs(), which skips it.
BannerButton* DashboardScreen::quickActionButton(DashboardAction action) const {
    const auto it = actions_.find(action);
    return it == actions_.end() ? nullptr : it->second;
}

void DashboardScreen::choosePeriod(Period period) {
    // The period goes into the model first, and the refresh then checks the matching chip from it.
    // The model, not the clicked chip, decides which period is shown as chosen.
    model_.setPeriod(period);
    refresh();
}

void DashboardScreen::runQuickAction(DashboardAction action) {
    // The permission is asked again at the moment of the call, since this method is public and can
    // be reached without a button.
    if (!model_.offers(action)) return;
    for (const auto& q : quickActions()) {
        if (q.action != action) continue;
        // An action with a document type opens the editor, whatever else it is. The POS action
        // does nothing if no callback was given, and an action missing from quickActions() falls
        // out of the loop without effect.
        if (q.opensEditorFor) EntryPoints::openDocumentEditor(this, *q.opensEditorFor, store_);
        else if (action == DashboardAction::PosQuickBill && onOpenPos_) onOpenPos_();
        else if (action == DashboardAction::PaymentIn)
            EntryPoints::showPaymentDialog(this, store_, QStringLiteral("payment_in"));
        return;
    }
}

void DashboardScreen::printDocument(int recentRow) {
    auto* rows = static_cast<RecentRowsModel*>(recentList_->model());
    // The calls from the list are queued, so the rows may have changed since the press. If row 5
    // was pressed and only 3 rows remain, the call ends here.
    if (recentRow < 0 || recentRow >= rows->rowCount()) return;
    // The pointer is copied out of the row because setRows() can replace the rows while the
    // preview is open. Rows without a document are ignored.
    const RecordPtr<BusinessDocument> doc = rows->row(recentRow).doc;
    if (doc) EntryPoints::showInvoicePreview(this, *doc, store_);
}

void DashboardScreen::collectFrom(int collectRow) {
    if (!model_.offers(DashboardAction::Collect)) return;
    auto* rows = static_cast<CollectRowsModel*>(collectList_->model());
    if (collectRow < 0 || collectRow >= rows->rowCount()) return;
    EntryPoints::PaymentRequest request;
    // The request carries its own party id, so the dialog does not depend on the row, which may be
    // replaced by a refresh while it is open.
    request.paymentType = QStringLiteral("payment_in");
    request.partyId = rows->row(collectRow).partyId;
    EntryPoints::showPaymentDialog(this, store_, request);
}

// Unlike collectFrom(), this does not ask for the Collect permission: a reminder can be copied by
// someone who may not take payments. An index outside the rows leaves the clipboard untouched.
void DashboardScreen::copyReminder(int collectRow) {
    auto* rows = static_cast<CollectRowsModel*>(collectList_->model());
    if (collectRow < 0 || collectRow >= rows->rowCount()) return;
    const CollectRow& row = rows->row(collectRow);
    QGuiApplication::clipboard()->setText(model_.reminderFor(row));
    MessageBar::showTransient(this, QStringLiteral("Reminder copied for ") + row.name);
}

void DashboardScreen::refresh() {
    // The model comes first because the section refreshers only read from it, and one reading of
    // the clock serves the whole pass. orderTabs() comes last, since the steps between may have
    // replaced buttons that belong in the tab chain.
    model_.refresh(AppClock::now());
    refreshBanner();
    refreshKpis();
    refreshCharts();
    refreshActivity();
    refreshPulse();
    orderTabs();
}

void DashboardScreen::orderTabs() {
    // Action buttons are added in the order of quickActions(), not in that of the actions_ map,
    // which sorts by enum value.
    std::vector<QWidget*> chain(chips_.begin(), chips_.end());
    for (const auto& q : quickActions())
        if (auto* b = quickActionButton(q.action)) chain.push_back(b);
    chain.push_back(findChild<QPushButton*>(QStringLiteral("viewAllButton")));
    chain.push_back(recentList_);
    chain.push_back(collectList_);
    chain.push_back(lowStockList_);
    chain.push_back(pulseHeader_ ? pulseHeader_->trailing() : nullptr);
    chain.push_back(pulseList_);
    if (auto* empty = qobject_cast<EmptyStateView*>(pulseEmpty_)) chain.push_back(empty->actionButton());
    QWidget* previous = nullptr;
    for (QWidget* w : chain) {
        if (!w) continue;
        // Links each control to the last one present, so gaps close up: for chip, null, list the
        // chip leads straight to the list.
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void DashboardScreen::refreshBanner() {
    banner_->heading()->setTexts(model_.firmName(), model_.bannerSubtitle());
    for (std::size_t i = 0; i < chips_.size(); ++i) chips_[i]->setChecked(DashboardFigures::periods[i] == model_.period());

    std::vector<DashboardAction> offered;
    for (const auto& q : quickActions())
        if (model_.offers(q.action)) offered.push_back(q.action);
    // The same offer keeps its buttons. The second test matters on the first run, when
    // offeredActions_ is still empty and an empty offer would look unchanged; then the banner is
    // cleared and the loop adds nothing.
    if (offered == offeredActions_ && !actions_.empty()) return;
    offeredActions_ = offered;
    banner_->clearActions();
    // Cleared together with the banner's actions, so that quickActionButton() does not hand out
    // buttons the banner has dropped.
    actions_.clear();
    for (const auto& q : quickActions()) {
        if (!model_.offers(q.action)) continue;
        const auto kind = q.action == DashboardAction::NewSaleInvoice ? BannerButton::Kind::Filled
                                                                      : BannerButton::Kind::Outlined;
        auto* button = new BannerButton(kind, q.label);
        button->setObjectName(QStringLiteral("quickAction%1").arg(int(q.action)));
        const DashboardAction action = q.action;
        connect(button, &QAbstractButton::clicked, this, [this, action] { runQuickAction(action); });
        banner_->addAction(button);
        actions_[q.action] = button;
    }
}

void DashboardScreen::refreshKpis() {
    const auto specs = model_.kpiCards();
    auto* grid = kpiGrid_->layout();
    for (std::size_t i = 0; i < specs.size(); ++i) {
        // kpiSpecs_[i] describes the card in slot i, and both are updated together. A spec left
        // behind would make the next refresh skip a needed change or repaint for nothing.
        if (kpis_[i] && sameSpec(specs[i], kpiSpecs_[i])) continue;
        const auto& s = specs[i];
        // The same card with another figure is painted again where it is.
        if (kpis_[i] && sameCard(s, kpiSpecs_[i])) {
            kpis_[i]->setFigures(s.value, s.caption);
            kpiSpecs_[i] = s;
            continue;
        }
        // The card's callback keeps this index by value, which is why sameCard() compares
        // navIndex: a new target needs a new card.
        const int target = s.navIndex;
        auto* card = new GlassKpiCard(s.title, s.value, s.caption, s.icon, s.accent, s.tag,
                                      [this, target] { onNavigate_(target); }, kpiGrid_);
        card->setObjectName(QStringLiteral("kpiCard%1").arg(i));
        if (kpis_[i]) {
            // Keep the grid's order: put the new card where the old one was.
            QLayoutItem* old = grid->replaceWidget(kpis_[i], card);
            // replaceWidget() hands back the layout item of the old widget, and the caller must
            // delete it. The card itself is separate: it is hidden at once and deleted later from
            // the event loop, which also lets a click handler of that card finish first.
            delete old;
            kpis_[i]->hide();
            kpis_[i]->deleteLater();
        } else {
            grid->addWidget(card);
        }
        kpis_[i] = card;
        kpiSpecs_[i] = s;
    }
    // The card at index 4 depends on showsProfit(). It is still built and updated while hidden, so
    // the slots keep their meaning and it can reappear with current figures.
    for (std::size_t i = 0; i < kpis_.size(); ++i) kpis_[i]->setVisible(i != 4 || model_.showsProfit());
}

void DashboardScreen::refreshCharts() {
    const auto points = model_.chartPoints();
    // Three cases: equal points leave the chart alone, changed points are offered to setPoints(),
    // and a new chart is built only if there is none or setPoints() returns false. The short
    // circuit means setPoints() is not called for equal points.
    if (!chart_ || (!samePoints(points, chart_->points()) && !chart_->setPoints(points))) {
        auto* chart = new ExecutiveAreaChart(points, QStringLiteral("Sales"), QStringLiteral("Purchases & Expense"),
                                             argb(DashboardColors::blue), argb(DashboardColors::teal));
        chart->setObjectName(QStringLiteral("sevenDayChart"));
        if (chart_) {
            delete chartHolder_->replaceWidget(chart_, chart);
            chart_->hide();
            chart_->deleteLater();
        } else {
            chartHolder_->addWidget(chart);
        }
        chart_ = chart;
    }
    const auto slices = model_.mixSlices();
    const QString centre = model_.ringCentreValue();
    // The centre text is kept in a property on the ring to be compared next time, since slices
    // alone would miss a change of the text. It has to be written whenever setFigures() is called,
    // or later refreshes would compare with an old value.
    if (ring_ && (!sameSlices(slices, ring_->slices()) || ring_->property("centreValue").toString() != centre)) {
        ring_->setFigures(slices, centre);
        ring_->setProperty("centreValue", centre);
    }
    if (!ring_) {
        auto* ring = new CashFlowDonutChart(slices, QStringLiteral("Sales Total"), centre);
        ring->setObjectName(QStringLiteral("collectionRing"));
        ring->setProperty("centreValue", centre);
        if (ring_) {
            delete ringHolder_->replaceWidget(ring_, ring);
            ring_->hide();
            ring_->deleteLater();
        } else {
            ringHolder_->addWidget(ring);
        }
        ring_ = ring;
    }
}

void DashboardScreen::refreshActivity() {
    auto rows = model_.recentRows();
    // Emptiness is read before the rows are moved into the model; after the move the local list
    // can no longer be asked. The same order holds for the two lists below.
    recentEmpty_->setVisible(rows.empty());
    recentList_->setVisible(!rows.empty());
    static_cast<RecentRowsModel*>(recentList_->model())->setRows(std::move(rows));
    // Called after setRows(), so that the list is fitted to the new rows and not to the previous
    // ones.
    recentList_->fit();

    collectDelegate_->setCollectOffered(model_.offers(DashboardAction::Collect));
    auto collect = model_.collectRows();
    // The box follows the model's own verdict, not merely an empty collect list, because low stock
    // counts as well.
    healthy_->setVisible(model_.allHealthy());
    collectList_->setVisible(!collect.empty());
    static_cast<CollectRowsModel*>(collectList_->model())->setRows(std::move(collect));
    collectList_->fit();

    auto low = model_.lowStockRows();
    static_cast<TextLine*>(lowStockHeading_)->setText(model_.lowStockHeading());
    // Hides the block as a whole, so its heading and the 8 pixels above it leave no gap when no
    // item is low.
    lowStockBlock_->setVisible(!low.empty());
    static_cast<LowStockRowsModel*>(lowStockList_->model())->setRows(std::move(low));
    lowStockList_->fit();
}

void DashboardScreen::refreshPulse() {
    const QString subtitle = model_.pulseSubtitle();
    // The header is rebuilt only when its subtitle differs. Its button is made with it, so the
    // click has to be connected anew each time.
    if (!pulseHeader_ || pulseHeader_->subtitle() != subtitle) {
        auto* button = textButton(model_.pulseButtonText(), QStringLiteral("pulseButton"));
        connect(button, &QPushButton::clicked, this, [this] { onNavigate_(navIndexOf(ModuleId::Items)); });
        auto* header = new SectionHeader(QStringLiteral("Inventory Category Pulse"), subtitle, button);
        header->setObjectName(QStringLiteral("pulseHeader"));
        if (pulseHeader_) {
            delete pulseColumn_->replaceWidget(pulseHeader_, header);
            pulseHeader_->deleteLater();
        } else {
            // First run only: header, tiles and placeholder enter the column in this order. Later
            // runs swap the header in place, so the other two stay below it and are not added
            // twice.
            pulseColumn_->addWidget(header);
            pulseColumn_->addWidget(pulseList_);
            auto* empty = new EmptyStateView(AppIcon::Inventory, QStringLiteral("Your Inventory is Empty"),
                                             QStringLiteral("Start fresh by adding your products, SKUs, or services "
                                                            "with GST rates and opening stock."),
                                             QStringLiteral("Add First Item"),
                                             [this] { onNavigate_(navIndexOf(ModuleId::Items)); });
            empty->setObjectName(QStringLiteral("pulseEmpty"));
            showEmptyFitted(empty);
            pulseEmpty_ = empty;
            pulseColumn_->addWidget(pulseEmpty_);
        }
        pulseHeader_ = header;
    }
    // Tiles and placeholder are set from the same question on each refresh, so exactly one of them
    // is meant to show.
    pulseEmpty_->setVisible(!model_.hasItems());
    pulseList_->setVisible(model_.hasItems());
    static_cast<CategoryTilesModel*>(pulseList_->model())->setRows(model_.categoryTiles());
    pulseList_->fit();
}
