#pragma once
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

#include "screens/pos/pos_backend.h"
#include "state/item_code_index.h"

// How the customer pays at the counter.
enum class PosPayMode { upi, cash, card, split };
// "UPI", "Cash", "Card", "Split": the bill's payment mode and the choice's label.
QString posPayModeName(PosPayMode mode);
const std::vector<PosPayMode>& posPayModes();

// The outcome of one press of a checkout button.
struct PosCheckoutOutcome {
    enum class Kind { ignored, refused, saved };
    Kind kind = Kind::ignored;
    QString message;  // why it was refused, or what was saved
    std::optional<BusinessDocument> stored;
    bool offerBankAccount = false;  // refused for want of a bank account: offer to add one
};

// The point-of-sale counter without a screen: the catalogue filter, the scan and search entry,
// the cart with its pricing, held carts, the payment choice and the checkout into a POS bill.
// Text fields are held as typed and read through NumberText whenever a figure is needed.
class PosModel {
public:
    static inline const QString allCategories = QStringLiteral("All");
    static inline const QString walkInCustomer = QStringLiteral("Walk-in Customer");
    static inline const QString splitNegativeMessage = QStringLiteral("Split amounts cannot be negative.");
    static inline const QString noBillingMessage =
        QStringLiteral("Your staff role does not allow POS billing. Ask the owner to add this permission.");

    explicit PosModel(PosBackend& backend);

    PosBackend& backend() const { return backend_; }
    FirmProfile firm() const { return backend_.activeFirm(); }

    // ---- Catalogue
    const QString& search() const { return search_; }
    void setSearch(const QString& text) { search_ = text; }
    const QString& category() const { return category_; }
    void setCategory(const QString& category) { category_ = category; }
    // The active firm's items in stored order, narrowed by the category and the search text.
    std::vector<RecordPtr<InventoryItem>> visibleItems() const;
    // The distinct trimmed categories of the active firm's items, blanks left out, by character code.
    QStringList categories() const;
    std::size_t catalogueSize() const { return backend_.items().size(); }
    // The cart quantity of an item; 0 when it is not in the cart.
    double cartQtyOf(const QString& itemId) const;

    // ---- Customer
    // The active firm's customers, stored order.
    std::vector<RecordPtr<Party>> customers() const;
    const std::optional<QString>& customerId() const { return customerId_; }
    void setCustomerId(const std::optional<QString>& id) { customerId_ = id; }
    // The chosen customer while the id still names a party; null otherwise.
    RecordPtr<Party> chosenCustomer() const;

    // ---- Cart
    enum class EntryResult { nothing, addedByCode, addedFirstVisible };
    // Enter in the search field: an exact barcode or code of any of the active firm's items adds
    // it and empties the search; else the first visible item is added and the text stays.
    EntryResult enterSearch();
    void addItem(const InventoryItem& item);
    // Plus or minus one unit; a quantity that reaches 0 removes the line.
    void changeQty(std::size_t index, int delta);
    const std::vector<DocLineItem>& cart() const { return cart_; }
    double cartUnits() const;
    void clearCart() { cart_.clear(); }

    // ---- Held carts, oldest first
    std::size_t heldCount() const { return held_.size(); }
    const std::deque<std::vector<DocLineItem>>& heldCarts() const { return held_; }
    void hold();
    // Parks a non-empty cart at the back first, then takes the oldest held cart.
    void resumeHeld();

    // ---- Payment
    QString discountText = QStringLiteral("0");
    QString splitCashText = QStringLiteral("0");
    QString splitUpiText = QStringLiteral("0");
    PosPayMode payMode = PosPayMode::upi;
    double extraDiscount() const;
    // False when the text is neither blank nor a number; it then counts as 0.
    static bool readable(const QString& text);
    // The bill as it would be stored now, for the active firm, without its number.
    BusinessDocument computedBill() const;
    // What the customer is asked to pay: the bill's grand total.
    double payable() const { return computedBill().grandTotal; }
    QString upiLink() const;
    // Why the split cannot be taken as it stands; none when it can (or the mode is not split).
    std::optional<QString> splitProblem() const;

    // ---- Checkout
    // Ignored with an empty cart or while a checkout is under way; refused with a split that
    // does not add up; otherwise numbers and stores the bill, then starts the next one. The
    // checkout stays under way until `finishCheckout`, so the screen can keep presses away
    // until it has shown the receipt.
    PosCheckoutOutcome checkout();
    bool isCheckingOut() const { return checkingOut_; }
    bool mayBill() const { return backend_.mayBill(); }
    void finishCheckout() { checkingOut_ = false; }

private:
    DocLineItem newLine(const InventoryItem& item) const;
    double rateFor(const InventoryItem& item, double qty, const FirmProfile& firm) const;
    BusinessDocument assemble(const FirmProfile& firm) const;

    PosBackend& backend_;
    QString search_;
    QString category_ = allCategories;
    std::optional<QString> customerId_;
    QString walkInId_;  // the walk-in party the counter started on, if any
    std::vector<DocLineItem> cart_;
    std::deque<std::vector<DocLineItem>> held_;
    bool checkingOut_ = false;
    mutable ItemCodeIndex codes_;
};
