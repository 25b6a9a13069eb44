/*
 * Builds the cloud account dialog and runs its three requests: sign in, create an account, and
 * send a password reset. The controls follow two pieces of state, the mode and the busy flag;
 * their setters store the new value and then call refresh(), which redraws the controls from both.
 * A request first checks the typed input, clears the old error and goes busy, then hands the store
 * or its sync service a callback. The callback ends the busy state and either fills the red line
 * or leaves a message on the window behind. Signing in and creating an account close the dialog on
 * success; a reset leaves it open.
 */
#include "screens/settings/auth_dialog.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QVBoxLayout>

#include "screens/settings/backup_restore_flow.h"
#include "state/app_store.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/app_icon.h"
#include "widgets/message_bar.h"

namespace {
QLabel* fieldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(AppTheme::font(12.5, 700));
    label->setProperty("tone", "muted");
    return label;
}
}  // namespace

// Focus goes to the e-mail field even when the firm's address already fills it, so the address can
// be corrected before the password is typed.
SupabaseAuthDialog* SupabaseAuthDialog::show(QWidget* context, AppStore& store, bool startOnSignUp) {
    auto* dialog = new SupabaseAuthDialog(context, store, startOnSignUp);
    dialog->present();
    dialog->email_->setFocus();
    return dialog;
}

QString SupabaseAuthDialog::inputError(const QString& trimmedEmail, const QString& password) {
    static const QRegularExpression address(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    if (!address.match(trimmedEmail).hasMatch()) return QStringLiteral("Enter a valid email ID.");
    if (password.size() < 6) return QStringLiteral("Password must be at least 6 characters.");
    return {};
}

// Creates each control once and leaves whatever depends on the mode or the busy flag to refresh(),
// which therefore has to run last, when every pointer it uses is set. It reads the active firm's
// e-mail, so a firm must be active.
SupabaseAuthDialog::SupabaseAuthDialog(QWidget* context, AppStore& store, bool startOnSignUp)
    : ModalOverlay(context, Placement::Centre), store_(store), context_(context),
      mode_(startOnSignUp ? Mode::SignUp : Mode::SignIn) {
    setObjectName(QStringLiteral("authDialog"));
    setPanelWidth(460);
    auto* form = content();
    form->setSpacing(12);

    title_ = new QLabel(panel());
    title_->setObjectName(QStringLiteral("dialogTitle"));
    title_->setFont(AppTheme::font(18, 800));
    form->addWidget(title_);
    auto* intro = new QLabel(QStringLiteral("Works with ANY Email ID (Gmail, Yahoo, Outlook, or business domain). Enables "
                                            "live multi-device sync, online store orders & automatic reinstall restore."),
                             panel());
    intro->setWordWrap(true);
    intro->setProperty("tone", "muted");
    form->addWidget(intro);

    auto* segments = new QHBoxLayout;
    segments->setSpacing(8);
    // A button group is exclusive by default: checking one segment unchecks the other, and a click
    // on the checked one cannot leave both unchecked.
    auto* group = new QButtonGroup(this);
    signInSegment_ = new QPushButton(QStringLiteral("Sign In"), panel());
    signInSegment_->setObjectName(QStringLiteral("signInSegment"));
    signUpSegment_ = new QPushButton(QStringLiteral("Create Account"), panel());
    signUpSegment_->setObjectName(QStringLiteral("signUpSegment"));
    for (auto* b : {signInSegment_, signUpSegment_}) {
        b->setCheckable(true);
        b->setProperty("variant", "chip");
        // Push buttons in a dialog are auto-default unless told otherwise and would take over
        // Enter while focused; switching it off leaves that key to the submit button.
        b->setAutoDefault(false);
        group->addButton(b);
        segments->addWidget(b, 1);
    }
    form->addLayout(segments);

    const QColor iconColour = AppPalette::muted(this);
    form->addWidget(fieldLabel(QStringLiteral("Email ID *"), panel()));
    email_ = new QLineEdit(store.activeFirm()->email.trimmed(), panel());
    email_->setObjectName(QStringLiteral("emailField"));
    email_->setAccessibleName(QStringLiteral("Email ID"));
    email_->setPlaceholderText(QStringLiteral("owner@yourshop.in"));
    email_->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    email_->addAction(AppIcons::icon(AppIcon::Email, iconColour, 18), QLineEdit::LeadingPosition);
    form->addWidget(email_);
    form->addWidget(fieldLabel(QStringLiteral("Password * (min 6 characters)"), panel()));
    password_ = new QLineEdit(panel());
    password_->setObjectName(QStringLiteral("passwordField"));
    password_->setAccessibleName(QStringLiteral("Password"));
    password_->setEchoMode(QLineEdit::Password);
    password_->addAction(AppIcons::icon(AppIcon::Lock, iconColour, 18), QLineEdit::LeadingPosition);
    form->addWidget(password_);

    error_ = new QLabel(panel());
    error_->setObjectName(QStringLiteral("errorText"));
    error_->setProperty("tone", "error");
    error_->setWordWrap(true);
    error_->setTextFormat(Qt::PlainText);  // the backend's words
    error_->hide();
    form->addWidget(error_);

    forgot_ = new QPushButton(QStringLiteral("Forgot Password?"), panel());
    forgot_->setObjectName(QStringLiteral("forgotButton"));
    forgot_->setProperty("variant", "text");
    forgot_->setAutoDefault(false);
    form->addWidget(forgot_, 0, Qt::AlignRight);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(10);
    actions->addStretch();
    cancel_ = new QPushButton(QStringLiteral("Cancel"), panel());
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    cancel_->setProperty("variant", "text");
    cancel_->setAutoDefault(false);
    actions->addWidget(cancel_);
    // Created without text, because refresh() sets it for the mode and empties it while busy.
    main_ = new QPushButton(panel());
    main_->setObjectName(QStringLiteral("submitButton"));
    main_->setProperty("variant", "filled");
    main_->setDefault(true);
    // The minimum size keeps the button from shrinking when its text gives way to the spinner.
    main_->setMinimumSize(140, 38);
    auto* inside = new QHBoxLayout(main_);
    inside->setContentsMargins(24, 0, 24, 0);
    spinner_ = new QProgressBar(main_);
    spinner_->setObjectName(QStringLiteral("busyIndicator"));
    // A range of 0 to 0 makes the bar show endless motion instead of a percentage, as the length
    // of a request is not known.
    spinner_->setRange(0, 0);
    spinner_->setTextVisible(false);
    spinner_->setFixedHeight(6);
    spinner_->hide();
    inside->addWidget(spinner_);
    actions->addWidget(main_);
    form->addLayout(actions);

    // Without these calls Tab would follow the order of creation and stop at "Forgot Password?"
    // between the password and the Cancel button.
    setTabOrder(email_, password_);
    setTabOrder(password_, cancel_);
    setTabOrder(cancel_, main_);

    connect(signInSegment_, &QPushButton::clicked, this, [this] { setMode(Mode::SignIn); });
    connect(signUpSegment_, &QPushButton::clicked, this, [this] { setMode(Mode::SignUp); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(main_, &QPushButton::clicked, this, &SupabaseAuthDialog::submit);
    connect(forgot_, &QPushButton::clicked, this, &SupabaseAuthDialog::forgotPassword);
    // The same key press can also reach the default button; the busy check in submit() keeps that
    // from starting a second request while the first runs.
    connect(password_, &QLineEdit::returnPressed, this, &SupabaseAuthDialog::submit);
    refresh();
}

// Ignored during a request, so the mode cannot change under a callback that is still to come. The
// old error goes, as it belonged to the other form; the typed e-mail and password stay.
void SupabaseAuthDialog::setMode(Mode mode) {
    if (busy_) return;
    mode_ = mode;
    setError({});
    refresh();
}

// isHidden() looks at the label's own flag, so the answer is right even while the dialog itself is
// not on screen, when isVisible() would be false for every child.
QString SupabaseAuthDialog::errorText() const { return error_->isHidden() ? QString() : error_->text(); }

void SupabaseAuthDialog::setError(const QString& error) {
    error_->setText(error);
    error_->setVisible(!error.isEmpty());
}

void SupabaseAuthDialog::setBusy(bool busy) {
    busy_ = busy;
    refresh();
}

// Derives everything from mode_ and busy_ and keeps no state of its own, so repeated calls do no
// harm. A new control that depends on either value has to be set here as well, or it will go
// stale.
void SupabaseAuthDialog::refresh() {
    const bool signUp = mode_ == Mode::SignUp;
    title_->setText(signUp ? QStringLiteral("Create Tamberlo Cloud Account") : QStringLiteral("Sign In with Email"));
    signInSegment_->setChecked(!signUp);
    signUpSegment_->setChecked(signUp);
    signInSegment_->setEnabled(!busy_);
    signUpSegment_->setEnabled(!busy_);
    forgot_->setVisible(!signUp);
    forgot_->setEnabled(!busy_);
    cancel_->setEnabled(!busy_);
    main_->setEnabled(!busy_);
    main_->setText(busy_ ? QString() : signUp ? QStringLiteral("Create Account") : QStringLiteral("Sign In"));
    // The accessible name stays while the visible text is empty, so a screen reader can still name
    // the busy button.
    main_->setAccessibleName(signUp ? QStringLiteral("Create Account") : QStringLiteral("Sign In"));
    spinner_->setVisible(busy_);
}

// The message goes to the widget the dialog was opened from, since the dialog is often about to
// close. If that widget has been destroyed, the message is dropped.
void SupabaseAuthDialog::tell(const QString& text) {
    if (context_) MessageBar::showTransient(context_, text);
}

// Sends the typed values by the current mode. Only the e-mail is trimmed, because spaces may be
// part of a password.
void SupabaseAuthDialog::submit() {
    if (busy_) return;
    const QString email = email_->text().trimmed();
    const QString password = password_->text();
    if (const QString why = inputError(email, password); !why.isEmpty()) return setError(why);
    setError({});
    setBusy(true);
    // The dialog can be destroyed before the answer arrives. The callbacks hold this guarded
    // pointer and test it before they touch a member.
    QPointer<SupabaseAuthDialog> self(this);
    if (mode_ == Mode::SignUp) {
        store_.signUpSupabase(store_.activeFirm()->name, email, password, [self, email](SyncResult<bool> result) {
            if (!self) return;
            self->setBusy(false);
            if (!result.ok()) return self->setError(result.error->printed());
            // A true value means the account is live at once; false means the address must be
            // confirmed first. Both count as success and close the dialog.
            self->tell(*result.value ? QStringLiteral("Cloud account created & live sync started for ") + email + QStringLiteral("!")
                                     : QStringLiteral("Verification link sent to ") + email +
                                           QStringLiteral(". Confirm your email, then sign in."));
            self->accept();
        });
        return;
    }
    // Remembered before the request so the callback can tell whether this sign-in kept a new copy.
    // If the value was "a.json" and still is, no note is added; if it has become "b.json", the
    // note names it.
    const std::optional<QString> keptBefore = store_.lastSafetyBackup();
    store_.signInSupabase(email, password, [self, email, keptBefore](std::optional<SyncError> error) {
        if (!self) return;
        self->setBusy(false);
        if (error) return self->setError(error->printed());
        QString text = QStringLiteral("Signed in as ") + email + QStringLiteral("! Live cloud sync active.");
        // The cloud copy replaced what was here: say where that was kept.
        if (self->store_.lastSafetyBackup() != keptBefore) text += BackupRestoreFlow::keptNote(self->store_);
        self->tell(text);
        self->accept();
    });
}

// Needs no password, and asks only for an "@" in the address, a looser test than inputError().
void SupabaseAuthDialog::forgotPassword() {
    if (busy_) return;
    const QString email = email_->text().trimmed();
    if (!email.contains(QLatin1Char('@'))) return setError(QStringLiteral("Enter your email ID first."));
    setError({});
    setBusy(true);
    QPointer<SupabaseAuthDialog> self(this);
    // The reset is sent only once the sync service reports that it is initialised. The dialog
    // stays busy across both steps and may vanish during either, so each callback tests the
    // pointer again.
    store_.syncService().ensureInitialized([self, email] {
        if (!self) return;
        self->store_.syncService().sendPasswordReset(email, [self, email](std::optional<SyncError> error) {
            if (!self) return;
            self->setBusy(false);
            if (error) return self->setError(error->printed());
            self->tell(QStringLiteral("Password reset email sent to ") + email);
        });
    });
}
