/*
 * Shows a party's values as a form and copies each edit into the model as it is typed, so the
 * model, not the widgets, holds what a save stores. Opening the dialog makes a backend over the
 * store, and the constructor creates the model on that backend and builds the form from it.
 * Widgets are filled first and connected afterwards, so filling them writes nothing back. A save
 * asks the model to store the party, reports its id to the caller and closes the dialog; a blank
 * name keeps the dialog open.
 */
#include "screens/parties/party_editor_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "screens/parties/app_store_parties_backend.h"
#include "theme/app_theme.h"

namespace {

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setProperty("tone", "muted");
    label->setFont(AppTheme::font(12, 600));
    return label;
}

// `name` is the object name, not the visible caption, which labelled() adds. The text is set
// before build() connects any signal, so this first fill triggers no handler.
QLineEdit* field(const QString& name, const QString& text, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setText(text);
    edit->setMinimumHeight(38);
    return edit;
}

// A caption over a control, with an optional hint under it.
QWidget* labelled(const QString& text, QWidget* control, QWidget* parent, const QString& hint = {}) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(caption(text, box));
    // Adding the control to this layout moves it from its first parent into `box`, so the grid
    // places the box and not the control itself.
    column->addWidget(control);
    if (!hint.isEmpty()) {
        auto* under = new QLabel(hint, box);
        under->setProperty("tone", "muted");
        under->setFont(AppTheme::font(11));
        column->addWidget(under);
    }
    return box;
}

}  // namespace

PartyEditorDialog* PartyEditorDialog::open(QWidget* context, AppStore& store, const std::optional<Party>& existing,
                                           Saved onSaved) {
    auto* dialog =
        new PartyEditorDialog(context, std::make_unique<AppStorePartiesBackend>(store), existing, std::move(onSaved));
    dialog->present();
    // build() has already asked for this focus; asking again after present() puts the cursor in
    // the name field once the dialog is up.
    dialog->name_->setFocus(Qt::OtherFocusReason);
    return dialog;
}

// `backend` must not be null, since the model is built on `*backend_`. The members are initialised
// in the order the class declares them, so `backend_` has to stay declared before `model_`.
PartyEditorDialog::PartyEditorDialog(QWidget* context, std::unique_ptr<PartiesBackend> backend,
                                     const std::optional<Party>& existing, Saved onSaved)
    : ModalOverlay(context, Placement::Centre), backend_(std::move(backend)),
      model_(std::make_unique<PartyEditorModel>(*backend_, existing)), onSaved_(std::move(onSaved)) {
    setObjectName(QStringLiteral("partyEditor"));
    setPanelWidth(panelWidth);
    build();
}

// Members are destroyed in reverse order of declaration, so the model goes before the backend it
// refers to.
PartyEditorDialog::~PartyEditorDialog() = default;

void PartyEditorDialog::build() {
    auto* root = content();
    root->setSpacing(12);
    auto* title = new QLabel(model_->title(), panel());
    title->setObjectName(QStringLiteral("partyEditorTitle"));
    // An edited party's name is part of the title; plain text keeps a name that contains markup
    // from being rendered as rich text.
    title->setTextFormat(Qt::PlainText);
    title->setFont(AppTheme::font(19, 800));
    root->addWidget(title);

    // Only the fields scroll: the title above and the buttons below sit directly in `root`, so
    // they stay in view on a short screen.
    auto* scroll = new QScrollArea(panel());
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 4, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);

    name_ = field(QStringLiteral("partyName"), model_->name, body);
    phone_ = field(QStringLiteral("partyPhone"), model_->phone, body);
    phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    email_ = field(QStringLiteral("partyEmail"), model_->email, body);
    email_->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    type_ = new QComboBox(body);
    type_->setObjectName(QStringLiteral("partyType"));
    // The label is what the user sees; the value travels as item data, which the handler further
    // down reads back into the model.
    for (const auto& t : PartyEditorModel::partyTypes()) type_->addItem(t.label, t.value);
    type_->setCurrentIndex(model_->typeIndex());
    group_ = new QComboBox(body);
    group_->setObjectName(QStringLiteral("partyGroup"));
    // Price groups have no separate stored value: the visible text is what the model keeps, hence
    // itemText() in the handler instead of itemData().
    group_->addItems(PartyEditorModel::priceGroups());
    group_->setCurrentIndex(model_->groupIndex());
    gstin_ = field(QStringLiteral("partyGstin"), model_->gstin, body);
    state_ = new QComboBox(body);
    state_->setObjectName(QStringLiteral("partyState"));
    for (const auto& s : PartyEditorModel::states()) state_->addItem(s.label, s.value);
    state_->setCurrentIndex(model_->stateIndex());
    state_->setMaxVisibleItems(12);
    // Long state names must not widen the dialog past a phone's width.
    for (auto* combo : {type_, group_, state_}) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(8);
        combo->setMinimumHeight(38);
    }
    address_ = new QPlainTextEdit(body);
    address_->setObjectName(QStringLiteral("partyAddress"));
    address_->setPlainText(model_->billingAddress);
    // Without this, Tab would insert a tab character here and the keyboard could not move on to
    // the opening balance.
    address_->setTabChangesFocus(true);
    // Two lines of text plus 22 pixels: with a line spacing of 16 the box is 54 high.
    address_->setFixedHeight(address_->fontMetrics().lineSpacing() * 2 + 22);
    opening_ = field(QStringLiteral("partyOpening"), model_->openingBalance, body);
    limit_ = field(QStringLiteral("partyCreditLimit"), model_->creditLimit, body);
    days_ = field(QStringLiteral("partyCreditDays"), model_->creditDays, body);
    // The hints only suggest a keyboard layout; they reject no text. Unreadable numbers are
    // therefore reported by showNumberProblems().
    for (auto* number : {opening_, limit_, days_}) number->setInputMethodHints(Qt::ImhFormattedNumbersOnly);

    // The grid has six columns so that rows can hold one field (span 6), two (3 + 3) or three (2 +
    // 2 + 2) and still line up.
    grid->addWidget(labelled(QStringLiteral("Party / Business Name *"), name_, body), 0, 0, 1, 6);
    grid->addWidget(labelled(QStringLiteral("Phone Number"), phone_, body), 1, 0, 1, 3);
    grid->addWidget(labelled(QStringLiteral("Email"), email_, body), 1, 3, 1, 3);
    grid->addWidget(labelled(QStringLiteral("Party Type"), type_, body), 2, 0, 1, 3);
    grid->addWidget(labelled(QStringLiteral("Pricing Group"), group_, body), 2, 3, 1, 3);
    grid->addWidget(labelled(QStringLiteral("GSTIN (Optional)"), gstin_, body), 3, 0, 1, 3);
    grid->addWidget(labelled(QStringLiteral("State"), state_, body), 3, 3, 1, 3);
    grid->addWidget(labelled(QStringLiteral("Billing Address"), address_, body), 4, 0, 1, 6);
    // The hint makes this box taller than its two neighbours; top alignment keeps the three inputs
    // level. By the hint's sign rule, -500 is an amount to pay and 500 one to receive.
    grid->addWidget(labelled(QString::fromUtf8("Opening Bal (₹)"), opening_, body, QStringLiteral("+ve Receive / -ve Pay")),
                    5, 0, 1, 2, Qt::AlignTop);
    grid->addWidget(labelled(QString::fromUtf8("Credit Limit (₹)"), limit_, body), 5, 2, 1, 2, Qt::AlignTop);
    grid->addWidget(labelled(QStringLiteral("Credit Days"), days_, body), 5, 4, 1, 2, Qt::AlignTop);
    numberProblem_ = new QLabel(body);
    numberProblem_->setObjectName(QStringLiteral("partyNumberProblem"));
    numberProblem_->setProperty("tone", "error");
    numberProblem_->setWordWrap(true);
    numberProblem_->setFont(AppTheme::font(12, 600));
    numberProblem_->hide();
    grid->addWidget(numberProblem_, 6, 0, 1, 6);
    // The empty row 7 takes the spare height, so the fields above stay together instead of
    // spreading out.
    grid->setRowStretch(7, 1);
    scroll->setWidget(body);
    root->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), panel());
    cancel->setObjectName(QStringLiteral("partyCancel"));
    cancel->setProperty("variant", "text");
    cancel->setMinimumHeight(40);
    // QDialog would otherwise make Cancel the default button while it has the focus, and Enter
    // would then discard the edits.
    cancel->setAutoDefault(false);
    save_ = new QPushButton(QStringLiteral("Save Party"), panel());
    save_->setObjectName(QStringLiteral("partySave"));
    save_->setProperty("variant", "filled");
    save_->setMinimumHeight(40);
    save_->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(save_);
    root->addLayout(buttons);

    // Connect only after the fields are filled. Otherwise filling in a stored GSTIN would run its
    // handler and could replace the party's stored state before the user typed anything.
    connect(name_, &QLineEdit::textChanged, this, [this](const QString& t) { model_->name = t; });
    connect(phone_, &QLineEdit::textChanged, this, [this](const QString& t) { model_->phone = t; });
    connect(email_, &QLineEdit::textChanged, this, [this](const QString& t) { model_->email = t; });
    // `activated` fires on a user's choice, not on setCurrentIndex(), so moving a picker from code
    // leaves the model alone.
    connect(type_, &QComboBox::activated, this, [this](int i) { model_->type = type_->itemData(i).toString(); });
    connect(group_, &QComboBox::activated, this, [this](int i) { model_->group = group_->itemText(i); });
    connect(state_, &QComboBox::activated, this, [this](int i) { model_->state = state_->itemData(i).toString(); });
    // A GSTIN begins with its state's code, so one starting with 27 moves the picker to
    // Maharashtra. A text that names no state leaves the current choice; a state picked by hand
    // lasts until a later GSTIN edit names one.
    connect(gstin_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (model_->setGstin(t)) state_->setCurrentIndex(model_->stateIndex());
    });
    connect(address_, &QPlainTextEdit::textChanged, this, [this] { model_->billingAddress = address_->toPlainText(); });
    connect(opening_, &QLineEdit::textChanged, this, [this](const QString& t) {
        model_->openingBalance = t;
        showNumberProblems();
    });
    connect(limit_, &QLineEdit::textChanged, this, [this](const QString& t) {
        model_->creditLimit = t;
        showNumberProblems();
    });
    connect(days_, &QLineEdit::textChanged, this, [this](const QString& t) {
        model_->creditDays = t;
        showNumberProblems();
    });
    for (auto* edit : {name_, phone_, email_, gstin_, opening_, limit_, days_})
        connect(edit, &QLineEdit::returnPressed, this, &PartyEditorDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save_, &QPushButton::clicked, this, &PartyEditorDialog::save);

    // Each call puts its second widget right after its first, so the calls must follow the chain
    // from start to end. A new field needs its link here as well as its place in the grid.
    setTabOrder(name_, phone_);
    setTabOrder(phone_, email_);
    setTabOrder(email_, type_);
    setTabOrder(type_, group_);
    setTabOrder(group_, gstin_);
    setTabOrder(gstin_, state_);
    setTabOrder(state_, address_);
    setTabOrder(address_, opening_);
    setTabOrder(opening_, limit_);
    setTabOrder(limit_, days_);
    setTabOrder(days_, cancel);
    setTabOrder(cancel, save_);
    name_->setFocus(Qt::OtherFocusReason);
    setPanelHeight(640);
}

// Rechecks all three numbers, whichever changed, so the label shows the full current list. With
// "abc" as opening balance, 25000 as limit and 7.5 as days it shows two lines, one for the balance
// and one for the days. The messages are advice: they do not stop a save, which uses the fallback
// they name.
void PartyEditorDialog::showNumberProblems() {
    QStringList problems;
    const std::pair<const char*, std::optional<QString>> checks[] = {
        {"Opening Bal: ", PartyEditorModel::numberProblem(model_->openingBalance, false)},
        {"Credit Limit: ", PartyEditorModel::numberProblem(model_->creditLimit, false)},
        {"Credit Days: ", PartyEditorModel::numberProblem(model_->creditDays, true)}};
    for (const auto& [label, problem] : checks)
        if (problem) problems << QString::fromLatin1(label) + *problem;
    numberProblem_->setText(problems.join(QLatin1Char('\n')));
    numberProblem_->setVisible(!problems.isEmpty());
}

void PartyEditorDialog::save() {
    // One press of Enter can arrive both through returnPressed and through the default button;
    // this check drops a call that comes during or after a completed save.
    if (model_->isSaving() || model_->isDone()) return;
    save_->setEnabled(false);
    const auto result = model_->save();
    // Only a blank name leads here. The button has to be enabled again, or the user could not
    // retry after typing a name.
    if (result == PartyEditorModel::SaveResult::NothingToSave) {
        save_->setEnabled(true);
        name_->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Saved and SavedNotWritten both reach this point. The callback may be empty, and it runs
    // before accept(), while the dialog is still open.
    if (onSaved_) onSaved_(model_->savedId());
    accept();
}
