/*
 * Holds one document while it is entered or edited, prices its lines and turns the form into the
 * stored record. The constructor fills the form from firm defaults or a stored document, then
 * takes a snapshot by which later changes are noticed. Line edits pass through one calculation
 * that depends on the place of supply, so a new party or state reprices the lines. Summary figures
 * stay text until `assemble` reads them; `buildComputedDoc` then caps redeemed points and has the
 * totals worked out. `save` checks first, then numbers, builds and stores, ignoring further calls
 * until `finishSave`.
 */
#include "screens/documents/document_editor_model.h"
#include "state/cash_and_bank.h"
#include "utils/money.h"

#include <algorithm>
#include <cmath>

#include "utils/app_formatters.h"
#include "utils/clock.h"
#include "gst/gst_calculator.h"
#include "utils/id_source.h"
#include "utils/json_io.h"
#include "utils/number_text.h"

namespace {

// Decides which party a new document starts with, which price a catalogue line takes, and whether
// the wholesale quantity price may apply.
bool isPurchaseSide(DocType type) {
    return type == DocType::purchaseBill || type == DocType::purchaseOrder || type == DocType::debitNote;
}

// A price that includes tax, brought to the price before tax; a GST rate of 0 leaves it whole.
double beforeTax(double price, bool includesTax, double gstRate, double cessRate) {
    // GST and cess are both charged on the base price, so they are divided out together: 140 with
    // 28 % GST and 12 % cess gives 140 / 1.40 = 100. Dividing by one after the other would give a
    // different base.
    if (includesTax && gstRate > 0) return price / (1 + (gstRate + cessRate) / 100);
    return price;
}

QString rateText(double rate) { return NumberText::exact(rate, 0); }

}  // namespace

EditorLayout EditorLayout::forWidths(int windowWidth, int bodyWidth) {
    // Two limits are exclusive and one inclusive: a window of exactly 760 is not compact, a body
    // of exactly 600 does not stretch its fields, and a body of exactly 980 already gets the side
    // panel.
    EditorLayout layout;
    layout.compactTitle = windowWidth < wideWindow;
    layout.sidePanel = bodyWidth >= sidePanelBody;
    layout.fullWidthFields = bodyWidth < fullWidthFieldsBody;
    return layout;
}

CustomLineInput CustomLineInput::defaultsFor(DocType type) {
    CustomLineInput input;
    const bool expense = type == DocType::expense;
    input.hsnSac = expense ? QStringLiteral("9983") : QStringLiteral("4901");
    // Both rates are among `offeredGstRates`, so the dialog can preselect the default from that
    // list.
    input.gstRate = expense ? 18 : 0;
    return input;
}

const std::vector<double>& DocumentEditorModel::offeredGstRates() {
    static const std::vector<double> rates = {0, 5, 12, 18, 28};
    return rates;
}

const QStringList& DocumentEditorModel::paymentModes() {
    // "Cash" and "Credit" are compared letter for letter in `showsBankChoice`, `assemble` and
    // `save`, and the text is stored with the document. A renamed mode has to change in those
    // places too.
    static const QStringList modes = {"Cash", "UPI", "Bank Transfer", "Card", "Cheque", "Credit"};
    return modes;
}

const QStringList& DocumentEditorModel::recurringIntervals() {
    // `assemble` tests for "weekly" and "quarterly" by text and treats whatever else it finds as
    // monthly, so a new interval needs its own number of days there.
    static const QStringList intervals = {"weekly", "monthly", "quarterly"};
    return intervals;
}

// Members are initialised in the order the class declares them. `dueDate_` is worked out from
// `date_`, so `date_` must stay declared before it.
DocumentEditorModel::DocumentEditorModel(DocumentEditorBackend& backend, DocType type,
                                         const std::optional<BusinessDocument>& existingDoc,
                                         const std::optional<QString>& initialPartyId)
    : backend_(backend), firm_(backend.activeFirm()), existing_(existingDoc), docType_(type),
      date_(AppClock::now()), dueDate_(date_.addDays(15)) {
    const auto accounts = backend_.bankAccounts();
    const QString firstAccount = accounts.empty() ? QString() : accounts.front()->id;
    if (!existing_) {
        // This number is for display while the form is open. `save` replaces it with one allocated
        // by the backend, since another document may have taken this one in the meantime.
        docNumber_ = firm_.nextDocNumber(docTypeName(docType_));
        bankAccountId = firstAccount;
        placeOfSupply_ = firm_.state;
        terms = firm_.termsAndConditions;
        expenseCategory = QStringLiteral("General Expense");
        RecordPtr<Party> party;
        // An id the backend does not know is treated like no id: the search below then picks the
        // first supplier or customer, depending on the kind of document.
        if (initialPartyId) party = backend_.partyById(*initialPartyId);
        if (!party) {
            for (const auto& candidate : backend_.parties()) {
                if (isPurchaseSide(docType_) ? candidate->isSupplier() : candidate->isCustomer()) {
                    party = candidate;
                    break;
                }
            }
        }
        // `selectParty` also sets the place of supply and replaces the 15 day due date with the
        // party's own credit days. The 15 days therefore remain just where no party was found.
        if (party) selectParty(*party);
        else billingName = docType_ == DocType::expense ? officeVendorName : walkInName;
        // The snapshot has to come after the last default is set; a field filled later would make
        // an untouched form count as changed.
        opened_ = formState();
        return;
    }
    const BusinessDocument& doc = *existing_;
    // The stored kind wins over the `type` argument.
    docType_ = doc.docType;
    docNumber_ = doc.docNumber;
    date_ = doc.date;
    // A stored document without a due date gets 15 days from today, not from its own date.
    dueDate_ = doc.dueDate.value_or(AppClock::now().addDays(15));
    bankAccountId = doc.bankAccountId.isEmpty() ? firstAccount : doc.bankAccountId;
    // The party fields are copied from the document and not through `selectParty`, which would
    // overwrite the stored name, address and due date with the party's present details.
    if (!doc.partyId.isEmpty()) partyId_ = doc.partyId;
    billingName = doc.partyName;
    partyPhone = doc.partyPhone;
    partyGstin = doc.partyGstin;
    partyAddress = doc.partyAddress;
    placeOfSupply_ = doc.partyState.isEmpty() ? firm_.state : doc.partyState;
    lines_ = doc.items;
    charges_ = doc.additionalCharges;
    // Shown so that reading the text back gives the stored value: an untouched edit changes no amount.
    extraDiscount = NumberText::exact(doc.extraDiscount, 0);
    paidAmount = NumberText::exact(doc.paidAmount, 2);
    tcsPercent = NumberText::exact(doc.tcsPercent, 1);
    tdsPercent = NumberText::exact(doc.tdsPercent, 1);
    notes = doc.notes;
    terms = doc.terms;
    vehicleNo = doc.vehicleNo;
    transporterName = doc.transporterName;
    lrNumber = doc.lrNumber;
    poNumber = doc.poNumber;
    eWayBillNo = doc.eWayBillNo;
    expenseCategory = doc.expenseCategory.isEmpty() ? QStringLiteral("General Expense") : doc.expenseCategory;
    paymentMode = doc.paymentMode;
    reverseCharge = doc.reverseCharge;
    isRecurring = doc.isRecurring;
    recurringInterval = doc.recurringInterval;
    opened_ = formState();
}

// The snapshot compares text as typed, so "0" changed to "0.0" counts as a change, while typing
// the old text back makes the form unchanged again. A new editable field must be added here, or
// leaving the page would drop its changes without asking.
std::string DocumentEditorModel::formState() const {
    Json state = Json::object();
    state["docType"] = docTypeName(docType_).toStdString();
    state["docNumber"] = docNumber_.toStdString();
    state["date"] = date_.toIso().toStdString();
    state["dueDate"] = dueDate_.toIso().toStdString();
    // No party and an empty party id give the same text, so the two do not count as different.
    state["partyId"] = partyId_.value_or(QString()).toStdString();
    state["placeOfSupply"] = placeOfSupply_.toStdString();
    Json texts = Json::array();
    // The texts go in without names and are told apart by position. That is enough because both
    // snapshots come from this same list.
    for (const QString* text : {&billingName, &partyPhone, &partyGstin, &partyAddress, &expenseCategory, &extraDiscount,
                                &paidAmount, &tcsPercent, &tdsPercent, &notes, &terms, &vehicleNo, &transporterName,
                                &lrNumber, &poNumber, &eWayBillNo, &paymentMode, &bankAccountId, &recurringInterval})
        texts.push_back(text->toStdString());
    state["texts"] = texts;
    state["switches"] = {reverseCharge, isRecurring};
    state["redeem"] = redeemPoints_;
    Json lines = Json::array();
    for (const auto& line : lines_) lines.push_back(line.toJson());
    state["lines"] = lines;
    Json charges = Json::array();
    for (const auto& charge : charges_) charges.push_back(charge.toJson());
    state["charges"] = charges;
    // A line field typed into but not read still holds the typist's text.
    Json invalid = Json::array();
    for (const auto& [index, field] : invalidLineFields_) invalid.push_back({index, int(field)});
    state["invalid"] = invalid;
    return JsonIo::dump(state);
}

QString DocumentEditorModel::title(bool compact) const {
    if (existing_) return QStringLiteral("Edit ") + docNumber_;
    const auto& meta = DocTypeMeta::of(docType_);
    return QStringLiteral("New ") + (compact ? meta.shortLabel : meta.label);
}

// A stored document keeps its kind, as its number belongs to that kind's series. For a new one the
// shown number moves to the new series; party and lines stay as they are.
void DocumentEditorModel::setDocType(DocType type) {
    if (existing_) return;
    docType_ = type;
    docNumber_ = firm_.nextDocNumber(docTypeName(type));
}

// Overwrites whatever was typed into the party fields. The due date counts from the document date:
// 1 June with 30 credit days gives 1 July, and 0 credit days makes it due the same day.
void DocumentEditorModel::selectParty(const Party& party) {
    partyId_ = party.id;
    billingName = party.name;
    partyPhone = party.phone;
    partyGstin = party.gstin;
    partyAddress = party.billingAddress;
    // A party without a state is taken to be in the firm's own state, which makes the supply
    // intra-state.
    placeOfSupply_ = party.state.isEmpty() ? firm_.state : party.state;
    dueDate_ = date_.addDays(party.creditDays);
    // Must follow the change of `placeOfSupply_`: the lines hold amounts worked out for the former
    // state and may have to move between IGST and CGST+SGST.
    recalculateAllLines();
}

void DocumentEditorModel::selectPartyById(const QString& id) {
    // An unknown id leaves the form untouched.
    if (const auto party = backend_.partyById(id)) selectParty(*party);
}

void DocumentEditorModel::setPlaceOfSupply(const QString& stateName) {
    placeOfSupply_ = stateName;
    recalculateAllLines();
}

bool DocumentEditorModel::isInterState() const {
    // States are compared by name, ignoring case and outer spaces: " telangana" matches
    // "Telangana", but an abbreviation would count as another state.
    return placeOfSupply_.trimmed().toLower() != firm_.state.trimmed().toLower();
}

QString DocumentEditorModel::taxPill(bool compact) const {
    if (isInterState()) return compact ? QStringLiteral("IGST") : QStringLiteral("IGST (Inter-State)");
    return compact ? QStringLiteral("CGST+SGST") : QStringLiteral("CGST+SGST (Intra)");
}

// Catalogue lines, custom lines and edits all pass through here, so a line's tax split matches the
// place of supply at that moment. When that place changes, `recalculateAllLines` has to run the
// existing lines through again.
DocLineItem DocumentEditorModel::computed(const DocLineItem& line) const {
    return GstCalculator::calculateLine(line, isInterState(), false);
}

void DocumentEditorModel::recalculateAllLines() {
    for (auto& line : lines_) line = computed(line);
}

// Builds a priced line without adding it, so the caller may look at it first. The line copies the
// item's details, and later edits to the line do not touch the item.
DocLineItem DocumentEditorModel::catalogLine(const InventoryItem& item) const {
    const auto party = chosenParty();
    const QString group = party ? party->group : QString();
    double rate = 0;
    // The first case that fits sets the rate. VIP and wholesale prices are taken as they stand,
    // while purchase and sale prices have included tax removed. With a sale price of 118 including
    // 18 % GST and a VIP price of 90, a VIP party gets 90 and others get 100. A special price of 0
    // counts as not set and falls through.
    if (isPurchaseSide(docType_)) {
        rate = beforeTax(item.purchasePrice, item.purchasePriceIncludesTax, item.gstRate, item.cessRate);
    } else if (group == QStringLiteral("VIP") && item.vipPrice > 0) {
        rate = item.vipPrice;
    } else if (firm_.enableWholesalePricing && group == QStringLiteral("Wholesale") && item.wholesalePrice > 0) {
        rate = item.wholesalePrice;
    } else {
        rate = beforeTax(item.salePrice, item.salePriceIncludesTax, item.gstRate, item.cessRate);
    }
    DocLineItem line;
    line.id = IdSource::micros(QStringLiteral("line_"));
    line.itemId = item.id;
    line.name = item.name;
    line.hsnSac = item.hsnSac;
    line.isService = item.isService;
    line.qty = 1;
    line.unit = item.baseUnit;
    line.conversionToBase = 1;
    line.rate = rate;
    line.mrp = item.mrp;
    line.gstRate = item.gstRate;
    line.cessRate = item.cessRate;
    // The cost is fixed on the line at this moment, before tax like the rate, so a later change of
    // the item's purchase price does not alter it.
    line.purchaseCostAtSale =
        beforeTax(item.purchasePrice, item.purchasePriceIncludesTax, item.gstRate, item.cessRate);
    // Takes the first batch in the item's own order; expiry dates are not compared here.
    if (!item.batches.empty()) {
        line.batchNo = item.batches.front().batchNo;
        line.expiryDate = item.batches.front().expiryDate;
    }
    // The first godown listed for the item is used whatever quantity it holds. Without one, the
    // first godown of the backend serves, and if there is none the id stays empty.
    if (!item.godownStock.empty()) {
        line.godownId = item.godownStock.begin()->first;
    } else {
        const auto godowns = backend_.godowns();
        if (!godowns.empty()) line.godownId = godowns.front()->id;
    }
    return computed(line);
}

void DocumentEditorModel::addCatalogItem(const InventoryItem& item) { lines_.push_back(catalogLine(item)); }

// The line gets no item id. The steps that look up an item, such as the unit choice and the
// wholesale quantity price, therefore pass it over.
bool DocumentEditorModel::addCustomLine(const CustomLineInput& input) {
    const QString name = input.description.trimmed();
    if (name.isEmpty()) return false;
    DocLineItem line;
    line.id = IdSource::micros(QStringLiteral("line_"));
    line.name = name;
    line.hsnSac = input.hsnSac.trimmed();
    line.isService = docType_ == DocType::expense;
    line.qty = NumberText::readOr(input.qty, 1);
    line.unit = QStringLiteral("PCS");
    line.rate = NumberText::readOr(input.rate, 0);
    line.gstRate = input.gstRate;
    // Written as a negated `>=` so that a product that is not a number is refused along with a
    // negative one; a plain `< 0` would let it through. A rate of 0 is accepted.
    if (!(line.qty * line.rate >= 0)) return false;
    lines_.push_back(computed(line));
    return true;
}

// The setters for quantity, rate, discount, GST and unit end here, so one check and one
// calculation cover them. A quantity of -2 at a rate of 50 makes -100, and the line keeps its
// earlier values.
void DocumentEditorModel::replaceLine(std::size_t index, const DocLineItem& candidate) {
    if (index >= lines_.size()) return;
    // The line computation prices a negative amount as nothing; the editor keeps the line instead.
    if (!(candidate.qty * candidate.rate >= 0)) return;
    lines_[index] = computed(candidate);
}

// Keeps at most one mark for each line and field, so typing several bad texts in a row is undone
// by a single good one.
void DocumentEditorModel::markLineField(std::size_t index, LineField field, bool invalid) {
    const auto key = std::make_pair(index, field);
    const auto at = std::find(invalidLineFields_.begin(), invalidLineFields_.end(), key);
    if (invalid && at == invalidLineFields_.end()) invalidLineFields_.push_back(key);
    if (!invalid && at != invalidLineFields_.end()) invalidLineFields_.erase(at);
}

bool DocumentEditorModel::lineFieldInvalid(std::size_t index, LineField field) const {
    return std::find(invalidLineFields_.begin(), invalidLineFields_.end(), std::make_pair(index, field)) !=
           invalidLineFields_.end();
}

bool DocumentEditorModel::numberTextInvalid(const QString& text) {
    return !text.trimmed().isEmpty() && !NumberText::read(text).has_value();
}

// Names what blocks a save, for `save` to quote the first entry.
QStringList DocumentEditorModel::invalidNumberFields() const {
    QStringList out;
    auto lineFields = invalidLineFields_;
    std::sort(lineFields.begin(), lineFields.end());
    for (const auto& [index, field] : lineFields) {
        const QString name = field == LineField::qty ? QStringLiteral("Qty") : field == LineField::rate ? QStringLiteral("Rate ₹")
                                                                                                         : QStringLiteral("Disc %");
        out << QStringLiteral("%1 of line %2").arg(name).arg(index + 1);
    }
    if (numberTextInvalid(extraDiscount)) out << QStringLiteral("Extra Disc ₹");
    // The paid amount is checked just when its field is shown; otherwise the user would be stopped
    // by a text they cannot see.
    if (showsPayment() && numberTextInvalid(paidAmount)) out << paidLabel();
    if (numberTextInvalid(tcsPercent)) out << QStringLiteral("TCS %");
    if (numberTextInvalid(tdsPercent)) out << QStringLiteral("TDS %");
    return out;
}

void DocumentEditorModel::setLineQty(std::size_t index, const QString& text) {
    if (index >= lines_.size()) return;
    const auto read = NumberText::read(text);
    // Marking comes before the early return, so bad text sets the mark and good text clears it.
    markLineField(index, LineField::qty, !read);
    if (!read) return;
    const double qty = *read;
    double rate = lines_[index].rate;
    const auto item = lines_[index].itemId.isEmpty() ? nullptr : backend_.itemById(lines_[index].itemId);
    // The quantity price depends on the amount bought, not on the party's group. With a minimum of
    // 10 and a wholesale price of 80, a line at 100 goes to 80 when 10 is typed and stays at 100
    // when 9 is typed.
    if (item && firm_.enableWholesalePricing && !isPurchaseSide(docType_) && item->wholesalePrice > 0 &&
        qty >= item->wholesaleMinQty)
        rate = item->wholesalePrice;
    // Quantity and rate go in as one candidate, so the amount is checked and taxed once with both
    // new values.
    replaceLine(index, lines_[index].copyWith({.qty = qty, .rate = rate}));
}

void DocumentEditorModel::setLineRate(std::size_t index, const QString& text) {
    if (index >= lines_.size()) return;
    const auto read = NumberText::read(text);
    markLineField(index, LineField::rate, !read);
    if (read) replaceLine(index, lines_[index].copyWith({.rate = *read}));
}

void DocumentEditorModel::setLineDiscount(std::size_t index, const QString& text) {
    if (index >= lines_.size()) return;
    // An emptied discount is no discount.
    const auto read = text.trimmed().isEmpty() ? std::optional<double>(0) : NumberText::read(text);
    markLineField(index, LineField::discount, !read);
    if (read) replaceLine(index, lines_[index].copyWith({.discountPercent = *read}));
}

void DocumentEditorModel::setLineGstRate(std::size_t index, double rate) {
    if (index >= lines_.size()) return;
    replaceLine(index, lines_[index].copyWith({.gstRate = rate}));
}

void DocumentEditorModel::setLineUnit(std::size_t index, const QString& unit) {
    if (index >= lines_.size()) return;
    const auto item = lines_[index].itemId.isEmpty() ? nullptr : backend_.itemById(lines_[index].itemId);
    if (!item) return;
    // A unit other than the secondary one counts as the base unit with factor 1. With a factor of
    // 12 and a sale price of 10, the secondary unit gives a rate of 120, and going back gives 10.
    const double conversion = (!item->secondaryUnit.isEmpty() && unit == item->secondaryUnit) ? item->conversionFactor : 1;
    replaceLine(index, lines_[index].copyWith(
                           {.unit = unit, .conversionToBase = conversion, .rate = item->salePrice * conversion}));
}

void DocumentEditorModel::removeLine(std::size_t index) {
    if (index >= lines_.size()) return;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index));
    // The marks follow their lines.
    std::vector<std::pair<std::size_t, LineField>> kept;
    // Marks are held by position, so those behind the removed line move up by one. Removing index
    // 1 turns marks at 0, 1 and 3 into marks at 0 and 2; a mark left behind would block the save
    // over the wrong line.
    for (const auto& [at, field] : invalidLineFields_)
        if (at != index) kept.emplace_back(at > index ? at - 1 : at, field);
    invalidLineFields_ = std::move(kept);
}

bool DocumentEditorModel::showsUnitChoice(const DocLineItem& line) const {
    if (!firm_.enableSecondaryUnit || line.itemId.isEmpty()) return false;
    const auto item = backend_.itemById(line.itemId);
    return item && !item->secondaryUnit.isEmpty();
}

std::vector<double> DocumentEditorModel::gstChoicesFor(const DocLineItem& line) const {
    // A copy, because the shared list must not grow with the rates of single lines.
    std::vector<double> rates = offeredGstRates();
    // A line at 3 % gets 0, 3, 5, 12, 18, 28. Without its own rate in the list, the choice could
    // not show what the line really has.
    if (std::find(rates.begin(), rates.end(), line.gstRate) == rates.end()) {
        rates.push_back(line.gstRate);
        std::sort(rates.begin(), rates.end());
    }
    return rates;
}

QString DocumentEditorModel::lineSubtitle(const DocLineItem& line) const {
    QString stock = line.unit;
    // Stock is cut to whole base units, not rounded: 12.9 shows as 12. A line without a known item
    // shows its unit alone.
    if (const auto item = line.itemId.isEmpty() ? nullptr : backend_.itemById(line.itemId))
        stock = QString::number(std::trunc(item->currentStock), 'f', 0) + QLatin1Char(' ') + item->baseUnit;
    return QStringLiteral("HSN: ") + line.hsnSac + QStringLiteral(" • GST ") + rateText(line.gstRate) +
           QStringLiteral("% • Stock: ") + stock;
}

void DocumentEditorModel::addCourierCharge() {
    charges_.push_back(AdditionalCharge{QStringLiteral("Packaging / Courier"), 50, 0});
}

void DocumentEditorModel::removeCharge(std::size_t index) {
    if (index < charges_.size()) charges_.erase(charges_.begin() + static_cast<std::ptrdiff_t>(index));
}

// Null when no party is chosen and also when the backend no longer finds the chosen one, so
// callers test the result before using it.
RecordPtr<Party> DocumentEditorModel::chosenParty() const {
    return partyId_ ? backend_.partyById(*partyId_) : nullptr;
}

bool DocumentEditorModel::showsLoyaltyRow() const {
    const auto party = chosenParty();
    return firm_.enableLoyaltyPoints && party && party->loyaltyPoints > 0 && docType_ == DocType::saleInvoice;
}

// Prices the document with no redemption, since the cap may not depend on the points being capped.
// It must not go through `buildComputedDoc`, which calls this method and would never end.
qint64 DocumentEditorModel::redeemablePoints(qint64 wanted) const {
    if (wanted <= 0) return 0;
    // One point is one rupee: never more than the document is worth before the redemption.
    const double worth = std::floor(GstCalculator::recalculateDocument(assemble(0), firm_).grandTotal);
    // A total of 199.60 allows 199 of 250 points. The upper bound is held at 0 or above because
    // `std::clamp` needs bounds in order, and a negative total would break that.
    return std::clamp<qint64>(wanted, 0, worth > 0 ? static_cast<qint64>(worth) : 0);
}

void DocumentEditorModel::toggleRedeem() {
    if (redeemPoints_ != 0) {
        redeemPoints_ = 0;
        return;
    }
    const auto party = chosenParty();
    // Takes as many points as the document can bear now. Lines may still change, so
    // `buildComputedDoc` applies the cap again.
    redeemPoints_ = party ? redeemablePoints(party->loyaltyPoints) : 0;
}

bool DocumentEditorModel::showsPayment() const {
    return DocTypeMeta::of(docType_).affectsLedger || docType_ == DocType::expense;
}

QString DocumentEditorModel::paidLabel() const {
    return DocTypeMeta::of(docType_).isSaleFamily ? QStringLiteral("Received Amount ₹") : QStringLiteral("Paid Amount ₹");
}

// Writes the total as it stands at this moment, for example "1180.50"; lines added afterwards do
// not change the text.
void DocumentEditorModel::fillFullPayment() { paidAmount = QString::number(buildComputedDoc().grandTotal, 'f', 2); }

bool DocumentEditorModel::showsBankChoice() const {
    return paymentMode != QStringLiteral("Cash") && paymentMode != QStringLiteral("Credit") &&
           !backend_.bankAccounts().empty();
}

std::optional<QString> DocumentEditorModel::creditLimitWarning(const BusinessDocument& computed) const {
    const auto party = chosenParty();
    // A limit of 0 or less means that no limit is set.
    if (!firm_.enableCreditLimit || !party || party->creditLimit <= 0 || docType_ != DocType::saleInvoice)
        return std::nullopt;
    const double balance = backend_.partyBalance(party->id);
    const double due = computed.balanceDue();
    // Reaching the limit exactly gives no warning: 8000 owed plus 2000 due against 10000 passes,
    // while 2000.01 due warns. The text is advice for the page; `save` does not consult it.
    if (!(balance + due > party->creditLimit)) return std::nullopt;
    return QStringLiteral("Credit Limit Warning: ") + party->name + QStringLiteral(" balance (") +
           AppFormatters::currency(balance) + QStringLiteral(") + new due (") + AppFormatters::currency(due) +
           QStringLiteral(") exceeds limit of ") + AppFormatters::currency(party->creditLimit) + QStringLiteral(".");
}

// Gathers the form into a document without working out totals, which is left to the calculator.
// Points come in as an argument so that `redeemablePoints` can ask for the document without them.
BusinessDocument DocumentEditorModel::assemble(qint64 redeem) const {
    BusinessDocument doc;
    // A stored document keeps its id, so saving replaces it and adds no second one. For a new
    // document this id is provisional and differs between calls; `save` sets the final one.
    doc.id = existing_ ? existing_->id : QStringLiteral("doc_") + QString::number(AppClock::now().millisSinceEpoch());
    doc.firmId = firm_.id;
    doc.docNumber = docNumber_;
    doc.docType = docType_;
    doc.date = date_;
    doc.dueDate = dueDate_;
    doc.partyId = partyId_.value_or(QString());
    const QString name = billingName.trimmed();
    doc.partyName = name.isEmpty() ? QStringLiteral("Walk-in Customer") : name;
    doc.partyPhone = partyPhone.trimmed();
    doc.partyGstin = partyGstin.trimmed().toUpper();
    doc.partyState = placeOfSupply_;
    doc.partyAddress = partyAddress.trimmed();
    doc.placeOfSupply = AppFormatters::stateCodeForName(placeOfSupply_) + QStringLiteral("-") + placeOfSupply_;
    doc.isInterState = isInterState();
    if (docType_ == DocType::expense) doc.expenseCategory = expenseCategory;
    doc.items = lines_;
    doc.additionalCharges = charges_;
    // Redeemed points lower the total as extra discount at one rupee each: 20 typed and 50 points
    // make 70. The typed text itself stays 20, so switching the redemption off needs no
    // correction.
    doc.extraDiscount = NumberText::readOr(extraDiscount) + static_cast<double>(redeem);
    doc.tcsPercent = NumberText::readOr(tcsPercent);
    doc.tdsPercent = NumberText::readOr(tdsPercent);
    doc.reverseCharge = reverseCharge;
    doc.paidAmount = NumberText::readOr(paidAmount);
    doc.paymentMode = paymentMode;
    // Cash alone names no bank account; "Credit" keeps the chosen (or first) one, as every other mode does.
    doc.bankAccountId = paymentMode != QStringLiteral("Cash") ? bankAccountId : QString();
    doc.vehicleNo = vehicleNo.trimmed();
    doc.eWayBillNo = eWayBillNo.trimmed();
    doc.transporterName = transporterName.trimmed();
    doc.lrNumber = lrNumber.trimmed();
    doc.poNumber = poNumber.trimmed();
    doc.notes = notes.trimmed();
    doc.terms = terms.trimmed();
    doc.isRecurring = isRecurring;
    doc.recurringInterval = recurringInterval;
    if (isRecurring) {
        // The next date counts from today, not from the document date.
        const qint64 days = recurringInterval == QStringLiteral("weekly")      ? 7
                            : recurringInterval == QStringLiteral("quarterly") ? 90
                                                                                : 30;
        doc.nextRecurringDate = AppClock::now().addDays(days);
    }
    doc.loyaltyPointsRedeemed = redeem;
    if (existing_) {
        // What the editor does not show stays as stored: conversion links (so stock is not moved
        // twice and a converted quotation stays converted), e-invoice and e-way bill stamps, the
        // split of a split payment, and a converted or cancelled status.
        const BusinessDocument& old = *existing_;
        doc.convertedFromId = old.convertedFromId;
        doc.convertedToId = old.convertedToId;
        doc.irn = old.irn;
        doc.ackNo = old.ackNo;
        doc.ackDate = old.ackDate;
        doc.eWayBillDate = old.eWayBillDate;
        doc.splitPayments = old.splitPayments;
        // Any other stored status is not carried over.
        if (old.status == QStringLiteral("converted") || old.status == QStringLiteral("cancelled"))
            doc.status = old.status;
        doc.loyaltyPointsEarned = old.loyaltyPointsEarned;
        // `redeemPoints_` starts at 0 whenever an editor opens, so it counts new points alone. A
        // document with 30 redeemed earlier and 20 now records 50.
        doc.loyaltyPointsRedeemed = old.loyaltyPointsRedeemed + redeem;
        // An unchanged schedule keeps its next date; a save is no new start of the cycle.
        if (isRecurring && old.isRecurring && old.recurringInterval == recurringInterval && old.nextRecurringDate)
            doc.nextRecurringDate = old.nextRecurringDate;
    }
    return doc;
}

// Caps the points against the present lines without changing `redeemPoints_`. If 199 points were
// chosen and the total falls to 120.40, 120 are used, and the 199 apply again once the lines are
// back.
BusinessDocument DocumentEditorModel::buildComputedDoc() const {
    return GstCalculator::recalculateDocument(assemble(redeemablePoints(redeemPoints_)), firm_);
}

SaveOutcome DocumentEditorModel::save() {
    SaveOutcome outcome;
    // The outcome still has its default kind, `ignored`, which tells the page that this press did
    // nothing.
    if (saving_) return outcome;
    if (lines_.empty()) {
        outcome.kind = SaveOutcome::Kind::refused;
        outcome.message = noLinesMessage;
        return outcome;
    }
    // Never guess a figure: a number that does not read keeps the document from being saved.
    if (const QStringList invalid = invalidNumberFields(); !invalid.isEmpty()) {
        outcome.kind = SaveOutcome::Kind::refused;
        outcome.message = QStringLiteral("%1 is not a number. %2.").arg(invalid.first(), numberHint);
        return outcome;
    }
    // Money taken other than in cash needs an account to land in; a stored document saved again
    // with the payment it already had is not asked again.
    const double paid = NumberText::readOr(paidAmount);
    // Paid amounts are compared after rounding to the paisa, so a tiny difference in the
    // floating-point value does not count as a new payment.
    const bool paymentAsStored = existing_ && existing_->paymentMode == paymentMode &&
                                 Money::roundPaise(existing_->paidAmount) == Money::roundPaise(paid);
    if (!paymentAsStored && CashAndBank::needsBankAccount(paymentMode, paid, !backend_.bankAccounts().empty())) {
        outcome.kind = SaveOutcome::Kind::refused;
        outcome.message = CashAndBank::needsBankAccountMessage;
        outcome.offerBankAccount = true;
        return outcome;
    }
    // An account added after the editor opened (from the refusal above) is the one the money goes to.
    if (paymentMode != QLatin1String("Cash") && bankAccountId.isEmpty() && !backend_.bankAccounts().empty())
        bankAccountId = backend_.bankAccounts().front()->id;
    // Set after the last refusal, so a refused press leaves the button usable.
    saving_ = true;
    // A number is taken once nothing can refuse the document any more, so refused presses use none
    // up. It must come before the build below, which copies `docNumber_` into the document.
    if (!existing_) docNumber_ = backend_.allocateDocNumber(docType_);
    BusinessDocument doc = buildComputedDoc();
    if (!existing_) doc.id = IdSource::millis(QStringLiteral("doc_"));
    outcome.kind = SaveOutcome::Kind::saved;
    outcome.stored = backend_.saveDocument(doc);
    return outcome;
}
