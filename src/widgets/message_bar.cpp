/*
 * Puts a message strip at the bottom of a top-level window, as a child of that window. Both static
 * functions build the bar on the window of the widget they are given, style it, then place, show
 * and raise it. The bar filters the window's events, so a resize of the window places it again. A
 * timer or one of the buttons ends it through deleteLater(), so the pointer handed to the caller
 * does not stay valid.
 */
#include "widgets/message_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/app_icon.h"

namespace {
constexpr int barMaxWidth = 560;
constexpr int barMargin = 16;
}  // namespace

MessageBar::MessageBar(QWidget* window, const QString& text) : QFrame(window) {
    setObjectName(QStringLiteral("messageBar"));
    setProperty("themeRole", "snackBar");
    setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 10, 10);
    row->setSpacing(10);
    label_ = new QLabel(text, this);
    label_->setWordWrap(true);
    label_->setObjectName(QStringLiteral("messageText"));
    row->addWidget(label_, 1);
    window->installEventFilter(this);
}

MessageBar* MessageBar::showTransient(QWidget* anywhere, const QString& text) {
    if (anywhere == nullptr) return nullptr;
    auto* bar = new MessageBar(anywhere->window(), text);
    const auto colours = AppTheme::light().snackBar;
    bar->label_->setStyleSheet(QStringLiteral("color: %1;").arg(colours.text.name()));
    bar->place();
    bar->show();
    bar->raise();
    // The bar is also the timer's receiver: if it goes earlier, with its window for example, the
    // call is dropped.
    QTimer::singleShot(transientMs, bar, &QObject::deleteLater);
    return bar;
}

MessageBar* MessageBar::showNotice(QWidget* anywhere, const QString& text, const QColor& background,
                                   const QString& actionLabel, std::function<void()> action) {
    if (anywhere == nullptr) return nullptr;
    auto* bar = new MessageBar(anywhere->window(), text);
    bar->setStyleSheet(QStringLiteral("QFrame#messageBar { background: %1; border-radius: 10px; }"
                                      "QLabel { color: white; font-weight: 600; }"
                                      "QPushButton { background: transparent; color: white; border: none;"
                                      " font-weight: 800; padding: 6px 10px; }")
                           .arg(background.name(QColor::HexArgb)));
    bar->action_ = new QPushButton(actionLabel, bar);
    bar->action_->setObjectName(QStringLiteral("messageAction"));
    bar->action_->setCursor(Qt::PointingHandCursor);
    bar->dismiss_ = new QPushButton(bar);
    bar->dismiss_->setObjectName(QStringLiteral("messageDismiss"));
    bar->dismiss_->setIcon(AppIcons::icon(AppIcon::Close, Qt::white, 16));
    bar->dismiss_->setToolTip(QStringLiteral("Dismiss"));
    bar->layout()->addWidget(bar->action_);
    bar->layout()->addWidget(bar->dismiss_);
    // Deletion waits for the event loop, so the bar still exists while the action runs. An empty
    // action just closes the bar.
    connect(bar->action_, &QPushButton::clicked, bar, [bar, action] {
        bar->deleteLater();
        if (action) action();
    });
    connect(bar->dismiss_, &QPushButton::clicked, bar, &QObject::deleteLater);
    bar->place();
    bar->show();
    bar->raise();
    return bar;
}

QString MessageBar::text() const { return label_->text(); }

bool MessageBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    return QFrame::eventFilter(watched, event);
}

void MessageBar::place() {
    QWidget* window = parentWidget();
    // A window 400 wide gives a bar of 368, one 1000 wide gives the full 560.
    const int w = std::min(barMaxWidth, window->width() - 2 * barMargin);
    // Wrapped text grows taller as the bar gets narrower, so the height is asked for this width;
    // the size hint serves when the layout reports none.
    const int h = layout()->heightForWidth(w) > 0 ? layout()->heightForWidth(w) : sizeHint().height();
    // Several bars at once stack upwards instead of covering one another.
    int bottom = window->height() - barMargin;
    // With bars 40 high in a window 600 high, the first sits at y 544. For the second, the first
    // overlaps the strip from 544 to 584, so its bottom moves up to 536 and its y is 496. Hidden
    // bars take no room.
    for (auto* other : window->findChildren<MessageBar*>(QString(), Qt::FindDirectChildrenOnly))
        if (other != this && other->isVisible() && other->y() < bottom && other->geometry().bottom() >= bottom - h)
            bottom = std::min(bottom, other->y() - 8);
    setGeometry((window->width() - w) / 2, bottom - h, w, h);
}
