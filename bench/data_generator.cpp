/*
 * Builds a complete set of books in memory from one random generator with a fixed seed. Firms and
 * their godowns come first, then items and parties dealt round the firms in turn, then documents
 * and payments, which draw a firm at random and take items and parties from that firm. Records
 * refer to each other by ids that are put together again from an index, so an id pattern must
 * change in every place that writes it. All draws share the generator, so adding or moving one
 * changes the values that follow.
 */
#include "data_generator.h"

#include <random>

#include "state/built_in_records.h"
#include "utils/money.h"

namespace {
// Turns a zero-based index into a one-based id: 0 gives firm_1 and 4 gives firm_5.
std::string firmIdOf(int i) { return i == 0 ? "firm_1" : "firm_" + std::to_string(i + 1); }

std::string isoDay(std::mt19937& rng) {
    // Dates over two financial years, at varied times of day.
    std::uniform_int_distribution<int> day(0, 729), minute(0, 24 * 60 - 1);
    const DateTime base = DateTime::local(2025, 4, 1);
    // Day 0 is 1 April 2025 and day 729 is 31 March 2027. The minute is widened before it becomes
    // microseconds, because the last one, 1439, gives 86,340,000,000, which does not fit an int.
    return JsonIo::str(base.addCalendarDays(day(rng)).addMicros(qint64(minute(rng)) * 60'000'000).toIso());
}

// Goes through the type's own fromJson, so the compiler does not check the keys used below: a
// misspelt one still builds.
template <class T>
RecordPtr<T> record(const Json& j) {
    return std::make_shared<const T>(T::fromJson(j));
}
}  // namespace

DataSet generateDataSet(const GeneratorSize& size) {
    std::mt19937 rng(20260401);
    DataSet d;
    d.needsOnboarding = false;
    // Must equal firmIdOf(0), the one firm that exists at every valid size.
    d.settings.activeFirmId = "firm_1";

    for (int f = 0; f < size.firms; ++f) {
        // Each firm starts as the built-in profile and gets only its own id and name; the other
        // fields are the same in all of them.
        FirmProfile firm = BuiltInRecords::loadFirm();
        firm.id = QString::fromStdString(firmIdOf(f));
        firm.name = QStringLiteral("Branch %1 Book Depot").arg(f + 1);
        d.firms.append(std::make_shared<const FirmProfile>(firm));
        d.godowns.append(record<Godown>(Json{{"id", "gd_" + std::to_string(f + 1)}, {"firmId", firmIdOf(f)},
                                             {"name", "Main Godown"}, {"location", ""}, {"isDefault", true}}));
    }
    d.staff.append(std::make_shared<const StaffMember>(BuiltInRecords::owner()));

    // The upper bound is inclusive. At least one firm is required, both for this range and for the
    // divisions by size.firms below.
    std::uniform_int_distribution<int> firmPick(0, size.firms - 1);
    std::uniform_real_distribution<double> price(20, 2500), qty(1, 12);
    const double gstRates[] = {0, 5, 12, 18, 28};

    // Item and party indexes grouped by firm, so that a document or payment can pick from its own
    // firm without searching.
    std::vector<std::vector<int>> itemsOfFirm(std::size_t(size.firms)), partiesOfFirm(std::size_t(size.firms));
    for (int i = 0; i < size.items; ++i) {
        const int f = i % size.firms;
        itemsOfFirm[std::size_t(f)].push_back(i);
        // The other prices follow from this one: a sale price of 1000 gives a purchase price of
        // 700 and an MRP of 1100.
        const double sale = Money::roundPaise(price(rng));
        // The stock runs from 0 to 299 and starts again. The same number goes into the firm's
        // single godown, so the item's total and its godown stock agree.
        d.items.append(record<InventoryItem>(Json{
            {"id", "it_" + std::to_string(1'700'000'000'000LL + i)}, {"firmId", firmIdOf(f)},
            {"name", "Title " + std::to_string(i) + " (Paperback)"}, {"itemCode", "SKU-" + std::to_string(i)},
            {"barcode", std::to_string(8'901'234'000'000LL + i)}, {"hsnSac", "4901"}, {"baseUnit", "PCS"},
            {"salePrice", sale}, {"purchasePrice", Money::roundPaise(sale * 0.7)}, {"mrp", Money::roundPaise(sale * 1.1)},
            {"gstRate", gstRates[i % 5]}, {"currentStock", double(i % 300)}, {"minStockAlert", 5.0},
            {"godownStock", Json{{"gd_" + std::to_string(f + 1), double(i % 300)}}}}));
    }
    for (int i = 0; i < size.parties; ++i) {
        const int f = i % size.firms;
        partiesOfFirm[std::size_t(f)].push_back(i);
        // The number added to the phone prefix lies between 10000 and 99999, so each phone has ten
        // digits. Every fourth party is a supplier.
        d.parties.append(record<Party>(Json{
            {"id", "p_" + std::to_string(1'700'000'000'000LL + i)}, {"firmId", firmIdOf(f)},
            {"name", "Customer " + std::to_string(i)}, {"phone", "98480" + std::to_string(10000 + i % 90000)},
            {"type", i % 4 == 0 ? "supplier" : "customer"}, {"state", "Andhra Pradesh"},
            {"openingBalance", double(i % 7) * 1000}, {"creditDays", 15}}));
    }

    // Picked by n % 7, so of seven documents in a row three are sale invoices and the other four
    // kinds appear once each.
    const char* kinds[] = {"saleInvoice", "saleInvoice", "saleInvoice", "posBill", "purchaseBill", "estimate", "creditNote"};
    for (int n = 0; n < size.documents; ++n) {
        const int f = firmPick(rng);
        const auto& items = itemsOfFirm[std::size_t(f)];
        const auto& parties = partiesOfFirm[std::size_t(f)];
        Json lines = Json::array();
        double total = 0;
        for (int l = 0; l < size.linesPerDocument; ++l) {
            // Takes the remainder by the list's size, so the firm must have at least one item, and
            // likewise one party further down. Dealing in turn ensures this when there are at
            // least as many items and parties as firms.
            const int it = items[std::size_t(rng() % items.size())];
            // The draw reaches from 1 up to but not including 12, so the whole quantities are 1 to
            // 11.
            const double q = std::floor(qty(rng));
            const double rate = Money::roundPaise(price(rng));
            // The same rule that gave the item its rate, so the line and its item agree.
            const double gst = gstRates[it % 5];
            const double taxable = Money::roundPaise(q * rate);
            // Dividing by 200 gives half the tax, which is stored once as CGST and once as SGST:
            // 1000 at 18 percent gives 90 and 90, and a line total of 1180. Rounding the half
            // keeps both parts equal.
            const double tax = Money::roundPaise(taxable * gst / 200);
            total += taxable + 2 * tax;
            lines.push_back(Json{{"id", "line_" + std::to_string(1'700'000'000'000'000LL + qint64(n) * 10 + l)},
                                 {"itemId", "it_" + std::to_string(1'700'000'000'000LL + it)},
                                 {"name", "Title " + std::to_string(it) + " (Paperback)"}, {"hsnSac", "4901"},
                                 {"qty", q}, {"rate", rate}, {"gstRate", gst}, {"taxableAmount", taxable},
                                 {"cgst", tax}, {"sgst", tax}, {"lineTotal", taxable + 2 * tax}});
        }
        const int p = parties[std::size_t(rng() % parties.size())];
        d.documents.append(record<BusinessDocument>(Json{
            {"id", "doc_" + std::to_string(1'700'000'000'000LL + n)}, {"firmId", firmIdOf(f)},
            {"docNumber", "INV-" + std::to_string(n + 1)}, {"docType", kinds[n % 7]}, {"date", isoDay(rng)},
            {"partyId", "p_" + std::to_string(1'700'000'000'000LL + p)}, {"partyName", "Customer " + std::to_string(p)},
            {"partyPhone", "9848012345"}, {"partyState", "Andhra Pradesh"}, {"placeOfSupply", "37-Andhra Pradesh"},
            {"items", lines}, {"grandTotal", Money::roundPaise(total)}, {"status", n % 3 ? "paid" : "unpaid"}}));
    }
    for (int n = 0; n < size.payments; ++n) {
        const int f = firmPick(rng);
        const auto& parties = partiesOfFirm[std::size_t(f)];
        const int p = parties[std::size_t(rng() % parties.size())];
        // Payment n is linked to document n, starting again from the first when there are more
        // payments than documents. The lower limit of 1 avoids a division by zero when there are
        // no documents.
        d.payments.append(record<PaymentRecord>(Json{
            {"id", "pay_" + std::to_string(1'700'000'000'000LL + n)}, {"firmId", firmIdOf(f)},
            {"recordNumber", "REC-" + std::to_string(n + 1)}, {"type", n % 3 ? "payment_in" : "payment_out"},
            {"partyId", "p_" + std::to_string(1'700'000'000'000LL + p)}, {"partyName", "Customer " + std::to_string(p)},
            {"amount", Money::roundPaise(price(rng) * 4)}, {"paymentMode", "UPI"}, {"date", isoDay(rng)},
            {"linkedDocIds", Json{{"doc_" + std::to_string(1'700'000'000'000LL + (n % std::max(1, size.documents))), 100.0}}}}));
    }
    return d;
}
