#pragma once
#include <QPointer>
#include <QWidget>
#include <vector>
#include <functional>
#include <memory>
#include <optional>

#include "screens/documents/document_editor_model.h"

class QBoxLayout;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class ElidedLabel;
class StatusPill;

// The full page in which a document of any kind is created or edited. It keeps view state
// only; the model makes every decision and the save is its one path to the store.
class CreateDocumentScreen : public QWidget {
    Q_OBJECT
public:
    using Result = std::function<void(const std::optional<BusinessDocument>&)>;
    // Shows the stored document's invoice preview over the editor and calls `closed` when the
    // preview has closed. Without one "Save & Print PDF" just saves.
    using Preview = std::function<void(QWidget* over, const BusinessDocument& stored, std::function<void()> closed)>;

    // Shows the editor as a page over `caller` and returns at once; `result` receives the saved
    // document, or nothing when the page is left otherwise.
    static CreateDocumentScreen* open(QWidget* caller, DocType docType, DocumentEditorBackend& backend,
                                      const std::optional<BusinessDocument>& existingDoc = std::nullopt,
                                      const std::optional<QString>& initialPartyId = std::nullopt, Result result = {},
                                      Preview preview = {});

    CreateDocumentScreen(DocumentEditorBackend& backend, DocType docType,
                         const std::optional<BusinessDocument>& existingDoc = std::nullopt,
                         const std::optional<QString>& initialPartyId = std::nullopt, Result result = {},
                         Preview preview = {}, QWidget* parent = nullptr);
    ~CreateDocumentScreen() override;

    DocumentEditorModel& model() { return *model_; }
    EditorLayout layoutNow() const { return layout_; }
    QString transientMessage() const;
    // Puts the keyboard on the form's first field, where work on a document starts.
    void takeKeyboard();
    // The editor's own window width, for a page that is not a top-level window in tests.
    void setWindowWidthForLayout(int width);
    // Presses one of the save buttons: `print` opens the preview after the save.
    void save(bool print);
    // Draws the page again from the model, after the model was changed directly.
    void rebuild();
    // Leaves the page without saving: at once when nothing was changed, else after asking.
    void leave();
    // The open "Discard this document?" question, if any.
    QWidget* discardQuestion() const { return discardQuestion_; }
    // Opens the "Add Bank Account" dialog over the page; offered when a payment needs an account.
    void setAddBankAccount(std::function<void(QWidget* over)> open) { addBankAccount_ = std::move(open); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    std::function<void(QWidget* over)> addBankAccount_;
    void buildHeader();
    void buildLines();
    void buildTransport();
    void buildSummary();
    void refreshComputed();
    void applyLayout();
    void fitForm();
    void showMessage(const QString& text);
    void finish(const std::optional<BusinessDocument>& stored);

    std::unique_ptr<DocumentEditorModel> model_;
    Result result_;
    Preview preview_;
    EditorLayout layout_;
    int windowWidthOverride_ = 0;
    bool finished_ = false;

    ElidedLabel* title_ = nullptr;
    QWidget* pillHost_ = nullptr;
    QComboBox* kindChoiceBar_ = nullptr;
    QWidget* wideActions_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* form_ = nullptr;
    QLabel* warning_ = nullptr;
    QWidget* headerCard_ = nullptr;
    QWidget* linesCard_ = nullptr;
    QWidget* transportCard_ = nullptr;
    QWidget* summaryCard_ = nullptr;
    QWidget* sidePanel_ = nullptr;
    QVBoxLayout* sideColumn_ = nullptr;
    QWidget* bottomBar_ = nullptr;
    QLabel* bottomCount_ = nullptr;
    QLabel* bottomTotal_ = nullptr;
    QLabel* message_ = nullptr;
    QList<QPushButton*> saveButtons_;
    std::vector<QLabel*> lineTotals_;
    std::vector<QLabel*> lineSubtitles_;
    std::vector<QLineEdit*> lineRates_;
    // The window this page covers: the page follows its size.
    QPointer<QWidget> covered_;
    void followWindow(QWidget* window);
    // The widgets Tab visits, in the order of the form, and the move to one of them.
    std::vector<QWidget*> tabStops() const;
    void focusStop(QWidget* stop, Qt::FocusReason reason);
    // The widget of this page that last held the focus, and the way back to it.
    QPointer<QWidget> lastFocus_;
    void takeFocusBack();
    // Rebuilds the summary after one of its buttons changed it, keeping the focus on that button.
    void refreshAfterSummaryAction(const QString& focusName);
    QVBoxLayout* summaryRows_ = nullptr;
    bool transportOpen_ = false;
    QPointer<QWidget> discardQuestion_;
    // A dialog of the page runs its own loop: the page neither saves nor closes under it.
    int dialogsOpen_ = 0;
    void askDiscard();
    void pickCatalog();
    void addCustomLine();
    // After a dialog of the lines card: the card was rebuilt, so its button of that name takes the focus.
    void focusLinesButton(const QString& name);
};
