/*
 * Builds the root window: it creates the store, shows one page at a time and swaps that page when
 * the store's state calls for another kind. The store's change signal, the callbacks of its
 * opening, a stalled start and a right PIN lead to rebuild(), which sets the theme, works out the
 * page and then shows pending notices. While the data is opening, a timer runs checkStart(), which
 * refreshes the loading page or declares the start failed. The store must outlive the current
 * page, and the start clock must be set before the watch is restarted.
 */
#include "app/tamberlo_app.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "app/app_locale.h"
#include "app/app_store_services.h"
#include "app/system_theme.h"
#include "screens/onboarding/onboarding_screen.h"
#include "screens/shell/app_shell.h"
#include "state/app_store.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/app_icon.h"
#include "widgets/button_keys.h"
#include "widgets/focus_return.h"
#include "widgets/message_bar.h"
#include "widgets/wheel_guard.h"

namespace {

constexpr int themeFadeMs = 200;

// An indeterminate circular progress indicator.
class ProgressRing : public QWidget {
public:
    // Each tick turns the arc by 6 degrees, so a full turn takes 60 ticks of 16 ms, a little under
    // a second. The timer is a child of the ring and ends with it.
    explicit ProgressRing(QWidget* parent) : QWidget(parent) {
        setFixedSize(40, 40);
        auto* timer = new QTimer(this);
        timer->setInterval(16);
        connect(timer, &QTimer::timeout, this, [this] {
            angle_ = (angle_ + 6) % 360;
            update();
        });
        timer->start();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(AppPalette::primaryAccent(this), 4, Qt::SolidLine, Qt::RoundCap));
        // QPainter counts angles in sixteenths of a degree and anticlockwise, so the minus sign
        // makes the arc turn clockwise; it spans 100 degrees. The inset of 4 leaves room for the
        // half of the pen's width that falls outside the rectangle.
        p.drawArc(QRectF(4, 4, 32, 32), -angle_ * 16, 100 * 16);
    }

private:
    int angle_ = 0;
};

QWidget* centredColumn(QWidget* parent, QVBoxLayout** column) {
    auto* page = new QWidget(parent);
    auto* outer = new QVBoxLayout(page);
    outer->addStretch();
    *column = new QVBoxLayout;
    (*column)->setAlignment(Qt::AlignHCenter);
    outer->addLayout(*column);
    outer->addStretch();
    return page;
}

// Paths and file names have no spaces to wrap at: a zero-width space after each separator lets a
// long one break across lines instead of running out of the window.
QString breakableText(const QString& text) {
    // The result is for display only: the added characters would make it a different path if it
    // were used to open a file. For example `a_b.txt` gains two of them, after the underscore and
    // after the dot.
    QString out;
    out.reserve(text.size() + text.size() / 4);
    for (const QChar c : text) {
        out += c;
        if (c == u'/' || c == u'\\' || c == u'_' || c == u'-' || c == u'.') out += QChar(0x200B);
    }
    return out;
}

}  // namespace

TamberloApp::TamberloApp(QWidget* parent) : TamberloApp(standardAppStoreServices(), ThemeScope::Application, parent) {}

TamberloApp::TamberloApp(AppStoreServices services, ThemeScope scope, QWidget* parent)
    : QWidget(parent), scope_(scope) {
    setObjectName(QStringLiteral("tamberloApp"));
    setWindowTitle(title);
    setAttribute(Qt::WA_StyledBackground);
    WheelGuard::install(qApp);
    ButtonKeys::install(qApp);
    applyAppLocale();
    // "System" follows the operating system, also when it changes while the application runs.
    systemTheme_ = new SystemTheme(this);
    connect(systemTheme_, &SystemTheme::changed, this, [this] { applyTheme(); });
    // Every dialog and sheet hands the focus back to where it was when it closes.
    FocusReturn::watchDialogs(qApp);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);

    store_ = std::make_unique<AppStore>(std::move(services));
    connect(store_.get(), &AppStore::changed, this, &TamberloApp::rebuild);

    // A start that stops moving must not leave the loading view up for good.
    startElapsed_.start();
    startClock_ = [this] { return std::int64_t(startElapsed_.elapsed()); };
    startCheck_ = new QTimer(this);
    startCheck_->setInterval(startCheckMs);
    connect(startCheck_, &QTimer::timeout, this, &TamberloApp::checkStart);
    restartStartWatch();
    rebuild();
    if (!store_->isLoaded()) {
        // The callback holds a guarded pointer, so that one arriving after this widget is gone
        // does nothing.
        QPointer<TamberloApp> self(this);
        store_->bootstrapWithCloud([self] {
            if (self) self->rebuild();
        });
    }
}

// Members are destroyed before QWidget deletes its children, so without this the store would be
// gone while the page still refers to it.
TamberloApp::~TamberloApp() {
    // The pages hold the store: they go first.
    delete view_;
}

void TamberloApp::showEvent(QShowEvent* event) { QWidget::showEvent(event); }

// Times from two clocks cannot be compared, so the watch starts over with the new clock's reading
// and the current step count.
void TamberloApp::setStartClock(std::function<std::int64_t()> nowMs) {
    startClock_ = std::move(nowMs);
    startWatch_.restart(startClock_(), store_->openingProgress().steps);
}

void TamberloApp::restartStartWatch() {
    startWatch_.restart(startClock_(), store_->openingProgress().steps);
    startCheck_->start();
}

void TamberloApp::checkStart() {
    if (store_->isLoaded()) {
        startCheck_->stop();
        return;
    }
    const auto progress = store_->openingProgress();
    if (!startFailed_ && startWatch_.stalled(startClock_(), progress.steps)) {
        startFailed_ = true;
        startCheck_->stop();
        rebuild();
        return;
    }
    const LoadingText text = loadingTextFor(progress);
    if (loadingHeadline_) loadingHeadline_->setText(text.headline);
    if (loadingDetail_) {
        loadingDetail_->setText(text.detail);
        loadingDetail_->setVisible(!text.detail.isEmpty());
    }
    if (loadingBar_) {
        // A negative percentage means that no share is known: the bar is hidden and its value held
        // at 0, inside its range. With 40 the bar shows at 40.
        loadingBar_->setVisible(text.percent >= 0);
        loadingBar_->setValue(std::max(text.percent, 0));
    }
}

bool TamberloApp::unlock(const QString& pin) {
    const bool open = lock_.tryUnlock(pin, store_->settings());
    if (open) rebuild();
    return open;
}

void TamberloApp::rebuild() {
    if (store_->isLoaded()) {
        // A finished load overrides an earlier stall, so a slow start that succeeds after all
        // still leaves the failure page.
        startFailed_ = false;
        startCheck_->stop();
    }
    // The theme comes before the page, because pages read palette colours while they are built;
    // the lock icon, for one, is drawn into a pixmap at that point.
    applyTheme();
    RootState state;
    state.loaded = store_->isLoaded();
    // A start counts as failed in two ways: checkStart() saw no movement, or the store has stopped
    // opening without being loaded and holds an error.
    state.startFailed = startFailed_ || (!store_->isLoaded() && !store_->isOpening() && store_->openError());
    state.lockOn = state.loaded && store_->settings().lockPinEnabled;
    state.unlocked = lock_.unlocked();
    state.needsOnboarding = state.loaded && store_->needsOnboarding();
    const RootPage wanted = rootPageFor(state);
    // page_ begins as Loading with no view, so the null test is what gets the first page made.
    if (wanted != page_ || !view_) {
        // Notices that arrive while no shell is shown are dropped by the store.
        if (page_ == RootPage::Shell) store_->setOnNotice({});
        page_ = wanted;
        if (view_) {
            layout_->removeWidget(view_);
            // The old page may hold the sender of the signal being handled, such as the Unlock or
            // Try Again button, so it is hidden now and deleted once control is back in the event
            // loop.
            view_->hide();
            view_->deleteLater();
        }
        view_ = makePage(wanted);
        layout_->addWidget(view_);
        view_->show();
        if (wanted == RootPage::Shell) view_->setFocus();
    }
    // The read-only notice goes first: it records the current save error as already shown, so
    // showSaveError() does not follow it with a second message about the same error.
    showReadOnlyBooks();
    showSaveError();
}

void TamberloApp::showReadOnlyBooks() {
    const auto& where = store_->booksReadOnly();
    // Waits for a page where the books are in use. The loading, failure and lock pages return here
    // without setting the flag, so the notice is still due when the shell or onboarding appears.
    if (readOnlyShown_ || !where || !view_ || (page_ != RootPage::Shell && page_ != RootPage::Onboarding)) return;
    readOnlyShown_ = true;
    // Said once, before any change is tried; each save that is refused says so again.
    lastSaveError_ = store_->saveError().value_or(QString());
    MessageBar::showNotice(view_,
                           QStringLiteral("Your books can be read but not saved: %1 cannot be written. "
                                          "Changes you make will not be kept.")
                               .arg(breakableText(*where)),
                           AppPalette::danger(this), QStringLiteral("OK"), {});
}

void TamberloApp::applyTheme() {
    const QString mode = store_->isLoaded() ? store_->settings().themeMode : QStringLiteral("light");
    const bool dark = themeModeIsDark(mode, systemTheme_->prefersDark());
    // themeApplied_ lets the first call through even when light is wanted and dark_ is already
    // false. Later calls with the same result end here, which keeps rebuild() from restyling the
    // widgets on each store change.
    if (themeApplied_ && dark == dark_) return;
    const bool animate = themeApplied_ && isVisible() && width() > 0 && height() > 0;
    QLabel* before = nullptr;
    if (animate) {
        // The old frame fades out over the new one.
        before = new QLabel(this);
        // The picture has to be taken before the new style is applied, and the label stays hidden
        // until afterwards, so it is not part of its own picture.
        before->setPixmap(grab());
        before->setGeometry(rect());
    }
    dark_ = dark;
    themeApplied_ = true;
    const ThemeData theme = dark ? AppTheme::dark() : AppTheme::light();
    if (scope_ == ThemeScope::Application && qApp) AppTheme::apply(*qApp, theme);
    AppTheme::applyTo(this, theme);
    // Widgets that choose palette colours in their own paint code, as ProgressRing does, need a
    // repaint to pick up the new theme.
    for (auto* w : findChildren<QWidget*>()) w->update();
    if (before) {
        before->show();
        before->raise();
        auto* effect = new QGraphicsOpacityEffect(before);
        before->setGraphicsEffect(effect);
        auto* fade = new QPropertyAnimation(effect, "opacity", before);
        fade->setDuration(themeFadeMs);
        fade->setStartValue(1.0);
        fade->setEndValue(0.0);
        connect(fade, &QPropertyAnimation::finished, before, &QObject::deleteLater);
        fade->start();
    }
}

QWidget* TamberloApp::makePage(RootPage page) {
    switch (page) {
    case RootPage::Loading: return loadingView();
    case RootPage::StartFailed: return startFailedView();
    case RootPage::Lock: return lockView();
    case RootPage::Onboarding: return new OnboardingScreen(*store_, this);
    case RootPage::Shell: return new AppShell(*store_, this);
    }
    return loadingView();
}

QWidget* TamberloApp::loadingView() {
    QVBoxLayout* column = nullptr;
    QWidget* page = centredColumn(this, &column);
    page->setObjectName(QStringLiteral("loadingView"));
    column->addWidget(new ProgressRing(page), 0, Qt::AlignHCenter);
    column->addSpacing(16);
    // The texts are read from the store now so that the page is right when it first appears;
    // checkStart() keeps them current through the pointers stored at the end.
    const LoadingText now = loadingTextFor(store_->openingProgress());
    auto* text = new QLabel(now.headline, page);
    text->setObjectName(QStringLiteral("loadingHeadline"));
    text->setFont(AppTheme::font(15, 700));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text, 0, Qt::AlignHCenter);
    auto* detail = new QLabel(now.detail, page);
    detail->setObjectName(QStringLiteral("loadingDetail"));
    detail->setProperty("tone", "muted");
    detail->setAlignment(Qt::AlignCenter);
    detail->setVisible(!now.detail.isEmpty());
    column->addSpacing(6);
    column->addWidget(detail, 0, Qt::AlignHCenter);
    auto* bar = new QProgressBar(page);
    bar->setObjectName(QStringLiteral("loadingProgress"));
    bar->setRange(0, 100);
    bar->setValue(std::max(now.percent, 0));
    bar->setTextVisible(false);
    bar->setFixedWidth(260);
    bar->setFixedHeight(6);
    bar->setVisible(now.percent >= 0);
    column->addSpacing(10);
    column->addWidget(bar, 0, Qt::AlignHCenter);
    loadingHeadline_ = text;
    loadingDetail_ = detail;
    loadingBar_ = bar;
    return page;
}

QWidget* TamberloApp::startFailedView() {
    // A column as wide as the window allows (at most a comfortable reading width), in a scroll
    // area so that nothing is cut off in a short window either.
    auto* page = new QScrollArea(this);
    page->setObjectName(QStringLiteral("startFailedView"));
    page->setWidgetResizable(true);
    page->setFrameShape(QFrame::NoFrame);
    page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(page);
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(20, 20, 20, 20);
    auto* across = new QHBoxLayout;
    auto* column = new QWidget(body);
    column->setObjectName(QStringLiteral("startFailedColumn"));
    column->setMaximumWidth(560);
    column->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    across->addStretch(0);
    across->addWidget(column, 1);
    across->addStretch(0);
    rows->addStretch(1);
    rows->addLayout(across);
    rows->addStretch(1);
    page->setWidget(body);

    auto* lines = new QVBoxLayout(column);
    lines->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(QStringLiteral("Tamberlo could not open your saved data."), column);
    title->setObjectName(QStringLiteral("startFailedTitle"));
    title->setFont(AppTheme::font(17, 800));
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignCenter);
    const auto& keptAside = store_->booksKeptAside();
    const auto& error = store_->openError();
    QString message;
    // The file kept aside is checked first because an error text can be present too, and only this
    // case offers new, empty books.
    if (keptAside) {
        message = QStringLiteral("Your books file is damaged (%1). It was kept aside, unchanged, as \"%2\" in %3; "
                                 "nothing was written over it. Start Again opens new, empty books.")
                      .arg(breakableText(error.value_or(QString())), breakableText(QFileInfo(*keptAside).fileName()),
                           breakableText(QDir::toNativeSeparators(QFileInfo(*keptAside).absolutePath())));
    } else if (error) {
        message = QStringLiteral("Nothing was changed (%1). Check that the application data folder can be read and "
                                 "written, then try again.")
                      .arg(breakableText(*error));
    } else {
        message = QStringLiteral("Nothing was changed. Check that the application data folder can be read "
                                 "and written, then try again.");
    }
    auto* text = new QLabel(message, column);
    text->setObjectName(QStringLiteral("startFailedMessage"));
    // The message contains file names and error texts; the plain text format keeps a `<` in them
    // from being read as markup.
    text->setTextFormat(Qt::PlainText);
    text->setProperty("tone", "muted");
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    auto* retry = new QPushButton(keptAside ? QStringLiteral("Start Again") : QStringLiteral("Try Again"), column);
    retry->setObjectName(QStringLiteral("retryStart"));
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(retry);
    buttonRow->addStretch(1);
    lines->addWidget(title);
    lines->addSpacing(8);
    lines->addWidget(text);
    lines->addSpacing(16);
    lines->addLayout(buttonRow);
    connect(retry, &QPushButton::clicked, this, [this] {
        // The order matters: with the flag still set rebuild() would choose the failure page
        // again, and the watch is restarted after the store has been asked to try again, so that
        // it counts from the steps reported then.
        startFailed_ = false;
        QPointer<TamberloApp> self(this);
        store_->retryOpening([self] {
            if (self) self->rebuild();
        });
        restartStartWatch();
        rebuild();
    });
    return page;
}

QWidget* TamberloApp::lockView() {
    QVBoxLayout* column = nullptr;
    QWidget* page = centredColumn(this, &column);
    page->setObjectName(QStringLiteral("lockView"));
    auto* icon = new QLabel(page);
    icon->setPixmap(AppIcons::icon(AppIcon::Lock, AppPalette::primaryAccent(this), 40).pixmap(40, 40));
    auto* title = new QLabel(QStringLiteral("Tamberlo is locked"), page);
    title->setFont(AppTheme::font(18, 800));
    auto* text = new QLabel(QStringLiteral("Enter the lock PIN to continue."), page);
    text->setProperty("tone", "muted");
    auto* pin = new QLineEdit(page);
    pin->setObjectName(QStringLiteral("lockPin"));
    pin->setEchoMode(QLineEdit::Password);
    pin->setPlaceholderText(QStringLiteral("PIN"));
    pin->setAlignment(Qt::AlignCenter);
    pin->setFixedWidth(220);
    pin->setMinimumHeight(42);
    auto* message = new QLabel(page);
    message->setObjectName(QStringLiteral("lockMessage"));
    message->setProperty("tone", "error");
    auto* open = new QPushButton(QStringLiteral("Unlock"), page);
    open->setObjectName(QStringLiteral("unlock"));
    open->setFixedWidth(220);
    for (QWidget* w : std::initializer_list<QWidget*>{icon, title, text}) column->addWidget(w, 0, Qt::AlignHCenter);
    column->addSpacing(14);
    column->addWidget(pin, 0, Qt::AlignHCenter);
    column->addWidget(message, 0, Qt::AlignHCenter);
    column->addSpacing(6);
    column->addWidget(open, 0, Qt::AlignHCenter);
    const auto attempt = [this, pin, message] {
        const QString entry = pin->text();
        if (unlock(entry)) return;
        pin->clear();
        message->setText(QStringLiteral("Wrong PIN. Try again."));
    };
    connect(open, &QPushButton::clicked, page, attempt);
    connect(pin, &QLineEdit::returnPressed, page, attempt);
    // The last right digit opens the books; a wrong entry says nothing until it is submitted.
    connect(pin, &QLineEdit::textEdited, page, [this, pin](const QString& entry) {
        if (!entry.isEmpty() && entry == store_->settings().lockPin) unlock(entry);
    });
    // The page is not in the layout yet. The focus is set once rebuild() has placed and shown it,
    // and the call is dropped if the field is deleted first.
    QTimer::singleShot(0, pin, [pin] { pin->setFocus(); });
    return page;
}

// Speaks up only when the error text changes, so a failure that repeats is told once. When the
// store's error goes away the remembered text is emptied, and the same error is then shown again
// if it returns.
void TamberloApp::showSaveError() {
    const QString error = store_->saveError().value_or(QString());
    if (error == lastSaveError_) return;
    lastSaveError_ = error;
    if (error.isEmpty() || !view_) return;
    MessageBar::showNotice(view_, QStringLiteral("Your last change could not be saved: ") + error,
                           AppPalette::danger(this), QStringLiteral("OK"), {});
}
