#pragma once
#include <QColor>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "models/doc_type.h"
#include "state/dashboard_figures.h"
#include "state/dashboard_tally.h"
#include "state/permissions.h"
#include "widgets/app_icon.h"
#include "widgets/charts/chart_data.h"

class AppStore;

// Where the dashboard's blocks go for the width they are given.
namespace DashboardLayout {
inline constexpr int pagePadding = 20;
inline constexpr int blockGap = 18;
inline constexpr int kpiSpacing = 14;
inline constexpr int pairGap = 14;
inline constexpr int pairBreakpoint = 900;

// 4 from 1150 up, 2 from 720 up, else 1.
int kpiColumns(int width);
// Every card of the grid is this wide: the width less the gaps, shared by the columns.
int kpiCardWidth(int width);
// The chart and the ring, and the activity and the alerts, stand side by side from 900 up.
bool sideBySide(int width);
}  // namespace DashboardLayout

// The actions the dashboard offers; one the active staff member may not take is not offered.
enum class DashboardAction { NewSaleInvoice, PosQuickBill, PaymentIn, PurchaseBill, Quotation, AddExpense, Collect };

struct QuickAction {
    DashboardAction action;
    QString label;
    std::optional<DocType> opensEditorFor;  // none: not the document editor
};
// The six quick actions of the banner, in their order; "New Sale Invoice" is the filled one.
const std::array<QuickAction, 6>& quickActions();
// The permission key that guards the action.
PermissionKey permissionKeyFor(DashboardAction action);

// One key-figure card.
struct KpiCardSpec {
    QString title;
    QString value;
    QString caption;
    AppIcon icon = AppIcon::None;
    QColor accent;
    QString tag;
    int navIndex = 0;  // where a tap on the card goes
};

// One recent document row.
struct RecentRow {
    RecordPtr<BusinessDocument> doc;
    QString title;     // "INV-7 • Ravi Kumar"
    QString subtitle;  // "Invoice • 05 Mar 2026 • 3 items"
    QString amount;
    QString status;
    bool overdue = false;
    bool saleFamily = true;
    bool operator==(const RecentRow&) const = default;
};

// One party to collect from.
struct CollectRow {
    QString partyId;
    QString name;
    QString pending;  // "Pending: ₹1,200.00"
    double balance = 0;
    bool operator==(const CollectRow&) const = default;
};

// One low-stock item.
struct LowStockRow {
    QString name;
    QString left;  // "2 left": the stock cut to a whole number
    bool operator==(const LowStockRow&) const = default;
};

// One category tile.
struct CategoryTile {
    QString name;
    QString count;  // "12 items"
    QString stock;  // "40 units in stock"
    double fill = 0.05;
    QColor color;
    bool operator==(const CategoryTile&) const = default;
};

// What the dashboard shows for the chosen period, from the store at one moment. The screen
// keeps the period; the figures over every document follow the store's notices, the rest is
// computed again on each refresh.
class DashboardModel {
public:
    // Whether the active staff member holds a key; the store's own check when none is given.
    using PermissionCheck = std::function<bool(PermissionKey key)>;

    explicit DashboardModel(const AppStore& store, PermissionCheck mayUse = {});

    DashboardFigures::Period period() const { return period_; }
    void setPeriod(DashboardFigures::Period period) { period_ = period; }

    // Keeps the figures that read every document up to date with one notice of the store; every
    // notice is to be handed in, in order, whether or not the screen refreshes after it.
    void follow(const StoreChange& change) { tally_.follow(store_, change); }
    // Reads the store at `now`: the figures kept up to date, the rest afresh.
    void refresh(const DateTime& now);
    const DashboardFigures::Overview& overview() const { return overview_; }

    bool offers(DashboardAction action) const;
    // The net profit card shows only to a member who may see profit.
    bool showsProfit() const;

    QString firmName() const;
    // The tagline, " • ", the item count, " Items" and " Live".
    QString bannerSubtitle() const;
    std::array<KpiCardSpec, 6> kpiCards() const;
    QList<ChartPoint> chartPoints() const;
    QList<DonutSlice> mixSlices() const;
    QString ringCentreValue() const;
    std::vector<RecentRow> recentRows() const;
    std::vector<CollectRow> collectRows() const;
    // True when nobody is to be collected from and no item is low.
    bool allHealthy() const;
    QString lowStockHeading() const;  // "Low Stock Items (3)"
    std::vector<LowStockRow> lowStockRows() const;  // the first four
    bool hasItems() const { return overview_.itemCount > 0; }
    QString pulseSubtitle() const;
    QString pulseButtonText() const;
    std::vector<CategoryTile> categoryTiles() const;

    // The reminder for a party of the alerts, as it goes to the clipboard.
    QString reminderFor(const CollectRow& row) const;

private:
    const AppStore& store_;
    PermissionCheck mayUse_;
    DashboardFigures::Period period_ = DashboardFigures::initialPeriod;
    DashboardFigures::Overview overview_;
    DashboardFigures::Tally tally_;
};

// Colours the dashboard takes from its own design, the same in both themes.
namespace DashboardColors {
QColor argb(quint32 value);
inline constexpr quint32 green = 0xFF047857;
inline constexpr quint32 teal = 0xFF0A847A;
inline constexpr quint32 blue = 0xFF1D4FB8;
inline constexpr quint32 violet = 0xFF5B34B8;
inline constexpr quint32 amber = 0xFFB4690E;
inline constexpr quint32 red = 0xFFBE123C;
inline constexpr quint32 navy = 0xFF0B2C54;
inline constexpr quint32 ochre = 0xFFE7C472;
inline constexpr std::array<quint32, 6> tiles = {teal, blue, green, amber, violet, 0xFF0369A1};
}  // namespace DashboardColors
