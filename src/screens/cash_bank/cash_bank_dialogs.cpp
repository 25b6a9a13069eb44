/*
 * Builds the pop-up money forms: a scrolling column of fields above a fixed row holding Cancel and
 * the save button. Each open function makes its form as a shared object and hands the field
 * builders raw pointers into it, so typing writes straight into the form and nothing is copied
 * back on save. Fields come first, then setSave, then present, because setSave closes the column,
 * links the last field to the buttons and sets the first focus and height. A press of save runs
 * the form's own save, and its outcome decides whether the dialog closes, shows hints or does
 * nothing.
 */
#include "screens/cash_bank/cash_bank_dialogs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/app_icon.h"

namespace {
QLabel* fieldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(AppTheme::font(12.5, 700));
    label->setProperty("tone", "muted");
    return label;
}

// Qt does not restyle a widget when a dynamic property changes, so the style is taken off and put
// back to make rules on "tone" apply again.
void setTone(QWidget* w, const char* tone) {
    // Skips the costly restyle on keystrokes that leave the tone as it was. A property never set
    // reads as an empty string, so clearing an untouched field stops here too.
    if (w->property("tone").toString() == QLatin1String(tone)) return;
    w->setProperty("tone", tone);
    w->style()->unpolish(w);
    w->style()->polish(w);
}
}  // namespace

MoneyFormDialog::MoneyFormDialog(QWidget* context, const QString& objectName, const QString& title,
                                 const QString& saveLabel)
    : ModalOverlay(context, Placement::Centre) {
    setObjectName(objectName);
    setPadding(0);
    setPanelWidth(panelWidth);

    // The fields scroll in here while the buttons stay outside, so they remain in reach when the
    // window is too low for the whole form.
    auto* scroll = new QScrollArea(panel());
    scroll->setFrameShape(QFrame::NoFrame);
    // Makes the body follow the viewport's width; with the horizontal bar off, a body of fixed
    // width could be cut off with no way to reach the rest.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent because setWidget below hands it to the scroll area, which then owns
    // it and every field put on it.
    auto* body = new QWidget;
    form_ = new QVBoxLayout(body);
    form_->setContentsMargins(24, 22, 24, 12);
    form_->setSpacing(12);

    auto* header = new QHBoxLayout;
    auto* heading = new QLabel(title, body);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    heading->setFont(AppTheme::font(18, 800));
    heading->setWordWrap(true);
    heading->setTextFormat(Qt::PlainText);  // the EMI title carries the loan's name
    header->addWidget(heading, 1);
    auto* close = new QPushButton(body);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setProperty("variant", "text");
    close->setIcon(AppIcons::icon(AppIcon::Close, AppPalette::muted(this), 20));
    close->setToolTip(QStringLiteral("Close"));
    close->setAccessibleName(QStringLiteral("Close"));
    // Push buttons in a dialog are auto-default unless told otherwise, and could take the Enter
    // key from the save button.
    close->setAutoDefault(false);
    // Keeps the cross out of the Tab chain; Cancel does the same job from the keyboard.
    close->setFocusPolicy(Qt::NoFocus);
    header->addWidget(close, 0, Qt::AlignTop);
    form_->addLayout(header);
    scroll->setWidget(body);
    content()->setSpacing(0);
    content()->addWidget(scroll, 1);

    auto* actions = new QHBoxLayout;
    // fitHeight adds this row's height to that of the fields, so it needs the pointer later.
    actions_ = actions;
    actions->setContentsMargins(24, 8, 24, 20);
    actions->setSpacing(10);
    actions->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), panel());
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setProperty("variant", "text");
    cancel->setAutoDefault(false);
    actions->addWidget(cancel);
    save_ = new QPushButton(saveLabel, panel());
    save_->setObjectName(QStringLiteral("saveButton"));
    save_->setProperty("variant", "filled");
    // Enter in a text field presses this button, so a form can be filled and saved from the
    // keyboard.
    save_->setDefault(true);
    save_->setMinimumHeight(38);
    actions->addWidget(save_);
    content()->addLayout(actions);

    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save_, &QPushButton::clicked, this, &MoneyFormDialog::save);
}

// Call once, after the last field is added. The field handlers and required_ hold bare pointers
// into the form, so `keep` must own whatever they point at for as long as the dialog lives.
void MoneyFormDialog::setSave(std::function<FormSave()> save, std::shared_ptr<void> keep) {
    onSave_ = std::move(save);
    // The form's type is dropped here, but a shared_ptr remembers how to delete what it was made
    // from, so the right destructor still runs.
    keep_ = std::move(keep);
    // Takes up spare height at the bottom, so the fields stay together at the top.
    form_->addStretch();
    // Tab runs through the fields, then Cancel and the save button.
    if (lastFocus_) setTabOrder(lastFocus_, findChild<QPushButton*>(QStringLiteral("cancelButton")));
    // Both lookups go by object name, so renaming "cancelButton" in the constructor would break
    // the Tab order here.
    setTabOrder(findChild<QPushButton*>(QStringLiteral("cancelButton")), save_);
    if (firstField_) firstField_->setFocus();
    fitHeight();
}

// Runs the form and acts on its answer: Refused shows the hints of blank required fields and keeps
// the dialog open, Ignored changes nothing, Saved closes it.
void MoneyFormDialog::save() {
    if (saved_ || !onSave_) return;
    const FormSave outcome = onSave_();
    if (outcome == FormSave::Refused) {
        // A blank field that must be filled in says so; a number that does not read already does.
        for (const Required& r : required_) r.hint->setVisible(r.text->trimmed().isEmpty());
        // Hints shown or hidden just now change how tall the fields are.
        fitHeight();
    }
    if (outcome != FormSave::Saved) return;
    // Set before accept, so code that hears of the closing already gets true from saved().
    saved_ = true;
    save_->setEnabled(false);
    accept();
}

namespace {
// Chains each field behind the one added before it, which makes the order of the add calls the Tab
// order. The pointers come in by reference because they are the dialog's own members, updated
// here.
void track(QWidget*& first, QWidget*& last, QWidget* field, QWidget* dialog) {
    if (!first) first = field;
    if (last) QWidget::setTabOrder(last, field);
    last = field;
    (void)dialog;
}
}  // namespace

// `target` gives the starting text and receives every edit, so it must outlive the dialog. `into`
// is either form() or a row from addSideBySide. A non-empty `missing` makes the field one that
// must be filled in.
QLineEdit* MoneyFormDialog::addText(QBoxLayout* into, const QString& objectName, const QString& label, QString* target,
                                    const QString& missing) {
    auto* body = form_->parentWidget();
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* field = new QLineEdit(*target, body);
    field->setObjectName(objectName);
    field->setAccessibleName(label);
    column->addWidget(fieldLabel(label, body));
    column->addWidget(field);
    QLabel* hint = nullptr;
    if (!missing.isEmpty()) {
        hint = new QLabel(missing, body);
        hint->setObjectName(objectName + QStringLiteral("Hint"));
        hint->setProperty("tone", "error");
        hint->setWordWrap(true);
        hint->setVisible(false);
        column->addWidget(hint);
        // save() later reads the text through this pointer and shows the hint if it is blank. It
        // relies on the handler below keeping the target current.
        required_.push_back({target, hint});
    }
    // In a shared row, a neighbour showing its hint makes the row taller; the stretch keeps this
    // field at the top, level with the others.
    column->addStretch();
    // In a row, the equal factor 1 shares the width among the columns; in the form's own column, 0
    // leaves the field at its natural height.
    into->addLayout(column, into == form_ ? 0 : 1);
    // Typing can take the hint away but not bring it up, so nobody is told off before pressing
    // save. Spaces alone do not clear it, matching the trimmed test in save().
    connect(field, &QLineEdit::textChanged, this, [this, target, hint](const QString& t) {
        *target = t;
        if (hint && hint->isVisible() && !t.trimmed().isEmpty()) {
            hint->hide();
            fitHeight();
        }
    });
    track(firstField_, lastFocus_, field, this);
    return field;
}

// Unlike addText, this judges the text at each edit through NumberInput::unreadable. Empty text
// counts as fine there, since the fallback stands in for it.
QLineEdit* MoneyFormDialog::addNumber(QBoxLayout* into, const QString& objectName, const QString& label,
                                      NumberInput* target) {
    auto* body = form_->parentWidget();
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* field = new QLineEdit(target->text, body);
    field->setObjectName(objectName);
    field->setAccessibleName(label);
    // Only suggests a keyboard to an input method; it does not filter what is typed, so the check
    // in the handler is still needed.
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // wholeOnly is looked at once, here, so it must be set before the field is added.
    auto* hint = new QLabel(target->wholeOnly ? QStringLiteral("Enter a whole number, such as 24")
                                              : QStringLiteral("Enter a number, such as 1500 or 1500.50"),
                            body);
    hint->setObjectName(objectName + QStringLiteral("Hint"));
    hint->setProperty("tone", "error");
    hint->setWordWrap(true);
    hint->setVisible(false);
    column->addWidget(fieldLabel(label, body));
    column->addWidget(field);
    column->addWidget(hint);
    column->addStretch();
    into->addLayout(column, into == form_ ? 0 : 1);
    connect(field, &QLineEdit::textChanged, this, [this, target, field, hint](const QString& t) {
        // Must come before the check, which reads the target's text. With wholeOnly set, "24.5"
        // brings up the hint and "24" takes it away.
        target->text = t;
        const bool bad = target->unreadable();
        hint->setVisible(bad);
        setTone(field, bad ? "error" : "");
        fitHeight();
    });
    track(firstField_, lastFocus_, field, this);
    return field;
}

// Each entry shows its text and carries its value as item data; the value is what ends up in
// `target`.
QComboBox* MoneyFormDialog::addChoice(QBoxLayout* into, const QString& objectName, const QString& label,
                                      const ChoiceList& choices, QString* target) {
    auto* body = form_->parentWidget();
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* box = new QComboBox(body);
    box->setObjectName(objectName);
    box->setAccessibleName(label);
    // Sizes the box by the minimum length below rather than by its longest entry, so a long
    // account or party name cannot push the panel wider.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(8);
    for (const auto& [text, value] : choices) box->addItem(text, value);
    // A target found in no entry gives index -1, which leaves the box blank. This runs before the
    // connect below, so setting the start does not write to the target.
    box->setCurrentIndex(box->findData(*target));
    column->addWidget(fieldLabel(label, body));
    column->addWidget(box);
    column->addStretch();
    into->addLayout(column, into == form_ ? 0 : 1);
    // An index of -1 means nothing is selected and is stored as an empty string.
    connect(box, &QComboBox::currentIndexChanged, this,
            [box, target](int at) { *target = at >= 0 ? box->itemData(at).toString() : QString(); });
    track(firstField_, lastFocus_, box, this);
    return box;
}

// The buttons sit in an exclusive group, so checking one unchecks the other. If the starting
// target matches no value, none is checked and the target keeps what it had.
void MoneyFormDialog::addTwoWay(const QString& objectName, const ChoiceList& choices, QString* target) {
    auto* body = form_->parentWidget();
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    // The group is not a widget and no layout owns it; the dialog as parent deletes it.
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (const auto& [text, value] : choices) {
        auto* b = new QPushButton(text, body);
        // The value becomes part of the name, for example "adjustType_add", so changing a saved
        // value also renames its button.
        b->setObjectName(objectName + QLatin1Char('_') + value);
        b->setProperty("variant", "chip");
        b->setCheckable(true);
        b->setAutoDefault(false);
        b->setChecked(value == *target);
        group->addButton(b);
        row->addWidget(b);
        // One click fires this twice, off for the old button and on for the new. Only the "on"
        // call writes, so the order of the two does not matter.
        connect(b, &QPushButton::toggled, this, [target, value](bool on) {
            if (on) *target = value;
        });
        track(firstField_, lastFocus_, b, this);
    }
    row->addStretch();
    form_->addLayout(row);
}

// The row takes its place in the form at once, so fields added to it later still appear here and
// not at the end.
QHBoxLayout* MoneyFormDialog::addSideBySide() {
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    form_->addLayout(row);
    return row;
}

// Works out the height the panel needs at its present width. It has to run again whenever a hint
// appears or goes, since hidden labels take no room in the layout.
void MoneyFormDialog::fitHeight() {
    auto* body = form_->parentWidget();
    QWidget* win = parentWidget() ? parentWidget()->window() : nullptr;
    // Before the dialog is on screen its own width means nothing yet, so the context's window
    // stands in; with no context, the fallback yields exactly panelWidth.
    const int windowWidth = isVisible() ? width() : (win ? win->width() : panelWidth + 32);
    // A window 1000 wide gives min(480, 968) = 480, one of 400 gives 368, and one of 200 gives
    // 168, raised to 200.
    const int w = std::max(200, std::min(panelWidth, windowWidth - 32));
    // The heading and hints wrap, so a narrower panel needs more lines; the plain size hint would
    // not know about that width.
    const int bodyHeight = form_->hasHeightForWidth() ? form_->heightForWidth(w) : body->sizeHint().height();
    setPanelHeight(bodyHeight + actions_->sizeHint().height() + 8);
}

// A new width can wrap the texts differently, so the height is worked out again after the base
// class has handled the event. form_ is null until the constructor makes the column.
void MoneyFormDialog::resizeEvent(QResizeEvent* event) {
    ModalOverlay::resizeEvent(event);
    if (form_) fitHeight();
}

// ---- The six dialogs

namespace CashBankDialogs {

// The function returns while the dialog is still open, so the form cannot live on the stack; the
// shared pointer moves into the dialog through setSave.
MoneyFormDialog* openAddBank(QWidget* context, std::shared_ptr<CashBankBackend> backend) {
    auto form = std::make_shared<BankAccountForm>();
    auto* d = new MoneyFormDialog(context, QStringLiteral("addBankDialog"), QStringLiteral("Add Bank Account"),
                                  QStringLiteral("Save Account"));
    d->addText(d->form(), QStringLiteral("accountNameField"), QStringLiteral("Account Display Name *"), &form->accountName,
               QStringLiteral("Enter a name for the account, such as \"SBI Current\""));
    d->addText(d->form(), QStringLiteral("bankNameField"), QStringLiteral("Bank Name"), &form->bankName);
    auto* numbers = d->addSideBySide();
    d->addText(numbers, QStringLiteral("accountNumberField"), QStringLiteral("Account Number"), &form->accountNumber);
    d->addText(numbers, QStringLiteral("ifscField"), QStringLiteral("IFSC Code"), &form->ifscCode);
    auto* upi = d->addSideBySide();
    d->addText(upi, QStringLiteral("upiField"), QStringLiteral("UPI ID"), &form->upiId);
    d->addNumber(upi, QStringLiteral("openingBalanceField"), QStringLiteral("Opening Bal ₹"), &form->openingBalance);
    // The closure owns both the form and the backend, so a late press of save still finds them.
    d->setSave([form, backend] { return form->save(*backend); }, form);
    d->present();
    return d;
}

// Returns null when there is no bank account, so callers must test the result. The drawer would
// then be the only entry, and a transfer needs two different accounts.
MoneyFormDialog* openTransfer(QWidget* context, std::shared_ptr<CashBankBackend> backend) {
    if (backend->bankAccounts().empty()) return nullptr;
    auto form = std::make_shared<TransferForm>(*backend);
    auto* d = new MoneyFormDialog(context, QStringLiteral("transferDialog"),
                                  QStringLiteral("Cash Deposit / Withdrawal / Bank Transfer"), QStringLiteral("Transfer"));
    auto* sides = d->addSideBySide();
    // Both boxes offer the same list and do not restrict each other; TransferForm::valid refuses
    // the same account on both sides.
    d->addChoice(sides, QStringLiteral("fromAccountChoice"), QStringLiteral("From Account"), form->accounts,
                 &form->fromAccountId);
    d->addChoice(sides, QStringLiteral("toAccountChoice"), QStringLiteral("To Account"), form->accounts,
                 &form->toAccountId);
    d->addNumber(d->form(), QStringLiteral("amountField"), QStringLiteral("Amount ₹"), &form->amount);
    d->addText(d->form(), QStringLiteral("referenceField"), QStringLiteral("Reference / Notes"), &form->reference);
    d->setSave([form, backend] { return form->save(*backend); }, form);
    d->present();
    return d;
}

MoneyFormDialog* openCashAdjust(QWidget* context, std::shared_ptr<CashBankBackend> backend) {
    auto form = std::make_shared<CashAdjustForm>();
    auto* d = new MoneyFormDialog(context, QStringLiteral("cashAdjustDialog"), QStringLiteral("Adjust Cash in Hand"),
                                  QStringLiteral("Apply"));
    // The second string of each pair is what reaches the backend. CashAdjustForm starts with
    // "add", so the first button opens checked.
    d->addTwoWay(QStringLiteral("adjustType"),
                 {{QStringLiteral("Add Cash"), QStringLiteral("add")}, {QStringLiteral("Reduce Cash"), QStringLiteral("reduce")}},
                 &form->type);
    d->addNumber(d->form(), QStringLiteral("amountField"), QStringLiteral("Amount ₹"), &form->amount);
    d->addText(d->form(), QStringLiteral("descriptionField"), QStringLiteral("Description"), &form->description);
    d->setSave([form, backend] { return form->save(*backend); }, form);
    d->present();
    return d;
}

MoneyFormDialog* openAddCheque(QWidget* context, std::shared_ptr<CashBankBackend> backend) {
    auto form = std::make_shared<ChequeForm>(*backend);
    auto* d = new MoneyFormDialog(context, QStringLiteral("chequeDialog"), QStringLiteral("Record Cheque / PDC"),
                                  QStringLiteral("Save Cheque"));
    d->addTwoWay(QStringLiteral("chequeDirection"),
                 {{QStringLiteral("Received"), QStringLiteral("received")}, {QStringLiteral("Issued"), QStringLiteral("issued")}},
                 &form->direction);
    // Without parties the box is empty and partyId stays empty, which ChequeForm::build accepts.
    d->addChoice(d->form(), QStringLiteral("partyChoice"), QStringLiteral("Party"), form->parties, &form->partyId);
    d->addText(d->form(), QStringLiteral("chequeNoField"), QStringLiteral("Cheque No. *"), &form->chequeNo,
               QStringLiteral("Enter the cheque number"));
    d->addText(d->form(), QStringLiteral("bankNameField"), QStringLiteral("Bank Name"), &form->bankName);
    d->addNumber(d->form(), QStringLiteral("amountField"), QStringLiteral("Amount ₹"), &form->amount);
    d->setSave([form, backend] { return form->save(*backend); }, form);
    d->present();
    return d;
}

MoneyFormDialog* openAddLoan(QWidget* context, std::shared_ptr<CashBankBackend> backend) {
    auto form = std::make_shared<LoanForm>();
    auto* d = new MoneyFormDialog(context, QStringLiteral("loanDialog"), QStringLiteral("Add Business Loan Account"),
                                  QStringLiteral("Save Loan"));
    d->addText(d->form(), QStringLiteral("loanNameField"), QStringLiteral("Loan Name *"), &form->accountName,
               QStringLiteral("Enter a name for the loan"));
    d->addText(d->form(), QStringLiteral("lenderField"), QStringLiteral("Bank / Lender"), &form->lenderName);
    // Three fields in one row, each a third of the width. The months input is marked whole-only by
    // LoanForm, which is why it gets the whole-number hint.
    auto* terms = d->addSideBySide();
    d->addNumber(terms, QStringLiteral("principalField"), QStringLiteral("Principal ₹"), &form->principal);
    d->addNumber(terms, QStringLiteral("rateField"), QStringLiteral("Interest % p.a."), &form->rate);
    d->addNumber(terms, QStringLiteral("monthsField"), QStringLiteral("Months"), &form->months);
    d->setSave([form, backend] { return form->save(*backend); }, form);
    d->present();
    return d;
}

// `loan` is read only during this call: the form copies its id and name and works out the
// proposal, so the dialog holds no reference to it.
MoneyFormDialog* openRecordEmi(QWidget* context, std::shared_ptr<CashBankBackend> backend, const LoanAccount& loan) {
    auto form = std::make_shared<EmiForm>(*backend, loan);
    auto* d = new MoneyFormDialog(context, QStringLiteral("emiDialog"), form->title(), QStringLiteral("Record EMI"));
    auto* parts = d->addSideBySide();
    d->addNumber(parts, QStringLiteral("principalField"), QStringLiteral("Principal ₹"), &form->principal);
    d->addNumber(parts, QStringLiteral("interestField"), QStringLiteral("Interest ₹"), &form->interest);
    d->addChoice(d->form(), QStringLiteral("bankChoice"), QStringLiteral("Pay From Bank"), form->bankAccounts,
                 &form->bankAccountId);
    d->setSave([form, backend] { return form->save(*backend); }, form);
    d->present();
    return d;
}

}  // namespace CashBankDialogs
