#pragma once
#include <QPointer>

#include "widgets/modal_overlay.h"

class AppStore;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The cloud account dialog: signs in with an e-mail and password, creates an account, or sends a
// password-reset e-mail. It acts only through the store's cloud operations; a failure stays in
// the dialog's red line and the dialog stays open.
class SupabaseAuthDialog : public ModalOverlay {
    Q_OBJECT
public:
    enum class Mode { SignIn, SignUp };

    // Opens the dialog over `context`'s window and returns at once; its e-mail field starts with
    // the active firm's e-mail.
    static SupabaseAuthDialog* show(QWidget* context, AppStore& store, bool startOnSignUp = false);

    // Why the typed e-mail and password cannot be sent; empty when they can.
    static QString inputError(const QString& trimmedEmail, const QString& password);

    SupabaseAuthDialog(QWidget* context, AppStore& store, bool startOnSignUp);

    Mode mode() const { return mode_; }
    void setMode(Mode mode);
    bool isBusy() const { return busy_; }
    QString errorText() const;
    void submit();
    void forgotPassword();

private:
    void setBusy(bool busy);
    void setError(const QString& error);
    void refresh();
    // Shows a transient message under the window the dialog was opened from.
    void tell(const QString& text);

    AppStore& store_;
    QPointer<QWidget> context_;
    Mode mode_ = Mode::SignIn;
    bool busy_ = false;
    QLabel* title_ = nullptr;
    QPushButton* signInSegment_ = nullptr;
    QPushButton* signUpSegment_ = nullptr;
    QLineEdit* email_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLabel* error_ = nullptr;
    QPushButton* forgot_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* main_ = nullptr;
    QProgressBar* spinner_ = nullptr;
};
