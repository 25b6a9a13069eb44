/*
 * Builds a centred column of icon, title, message and optional button inside a scroll area, so
 * that it stays reachable when the space is short. The constructor does all the wiring, and a
 * click on the button runs the stored handler. The backgrounds are turned off so the surface
 * behind shows through.
 */
#include "widgets/empty_state_view.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "theme/app_palette.h"
#include "theme/app_theme.h"

namespace {

// The icon at 32 with 16 of space around it, on a circle of the accent at 10 %.
class IconDisc : public QWidget {
public:
    IconDisc(AppIcon icon, QWidget* parent) : QWidget(parent), icon_(icon) { setFixedSize(64, 64); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Looked up at each paint, so a repaint after a theme change uses the new accent.
        const QColor accent = AppPalette::primaryAccent(this);
        p.setPen(Qt::NoPen);
        p.setBrush(AppPalette::withOpacity(accent, 0.10));
        p.drawEllipse(QRectF(rect()));
        AppIcons::paint(p, icon_, QRectF(16, 16, 32, 32), accent);
    }

private:
    AppIcon icon_;
};


}  // namespace

EmptyStateView::EmptyStateView(AppIcon icon, const QString& title, const QString& message,
                               std::optional<QString> actionLabel, std::function<void()> onAction, QWidget* parent)
    : QScrollArea(parent), onAction_(std::move(onAction)) {
    setFrameShape(QFrame::NoFrame);
    // The page grows to fill the viewport, which gives the stretches above and below the column
    // room to centre it.
    setWidgetResizable(true);
    // Only its action, if it has one, takes the keyboard.
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);

    // Has no parent yet; setWidget below hands it to the scroll area.
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(24, 20, 24, 20);
    outer->addStretch(1);

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->addWidget(new IconDisc(icon, page), 0, Qt::AlignHCenter);
    column->addSpacing(12);
    title_ = new QLabel(title, page);
    title_->setFont(AppTheme::font(16, 700));
    title_->setAlignment(Qt::AlignHCenter);
    title_->setWordWrap(true);
    column->addWidget(title_);
    column->addSpacing(6);
    message_ = new QLabel(message, page);
    message_->setFont(AppTheme::font(13));
    message_->setAlignment(Qt::AlignHCenter);
    message_->setWordWrap(true);
    message_->setProperty("tone", "muted");
    column->addWidget(message_);
    // Tests the member, because the onAction parameter was moved from in the initialiser list. A
    // label without a handler gives no button, and action_ stays null.
    if (actionLabel.has_value() && onAction_) {
        column->addSpacing(14);
        action_ = new QPushButton(*actionLabel, page);
        action_->setIcon(AppIcons::icon(AppIcon::Add, Qt::white, 18));
        action_->setIconSize(QSize(18, 18));
        connect(action_, &QPushButton::clicked, this, [this] { onAction_(); });
        column->addWidget(action_, 0, Qt::AlignHCenter);
    }
    outer->addLayout(column);
    outer->addStretch(1);
    setWidget(page);
    page->setAutoFillBackground(false);  // setWidget turns it on; the view shows what it sits on
}

// Read back from the label, which the constructor always creates.
QString EmptyStateView::title() const { return title_->text(); }
QString EmptyStateView::message() const { return message_->text(); }
