/*
 * Covers a window with a frameless modal dialog and lays one panel on it. The constructor builds
 * the panel and its content layout; present() then matches the covered window's place and size,
 * readies the backdrop and opens. The panel's geometry is computed in placePanel() alone, which
 * the size setters, each resize and present() call. A press outside the panel rejects the dialog.
 */
#include "widgets/modal_overlay.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/focus_return.h"

ModalOverlay::ModalOverlay(QWidget* anchor, Placement placement, QWidget* parent)
    : QDialog(parent ? parent : (anchor ? anchor->window() : nullptr), Qt::FramelessWindowHint | Qt::Dialog),
      anchor_(anchor), placement_(placement) {
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose);
    backdrop_.prepare(this);
    setObjectName(QStringLiteral("modalOverlay"));
    // A window takes no palette from its parent: give it the theme in effect where it opens.
    AppTheme::applyTo(this, AppPalette::isDark(anchor) ? AppTheme::dark() : AppTheme::light());
    setStyleSheet(styleSheet() + QStringLiteral("QDialog#modalOverlay { background: transparent; }"));

    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("overlayPanel"));
    panel_->setProperty("themeRole", placement == Placement::BottomSheet ? "sheet" : "dialog");
    panel_->setAttribute(Qt::WA_StyledBackground);
    content_ = new QVBoxLayout(panel_);
    setPadding(16);
}

void ModalOverlay::setPanelWidth(int width) {
    panelWidth_ = width;
    placePanel();
}

void ModalOverlay::setPanelHeight(int height) {
    panelHeight_ = height;
    placePanel();
}

void ModalOverlay::setPadding(int padding) { content_->setContentsMargins(padding, padding, padding, padding); }

void ModalOverlay::present() {
    QWidget* win = anchor_ ? anchor_->window() : nullptr;
    if (win) setGeometry(QRect(win->mapToGlobal(QPoint(0, 0)), win->size()));
    else resize(800, 600);
    // The picture must be taken before open(), while nothing covers the window yet.
    backdrop_.capture(win);
    placePanel();
    // Has to come before open(): it notes the widget that holds the focus now, and opening moves
    // the focus away.
    FocusReturn::whenClosed(this, anchor_);
    open();
    panel_->setFocus();
}

void ModalOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    backdrop_.paint(p, rect(), AppPalette::withOpacity(Qt::black, 0.45));
}

void ModalOverlay::mousePressEvent(QMouseEvent* event) {
    if (!panel_->geometry().contains(event->position().toPoint())) reject();
    else QDialog::mousePressEvent(event);
}

void ModalOverlay::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    placePanel();
}

void ModalOverlay::placePanel() {
    // In a window 600 wide with the default panel width of 640, a centred panel gets 568 and a
    // sheet the full 600.
    const int w = std::min(panelWidth_, std::max(0, width() - (placement_ == Placement::Centre ? 32 : 0)));
    const int hint = panel_->layout()->hasHeightForWidth() ? panel_->layout()->heightForWidth(w)
                                                           : panel_->sizeHint().height();
    // A height of 0 or less means that the content decides.
    const int wanted = panelHeight_ > 0 ? panelHeight_ : hint;
    // A window 800 high allows a dialog of 768 or a sheet of 720; a taller panel is cut to that.
    const int maxH = placement_ == Placement::Centre ? height() - 32 : height() * 9 / 10;
    const int h = std::max(0, std::min(wanted, maxH));
    const int x = (width() - w) / 2;
    const int y = placement_ == Placement::Centre ? (height() - h) / 2 : height() - h;
    panel_->setGeometry(x, y, w, h);
}
