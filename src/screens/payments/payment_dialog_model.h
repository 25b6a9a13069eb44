#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "screens/payments/payment_backend.h"
#include "utils/date_time.h"
#include "utils/ordered_map.h"

// One open document offered for allocation, as its tick row shows it.
struct OpenDocRow {
    RecordPtr<BusinessDocument> document;
    QString title;     // "INV-0101 • 05/03/26"
    QString subtitle;  // "Total: ₹1,000.00 | Due: ₹600.00", and what the payment will settle of it
    bool ticked = false;
};

// The outcome of one press of the save button.
struct PaymentSaveOutcome {
    enum class Kind { ignored, refused, saved };
    Kind kind = Kind::ignored;
    QString message;  // why it was refused
    bool offerBankAccount = false;  // refused for want of a bank account: offer to add one
    RecordPtr<PaymentRecord> stored;
};

// The payment dialog's decisions without a screen: the starting values, the open documents of
// the chosen party, their allocation and the request that is recorded. The amount is held as
// typed and read through NumberText wherever it counts.
class PaymentDialogModel {
public:
    static inline const QString invalidMessage = QStringLiteral("Select a party and valid amount");
    static const QStringList& paymentModes();  // "Cash", "UPI", "Bank Transfer", "Card", "Cheque"

    PaymentDialogModel(PaymentBackend& backend, const QString& paymentType,
                       const std::optional<BusinessDocument>& initialDoc = std::nullopt,
                       const std::optional<QString>& initialPartyId = std::nullopt);

    PaymentBackend& backend() const { return backend_; }
    const QString& paymentType() const { return paymentType_; }
    // Any type but "payment_in" pays out.
    bool isIn() const { return paymentType_ == QLatin1String("payment_in"); }
    QString title() const;
    QString subtitle() const;
    QString saveLabel() const;

    // ---- Party
    const std::optional<QString>& partyId() const { return partyId_; }
    // Clears every allocation; the amount stays as typed.
    void selectParty(const QString& id);
    // "Current Balance: ₹1,200.00 To Receive"; none when the chosen party is not on file.
    std::optional<QString> balanceLine() const;

    // ---- Amount, date, mode, bank, reference, notes
    QString amountText;
    // The typed amount, or nothing when it is no finite number.
    std::optional<double> amount() const;
    // The amount as Auto-Link and saving count it: 0 for text that does not parse.
    double amountOrZero() const { return amount().value_or(0); }
    // Text is typed but is no number: the field says so.
    bool amountUnreadable() const;
    DateTime date;
    QString mode = QStringLiteral("UPI");
    QString bankAccountId;
    QString reference;
    QString notes;
    bool showsBankChoice() const { return mode != QLatin1String("Cash"); }
    QString referenceLabel() const;

    // ---- Allocation
    // The chosen party's documents with something due that settle in this direction, newest first.
    const std::vector<RecordPtr<BusinessDocument>>& openDocs() const { return openDocs_; }
    std::vector<OpenDocRow> openDocRows() const;
    QString openDocsHeading() const;  // "Link to Open Invoices (2)"
    // The shares asked for, in the order they were given.
    const OrderedMap<QString, double>& allocations() const { return allocations_; }
    // Spreads the amount over the open documents from the newest down; the amount stays.
    void autoAllocate();
    // Ticking asks for the whole balance and sets the amount to the sum asked; unticking
    // drops the share and leaves the amount.
    void setTicked(const QString& docId, bool ticked);
    bool isTicked(const QString& docId) const;
    // What the store will settle with this amount: each share within what is left of the
    // payment and the document's balance, in the order asked.
    OrderedMap<QString, double> plannedAllocation() const;
    // "Settles ₹900.00 of 2 documents · ₹100.00 on account"; none while nothing is asked.
    std::optional<QString> allocationSummary() const;

    // ---- Save
    // Ignored while a save is under way; refused without a party or an amount above 0;
    // otherwise records the payment. The save stays under way until `finishSave`.
    PaymentSaveOutcome save();
    bool isSaving() const { return saving_; }
    void finishSave() { saving_ = false; }

    // Reads the store again (after a change elsewhere); the allocation keeps the documents still open.
    void refresh();

private:
    void loadOpenDocs();
    RecordPtr<BusinessDocument> findDocument(const QString& id) const;

    PaymentBackend& backend_;
    QString paymentType_;
    std::optional<QString> partyId_;
    std::optional<BusinessDocument> initialDoc_;
    std::vector<RecordPtr<BusinessDocument>> openDocs_;
    OrderedMap<QString, double> allocations_;
    bool saving_ = false;
};
