#include "app/tamberlo_app.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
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
#include "widgets/message_bar.h"
#include "widgets/wheel_guard.h"

namespace {

constexpr int themeFadeMs = 200;

// An indeterminate circular progress indicator.
class ProgressRing : public QWidget {
public:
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

}  // namespace

TamberloApp::TamberloApp(QWidget* parent) : TamberloApp(standardAppStoreServices(), ThemeScope::Application, parent) {}

TamberloApp::TamberloApp(AppStoreServices services, ThemeScope scope, QWidget* parent)
    : QWidget(parent), scope_(scope) {
    setObjectName(QStringLiteral("tamberloApp"));
    setWindowTitle(title);
    setAttribute(Qt::WA_StyledBackground);
    WheelGuard::install(qApp);
    applyAppLocale();
    // "System" follows the operating system, also when it changes while the application runs.
    systemTheme_ = new SystemTheme(this);
    connect(systemTheme_, &SystemTheme::changed, this, [this] { applyTheme(); });
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);

    store_ = std::make_unique<AppStore>(std::move(services));
    connect(store_.get(), &AppStore::changed, this, &TamberloApp::rebuild);

    // A start that never finishes must not leave the loading view up for good.
    startWatch_ = new QTimer(this);
    startWatch_->setSingleShot(true);
    startWatch_->setInterval(startFailureMs);
    connect(startWatch_, &QTimer::timeout, this, [this] {
        if (!store_->isLoaded()) {
            startFailed_ = true;
            rebuild();
        }
    });
    startWatch_->start();
    rebuild();
    if (!store_->isLoaded()) {
        QPointer<TamberloApp> self(this);
        store_->bootstrapWithCloud([self] {
            if (self) self->rebuild();
        });
    }
}

TamberloApp::~TamberloApp() {
    // The pages hold the store: they go first.
    delete view_;
}

void TamberloApp::showEvent(QShowEvent* event) { QWidget::showEvent(event); }

bool TamberloApp::unlock(const QString& pin) {
    const bool open = lock_.tryUnlock(pin, store_->settings());
    if (open) rebuild();
    return open;
}

void TamberloApp::rebuild() {
    if (store_->isLoaded()) {
        startFailed_ = false;
        startWatch_->stop();
    }
    applyTheme();
    RootState state;
    state.loaded = store_->isLoaded();
    state.startFailed = startFailed_ || (!store_->isLoaded() && !store_->isOpening() && store_->openError());
    state.lockOn = state.loaded && store_->settings().lockPinEnabled;
    state.unlocked = lock_.unlocked();
    state.needsOnboarding = state.loaded && store_->needsOnboarding();
    const RootPage wanted = rootPageFor(state);
    if (wanted != page_ || !view_) {
        // Notices that arrive while no shell is shown are dropped by the store.
        if (page_ == RootPage::Shell) store_->setOnNotice({});
        page_ = wanted;
        if (view_) {
            layout_->removeWidget(view_);
            view_->hide();
            view_->deleteLater();
        }
        view_ = makePage(wanted);
        layout_->addWidget(view_);
        view_->show();
        if (wanted == RootPage::Shell) view_->setFocus();
    }
    showSaveError();
}

void TamberloApp::applyTheme() {
    const QString mode = store_->isLoaded() ? store_->settings().themeMode : QStringLiteral("light");
    const bool dark = themeModeIsDark(mode, systemTheme_->prefersDark());
    if (themeApplied_ && dark == dark_) return;
    const bool animate = themeApplied_ && isVisible() && width() > 0 && height() > 0;
    QLabel* before = nullptr;
    if (animate) {
        // The old frame fades out over the new one.
        before = new QLabel(this);
        before->setPixmap(grab());
        before->setGeometry(rect());
    }
    dark_ = dark;
    themeApplied_ = true;
    const ThemeData theme = dark ? AppTheme::dark() : AppTheme::light();
    if (scope_ == ThemeScope::Application && qApp) AppTheme::apply(*qApp, theme);
    AppTheme::applyTo(this, theme);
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
    auto* text = new QLabel(QStringLiteral("Loading Tamberlo..."), page);
    text->setFont(AppTheme::font(15, 700));
    column->addWidget(text, 0, Qt::AlignHCenter);
    return page;
}

QWidget* TamberloApp::startFailedView() {
    QVBoxLayout* column = nullptr;
    QWidget* page = centredColumn(this, &column);
    page->setObjectName(QStringLiteral("startFailedView"));
    auto* title = new QLabel(QStringLiteral("Tamberlo could not open your saved data."), page);
    title->setFont(AppTheme::font(17, 800));
    const auto& keptAside = store_->booksKeptAside();
    const auto& error = store_->openError();
    QString message;
    if (keptAside) {
        message = QStringLiteral("Your books file is damaged (%1). It was kept aside, unchanged, as \"%2\" in %3; "
                                 "nothing was written over it. Start Again opens new, empty books.")
                      .arg(error.value_or(QString()), QFileInfo(*keptAside).fileName(),
                           QDir::toNativeSeparators(QFileInfo(*keptAside).absolutePath()));
    } else if (error) {
        message = QStringLiteral("Nothing was changed (%1). Check that the application data folder can be read and "
                                 "written, then try again.")
                      .arg(*error);
    } else {
        message = QStringLiteral("Nothing was changed. Check that the application data folder can be read "
                                 "and written, then try again.");
    }
    auto* text = new QLabel(message, page);
    text->setObjectName(QStringLiteral("startFailedMessage"));
    text->setTextFormat(Qt::PlainText);
    text->setProperty("tone", "muted");
    text->setWordWrap(true);
    text->setFixedWidth(460);
    text->setAlignment(Qt::AlignCenter);
    auto* retry = new QPushButton(keptAside ? QStringLiteral("Start Again") : QStringLiteral("Try Again"), page);
    retry->setObjectName(QStringLiteral("retryStart"));
    column->addWidget(title, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    column->addWidget(text, 0, Qt::AlignHCenter);
    column->addSpacing(16);
    column->addWidget(retry, 0, Qt::AlignHCenter);
    connect(retry, &QPushButton::clicked, this, [this] {
        startFailed_ = false;
        startWatch_->start();
        QPointer<TamberloApp> self(this);
        store_->retryOpening([self] {
            if (self) self->rebuild();
        });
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
    QTimer::singleShot(0, pin, [pin] { pin->setFocus(); });
    return page;
}

void TamberloApp::showSaveError() {
    const QString error = store_->saveError().value_or(QString());
    if (error == lastSaveError_) return;
    lastSaveError_ = error;
    if (error.isEmpty() || !view_) return;
    MessageBar::showNotice(view_, QStringLiteral("Your last change could not be saved: ") + error,
                           QColor::fromRgba(0xFFBE123C), QStringLiteral("OK"), {});
}
