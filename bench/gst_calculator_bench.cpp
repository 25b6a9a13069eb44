// Timings of the GST arithmetic on sizes the application meets: a 50-line document recalculated on
// every edit, and a GSTR-1 return over a large book. Prints one line per figure.
#include <chrono>
#include <cstdio>
#include <vector>

#include "gst/gst_calculator.h"

namespace {

// Returns the mean over all runs, not the best one, so a slow run raises the figure. runs must be
// above zero.
template <class F>
double microsPerRun(int runs, F&& f) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) f();
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / runs;
}

DocLineItem lineFor(int n) {
    DocLineItem line;
    line.id = QStringLiteral("line_%1").arg(n);
    line.name = QStringLiteral("Item %1").arg(n);
    // Padded to two digits, so that n = 3 gives 4903.
    line.hsnSac = QStringLiteral("49%1").arg(n % 20, 2, 10, QChar(u'0'));
    line.qty = 1 + n % 7;
    line.rate = 10 + n * 3.37;
    line.gstRate = (n % 4) * 6;
    line.discountPercent = n % 5 == 0 ? 5 : 0;
    return line;
}

// Mixes the cases by serial number: every tenth is a credit note, every third crosses a state
// border and every second has a party GSTIN. Serial 30 is all three at once.
BusinessDocument documentWith(int lines, int serial, const FirmProfile& firm) {
    BusinessDocument doc;
    doc.id = QStringLiteral("doc_%1").arg(serial);
    doc.docNumber = QStringLiteral("INV-%1").arg(serial, 4, 10, QChar(u'0'));
    doc.docType = serial % 10 == 0 ? DocType::creditNote : DocType::saleInvoice;
    // The day stays between 1 and 28.
    doc.date = DateTime::local(2026, 3, 1 + serial % 28, 10, 0);
    doc.partyState = serial % 3 == 0 ? QStringLiteral("Karnataka") : QStringLiteral("Maharashtra");
    doc.isInterState = serial % 3 == 0;
    doc.partyGstin = serial % 2 == 0 ? QStringLiteral("29ABCDE1234F1Z5") : QString();
    // Needs isInterState set above, because each line is calculated with it. The document totals
    // are worked out from these lines afterwards.
    for (int n = 0; n < lines; ++n) doc.items.push_back(GstCalculator::calculateLine(lineFor(serial + n), doc.isInterState, false));
    doc.extraDiscount = 25;
    doc.tcsPercent = 0.1;
    return GstCalculator::recalculateDocument(doc, firm);
}

}  // namespace

int main() {
    FirmProfile firm;
    firm.gstin = QStringLiteral("27AAAPL1234C1Z5");
    firm.enableRoundOff = true;

    const BusinessDocument fifty = documentWith(50, 1, firm);
    // Every result is added to this volatile, so the compiler has to keep the calculations that
    // produce it.
    volatile double sink = 0;
    const double recalc = microsPerRun(20000, [&] { sink = sink + GstCalculator::recalculateDocument(fifty, firm).grandTotal; });
    std::printf("recalculateDocument, 50 lines: %.2f us\n", recalc);

    // Each run edits a fresh copy, so the copying is part of the figure and no run starts from the
    // result of another.
    const double edit = microsPerRun(2000, [&] {
        BusinessDocument doc = fifty;
        for (auto& line : doc.items) line = GstCalculator::calculateLine(line, doc.isInterState, false);
        sink = sink + GstCalculator::recalculateDocument(doc, firm).grandTotal;
    });
    std::printf("reprice 50 lines and recalculate: %.2f us\n", edit);

    std::vector<BusinessDocument> book;
    book.reserve(100000);
    // The book is built before the timings, so they hold only the return itself.
    for (int i = 0; i < 100000; ++i) book.push_back(documentWith(3, i, firm));
    const double gstr1 = microsPerRun(3, [&] { sink = sink + GstCalculator::buildGstr1Json(firm, book)["b2b"].size(); });
    std::printf("GSTR-1 over 100,000 documents (3 lines each): %.1f ms\n", gstr1 / 1000);
    // Builds the return again as well as dumping it; subtracting the previous figure leaves
    // roughly the cost of the text.
    const double text = microsPerRun(3, [&] { sink = sink + JsonIo::dump(GstCalculator::buildGstr1Json(firm, book), 2).size(); });
    std::printf("GSTR-1 over 100,000 documents, built and dumped: %.1f ms\n", text / 1000);
    return 0;
}
