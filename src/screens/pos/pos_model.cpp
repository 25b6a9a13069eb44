/*
 * Carries a counter sale from search to stored bill. Items enter cart_ through addItem, and each
 * later change of quantity prices the line again and recalculates its tax. computedBill builds the
 * whole document from the cart, the chosen customer and the typed payment fields, and checkout
 * stores that document once its checks pass. Carts put aside wait in held_. Up to checkout the
 * backend is only read, so abandoning a sale leaves nothing behind in it.
 */
#include "screens/pos/pos_model.h"

#include "state/cash_and_bank.h"

#include <algorithm>
#include <QSet>
#include <cmath>

#include "utils/app_formatters.h"
#include "utils/clock.h"
#include "gst/gst_calculator.h"
#include "utils/id_source.h"
#include "utils/money.h"
#include "utils/number_text.h"

// The name is stored as the bill's payment mode and handed to the bank account check, so it is
// more than a label.
QString posPayModeName(PosPayMode mode) {
    switch (mode) {
        case PosPayMode::upi: return QStringLiteral("UPI");
        case PosPayMode::cash: return QStringLiteral("Cash");
        case PosPayMode::card: return QStringLiteral("Card");
        case PosPayMode::split: return QStringLiteral("Split");
    }
    // Reached only by a value outside the enumeration, since the switch covers each mode.
    return QStringLiteral("UPI");
}

const std::vector<PosPayMode>& posPayModes() {
    static const std::vector<PosPayMode> modes = {PosPayMode::upi, PosPayMode::cash, PosPayMode::card,
                                                  PosPayMode::split};
    return modes;
}

PosModel::PosModel(PosBackend& backend) : backend_(backend) {
    for (const auto& party : backend_.parties()) {
        // The first party whose name contains "walk-in" in any letter case becomes the starting
        // customer. walkInId_ remembers it, so customers() still lists it after another party is
        // chosen.
        if (party->name.toLower().contains(QStringLiteral("walk-in"))) {
            customerId_ = party->id;
            walkInId_ = party->id;
            break;
        }
    }
}

// ---- Catalogue

std::vector<RecordPtr<InventoryItem>> PosModel::visibleItems() const {
    const QString& needle = search_;
    const bool anyCategory = category_ == allCategories;
    constexpr auto anyCase = Qt::CaseInsensitive;
    std::vector<RecordPtr<InventoryItem>> rows;
    for (const auto& item : backend_.items()) {
        // Both sides are trimmed names, as categories() trims them too; otherwise an item filed
        // with a stray space would vanish under its own chip.
        if (!anyCategory && item->category.trimmed() != category_) continue;
        if (!needle.isEmpty() && !item->name.contains(needle, anyCase) && !item->itemCode.contains(needle, anyCase) &&
            !item->barcode.contains(needle, anyCase))
            continue;
        rows.push_back(item);
    }
    return rows;
}

QStringList PosModel::categories() const {
    // The set removes duplicates but has no stable order, hence the sort below. Names that differ
    // only in letter case stay separate.
    QSet<QString> distinct;
    for (const auto& item : backend_.items()) {
        const QString name = item->category.trimmed();
        if (!name.isEmpty()) distinct.insert(name);
    }
    QStringList names(distinct.begin(), distinct.end());
    // By character code, as a plain string comparison orders them.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    return names;
}

double PosModel::cartQtyOf(const QString& itemId) const {
    for (const auto& line : cart_)
        if (line.itemId == itemId) return line.qty;
    return 0;
}

// ---- Customer

std::vector<RecordPtr<Party>> PosModel::customers() const {
    std::vector<RecordPtr<Party>> rows;
    // The walk-in party the counter starts on, and the chosen party, stay in the list whatever
    // their type (a walk-in party may be filed as a supplier), so they are shown by name.
    for (const auto& party : backend_.parties())
        if (party->isCustomer() || party->id == walkInId_ || (customerId_ && party->id == *customerId_))
            rows.push_back(party);
    return rows;
}

RecordPtr<Party> PosModel::chosenCustomer() const {
    // Null when no customer is chosen; assemble then writes the walk-in name and the firm's own
    // state.
    return customerId_ ? backend_.partyById(*customerId_) : nullptr;
}

// ---- Cart

double PosModel::rateFor(const InventoryItem& item, double qty, const FirmProfile& firm) const {
    // The wholesale price applies to the whole line, not just to the units above the minimum. With
    // a sale price of 100, a wholesale price of 90 and a minimum of 10, 9 units cost 100 each and
    // 10 units cost 90 each.
    if (firm.enableWholesalePricing && item.wholesalePrice > 0 && qty >= item.wholesaleMinQty) return item.wholesalePrice;
    return item.salePrice;
}

DocLineItem PosModel::newLine(const InventoryItem& item) const {
    DocLineItem line;
    line.id = IdSource::micros(QStringLiteral("pos_"));
    line.itemId = item.id;
    line.name = item.name;
    line.hsnSac = item.hsnSac;
    line.isService = false;
    line.qty = 1;
    line.unit = item.baseUnit;
    line.conversionToBase = 1;
    // A new line starts at the sale price even when the wholesale minimum is 1.
    line.rate = item.salePrice;
    line.mrp = item.mrp;
    line.gstRate = item.gstRate;
    line.cessRate = 0;  // the counter bills no cess
    line.purchaseCostAtSale = item.purchasePrice;
    if (!item.godownStock.empty()) {
        // Takes the first godown listed for the item, whatever quantity it holds. An item without
        // godown stock falls back to the firm's first godown, then to a fixed id.
        line.godownId = item.godownStock.begin()->first;
    } else {
        const auto godowns = backend_.godowns();
        line.godownId = godowns.empty() ? QStringLiteral("gd_1") : godowns.front()->id;
    }
    return GstCalculator::calculateLine(line, false, item.salePriceIncludesTax);
}

void PosModel::addItem(const InventoryItem& item) {
    const auto it = std::find_if(cart_.begin(), cart_.end(), [&](const DocLineItem& l) { return l.itemId == item.id; });
    if (it == cart_.end()) {
        cart_.push_back(newLine(item));
        return;
    }
    // The new quantity decides the rate again. With a wholesale minimum of 2, the first unit
    // enters at the sale price and the second moves both units to the wholesale price.
    const double qty = it->qty + 1;
    *it = GstCalculator::calculateLine(it->copyWith({.qty = qty, .rate = rateFor(item, qty, firm())}), false,
                                       item.salePriceIncludesTax);
}

void PosModel::changeQty(std::size_t index, int delta) {
    if (index >= cart_.size()) return;
    DocLineItem& line = cart_[index];
    const double qty = line.qty + delta;
    // Stepping down from 1 removes the line. The reference into the cart is invalid after the
    // erase, so the method must return here.
    if (qty <= 0) {
        cart_.erase(cart_.begin() + std::ptrdiff_t(index));
        return;
    }
    const auto item = backend_.itemById(line.itemId);
    // Going back below the wholesale minimum restores the sale price. If the item is no longer on
    // file, the line keeps the rate it has.
    const double rate = item ? rateFor(*item, qty, firm()) : line.rate;
    line = GstCalculator::calculateLine(line.copyWith({.qty = qty, .rate = rate}), false,
                                        item && item->salePriceIncludesTax);
}

PosModel::EntryResult PosModel::enterSearch() {
    const QString text = search_.trimmed();
    if (text.isEmpty()) return EntryResult::nothing;
    // An exact code goes before the visible list and is looked up among all items, so a scan works
    // whatever category is selected. The search is then cleared, ready for the next scan.
    if (const auto item = codes_.find(backend_.items(), text)) {
        addItem(*item);
        search_.clear();
        return EntryResult::addedByCode;
    }
    const auto visible = visibleItems();
    if (visible.empty()) return EntryResult::nothing;
    // The search text stays in this case, so pressing enter again adds another unit of the same
    // item.
    addItem(*visible.front());
    return EntryResult::addedFirstVisible;
}

double PosModel::cartUnits() const {
    double units = 0;
    // Counts units, not lines: quantities of 2 and 3 give 5.
    for (const auto& line : cart_) units += line.qty;
    return units;
}

// ---- Held carts

void PosModel::hold() {
    if (cart_.empty()) return;
    // Only the lines are put aside; customer, discount and payment mode stay as they are.
    held_.push_back(cart_);
    cart_.clear();
}

void PosModel::resumeHeld() {
    if (held_.empty()) return;
    // The current cart joins the back before the front is taken, so repeated calls rotate through
    // all carts. With A and B held and C open, A opens and B and C wait.
    if (!cart_.empty()) held_.push_back(cart_);
    cart_ = held_.front();
    held_.pop_front();
}

// ---- Payment

bool PosModel::readable(const QString& text) { return text.trimmed().isEmpty() || NumberText::read(text).has_value(); }

double PosModel::extraDiscount() const { return NumberText::readOr(discountText); }

BusinessDocument PosModel::assemble(const FirmProfile& firm) const {
    const auto customer = chosenCustomer();
    BusinessDocument doc;
    doc.firmId = firm.id;
    doc.docType = DocType::posBill;
    doc.date = AppClock::now();
    doc.partyId = customer ? customer->id : QString();
    doc.partyName = customer ? customer->name : walkInCustomer;
    doc.partyPhone = customer ? customer->phone : QString();
    // Without a customer the firm's own state stands in, in line with a bill that is always
    // intra-state.
    doc.partyState = customer ? customer->state : firm.state;
    doc.placeOfSupply = firm.stateCode + QStringLiteral("-") + firm.state;
    doc.isInterState = false;
    doc.items = cart_;
    doc.extraDiscount = extraDiscount();
    doc.paymentMode = posPayModeName(payMode);
    // The first account on file receives the money of any mode but cash. With none on file the id
    // stays empty, and checkout decides whether that is a reason to refuse.
    if (payMode != PosPayMode::cash) {
        const auto accounts = backend_.bankAccounts();
        if (!accounts.empty()) doc.bankAccountId = accounts.front()->id;
    }
    if (payMode == PosPayMode::split) {
        doc.splitPayments.insert(QStringLiteral("Cash"), NumberText::readOr(splitCashText));
        doc.splitPayments.insert(QStringLiteral("UPI"), NumberText::readOr(splitUpiText));
    }
    return doc;
}

BusinessDocument PosModel::computedBill() const {
    const FirmProfile firm = this->firm();
    // The bill is paid in full: what it is paid with is the grand total the store will keep.
    BusinessDocument doc = GstCalculator::recalculateDocument(assemble(firm), firm);
    // The grand total exists only after the first recalculation, and the second one brings the
    // figures that depend on the paid amount up to date.
    doc.paidAmount = doc.grandTotal;
    doc.status = QStringLiteral("paid");
    return GstCalculator::recalculateDocument(doc, firm);
}

QString PosModel::upiLink() const { return GstCalculator::buildUpiLink(firm(), QStringLiteral("POS"), payable()); }

std::optional<QString> PosModel::splitProblem() const {
    if (payMode != PosPayMode::split) return std::nullopt;
    const double cash = NumberText::readOr(splitCashText);
    const double upi = NumberText::readOr(splitUpiText);
    // Checked apart from the sum, since cash of 150 and UPI of -50 would add up to a payable of
    // 100.
    if (cash < 0 || upi < 0) return splitNegativeMessage;
    const double due = payable();
    const double given = Money::roundPaise(cash + upi);
    // Half a paisa of tolerance absorbs floating-point noise but no real difference: for a payable
    // of 118, 50 and 68 pass, while 50 and 67.99 are refused.
    if (std::fabs(given - due) < 0.005) return std::nullopt;
    return QStringLiteral("Cash and UPI amounts add up to ") + AppFormatters::currency(given) +
           QStringLiteral("; they must add up to the payable ") + AppFormatters::currency(due) + QStringLiteral(".");
}

// ---- Checkout

PosCheckoutOutcome PosModel::checkout() {
    PosCheckoutOutcome outcome;
    // Returns the untouched outcome, so a second press during a checkout cannot store the bill
    // twice.
    if (checkingOut_ || cart_.empty()) return outcome;
    if (!backend_.mayBill()) {
        outcome.kind = PosCheckoutOutcome::Kind::refused;
        outcome.message = noBillingMessage;
        return outcome;
    }
    if (const auto problem = splitProblem()) {
        outcome.kind = PosCheckoutOutcome::Kind::refused;
        outcome.message = *problem;
        return outcome;
    }
    BusinessDocument bill = computedBill();
    // In a split only the UPI part goes to a bank. The key must match the one assemble uses, or
    // the part would read as 0.
    const double nonCash =
        payMode == PosPayMode::split ? bill.splitPayments.value(QStringLiteral("UPI"), 0.0) : bill.grandTotal;
    if (CashAndBank::needsBankAccount(bill.paymentMode, nonCash, !backend_.bankAccounts().empty())) {
        outcome.kind = PosCheckoutOutcome::Kind::refused;
        outcome.message = CashAndBank::needsBankAccountMessage;
        outcome.offerBankAccount = true;
        return outcome;
    }
    // Raised only after the last refusal, so a refused bill can be corrected and tried again. It
    // is still set on return.
    checkingOut_ = true;
    bill.id = IdSource::millis(QStringLiteral("pos_"));
    // Taking a number advances the firm's series, so it waits until nothing can refuse the bill
    // any more; otherwise each refusal would leave a gap.
    bill.docNumber = backend_.allocateDocNumber(DocType::posBill);
    const BusinessDocument stored = backend_.saveDocument(bill);

    // The next customer starts afresh; who is served and how they pay usually stay, the split
    // amounts too (a split that no longer adds up to the next bill is refused, never recorded).
    cart_.clear();
    discountText = QStringLiteral("0");

    outcome.kind = PosCheckoutOutcome::Kind::saved;
    // Number and total come from the stored document, which the store may have recalculated.
    outcome.message = QStringLiteral("POS Receipt ") + stored.docNumber + QStringLiteral(" saved (") +
                      AppFormatters::currency(stored.grandTotal) + QStringLiteral(")");
    outcome.stored = stored;
    return outcome;
}
