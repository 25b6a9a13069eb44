/*
 * Turns the firm's documents, items, parties and balances into the numbers and texts of the home
 * screen. The functions keep no state between calls and take the clock reading as an argument
 * where a date matters. Both chart functions end in one shared counting routine; the variant for
 * sorted input first narrows the documents by binary search. The segment labels double as the keys
 * that payment modes are matched against.
 */
#include "state/dashboard_figures.h"

#include <QDate>
#include <algorithm>
#include <span>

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
    // The LL suffix makes the product 64-bit: seven days are 604,800,000,000 microseconds, more
    // than a 32-bit int holds.
    case Period::Last7Days: return local.addMicros(-7LL * 24 * 3600 * 1'000'000);
    case Period::ThisMonth: return DateTime::local(local.year(), local.month(), 1);
    case Period::AllTime: break;
    }
    return std::nullopt;
}

namespace {
// Slot 0 is six days ago and slot 6 is today, so a document's slot is the number of days from
// `dates[0]` to its date. If today is 10 March, `dates[0]` is 4 March and a bill of 7 March goes
// to slot 3.
std::vector<DayTotals> seriesOf(std::span<const RecordPtr<BusinessDocument>> documents, const DateTime& now) {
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
        // The rough time check lets in days on either side of the window, with offsets such as -1
        // or 7, which would index outside the seven slots.
        if (offset < 0 || offset > 6) continue;
        auto& day = days[std::size_t(offset)];
        (sale ? day.sales : day.purchases) += d->grandTotal;
    }
    return days;
}
}  // namespace

std::vector<DayTotals> sevenDaySeries(const Documents& documents, const DateTime& now) {
    return seriesOf(documents, now);
}

std::vector<DayTotals> sevenDaySeriesOfNewestFirst(const Documents& documents, const DateTime& now) {
    // The same window as above: only documents within two days of it can fall on one of its dates.
    const DateTime midnight = now.toLocal().startOfDay();
    const DateTime earliest = midnight.addDays(-8);
    const DateTime latest = midnight.addDays(2);
    // Both searches need the documents sorted by falling date. The first skips those later than
    // `latest`; the second starts there and finds where they become older than `earliest`. The
    // span then views that stretch without copying it.
    const auto first = std::partition_point(documents.begin(), documents.end(),
                                            [&](const RecordPtr<BusinessDocument>& d) { return d->date > latest; });
    const auto last = std::partition_point(first, documents.end(),
                                           [&](const RecordPtr<BusinessDocument>& d) { return !(d->date < earliest); });
    return seriesOf(std::span<const RecordPtr<BusinessDocument>>(first, last), now);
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
    // The mode must equal a label exactly, letter case included, so rewording a label in
    // `mixLabel` would also move payments to another segment.
    const auto segmentOf = [](const QString& mode) {
        for (const auto s : mixSegments)
            if (mode == mixLabel(s)) return s;
        return MixSegment::BankTransfer;
    };
    for (const auto& d : documents) {
        if (!isSale(d->docType) || d->status == cancelled) continue;
        if (d->paidAmount > 0) mix[std::size_t(segmentOf(d->paymentMode))] += d->paidAmount;
        // A sale of 1000 with 300 paid by UPI adds 300 to UPI and 700 to what is due. When more
        // was paid than billed, the due part stops at zero.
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
        // Trimming decides only whether the name is blank; otherwise it is used as stored, so
        // "Paint" and "Paint " make two groups.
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
    // The sort moves the groups, so the places held in `indexOf` must not be used after it.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const CategoryGroup& a, const CategoryGroup& b) { return a.count > b.count; });
    if (groups.size() > pulseTiles) groups.resize(pulseTiles);
    return groups;
}

// 3 of 12 items give 0.25, while 1 of 100 gives 0.01 and is lifted to 0.05. With no items the
// division is skipped and the result is 0.05 as well.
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
    // `i` moves past a whole placeholder or by one character. A brace that starts none of the four
    // keys is copied as it stands.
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

}  // namespace DashboardFigures
