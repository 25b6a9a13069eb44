/*
 * Tests the table model for finished reports and the PDF made from the same kind of table.
 * numbered() builds a report of any length whose values follow from the row number, so
 * expectations can be worked out by hand. The model tests cover the row limit, when a reset is
 * sent, and sorting and searching through TableFilterProxy. The PDF test prints a report to bytes,
 * loads them again and searches the text of the pages.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QPdfDocument>
#include <QSignalSpy>

#include "../../support/test_main.h"
#include "fonts/app_fonts.h"
#include "models/firm_profile.h"
#include "screens/common/report_output.h"
#include "screens/common/report_table_model.h"
#include "screens/common/table_filter_proxy.h"
#include "state/reports/report_catalog.h"
#include "utils/clock.h"

namespace {

// Row i has number INV-(i+1), and Ravi and Asha take turns, starting with Ravi at 0. The amount is
// 1000 × i when i divides by 3 and 9.5 × i otherwise, so large and small values alternate and the
// rows are not already in order of amount.
ReportTable numbered(int rows) {
    ReportTable t;
    t.title = "Sale Report";
    t.subtitle = QString::number(rows) + " invoices • All Time";
    t.summaryCards = {"Net Sales: ₹1.00"};
    t.columns = {{"Doc No"}, {"Party"}, {"Total", ReportColumnKind::Amount}, {"Status"}};
    for (int i = 0; i < rows; ++i)
        t.rows.push_back({ReportCell::of(QStringLiteral("INV-%1").arg(i + 1)), ReportCell::of(i % 2 ? "Asha" : "Ravi"),
                          ReportCell::amount(i % 3 == 0 ? 1000.0 * i : 9.5 * i), ReportCell::of("PAID")});
    return t;
}

TEST(ReportTableModel, ShowsTheFirstRowsOnlyWhenLimitedAndPassesTheModelTester) {
    ReportTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The limit is set before the table arrives, and 151 rows are one more than it allows, the
    // smallest table that gets cut.
    model.setRowLimit(150);
    model.setTable(numbered(151));
    EXPECT_EQ(model.rowCount(), 150);
    EXPECT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Total"));
    EXPECT_EQ(model.index(3, 2).data().toString(), QStringLiteral("₹3,000.00"));
    EXPECT_EQ(model.index(3, 2).data(TableRoles::Amount).toDouble(), 3000);
    EXPECT_EQ(Qt::Alignment(model.index(3, 2).data(Qt::TextAlignmentRole).toInt()), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(model.columnKind(2), CellKind::Amount);
    // The whole table stays for the CSV text and the PDF.
    EXPECT_EQ(model.table().rows.size(), 151u);
    // 0 means no limit. The missing row comes back without the table being set again.
    model.setRowLimit(0);
    EXPECT_EQ(model.rowCount(), 151);
    model.setTable(numbered(3));
    // Going from filled to empty also takes the columns away, and the tester watches that step.
    model.setTable({});
    EXPECT_EQ(model.columnCount(), 0);
}

TEST(ReportTableModel, ResetsOnlyForOtherRowsAndSortsAmountsAsNumbers) {
    ReportTableModel model;
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.setTable(numbered(7));
    // The rows are equal and only the title differs: the model must take over the new title
    // without a reset.
    auto retitled = numbered(7);
    retitled.title = "Trial Balance";
    model.setTable(retitled);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model.table().title, QStringLiteral("Trial Balance"));

    TableFilterProxy proxy;
    proxy.setSourceModel(&model);
    proxy.sort(2, Qt::DescendingOrder);
    QStringList order;
    for (int r = 0; r < proxy.rowCount(); ++r) order << proxy.index(r, 0).data().toString();
    // 6000, 3000, 0 for every third row; 9.5 × i for the others.
    EXPECT_EQ(order, (QStringList{"INV-7", "INV-4", "INV-6", "INV-5", "INV-3", "INV-2", "INV-1"}));
    // No search columns are chosen, so all are searched. Asha stands in the rows with odd i, which
    // are 1, 3 and 5 of the seven.
    proxy.setSearchText("asha");
    EXPECT_EQ(proxy.rowCount(), 3);
}

// The Sale Report of a small store, printed: the same rows reach the PDF as the table shows.
TEST(ReportOutput, ThePdfCarriesTheTitleInCapitalsTheCardsAndEveryRow) {
    AppFonts::setDataDirForTesting(testDataDir());
    AppClock::setForTesting([] { return DateTime::local(2026, 3, 5, 14, 7); });
    ReportTable table = numbered(40);
    table.rows[5][1] = ReportCell::of("Sri Lakshmi, Depot");
    FirmProfile firm;
    firm.name = "Lakshmi Traders";
    const QByteArray bytes = reportPdf(table, firm);
    // Cleared as soon as the bytes exist, before the assertion below could leave the test early.
    AppClock::setForTesting({});

    QBuffer buffer;
    // QBuffer accepts new data only while it is closed, so the data is set before opening. The
    // buffer is declared ahead of the document that reads from it and so outlives it.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument pdf;
    pdf.load(&buffer);
    ASSERT_EQ(pdf.status(), QPdfDocument::Status::Ready);
    QString text;
    // Joins the text of all pages, so a row is found on whichever page it was printed.
    for (int p = 0; p < pdf.pageCount(); ++p) text += pdf.getAllText(p).text() + u'\n';
    EXPECT_TRUE(text.contains("SALE REPORT"));
    // The comparison respects case, so this shows that the title is not printed as it was written
    // as well.
    EXPECT_FALSE(text.contains("Sale Report"));
    EXPECT_TRUE(text.contains("40 invoices"));
    EXPECT_TRUE(text.contains("Net Sales"));
    EXPECT_TRUE(text.contains("Sri Lakshmi, Depot"));
    for (const QStringList& row : table.rowTexts()) {
        EXPECT_TRUE(text.contains(row[0])) << row[0].toStdString();
    }
    EXPECT_TRUE(text.contains("INV-40"));
}

}  // namespace
