/*
 * Builds table reports and party statements as real PDF bytes, then reads the page sizes and text
 * back through PdfProbe to check what a reader would see. Some tests call buildTableReport with
 * the fixture's theme, others go through PdfInvoiceService, and the statement's rows and cards are
 * also checked directly as strings. The clock is fixed during each test, so the printed time can
 * be compared literally.
 */
#include "services/pdf/report_pdf.h"

#include "models/firm_profile.h"
#include "models/party.h"
#include "services/pdf/pdf_fonts.h"
#include "services/pdf/pdf_invoice_service.h"
#include "utils/clock.h"

#include "pdf_test_support.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <ostream>

using namespace pdf;

namespace {

FirmProfile firm() {
    FirmProfile f;
    f.name = QStringLiteral("Lakshmi Traders");
    f.gstin = QStringLiteral("36AAAAA0000A1Z5");
    f.invoiceAccentHex = 0xFF0D9488;
    return f;
}

// Stands for the store's ledger rows: the statement takes any row with these fields.
struct Row {
    // The balance is signed: above zero it prints as Dr, below zero as Cr without the minus sign,
    // and zero counts as Dr.
    DateTime date;
    QString ref, title, subtitle;
    double debit = 0, credit = 0, balance = 0;
};

class ReportPdf : public ::testing::Test {
protected:
    void SetUp() override {
        useBundledFonts();
        theme_ = loadFontTheme();
        // 14:07 is an afternoon time, so the expected 02:07 PM also proves the twelve-hour form.
        AppClock::setForTesting([] { return DateTime::local(2026, 3, 5, 14, 7); });
    }
    // The fixed time is taken away again so that it does not reach tests that run later in the
    // same process.
    void TearDown() override { AppClock::setForTesting({}); }
    FontTheme theme_;
};

TEST_F(ReportPdf, ManyRowsContinueOnLandscapePagesWithoutNumbers) {
    std::vector<QStringList> rows;
    for (int i = 1; i <= 300; ++i)
        rows.push_back({QStringLiteral("INV-%1").arg(i), QStringLiteral("Customer %1").arg(i), QStringLiteral("05/03/26"),
                        QStringLiteral("₹%1.00").arg(i * 100)});
    const QByteArray bytes = buildTableReport(firm(), {"Number", "Party", "Date", "Amount"}, "SALES REPORT", rows,
                                              "01 Mar 2026 - 31 Mar 2026", {"Total Sales: ₹4,51,500.00", "Invoices: 300"},
                                              theme_);
    savePdfForLooking(bytes, "report-long");
    const PdfProbe probe = PdfProbe::of(bytes);
    // The later checks index page 0 and loop over the following pages, so a report that failed to
    // load or did not break across pages must stop here.
    ASSERT_GE(probe.pageCount, 4);
    for (const QSizeF& size : probe.pageSizes) {
        // A4 on its side, in points: 297 mm * 72 / 25.4 = 841.89 and 210 mm gives 595.28.
        EXPECT_NEAR(size.width(), 841.89, 0.5);
        EXPECT_NEAR(size.height(), 595.28, 0.5);
    }
    const QString all = probe.allText();
    // The lookahead keeps "Customer 1" from matching inside "Customer 10". A count of exactly one
    // shows that no row is lost or printed twice where a page breaks.
    for (int i = 1; i <= 300; ++i)
        EXPECT_EQ(all.count(QRegularExpression(QStringLiteral("Customer %1(?!\\d)").arg(i))), 1) << i;
    EXPECT_TRUE(probe.pageTexts[0].contains("SALES REPORT"));
    EXPECT_TRUE(probe.pageTexts[0].contains("Invoices: 300"));
    EXPECT_TRUE(probe.pageTexts[0].contains(QString::fromUtf8("GSTIN: 36AAAAA0000A1Z5 • Printed 05 Mar 26, 02:07 PM • Tamberlo")));
    // "Party" occurs only as a column heading, since the rows say "Customer", so its absence shows
    // that the heading row is not repeated.
    for (int i = 1; i < probe.pageCount; ++i) {
        EXPECT_FALSE(probe.pageTexts[i].contains("Party")) << "header repeated on page " << i + 1;
        EXPECT_FALSE(probe.pageTexts[i].contains("Lakshmi Traders")) << i + 1;
    }
    EXPECT_FALSE(all.contains("Page "));
}

TEST_F(ReportPdf, NoRowsPrintsTheHeaderBandAloneAndNoChips) {
    FirmProfile f = firm();
    // With no GSTIN the label still prints, followed directly by the bullet.
    f.gstin.clear();
    const PdfProbe probe = PdfProbe::of(buildTableReport(f, {"Item", "Rate"}, "RATE LIST", {}, "All items", {}, theme_));
    ASSERT_EQ(probe.pageCount, 1);
    EXPECT_TRUE(probe.allText().contains("Rate"));
    // Text extraction may fold the two blanks into one; nothing stands between them either way.
    EXPECT_TRUE(probe.allText().contains(QRegularExpression(QString::fromUtf8("GSTIN: +• Printed "))));
}

TEST_F(ReportPdf, StatementShowsRunningBalanceSidesAndDashes) {
    Party party;
    party.name = QStringLiteral("Ravi Kumar");
    party.phone = QStringLiteral("9876543210");
    party.openingBalance = 500;
    party.creditLimit = 10000;
    // Each balance is the one before plus debit minus credit: 500 + 1300 = 1800, less 2000 is
    // -200, plus 200 is 0.
    const std::vector<Row> entries = {
        {DateTime::local(2026, 1, 1), "OPENING", "Opening Balance", "To Receive", 500, 0, 500},
        {DateTime::local(2026, 1, 4), "INV-7", "Sale Invoice", "2 items • UNPAID", 1300, 0, 1800},
        {DateTime::local(2026, 1, 9), "PAY-3", "Payment In", "Cash", 0, 2000, -200},
        {DateTime::local(2026, 1, 10), "PAY-4", "Payment Out", "Cash", 200, 0, 0},
        {DateTime::local(2026, 1, 11), "NOTE-1", "Adjustment", "none", 0, 0, 0},
    };
    // The closing balance is passed on its own and not taken from the last row: -1500 prints as
    // ₹1,500.00 To Pay although the rows end at 0.
    const QByteArray bytes = PdfInvoiceService::buildPartyLedgerPdf(entries, firm(), party, -1500);
    savePdfForLooking(bytes, "party-statement");
    const QString all = PdfProbe::of(bytes).allText();
    for (const char* expected :
         {"PARTY STATEMENT / LEDGER", "Ravi Kumar (9876543210)", "Opening Balance: ₹500.00",
          "Closing Balance: ₹1,500.00 To Pay", "Credit Limit: ₹10,000.00", "Running Balance", "Debit (Dr)",
          "Credit (Cr)", "04/01/26", "₹1,800.00 Dr", "₹200.00 Cr", "₹0.00 Dr", "2 items • UNPAID"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(expected))) << expected;

    const std::vector<QStringList> rows = partyStatementRows(entries);
    ASSERT_EQ(rows.size(), entries.size());
    // A zero debit or credit becomes a dash, while a zero balance is still written out.
    EXPECT_EQ(rows[4], (QStringList{"11/01/26", "NOTE-1", "Adjustment", "none", "-", "-", QString::fromUtf8("₹0.00 Dr")}));
    EXPECT_EQ(rows[2][6], QString::fromUtf8("₹200.00 Cr"));
    // Zero falls on the To Receive side; only a negative closing balance is To Pay.
    EXPECT_EQ(partyStatementCards(party, 0)[1], QString::fromUtf8("Closing Balance: ₹0.00 To Receive"));
}

TEST_F(ReportPdf, TeluguCellsAreDrawnFromPreparedImages) {
    std::vector<QStringList> rows = {{QStringLiteral("బియ్యం"), QStringLiteral("₹60.00")}, {"Rice", QStringLiteral("₹55.00")}};
    const QByteArray bytes = PdfInvoiceService::buildReportPdf(firm(), {"Item", "Rate"}, "RATE LIST", rows, "All items");
    savePdfForLooking(bytes, "report-telugu");
    const QString all = PdfProbe::of(bytes).allText();
    // The Latin row proves that text extraction works, so the missing Telugu below cannot come
    // from an unreadable file.
    EXPECT_TRUE(all.contains("Rice"));
    EXPECT_FALSE(all.contains(QStringLiteral("బియ్యం")));  // a picture, not text
}

}  // namespace
