#pragma once
#include <QAbstractListModel>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "screens/payments/payment_dialog_model.h"
#include "widgets/modal_overlay.h"

class AppStore;
class QComboBox;
class DateField;
class QLabel;
class QLayout;
class QLineEdit;
class QListView;
class QPushButton;
class QScrollArea;
class QWidget;

// The open documents of the chosen party as tick rows over the dialog's model.
class OpenDocListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit OpenDocListModel(PaymentDialogModel& model, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Reads the rows again after the allocation or the party changed.
    void reload();

signals:
    void ticked();

private:
    PaymentDialogModel& model_;
    std::vector<OpenDocRow> rows_;
};

// Records one payment in or out and links it to the party's open documents.
class PaymentDialog : public ModalOverlay {
    Q_OBJECT
public:
    // True after a save, false after "Cancel" or the close button, nothing when dismissed otherwise.
    using Result = std::function<void(std::optional<bool>)>;

    static constexpr int panelWidth = 560;

    // The direction's arrow in its colour: down-left for money received, up-right for money paid.
    static QIcon directionIcon(bool in, int size);

    // Opens the dialog over `context` on the store and returns at once.
    static PaymentDialog* show(QWidget* context, AppStore& store, const QString& paymentType,
                               const std::optional<BusinessDocument>& initialDoc = std::nullopt,
                               const std::optional<QString>& initialPartyId = std::nullopt, Result result = {});

    // The dialog over any backend; `owned` is deleted with the dialog when given.
    PaymentDialog(QWidget* context, PaymentBackend& backend, const QString& paymentType,
                  const std::optional<BusinessDocument>& initialDoc = std::nullopt,
                  const std::optional<QString>& initialPartyId = std::nullopt, Result result = {},
                  std::unique_ptr<PaymentBackend> owned = nullptr);
    ~PaymentDialog() override;

    PaymentDialogModel& model() { return *model_; }
    // Presses the save button.
    void save();
    // Puts the keyboard where the entry starts: the amount once a party is chosen, else the party.
    void takeKeyboard();
    // Reads the store again after a change made elsewhere.
    void refresh();
    // The last transient message shown, for tests.
    const QString& lastMessage() const { return lastMessage_; }
    // Opens the "Add Bank Account" dialog over this one; offered when the payment needs an account.
    void setAddBankAccount(std::function<void(QWidget* over)> open) { addBankAccount_ = std::move(open); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void redraw();
    void fitHeight();
    void finish(std::optional<bool> outcome);

    QPointer<QWidget> context_;
    std::unique_ptr<PaymentBackend> owned_;
    std::unique_ptr<PaymentDialogModel> model_;
    Result result_;
    bool finished_ = false;
    QString lastMessage_;
    std::function<void(QWidget* over)> addBankAccount_;

    QScrollArea* scroll_ = nullptr;
    QWidget* body_ = nullptr;
    QComboBox* party_ = nullptr;
    QLabel* balance_ = nullptr;
    QLineEdit* amount_ = nullptr;
    QLabel* amountHint_ = nullptr;
    DateField* date_ = nullptr;
    QComboBox* mode_ = nullptr;
    QWidget* bankBox_ = nullptr;
    QComboBox* bank_ = nullptr;
    QLabel* referenceLabel_ = nullptr;
    QLineEdit* reference_ = nullptr;
    QLineEdit* notes_ = nullptr;
    QWidget* docsBox_ = nullptr;
    QLabel* docsHeading_ = nullptr;
    QListView* docs_ = nullptr;
    OpenDocListModel* docsModel_ = nullptr;
    QLabel* summary_ = nullptr;
    QPushButton* save_ = nullptr;
    QLayout* actions_ = nullptr;
};
