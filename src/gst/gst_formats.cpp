// GSTR-1 and e-invoice maps, locally generated numbers and UPI links.
#include <QByteArray>
#include <QHash>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>

#include "utils/app_formatters.h"
#include "utils/clock.h"
#include "gst/gst_calculator.h"
#include "utils/money.h"

using JsonIo::str;
using Money::roundPaise;

namespace {

// The same text gives the same number on every machine and in every run (unlike std::hash or qHash).
// FNV-1a spreads a one-character change over all 64 bits, so XOR-ing a small number into the hash
// rarely makes two documents share a seed.
std::uint64_t textHash(const QString& text) {
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    // The cast matters for text outside ASCII: plain char is signed on some platforms, and a
    // sign-extended byte would change the hash there.
    for (const char byte : text.toUtf8()) hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001B3ULL;
    return hash;
}

// A base-31 polynomial over the UTF-8 bytes, wrapping at 64 bits: "AB" gives 65 * 31 + 66 = 2081.
// It is the only seed of generateIrnHash, so changing it changes each number that function gives.
std::uint64_t irnSeed(const QString& basis) {
    std::uint64_t seed = 0;
    for (const char byte : basis.toUtf8()) seed = seed * 31 + static_cast<unsigned char>(byte);
    return seed;
}

// SplitMix64 with unbiased draws: fixed arithmetic, so every platform gives the same sequence.
class DigitSource {
public:
    explicit DigitSource(std::uint64_t seed) : state_(seed) {}

    // Returns 0 to bound - 1. The bound must not be zero, and must be small enough for the result
    // to fit an int; the callers use 10 and 16.
    int draw(std::uint64_t bound) {
        // 2^64 - 1 leaves 5 when divided by 10, so without the cut the digits 0 to 5 would come up
        // slightly more often. The limit is a multiple of the bound, and values at or above it are
        // drawn again.
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;  // drop the uneven top
        std::uint64_t value = next();
        while (value >= limit) value = next();
        return static_cast<int>(value % bound);
    }

private:
    // Each call moves the state on by a fixed step and mixes a copy of it, so a result depends
    // only on the seed and on how many draws came before.
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    std::uint64_t state_;
};

// Kept as text so that leading zeros survive and the length is exactly `count`.
QString digits(DigitSource& source, int count) {
    QString out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) out += QChar(u'0' + source.draw(10));
    return out;
}

// Shortest text that reads back as the same double, with ".0" when whole (1180.0, 1180.5).
QString shortestNumberText(double value) {
    // Fixed notation writes out every place, up to 309 digits before the point for the largest
    // double, so the buffer is far longer than an ordinary amount needs.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc()) return QStringLiteral("0.0");
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    // to_chars writes 1180 without a point. The suffix is part of the text generateIrnHash hashes,
    // so dropping it would change the result for whole amounts; infinity and NaN get no suffix.
    if (std::isfinite(value) && !text.contains(u'.')) text += QStringLiteral(".0");
    return text;
}

// Paise are dropped, so 1180.20 and 1180.75 give the same bits. The range check comes first
// because casting a double that int64 cannot hold is undefined behaviour.
std::uint64_t wholeRupeesBits(double amount) {
    if (!Money::fitsInt64(amount)) return 0;
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(amount));  // toward zero, then wrap
}

// What a URI component may carry unescaped.
QByteArray encodeUriComponent(const QString& text) {
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    for (const char c : text.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        // Explicit ranges rather than isalnum, whose answer can depend on the locale. The test
        // runs on UTF-8 bytes, so a letter such as é becomes %C3%A9 and a space %20.
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
                           QByteArrayView("-_.!~*'()").contains(c);
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0x0F];
        }
    }
    return out;
}

bool isSale(DocType kind) { return kind == DocType::saleInvoice || kind == DocType::posBill; }

// Running sums for one HSN code. The description and unit are those of the first line seen with
// the code; later lines add to the numbers only.
struct HsnTotals {
    QString code, desc, unit;
    double qty = 0, val = 0, txval = 0, iamt = 0, camt = 0, samt = 0, csamt = 0;
};

// Two digits of month, then four of year: March 2026 gives "032026".
QString filingPeriod(const std::optional<DateTime>& period) {
    if (!period) return QStringLiteral("032026");
    return QString::number(period->month()).rightJustified(2, u'0') + QString::number(period->year()).rightJustified(4, u'0');
}

// Appends keys in the order given, without the duplicate-key scan of operator[]: a return over a
// large book builds hundreds of thousands of these, and no builder here repeats a key.
class Object {
public:
    // The key count is only a size hint that saves reallocations; adding more or fewer keys still
    // works.
    explicit Object(std::size_t keys) { fields().reserve(keys); }
    template <class V>
    Object& add(const char* key, V&& value) {
        // Returns itself so that keys can be chained. A key added twice would be stored twice, as
        // nothing here looks for an earlier one.
        fields().emplace_back(key, Json(std::forward<V>(value)));
        return *this;
    }
    // Moves the finished value out, so this is the last call on a builder.
    Json take() { return std::move(json_); }

private:
    Json::object_t& fields() { return json_.get_ref<Json::object_t&>(); }
    Json json_ = Json::object();
};

// Does the work of both buildGstr1Json overloads. `at` hands out a document by index as a
// reference, so neither way of storing the documents needs a copy. One pass sorts documents into
// their sections and gathers the HSN sums, which are written out afterwards.
Json gstr1(const FirmProfile& firm, std::size_t count, const std::function<const BusinessDocument&(std::size_t)>& at,
           const std::optional<DateTime>& period) {
    Json b2b = Json::array(), b2cl = Json::array(), b2cs = Json::array(), cdnr = Json::array();
    std::vector<HsnTotals> hsn;
    QHash<QString, std::size_t> hsnIndex;
    QHash<QString, std::string> stateCodes;  // a book names few states; look each up once
    // The returned reference points into the hash, and a later insert may move it. It has to be
    // used before the next lookup, which holds here because each document asks once.
    auto stateCode = [&stateCodes](const QString& state) -> const std::string& {
        auto it = stateCodes.find(state);
        if (it == stateCodes.end()) it = stateCodes.insert(state, str(AppFormatters::stateCodeForName(state)));
        return *it;
    };

    for (std::size_t i = 0; i < count; ++i) {
        const BusinessDocument& doc = at(i);
        // Skipping here keeps a cancelled document out of the sections and out of the HSN sums
        // alike.
        if (doc.status == QStringLiteral("cancelled")) continue;
        const std::string number = str(doc.docNumber);
        const std::string date = str(AppFormatters::shortDate(doc.date));

        if (doc.docType == DocType::creditNote) {
            cdnr.push_back(Object(8)
                               .add("ctin", doc.partyGstin.isEmpty() ? std::string("URP") : str(doc.partyGstin))
                               .add("nt_num", number)
                               .add("nt_dt", date)
                               .add("val", doc.grandTotal)
                               .add("txval", doc.totalTaxable)
                               .add("camt", doc.totalCgst)
                               .add("samt", doc.totalSgst)
                               .add("iamt", doc.totalIgst)
                               .take());
        } else if (isSale(doc.docType)) {
            // Trimmed first, so a GSTIN of nothing but spaces counts as none. A buyer with a GSTIN
            // goes to b2b whatever the amount; the value and interstate tests apply to the rest.
            const QString gstin = doc.partyGstin.trimmed();
            const std::string& pos = stateCode(doc.partyState);
            if (!gstin.isEmpty()) {
                b2b.push_back(Object(9)
                                  .add("ctin", str(gstin))
                                  .add("inum", number)
                                  .add("idt", date)
                                  .add("val", doc.grandTotal)
                                  .add("pos", pos)
                                  .add("txval", doc.totalTaxable)
                                  .add("camt", doc.totalCgst)
                                  .add("samt", doc.totalSgst)
                                  .add("iamt", doc.totalIgst)
                                  .take());
            } else if (doc.isInterState && doc.grandTotal > 250000) {
                // Both conditions are needed, and the limit itself is not included: an interstate
                // sale of exactly 250000 goes to b2cs, as does a larger one within the state.
                b2cl.push_back(Object(6)
                                   .add("inum", number)
                                   .add("idt", date)
                                   .add("val", doc.grandTotal)
                                   .add("pos", pos)
                                   .add("txval", doc.totalTaxable)
                                   .add("iamt", doc.totalIgst)
                                   .take());
            } else {
                b2cs.push_back(Object(8)
                                   .add("inum", number)
                                   .add("idt", date)
                                   .add("pos", pos)
                                   .add("txval", doc.totalTaxable)
                                   .add("camt", doc.totalCgst)
                                   .add("samt", doc.totalSgst)
                                   .add("iamt", doc.totalIgst)
                                   .add("val", doc.grandTotal)
                                   .take());
            }
        }

        // Shares run parallel to the items, so the index `l` serves both. Using them rather than
        // the raw line amounts brings the bill-level discount into the HSN figures.
        const auto shares = GstCalculator::lineShares(doc);
        for (std::size_t l = 0; l < doc.items.size(); ++l) {
            const DocLineItem& line = doc.items[l];
            const GstCalculator::LineShare& share = shares[l];
            // Lines without a code are gathered in one "N/A" row instead of being lost.
            const QString key = line.hsnSac.isEmpty() ? QStringLiteral("N/A") : line.hsnSac;
            auto found = hsnIndex.constFind(key);
            if (found == hsnIndex.constEnd()) {
                // The size before push_back is the position the new row will take, so the index is
                // stored first. The vector keeps rows in the order their codes first appear, which
                // the hash alone would not.
                found = hsnIndex.insert(key, hsn.size());
                hsn.push_back({key, line.name, line.unit});
            }
            // Taken only after a possible push_back, since growing the vector would leave an
            // earlier reference dangling.
            HsnTotals& t = hsn[*found];
            t.qty += line.qty;
            // Rounding after each addition keeps the running sum on whole paise, so binary residue
            // cannot build up over many lines. Quantities are not money and are added unrounded.
            t.val = roundPaise(t.val + share.value);
            t.txval = roundPaise(t.txval + share.taxable);
            t.iamt = roundPaise(t.iamt + share.igst);
            t.camt = roundPaise(t.camt + share.cgst);
            t.samt = roundPaise(t.samt + share.sgst);
            t.csamt = roundPaise(t.csamt + share.cess);
        }
    }

    Json hsnData = Json::array();
    for (const HsnTotals& t : hsn) {
        hsnData.push_back(Object(10)
                              .add("hsn_sc", str(t.code))
                              .add("desc", str(t.desc))
                              .add("uqc", str(t.unit))
                              .add("qty", t.qty)
                              .add("val", t.val)
                              .add("txval", t.txval)
                              .add("iamt", t.iamt)
                              .add("camt", t.camt)
                              .add("samt", t.samt)
                              .add("csamt", t.csamt)
                              .take());
    }

    return Object(7)
        .add("gstin", str(firm.gstin))
        .add("fp", str(filingPeriod(period)))
        .add("b2b", std::move(b2b))
        .add("b2cl", std::move(b2cl))
        .add("b2cs", std::move(b2cs))
        .add("cdnr", std::move(cdnr))
        .add("hsn", Object(1).add("data", std::move(hsnData)).take())
        .take();
}

// The map needs a number here. Spaces around the text are ignored, but anything that is not a
// whole decimal number, empty text included, gives 400001.
qint64 pinOf(const QString& pincode) {
    bool ok = false;
    const qint64 pin = pincode.trimmed().toLongLong(&ok, 10);
    return ok ? pin : 400001;
}

}  // namespace

Json GstCalculator::buildGstr1Json(const FirmProfile& firm, const std::vector<BusinessDocument>& documents,
                                   const std::optional<DateTime>& period) {
    // Capturing by reference is enough, because gstr1 finishes with the accessor before it
    // returns.
    return gstr1(firm, documents.size(), [&](std::size_t i) -> const BusinessDocument& { return documents[i]; }, period);
}

Json GstCalculator::buildGstr1Json(const FirmProfile& firm,
                                   const std::vector<std::shared_ptr<const BusinessDocument>>& documents,
                                   const std::optional<DateTime>& period) {
    // The accessor must return a reference even for a null pointer, so one shared placeholder
    // stands in. It is built on the first call and not changed afterwards.
    static const BusinessDocument none = [] {
        BusinessDocument d;
        d.status = QStringLiteral("cancelled");  // a missing record contributes nothing
        return d;
    }();
    return gstr1(firm, documents.size(),
                 [&](std::size_t i) -> const BusinessDocument& { return documents[i] ? *documents[i] : none; }, period);
}

// Works out no tax: line and document amounts are copied as stored, so both must have been
// calculated before this is called.
Json GstCalculator::buildEInvoiceJson(const BusinessDocument& doc, const FirmProfile& firm) {
    const std::string partyCode = str(AppFormatters::stateCodeForName(doc.partyState));

    Json items = Json::array();
    int position = 0;
    for (const DocLineItem& line : doc.items) {
        // A braced list made up of pairs that start with a string becomes a JSON object, so each
        // entry needs exactly a key and a value. Serial numbers are text and start at 1. TotAmt
        // adds the discount back to the taxable value: 900 + 100 gives 1000.
        items.push_back({{"SlNo", std::to_string(++position)},
                         {"PrdDesc", str(line.name)},
                         {"IsServc", line.isService ? "Y" : "N"},
                         {"HsnCd", str(line.hsnSac)},
                         {"Qty", line.qty},
                         {"Unit", str(line.unit)},
                         {"UnitPrice", line.rate},
                         {"TotAmt", line.taxableAmount + line.discountAmount},
                         {"Discount", line.discountAmount},
                         {"AssAmt", line.taxableAmount},
                         {"GstRt", line.gstRate},
                         {"CgstAmt", line.cgst},
                         {"SgstAmt", line.sgst},
                         {"IgstAmt", line.igst},
                         {"CesAmt", line.cess},
                         {"TotItemVal", line.lineTotal}});
    }

    Json out = Json::object();
    out["Version"] = "1.1";
    out["Irn"] = str(doc.irn.isEmpty() ? generateIrnHash(doc, firm) : doc.irn);
    out["AckNo"] = str(doc.ackNo.isEmpty() ? generateAckNumber(doc) : doc.ackNo);
    // Without a stored date this reads the clock, so two calls for the same document can differ
    // here even though the generated Irn and AckNo repeat.
    out["AckDt"] = str((doc.ackDate ? *doc.ackDate : AppClock::now()).toIso());
    out["TranDtls"] = {{"TaxSch", "GST"},
                       {"SupTyp", doc.partyGstin.isEmpty() ? "B2C" : "B2B"},
                       {"RegRev", doc.reverseCharge ? "Y" : "N"}};
    out["DocDtls"] = {{"Typ", doc.docType == DocType::creditNote ? "CRN" : "INV"},
                      {"No", str(doc.docNumber)},
                      {"Dt", str(AppFormatters::shortDate(doc.date))}};
    out["SellerDtls"] = {{"Gstin", str(firm.gstin)},
                         {"LglNm", str(firm.name)},
                         {"Addr1", str(firm.address)},
                         {"Loc", str(firm.state)},
                         {"Pin", pinOf(firm.pincode)},
                         {"Stcd", str(firm.stateCode)}};
    out["BuyerDtls"] = {{"Gstin", doc.partyGstin.isEmpty() ? "URP" : str(doc.partyGstin)},
                        {"LglNm", str(doc.partyName)},
                        {"Pos", partyCode},
                        {"Addr1", str(doc.partyAddress)},
                        {"Stcd", partyCode}};
    out["ItemList"] = std::move(items);
    out["ValDtls"] = {{"AssVal", doc.totalTaxable},
                      {"CgstVal", doc.totalCgst},
                      {"SgstVal", doc.totalSgst},
                      {"IgstVal", doc.totalIgst},
                      {"CesVal", doc.totalCess},
                      {"RndOffAmt", doc.roundOff},
                      {"TotInvVal", doc.grandTotal}};
    return out;
}

QString GstCalculator::generateIrnHash(const BusinessDocument& doc, const FirmProfile& firm) {
    // The separators keep neighbouring fields apart, so "A" followed by "BC" does not read like
    // "AB" followed by "C". The order of the fields, the date format and the number text all feed
    // the seed; altering any of them gives existing documents another hash.
    const QString basis = firm.gstin + u'|' + doc.docNumber + u'|' + doc.date.toIso() + u'|' +
                          shortestNumberText(doc.grandTotal);
    DigitSource source(irnSeed(basis));
    static const char hex[] = "0123456789abcdef";
    QString out;
    out.reserve(64);
    for (int i = 0; i < 64; ++i) out += QLatin1Char(hex[source.draw(16)]);
    return out;
}

QString GstCalculator::generateAckNumber(const BusinessDocument& doc) {
    // Mixing in the date's milliseconds gives documents with the same number but different times
    // different seeds.
    DigitSource source(textHash(doc.docNumber) ^ static_cast<std::uint64_t>(doc.date.millisSinceEpoch()));
    return u'1' + digits(source, 14);
}

QString GstCalculator::generateEWayBillNo(const BusinessDocument& doc) {
    // Seeded from the id and the whole rupees, so editing the document number or only the paise
    // leaves the result as it was, while a change in rupees gives a new one.
    DigitSource source(textHash(doc.id) ^ wholeRupeesBits(doc.grandTotal));
    return u'3' + digits(source, 11);
}

QString GstCalculator::buildUpiLink(const FirmProfile& firm, const QString& note, double amount) {
    const QString upiId = firm.upiId.trimmed();
    if (upiId.isEmpty()) return {};
    // A payee name of only spaces counts as missing, and the firm's own name is used.
    const QString payee = firm.upiPayeeName.trimmed().isEmpty() ? firm.name : firm.upiPayeeName.trimmed();
    QByteArray link = "upi://pay?pa=" + encodeUriComponent(upiId) + "&pn=" + encodeUriComponent(payee) +
                      "&tn=" + encodeUriComponent(QStringLiteral("Payment for ") + note);
    // Left out for zero, negative or non-finite amounts, so the link then names no sum. Otherwise
    // two decimals are written: 1180.5 becomes 1180.50.
    if (std::isfinite(amount) && amount > 0) link += "&am=" + Money::toFixedHalfAway(amount, 2).toLatin1();
    link += "&cu=INR";
    // Nothing is lost in this conversion, as encodeUriComponent has turned each byte outside ASCII
    // into percent escapes.
    return QString::fromLatin1(link);
}
