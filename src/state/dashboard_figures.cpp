#include "state/dashboard_figures.h"

#include <QDate>
#include <algorithm>

#include "gst/gst_calculator.h"
#include "state/app_store.h"
#include "state/party_ledger.h"
#include "utils/app_formatters.h"

namespace DashboardFigures {
namespace {
const QString cancelled = QStringLiteral("cancelled");

bool isSale(DocType t) { return t == DocType::saleInvoice || t == DocType::posBill; }
bool isPurchaseOrExpense(DocType t) { return t == DocType::purchaseBill || t == DocType::expense; }
}  // namespace

QString periodName(Period period) {
    switch (period) {
    case Period::Today: return QStringLiteral("Today");
    case Period::Last7Days: return QStringLiteral("Last 7 Days");
    case Period::ThisMonth: return QStringLiteral("This Month");
    case Period::AllTime: break;
    }
    return QStringLiteral("All Time");
}

std::optional<DateTime> periodStart(Period period, const DateTime& now) {
    const DateTime local = now.toLocal();
    switch (period) {
    case Period::Today: return local.startOfDay();
    case Period::Last7Days: return local.addMicros(-7LL * 24 * 3600 * 1'000'000);
    case Period::ThisMonth: return DateTime::local(local.year(), local.month(), 1);
    case Period::AllTime: break;
    }
    return std::nullopt;
}

std::vector<DayTotals> sevenDaySeries(const Documents& documents, const DateTime& now) {
    const DateTime midnight = now.toLocal().startOfDay();
    std::vector<DayTotals> days(7);
    std::array<QDate, 7> dates;
    for (int n = 6; n >= 0; --n) {
        const DateTime day = midnight.addDays(-n);
        const auto i = std::size_t(6 - n);
        dates[i] = day.date();
        days[i].label = QStringLiteral("%1/%2").arg(day.day()).arg(day.month());
    }
    // A document's day is its own calendar date; only those within two days of the window can
    // fall on one of its dates, whatever zone they are held in, so the rest skip the calendar work.
    const DateTime earliest = midnight.addDays(-8);
    const DateTime latest = midnight.addDays(2);
    for (const auto& d : documents) {
        const bool sale = isSale(d->docType);
        if (!sale && !isPurchaseOrExpense(d->docType)) continue;
        if (d->status == cancelled || d->date < earliest || d->date > latest) continue;
        const QDate date = d->date.date();
        const qint64 offset = dates[0].daysTo(date);
        if (offset < 0 || offset > 6) continue;
        auto& day = days[std::size_t(offset)];
        (sale ? day.sales : day.purchases) += d->grandTotal;
    }
    return days;
}

QString mixLabel(MixSegment segment) {
    switch (segment) {
    case MixSegment::Upi: return QStringLiteral("UPI");
    case MixSegment::Cash: return QStringLiteral("Cash");
    case MixSegment::BankTransfer: return QStringLiteral("Bank Transfer");
    case MixSegment::CreditDue: break;
    }
    return QStringLiteral("Credit / Due");
}

CollectionMix collectionMix(const Documents& documents) {
    CollectionMix mix{};
    const auto segmentOf = [](const QString& mode) {
        for (const auto s : mixSegments)
            if (mode == mixLabel(s)) return s;
        return MixSegment::BankTransfer;
    };
    for (const auto& d : documents) {
        if (!isSale(d->docType) || d->status == cancelled) continue;
        if (d->paidAmount > 0) mix[std::size_t(segmentOf(d->paymentMode))] += d->paidAmount;
        const double due = std::max(0.0, d->grandTotal - d->paidAmount);
        if (due > 0) mix[std::size_t(MixSegment::CreditDue)] += due;
    }
    return mix;
}

std::vector<CategoryGroup> categoryPulse(const Items& items) {
    std::vector<CategoryGroup> groups;
    QHash<QString, std::size_t> indexOf;
    const QString general = QStringLiteral("General");
    for (const auto& item : items) {
        const QString& name = item->category.trimmed().isEmpty() ? general : item->category;
        auto it = indexOf.find(name);
        if (it == indexOf.end()) {
            it = indexOf.insert(name, groups.size());
            groups.push_back({name, 0, 0});
        }
        auto& g = groups[*it];
        ++g.count;
        g.stock += item->currentStock;
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const CategoryGroup& a, const CategoryGroup& b) { return a.count > b.count; });
    if (groups.size() > pulseTiles) groups.resize(pulseTiles);
    return groups;
}

double pulseFill(int count, std::size_t itemCount) {
    const double share = itemCount == 0 ? 0 : double(count) / double(itemCount);
    return std::clamp(share, 0.05, 1.0);
}

std::vector<Collectible> partiesToCollect(const Parties& parties, const QHash<QString, double>& balances) {
    std::vector<Collectible> rows;
    for (const auto& p : parties) {
        const double balance = balances.value(p->id, 0.0);
        if (balance > 0.01) rows.push_back({p, balance});
    }
    return rows;
}

QString reminderText(const QString& templateText, const QString& partyName, double amount, const FirmProfile& firm) {
    const QString link = GstCalculator::buildUpiLink(firm, QStringLiteral("DUE"), amount);
    const std::array<std::pair<QString, QString>, 4> fills = {{
        {QStringLiteral("{party}"), partyName},
        {QStringLiteral("{amount}"), AppFormatters::currency(amount)},
        {QStringLiteral("{firm}"), firm.name},
        {QStringLiteral("{upi}"), link.isEmpty() ? firm.upiId : link},
    }};
    QString text;
    text.reserve(templateText.size() + 64);
    for (qsizetype i = 0; i < templateText.size();) {
        bool filled = false;
        if (templateText[i] == QLatin1Char('{')) {
            for (const auto& [key, value] : fills) {
                if (QStringView(templateText).sliced(i).startsWith(key)) {
                    text += value;
                    i += key.size();
                    filled = true;
                    break;
                }
            }
        }
        if (!filled) text += templateText[i++];
    }
    return text;
}

Overview gather(const AppStore& store, Period period, const DateTime& now) {
    Overview o;
    o.period = period;
    const auto documents = store.documents();
    const auto payments = store.payments();
    const auto parties = store.parties();
    const auto items = store.items();
    const Documents& docs = documents.rows();

    // One balance per party from one pass over the books, for the totals and the reminders alike.
    const AllocationIndex& allocations = store.allocations();
    const auto balances = PartyBooks::balances(parties.rows(), docs, payments.rows(), allocations);
    for (const auto& p : parties) {
        const double b = balances.value(p->id);
        if (b > 0) o.receivable += b;
        else if (b < 0) o.payable += -b;
    }
    // Bills of buyers with no party on file (online orders) are owed all the same.
    const double notOnFile = PartyBooks::notOnFileBalance(balances, docs, payments.rows(), allocations);
    if (notOnFile > 0) o.receivable += notOnFile;
    else if (notOnFile < 0) o.payable += -notOnFile;
    o.toCollect = partiesToCollect(parties.rows(), balances);

    o.overdueCount = BusinessFigures::overdue(docs).size();
    o.periodTotals = BusinessFigures::totals(docs, periodStart(period, now));
    o.allTimeSales = period == Period::AllTime ? o.periodTotals.sales : BusinessFigures::totals(docs).sales;
    o.cashInHand = store.cashInHand();
    o.bankTotal = store.totalBankBalance();
    o.stockValue = BusinessFigures::stockValue(items.rows());
    o.itemCount = items.size();
    o.lowStock = BusinessFigures::lowStock(items.rows());
    o.recent.assign(docs.begin(), docs.begin() + std::ptrdiff_t(std::min(recentCount, docs.size())));
    o.series = sevenDaySeries(docs, now);
    o.mix = collectionMix(docs);
    o.pulse = categoryPulse(items.rows());
    return o;
}
}  // namespace DashboardFigures
