#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "screens/parties/parties_backend.h"

// The party editor's working values and its save, without a widget. A new party starts from the
// firm's state and the usual credit terms; an edited one from its own values, which the save keeps
// where the dialog offers no field (PAN, notes, custom fields, loyalty points, creation time).
class PartyEditorModel {
public:
    struct Choice {
        QString label;
        QString value;
    };
    static const std::vector<Choice>& partyTypes();  // "Customer" "customer" ... "Customer & Supplier" "both"
    static const QStringList& priceGroups();         // "Retail" ... "Vendor"
    // Every state of the code table in table order, "27 - Maharashtra" with the name as value.
    static const std::vector<Choice>& states();
    static inline const QString defaultState = QStringLiteral("Andhra Pradesh");

    PartyEditorModel(PartiesBackend& backend, std::optional<Party> existing);

    bool isNew() const { return !existing_; }
    QString title() const;  // "Add New Party" or "Edit " + name

    QString name, phone, email, gstin, billingAddress;
    QString openingBalance, creditLimit, creditDays;
    QString type, group, state;

    // The entries the pickers start on: the stored choice when it is listed, else the default.
    int typeIndex() const;
    int groupIndex() const;
    int stateIndex() const;

    // A GSTIN naming a state switches the state to it; true when it did.
    bool setGstin(const QString& text);

    // Why a number field would not be read as typed (it then counts as its fallback), or nothing.
    static std::optional<QString> numberProblem(const QString& text, bool whole);

    // The record a save stores; nothing while the name is blank.
    std::optional<Party> build() const;

    enum class SaveResult { NothingToSave, Busy, Saved, SavedNotWritten };
    // Builds and stores the party once: while a save runs, and after one succeeded, further
    // presses do nothing. The saved party's id is in `savedId`.
    SaveResult save();
    bool isSaving() const { return saving_; }
    bool isDone() const { return done_; }
    const QString& savedId() const { return savedId_; }
    const std::optional<QString>& saveError() const { return saveError_; }

private:
    PartiesBackend& backend_;
    std::optional<Party> existing_;
    QString firmId_;
    bool saving_ = false;
    bool done_ = false;
    QString savedId_;
    std::optional<QString> saveError_;
};
