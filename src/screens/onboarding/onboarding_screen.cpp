/*
 * Shows the first-run page: a banner, a card for bringing back earlier data and a card with the
 * business profile fields. buildUi() makes the widgets once; afterwards the two grids are only
 * rearranged when the scroll viewport's width, seen in eventFilter(), crosses a breakpoint.
 * Submitting runs validate(), gathers the fields in texts(), shapes them with
 * OnboardingForm::details() and passes the result to the store, while busy_ keeps a second run
 * out. Changes in the store come back through refresh(), which touches the buttons and leaves the
 * typed text alone.
 */
#include "screens/onboarding/onboarding_screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "screens/entry_points.h"
#include "state/app_store.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/app_icon.h"
#include "widgets/flow_layout.h"
#include "widgets/premium_card.h"

namespace {

constexpr int maxContentWidth = 680;
// Compared with the content width, which is the viewport less 40 of page margins: pairs stand side
// by side from a viewport of 560.
constexpr int pairBreakpoint = 520;
// Compared with the room inside the restore card, another 36 less than the content: its wide form
// starts at a viewport of 536.
constexpr int restoreBreakpoint = 460;

// fromRgba() takes the top byte as alpha; the QColor constructor for a plain QRgb value would
// ignore it.
QColor argb(quint32 v) { return QColor::fromRgba(v); }

// The welcome banner in the brand gradient.
class WelcomeBanner : public QWidget {
public:
    explicit WelcomeBanner(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("welcomeBanner"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(22, 22, 22, 22);
        column->setSpacing(14);
        auto* top = new QHBoxLayout;
        top->setSpacing(14);
        auto* mono = new QLabel(QStringLiteral("TA"), this);
        mono->setFixedSize(46, 46);
        mono->setAlignment(Qt::AlignCenter);
        mono->setFont(AppTheme::font(17, 900));
        mono->setStyleSheet(QStringLiteral("color: white; background: rgba(255,255,255,36); border: 1px solid"
                                           " rgba(231,196,114,140); border-radius: 13px;"));
        top->addWidget(mono);
        auto* words = new QVBoxLayout;
        words->setSpacing(2);
        auto* title = new QLabel(QStringLiteral("Welcome to Tamberlo"), this);
        title->setFont(AppTheme::font(22, 900));
        auto* line = new QLabel(QStringLiteral("Fresh Workspace • Add Your Own Data"), this);
        line->setFont(AppTheme::font(12.5, 700));
        title->setStyleSheet(QStringLiteral("color: white;"));
        line->setStyleSheet(QStringLiteral("color: #E7C472;"));
        words->addWidget(title);
        words->addWidget(line);
        top->addLayout(words, 1);
        column->addLayout(top);
        auto* text = new QLabel(QStringLiteral("Set up your business profile in 30 seconds. Your inventory, parties, "
                                               "invoices, and cash ledger start completely empty so you control every entry."),
                                this);
        text->setWordWrap(true);
        text->setFont(AppTheme::font(13.5));
        text->setStyleSheet(QStringLiteral("color: rgba(255,255,255,220);"));
        column->addWidget(text);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect());
        QLinearGradient g(r.topLeft(), r.bottomRight());
        g.setColorAt(0, argb(0xFF071121));
        g.setColorAt(0.5, argb(0xFF0C2D57));
        g.setColorAt(1, argb(0xFF0A847A));
        // Without this the default pen would draw an outline around the gradient.
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(r, PremiumCard::radius, PremiumCard::radius);
    }
};

// A field with its label above and its validation message below.
QWidget* labelled(const QString& label, QWidget* field, QLabel** message, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    auto* l = new QLabel(label, box);
    l->setFont(AppTheme::font(12, 700));
    l->setProperty("tone", "muted");
    column->addWidget(l);
    // lineEdit() and comboBox() return fields without a parent; from here the box owns the field
    // and deletes it.
    field->setParent(box);
    // The label is a separate widget with no buddy link, so assistive tools get the field's name
    // from here.
    field->setAccessibleName(label);
    column->addWidget(field);
    // Fields without a check pass null and get no message line. For the others the caller's
    // pointer is set to a hidden label owned by the box; while hidden it takes no room in the
    // column.
    if (message) {
        *message = new QLabel(box);
        (*message)->setProperty("tone", "error");
        (*message)->setFont(AppTheme::font(11.5, 600));
        (*message)->hide();
        column->addWidget(*message);
    }
    column->addStretch();
    return box;
}

// The field has no parent yet; it has to go through labelled(), which gives it one.
QLineEdit* lineEdit(const QString& objectName, const QString& hint) {
    auto* e = new QLineEdit;
    e->setObjectName(objectName);
    e->setPlaceholderText(hint);
    e->setMinimumHeight(40);
    return e;
}

QComboBox* comboBox(const QString& objectName, const QStringList& entries) {
    auto* c = new QComboBox;
    c->setObjectName(objectName);
    c->addItems(entries);
    c->setMinimumHeight(40);
    // The size hint comes from the 8 characters set below instead of the longest entry. Otherwise
    // a long business type could push the form wider than a narrow page, which has no horizontal
    // scroll bar.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(8);
    return c;
}

// A still picture of 32 by 32 device pixels at ratio 2, so all drawing below is in a 16 by 16
// space. The arc's rectangle is inset by 1, which leaves room for half of the 2 wide pen.
QPixmap progressRing() {
    QPixmap pm(32, 32);
    pm.setDevicePixelRatio(2);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    // Angles are in sixteenths of a degree, and negative spans run clockwise: the arc starts at 12
    // o'clock and covers 270 degrees to 9 o'clock, leaving the upper left quarter open.
    p.drawArc(QRectF(1, 1, 14, 14), 90 * 16, -270 * 16);
    return pm;
}

}  // namespace

OnboardingScreen::OnboardingScreen(AppStore& store, QWidget* parent) : QWidget(parent), store_(store) {
    setObjectName(QStringLiteral("onboardingScreen"));
    buildUi();
    connect(&store_, &AppStore::changed, this, &OnboardingScreen::refresh);
    // The store may already be syncing when the screen opens, so the buttons take their state now
    // instead of waiting for the next change. It has to follow buildUi(), which creates them.
    refresh();
}

void OnboardingScreen::buildUi() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Makes the page follow the viewport's width. With the horizontal bar switched off, whatever
    // did not fit would be cut off, which is why the grids fold at the breakpoints.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes from field to field; the scroll area around them is no stop of its own.
    scroll->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(scroll);

    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("onboardingPage"));
    auto* centre = new QHBoxLayout(page);
    centre->setContentsMargins(20, 20, 20, 20);
    content_ = new QWidget(page);
    content_->setMaximumWidth(maxContentWidth);
    centre->addStretch();
    // The stretch of 100 against spacers of 0 gives the content the whole width until it reaches
    // its maximum; what is left then goes to the two spacers and centres it.
    centre->addWidget(content_, 100);
    centre->addStretch();
    scroll->setWidget(page);
    // The breakpoints follow the room inside the scrolled page, so a scroll bar's width counts.
    viewport_ = scroll->viewport();
    viewport_->installEventFilter(this);

    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(new WelcomeBanner(content_));

    // Restore card.
    restoreCardBody_ = new QWidget;
    restoreGrid_ = new QGridLayout(restoreCardBody_);
    restoreGrid_->setContentsMargins(0, 0, 0, 0);
    restoreGrid_->setHorizontalSpacing(14);
    restoreGrid_->setVerticalSpacing(12);
    auto* restoreTexts = new QWidget(restoreCardBody_);
    auto* textColumn = new QVBoxLayout(restoreTexts);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(4);
    restoreTitle_ = new QLabel(restoreTexts);
    restoreTitle_->setObjectName(QStringLiteral("restoreTitle"));
    restoreTitle_->setFont(AppTheme::font(15, 800));
    restoreTitle_->setWordWrap(true);
    restoreText_ = new QLabel(restoreTexts);
    restoreText_->setObjectName(QStringLiteral("restoreText"));
    restoreText_->setProperty("tone", "muted");
    restoreText_->setWordWrap(true);
    restoreText_->setFont(AppTheme::font(12.5));
    textColumn->addWidget(restoreTitle_);
    textColumn->addWidget(restoreText_);
    // Not placed in the grid here: arrangeRestoreCard() at the end of buildUi() gives it its first
    // cell, and later calls move it.
    restoreButtons_ = new QWidget(restoreCardBody_);
    auto* buttonFlow = new FlowLayout(restoreButtons_, 8, 8);
    buttonFlow->setContentsMargins(0, 0, 0, 0);
    signIn_ = new QPushButton(QStringLiteral("Email Cloud Sign In"), restoreButtons_);
    signIn_->setObjectName(QStringLiteral("cloudSignIn"));
    signIn_->setProperty("variant", "filled");
    signIn_->setIcon(AppIcons::icon(AppIcon::Email, Qt::white, 18));
    restore_ = new QPushButton(QStringLiteral("Restore Backup File (.json)"), restoreButtons_);
    restore_->setObjectName(QStringLiteral("restoreBackup"));
    restore_->setProperty("variant", "outlined");
    restore_->setIcon(AppIcons::icon(AppIcon::FolderOpen, AppPalette::primaryAccent(this), 18));
    buttonFlow->addWidget(signIn_);
    buttonFlow->addWidget(restore_);
    restoreGrid_->addWidget(restoreTexts, 0, 0);
    column->addWidget(new PremiumCard(restoreCardBody_));
    connect(signIn_, &QPushButton::clicked, this, [this] { EntryPoints::showAuthDialog(this, store_); });
    connect(restore_, &QPushButton::clicked, this, [this] { EntryPoints::restoreBackupFromFile(this, store_, true); });

    // Form card.
    auto* form = new QWidget;
    auto* formColumn = new QVBoxLayout(form);
    formColumn->setContentsMargins(0, 0, 0, 0);
    formColumn->setSpacing(12);
    auto* title = new QLabel(QStringLiteral("Business Profile Setup"), form);
    title->setFont(AppTheme::font(17, 800));
    auto* note = new QLabel(QStringLiteral("All details & email can be edited anytime under Settings."), form);
    note->setProperty("tone", "muted");
    note->setFont(AppTheme::font(12.5));
    note->setWordWrap(true);
    formColumn->addWidget(title);
    formColumn->addWidget(note);
    formColumn->addSpacing(4);

    businessName_ = lineEdit(QStringLiteral("businessName"), QStringLiteral("e.g. Sri Lakshmi Enterprises"));
    businessType_ = comboBox(QStringLiteral("businessType"), OnboardingForm::businessTypes());
    ownerName_ = lineEdit(QStringLiteral("ownerName"), QStringLiteral("e.g. Nirav Ostel"));
    email_ = lineEdit(QStringLiteral("email"), QStringLiteral("owner@example.in"));
    phone_ = lineEdit(QStringLiteral("phone"), QStringLiteral("+91 98XXXXXXXX"));
    state_ = comboBox(QStringLiteral("state"), OnboardingForm::stateNames());
    gstin_ = lineEdit(QStringLiteral("gstin"), QStringLiteral("Leave blank if unregistered"));
    upi_ = lineEdit(QStringLiteral("upiId"), QStringLiteral("myshop@upi (for invoice QR)"));
    openingCash_ = lineEdit(QStringLiteral("openingCash"), QString());
    openingCash_->setText(QStringLiteral("0"));
    openingCash_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    address_ = lineEdit(QStringLiteral("address"), QStringLiteral("Street, City, Pincode"));

    // Each entry is one row when there is room, and the same order is kept when the fields are
    // stacked. labelled() also sets the three message pointers while this list is built, so they
    // must not be used before it.
    pairWidgets_ = {
        {labelled(QStringLiteral("Business / Shop Name *"), businessName_, &businessNameError_, form),
         labelled(QStringLiteral("Business Type"), businessType_, nullptr, form)},
        {labelled(QStringLiteral("Owner / Admin Name"), ownerName_, nullptr, form),
         labelled(QStringLiteral("Registered Email ID *"), email_, &emailError_, form)},
        {labelled(QStringLiteral("Phone / WhatsApp Number"), phone_, nullptr, form),
         labelled(QStringLiteral("State (Place of Supply)"), state_, nullptr, form)},
        {labelled(QStringLiteral("GSTIN (Optional)"), gstin_, nullptr, form),
         labelled(QStringLiteral("UPI ID (Optional)"), upi_, nullptr, form)},
        {labelled(QString::fromUtf8("Opening Cash in Drawer (₹)"), openingCash_, &openingCashError_, form),
         labelled(QStringLiteral("Shop / Billing Address"), address_, nullptr, form)},
    };
    businessNameError_->setObjectName(QStringLiteral("businessNameMessage"));
    emailError_->setObjectName(QStringLiteral("emailMessage"));
    openingCashError_->setObjectName(QStringLiteral("openingCashMessage"));
    email_->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    pairs_ = new QGridLayout;
    pairs_->setHorizontalSpacing(12);
    pairs_->setVerticalSpacing(12);
    formColumn->addLayout(pairs_);
    // First placement, as if the page were wide. It sets sideBySide_ too, so the first resize has
    // a true state to compare with and folds the form if needed.
    arrangePairs(true);

    submitError_ = new QLabel(form);
    submitError_->setObjectName(QStringLiteral("submitMessage"));
    submitError_->setProperty("tone", "error");
    submitError_->setWordWrap(true);
    submitError_->hide();
    formColumn->addWidget(submitError_);

    start_ = new QPushButton(QStringLiteral("Start Using Tamberlo"), form);
    start_->setObjectName(QStringLiteral("startUsing"));
    start_->setIcon(AppIcons::icon(AppIcon::Rocket, Qt::white, 18));
    start_->setMinimumHeight(46);
    // In a button's text "&&" shows one ampersand; a single one would mark a shortcut key.
    skip_ = new QPushButton(QStringLiteral("Skip Setup && Start with Empty Workspace"), form);
    skip_->setObjectName(QStringLiteral("skipSetup"));
    skip_->setProperty("variant", "text");
    formColumn->addSpacing(4);
    formColumn->addWidget(start_);
    formColumn->addWidget(skip_);
    column->addWidget(new PremiumCard(form));
    column->addStretch();

    connect(start_, &QPushButton::clicked, this, &OnboardingScreen::submit);
    connect(skip_, &QPushButton::clicked, this, [this] { store_.skipOnboarding(); });
    // textChanged also fires for setText(), so the state lookup covers text put in by code as well
    // as typing, including the upper-cased text written back below.
    connect(gstin_, &QLineEdit::textChanged, this, &OnboardingScreen::onGstinChanged);
    // Names take a capital at each word and the GSTIN capital letters, as they are typed.
    const auto capitalise = [](QLineEdit* field, QString (*rule)(const QString&)) {
        // textEdited fires for the user's edits only, so the setText() below does not call this
        // handler again.
        connect(field, &QLineEdit::textEdited, field, [field, rule](const QString& text) {
            const QString shaped = rule(text);
            // setText() clears the undo history and the selection, so text that is already in
            // shape is left alone.
            if (shaped == text) return;
            // setText() moves the cursor to the end. Since the rules keep the length, the old
            // position still marks the same place: a letter typed at the start of "hop" leaves the
            // cursor behind that letter.
            const int cursor = field->cursorPosition();
            field->setText(shaped);
            field->setCursorPosition(cursor);
        });
    };
    capitalise(businessName_, &OnboardingForm::capitalisedWords);
    capitalise(ownerName_, &OnboardingForm::capitalisedWords);
    capitalise(gstin_, &OnboardingForm::capitalisedLetters);
    connect(state_, &QComboBox::currentTextChanged, this, [this](const QString& s) {
        // An empty text means no entry is selected; the last real state is kept, so the details
        // sent to the store don't lose it.
        if (!s.isEmpty()) selectedState_ = s;
    });
    // A combo box starts on its first entry, so the preset state has to be selected. This comes
    // after the entries were added, as a name that is not in the list would change nothing.
    state_->setCurrentText(selectedState_);
    arrangeRestoreCard(true);
}

// Takes the focus on the first showing only. When the screen is hidden and shown again, the user's
// place in the form is not taken away.
void OnboardingScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (focusTaken_) return;
    focusTaken_ = true;
    businessName_->setFocus(Qt::OtherFocusReason);
}

void OnboardingScreen::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QWidget* holder = QApplication::focusWidget();
    // Other keys, and Enter while the focus is outside this screen, get the default handling.
    if (!enter || !holder || !isAncestorOf(holder)) return QWidget::keyPressEvent(event);
    // Fields pass Enter on to their parent: in any of them it is "Start Using", with the same checks and
    // messages. On a focused button Enter presses that button, as Space does.
    if (auto* button = qobject_cast<QAbstractButton*>(holder)) {
        // On a disabled button nothing is clicked, but Enter still ends here and does not turn
        // into a submit.
        if (button->isEnabled()) button->click();
    } else if (qobject_cast<QLineEdit*>(holder) || qobject_cast<QComboBox*>(holder)) {
        submit();
    } else {
        return QWidget::keyPressEvent(event);
    }
    // Accepting stops parent widgets from acting on the same Enter. No member is used at this
    // point, since the screen may be gone after submit() or a click.
    event->accept();
}

void OnboardingScreen::refresh() {
    // Only the button states follow the store; what the owner typed stays as it is.
    signIn_->setEnabled(!busy_ && !store_.isSyncing());
    restore_->setEnabled(!busy_);
    start_->setEnabled(!busy_);
    skip_->setEnabled(!busy_);
}

void OnboardingScreen::setBusy(bool busy) {
    // The flag is set before refresh(), which reads it to enable or disable the buttons.
    busy_ = busy;
    start_->setIcon(busy ? QIcon(progressRing()) : AppIcons::icon(AppIcon::Rocket, Qt::white, 18));
    refresh();
}

bool OnboardingScreen::eventFilter(QObject* watched, QEvent* event) {
    // The width comes from the event, which carries the viewport's new size. The event is then
    // passed on, so the viewport still handles its own resize.
    if (watched == viewport_ && event->type() == QEvent::Resize) arrangeFor(static_cast<QResizeEvent*>(event)->size().width());
    return QWidget::eventFilter(watched, event);
}

// The 40 is the page's left and right margin of 20 each. A viewport of 600 gives a content width
// of 560: pairs side by side, and 524 inside the restore card, so that is wide too. At 550 the
// content is 510, so the pairs stack, while 474 still keeps the restore card wide. At 500 both are
// narrow.
void OnboardingScreen::arrangeFor(int viewportWidth) {
    const int contentWidth = std::min(maxContentWidth, viewportWidth - 40);
    contentWidth_ = contentWidth;
    const bool side = contentWidth >= pairBreakpoint;
    // The grid is rebuilt only when the breakpoint is crossed, not at each step while a window
    // edge is dragged.
    if (side != sideBySide_) arrangePairs(side);
    // The card's own padding is inside its width.
    const bool wide = contentWidth - 36 >= restoreBreakpoint;
    if (wide != restoreWide_) arrangeRestoreCard(wide);
}

void OnboardingScreen::arrangePairs(bool sideBySide) {
    sideBySide_ = sideBySide;
    // All widgets leave the grid before the first goes back in, so old and new cells never mix.
    // removeWidget() does not delete a widget or change its parent, and it does nothing for one
    // not yet in the grid, as on the first call.
    for (const auto& [left, right] : pairWidgets_) {
        pairs_->removeWidget(left);
        pairs_->removeWidget(right);
    }
    for (int i = 0; i < pairWidgets_.size(); ++i) {
        const auto& [left, right] = pairWidgets_[i];
        if (sideBySide) {
            // Top alignment keeps both fields of a row level when only one of them shows a
            // message.
            pairs_->addWidget(left, i, 0, Qt::AlignTop);
            pairs_->addWidget(right, i, 1, Qt::AlignTop);
        } else {
            // Each pair takes two rows of the first column: the pair at index 1 lands in rows 2
            // and 3.
            pairs_->addWidget(left, 2 * i, 0, Qt::AlignTop);
            pairs_->addWidget(right, 2 * i + 1, 0, Qt::AlignTop);
        }
    }
    pairs_->setColumnStretch(0, 1);
    // The second column is empty when stacked; a stretch of 0 stops it from taking half the width.
    pairs_->setColumnStretch(1, sideBySide ? 1 : 0);
}

void OnboardingScreen::arrangeRestoreCard(bool wide) {
    restoreWide_ = wide;
    restoreTitle_->setText(wide ? QStringLiteral("Reinstalling or switching devices?")
                                : QStringLiteral("Reinstalling or moving from another device?"));
    restoreText_->setText(wide ? QStringLiteral("Restore your old Tamberlo backup from Supabase Cloud or a .json backup file.")
                               : QStringLiteral("Recover all your previous firms, items, parties & bills from Supabase "
                                                "Cloud or a saved .json file."));
    // The buttons may sit in the cell of the other arrangement, so they are taken out first. Wide
    // puts them to the right of the texts, narrow puts them below.
    restoreGrid_->removeWidget(restoreButtons_);
    if (wide) restoreGrid_->addWidget(restoreButtons_, 0, 1, Qt::AlignVCenter);
    else restoreGrid_->addWidget(restoreButtons_, 1, 0);
    restoreGrid_->setColumnStretch(0, 1);
    restoreGrid_->setColumnStretch(1, wide ? 1 : 0);
}

// A GSTIN that names a listed state replaces the state chosen by hand. One that is half typed or
// cleared changes nothing, so the last choice stands, and the user can still pick another state
// afterwards.
void OnboardingScreen::onGstinChanged(const QString& text) {
    if (const auto state = OnboardingForm::stateForGstin(text)) {
        selectedState_ = *state;
        state_->setCurrentText(*state);
    }
}

// Gives the fields as typed; trimming and conversion are left to OnboardingForm::details(). The
// tagline has no field on this form and comes from its member, and the state comes from
// selectedState_ instead of the combo box.
OnboardingForm::Texts OnboardingScreen::texts() const {
    OnboardingForm::Texts t;
    t.businessName = businessName_->text();
    t.tagline = tagline_;
    t.ownerName = ownerName_->text();
    t.email = email_->text();
    t.phone = phone_->text();
    t.address = address_->text();
    t.gstin = gstin_->text();
    t.upiId = upi_->text();
    t.openingCash = openingCash_->text();
    t.businessType = businessType_->currentText();
    t.state = selectedState_;
    return t;
}

// Runs all three checks before showing anything, so each wrong field gets its message in one go,
// and a field that passes loses its old one. With a bad email and a bad cash amount both messages
// appear and the focus goes to the email.
bool OnboardingScreen::validate() {
    const auto show = [](QLabel* label, const std::optional<QString>& error) {
        label->setText(error.value_or(QString()));
        label->setVisible(error.has_value());
    };
    const auto nameError = OnboardingForm::businessNameError(businessName_->text());
    const auto emailError = OnboardingForm::emailError(email_->text());
    const auto cashError = OnboardingForm::openingCashError(openingCash_->text());
    show(businessNameError_, nameError);
    show(emailError_, emailError);
    show(openingCashError_, cashError);
    // The keyboard goes to the first field to correct, so a refused Enter is followed by typing the fix.
    QLineEdit* first = nameError ? businessName_ : emailError ? email_ : cashError ? openingCash_ : nullptr;
    // A field that already has the focus keeps it undisturbed, and one that is not on screen is
    // not given it.
    if (first && first->isVisible() && !first->hasFocus()) first->setFocus(Qt::OtherFocusReason);
    return !nameError && !emailError && !cashError;
}

// Testing busy_ first means a submit that arrives during a running one neither validates again nor
// moves the focus. details() checks nothing itself, so validate() has to pass before it is called.
void OnboardingScreen::submit() {
    if (busy_ || !validate()) return;
    submitError_->hide();
    setBusy(true);
    // The store call may lead to this screen being deleted before it returns. The pointer then
    // turns null, and both the error path and the final setBusy() leave the members alone.
    QPointer<OnboardingScreen> self(this);
    try {
        store_.completeOnboarding(OnboardingForm::details(texts()));
    } catch (const std::exception& e) {
        // The form stays usable: the owner can try again or skip.
        if (self) {
            submitError_->setText(QStringLiteral("Could not save your business profile: ") + QString::fromUtf8(e.what()));
            submitError_->show();
        }
    }
    // Reached after success and after a caught failure alike, so a screen that still exists gets
    // its buttons and its icon back.
    if (self) setBusy(false);
}
