/*
 * Checks the functions behind the invoice preview by their return values alone, with no widget
 * involved. Inputs come from document() and firm(), and a test then alters just the fields it is
 * about, so no state passes from one test to the next. The share message tests all start from a
 * total of 1180 and steer the balance through paidAmount. Money texts are matched around the
 * formatted amount, while the amount in the payment link is matched exactly.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "models/app_settings.h"
#include "models/business_document.h"
#include "models/firm_profile.h"
#include "screens/invoice_preview/invoice_preview_logic.h"

using namespace invoice_preview;

namespace {

// paidAmount keeps the model's default here, so a test whose result depends on the balance has to
// set it.
BusinessDocument document(DocType type) {
    BusinessDocument doc;
    doc.id = QStringLiteral("doc_1");
    doc.docType = type;
    doc.docNumber = QStringLiteral("INV-0042");
    doc.partyName = QStringLiteral("Ravi Kumar");
    // The parse result is dereferenced at once, so the literal must stay a valid date. The share
    // text shows it as 05 Mar 2026, without the time.
    doc.date = *DateTime::parse(QStringLiteral("2026-03-05T14:07:00"));
    doc.grandTotal = 1180;
    return doc;
}

FirmProfile firm(const QString& upi) {
    FirmProfile f;
    f.name = QStringLiteral("Sri Lakshmi Traders");
    f.upiId = upi;
    return f;
}

}  // namespace

TEST(InvoicePreviewChoice, PosBillOpensOnTheEightyMillimetreRollWhateverTheFirmDefault) {
    FirmProfile f = firm({});
    f.defaultInvoiceTheme = QStringLiteral("royal_sapphire");
    AppSettings settings;
    settings.defaultCopyLabel = QStringLiteral("EXTRA COPY");
    EXPECT_EQ(initialChoice(document(DocType::posBill), f, settings).themeId, "thermal_80mm");
    // Going through allDocTypes means a type added to that list is held to the firm's default too.
    for (DocType type : allDocTypes) {
        if (type == DocType::posBill) continue;
        const PreviewChoice choice = initialChoice(document(type), f, settings);
        EXPECT_EQ(choice.themeId, "royal_sapphire") << type;
        EXPECT_EQ(choice.accentHex, f.invoiceAccentHex);
        EXPECT_EQ(choice.copyLabel, "EXTRA COPY");
    }
}

TEST(InvoicePreviewChoice, UnknownStoredThemeIdIsKeptForTheBuilder) {
    FirmProfile f = firm({});
    f.defaultInvoiceTheme = QStringLiteral("old_theme_v1");
    // A stored id passes through as it is, with no fallback to another theme at this stage.
    EXPECT_EQ(initialChoice(document(DocType::saleInvoice), f, AppSettings{}).themeId, "old_theme_v1");
}

struct FileNameCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters and
    // digits.
    const char* name;
    QString docNumber;
    QString partyName;
    QString expected;
};
// Lets a failure report show the case's name instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const FileNameCase& c) { return os << c.name; }

class InvoicePdfFileName : public testing::TestWithParam<FileNameCase> {};

TEST_P(InvoicePdfFileName, ReplacesOnlyBlanksOfThePartyName) {
    BusinessDocument doc = document(DocType::saleInvoice);
    doc.docNumber = GetParam().docNumber;
    doc.partyName = GetParam().partyName;
    // One underscore joins number and party, and each blank in the party becomes one more, so two
    // blanks in a row give two.
    EXPECT_EQ(pdfFileName(doc), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InvoicePdfFileName,
    testing::Values(FileNameCase{"OneBlank", "INV-7", "Ravi Kumar", "INV-7_Ravi_Kumar.pdf"},
                    FileNameCase{"TwoBlanksInARowGiveTwoUnderscores", "INV-7", "Ravi  Kumar", "INV-7_Ravi__Kumar.pdf"},
                    FileNameCase{"NumberUsedUnchanged", "A/12 x", "Cash", "A/12 x_Cash.pdf"},
                    FileNameCase{"EmptyParty", "INV-1", "", "INV-1_.pdf"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InvoiceShareMessage, FullyPaidHasNoBalanceLineAndLinksTheGrandTotal) {
    BusinessDocument doc = document(DocType::saleInvoice);
    // 1180 - 1180 leaves 0, so the balance line is dropped and the link asks for the full 1180.00
    // instead of nothing.
    doc.paidAmount = 1180;
    const QString text = shareMessage(doc, firm(QStringLiteral("traders@upi")));
    EXPECT_FALSE(text.contains("Balance Due"));
    EXPECT_TRUE(text.startsWith("Hello Ravi Kumar,\nPlease find invoice INV-0042 dated 05 Mar 2026 for "));
    EXPECT_TRUE(text.contains(" from Sri Lakshmi Traders.\nPay via UPI: upi://")) << text.toStdString();
    EXPECT_TRUE(text.contains("am=1180.00")) << text.toStdString();
}

TEST(InvoiceShareMessage, BalanceDueIsShownAndLinked) {
    BusinessDocument doc = document(DocType::saleInvoice);
    // 1180 - 180 leaves 1000, which the link carries with two decimals as am=1000.00.
    doc.paidAmount = 180;
    const QString text = shareMessage(doc, firm(QStringLiteral("traders@upi")));
    EXPECT_TRUE(text.contains(".\nBalance Due: ")) << text.toStdString();
    EXPECT_TRUE(text.contains("am=1000.00")) << text.toStdString();
}

TEST(InvoiceShareMessage, FirmWithoutUpiEndsAfterTheSentence) {
    BusinessDocument doc = document(DocType::saleInvoice);
    // Paid in full on purpose: an open balance would add its own line after the sentence, and the
    // endsWith check would fail.
    doc.paidAmount = doc.grandTotal;
    const QString text = shareMessage(doc, firm({}));
    EXPECT_TRUE(text.endsWith(" from Sri Lakshmi Traders.\n")) << text.toStdString();
}

TEST(InvoiceComplianceActions, OnlyTaxInvoicesAndCreditNotes) {
    for (DocType type : allDocTypes)
        EXPECT_EQ(showsComplianceActions(type), type == DocType::saleInvoice || type == DocType::creditNote) << type;
}

TEST(InvoiceComplianceActions, LabelsFollowTheStamps) {
    BusinessDocument doc = document(DocType::saleInvoice);
    EXPECT_EQ(eInvoiceButtonText(doc), "Generate E-Invoice IRN");
    EXPECT_EQ(eWayBillButtonText(doc), "Generate E-Way Bill");
    // The two stamps act differently on their buttons: an IRN still offers a new run, while an
    // e-way number replaces the offer with the number itself.
    doc.irn = QStringLiteral("abc");
    doc.eWayBillNo = QStringLiteral("331000123456");
    EXPECT_EQ(eInvoiceButtonText(doc), "Regenerate E-Invoice IRN");
    EXPECT_EQ(eWayBillButtonText(doc), "E-Way #331000123456");
}

TEST(InvoicePreviewDefaults, SetAsDefaultStoresThemeAndAccentButNotTheCopyLabel) {
    FirmProfile f = firm({});
    // The braces fill themeId, accentHex and copyLabel in that order.
    const FirmProfile saved = firmWithDefaultTheme(f, {QStringLiteral("emerald_ledger"), 0xFF6D28D9, "EXTRA COPY"});
    EXPECT_EQ(saved.defaultInvoiceTheme, "emerald_ledger");
    EXPECT_EQ(saved.invoiceAccentHex, 0xFF6D28D9);
    EXPECT_EQ(saved.name, f.name);
}

TEST(InvoiceSurfaceKey, ChangesWithEveryPartThatPrints) {
    BusinessDocument doc = document(DocType::saleInvoice);
    const PreviewChoice choice{QStringLiteral("tally_grid"), 0xFF0D9488, "ORIGINAL FOR RECIPIENT"};
    // Taken before anything changes, as both later keys are compared with it.
    const SurfaceKey base = surfaceKey(choice, doc);
    PreviewChoice other = choice;
    other.copyLabel = "EXTRA COPY";
    EXPECT_NE(surfaceKey(other, doc), base);
    // The untouched choice is used again below, so only the document can account for the new key.
    doc.eWayBillNo = "1";
    EXPECT_NE(surfaceKey(choice, doc), base);
}
