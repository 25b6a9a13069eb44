/*
 * Declares a form widget that keeps its input fields, message labels and layout state as members,
 * with read accessors for the widgets and flags. Text entry is read back through texts(), while
 * selectedState_ and busy_ are kept separately as plain state. No destructor is declared, so
 * nothing here deletes the widgets behind the raw pointers.
 */
#pragma once
#include <QWidget>

#include "screens/onboarding/onboarding_form.h"

// Forward declarations are enough here because these types appear only as pointers and references.
// Code that calls methods on a returned widget has to include its Qt header itself.
class AppStore;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The first-run page: the firm's profile and opening cash, skip, cloud sign-in and restore.
// It never navigates by itself; the store's onboarding flag decides what the root view shows.
class OnboardingScreen : public QWidget {
    Q_OBJECT
public:
    // The store is kept by reference, so it must outlive the screen.
    explicit OnboardingScreen(AppStore& store, QWidget* parent = nullptr);

    OnboardingForm::Texts texts() const;
    bool busy() const { return busy_; }
    QString selectedState() const { return selectedState_; }

    // These accessors return the live child widgets, not copies, so a change made through one
    // shows in the form at once.
    QLineEdit* businessNameField() const { return businessName_; }
    QLineEdit* ownerNameField() const { return ownerName_; }
    QLineEdit* emailField() const { return email_; }
    QLineEdit* phoneField() const { return phone_; }
    QLineEdit* addressField() const { return address_; }
    QLineEdit* gstinField() const { return gstin_; }
    QLineEdit* upiField() const { return upi_; }
    QLineEdit* openingCashField() const { return openingCash_; }
    QComboBox* businessTypeBox() const { return businessType_; }
    QComboBox* stateBox() const { return state_; }
    QPushButton* startButton() const { return start_; }
    QPushButton* skipButton() const { return skip_; }
    QPushButton* signInButton() const { return signIn_; }
    QPushButton* restoreButton() const { return restore_; }
    QLabel* businessNameMessage() const { return businessNameError_; }
    QLabel* openingCashMessage() const { return openingCashError_; }
    QLabel* emailMessage() const { return emailError_; }
    bool pairsSideBySide() const { return sideBySide_; }
    bool restoreTextsBeside() const { return restoreWide_; }
    // The width the form's columns have: inside the scrolled page, its scroll bar and margins excluded.
    int contentWidth() const { return contentWidth_; }

    void submit();

protected:
    // The first field takes the keyboard the first time the page shows: the owner starts typing.
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Qt calls this only for objects on which the screen was installed as a filter; returning true
    // stops the event from reaching the watched object.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void refresh();
    void setBusy(bool busy);
    void arrangeFor(int viewportWidth);
    void arrangePairs(bool sideBySide);
    void arrangeRestoreCard(bool wide);
    void onGstinChanged(const QString& text);
    bool validate();

    AppStore& store_;
    QString tagline_ = OnboardingForm::defaultTagline;
    // This default is in place before the constructor body runs, so selectedState() has a value
    // before anything is picked.
    QString selectedState_ = OnboardingForm::defaultState;
    bool busy_ = false;
    bool sideBySide_ = true;
    bool restoreWide_ = true;
    int contentWidth_ = 0;
    QWidget* viewport_ = nullptr;

    QWidget* content_ = nullptr;
    QLineEdit* businessName_ = nullptr;
    QLineEdit* ownerName_ = nullptr;
    QLineEdit* email_ = nullptr;
    QLineEdit* phone_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLineEdit* gstin_ = nullptr;
    QLineEdit* upi_ = nullptr;
    QLineEdit* openingCash_ = nullptr;
    QComboBox* businessType_ = nullptr;
    QComboBox* state_ = nullptr;
    QLabel* businessNameError_ = nullptr;
    QLabel* openingCashError_ = nullptr;
    QLabel* emailError_ = nullptr;
    QLabel* submitError_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* skip_ = nullptr;
    QPushButton* signIn_ = nullptr;
    QPushButton* restore_ = nullptr;
    QGridLayout* pairs_ = nullptr;
    // The vector holds plain pointers: clearing it forgets the pairs but deletes no widget.
    QVector<QPair<QWidget*, QWidget*>> pairWidgets_;
    QWidget* restoreCardBody_ = nullptr;
    QLabel* restoreTitle_ = nullptr;
    QLabel* restoreText_ = nullptr;
    QGridLayout* restoreGrid_ = nullptr;
    QWidget* restoreButtons_ = nullptr;
    // Starts false, which lets the first show be told from later ones; Qt sends a show event again
    // after each hide.
    bool focusTaken_ = false;
};
