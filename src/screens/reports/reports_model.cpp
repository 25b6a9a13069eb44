/*
 * Decides which reports a staff member is offered and holds the chosen report, its period and the
 * last computed table. The constructor filters the catalogue once, and the selection is then
 * checked against that filtered list. A query joins selection, period and time; computeReport
 * turns it into a table, and setReport stores the two together for the table and the texts drawn
 * from it.
 */
#include "screens/reports/reports_model.h"

#include <QLocale>

#include "state/reports/report_catalog.h"

ReportsModel::ReportsModel(ReportAccess access) : access_(access) {
    for (const auto& group : ReportCatalog::groups()) {
        OfferedReportGroup offered{group, {}};
        for (const auto& report : ReportCatalog::all())
            if (report.group == group && (access_.viewProfit || !showsProfit(report.title)))
                offered.reports << report.title;
        if (!offered.reports.isEmpty()) groups_.push_back(offered);
    }
}

// A case-sensitive search of the title, so a report counts as showing profit only if its title
// contains this word.
bool ReportsModel::showsProfit(const QString& reportName) { return reportName.contains(QLatin1String("Profit")); }

QStringList ReportsModel::reportNames() const {
    QStringList names;
    for (const auto& g : groups_) names << g.reports;
    return names;
}

QStringList ReportsModel::periodNames() {
    QStringList names;
    for (const ReportPeriod p : allReportPeriods) names << reportPeriodName(p);
    return names;
}

bool ReportsModel::select(const QString& reportName) {
    if (reportName == selected_ || !reportNames().contains(reportName)) return false;
    selected_ = reportName;
    return true;
}

bool ReportsModel::setPeriod(const QString& periodName) {
    const auto period = reportPeriodFromName(periodName);
    if (!period || *period == period_) return false;
    period_ = *period;
    return true;
}

ReportTable ReportsModel::computeReport(const ReportBooks& books, const ReportQuery& query) {
    if (const ReportDefinition* definition = ReportCatalog::byTitle(query.reportName))
        return ReportCatalog::run(*definition, books, query);
    // An unknown name yields a table with just a title: no rows and no GSTR-1 JSON.
    ReportTable none;
    none.title = query.reportName;
    return none;
}

void ReportsModel::compute(const ReportBooks& books, const DateTime& now) {
    const auto q = query(now);
    setReport(computeReport(books, q), q);
}

void ReportsModel::setReport(ReportTable report, const ReportQuery& query) {
    report_ = std::move(report);
    // Kept beside the table because gstr1Note must name the month of this report, even if the
    // period has been changed since.
    computedFor_ = query;
}

// 400 rows give 150, 20 give 20; the limit is applied before narrowing to int.
int ReportsModel::shownRowCount() const { return int(std::min<std::size_t>(report_.rows.size(), shownRowLimit)); }

QString ReportsModel::gstr1Note() const {
    if (!report_.gstr1Json) return {};
    const QDate end = computedFor_.at.toLocal().date();
    const QString month = QLocale::c().standaloneMonthName(end.month()) + u' ' + QString::number(end.year());
    QString note = QStringLiteral("GSTR-1 covers one month: this JSON is the return for ") + month;
    if (computedFor_.period == ReportPeriod::thisMonth || computedFor_.period == ReportPeriod::today)
        return note + u'.';
    return note + QStringLiteral(", the month this period ends, and holds every sale of the period. Choose "
                                 "\"This Month\" to file ") +
           month + QStringLiteral(" alone.");
}
