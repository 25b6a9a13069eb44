#pragma once
#include <QHash>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "models/app_settings.h"
#include "models/business_document.h"
#include "models/firm_profile.h"
#include "models/inventory_item.h"
#include "models/party.h"
#include "state/business_figures.h"
#include "state/record_table.h"
#include "utils/date_time.h"

class AppStore;

// What the home screen shows of the active firm, from the store's views. Nothing here is saved;
// `Tally` (dashboard_tally.h) keeps the figures over every document up to date between refreshes.
namespace DashboardFigures {
using Documents = std::vector<RecordPtr<BusinessDocument>>;
using Items = std::vector<RecordPtr<InventoryItem>>;
using Parties = std::vector<RecordPtr<Party>>;

enum class Period { Today, Last7Days, ThisMonth, AllTime };
inline constexpr std::array<Period, 4> periods = {Period::Today, Period::Last7Days, Period::ThisMonth, Period::AllTime};
// The period the screen opens with.
inline constexpr Period initialPeriod = Period::ThisMonth;

// "Today", "Last 7 Days", "This Month", "All Time".
QString periodName(Period period);
// The first moment the period counts, from the local clock reading `now`; none for all time.
// "Last 7 Days" is exactly 7 x 24 hours back, keeping the time of day.
std::optional<DateTime> periodStart(Period period, const DateTime& now);

// One day of the seven-day chart.
struct DayTotals {
    QString label;       // "5/3": day and month without leading zeros
    double sales = 0;      // sale invoices and POS bills
    double purchases = 0;  // purchase bills and expenses
};
// Six days ago to today, oldest first; cancelled documents and other kinds count nowhere.
std::vector<DayTotals> sevenDaySeries(const Documents& documents, const DateTime& now);
// The same over documents newest first (as the store hands them out): only the days' own are read.
std::vector<DayTotals> sevenDaySeriesOfNewestFirst(const Documents& documents, const DateTime& now);

// How sale invoices and POS bills of all dates were settled, by the ring's four segments.
enum class MixSegment { Upi, Cash, BankTransfer, CreditDue };
inline constexpr std::array<MixSegment, 4> mixSegments = {MixSegment::Upi, MixSegment::Cash, MixSegment::BankTransfer,
                                                          MixSegment::CreditDue};
// "UPI", "Cash", "Bank Transfer", "Credit / Due".
QString mixLabel(MixSegment segment);
using CollectionMix = std::array<double, 4>;  // indexed by MixSegment
// The paid part goes to the segment named by the payment mode, any other mode (card, cheque,
// split, credit) to "Bank Transfer"; what is still unpaid goes to "Credit / Due".
CollectionMix collectionMix(const Documents& documents);

// One tile of the category pulse.
struct CategoryGroup {
    QString name;  // the category as stored, or "General" when it is blank
    int count = 0;
    double stock = 0;  // summed current stock
};
inline constexpr std::size_t pulseTiles = 6;
// The largest groups first, equal counts in the order first met; at most six.
std::vector<CategoryGroup> categoryPulse(const Items& items);
// The share of the firm's items a tile's bar shows, kept within 5 % and 100 %.
double pulseFill(int count, std::size_t itemCount);

// A party that owes the firm more than a paisa.
struct Collectible {
    RecordPtr<Party> party;
    double balance = 0;
};
// In the order of `parties`; `balances` by party id (parties missing from it owe nothing).
std::vector<Collectible> partiesToCollect(const Parties& parties, const QHash<QString, double>& balances);

// The payment reminder: the template with "{party}", "{amount}", "{firm}" and "{upi}" filled in.
// Filled in one pass, so a party or firm name that itself holds a placeholder stays as typed.
QString reminderText(const QString& templateText, const QString& partyName, double amount, const FirmProfile& firm);

// Everything the dashboard shows for one period.
struct Overview {
    Period period = initialPeriod;
    double receivable = 0;
    double payable = 0;
    std::size_t overdueCount = 0;
    BusinessFigures::Totals periodTotals;  // sales, purchases, expenses and net profit of the period
    double allTimeSales = 0;
    double cashInHand = 0;
    double bankTotal = 0;
    double stockValue = 0;
    std::size_t itemCount = 0;
    Items lowStock;
    Documents recent;  // the newest six
    std::vector<Collectible> toCollect;
    std::vector<DayTotals> series;
    CollectionMix mix{};
    std::vector<CategoryGroup> pulse;
};
inline constexpr std::size_t recentCount = 6;

// Every figure counted afresh: every party's balance from one pass over the documents and payments.
Overview gather(const AppStore& store, Period period, const DateTime& now);
}  // namespace DashboardFigures
