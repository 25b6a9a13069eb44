/*
 * Drives the real preview sheet over a test store and a host that records print and share
 * requests. Results are read from child widgets found by object name, from lastMessage(), and from
 * surfaceCount(), which tells whether the PDF was built again. The last constructor argument picks
 * the wide layout (true) or the narrow one with tabs (false). Stamping an IRN or an e-way number
 * works only on a document the store holds, so those tests call saveDocument() first and open the
 * sheet on what it returns.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "fonts/app_fonts.h"
#include "state/doubles/store_rig.h"
#include "support/recording_host_services.h"
#include "support/test_main.h"
#include "screens/invoice_preview/invoice_preview_sheet.h"

namespace {

// The document is only built, not stored, and it has no date set. Tests that compare the share
// text therefore stop before the date.
BusinessDocument saleInvoice(DocType type = DocType::saleInvoice) {
    BusinessDocument doc;
    doc.id = QStringLiteral("doc_1");
    doc.docType = type;
    doc.docNumber = QStringLiteral("INV-0042");
    doc.partyName = QStringLiteral("Ravi Kumar");
    doc.grandTotal = 1180;
    return doc;
}

class InvoicePreviewSheetTest : public testing::Test {
protected:
    void SetUp() override {
        // Set before any sheet exists, so that the first PDF is already built with the fonts from
        // the test data.
        AppFonts::setDataDirForTesting(testDataDir());
        rig.store->skipOnboarding();
    }

    // Searches the whole widget tree and gives null when no widget has both this name and this
    // type. Several tests dereference the result directly, so renaming an object in the sheet can
    // crash them rather than fail them.
    template <typename T>
    T* child(InvoicePreviewSheet& sheet, const char* name) {
        return sheet.findChild<T*>(QString::fromLatin1(name));
    }

    // The rig and the host are fixture members while the sheets are locals of the test bodies, so
    // a sheet is always destroyed before the store and host it works with.
    StoreRig rig;
    RecordingHostServices host;
};

}  // namespace

TEST_F(InvoicePreviewSheetTest, HeaderShowsKindNumberPartyAndTotal) {
    InvoicePreviewSheet sheet(*rig, host, saleInvoice(), true);
    EXPECT_EQ(child<QLabel>(sheet, "previewTitle")->text(), "Sale Invoice • INV-0042");
    // Only the start is compared, which keeps the test independent of how the total is formatted.
    EXPECT_TRUE(child<QLabel>(sheet, "previewSubtitle")->text().startsWith("Ravi Kumar • "));
    ASSERT_NE(sheet.surface(), nullptr);
    EXPECT_EQ(sheet.surface()->fileName(), "INV-0042_Ravi_Kumar.pdf");
    EXPECT_TRUE(sheet.surface()->buildError().isEmpty()) << sheet.surface()->buildError().toStdString();
    EXPECT_GE(sheet.surface()->pageCount(), 1);
}

TEST_F(InvoicePreviewSheetTest, ChangingOnlyTheCopyLabelRebuildsThePdf) {
    InvoicePreviewSheet sheet(*rig, host, saleInvoice(), true);
    // Counted after construction, so the checks measure only what the later calls add.
    const int before = sheet.surfaceCount();
    sheet.chooseCopyLabel(QStringLiteral("EXTRA COPY"));
    EXPECT_EQ(sheet.surfaceCount(), before + 1);
    EXPECT_EQ(child<QComboBox>(sheet, "copyHeaderLabel")->currentText(), "EXTRA COPY");
    // Choosing the label already in use must not cost another build.
    sheet.chooseCopyLabel(QStringLiteral("EXTRA COPY"));
    EXPECT_EQ(sheet.surfaceCount(), before + 1);
}

TEST_F(InvoicePreviewSheetTest, SetAsDefaultSavesThemeAndAccentNotTheCopyLabel) {
    InvoicePreviewSheet sheet(*rig, host, saleInvoice(), true);
    // Remembered first, because the label chosen on the sheet must leave the stored setting as it
    // was.
    const QString labelBefore = rig->settings().defaultCopyLabel;
    sheet.chooseTheme(QStringLiteral("emerald_ledger"));
    sheet.chooseAccent(0xFF6D28D9);
    sheet.chooseCopyLabel(QStringLiteral("EXTRA COPY"));
    sheet.setAsDefaultTheme();
    EXPECT_EQ(rig->activeFirm()->defaultInvoiceTheme, "emerald_ledger");
    EXPECT_EQ(rig->activeFirm()->invoiceAccentHex, 0xFF6D28D9);
    EXPECT_EQ(rig->settings().defaultCopyLabel, labelBefore);
    EXPECT_EQ(sheet.lastMessage(), "Saved as default firm invoice theme");
}

TEST_F(InvoicePreviewSheetTest, ComplianceButtonsOnlyForTaxInvoicesAndCreditNotes) {
    for (DocType type : allDocTypes) {
        InvoicePreviewSheet sheet(*rig, host, saleInvoice(type), true);
        auto* button = child<QPushButton>(sheet, "generateEInvoice");
        ASSERT_NE(button, nullptr);
        // The sheet is never shown, so isVisible() would be false for every type. isHidden()
        // reports only an explicit hide, and the parent is asked as well because hiding the row
        // leaves the button's own flag unchanged.
        EXPECT_EQ(!button->isHidden() && !button->parentWidget()->isHidden(),
                  type == DocType::saleInvoice || type == DocType::creditNote)
            << type;
    }
}

TEST_F(InvoicePreviewSheetTest, ShareMessageGoesToTheClipboard) {
    InvoicePreviewSheet sheet(*rig, host, saleInvoice(), true);
    // click() needs an enabled button, not a visible one, so the sheet can stay unshown.
    child<QPushButton>(sheet, "copyShareWide")->click();
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith("Hello Ravi Kumar,\nPlease find invoice INV-0042"));
    EXPECT_EQ(sheet.lastMessage(), "WhatsApp / SMS invoice share message copied!");
}

TEST_F(InvoicePreviewSheetTest, NarrowWindowShowsTabsWithThePdfFirst) {
    InvoicePreviewSheet sheet(*rig, host, saleInvoice(), false);
    auto* tabs = sheet.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "PDF Preview");
    EXPECT_EQ(tabs->tabText(1), "Theme && E-Invoice");  // shown as "Theme & E-Invoice", not as a mnemonic
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(child<QToolButton>(sheet, "copyShareNarrow")->toolTip(), "Copy Share Msg");
    sheet.setWide(true);
    // Going wide takes both pages out of the tab widget, but the widget itself lives on, empty.
    EXPECT_EQ(tabs->count(), 0);
}

TEST_F(InvoicePreviewSheetTest, PrintAndShareHandTheBuiltPdfWithTheFileName) {
    InvoicePreviewSheet sheet(*rig, host, saleInvoice(), true);
    sheet.surface()->print();
    ASSERT_EQ(host.requests.size(), 1u);
    EXPECT_EQ(host.requests[0].kind, RecordingHostServices::Request::Kind::Print);
    // A PDF file begins with these characters, so this shows that real document bytes were handed
    // over.
    EXPECT_TRUE(host.requests[0].bytes.startsWith("%PDF"));
    EXPECT_EQ(host.requests[0].name, "INV-0042_Ravi_Kumar.pdf");
    // A print that succeeds leaves no message; only the failure below produces one.
    EXPECT_EQ(sheet.lastMessage(), "");
    // From here on the host reports this error. It still records the request, which is why the
    // count reaches 2, and the sheet shows the error text unchanged.
    host.failWith = QStringLiteral("disk full");
    sheet.surface()->share();
    ASSERT_EQ(host.requests.size(), 2u);
    EXPECT_EQ(host.requests[1].kind, RecordingHostServices::Request::Kind::Share);
    EXPECT_TRUE(host.requests[1].bytes.startsWith("%PDF"));
    EXPECT_EQ(host.requests[1].name, "INV-0042_Ravi_Kumar.pdf");
    EXPECT_EQ(sheet.lastMessage(), "disk full");
}

TEST_F(InvoicePreviewSheetTest, PanelIsNineSixtyWideAndInsetFromSmallWindows) {
    // The panel is centred: (1400 - 960) / 2 = 220 on the left, and 1000 - 2 * 60 = 880 high. At
    // 700 wide, 960 no longer fits, so 16 is kept free on each side: 700 - 32 = 668. The top inset
    // is 6% of the height in both cases, 60 of 1000 and 36 of 600.
    EXPECT_EQ(InvoicePreviewSheet::panelRect(QSize(1400, 1000)), QRect(220, 60, 960, 880));
    EXPECT_EQ(InvoicePreviewSheet::panelRect(QSize(700, 600)), QRect(16, 36, 668, 528));
}

TEST_F(InvoicePreviewSheetTest, GeneratingTheIrnRelabelsTheButtonAndRebuildsThePdf) {
    const BusinessDocument stored = rig->saveDocument(saleInvoice());
    InvoicePreviewSheet sheet(*rig, host, stored, true);
    const int before = sheet.surfaceCount();
    sheet.generateEInvoice();
    // Stops here if no IRN was stamped, since the label and message checks below would then mean
    // nothing.
    ASSERT_FALSE(sheet.shownDocument().irn.isEmpty());
    EXPECT_EQ(child<QPushButton>(sheet, "generateEInvoice")->text(), "Regenerate E-Invoice IRN");
    EXPECT_EQ(sheet.surfaceCount(), before + 1);
    EXPECT_EQ(sheet.lastMessage(), "E-Invoice IRN Generated: " + sheet.shownDocument().ackNo);
}

TEST_F(InvoicePreviewSheetTest, SecondEWayPressKeepsTheNumber) {
    const BusinessDocument stored = rig->saveDocument(saleInvoice());
    InvoicePreviewSheet sheet(*rig, host, stored, true);
    sheet.generateEWayBill();
    const QString number = sheet.shownDocument().eWayBillNo;
    ASSERT_FALSE(number.isEmpty());
    EXPECT_EQ(child<QPushButton>(sheet, "generateEWayBill")->text(), "E-Way #" + number);
    // Taken after the first press, which may have rebuilt the PDF. The second press must add no
    // build and only repeat the message with the same number.
    const int before = sheet.surfaceCount();
    sheet.generateEWayBill();
    EXPECT_EQ(sheet.shownDocument().eWayBillNo, number);
    EXPECT_EQ(sheet.surfaceCount(), before);
    EXPECT_EQ(sheet.lastMessage(), "E-Way Bill Generated: " + number);
}

TEST_F(InvoicePreviewSheetTest, GeneratingForADeletedDocumentChangesNothing) {
    // The document was never saved, so the store has nothing under its id, just as after a
    // deletion.
    InvoicePreviewSheet sheet(*rig, host, saleInvoice(), true);
    sheet.generateEInvoice();
    sheet.generateEWayBill();
    EXPECT_TRUE(sheet.shownDocument().irn.isEmpty());
    EXPECT_TRUE(sheet.lastMessage().isEmpty());
}
