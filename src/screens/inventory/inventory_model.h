#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "screens/inventory/inventory_backend.h"
#include "utils/date_time.h"

// The outcome of one press of a dialog's save button.
enum class FormOutcome {
    ignored,  // a save is already under way
    refused,  // the dialog stays open without a word
    saved,
};

// The item editor's working values and the record it saves. Number fields hold their text as
// typed and are read through NumberText when saved; a field left as it was prepared keeps the
// stored value exactly, so opening an item and saving it untouched changes nothing.
class ItemEditorForm {
public:
    static const std::vector<double>& gstRates();  // 0, 5, 12, 18, 28
    static const QStringList& baseUnits();         // PCS, NOS, SET, YR
    static const QStringList& packUnits();         // BOX, CTN, BDL and the empty unit
    // A number shown in a field, as text that reads back as the same number.
    static QString numberText(double value);

    ItemEditorForm(InventoryBackend& backend, const std::optional<InventoryItem>& item = std::nullopt);

    bool isEdit() const { return original_.has_value(); }
    QString title() const;
    // Prices of an item on file change only for a member who may edit prices.
    bool pricesEditable() const;
    const std::optional<InventoryItem>& original() const { return original_; }

    bool isService = false;
    QString name, itemCode, barcode, hsnSac;
    QString category = QStringLiteral("General");
    double gstRate = 0;
    QString salePrice = QStringLiteral("100");
    QString wholesalePrice = QStringLiteral("85");
    QString purchasePrice = QStringLiteral("70");
    QString stock = QStringLiteral("25");
    QString alertLevel = QStringLiteral("5");
    QString rack = QStringLiteral("Rack A");
    QString baseUnit = QStringLiteral("PCS");
    QString packUnit = QStringLiteral("BOX");
    QString unitsPerPack = QStringLiteral("10");

    // The GST choice shown: the working rate when it is one of the five, else 0.
    double shownGstRate() const;
    // The labels of the number fields whose text is not a number: a save is refused until they read.
    // An empty field takes its fallback.
    QStringList unreadableFields() const;

    // The record a save stores now.
    InventoryItem assemble() const;
    // Ignored while a save is under way; refused for an empty name or a number field that does not
    // read; otherwise stores the record.
    // A save that went through stays under way: the dialog closes after it.
    FormOutcome save();
    bool isSaving() const { return saving_; }

private:
    struct Prepared {
        QString name, itemCode, barcode, hsnSac, category, rack;
        QString salePrice, wholesalePrice, purchasePrice, stock, alertLevel, unitsPerPack;
        bool isService = false;
    };
    QString keptText(const QString& typed, const QString& prepared, const QString& stored) const;
    double keptNumber(const QString& typed, const QString& prepared, double stored, double fallback) const;

    InventoryBackend& backend_;
    std::optional<InventoryItem> original_;
    Prepared prepared_;
    bool mayEditPrices_ = true;
    bool saving_ = false;
};

// The stock adjustment dialog's working values. The godown the dialog shows is the godown the
// adjustment applies to.
class StockAdjustForm {
public:
    static inline const QString defaultReason = QStringLiteral("New print batch received");

    struct Choice {
        QString id;
        QString label;
    };

    StockAdjustForm(InventoryBackend& backend, InventoryItem item);

    const InventoryItem& item() const { return item_; }
    QString title() const;
    QString sourceLabel() const;
    QString quantityLabel() const;
    bool isTransfer() const { return kind == QStringLiteral("transfer"); }

    QString kind = QStringLiteral("add");  // "add", "reduce" or "transfer"
    QString sourceId;
    QString targetId;
    QString quantity = QStringLiteral("5");
    QString reason = defaultReason;

    // The godowns to choose from: the firm's, or when it has none, the one stock entry used.
    std::vector<Choice> sourceChoices() const;
    std::vector<Choice> targetChoices() const;

    StockAdjustmentRequest request() const;
    // Why the adjustment as it stands would record a movement that cannot happen; none otherwise.
    std::optional<QString> problem() const;
    // Refused unless the quantity is a finite number above 0 (silently) and the movement can
    // happen (with `problem` to show under the form).
    FormOutcome apply();
    bool isSaving() const { return saving_; }

private:
    InventoryBackend& backend_;
    InventoryItem item_;
    RecordView<Godown> godowns_;
    bool saving_ = false;
};

// The batch and serial dialog's working values.
class BatchSerialForm {
public:
    // Dates the picker offers.
    static QDate firstDate() { return QDate(2020, 1, 1); }
    static QDate lastDate() { return QDate(2035, 1, 1); }

    BatchSerialForm(InventoryBackend& backend, InventoryItem item);

    const InventoryItem& item() const { return item_; }
    QString title() const;

    QString batchNo;
    QString batchQty = QStringLiteral("10");
    QString serials;
    DateTime expiryDate;
    // A date picked in the calendar, at midnight.
    void pickExpiry(const QDate& date);

    // The item with the new batch and serial units appended.
    InventoryItem assemble() const;
    // Saves even when nothing was appended.
    FormOutcome save();
    bool isSaving() const { return saving_; }

private:
    InventoryBackend& backend_;
    InventoryItem item_;
    bool saving_ = false;
};
