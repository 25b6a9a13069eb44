#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "state/record_table.h"
#include "state/records.h"
#include "utils/date_time.h"

// What the document editor reads of the store and the two operations by which a save reaches
// it. The screen hands in the store; tests hand in a plain double.
class DocumentEditorBackend {
public:
    virtual ~DocumentEditorBackend() = default;
    virtual FirmProfile activeFirm() const = 0;
    virtual RecordView<Party> parties() const = 0;
    virtual RecordPtr<Party> partyById(const QString& id) const = 0;
    virtual double partyBalance(const QString& partyId) const = 0;
    virtual RecordView<InventoryItem> items() const = 0;
    virtual RecordPtr<InventoryItem> itemById(const QString& id) const = 0;
    virtual RecordView<Godown> godowns() const = 0;
    virtual RecordView<BankAccount> bankAccounts() const = 0;
    // Next number of the active firm's series for the kind; advances its counter.
    virtual QString allocateDocNumber(DocType type) = 0;
    // Stores (inserts or replaces by id) and returns the stored, recalculated document.
    virtual BusinessDocument saveDocument(const BusinessDocument& document) = 0;
};

// How the page arranges itself for the window and body widths it is given.
struct EditorLayout {
    static constexpr int wideWindow = 760;
    static constexpr int sidePanelBody = 980;
    static constexpr int fullWidthFieldsBody = 600;

    bool compactTitle = false;    // short label, lone tax pill, kind choice in the header card
    bool sidePanel = false;       // summary in a 340 wide panel on the right
    bool fullWidthFields = false; // party fields take the whole width

    static EditorLayout forWidths(int windowWidth, int bodyWidth);
};

// What the free-text line dialog collects.
struct CustomLineInput {
    QString description;
    QString hsnSac;
    QString qty = QStringLiteral("1");
    QString rate = QStringLiteral("100");
    double gstRate = 0;

    static CustomLineInput defaultsFor(DocType type);
};

// The outcome of one press of a save button.
struct SaveOutcome {
    enum class Kind { ignored, refused, saved };
    Kind kind = Kind::ignored;
    QString message;                      // why it was refused
    std::optional<BusinessDocument> stored;
    bool offerBankAccount = false;  // refused for want of a bank account: offer to add one
};

// The document editor's decisions without a screen: the defaults of a new document, the loading
// of a stored one, the pricing of lines, the summary and the assembly of what is saved. Text
// fields are held as typed; every number is read through NumberText when the document is built.
class DocumentEditorModel {
public:
    static inline const QString walkInName = QStringLiteral("Walk-in Reader");
    static inline const QString officeVendorName = QStringLiteral("Office Vendor");
    static inline const QString noLinesMessage = QStringLiteral("Please add at least one item line");
    static const std::vector<double>& offeredGstRates();  // 0, 5, 12, 18, 28
    static const QStringList& paymentModes();
    static const QStringList& recurringIntervals();

    DocumentEditorModel(DocumentEditorBackend& backend, DocType type,
                        const std::optional<BusinessDocument>& existingDoc = std::nullopt,
                        const std::optional<QString>& initialPartyId = std::nullopt);

    DocumentEditorBackend& backend() const { return backend_; }
    bool isEdit() const { return existing_.has_value(); }
    const std::optional<BusinessDocument>& existingDoc() const { return existing_; }
    QString title(bool compact) const;

    // ---- Header
    DocType docType() const { return docType_; }
    void setDocType(DocType type);  // new documents only
    const QString& docNumber() const { return docNumber_; }
    void setDocNumber(const QString& text) { docNumber_ = text; }
    const DateTime& date() const { return date_; }
    void setDate(const DateTime& value) { date_ = value; }
    const DateTime& dueDate() const { return dueDate_; }
    void setDueDate(const DateTime& value) { dueDate_ = value; }
    const std::optional<QString>& partyId() const { return partyId_; }
    void selectParty(const Party& party);
    void selectPartyById(const QString& id);
    QString billingName, partyPhone, partyGstin, partyAddress, expenseCategory;
    const QString& placeOfSupply() const { return placeOfSupply_; }
    void setPlaceOfSupply(const QString& stateName);
    bool isInterState() const;
    // Shown on narrow windows; the wide pill has the longer form.
    QString taxPill(bool compact) const;

    // ---- Lines
    const std::vector<DocLineItem>& lines() const { return lines_; }
    DocLineItem catalogLine(const InventoryItem& item) const;
    void addCatalogItem(const InventoryItem& item);
    // False (nothing added) for an empty description or amounts the line computation refuses.
    bool addCustomLine(const CustomLineInput& input);
    // A number field of a line. Text that does not read as a number leaves the line as it was,
    // marks the field, and keeps the document from being saved until it is mended.
    enum class LineField { qty, rate, discount };
    bool lineFieldInvalid(std::size_t index, LineField field) const;
    void setLineQty(std::size_t index, const QString& text);
    void setLineRate(std::size_t index, const QString& text);
    void setLineDiscount(std::size_t index, const QString& text);
    void setLineGstRate(std::size_t index, double rate);
    void setLineUnit(std::size_t index, const QString& unit);
    void removeLine(std::size_t index);
    bool showsUnitChoice(const DocLineItem& line) const;
    // The rates the GST choice offers for a line: the five, and the line's own when it is another.
    std::vector<double> gstChoicesFor(const DocLineItem& line) const;
    QString lineSubtitle(const DocLineItem& line) const;
    void recalculateAllLines();

    // ---- Summary, payment and transport
    QString extraDiscount = QStringLiteral("0");
    QString paidAmount = QStringLiteral("0");
    QString tcsPercent = QStringLiteral("0");
    QString tdsPercent = QStringLiteral("0");
    QString notes, terms, vehicleNo, transporterName, lrNumber, poNumber, eWayBillNo;
    QString paymentMode = QStringLiteral("Cash");
    QString bankAccountId;
    bool reverseCharge = false;
    bool isRecurring = false;
    QString recurringInterval = QStringLiteral("monthly");

    const std::vector<AdditionalCharge>& charges() const { return charges_; }
    void addCourierCharge();
    void removeCharge(std::size_t index);
    qint64 redeemPoints() const { return redeemPoints_; }
    bool showsLoyaltyRow() const;
    RecordPtr<Party> chosenParty() const;
    void toggleRedeem();
    bool showsPayment() const;
    QString paidLabel() const;
    void fillFullPayment();
    bool showsBankChoice() const;
    // Whether a typed summary or transport number does not read (an empty field counts as 0).
    static bool numberTextInvalid(const QString& text);
    // The fields whose text does not read as a number, named as the page labels them, in page order.
    QStringList invalidNumberFields() const;
    static inline const QString numberHint = QStringLiteral("Enter a number, like 1500.50");
    // Null when no warning is due.
    std::optional<QString> creditLimitWarning(const BusinessDocument& computed) const;

    // ---- Assembly and save
    BusinessDocument buildComputedDoc() const;
    // Ignored while a save is under way; refused without lines; otherwise numbers, assembles
    // and stores. The save stays under way until `finishSave`, so the page can keep further
    // presses away until it has shown the preview and closed.
    SaveOutcome save();
    bool isSaving() const { return saving_; }
    void finishSave() { saving_ = false; }
    // Whether anything of the form differs from what it opened with: leaving then asks first.
    bool isChanged() const { return formState() != opened_; }

private:
    // Everything the user can change, as one comparable text.
    std::string formState() const;
    BusinessDocument assemble(qint64 redeem) const;
    qint64 redeemablePoints(qint64 wanted) const;
    void replaceLine(std::size_t index, const DocLineItem& candidate);
    DocLineItem computed(const DocLineItem& line) const;

    DocumentEditorBackend& backend_;
    FirmProfile firm_;
    std::optional<BusinessDocument> existing_;
    DocType docType_;
    QString docNumber_;
    DateTime date_;
    DateTime dueDate_;
    std::optional<QString> partyId_;
    QString placeOfSupply_ = QStringLiteral("Andhra Pradesh");
    std::vector<DocLineItem> lines_;
    std::vector<AdditionalCharge> charges_;
    // Line fields whose last text did not read, by line position and field.
    std::vector<std::pair<std::size_t, LineField>> invalidLineFields_;
    void markLineField(std::size_t index, LineField field, bool invalid);
    qint64 redeemPoints_ = 0;
    bool saving_ = false;
    std::string opened_;
};
