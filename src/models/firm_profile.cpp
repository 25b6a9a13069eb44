/*
 * Holds a firm's settings and builds document numbers from two maps, one of prefixes and one of
 * counters. nextDocNumber only reads those maps; to move a series on, a caller can pass a changed
 * counter map through copyWith and keep the returned copy. fromJson and toJson carry the counters
 * along with the rest of the profile, and a stored counter that is not a number stops the read
 * with an exception. The default functions fill the maps and terms of a newly made profile, not of
 * one read from JSON.
 */
#include "models/firm_profile.h"

#include <cmath>
#include <limits>

using namespace JsonIo;

namespace {
// Counters are stored as numbers of any kind and truncated; a value beyond 64 bits, or not finite,
// is clamped first so that no out-of-range conversion can happen.
qint64 counterOf(const Json& v) {
    constexpr qint64 maxCounter = std::numeric_limits<qint64>::max();
    constexpr qint64 minCounter = std::numeric_limits<qint64>::min();
    // Unsigned must be tested first: is_number_integer is also true for unsigned values, and 2^63
    // read as signed would come out negative.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(maxCounter) ? maxCounter : static_cast<qint64>(u);
    }
    if (v.is_number_integer()) return v.get<std::int64_t>();
    // Text, bool, null, lists and objects are refused, so 101 stored in quotes is an error and not
    // a counter.
    if (!v.is_number_float()) throw RecordReadError("nextNumbers", "a map of numbers");
    // Truncation goes toward zero: 101.9 gives 101 and -3.7 gives -3.
    const double d = std::trunc(v.get<double>());
    // NaN must be caught before the range tests, because both comparisons are false for it and it
    // would reach the cast.
    if (std::isnan(d)) return 1;  // the counter of a series that has none
    // The largest qint64, 2^63 - 1, has no exact double, so the test is >= against 2^63. The lower
    // bound, -2^63, is exact and still fits, hence the plain < below. Infinities end in these two
    // tests.
    if (d >= 9223372036854775808.0) return maxCounter;  // 2^63
    if (d < -9223372036854775808.0) return minCounter;
    return static_cast<qint64>(d);
}

// Copies each stored series without checking its key against the known kinds. One bad value throws
// out of the loop, so the caller never gets a partly filled map.
OrderedMap<QString, qint64> readCounters(const Json& j) {
    OrderedMap<QString, qint64> out;
    const Json& stored = readObject(j, "nextNumbers");
    for (auto it = stored.begin(); it != stored.end(); ++it) out.insert(qstr(it.key()), counterOf(it.value()));
    return out;
}
}  // namespace

// One term per line, separated by newlines. It initialises termsAndConditions in a new profile;
// fromJson does not use it as a fallback.
QString FirmProfile::defaultTerms() {
    return QStringLiteral(
        "1. Goods once sold will not be taken back.\n"
        "2. Interest @18% p.a. will be charged if payment is not made within due date.\n"
        "3. Subject to local jurisdiction only.");
}

// The keys are the stored names of the eleven kinds plus the two payment series, and must match
// those in defaultNextNumbers. A key spelled differently is simply not found, and nextDocNumber
// then uses DOC- for the series.
OrderedMap<QString, QString> FirmProfile::defaultPrefixes() {
    return {{QStringLiteral("saleInvoice"), QStringLiteral("INV-")},
            {QStringLiteral("posBill"), QStringLiteral("POS-")},
            {QStringLiteral("estimate"), QStringLiteral("EST-")},
            {QStringLiteral("proforma"), QStringLiteral("PI-")},
            {QStringLiteral("saleOrder"), QStringLiteral("SO-")},
            {QStringLiteral("deliveryChallan"), QStringLiteral("DC-")},
            {QStringLiteral("creditNote"), QStringLiteral("CN-")},
            {QStringLiteral("purchaseBill"), QStringLiteral("PUR-")},
            {QStringLiteral("purchaseOrder"), QStringLiteral("PO-")},
            {QStringLiteral("debitNote"), QStringLiteral("DN-")},
            {QStringLiteral("expense"), QStringLiteral("EXP-")},
            {QStringLiteral("payment_in"), QStringLiteral("REC-")},
            {QStringLiteral("payment_out"), QStringLiteral("PAY-")}};
}

// These are starting points, not the last numbers used: with the default prefixes, a new firm's
// first sale invoice is INV-0101 and its first POS bill is POS-1001.
OrderedMap<QString, qint64> FirmProfile::defaultNextNumbers() {
    return {{QStringLiteral("saleInvoice"), 101},   {QStringLiteral("posBill"), 1001},
            {QStringLiteral("estimate"), 21},       {QStringLiteral("proforma"), 11},
            {QStringLiteral("saleOrder"), 31},      {QStringLiteral("deliveryChallan"), 15},
            {QStringLiteral("creditNote"), 5},      {QStringLiteral("purchaseBill"), 51},
            {QStringLiteral("purchaseOrder"), 18},  {QStringLiteral("debitNote"), 4},
            {QStringLiteral("expense"), 40},        {QStringLiteral("payment_in"), 201},
            {QStringLiteral("payment_out"), 121}};
}

QString FirmProfile::nextDocNumber(const QString& seriesKey) const {
    const auto prefix = prefixes.find(seriesKey);
    const auto counter = nextNumbers.find(seriesKey);
    // Prefix and counter fall back separately: a series in neither map gives DOC-0001, and one
    // with only the prefix EST- gives EST-0001. A prefix stored as empty text is used as it is.
    const QString prefixText = prefix == prefixes.end() ? QStringLiteral("DOC-") : prefix->second;
    const qint64 number = counter == nextNumbers.end() ? 1 : counter->second;
    // Four digits is a minimum: 21 becomes 0021, while 12345 keeps its five digits, since
    // rightJustified does not cut longer text by default.
    return prefixText + QString::number(number).rightJustified(4, QLatin1Char('0'));
}

// Works on a full copy, so fields without an entry in Changes, such as id, pan, pincode and
// prefixes, come through unchanged.
FirmProfile FirmProfile::copyWith(const Changes& c) const {
    FirmProfile f = *this;
    if (c.name) f.name = *c.name;
    if (c.tagline) f.tagline = *c.tagline;
    if (c.gstin) f.gstin = *c.gstin;
    if (c.phone) f.phone = *c.phone;
    if (c.email) f.email = *c.email;
    if (c.address) f.address = *c.address;
    if (c.state) f.state = *c.state;
    if (c.stateCode) f.stateCode = *c.stateCode;
    if (c.businessType) f.businessType = *c.businessType;
    if (c.gstRegType) f.gstRegType = *c.gstRegType;
    if (c.upiId) f.upiId = *c.upiId;
    if (c.upiPayeeName) f.upiPayeeName = *c.upiPayeeName;
    if (c.bankName) f.bankName = *c.bankName;
    if (c.bankAccountNo) f.bankAccountNo = *c.bankAccountNo;
    if (c.bankIfsc) f.bankIfsc = *c.bankIfsc;
    if (c.signatureText) f.signatureText = *c.signatureText;
    if (c.termsAndConditions) f.termsAndConditions = *c.termsAndConditions;
    if (c.defaultInvoiceTheme) f.defaultInvoiceTheme = *c.defaultInvoiceTheme;
    if (c.invoiceAccentHex) f.invoiceAccentHex = *c.invoiceAccentHex;
    if (c.enableBatchExpiry) f.enableBatchExpiry = *c.enableBatchExpiry;
    if (c.enableSerialImei) f.enableSerialImei = *c.enableSerialImei;
    if (c.enableGodowns) f.enableGodowns = *c.enableGodowns;
    if (c.enableSecondaryUnit) f.enableSecondaryUnit = *c.enableSecondaryUnit;
    if (c.enableWholesalePricing) f.enableWholesalePricing = *c.enableWholesalePricing;
    if (c.enableCreditLimit) f.enableCreditLimit = *c.enableCreditLimit;
    if (c.enableLoyaltyPoints) f.enableLoyaltyPoints = *c.enableLoyaltyPoints;
    if (c.enableTcsTds) f.enableTcsTds = *c.enableTcsTds;
    if (c.enableEWayBill) f.enableEWayBill = *c.enableEWayBill;
    if (c.enableEInvoice) f.enableEInvoice = *c.enableEInvoice;
    if (c.onlineStoreSlug) f.onlineStoreSlug = *c.onlineStoreSlug;
    // The whole map is replaced, not merged. To advance one series, copy nextNumbers, change that
    // entry and pass the full map; a series left out would start again from 1 in nextDocNumber.
    if (c.nextNumbers) f.nextNumbers = *c.nextNumbers;
    return f;
}

FirmProfile FirmProfile::fromJson(const Json& j) {
    FirmProfile f;
    // The fallbacks are not the constructor's throughout: id and name are empty in a new profile
    // but become firm_1 and My Business here.
    f.id = readText(j, "id", QStringLiteral("firm_1"));
    f.name = readText(j, "name", QStringLiteral("My Business"));
    f.tagline = readText(j, "tagline");
    f.gstin = readText(j, "gstin");
    f.pan = readText(j, "pan");
    f.phone = readText(j, "phone");
    f.email = readText(j, "email");
    f.website = readText(j, "website");
    f.address = readText(j, "address");
    // The state and its code fall back separately, so a record with only one of them gets
    // Maharashtra or 27 for the other.
    f.state = readText(j, "state", QStringLiteral("Maharashtra"));
    f.stateCode = readText(j, "stateCode", QStringLiteral("27"));
    f.pincode = readText(j, "pincode");
    f.businessType = readText(j, "businessType", QStringLiteral("Wholesale & Retail"));
    f.industry = readText(j, "industry", QStringLiteral("General Trading"));
    f.gstRegType = readText(j, "gstRegType", QStringLiteral("Regular"));
    f.upiId = readText(j, "upiId");
    f.upiPayeeName = readText(j, "upiPayeeName");
    f.bankName = readText(j, "bankName");
    f.bankAccountNo = readText(j, "bankAccountNo");
    f.bankIfsc = readText(j, "bankIfsc");
    f.bankBranch = readText(j, "bankBranch");
    f.signatureText = readText(j, "signatureText", QStringLiteral("Authorized Signatory"));
    f.termsAndConditions = readText(j, "termsAndConditions");
    f.defaultInvoiceTheme = readText(j, "defaultInvoiceTheme", QStringLiteral("tamberlo_signature"));
    f.invoiceAccentHex = readInt(j, "invoiceAccentHex", 0xFF0D9488);
    f.thermalSizeMm = readInt(j, "thermalSizeMm", 80);
    // A switch absent from the record counts as on, so a record has to hold false to turn a
    // feature off.
    f.enableBatchExpiry = readBool(j, "enableBatchExpiry", true);
    f.enableSerialImei = readBool(j, "enableSerialImei", true);
    f.enableGodowns = readBool(j, "enableGodowns", true);
    f.enableSecondaryUnit = readBool(j, "enableSecondaryUnit", true);
    f.enableWholesalePricing = readBool(j, "enableWholesalePricing", true);
    f.enableCreditLimit = readBool(j, "enableCreditLimit", true);
    f.enableLoyaltyPoints = readBool(j, "enableLoyaltyPoints", true);
    f.enableTcsTds = readBool(j, "enableTcsTds", true);
    f.enableEWayBill = readBool(j, "enableEWayBill", true);
    f.enableEInvoice = readBool(j, "enableEInvoice", true);
    f.enableOnlineStore = readBool(j, "enableOnlineStore", true);
    f.enableRoundOff = readBool(j, "enableRoundOff", true);
    f.onlineStoreSlug = readText(j, "onlineStoreSlug", QStringLiteral("tamberlo-store"));
    f.onlineStoreDescription = readText(j, "onlineStoreDescription");
    f.onlineStoreMinOrder = readNumber(j, "onlineStoreMinOrder");
    f.onlineStoreDeliveryCharge = readNumber(j, "onlineStoreDeliveryCharge");
    // The assignment drops the default prefixes set by the constructor. If the record holds just
    // saleInvoice, the other series are numbered with DOC-.
    f.prefixes = readTextMap(j, "prefixes");
    f.nextNumbers = readCounters(j);
    return f;
}

Json FirmProfile::toJson() const {
    Json j = Json::object();
    j["id"] = str(id);
    j["name"] = str(name);
    j["tagline"] = str(tagline);
    j["gstin"] = str(gstin);
    j["pan"] = str(pan);
    j["phone"] = str(phone);
    j["email"] = str(email);
    j["website"] = str(website);
    j["address"] = str(address);
    j["state"] = str(state);
    j["stateCode"] = str(stateCode);
    j["pincode"] = str(pincode);
    j["businessType"] = str(businessType);
    j["industry"] = str(industry);
    j["gstRegType"] = str(gstRegType);
    j["upiId"] = str(upiId);
    j["upiPayeeName"] = str(upiPayeeName);
    j["bankName"] = str(bankName);
    j["bankAccountNo"] = str(bankAccountNo);
    j["bankIfsc"] = str(bankIfsc);
    j["bankBranch"] = str(bankBranch);
    j["signatureText"] = str(signatureText);
    j["termsAndConditions"] = str(termsAndConditions);
    j["defaultInvoiceTheme"] = str(defaultInvoiceTheme);
    // qint64 and std::int64_t have the same width but can be distinct types on some platforms. The
    // cast loses nothing, so 0xFF0D9488 is stored as 4279080072.
    j["invoiceAccentHex"] = static_cast<std::int64_t>(invoiceAccentHex);
    j["thermalSizeMm"] = static_cast<std::int64_t>(thermalSizeMm);
    j["enableBatchExpiry"] = enableBatchExpiry;
    j["enableSerialImei"] = enableSerialImei;
    j["enableGodowns"] = enableGodowns;
    j["enableSecondaryUnit"] = enableSecondaryUnit;
    j["enableWholesalePricing"] = enableWholesalePricing;
    j["enableCreditLimit"] = enableCreditLimit;
    j["enableLoyaltyPoints"] = enableLoyaltyPoints;
    j["enableTcsTds"] = enableTcsTds;
    j["enableEWayBill"] = enableEWayBill;
    j["enableEInvoice"] = enableEInvoice;
    j["enableOnlineStore"] = enableOnlineStore;
    j["enableRoundOff"] = enableRoundOff;
    j["onlineStoreSlug"] = str(onlineStoreSlug);
    j["onlineStoreDescription"] = str(onlineStoreDescription);
    j["onlineStoreMinOrder"] = onlineStoreMinOrder;
    j["onlineStoreDeliveryCharge"] = onlineStoreDeliveryCharge;
    j["prefixes"] = textMap(prefixes);
    // Counters go out with the profile, so saving an older copy of it also puts back its older
    // numbers.
    j["nextNumbers"] = intMap(nextNumbers);
    return j;
}
