/*
 * Turns a computed report table into plain texts and compares it part by part with an expected
 * one; queryOf makes the query such a table is computed from.
 */
#pragma once
#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

#include "state/reports/report_books.h"
#include "state/reports/report_table.h"

namespace report_fixture {
// The query the screen makes for a report and a period name at `at`.
inline ReportQuery queryOf(const QString& reportName, const QString& periodName, const DateTime& at) {
    // A period name that is not known makes value() throw std::bad_optional_access, so a misspelt
    // name stops the test at once.
    return ReportQuery::of(reportName, reportPeriodFromName(periodName).value(), at);
}

inline std::vector<QStringList> texts(const ReportTable& t) {
    std::vector<QStringList> out;
    for (const auto& row : t.rows) {
        QStringList cells;
        for (const auto& c : row) cells << c.text;
        out.push_back(cells);
    }
    return out;
}

struct Expected {
    QString title;
    QString subtitle;
    QStringList cards;
    QStringList headers;
    std::vector<QStringList> rows;
};

// Compared as joined texts, so that a failure prints the cells.
inline std::string joined(const QStringList& cells) { return cells.join(QStringLiteral(" | ")).toStdString(); }

inline void expectTable(const ReportTable& t, const Expected& e) {
    EXPECT_EQ(t.title.toStdString(), e.title.toStdString());
    EXPECT_EQ(t.subtitle.toStdString(), e.subtitle.toStdString());
    EXPECT_EQ(joined(t.summaryCards), joined(e.cards));
    EXPECT_EQ(joined(t.headers()), joined(e.headers));
    const auto rows = texts(t);
    // The loop indexes both lists, so a different row count has to end the comparison here.
    // ASSERT_EQ leaves this function alone; the calling test goes on.
    ASSERT_EQ(rows.size(), e.rows.size()) << t.title.toStdString();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(joined(rows[i]), joined(e.rows[i])) << "row " << i;
        EXPECT_EQ(qsizetype(t.rows[i].size()), t.headers().size()) << "row " << i << " has one cell per column";
    }
}
}  // namespace report_fixture

