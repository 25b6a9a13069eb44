// Time to build A4 invoice PDFs of 10 and 200 lines, after the fonts are loaded once.
#include "models/app_settings.h"
#include "models/business_document.h"
#include "models/firm_profile.h"
#include "fonts/app_fonts.h"
#include "services/pdf/pdf_invoice_service.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// `which` > 0 gives another invoice of the same firm: its own number, party and items.
BusinessDocument invoiceOf(int lines, int which = 0) {
    BusinessDocument doc;
    doc.id = "doc_bench";
    // The value 0 stands for the fixed invoice. With 3 the number is INV-1003, the party is number
    // 3 and the phone is 9000010003.
    doc.docNumber = which ? QStringLiteral("INV-%1").arg(1000 + which) : QStringLiteral("INV-0101");
    doc.docType = DocType::saleInvoice;
    doc.date = DateTime::local(2026, 4, 1, 9, 30);
    doc.partyName = which ? QStringLiteral("Customer number %1 and Sons").arg(which) : QStringLiteral("Asha Traders");
    doc.partyPhone = which ? QStringLiteral("90000%1").arg(10000 + which) : QStringLiteral("9000000001");
    doc.partyState = "Maharashtra";
    doc.placeOfSupply = "27-Maharashtra";
    for (int i = 1; i <= lines; ++i) {
        DocLineItem line;
        line.id = QStringLiteral("line_%1").arg(i);
        // The step of 37 keeps the titles of ten-line invoices apart: invoice 1 has numbers 38 to
        // 47, invoice 2 has 75 to 84.
        line.name = QStringLiteral("Book title number %1, paperback edition").arg(i + 37 * which);
        // Every fourth line takes the other code and, below, the 12 percent rate, so an invoice of
        // four or more lines mixes two rates.
        line.hsnSac = i % 4 == 0 ? "4902" : "4901";
        line.qty = 2 + which % 3;
        line.rate = 250 + which;
        line.gstRate = i % 4 == 0 ? 12 : 5;
        line.taxableAmount = line.qty * line.rate;
        // Each half of the tax is half the rate, hence 200 and not 100. A line of 2 at 250 is 500
        // taxable; at 5 percent that is 12.50 twice and a total of 525, at 12 percent 30 twice and
        // 560. Ten such lines come to 5320.
        line.cgst = line.sgst = line.taxableAmount * line.gstRate / 200;
        line.lineTotal = line.taxableAmount + line.cgst + line.sgst;
        doc.totalTaxable += line.taxableAmount;
        doc.totalCgst += line.cgst;
        doc.totalSgst += line.sgst;
        doc.grandTotal += line.lineTotal;
        doc.items.push_back(line);
    }
    return doc;
}

FirmProfile firmOf() {
    FirmProfile firm;
    firm.id = "firm_1";
    firm.name = "Sri Lakshmi Book House";
    firm.gstin = "27ABCDE1234F1Z5";
    firm.address = "12 Station Road, Pune 411001";
    firm.upiId = "lakshmibooks@upi";
    firm.bankName = "State Bank of India";
    firm.bankAccountNo = "00112233445";
    firm.bankIfsc = "SBIN0000123";
    return firm;
}

// `another`: each run prints another invoice of the firm (its own party, number and items), as
// a counter does; otherwise the same invoice again.
void time(const char* label, int lines, int runs, bool another = false) {
    const FirmProfile firm = firmOf();
    const AppSettings settings;
    std::vector<double> ms;
    qsizetype bytes = 0;
    for (int i = 0; i < runs; ++i) {
        // Built before the timer starts, so only the PDF is measured. The count starts at 1
        // because 0 would give the fixed invoice.
        const BusinessDocument doc = invoiceOf(lines, another ? i + 1 : 0);
        QElapsedTimer timer;
        timer.start();
        bytes = PdfInvoiceService::buildDocumentPdf(0xFF0D9488, "ORIGINAL FOR RECIPIENT", doc, firm, settings,
                                                    "tamberlo_signature").size();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    // After the sort the middle entry is the median: index 10 of 20 runs. With one run, median and
    // best are the same; at least one run is needed. The size printed is that of the last run.
    std::printf("%-44s median %7.1f ms   best %7.1f ms   (%d runs, %lld bytes)\n", label, ms[ms.size() / 2], ms.front(),
                runs, static_cast<long long>(bytes));
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The fonts of the build's bundle, or of the data folder given.
    AppFonts::setDataDirForTesting(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(TAMBERLO_BUNDLE_DIR "/data"));
    QString error;
    // Loading here keeps the fonts out of every figure below. On failure the reason goes to stderr
    // and nothing is timed.
    if (!AppFonts::ensureLoaded(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // Must stay the first call: it is a single run meant to show a PDF built before any other in
    // this process.
    time("A4 invoice, 10 lines, first of the process", 10, 1, true);
    time("A4 invoice, 10 lines", 10, 20);
    time("A4 invoice, 10 lines, each another", 10, 20, true);
    time("A4 invoice, 200 lines", 200, 5);
    return 0;
}
