#pragma once
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "screens/parties/party_editor_model.h"
#include "widgets/modal_overlay.h"

class AppStore;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Adds a party or edits one of the active firm. It returns at once; `onSaved` hears the id of
// the party saved, only while the dialog is still shown.
class PartyEditorDialog : public ModalOverlay {
    Q_OBJECT
public:
    using Saved = std::function<void(const QString& partyId)>;
    static constexpr int panelWidth = 620;

    static PartyEditorDialog* open(QWidget* context, AppStore& store, const std::optional<Party>& existing,
                                   Saved onSaved = {});
    PartyEditorDialog(QWidget* context, std::unique_ptr<PartiesBackend> backend, const std::optional<Party>& existing,
                      Saved onSaved = {});
    ~PartyEditorDialog() override;

    PartyEditorModel& model() { return *model_; }
    // Presses "Save Party".
    void save();

private:
    void build();
    void showNumberProblems();

    std::unique_ptr<PartiesBackend> backend_;
    std::unique_ptr<PartyEditorModel> model_;
    Saved onSaved_;

    QLineEdit* name_ = nullptr;
    QLineEdit* phone_ = nullptr;
    QLineEdit* email_ = nullptr;
    QComboBox* type_ = nullptr;
    QComboBox* group_ = nullptr;
    QLineEdit* gstin_ = nullptr;
    QComboBox* state_ = nullptr;
    QPlainTextEdit* address_ = nullptr;
    QLineEdit* opening_ = nullptr;
    QLineEdit* limit_ = nullptr;
    QLineEdit* days_ = nullptr;
    QLabel* numberProblem_ = nullptr;
    QPushButton* save_ = nullptr;
};
