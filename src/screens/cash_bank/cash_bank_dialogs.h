#pragma once
#include <vector>
#include <functional>
#include <memory>

#include "screens/cash_bank/cash_bank_forms.h"
#include "widgets/modal_overlay.h"

class QBoxLayout;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The frame the six money dialogs share: a title, the fields in order, "Cancel" and the save
// button. The save runs the dialog's form once; the dialog closes after a save and stays open,
// with what was typed, when the form refuses.
class MoneyFormDialog : public ModalOverlay {
    Q_OBJECT
public:
    static constexpr int panelWidth = 480;

    MoneyFormDialog(QWidget* context, const QString& objectName, const QString& title, const QString& saveLabel);

    QPushButton* saveButton() const { return save_; }
    // Presses the save button.
    void save();
    // True after the form went to the store.
    bool saved() const { return saved_; }

    // Building the fields, in the order they are shown.
    QVBoxLayout* form() const { return form_; }
    // A text field; one that must be filled in gives `missing`, which it shows under itself when a
    // save is refused while it is blank.
    QLineEdit* addText(QBoxLayout* into, const QString& objectName, const QString& label, QString* target,
                       const QString& missing = {});
    // A number field with the hint shown while its text does not read.
    QLineEdit* addNumber(QBoxLayout* into, const QString& objectName, const QString& label, NumberInput* target);
    QComboBox* addChoice(QBoxLayout* into, const QString& objectName, const QString& label, const ChoiceList& choices,
                         QString* target);
    // Two buttons of which one is chosen, filling `target` with the chosen value.
    void addTwoWay(const QString& objectName, const ChoiceList& choices, QString* target);
    QHBoxLayout* addSideBySide();

    // The form's save; kept by the dialog with whatever the form needs.
    void setSave(std::function<FormSave()> save, std::shared_ptr<void> keep);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitHeight();

    QVBoxLayout* form_ = nullptr;
    QPushButton* save_ = nullptr;
    QHBoxLayout* actions_ = nullptr;
    QWidget* firstField_ = nullptr;
    QWidget* lastFocus_ = nullptr;
    std::function<FormSave()> onSave_;
    std::shared_ptr<void> keep_;
    bool saved_ = false;
    struct Required {
        QString* text;
        QLabel* hint;
    };
    std::vector<Required> required_;
};

// The cash and bank screen's dialogs; each opens over `context` and returns at once. The backend
// is shared so a dialog outlives a screen closed under it.
namespace CashBankDialogs {
MoneyFormDialog* openAddBank(QWidget* context, std::shared_ptr<CashBankBackend> backend);
// Nothing opens while the firm has no bank account.
MoneyFormDialog* openTransfer(QWidget* context, std::shared_ptr<CashBankBackend> backend);
MoneyFormDialog* openCashAdjust(QWidget* context, std::shared_ptr<CashBankBackend> backend);
MoneyFormDialog* openAddCheque(QWidget* context, std::shared_ptr<CashBankBackend> backend);
MoneyFormDialog* openAddLoan(QWidget* context, std::shared_ptr<CashBankBackend> backend);
MoneyFormDialog* openRecordEmi(QWidget* context, std::shared_ptr<CashBankBackend> backend, const LoanAccount& loan);
}  // namespace CashBankDialogs
