/*
 * Runs the HSN summary on books that hold a single document and checks that the report's rows add
 * up to that document's own taxable value and tax, once for each case in the shared list.
 */
#include <gtest/gtest.h>

#include "gst/hsn_documents.h"
#include "state/reports/gst_reports.h"
#include "state/reports/report_books.h"

using namespace hsn_documents;

class HsnReportAddsUp : public ::testing::TestWithParam<DocCase> {};

TEST_P(HsnReportAddsUp, ToTheDocumentsTaxableValueAndTax) {
    const auto& c = GetParam();
    ReportBooks books;
    books.firm = std::make_shared<const FirmProfile>(firm());
    books.documents = RecordView<BusinessDocument>(std::make_shared<const std::vector<RecordPtr<BusinessDocument>>>(
        std::vector<RecordPtr<BusinessDocument>>{std::make_shared<const BusinessDocument>(document(c))}));
    ReportQuery query;
    query.reportName = QStringLiteral("HSN-Wise Sales");
    const ReportTable table = GstReports::hsnSummary(books, query);
    ASSERT_EQ(table.rows.size(), c.hsnRows);
    double taxable = 0, tax = 0;
    for (const ReportRow& row : table.rows) {
        ASSERT_EQ(row.size(), 4u);
        // A cell without a sort value counts as -1e9, so a missing amount fails the test and
        // cannot pass as zero. Rounding after each addition keeps binary drift out of the sum.
        taxable = Money::roundPaise(taxable + row[2].sortValue.value_or(-1e9));
        tax = Money::roundPaise(tax + row[3].sortValue.value_or(-1e9));
    }
    EXPECT_DOUBLE_EQ(taxable, c.taxable);
    EXPECT_DOUBLE_EQ(tax, c.tax);
}

INSTANTIATE_TEST_SUITE_P(Documents, HsnReportAddsUp, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });
