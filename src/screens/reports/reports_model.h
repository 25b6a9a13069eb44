#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "state/reports/report_books.h"
#include "state/reports/report_table.h"

// What the active staff member may do on the reports screen.
struct ReportAccess {
    bool viewProfit = true;  // the reports that show profit
    bool exportData = true;  // "Copy CSV" and "Copy GSTR-1 JSON"
};

// A group of the catalogue as offered: its name and the reports in it.
struct OfferedReportGroup {
    QString name;
    QStringList reports;
};

// What the reports screen shows and decides: the reports offered, the selection, the period, the
// report as last computed and the texts it copies. No widgets.
class ReportsModel {
public:
    // Only this many rows are laid out; the CSV text and the PDF carry them all.
    static constexpr int shownRowLimit = 150;
    static inline const QString defaultReport = QStringLiteral("Sale Report");

    explicit ReportsModel(ReportAccess access = {});

    // The catalogue without the reports the member may not see; groups left empty are dropped.
    const std::vector<OfferedReportGroup>& groups() const { return groups_; }
    QStringList reportNames() const;
    static QStringList periodNames();
    static bool showsProfit(const QString& reportName);

    const QString& selectedReport() const { return selected_; }
    ReportPeriod period() const { return period_; }
    QString periodName() const { return reportPeriodName(period_); }
    // False, and nothing changes, for a name not offered or already chosen.
    bool select(const QString& reportName);
    bool setPeriod(const QString& periodName);

    // The selected report over the period as it stands at `now`.
    ReportQuery query(const DateTime& now) const { return ReportQuery::of(selected_, period_, now); }
    // The report the query names; pure, so it may run away from the UI thread.
    static ReportTable computeReport(const ReportBooks& books, const ReportQuery& query);
    // Computes the selected report for the period at `now`.
    void compute(const ReportBooks& books, const DateTime& now);
    // Takes a report computed for `query`, as the screen's worker hands it back.
    void setReport(ReportTable report, const ReportQuery& query);
    const ReportTable& report() const { return report_; }
    // How many rows the table lays out.
    int shownRowCount() const;

    bool offersCsv() const { return access_.exportData; }
    bool offersGstr1Json() const { return access_.exportData && report_.gstr1Json.has_value(); }
    // Header and every row, each line ending in "\n"; no title, no byte-order mark.
    QString csvText() const { return reportCsv(report_); }
    // Said under a GSTR-1 report: the return covers one month, the one its JSON names.
    QString gstr1Note() const;

private:
    ReportAccess access_;
    std::vector<OfferedReportGroup> groups_;
    QString selected_ = defaultReport;
    ReportPeriod period_ = ReportPeriod::allTime;
    ReportQuery computedFor_;
    ReportTable report_;
};
