#include "screens/reports/reports_model.h"

#include <QLocale>

#include "state/reports/report_computations.h"

ReportsModel::ReportsModel(ReportAccess access) : access_(access) {
    for (const auto& group : reportCatalogue()) {
        ReportGroup offered{group.name, {}};
        for (const auto& name : group.reports)
            if (access_.viewProfit || !showsProfit(name)) offered.reports << name;
        if (!offered.reports.isEmpty()) groups_.push_back(offered);
    }
}

bool ReportsModel::showsProfit(const QString& reportName) {
    return reportName.contains(QLatin1String("Profit"));
}

QStringList ReportsModel::reportNames() const {
    QStringList names;
    for (const auto& g : groups_) names << g.reports;
    return names;
}

bool ReportsModel::select(const QString& reportName) {
    if (reportName == selected_ || !reportNames().contains(reportName)) return false;
    selected_ = reportName;
    return true;
}

bool ReportsModel::setPeriod(const QString& periodName) {
    if (periodName == period_ || !reportPeriodNames().contains(periodName)) return false;
    period_ = periodName;
    return true;
}

ReportTable ReportsModel::computeReport(const ReportBooks& books, const QString& reportName, const ReportPeriod& period) {
    if (const auto computation = reportComputationFor(reportName)) return computation(books, period, reportName);
    ReportTable none;
    none.title = reportName;
    return none;
}

void ReportsModel::compute(const ReportBooks& books, const DateTime& now) {
    const auto period = reportPeriod(period_, now);
    setReport(computeReport(books, selected_, period), period);
}

void ReportsModel::setReport(ReportTable report, const ReportPeriod& period) {
    report_ = std::move(report);
    computedFor_ = period;
}

int ReportsModel::shownRowCount() const { return int(std::min<std::size_t>(report_.rows.size(), shownRowLimit)); }

QString ReportsModel::csvText() const { return reportCsv(report_); }

QString ReportsModel::gstr1Note() const {
    if (!report_.gstr1Json) return {};
    const QDate end = computedFor_.end.toLocal().date();
    const QString month = QLocale::c().standaloneMonthName(end.month()) + u' ' + QString::number(end.year());
    QString note = QStringLiteral("GSTR-1 covers one month: this JSON is the return for ") + month;
    if (period_ == QLatin1String("This Month") || period_ == QLatin1String("Today")) return note + u'.';
    return note + QStringLiteral(", the month this period ends, and holds every sale of the period. Choose "
                                 "\"This Month\" to file ") +
           month + QStringLiteral(" alone.");
}
