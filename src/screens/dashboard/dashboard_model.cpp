/*
 * Turns the store's figures into the ready-made texts, colours and rows that the dashboard shows,
 * and works out its column layout from a width. A refresh has the tally build one overview for the
 * chosen period, and the card, chart, row and tile builders then only format that snapshot, so
 * they agree with each other until the next refresh. The firm's name and tagline, the reminder
 * template and the permission checks are instead read at the moment of the call. Choosing a period
 * changes no figure by itself; a refresh has to follow.
 */
#include "screens/dashboard/dashboard_model.h"

#include <cmath>

#include "screens/shell/module_registry.h"
#include "state/app_store.h"
#include "utils/app_formatters.h"

namespace DashboardColors {
// Keeps the alpha byte of the 0xAARRGGBB constants; the plain QColor constructor from a QRgb would
// ignore it.
QColor argb(quint32 value) { return QColor::fromRgba(value); }
}  // namespace DashboardColors

namespace DashboardLayout {
int kpiColumns(int width) { return width >= 1150 ? 4 : width >= 720 ? 2 : 1; }

int kpiCardWidth(int width) {
    const int c = kpiColumns(width);
    // A row of c cards has c - 1 gaps. At width 1000 there are two columns, so (1000 - 14) / 2 =
    // 493. Integer division may leave a few pixels over, but the cards never overrun the width,
    // and a negative width gives 0.
    return std::max(0, (width - (c - 1) * kpiSpacing) / c);
}

bool sideBySide(int width) { return width >= pairBreakpoint; }
}  // namespace DashboardLayout

using DashboardColors::argb;
using DashboardFigures::Period;

namespace {
const QString bullet = QStringLiteral(" \u2022 ");

// A stock figure cut to its whole part, as the tiles and the low-stock pills show it.
QString wholeUnits(double value) {
    // Casting NaN, infinity or a value outside the range of qint64 is undefined behaviour, so
    // these are caught before the cast. The limit lies just under 2^53, below which a double holds
    // every whole number exactly; anything at or past it reads "0".
    if (!std::isfinite(value) || std::abs(value) >= 9e15) return QStringLiteral("0");
    // Cuts toward zero rather than rounding: 2.9 reads "2", and -0.5 reads "0" with no minus sign.
    return QString::number(qint64(std::trunc(value)));
}
}  // namespace

const std::array<QuickAction, 6>& quickActions() {
    // Built once, on the first call, and kept until the program ends, so callers may hold on to
    // the returned reference.
    static const std::array<QuickAction, 6> actions = {{
        {DashboardAction::NewSaleInvoice, QStringLiteral("New Sale Invoice"), DocType::saleInvoice},
        {DashboardAction::PosQuickBill, QStringLiteral("POS Quick Bill"), std::nullopt},
        {DashboardAction::PaymentIn, QStringLiteral("Payment In"), std::nullopt},
        {DashboardAction::PurchaseBill, QStringLiteral("Purchase Bill"), DocType::purchaseBill},
        {DashboardAction::Quotation, QStringLiteral("Quotation"), DocType::estimate},
        {DashboardAction::AddExpense, QStringLiteral("Add Expense"), DocType::expense},
    }};
    return actions;
}

PermissionKey permissionKeyFor(DashboardAction action) {
    // There is no default case, so a compiler that warns about unhandled enum values can point out
    // a newly added action. Until it gets a case, such an action would fall through to the banking
    // key below.
    switch (action) {
    case DashboardAction::NewSaleInvoice:
    case DashboardAction::Quotation: return PermissionKey::CreateSales;
    case DashboardAction::PosQuickBill: return PermissionKey::PosBilling;
    case DashboardAction::PurchaseBill:
    case DashboardAction::AddExpense: return PermissionKey::CreatePurchases;
    case DashboardAction::PaymentIn:
    case DashboardAction::Collect: break;
    }
    // Money received goes to the cash drawer or a bank account.
    return PermissionKey::ManageBanking;
}

DashboardModel::DashboardModel(const AppStore& store, PermissionCheck mayUse)
    : store_(store), mayUse_(std::move(mayUse)) {
    // Tests the member, because the parameter has already been moved from. The fallback captures
    // the store by reference, as the model itself does, so the store must outlive the model and
    // its copies.
    if (!mayUse_) mayUse_ = [&store](PermissionKey key) { return hasPermission(store, key); };
}

// Replaces the whole overview, so references taken from overview() show the new figures
// afterwards, and references to elements inside it should not be kept across this call.
void DashboardModel::refresh(const DateTime& now) { overview_ = tally_.overview(store_, period_, now); }

// Asks the check anew each time and caches nothing, so a changed answer shows without a refresh.
bool DashboardModel::offers(DashboardAction action) const { return mayUse_(permissionKeyFor(action)); }

bool DashboardModel::showsProfit() const { return mayUse_(PermissionKey::ViewProfit); }

QString DashboardModel::firmName() const { return store_.activeFirm()->name; }

QString DashboardModel::bannerSubtitle() const {
    // Needs an active firm, since the result is dereferenced directly. The item count is the one
    // from the last refresh, while the tagline is current.
    return store_.activeFirm()->tagline + bullet + QString::number(overview_.itemCount) + QStringLiteral(" Items") +
           QStringLiteral(" Live");
}

std::array<KpiCardSpec, 6> DashboardModel::kpiCards() const {
    const auto& o = overview_;
    // Taken from the overview, not from period_: after setPeriod and before refresh the titles
    // must still name the period that the figures belong to.
    const QString period = DashboardFigures::periodName(o.period);
    const auto money = [](double v) { return AppFormatters::currency(v); };
    const auto compact = [](double v) { return AppFormatters::compactCurrency(v); };
    const double profit = o.periodTotals.netProfit;
    // All six cards are returned, net profit included, whatever showsProfit() says; leaving out
    // the fifth card is up to the caller. Each entry follows the field order of KpiCardSpec. A
    // profit of exactly zero counts as green.
    return {{
        {QStringLiteral("Total Receivable (You'll Get)"), money(o.receivable),
         QString::number(o.overdueCount) + QStringLiteral(" overdue invoices"), AppIcon::ArrowDown,
         argb(DashboardColors::green), QStringLiteral("RECEIVABLE"), navIndexOf(ModuleId::Parties)},
        {QStringLiteral("Total Payable (You'll Give)"), money(o.payable), QStringLiteral("Supplier dues & credit notes"),
         AppIcon::ArrowUp, argb(DashboardColors::teal), QStringLiteral("PAYABLE"), navIndexOf(ModuleId::Parties)},
        {QStringLiteral("Sales (") + period + QStringLiteral(")"), money(o.periodTotals.sales),
         QStringLiteral("Purchases: ") + compact(o.periodTotals.purchases) + QStringLiteral(" \u2022 Exp: ") +
             compact(o.periodTotals.expenses),
         AppIcon::TrendingUp, argb(DashboardColors::blue), QStringLiteral("REVENUE"), navIndexOf(ModuleId::Sales)},
        {QStringLiteral("Cash & Bank Balance"), money(o.cashInHand + o.bankTotal),
         QStringLiteral("Cash: ") + compact(o.cashInHand) + QStringLiteral(" \u2022 Bank: ") + compact(o.bankTotal),
         AppIcon::Wallet, argb(DashboardColors::violet), QStringLiteral("LIQUIDITY"), navIndexOf(ModuleId::CashBank)},
        {QStringLiteral("Net Profit (") + period + QStringLiteral(")"), money(profit),
         QStringLiteral("After COGS & operating expenses"), AppIcon::Insights,
         argb(profit >= 0 ? DashboardColors::green : DashboardColors::red), QStringLiteral("MARGIN"),
         navIndexOf(ModuleId::Reports)},
        {QStringLiteral("Inventory Stock Value"), money(o.stockValue),
         QString::number(o.itemCount) + QStringLiteral(" titles \u2022 ") + QString::number(o.lowStock.size()) +
             QStringLiteral(" low stock alerts"),
         AppIcon::Book, argb(DashboardColors::amber), QStringLiteral("STOCK"), navIndexOf(ModuleId::Items)},
    }};
}

QList<ChartPoint> DashboardModel::chartPoints() const {
    QList<ChartPoint> points;
    for (const auto& d : overview_.series) points.append({d.label, d.sales, d.purchases});
    return points;
}

QList<DonutSlice> DashboardModel::mixSlices() const {
    // Indexed by the numeric value of the segment, like overview_.mix below, so the order here
    // must follow that enum, and a fifth segment would need a fifth colour.
    static const std::array<quint32, 4> colors = {DashboardColors::blue, DashboardColors::green, DashboardColors::violet,
                                                  DashboardColors::amber};
    QList<DonutSlice> slices;
    for (const auto s : DashboardFigures::mixSegments)
        slices.append({DashboardFigures::mixLabel(s), overview_.mix[std::size_t(s)], argb(colors[std::size_t(s)])});
    return slices;
}

QString DashboardModel::ringCentreValue() const { return AppFormatters::compactCurrency(overview_.allTimeSales); }

std::vector<RecentRow> DashboardModel::recentRows() const {
    std::vector<RecentRow> rows;
    for (const auto& d : overview_.recent) {
        const auto& meta = DocTypeMeta::of(d->docType);
        // Filled by position, in the field order of RecentRow; the two flags at the end are both
        // bool, so swapping them would compile unnoticed.
        rows.push_back({d, d->docNumber + bullet + d->partyName,
                        meta.shortLabel + bullet + AppFormatters::date(d->date) + bullet +
                            QString::number(d->items.size()) + QStringLiteral(" items"),
                        AppFormatters::currency(d->grandTotal), d->status, d->isOverdue(), meta.isSaleFamily});
    }
    return rows;
}

std::vector<CollectRow> DashboardModel::collectRows() const {
    std::vector<CollectRow> rows;
    rows.reserve(overview_.toCollect.size());
    // The balance goes along as a number beside its formatted text, because reminderFor() needs
    // the amount itself.
    for (const auto& c : overview_.toCollect)
        rows.push_back({c.party->id, c.party->name, QStringLiteral("Pending: ") + AppFormatters::currency(c.balance),
                        c.balance});
    return rows;
}

bool DashboardModel::allHealthy() const { return overview_.toCollect.empty() && overview_.lowStock.empty(); }

QString DashboardModel::lowStockHeading() const {
    // Counts every low item, though lowStockRows() stops at four: with seven low items the heading
    // says 7 above four rows.
    return QStringLiteral("Low Stock Items (") + QString::number(overview_.lowStock.size()) + QStringLiteral(")");
}

std::vector<LowStockRow> DashboardModel::lowStockRows() const {
    std::vector<LowStockRow> rows;
    for (std::size_t i = 0; i < overview_.lowStock.size() && i < 4; ++i) {
        const auto& item = overview_.lowStock[i];
        rows.push_back({item->name, wholeUnits(item->currentStock) + QStringLiteral(" left")});
    }
    return rows;
}

QString DashboardModel::pulseSubtitle() const {
    if (!hasItems()) return QStringLiteral("Add your first product or service to see live stock distribution");
    return QStringLiteral("Tap any category to inspect stock across ") + QString::number(overview_.itemCount) +
           QStringLiteral(" items");
}

QString DashboardModel::pulseButtonText() const {
    return hasItems() ? QStringLiteral("Browse Catalog \u2192") : QStringLiteral("+ Add Item \u2192");
}

std::vector<CategoryTile> DashboardModel::categoryTiles() const {
    std::vector<CategoryTile> tiles;
    // The colours repeat once the palette of six is used up, so the seventh tile (p = 6) takes the
    // first colour again. The fill sets the category's item count against the count of all items,
    // not against its stock.
    for (std::size_t p = 0; p < overview_.pulse.size(); ++p) {
        const auto& g = overview_.pulse[p];
        tiles.push_back({g.name, QString::number(g.count) + QStringLiteral(" items"),
                         wholeUnits(g.stock) + QStringLiteral(" units in stock"),
                         DashboardFigures::pulseFill(g.count, overview_.itemCount),
                         argb(DashboardColors::tiles[p % DashboardColors::tiles.size()])});
    }
    return tiles;
}

QString DashboardModel::reminderFor(const CollectRow& row) const {
    // The name and balance come from the row as it was built, while the template and the firm are
    // read from the store now, so an edited template applies at once.
    return DashboardFigures::reminderText(store_.settings().whatsappReminderTemplate, row.name, row.balance,
                                          *store_.activeFirm());
}
